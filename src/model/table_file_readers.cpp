// The readers of the Auxiliary Table file (see table_file_readers.hpp).
#include "model/table_file_readers.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "files/ha_char_arrays.hpp"
#include "files/file_names.hpp"
#include "files/ha_matrices.hpp"
#include "files/saved_file_checks.hpp"
#include "model/catalogue.hpp"
#include "model/simulation_tables.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"

namespace qm {

namespace {

using catalogue::kMaxArgs;

// The reads and checks of one routine; every call returns false after a
// failure (the error string set and the trace-back line printed).
struct Reader {
  int32_t unit;
  const char* routine;
  Chr err;
  // Every read passes this same buffer, so it holds at most what the last one left there; none of
  // the code here looks at it.
  Text<70> ln;

  // A "1C" array of n strings of slen characters into the fields of a
  // from position 1 (cap fields offered).
  bool strings(CChr header, CharArray& a, int64_t cap, int32_t n, int32_t slen) {
    // The capacity arrives as a 64-bit size while the read takes 32 bits, hence the clamp. The
    // entries are not judged here: callers that need particular letters follow with letters() or
    // their own loop.
    GETCVC(unit, header, a, clamp(cap), 1, n, slen, ln, err);
    return !refused();
  }
  // A "2I" matrix of nrow x ncol into the dim1 x dim2 array p.
  bool ints(CChr header, int32_t* p, int64_t dim1, int64_t dim2, int32_t nrow, int32_t ncol) {
    GETIMC(unit, header, p, clamp(dim1), clamp(dim2), nrow, ncol, ln, err);
    return !refused();
  }
  // After a read: a refusal of the array names the file.
  bool refused() {
    // True means failure, the reverse of the other methods, which is why strings() and ints()
    // negate it. The file is named before failed() runs, so that message comes ahead of the
    // trace-back line.
    if (!isfatal(err)) return false;
    name_refused_file(unit, err);
    return failed(err, routine);
  }
  // A one-column "2I" array of n values into a vector.
  bool vec(CChr header, Array<int32_t>& a, int32_t n) {
    // The vector is passed as a matrix of one column, with its whole size as the first dimension
    // and n as the rows wanted.
    return ints(header, a.data(), a.size(), 1, n, 1);
  }

