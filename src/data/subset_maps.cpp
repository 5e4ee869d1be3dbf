// Subset maps by names, by numbers, as complements and as offsets.
#include "data/subset_maps.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "cmdfile/name_lookup.hpp"
#include "data/data_units.hpp"
#include "data/file_name_entries.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/work_arrays.hpp"

namespace qm {

// Works out where the elements of a small set lie in a big one, and refuses sets that do not fit.
// Maps hold positions counted from 1 within the big set: ZVSSEL finds them by name, ZVSSEN reads
// them from a Header Array file, and ZVSSC derives a complement by following maps already stored
// in SSMP. ZVISS instead stores one offset, counted from 0. ZVSSC and ZVISS take their input from
// sequential records, so calls must follow the order of the file, and with act false they still
// read past their records. ZVSSC also borrows the shared integer work array and must return it.
void ZVSSEL(int32_t small, int32_t big, int32_t room, int32_t* map, const CharArray& STEL,
            const CharArray& STNM, const Array<int32_t>& SSZ, const Array<int32_t>& ELAD,
            Chr err) {
  constexpr const char* kWho = "ZVSSEL";
  const int32_t n = SSZ(small);
  // Checked before the loop, which writes one map entry for each element of the small set.
  if (room < n) return error_return("E-DIMMAP is too small", kWho, err);
  const int32_t first = ELAD(big);
  const int32_t mmel = static_cast<int32_t>(STEL.size());
  for (int32_t k = 1; k <= n; ++k) {
    const CChr name = STEL(ELAD(small) + k - 1);
    bool found = false;
    int32_t at = 0;
    GICFD(name, mmel, STEL, first, SSZ(big), found, at, err);
    if (failed(err, kWho)) return;
    if (found) {
      // The search gives a position in the whole name table, which is made relative to the big
      // set: with first = 101 and a match at 103 the entry is 3.
      map[k - 1] = at - first + 1;
      continue;
    }
    // The first name not found ends the work, with the entries before it already written to map.
    KQTO1(R"(\n Must stop because set '%t' is not)", STNM(small), 0, err);
    if (failed(err, kWho)) return;
    KQTO1(R"(  a subset of the set '%t'. This is because)", STNM(big), 0, err);
    if (failed(err, kWho)) return;
    KQTO2(R"(   element '%t' of set '%t' is not)", R"(\x)", name, STNM(small), 0, 0, err);
    if (failed(err, kWho)) return;
    KQTO1(R"(    an element of set '%t'.)", STNM(big), 0, err);
    if (failed(err, kWho)) return;
    const CChr sname = STNM(small);
    const int32_t ls = sname.len_trim();
    // The extra hint needs all three signs: a set of one element, a name starting with "S@" in
    // either case, and at least one character after that.
    if (n == 1 && ls > 2 && (sname.at(1) == 'S' || sname.at(1) == 's') && sname.at(2) == '@') {
      KQTOG("t", 0, R"( Please note that the set '%t' is probably a set)",
            R"(\n  introduced by ZEPLA to handle the quoted element)",
            "\\n  \"%t\" in a statement in your ZEPLA Input file.\\n%t", sname, name,
            "  [See section 4.2.4 of KQD-2.]", 0, 0, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
    }
    return error_return("E-Subset declaration not satisfied", kWho, err);
  }
}

namespace {

// ZVSSEN's read of the map from the open file on unit, and its checks.
void read_subset_map(int32_t unit, CChr header, int32_t expected, int32_t bigsize, int32_t room, int32_t* map,
                     Chr err) {
  constexpr const char* kWho = "ZVSSEN";
  // An array longer than the map's room is read whole into a buffer of its
  // own, so that the check of its size below (not the reader's room, which
  // would ask for more memory) reports it.
  Text<2> type;
  // The array is looked up first only to learn its sizes. If the header is not found, size stays
  // at room and the GETIVN call below deals with it.
  int32_t dim1 = 0, dim2 = 0;
  Text<70> longname;
  bool found = false;
  FNDARR(unit, header, type, dim1, dim2, longname, found, err);
  if (failed(err, kWho)) return;
  std::vector<int32_t> whole;
  int32_t* into = map;
  int32_t size = room;
  // The product is formed in 64 bits, since two large 4-byte sizes could overflow before the
  // comparison.
  if (found && int64_t{dim1} * dim2 > room) {
    // Sizes from the file: no more values than the file can hold (a damaged
    // size asked for gigabytes before the read found the values missing).
    const int64_t values = int64_t{dim1} * dim2;
    // Each integer takes 4 bytes, so 1000 by 1000 needs a file of at least 4000000 bytes. The
    // signs are tested separately because two negative sizes have a positive product: -5000 by
    // -5000 would look like 25000000 values.
    if (dim1 < 0 || dim2 < 0 || values > INT32_MAX || values * 4 > unitio::size_of(unit)) {
      damaged_file(unit, "data",
                   "the array at header '" + header.trimmed() + "' has the sizes " + std::to_string(dim1) + " by " +
                       std::to_string(dim2) + ", more values than the file holds",
                   kWho, err);
      return;
    }
    whole.resize(static_cast<size_t>(values));
    // The value checks below look at map, not at this buffer. They rely on expected being no
    // larger than room, so that an array read here fails the size comparison first.
    into = whole.data();
    size = static_cast<int32_t>(whole.size());
  }
  int32_t nrow = 0, ncol = 0;
  GETIVN(unit, header, into, size, 1, nrow, ncol, longname, err);
  if (failed(err, kWho)) return;
  // A row or a column is accepted alike; only an array with neither size equal to 1 counts as a
  // matrix.
  if (nrow != 1 && ncol != 1) {
    KQTO1(R"(\n  At header '%s' expected vector of %i integers but)", header, expected, err);
    if (failed(err, kWho)) return;
    KQTO2(R"(   found a matrix of size %i by %i.)", R"(\x)", " ", " ", nrow, ncol, err);
    if (failed(err, kWho)) return;
    return error_return("E-Matrix found when vector expected", kWho, err);
  }
  const int32_t n = nrow * ncol;  // one of them is 1 (a vector of 0 counts 0)
  if (n != expected) {
    KQTOG("t", 0, R"(\n  At header '%s' expected %i integers but found %i.)", R"(\x)", R"(\x)",
          header, " ", " ", expected, n, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return;
    return error_return("E-Size mismatch", kWho, err);
  }
  // Strictly rising numbers such as 2, 5, 9 cannot repeat, so the usual case needs no table of
  // marks.
  bool increasing = true;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t v = map[k - 1];
    // This range check also protects the marks below, which are indexed by the values themselves.
    if (v < 1 || v > bigsize) {
      KQTO2(R"(\n  At header '%s' expected numbers between one and %i)",
            R"(\n    but one is equal to %i.)", header, " ", bigsize, v, err);
      if (failed(err, kWho)) return;
      return error_return("E-Value out of range", kWho, err);
    }
    if (k > 1 && v <= map[k - 2]) increasing = false;
  }
  if (increasing) return;
  // Distinct numbers in any order are accepted; marks find the first pair.
  std::vector<int32_t> seen(static_cast<size_t>(bigsize) + 1, 0);
  int32_t repeat = 0;
  for (int32_t i = 1; i <= n; ++i) ++seen[static_cast<size_t>(map[i - 1])];
  // The values are gone through in map order, so the one reported is the earliest entry that has a
  // duplicate. For 4, 2, 7, 2, 4 that is 4, although the second 2 comes before the second 4.
  for (int32_t i = 1; i <= n && repeat == 0; ++i)
    if (seen[static_cast<size_t>(map[i - 1])] > 1) repeat = map[i - 1];
  if (repeat == 0) return;
  KQTO2(R"(\n  At header '%s' expected numbers to be distinct,but)",
        R"(\n   found two equal to %i.)", header, " ", repeat, 0, err);
  if (failed(err, kWho)) return;
  error_return("E-Values not distinct", kWho, err);
}

}  // namespace

void ZVSSEN(int32_t want, int32_t& lfno, int32_t& lfver, int32_t version, int32_t MMNFL,
            const CharArray& AFN, CharArray& AFS, int32_t unit, CChr header, int32_t expected,
            int32_t bigsize, int32_t room, int32_t* map, Chr err) {
  constexpr const char* kWho = "ZVSSEN";
  // lfno and lfver say which file and version the unit has open. The caller keeps them from call
  // to call, so that successive maps from one file do not open it again.
  if (want != lfno || version != lfver) {
    ZVCFN(MMNFL, AFN, want, version, err);
    if (failed(err, kWho)) return;
    ZVCOFL(AFN(want, version), unit, lfno, lfver, "h", "r", "h", want, version, MMNFL, AFS, 0, err);
    if (failed(err, kWho)) return;
  }
  read_subset_map(unit, header, expected, bigsize, room, map, err);
  // (A damaged or wrong file: named, as the record readers' codes do not.)
  if (isfatal(err)) name_refused_file(unit, err);
}

namespace {

// The report of a failed record read (status -1: end of file).
void read_failure(int32_t unit, int32_t status, CChr who, Chr err) {
  if (status == -1) {
    KQEOFE(unit, err);
  } else {
    // The message has an error text of its own, so trouble in showing it cannot replace the read
    // error set just after.
    ErrText own;
    KQTO2(R"(\n  **STOP since error during read from unit number %i.)",
          R"~(\n     (IOSTAT value is %i.))~", " ", " ", unit, status, own);
    err.assign("E--READ ERROR");
  }
  PERETM(who, err);
}

// The action record of caller "zv"; checks the caller code.
bool action_record(CChr caller, int32_t unit, CChr who, Chr err) {
  // For caller "jv" no action record is read, and the unit must already stand at the subset
  // record. For "zv" one is read here and must carry "ss", which leaves the unit at the same
  // place.
  if (eq(caller, "jv")) return true;
  if (ne(caller, "zv")) {
    internal_error("E-Unexpected CALLER", who, err);
    return false;
  }
  char tag[4], action[2];
  const int32_t st = records::read(unit, {{tag, 4}, {action, 2}});
  if (st != 0) {
    read_failure(unit, st, who, err);
    return false;
  }
  if (ne(CChr(action, 2), "ss")) {
    error_return("E-Expected SS", who, err);
    return false;
  }
  return true;
}

// The bytes are copied because p points into a character buffer that need not be aligned for an
// integer.
int32_t int_at(const char* p) {
  int32_t v = 0;
  std::memcpy(&v, p, 4);  // little-endian hosts only, as the whole file layer
  return v;
}

}  // namespace

// Stores in SSMP the positions of set B that set A does not cover. The record's length depends on
// N, so it is read twice: its first 16 bytes to learn N, then, after a backspace, as a whole with
// the N map numbers going into the work array.
void ZVSSC(CChr caller, int32_t unit, bool act, int32_t subset, const Array<int32_t>& SSMPST,
           int32_t newset, int32_t nsets, const Array<int32_t>& SSZ, int32_t DSSMP, CChr name,
           Array<int32_t>& SSMP, Chr err) {
  constexpr const char* kWho = "ZVSSC";
  if (!action_record(caller, unit, kWho, err)) return;
  char fixed[16];
  int32_t st = records::read(unit, fixed, 16);
  if (st != 0) return read_failure(unit, st, kWho, err);
  const int32_t B = int_at(fixed + 4), A = int_at(fixed + 8), N = int_at(fixed + 12);
  const int32_t nsubsets = static_cast<int32_t>(SSMPST.size());
  // N comes from the file and sets the size of the work array, so it is bounded first. A chain
  // cannot be longer than the number of subsets.
  if (N < 0 || N > nsubsets) return error_return("E-Damaged subset record", kWho, err);
  KQAIW(N, err);
  if (failed(err, kWho)) return;
  // From here on the work array is given back on every path.
  const auto give_back = [&]() {
    // Releasing the array reports into its own text, so that an error already in progress is kept.
    // A failure to release shows only when there was none before.
    ErrText own;
    KQDIW(own);
    if (isfatal(own) && !isfatal(err)) err.assign(own);
  };
  // The read below puts 4 * N bytes straight into this array, so its size has to agree exactly.
  if (KQIWK::IWORK.size() != N) {
    error_return("E-NSSMAP problem", kWho, err);
    return give_back();
  }
  KQBSP(unit, 1, err);
  if (failed(err, kWho)) return give_back();
  char tag[4], newname[12], bname[12];
  int32_t b2 = 0, a2 = 0, n2 = 0;
  st = records::read(unit, {{tag, 4}, {&b2, 4}, {&a2, 4}, {&n2, 4},
                            {KQIWK::IWORK.data(), int64_t{4} * N}, {newname, 12}, {bname, 12}});
  if (st != 0) {
    read_failure(unit, st, kWho, err);
    return give_back();
  }
  // The whole record has been read by now, so a caller that only skips leaves the unit at the next
  // one.
  if (!act) return give_back();

  const auto damaged = [&]() {
    error_return("E-Damaged subset record", kWho, err);
    give_back();
  };
  // These numbers come from the file and index SSZ and SSMPST below, so they are checked first.
  if (B < 1 || B > nsets || A < 1 || A > nsets || newset < 1 || newset > nsets) return damaged();
  for (int32_t c = 1; c <= N; ++c)
    if (KQIWK::IWORK(c) < 1 || KQIWK::IWORK(c) > nsubsets) return damaged();
  KQTO2(R"('%t' as a subset of '%t')", R"(\x)", CChr(newname, 12), CChr(bname, 12), 0, 0, err);
  if (failed(err, kWho)) return give_back();
  const int32_t start = SSMPST(subset);
  const int32_t want = SSZ(newset);
  // The last position needed is start + want - 1: from 11, four entries end at 14. The sum is made
  // in 64 bits and capped, so an overflow still shows as a position too large.
  INCPAR(static_cast<int32_t>(std::min<int64_t>(int64_t{start} + want - 1, INT32_MAX)), DSSMP, name,
         err);
  if (failed(err, kWho)) return give_back();
  // A complement with no elements writes nothing, so its start is not required to be valid.
  if (start < 1 && want > 0) return damaged();

  // Mark the positions of B that A reaches through the chain.
  const int32_t nb = std::max(SSZ(B), 0);
  std::vector<char> out(static_cast<size_t>(nb) + 1, 0);
  for (int32_t p0 = 1; p0 <= SSZ(A); ++p0) {
    int64_t p = p0;
    for (int32_t c = 1; c <= N; ++c) {
      // Each map turns a position in one set into a position in the next. With chain 2, 1, starts
      // SSMPST(2) = 5 and SSMPST(1) = 1, element 3 reads SSMP(7); if that is 4, the next step
      // reads SSMP(4), and its value is the position in B. With N = 0 the position is used
      // unchanged.
      const int64_t at = int64_t{SSMPST(KQIWK::IWORK(c))} - 1 + p;
      // Stored values are not trusted as indexes: each step is held to both the declared and the
      // actual size of SSMP.
      if (at < 1 || at > DSSMP || at > SSMP.size()) return damaged();
      p = SSMP(static_cast<int32_t>(at));
    }
    if (p < 1 || p > nb) return damaged();
    out[static_cast<size_t>(p)] = 1;
  }
  int32_t count = 0;
  // Going upward through B makes the new map strictly increasing. If B has 5 elements and A covers
  // 2 and 4, the entries are 1, 3, 5.
  for (int32_t v = 1; v <= nb; ++v) {
    if (out[static_cast<size_t>(v)]) continue;
    // Counting goes on after the room is full, so the comparison below sees the true size of the
    // complement and catches a new set declared too small as well as too large.
    if (count < want) SSMP(start + count) = v;  // never past the room checked above
    ++count;
  }
  TSTEQI(count, want, "E 1 100", err);
  if (failed(err, kWho)) return give_back();
  give_back();
  if (failed(err, kWho)) return;
}

// Finds the single number that, added to a position in the small set, gives the position in the
// big set. Letter "f" finds it by name; any other type takes it from the STIST starts.
void ZVISS(CChr caller, int32_t unit, int32_t subset, int32_t nsubsets, Array<int32_t>& SSIOS,
           int32_t nsets, const Array<int32_t>& SSZ, const Array<int32_t>& STIST,
           const Array<int32_t>& ELAD, const CharArray& STEL, bool act, Chr err) {
  constexpr const char* kWho = "ZVISS";
  if (!action_record(caller, unit, kWho, err)) return;
  char tag[4], type[1], sname[12], bname[12];
  int32_t n1 = 0, small = 0, big = 0;
  const int32_t st = records::read(
      unit, {{tag, 4}, {&n1, 4}, {&small, 4}, {&big, 4}, {type, 1}, {sname, 12}, {bname, 12}});
  if (st != 0) return read_failure(unit, st, kWho, err);
  if (!act) return;
  KQTO2(R"('%t' as a subset of '%t')", R"(\x)", CChr(sname, 12), CChr(bname, 12), 0, 0, err);
  if (failed(err, kWho)) return;
  // The record carries its own subset number, so a unit standing at the wrong record is noticed
  // before anything is stored.
  if (n1 != subset) return error_return("E-N1 unexpected value", kWho, err);
  if (subset < 1 || subset > nsubsets || small < 1 || small > nsets || big < 1 || big > nsets)
    return error_return("E-Damaged subset record", kWho, err);
  if (type[0] != 'f') {
    // With starts 7 and 4 the offset is 3, and element 1 of the small set is element 4 of the big
    // one.
    const int64_t offset = int64_t{STIST(small)} - STIST(big);
    if (offset < 0) {
      KQTO2(R"(\n The first element of '%t' is not in '%t'.)", R"(\x)", CChr(sname, 12),
            CChr(bname, 12), 0, 0, err);
      if (failed(err, kWho)) return;
      return error_return("E-Not a subset", kWho, err);
    }
    // With offset 3, a small set of 5 needs a big set of at least 8.
    if (SSZ(small) + offset > SSZ(big)) {
      KQTO2(R"(\n The last element of '%t' is not in '%t'.)", R"(\x)", CChr(sname, 12),
            CChr(bname, 12), 0, 0, err);
      if (failed(err, kWho)) return;
      return error_return("E-Not a subset", kWho, err);
    }
    SSIOS(subset) = static_cast<int32_t>(offset);
    return;
  }
  // Type "f": the first name of the small set among the big set's names.
  const int32_t mmel = static_cast<int32_t>(STEL.size());
  // The start address is checked against the name table before it picks the name to look for.
  if (ELAD(small) < 1 || ELAD(small) > mmel) return error_return("E-Element not found", kWho, err);
  bool found = false;
  int32_t at = 0;
  GICFD(STEL(ELAD(small)), mmel, STEL, ELAD(big), SSZ(big), found, at, err);
  if (failed(err, kWho)) return;
  if (!found) return error_return("E-Element not found", kWho, err);
  // No 1 is added here, unlike in the maps: a match on the big set's first name gives offset 0.
  const int32_t offset = at - ELAD(big);
  SSIOS(subset) = offset;
}

}  // namespace qm
