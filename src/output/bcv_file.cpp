// The Base Coefficient Values and Interval Work files (see the header).
#include "output/bcv_file.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "output/model_info_blocks.hpp"
#include "output/model_info_select.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// Integer table a(1..n) as an n x 1 matrix (an empty one from a stand-in).
void put_ints(int32_t unit, CChr header, Arr<int32_t> a, int32_t n, CChr longname, Chr err) {
  // A table without storage has no address to pass, so PUTIM then gets this one integer and a
  // declared extent of 1. With n 0 the matrix written is empty.
  static const int32_t none = 0;
  const int32_t cap = static_cast<int32_t>(a.size());
  PUTIM(unit, header, cap > 0 ? a.data() : &none, cap > 0 ? cap : 1, 1, n, 1, longname, err);
}

// The refusal of a damaged BCV file.
void damaged(int32_t unit, const std::string& what, CChr who, Chr err) {
  damaged_file(unit, "BCV", what, who, err);
}

// Reads an n x 1 matrix into a, the counterpart of put_ints. cap tells GETIMC how much room the
// table has; the long name that comes with the matrix is dropped.
void get_ints(int32_t unit, CChr header, Arr<int32_t> a, int32_t n, Chr err) {
  Text<70> ln;
  int32_t none = 0;
  const int32_t cap = static_cast<int32_t>(a.size());
  GETIMC(unit, header, cap > 0 ? a.data() : &none, cap > 0 ? cap : 1, 1, n, 1, ln, err);
}

// Names compared without regard to case, up to their last non-blanks.
bool same_name(const std::string& a, const std::string& b) {
  bool equal = false;
  // A failure of the comparison stays in this local text and leaves equal false, so the caller's
  // err is not touched by it.
  ErrText own;
  ICCEQ2(CChr(a), CChr(b), equal, own);
  return equal;
}

// Each subset's map sends every element of its small set to the element of
// its big set of the same name; where both sets' names are on the file, a
// map that does not (a changed position) is damage, not data.
// The file holds the element names of exactly the sets it marks "k" (its
// writer writes a block for each of them alone): a block under another
// letter is a status changed on the file, which would lose the set's names.
void check_status_blocks(int32_t unit, const BcvTables& t, Chr err) {
  for (int32_t i = 1; i <= std::min(t.NUMST, 999); ++i) {
    const char letter = (*t.STELST)(i).first();
    // A set marked "k" is meant to have its block, so only the other letters are looked up.
    if (letter == 'k') continue;
    bool there = false;
    PS4BFS(unit, element_block_header(i), there, err);
    if (isfatal(err)) return;
    if (!there) continue;
    return damaged(unit, "set " + std::to_string(i) + " has the element status '" + std::string(1, letter) +
                             "' but its element names are on the file",
                   "ZVRTB2", err);
  }
}

// Must run after ZVRTB1 has proved the set numbers and map positions in range and after RDSTE2 has
// filled ELAD and STEL, because the lookups here make no bounds tests of their own.
void check_subset_names(int32_t unit, const BcvTables& t, Chr err) {
  // ELAD holds where a set's first name stands in STEL. With ELAD(set) 11, element 3 is STEL(13).
  const auto name = [&](int32_t set, int32_t k) { return (*t.STEL)(t.ELAD(set) + k - 1).trimmed(); };
  for (int32_t k = 1; k <= t.NUMSS; ++k) {
    const int32_t small = t.SSLTSN(k), big = t.SSBGSN(k);
    // Names can be compared only when both sets are known in full; other subsets are passed over.
    if ((*t.STELST)(small).first() != 'k' || (*t.STELST)(big).first() != 'k') continue;
    for (int32_t e = 1; e <= t.SSZ(small); ++e) {
      // SSMPST(k) is where the map of subset k starts in SSMP. With a start of 5, element 2 of the
      // small set is looked up in SSMP(6), and the value found is a position in the big set.
      const int32_t at = t.SSMP(t.SSMPST(k) + e - 1);
      if (same_name(name(small, e), name(big, at))) continue;
      return damaged(unit, "the map of subset " + std::to_string(k) + " sends element '" + name(small, e) +
                               "' of set '" + (*t.STNM)(small).trimmed() + "' to element '" + name(big, at) +
                               "' of set '" + (*t.STNM)(big).trimmed() + "'",
                     "ZVRTB2", err);
    }
  }
}