  // Only the upper end needs a cap: callers pass sizes, 32-bit values, or sums whose terms were
  // already found to be at least 0. A total of 3000000000 is printed as 2147483647.
  static int32_t clamp(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

  // A damaged array: its header and what is wrong.
  bool damaged(CChr header, const std::string& what, int64_t entry, int64_t value) {
    // Returns false on both paths, so a check can end with "return damaged(...)". The entry number
    // is the 1-based position in the array. The error string is set last, after the message and
    // the file name are out; if printing the message itself fails, that error is kept instead.
    KQTOG("t", 0, R"(\n The array '%t' of the Auxiliary Table file is damaged:)",
          R"(\n  entry %i %t; it holds %i.)", R"(\x)", header, what, " ",
          static_cast<int32_t>(entry), Reader::clamp(value), 0.0f, 0.0f, err);
    if (failed(err, routine)) return false;
    name_damaged();
    error_return("E-Damaged Auxiliary Table file", routine, err);
    return false;
  }
  void name_damaged() const {
    // The naming call gets an error text of its own, so whatever it reports cannot replace the
    // state of err that the caller is about to set.
    ErrText own;
    KQIEFN(0, unit, "The damaged file is", own);
  }
  // Entries 1..n of the strings a are among the letters (or words) allowed.
  bool letters(CChr header, const CharArray& a, int64_t n, std::initializer_list<const char*> allowed,
               const std::string& which) {
    // Stops at the first entry that matches none of the words. The message has room for a number
    // only, so it shows the entry's first character as its code.
    for (int64_t k = 1; k <= n; ++k) {
      bool known = false;
      for (const char* w : allowed) known = known || eq(a(k), w);
      if (!known) return damaged(header, "should be " + which, k, a(k).first());
    }
    return true;
  }
  // The argument sets of n items (counts nin, the sets one after the other
  // in stn) are those the program declares the items with.
  template <typename Item>
  bool declared_sets(CChr header, const Array<int32_t>& stn, const Array<int32_t>& nin, int64_t n,
                     const std::vector<Item>& declared) {
    // at runs through stn across all items. With counts 2, 1 and declared sets {1,3}, {2}, entries
    // 1 and 2 are compared with 1 and 3, then entry 3 with 2. The counts must have passed counts()
    // first: a negative one would turn into a huge size_t in the inner loop, and a wrong sum would
    // carry at past the end of stn.
    int64_t at = 1;
    for (int64_t i = 1; i <= n && i <= static_cast<int64_t>(declared.size()); ++i) {
      const std::vector<int32_t>& sets = declared[static_cast<size_t>(i - 1)].sets;
      for (size_t k = 0; k < sets.size() && k < static_cast<size_t>(nin(i)); ++k, ++at) {
        if (stn(at) == sets[k]) continue;
        return damaged(header, "should be set " + std::to_string(sets[k]) + ", the program's argument " +
                                   std::to_string(k + 1) + " of item " + std::to_string(i),
                       at, stn(at));
      }
      // Steps over arguments the file has beyond the declared ones, so the next item starts at its
      // own first entry. With 3 in the file and 2 declared, at moves on by 1; with no surplus it
      // moves by 0.
      at += nin(i) - std::min<int64_t>(nin(i), static_cast<int64_t>(sets.size()));
    }
    return true;
  }
  bool bad_total(CChr header, int64_t total, CChr of, int64_t length) {
    KQTOG("t", 0, R"(\n The array '%t' of the Auxiliary Table file is damaged:)",
          R"(\n  its entries add up to %i, not to %i, the length of '%t'.)", R"(\x)", header, of,
          " ", Reader::clamp(total), Reader::clamp(length), 0.0f, 0.0f, err);
    if (failed(err, routine)) return false;
    name_damaged();
    error_return("E-Damaged Auxiliary Table file", routine, err);
    return false;
  }

  // Entries 1..n of v lie in lo..hi.
  bool in_range(CChr header, const int32_t* v, int64_t n, int64_t lo, int64_t hi) {
    // v is a plain 0-based pointer, while the message counts from 1, hence k + 1. With n of 0
    // nothing is looked at and the check passes.
    for (int64_t k = 0; k < n; ++k) {
      if (v[k] >= lo && v[k] <= hi) continue;
      return damaged(header, "should lie in " + std::to_string(lo) + " to " + std::to_string(hi),
                     k + 1, v[k]);
    }
    return true;
  }
  // Entries 1..n of v lie in lo..hi and add up to length (of array `of`).
  bool counts(CChr header, const int32_t* v, int64_t n, int64_t hi, CChr of, int64_t length) {
    // The range comes first because a sum alone can mislead: 7 and -2 add up to 5 and would match
    // a length of 5. Once it has passed, every later walk that advances by these counts stays
    // inside the list.
    if (!in_range(header, v, n, 0, hi)) return false;
    // Summed in 64 bits, since some callers allow entries up to INT32_MAX and two of those already
    // overflow 32 bits.
    int64_t total = 0;
    for (int64_t k = 0; k < n; ++k) total += v[k];
    return total == length || bad_total(header, total, of, length);
  }
};

// start(i): position in the list of the first argument set of entry i.
void argument_starts(const Array<int32_t>& nin, int32_t n, Array<int32_t>& start) {
  // Counts 2, 0, 3 give starts 1, 3, 3: an entry without arguments shares the start of the next
  // one, so a start means something only together with its count.
  int32_t at = 1;
  for (int32_t i = 1; i <= n; ++i) {
    start(i) = at;
    at += nin(i);
  }
}

// Saves the echo of Header Array reads and switches it off.
bool echo_off(Text<5>& saved, const char* routine, Chr err) {
  // The setting has to be fetched before "off" replaces it; the caller hands it back to KQSEHA
  // once its last array is read.
  KQEHA(saved, err);
  if (failed(err, routine)) return false;
  KQSEHA("off", err);
  return !failed(err, routine);
}

// --- ZVRXT1, block by block ------------------------------------------------------

bool statement_groups(Reader& r, const AxsHead& h) {
  using namespace JVINC5;
  const int32_t ncsri = h.csri_length();
  if (!r.strings("IGTP", IGTP, MMNIG, NUMIG, 2)) return false;
  if (!r.vec("NCSR", NCSRIG, NUMIG)) return false;
  if (!r.vec("CSRI", CSRIG, ncsri)) return false;
  // read_tables later walks CSRIG by adding up NCSRIG, and relies on this sum being exactly the
  // length of the list.
  if (!r.counts("NCSR", NCSRIG.data(), NUMIG, INT32_MAX, "CSRI", ncsri)) return false;
  const int32_t numcs = h.coefficients();
  for (int32_t k = 1; k <= ncsri; ++k) {
    const int32_t e = CSRIG(k);
    // Zero is refused along with other negatives. The two negative codes pass here for any group
    // type; read_tables is stricter about the first entry of a READ group.
    if (e == -1 || e == -100 || (e >= 1 && e <= numcs)) continue;
    return r.damaged("CSRI", "should be a coefficient number, -1 or -100", k, e);
  }
  return true;
}

bool coefficient_tables(Reader& r, const AxsHead& h, CoefficientTables& c) {
  const int32_t n = c.NUMCS;
  // With no coefficients none of these arrays is read, and NCSRT and NUCS keep the 0 that ZVRXT1
  // gave them.
  if (n < 1) return true;
  if (!r.strings("CSNM", c.CSNM, c.CSNM.size(), n, 12)) return false;
  if (!r.vec("CNIN", c.CNIN, n)) return false;
  // Must precede the two walks by CNIN below, declared_sets and argument_starts, which take the
  // counts on trust.
  if (!r.counts("CNIN", c.CNIN.data(), n, kMaxArgs, "CSTN", c.NCSTN)) return false;
  if (!r.vec("CSTN", c.CSTN, c.NCSTN)) return false;
  if (!r.in_range("CSTN", c.CSTN.data(), c.NCSTN, 1, h.sets())) return false;
  if (!r.declared_sets("CSTN", c.CSTN, c.CNIN, n, catalogue::coefficients())) return false;
  argument_starts(c.CNIN, n, c.CSTNST);

  // The file holds letters but CSOW holds 1 or 0, so the letters go through a temporary array of
  // the same capacity as the names.
  CharArray owns(1, {Dim(c.CSNM.size())});
  if (!r.strings("CSOW", owns, owns.size(), n, 1)) return false;
  for (int32_t i = 1; i <= n; ++i) {
    const char l = owns(i).at(1);
    // The offending letter is reported as its character code: an "x" shows as 120.
    if (l != 'y' && l != 'n') return r.damaged("CSOW", "should be y or n", i, l);
    c.CSOW(i) = l == 'y' ? 1 : 0;
  }
  if (!r.strings("CSTP", c.CSTP, c.CSTP.size(), n, 1)) return false;
  if (!r.letters("CSTP", c.CSTP, n, {"r", "i"}, "r or i")) return false;
  if (!r.vec("CSPS", c.CSPS, n)) return false;
  if (!r.strings("CSAS", c.CSAS, c.CSAS.size(), n, 1)) return false;
  if (!r.strings("CSNU", c.CSNU, c.CSNU.size(), n, 1)) return false;
  if (!r.vec("CSMD", c.CSMD, n)) return false;
  if (!r.vec("CSMC", c.CSMC, n)) return false;
  if (!r.vec("CSDI", c.CSDI, n)) return false;
  if (!r.strings("CSLB", c.CSLB, c.CSLB.size(), n, 80)) return false;
  if (!r.vec("CSRP", c.CSRP, n)) return false;
  // A one-entry buffer used for both "TPCR" and "NUCS"; each value is checked against 0 to n
  // before it is copied out. NCSRT must be known before "CSRT" is read, being the length of that
  // array.
  Array<int32_t> one{Dim(1)};
  if (!r.vec("TPCR", one, 1)) return false;
  if (!r.in_range("TPCR", one.data(), 1, 0, n)) return false;
  c.NCSRT = one(1);
  if (!r.strings("CSRT", c.CSRT, c.CSRT.size(), c.NCSRT, 1)) return false;
  if (!r.vec("NUCS", one, 1)) return false;
  if (!r.in_range("NUCS", one.data(), 1, 0, n)) return false;
  c.NUCS = one(1);
  return true;
}

bool set_tables(Reader& r, const AxsHead& h) {
  using namespace JVINC5;
  const int32_t n = NUMST, m = MMNST;
  if (n >= 1) {
    if (!r.strings("STNM", STNM, m, n, 12)) return false;
    if (!r.vec("SZUB", SZUB, n)) return false;
    if (!r.vec("ELAD", ELAD, n)) return false;
    if (!r.strings("STLB", STLB, m, n, 80)) return false;
    if (!r.strings("STEH", STELHD, m, n, 4)) return false;
    if (!r.vec("STEF", STELFN, n)) return false;
    // 0 is accepted beside the logical file numbers, so code that indexes the file tables with
    // STELFN has to test for it first.
    if (!r.in_range("STEF", STELFN.data(), n, 0, h.files())) return false;
    if (!r.strings("ELST", STELST, m, n, 1)) return false;
    if (!r.strings("STTP", STTP, m, n, 1)) return false;
    if (!r.letters("STTP", STTP, n, {"n", "i"}, "n or i")) return false;
    if (!r.vec("STIS", STISCN, n)) return false;
    if (!r.vec("STIE", STIECN, n)) return false;
    if (!r.vec("STSI", STISIN, n)) return false;
    if (!r.vec("STEI", STIEIN, n)) return false;
    if (!r.strings("STTM", STISTM, m, n, 6)) return false;
  }
  // The subsets, always (also with no subsets: "SSMS" then has one entry).
  const int32_t ns = NUMSS, ms = MMNSS;
  if (!r.vec("SSLS", SSLTSN, ns)) return false;
  // With no sets the range is 1 to 0, which no value meets, so any subset entry is then refused.
  if (!r.in_range("SSLS", SSLTSN.data(), ns, 1, n)) return false;
  if (!r.vec("SSBS", SSBGSN, ns)) return false;
  if (!r.in_range("SSBS", SSBGSN.data(), ns, 1, n)) return false;
  // The subsets' sets as the program declares them (its subset maps and
  // the statements' records follow them).
  const auto& declared = catalogue::subsets();
  // The loop ends at the shorter of the two lists, so subsets beyond the declared ones have only
  // the range check above. ZVNISS compares each subset record with these same two tables.
  for (int32_t k = 1; k <= ns && k <= static_cast<int32_t>(declared.size()); ++k) {
    const catalogue::SubsetDef& d = declared[static_cast<size_t>(k - 1)];
    if (SSLTSN(k) != d.small)
      return r.damaged("SSLS", "should be set " + std::to_string(d.small) + ", the program's small set of subset " +
                                   std::to_string(k),
                       k, SSLTSN(k));
    if (SSBGSN(k) != d.big)
      return r.damaged("SSBS", "should be set " + std::to_string(d.big) + ", the program's big set of subset " +
                                   std::to_string(k),
                       k, SSBGSN(k));
  }
  if (!r.vec("SSEF", SSENFN, ns)) return false;
  if (!r.in_range("SSEF", SSENFN.data(), ns, 0, h.files())) return false;
  if (!r.strings("SSEH", SSENHD, ms, ns, 4)) return false;
  // One entry more than there are subsets. The values are not checked here; ZVNISS refuses a start
  // that is not positive when it builds a map.
  return r.vec("SSMS", SSMPST, ns + 1);
}

bool file_tables(Reader& r, const AxsHead& h, CoefficientTables& c) {
  using namespace JVINC5;
  const int32_t n = h.files(), m = MMNFL;
  if (n >= 1) {
    // FLSTAT holds the letters of "FLSM" until "FLST" overwrites it.
    if (!r.strings("FLSM", FLSTAT, m, n, 1)) return false;
    // Any letter other than "y" counts as 0, unlike "CSOW", where a letter other than y or n is
    // refused.
    for (int32_t i = 1; i <= n; ++i) FLSM(i) = FLSTAT(i).at(1) == 'y' ? 1 : 0;
    if (!r.strings("FLTP", FLTYP, m, n, 3)) return false;
    if (!r.letters("FLTP", FLTYP, n, {"old", "new", "wuv"}, "old, new or wuv")) return false;
    if (!r.strings("FLST", FLSTAT, m, n, 1)) return false;
    if (!r.strings("FLFM", FLFM, m, n, 1)) return false;
    if (!r.strings("FLLN", FLLNAM, m, n, 20)) return false;
    if (!r.strings("FLAN", FLANAM, m, n, 40)) return false;
    if (!r.strings("FLTO", FLTOO, m, n, 3)) return false;
    if (!r.strings("FLSP", FLSPSP, m, n, 1)) return false;
    if (!r.vec("FLDR", FLRLS, n)) return false;
  }
  // Outside the test on n because the array has n + 1 entries, so one is there even when the model
  // has no files.
  if (!r.strings("FLUS", FLUDST, m, n + 1, 1)) return false;
  return r.vec("DWKP", c.DWKP, c.NUMCS);
}

bool read_tables(Reader& r, const AxsHead& h, ReadTables& d) {
  using namespace JVINC5;
  const int32_t n = d.NUMRD;
  if (n >= 1) {
    const int64_t cap = d.RDDR.size();
    if (!r.vec("RDDR", d.RDDR, n)) return false;
    if (!r.vec("RDFN", d.RDFN, n)) return false;
    if (!r.in_range("RDFN", d.RDFN.data(), n, -1, h.files())) return false;
    if (!r.ints("RDAG", d.RDAG.data(), cap, kMaxArgs, n, kMaxArgs)) return false;
    if (!r.strings("RDIN", d.RDIN, cap, n, 1)) return false;
    if (!r.strings("RDHD", d.RDHD, cap, n, 4)) return false;
    // The read-coefficient list: the first entry of each "rd" group.
    d.NRDCS = 0;
    // at is the position in CSRIG of the current group's first entry. Group counts 2, 1, 3 put it
    // at 1, 3 and 4. It must advance for groups of every type, not just "rd", or later groups
    // would be given another group's coefficients.
    int64_t at = 1;
    for (int32_t g = 1; g <= NUMIG; ++g) {
      if (eq(IGTP(g), "rd")) {
        // The count is tested first: if the last group is empty, at is already one past the end of
        // the list and CSRIG(at) must not be read. The message then shows 0 in place of an entry.
        // The test also turns away -1 and -100, which statement_groups lets through.
        if (NCSRIG(g) < 1 || CSRIG(at) < 1)
          return r.damaged("CSRI", "of a READ group should be a coefficient number", at,
                           NCSRIG(g) < 1 ? 0 : CSRIG(at));
        // Tested before the increment below, so RDCS is not written past the capacity taken from
        // RDDR.
        if (d.NRDCS >= cap)
          return r.damaged("IGTP", "is one READ group more than the " + std::to_string(cap) +
                                       " this program holds",
                           g, d.NRDCS + 1);
        d.RDCS(++d.NRDCS) = CSRIG(at);
      }
      at += NCSRIG(g);
    }
  }
  const int32_t nt = NUMTR, mt = MMNTR, nf = h.files();
  if (!r.vec("TRF1", TRFLN1, nt)) return false;
  // Negative file numbers are valid here, down to minus the number of files, so users of TRFLN1
  // and TRFLN2 must look at the sign before indexing a file table.
  if (!r.in_range("TRF1", TRFLN1.data(), nt, -nf, nf)) return false;
  if (!r.vec("TRF2", TRFLN2, nt)) return false;
  if (!r.in_range("TRF2", TRFLN2.data(), nt, -nf, nf)) return false;
  if (!r.strings("TRHD", TRHD, mt, nt, 4)) return false;
  if (NUMWR >= 1) {
    if (!r.vec("WRFN", WRFLN, NUMWR)) return false;
    // -1 is a valid destination: ZVLSSW counts a WRITE to it as a statement the preliminary step
    // must reach.
    if (!r.in_range("WRFN", WRFLN.data(), NUMWR, -1, nf)) return false;
    if (!r.strings("WRHD", WRHD, MMNWR, NUMWR, 4)) return false;
  }
  return true;
}

bool last_coefficient_tables(Reader& r, CoefficientTables& c) {
  // The first dimension offered is the capacity of the arrays, not NUMCS, because CSDM is laid out
  // for the capacity and only its first NUMCS rows are filled.
  if (!r.ints("CSDM", c.CSDM.data(), c.CNIN.size(), kMaxArgs, c.NUMCS, kMaxArgs)) return false;
  return r.vec("UCWS", c.UCWS, c.NUMCS + 1);
}

// --- ZVRXT2 ----------------------------------------------------------------------

bool variable_tables(Reader& r, const AxsHead& h, bool dosim, VariableTables& v) {
  const int32_t n = v.NUMVC;
  const int64_t cap = v.VNIN.size();
  if (!r.strings("VCNM", v.VCNM, cap, n, 15)) return false;
  if (!r.strings("VCST", v.VCST, cap, n, 1)) return false;
  if (!r.vec("VNIN", v.VNIN, n)) return false;
  // As for the coefficients, the counts are proved before VSTN is walked by declared_sets and
  // before the starts are derived from them.
  if (!r.counts("VNIN", v.VNIN.data(), n, kMaxArgs, "VSTN", v.NVSTN)) return false;
  if (!r.vec("VSTN", v.VSTN, v.NVSTN)) return false;
  if (!r.in_range("VSTN", v.VSTN.data(), v.NVSTN, 1, h.sets())) return false;
  if (!r.declared_sets("VSTN", v.VSTN, v.VNIN, n, catalogue::variables())) return false;
  if (!r.strings("VCPG", v.VCPG, cap, n, 1)) return false;
  if (!r.strings("VCLB", v.VCLB, cap, n, 80)) return false;
  argument_starts(v.VNIN, n, v.VSTNST);
  if (!r.vec("NCSV", v.NCSV, n)) return false;
  if (!r.counts("NCSV", v.NCSV.data(), n, INT32_MAX, "CSMV", v.NCSMV)) return false;
  if (!r.vec("CSMV", v.CSMV, v.NCSMV)) return false;
  if (!r.in_range("CSMV", v.CSMV.data(), v.NCSMV, 1, h.coefficients())) return false;
  if (!r.vec("VCLV", v.VCLV, n)) return false;
  // 0 passes as well as a coefficient number, whereas the entries of CSMV must be real coefficient
  // numbers; test VCLV before using it as an index.
  if (!r.in_range("VCLV", v.VCLV.data(), n, 0, h.coefficients())) return false;
  if (!r.strings("VCLC", v.VCLC, cap, n, 16)) return false;
  if (dosim) {
    if (!r.strings("CVTP", v.CVTP, v.CVTP.size(), v.NCVTP, 1)) return false;
    if (!r.strings("BVTP", v.BVTP, v.BVTP.size(), v.NBVTP, 1)) return false;
  }
  return true;
}

bool equation_tables(Reader& r, const AxsHead& h, EquationTables& e) {
  const int32_t n = e.NUMEQ;
  const int64_t cap = e.ENIN.size();
  if (!r.strings("EQNM", e.EQNM, cap, n, 20)) return false;
  if (!r.strings("EQLB", e.EQLB, cap, n, 80)) return false;
  if (!r.strings("EQST", e.EQST, cap, n, 1)) return false;
  if (!r.vec("ENIN", e.ENIN, n)) return false;
  if (!r.counts("ENIN", e.ENIN.data(), n, kMaxArgs, "ESTN", e.NESTN)) return false;
  // Needs only the counts, so it can run before "ESTN" is read. The equations' sets are checked
  // for range only, not against declared ones as those of coefficients and variables are.
  argument_starts(e.ENIN, n, e.ESTNST);
  if (!r.vec("ESTN", e.ESTN, e.NESTN)) return false;
  if (!r.in_range("ESTN", e.ESTN.data(), e.NESTN, 1, h.sets())) return false;
  return r.strings("EQPG", e.EQPG, cap, n, 1);
}

}  // namespace

// Copies the counts from the head into the tables first, because the block readers take their
// lengths from there. statement_groups must run before read_tables, which uses IGTP, NCSRIG and
// CSRIG. The first failure ends the routine with err set, and whatever was read up to then stays
// in the tables.
void ZVRXT1(int32_t axtun, CChr kind, Chr axtstamp, const AxsHead& head, ModelTables& t, Chr err) {
  (void)kind;  // "zv"
  Text<5> echo;
  if (!echo_off(echo, "ZVRXT1", err)) return;
  Reader r{axtun, "ZVRXT1", err, {}};
  t.cs.NUMCS = head.coefficients();
  t.cs.NCSTN = head.cstn_length();
  t.cs.NCSRT = 0;
  t.cs.NUCS = 0;
  t.rd.NUMRD = head.reads();
  t.rd.NRDCS = 0;

  CharArray stamp(40, {1});
  if (!r.strings("DTXT", stamp, 1, 1, 40)) return;
  axtstamp.assign(stamp(1));
  if (!statement_groups(r, head)) return;
  if (!coefficient_tables(r, head, t.cs)) return;
  if (!set_tables(r, head)) return;
  if (!file_tables(r, head, t.cs)) return;
  if (!read_tables(r, head, t.rd)) return;
  if (!last_coefficient_tables(r, t.cs)) return;
  KQSEHA(echo, err);
  if (failed(err, "ZVRXT1")) return;
}

// Without doeq the variable and equation lists are skipped, yet their counts are still set, so a
// positive NUMVC or NUMEQ does not prove that the names and argument lists were loaded. The
// dimensions, "VCWS" and the two JVCOMP arrays are read in either case.
void ZVRXT2(int32_t axtun, CChr kind, bool doeq, bool dosim, const AxsHead& head, ModelTables& t,
            Chr err) {
  (void)kind;
  Text<5> echo;
  if (!echo_off(echo, "ZVRXT2", err)) return;
  Reader r{axtun, "ZVRXT2", err, {}};
  VariableTables& v = t.vc;
  EquationTables& e = t.eq;
  v.NUMVC = head.variables();
  v.NVSTN = head.vstn_length();
  v.NCSMV = head.csmv_length();
  v.NCVTP = head.condensed_variables();
  v.NBVTP = head.kept_variables();
  e.NUMEQ = head.equations();
  e.NESTN = head.estn_length();

  if (v.NUMVC >= 1 && doeq && !variable_tables(r, head, dosim, v)) return;
  if (e.NUMEQ >= 1 && doeq && !equation_tables(r, head, e)) return;
  if (!r.ints("VCDM", v.VCDM.data(), v.VNIN.size(), catalogue::kMaxArgs, v.NUMVC,
              catalogue::kMaxArgs))
    return;
  // One entry more than there are variables, like "UCWS" for the coefficients.
  if (!r.vec("VCWS", v.VCWS, v.NUMVC + 1)) return;
  const int32_t ncp = JVCOMP::NUMCP;
  if (!r.ints("CPIN", JVCOMP::CPINT.data(), catalogue::kCpinRows, JVCOMP::MMNCP,
              catalogue::kCpinRows, ncp))
    return;
  if (!r.strings("CPCH", JVCOMP::CPCHAR, JVCOMP::MMNCP, ncp, 63)) return;
  KQSEHA(echo, err);
  if (failed(err, "ZVRXT2")) return;
}

}  // namespace qm
