// Text data files written by the program's own writers (see the header).
#include "text_arrays.hpp"

#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "fuzz_harnesses.hpp"
#include "runctl/errstr.hpp"
#include "text/integer_matrices.hpp"
#include "text/real_arrays.hpp"

namespace qm::fuzz {

TextSets::TextSets() {
  names(1).assign("COM");
  names(2).assign("REG");
  kinds(1).assign("k");
  for (int32_t i = 1; i <= 4; ++i) elements(i).assign("c" + std::to_string(i));
}

// The caller closes the unit it gets. As 0 means failure, the result can be tested and kept in one
// if statement.
int32_t open_text(const std::string& path) {
  ErrText err;
  int32_t u = 0;
  KQUNIT("new", u, err);
  KQUNIT("w512", u, err);
  if (isfatal(err) || unitio::open(u, path, unitio::Access::read, unitio::Form::formatted) != 0) return 0;
  return u;
}

// The file name is fixed, so the result is the bytes read back, not a path that a later call would
// write over.
Bytes text_data_file(const std::vector<TextArray>& arrays) {
  const std::string name = "seed-text-data.txt";
  ErrText err;
  int32_t u = 0;
  KQUNIT("new", u, err);
  KQUNIT("w512", u, err);
  if (isfatal(err) || unitio::open(u, name, unitio::Access::create, unitio::Form::formatted) != 0) return "";
  const TextSets s;
  bool good = true;
  for (const TextArray& a : arrays) {
    // Starting from false, an array counts as written only once its writer sets this.
    bool valid = false;
    Text<3> order(a.order);
    const bool hgiven = !a.header.empty();
    const Text<4> header(hgiven ? a.header : "    ");
    int32_t ndecl = 0;
    // The highest dimension with a set decides, not the number of sets: 1, 2, 0 gives 2, and 1, 0,
    // 2 would give 3.
    for (int32_t k = 0; k < 7; ++k)
      if (a.sets[k] > 0) ndecl = k + 1;
    // Integers take precedence: when ints is filled, values is ignored.
    if (!a.ints.empty()) {
      // The array is const here and the writer takes a pointer it may write through, so it gets a
      // copy.
      std::vector<int32_t> m = a.ints;
      RWI2TX("w", u, order, ndecl, m.data(), ",", 81, a.sizes[0], a.sizes[1], 1, 1, a.sizes[0], a.sizes[1],
             !a.labels, a.labels, "MAP", a.sets[0], a.sets[1], 2, s.names, s.kinds, s.first, 4, s.elements,
             false, valid, hgiven, header, " ", err);
    } else {
      std::vector<float> work = a.values;
      Dims7 sizes = a.sizes;
      const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
      RWR7TX("w", u, "v", true, false, ndecl, ones, nullptr, ones, static_cast<int32_t>(work.size()), "MMWORK",
             work.data(), 1, sizes, order, ",", false, 81, !a.labels, a.labels, "SHR", a.sets, Dims7{}, 2,
             s.names, s.kinds, s.first, 4, s.elements, false, valid, hgiven, header, " ", err);
    }
    // One failed array empties the whole result, even when those after it succeed.
    good = good && valid && !isfatal(err);
  }
  // Closing comes before the read back, so that the file holds everything written.
  unitio::close(u);
  KQUNIT("end", u, err);
  return good ? slurp_file(name) : Bytes();
}

}  // namespace qm::fuzz