void write_tables(int32_t unit, const BcvTables& t, Chr err) {
  constexpr const char* kWho = "ZVRWCV";
  // ZVRTB1 accepts only version 1, so a change of this number must be made in both places or new
  // files will be refused on reading.
  int32_t one[1] = {1};
  PUTIM(unit, "VRNO", one, 1, 1, 1, 1, "BCV version number", err);
  if (failed(err, kWho)) return;
  // One row for each integer table keeps its header, length and long name together. A header has
  // four characters, so "SSZ " needs its trailing blank.
  struct Ints {
    const char* header;
    Arr<int32_t> a;
    int32_t n;
    const char* longname;
  };
  for (const Ints& x : {Ints{"SZUB", t.SZUB, t.NUMST, "SZUB"}, Ints{"SSZ ", t.SSZ, t.NUMST, "SSZ"},
                        Ints{"SIST", t.STIST, t.NUMST, "STIST"}}) {
    put_ints(unit, x.header, x.a, x.n, x.longname, err);
    if (failed(err, kWho)) return;
  }
  PUTCV(unit, "STNM", *t.STNM, static_cast<int32_t>(t.STNM->size()), 1, t.NUMST, 12, "STNM", err);
  if (failed(err, kWho)) return;
  PUTCV(unit, "STTP", *t.STTP, static_cast<int32_t>(t.STTP->size()), 1, t.NUMST, 1, "STTP", err);
  if (failed(err, kWho)) return;
  // SSMS has one entry more than there are subsets: the last one marks where the next map would
  // start. Maps of 3 and 2 entries give the starts 1, 4, 6 with NSSMP 5.
  for (const Ints& x : {Ints{"SSMP", t.SSMP, t.NSSMP, "SSMAP"}, Ints{"SSIO", t.SSIOS, t.NUMSS, "SSIOS"},
                        Ints{"SSMS", t.SSMPST, t.NUMSS + 1, "SSMPST"},
                        Ints{"SSLS", t.SSLTSN, t.NUMSS, "SSLTSN"},
                        Ints{"SSBS", t.SSBGSN, t.NUMSS, "SSBGSN"}}) {
    put_ints(unit, x.header, x.a, x.n, x.longname, err);
    if (failed(err, kWho)) return;
  }
  int32_t mmrlch = 0;
  KQBNF1("mmrlch", mmrlch, err);
  if (failed(err, kWho)) return;
  WRSTEL(unit, t.MMNST, t.NUMST, Arr<const int32_t>(t.SSZ.data(), t.SSZ.shape()),
         Arr<const int32_t>(t.SZUB.data(), t.SZUB.shape()), *t.STELST, t.MMEL, *t.STEL, mmrlch,
         err);
  if (failed(err, kWho)) return;
  PUTCV(unit, "RDTX", *t.RDTX, static_cast<int32_t>(t.RDTX->size()), 1, t.NRD, 1, "RDTXOR", err);
  if (failed(err, kWho)) return;
  PUTCV(unit, "RDLN", *t.RDLN, static_cast<int32_t>(t.RDLN->size()), 1, t.NRD, 70, "RDLNM", err);
  // Nothing follows, so the result is not used; the call is made for the routine name it adds to
  // an error.
  failed(err, kWho);
}

// Steps 1, 2 and 5 of both forms; write_it/read_it do the tables.
template <class Tables>
void rwcv(CChr action, CChr filekind, int32_t bcvunit, int32_t iwkunit, int32_t ksint,
          bool report, Tables& t, int32_t& cunit, Chr err) {
  constexpr const char* kWho = "ZVRWCV";
  // Only the first letter counts. Both accepted kinds are treated alike from here on.
  const char k = filekind.first();
  if (k != 'u' && k != 'b') {
    internal_error("E-Unexpected CFHTP", kWho, err);
    return;
  }
  const char a = action.first();
  if (a != 'w' && a != 'r') {
    error_return("E-Unexpected ACT", kWho, err);
    return;
  }
  if (report) {
    // ksint 1 means the Base Coefficient Values file, any other value the Interval Work file; the
    // unit chosen below follows the same rule.
    const char* text = ksint == 1
                           ? (a == 'w' ? R"(\n (Writing the Base Coefficient Values file.))"
                                       : R"(\n (Reading the Base Coefficient Values file.))")
                           : (a == 'w' ? R"(\n (Writing the Interval Work file.))"
                                       : R"(\n (Reading the Interval Work file.))");
    KQTO(text, err);
    if (failed(err, kWho)) return;
  }
  // Set only once the kind and action are accepted, so a refusal leaves the caller's cunit as it
  // was.
  cunit = ksint == 1 ? bcvunit : iwkunit;
  if (ksint == 1) {
    KQREW(bcvunit, err);
    if (failed(err, kWho)) return;
    if (a == 'w') {
      write_tables(bcvunit, t, err);
      if (isfatal(err)) return;
    } else if constexpr (!std::is_const_v<Tables>) {
      // This branch is compiled only when the tables may be changed, since it fills two of them.
      // The set and subset tables are not read here but by ZVRTB1 and ZVRTB2.
      Text<70> ln;
      GETCVC(bcvunit, "RDTX", *t.RDTX, static_cast<int32_t>(t.RDTX->size()), 1, t.NRD, 1, ln, err);
      if (failed(err, kWho)) return;
      GETCVC(bcvunit, "RDLN", *t.RDLN, static_cast<int32_t>(t.RDLN->size()), 1, t.NRD, 70, ln, err);
      if (failed(err, kWho)) return;
    }
  }
  // The unit goes back to its start except after the tables of the Base Coefficient Values file
  // have been written. There it stays behind them, so that what is written next does not overwrite
  // them.
  if (a == 'r' || ksint != 1) {
    KQREW(cunit, err);
    failed(err, kWho);
  }
}

}  // namespace

