// The data base of a case as Header Array files (see data_files.hpp).
#include "data_files.hpp"

#include "file_output.hpp"
#include "files/ha_real_write.hpp"
#include "model_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm::instance {

std::string sets_file_name(const std::string& casename) { return casename + "-sets.har"; }
std::string data_file_name(const std::string& casename) { return casename + "-data.har"; }

namespace {

std::string element_header(int32_t set) {
  return set < 10 ? "EL0" + std::to_string(set) : "EL" + std::to_string(set);
}

void write_sets(const DataBase& db, const std::string& path, Chr err) {
  int32_t u = 0;
  open_new_header_file(path, u, err);
  if (failed(err, "write_sets")) return;
  for (int32_t k = 1; k <= kNumSet; ++k) {
    put_strings(u, element_header(k), db.names[static_cast<size_t>(k)], 12,
                std::string("Elements of set ") + sets()[static_cast<size_t>(k - 1)].name, err);
    if (failed(err, "write_sets")) return;
  }
  // Relations 4 and 7 are given by numbers: the position in the big set of
  // each element of the small set, in the small set's file order.
  for (int32_t s : {4, 7}) {
    const SubsetDef& d = subsets()[static_cast<size_t>(s - 1)];
    put_ints(u, d.header, db.map[static_cast<size_t>(s)],
             std::string("Positions in set ") + sets()[static_cast<size_t>(d.big - 1)].name +
                 " of the elements of set " + sets()[static_cast<size_t>(d.small - 1)].name,
             err);
    if (failed(err, "write_sets")) return;
  }
  // For an extra subset of AREA read by numbers: the position of zone02 in
  // AREA, in every case that has that element.
  const std::vector<std::string>& areas = db.names[1];
  for (size_t p = 0; p < areas.size(); ++p) {
    if (areas[p] != kZoneNumbersElement) continue;
    put_ints(u, kZoneNumbersHeader, {static_cast<int32_t>(p + 1)},
             "Position in set AREA of the element zone02", err);
    if (failed(err, "write_sets")) return;
    break;
  }
  close_new_header_file(u, err);
  if (failed(err, "write_sets")) return;
}

void write_coefficients(const DataBase& db, const std::string& path, Chr err) {
  // One list of the element names of every set, set after set, and the
  // place of each set's first name in it.
  int32_t nel = 0;
  std::array<int32_t, 11> elad{};
  for (int32_t k = 1; k <= kNumSet; ++k) {
    elad[static_cast<size_t>(k)] = nel + 1;
    nel += db.size[static_cast<size_t>(k)];
  }
  CharArray elist(12, {nel > 0 ? nel : 1});
  for (int32_t k = 1; k <= kNumSet; ++k)
    for (int32_t p = 1; p <= db.size[static_cast<size_t>(k)]; ++p)
      elist(elad[static_cast<size_t>(k)] + p - 1).assign(db.names[static_cast<size_t>(k)][static_cast<size_t>(p - 1)]);
  int32_t limit = 0;
  KQBNF1("mmrlr", limit, err);
  if (failed(err, "write_coefficients")) return;

  int32_t u = 0;
  open_new_header_file(path, u, err);
  if (failed(err, "write_coefficients")) return;
  for (int32_t c : data_coefficients()) {
    const Coefficient& co = coefficients()[static_cast<size_t>(c - 1)];
    const int32_t rank = static_cast<int32_t>(co.sets.size());
    Dims7 d{1, 1, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1}, n{1, 1, 1, 1, 1, 1, 1};
    CharArray setnames(12, {7}), letters(1, {7});
    int32_t sizes[7] = {0, 0, 0, 0, 0, 0, 0}, places[7] = {1, 1, 1, 1, 1, 1, 1};
    for (int32_t a = 0; a < rank; ++a) {
      const int32_t set = co.sets[static_cast<size_t>(a)];
      const int32_t sz = db.size[static_cast<size_t>(set)];
      n[static_cast<size_t>(a)] = sz;
      d[static_cast<size_t>(a)] = sz > 0 ? sz : 1;
      setnames(a + 1).assign(sets()[static_cast<size_t>(set - 1)].name);
      letters(a + 1).assign("k");
      sizes[a] = sz;
      places[a] = elad[static_cast<size_t>(set)];
    }
    const std::vector<float>& v = db.values[static_cast<size_t>(c)];
    const float none = 0.0f;
    PUT7RE(u, data_header(c), v.empty() ? &none : v.data(), d, s, n, true, true, rank, co.name, true,
           7, setnames, letters, sizes, places, nel > 0 ? nel : 1, elist, coefficient_label(c), limit,
           false, err);
    if (failed(err, "write_coefficients")) return;
  }
  close_new_header_file(u, err);
  if (failed(err, "write_coefficients")) return;
}

}  // namespace

void write_data_base(const DataBase& db, const std::string& dir, Chr err) {
  const std::string base = dir.empty() ? std::string() : dir + "/";
  write_sets(db, base + sets_file_name(db.casedef.name), err);
  if (failed(err, "write_data_base")) return;
  write_coefficients(db, base + data_file_name(db.casedef.name), err);
  if (failed(err, "write_data_base")) return;
}

}  // namespace qm::instance