Text<4> bcv_coefficient_header(int32_t c) {
  char buf[16];
  // Right-justified in four characters: coefficient 7 gives three blanks and "7". Numbers up to
  // 9999 fit a header.
  std::snprintf(buf, sizeof buf, "%4d", static_cast<int>(c));
  return Text<4>(buf);
}

void ZVRWCV(CChr action, CChr filekind, int32_t bcvunit, int32_t iwkunit, int32_t ksint,
            bool report, const BcvTables& t, int32_t& cunit, Chr err) {
  // Reading has to fill RDTX and RDLN, which this overload may not change, so it takes writing
  // only. The overload below does both.
  if (action.first() == 'r') {
    internal_error("E-Unexpected ACT", "ZVRWCV", err);
    return;
  }
  rwcv(action, filekind, bcvunit, iwkunit, ksint, report, t, cunit, err);
}

void ZVRWCV(CChr action, CChr filekind, int32_t bcvunit, int32_t iwkunit, int32_t ksint,
            bool report, BcvTables& t, int32_t& cunit, Chr err) {
  rwcv(action, filekind, bcvunit, iwkunit, ksint, report, t, cunit, err);
}

void ZVNTB1(int32_t unit, int32_t NUMST, int32_t NUMSS, int32_t& nsets, int32_t& nsubsets,
            int32_t& nmaps, Chr err) {
  constexpr const char* kWho = "ZVNTB1";
  // The steps sit in a lambda so that each early return still reaches name_refused_file at the
  // end.
  [&] {
    // Only the sizes of the arrays are read here, not their contents, so the caller learns the
    // counts before it gives the tables their room.
    HAHMD1(unit, "SSZ ", nsets, err);
    if (failed(err, kWho)) return;
    HAHMD1(unit, "SSMP", nmaps, err);
    if (failed(err, kWho)) return;
    HAHMD1(unit, "SSIO", nsubsets, err);
    if (failed(err, kWho)) return;
    // The subset maps size a table of the run before they are read.
    if (nmaps < 0 || 4 * int64_t{nmaps} > unitio::size_of(unit)) {
      damaged(unit, "the subset maps 'SSMP' declare " + std::to_string(nmaps) + " entries", kWho, err);
      return;
    }
    // Equal counts end the check with no error. Past this line at least one differs, and the
    // messages below give each count that does.
    if (nsets == NUMST && nsubsets == NUMSS) return;
    KQTO1(R"(\n The BCV file you are reading is not compatible %s.)", "the model Auxiliary files", 0,
          err);
    if (failed(err, kWho)) return;
    if (nsets != NUMST) {
      KQTO2(" The BCV file has %i sets but the model has %i.", R"(\x)", " ", " ", nsets, NUMST, err);
      if (failed(err, kWho)) return;
    }
    if (nsubsets != NUMSS) {
      KQTO2(" The BCV file has %i subsets but the model has %i.", R"(\x)", " ", " ", nsubsets, NUMSS,
            err);
      if (failed(err, kWho)) return;
    }
    KQTO1(R"(\n Rerun this, creating the Equations and BCV %s.\n)", "files from scratch", 0, err);
    if (failed(err, kWho)) return;
    error_return("E-Incompatible BCV file", kWho, err);
  }();
  name_refused_file(unit, err);
}

// Reads the set and subset tables and checks each before a later step indexes with it, so the
// order of the steps matters. The model's own names, types and set numbers must still be in t on
// entry, because the file's are compared with them.
void ZVRTB1(int32_t unit, BcvTables& t, bool echo, int32_t& knownels, Chr err) {
  constexpr const char* kWho = "ZVRTB1";
  // Stays 0 on any refusal; the real count is stored only after the last check.
  knownels = 0;
  KQSEHA("off", err);
  if (failed(err, kWho)) return;
  [&] {
    Text<2> type;
    Text<70> ln;
    int32_t d1 = 0, d2 = 0, version = 0;
    bool found = false;
    FNDARR(unit, "VRNO", type, d1, d2, ln, found, err);
    if (failed(err, kWho)) return;
    if (found) {
      int32_t v[1] = {0};
      GETIMC(unit, "VRNO", v, 1, 1, 1, 1, ln, err);
      if (failed(err, kWho)) return;
      version = v[0];
    }
    // A file without "VRNO" leaves version 0 and is refused in the same way as one with a wrong
    // number.
    if (version != 1) {
      KQTO1(R"(\n \%\% This BCV file cannot be used. It must have been\n%s)",
            "  written by an older release of KORVANE.", 0, err);
      if (failed(err, kWho)) return;
      KQTO(R"( Rerun this program and create new Equations/BCV files.\n)", err);
      if (failed(err, kWho)) return;
      error_return("E-Not current BCV file", kWho, err);
      return;
    }
    int32_t nst = 0, nss = 0, nmap = 0;
    HAHMD1(unit, "SSZ ", nst, err);
    if (failed(err, kWho)) return;
    HAHMD1(unit, "SSIO", nss, err);
    if (failed(err, kWho)) return;
    // The counts must equal the model's and also fit the declared room, because the reads below
    // use NUMST and NUMSS as lengths.
    if (nst != t.NUMST || nss != t.NUMSS || nst > t.MMNST || nss > t.MMNSS) {
      damaged(unit, "it holds " + std::to_string(nst) + " sets and " + std::to_string(nss) +
                        " subsets where the model has " + std::to_string(t.NUMST) + " and " +
                        std::to_string(t.NUMSS),
              kWho, err);
      return;
    }
    if (t.NUMST > 0) {
      for (auto [h, a] : {std::pair{"SZUB", t.SZUB}, std::pair{"SSZ ", t.SSZ}, std::pair{"SIST", t.STIST}}) {
        get_ints(unit, h, a, t.NUMST, err);
        if (failed(err, kWho)) return;
      }
      // The model's set names (from its Auxiliary files) when it has them:
      // the file's must be the same sets.
      std::vector<std::string> model(static_cast<size_t>(t.NUMST));
      // Copied first, because GETCVC overwrites the model's names in the same table.
      for (int32_t i = 1; i <= t.NUMST; ++i) model[static_cast<size_t>(i - 1)] = (*t.STNM)(i).trimmed();
      GETCVC(unit, "STNM", *t.STNM, static_cast<int32_t>(t.STNM->size()), 1, t.NUMST, 12, ln, err);
      if (failed(err, kWho)) return;
      for (int32_t i = 1; i <= t.NUMST; ++i) {
        const std::string& own = model[static_cast<size_t>(i - 1)];
        const std::string file = (*t.STNM)(i).trimmed();
        // An empty name means the model brought none for this set, and the file's is then
        // accepted. Case is ignored, so "REG" and "reg" agree.
        if (own.empty() || same_name(own, file)) continue;
        damaged(unit, "its set " + std::to_string(i) + " is '" + file + "' where the model's is '" + own + "'", kWho,
                err);
        return;
      }
      // So for the sets' types (n, i): a type changed on the file went into
      // the Solution file, status 0.
      for (int32_t i = 1; i <= t.NUMST; ++i) model[static_cast<size_t>(i - 1)] = (*t.STTP)(i).trimmed();
      GETCVC(unit, "STTP", *t.STTP, static_cast<int32_t>(t.STTP->size()), 1, t.NUMST, 1, ln, err);
      if (failed(err, kWho)) return;
      for (int32_t i = 1; i <= t.NUMST; ++i) {
        const std::string& own = model[static_cast<size_t>(i - 1)];
        const std::string file = (*t.STTP)(i).trimmed();
        // Types are compared exactly, unlike names.
        if (own.empty() || own == file) continue;
        damaged(unit,
                "its set " + std::to_string(i) + " has the type '" + file + "' where the model's is '" + own + "'",
                kWho, err);
        return;
      }
    }
    HAHMD1(unit, "SSMP", nmap, err);
    if (failed(err, kWho)) return;
    // Each entry takes 4 bytes, so a file of 4000 bytes can hold at most 1000 of them. The product
    // is 64-bit, so a huge count cannot overflow and slip through.
    if (nmap < 0 || 4 * int64_t{nmap} > unitio::size_of(unit)) {
      damaged(unit, "the subset maps 'SSMP' declare " + std::to_string(nmap) + " entries", kWho, err);
      return;
    }
    file_needs_more(nmap, t.MMSSMP, "MMSSMP", kWho, err);
    if (isfatal(err)) return;
    t.NSSMP = nmap;
    // The model's small and big set of each subset (from its Auxiliary
    // files) when it has them: the file's must be the same (a changed one
    // went into the Solution file, status 0).
    std::vector<int32_t> small(static_cast<size_t>(t.NUMSS)), big(static_cast<size_t>(t.NUMSS));
    // Saved before the loop below overwrites them. Entries past the end of a short table stay 0,
    // which the later comparison takes as not given.
    for (int32_t k = 1; k <= t.NUMSS && k <= t.SSLTSN.size() && k <= t.SSBGSN.size(); ++k) {
      small[static_cast<size_t>(k - 1)] = t.SSLTSN(k);
      big[static_cast<size_t>(k - 1)] = t.SSBGSN(k);
    }
    for (auto [h, a, n] : {std::tuple{"SSMP", t.SSMP, nmap}, std::tuple{"SSIO", t.SSIOS, t.NUMSS},
                           std::tuple{"SSMS", t.SSMPST, t.NUMSS + 1},
                           std::tuple{"SSLS", t.SSLTSN, t.NUMSS}, std::tuple{"SSBS", t.SSBGSN, t.NUMSS}}) {
      // Tested before the read, so that no more entries are asked for than the table holds.
      if (n > a.size()) {
        damaged(unit, "the array '" + std::string(h) + "' is longer than the model's table", kWho, err);
        return;
      }
      get_ints(unit, h, a, n, err);
      if (failed(err, kWho)) return;
    }
    for (int32_t k = 1; k <= t.NUMSS; ++k) {
      for (auto [h, own, file, what] :
           {std::tuple{"SSLS", small[static_cast<size_t>(k - 1)], t.SSLTSN(k), "small"},
            std::tuple{"SSBS", big[static_cast<size_t>(k - 1)], t.SSBGSN(k), "big"}}) {
        // A number outside 1..NUMST means the model gave none, and the file's number stands; its
        // own range is tested further down.
        if (own < 1 || own > t.NUMST || own == file) continue;
        damaged(unit, "its subset " + std::to_string(k) + " has the " + what + " set " + std::to_string(file) +
                          " where the model's is set " + std::to_string(own) + " ('" + h + "')",
                kWho, err);
        return;
      }
    }
    Text<4> work;
    PSFILS(unit, "ELST", work, found, err);
    if (failed(err, kWho)) return;
    if (!found) {
      damaged(unit, "it has no element status of its sets (no 'ELST' block)", kWho, err);
      return;
    }
    int32_t n1 = 0;
    // The length is taken from the block's head first, so that a wrong one is refused before any
    // letter is stored. The block is then looked up again for the read itself, which sets n1 anew,
    // hence the second test.
    RHMD1(unit, true, n1, err);
    if (failed(err, kWho)) return;
    if (n1 != t.NUMST) {
      damaged(unit, "the 'ELST' block holds the status of " + std::to_string(n1) + " sets, not " +
                        std::to_string(t.NUMST),
              kWho, err);
      return;
    }
    PSFILS(unit, "ELST", work, found, err);
    if (failed(err, kWho)) return;
    Text<4> tw;
    R1C1BD(unit, static_cast<int32_t>(t.STELST->size()), "?MMNST", *t.STELST, 1, n1, "    ", tw,
           err);
    if (failed(err, kWho)) return;
    if (n1 != t.NUMST) {
      damaged(unit, "the 'ELST' block holds the status of " + std::to_string(n1) + " sets, not " +
                        std::to_string(t.NUMST),
              kWho, err);
      return;
    }
    // Set sizes size the run's tables: each within the file's bound for
    // the set, the element names of the known sets within the file.  Each
    // set's elements are known ("k"), known by their first ("e") or not
    // known ("u").
    int64_t known = 0;
    for (int32_t i = 1; i <= t.NUMST; ++i) {
      const char letter = (*t.STELST)(i).first();
      if (letter != 'k' && letter != 'e' && letter != 'u') {
        damaged(unit, "set " + std::to_string(i) + " has the element status '" + std::string(1, letter) + "'", kWho,
                err);
        return;
      }
      // A size of 0 is allowed, and so is one equal to the bound.
      if (t.SSZ(i) < 0 || t.SSZ(i) > t.SZUB(i)) {
        damaged(unit, "set " + std::to_string(i) + " has the size " + std::to_string(t.SSZ(i)) +
                          " and the size bound " + std::to_string(t.SZUB(i)),
                kWho, err);
        return;
      }
      // Only sets known in full count. Sizes 3, 5, 4 with the letters k, u, k give 7.
      if ((*t.STELST)(i).first() == 'k') known += t.SSZ(i);
    }
    // A name has 12 characters, so 7 known elements need a file of at least 84 bytes.
    if (12 * known > unitio::size_of(unit)) {
      damaged(unit, "its sets of known elements have " + std::to_string(known) + " elements", kWho, err);
      return;
    }
    // The subset maps are indices of the run: each subset's map holds a
    // position in its big set for every element of its small set.
    int64_t at = 1;
    for (int32_t k = 1; k <= t.NUMSS; ++k) {
      const int32_t small = t.SSLTSN(k), big = t.SSBGSN(k);
      const auto bad = [&](const std::string& what) {
        damaged(unit, "the map of subset " + std::to_string(k) + " " + what, kWho, err);
      };
      // Comes first because small and big index SSZ in the tests that follow.
      if (small < 1 || small > t.NUMST || big < 1 || big > t.NUMST) return bad("names a set that is not there");
      // Maps must follow one another with no gap or overlap. With at 4 and a small set of 2
      // elements, SSMPST(k) must be 4 and SSMPST(k + 1) must be 6.
      if (t.SSMPST(k) != at || int64_t{t.SSMPST(k + 1)} - at != t.SSZ(small) ||
          int64_t{t.SSMPST(k + 1)} - 1 > nmap)
        return bad("does not have the size of its small set");
      // The end of this map was held against nmap just above, so e stays within the entries that
      // were read.
      for (int64_t e = at; e < t.SSMPST(k + 1); ++e)
        if (t.SSMP(static_cast<int32_t>(e)) < 1 || t.SSMP(static_cast<int32_t>(e)) > t.SSZ(big))
          return bad("holds a position outside its big set");
      at = t.SSMPST(k + 1);
    }
    // Entries left over belong to no subset. Without subsets at is still 1, so nmap must then be
    // 0.
    if (at - 1 != nmap) {
      damaged(unit, "the subset maps hold " + std::to_string(nmap) + " entries, not the " +
                        std::to_string(at - 1) + " of the subsets",
              kWho, err);
      return;
    }
    knownels = static_cast<int32_t>(known);
  }();
  name_refused_file(unit, err);
  // The echo is set back after a failure too. A separate error text is used so that this call
  // cannot replace the error found above.
  ErrText own;
  KQSEHA(echo ? "on" : "off", own);
}

// Reads the element names and compares them with the letters and maps. ZVRTB1 must have run on the
// same tables, since the sizes and bounds passed to RDSTE2 come from it.
void ZVRTB2(int32_t unit, BcvTables& t, bool echo, Chr err) {
  constexpr const char* kWho = "ZVRTB2";
  KQSEHA("off", err);
  if (failed(err, kWho)) return;
  bool found = false;
  RDSTE2(unit, t.MMNST, "MMNST", t.NUMST, Arr<const int32_t>(t.SSZ.data(), t.SSZ.shape()),
         Arr<const int32_t>(t.SZUB.data(), t.SZUB.shape()), "u", t.ELAD, found, *t.STELST, t.MMEL,
         "MMEL", *t.STEL, err);
  ErrText own;
  // Set back straight after the read, so the checks below can fail without leaving the echo off.
  KQSEHA(echo ? "on" : "off", own);
  // A read that failed keeps its own error; this code is for a read that went well but found no
  // names.
  if (!failed(err, kWho) && !found) error_return("E-RDSTEL:Elements not on BCV file", kWho, err);
  // Each check runs only while err is clear, so the first damage found is the one reported.
  if (!isfatal(err)) check_status_blocks(unit, t, err);
  if (!isfatal(err)) check_subset_names(unit, t, err);
  name_refused_file(unit, err);
}

}  // namespace qm
