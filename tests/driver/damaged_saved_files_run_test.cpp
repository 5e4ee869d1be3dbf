// Saved files come back from the user's disk: a Johansen run of the tiny
// data base saves its Environment, LU, BCV and Equations files, and a later
// run uses them with one value of one file changed.  Every damaged file is
// refused with the program's own message naming the file, exit status 1,
// no internal-error banner and no Solution file; the undamaged files are
// used without complaint.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "command_files.hpp"
#include "data_files.hpp"
#include "file_output.hpp"
#include "support/file_bytes.hpp"
#include "run_process.hpp"
#include "synthetic_data.hpp"

namespace {

using namespace qm::drivertest;

const std::string kData = std::string("file SETDEFS = ") + QM_EXAMPLES_DIR +
                          "/tiny-sets.har ;\nfile BASEDATA = " + QM_EXAMPLES_DIR +
                          "/tiny-data.har ;\nmethod = johansen ;\nverbal description = damaged ;\n";

// The run that saves the four files "saved.*" and the runs that use them.
std::string saving_cmf() {
  return kData +
         "file REPORT = saved-report.har ;\nupdated file BASEDATA = saved-upd.har ;\n"
         "solution file = saved ;\nsave environment file saved ;\nsave LU file saved ;\n"
         "BCV file = saved ;\nequations file = saved ;\n" +
         kStandardClosure + "rest endogenous ;\nshock pop = uniform 1 ;\n";
}
std::string using_cmf(const std::string& suffix) {
  std::string use;
  if (suffix == "en4") {
    use = "use environment file bad ;\n";
  } else if (suffix == "lu4") {
    use = "use LU file bad ;\nuse equations file bad ;\nuse BCV file bad ;\n";
  } else {
    use = "use equations file bad ;\nuse BCV file bad ;\n" + kStandardClosure + "rest endogenous ;\n";
  }
  return kData + "file REPORT = r-report.har ;\nupdated file BASEDATA = r-upd.har ;\nsolution file = r ;\n" +
         use + "shock pop = uniform 1 ;\n";
}

using Record = qm::testsupport::MarkedRecord;
using qm::testsupport::marked_records;

// The data offset of record `record` after the first header record (a
// record of the header's 4 characters alone) `header`; 1: the next.
size_t record_after(const std::string& f, const std::string& header, int record) {
  const std::vector<Record> v = marked_records(f);
  for (size_t k = 0; k + static_cast<size_t>(record) < v.size(); ++k)
    if (v[k].len == 4 && f.compare(v[k].at, 4, header) == 0) return v[k + static_cast<size_t>(record)].at;
  ADD_FAILURE() << "no header '" << header << "'";
  return 0;
}

int32_t get32(const std::string& f, size_t at) {
  int32_t v = 0;
  std::memcpy(&v, f.data() + at, 4);
  return v;
}
void put32(std::string& f, size_t at, int32_t v) { std::memcpy(f.data() + at, &v, 4); }

// Offsets in the first record of a blocked array (tag, records to come,
// total, count, values): the total, and value k.
constexpr size_t kTotal = 8;
constexpr size_t value(int32_t k) { return 16 + 4 * static_cast<size_t>(k - 1); }

// The first `count` reals of the data record at `first` multiplied by `by`.
void scale_reals(std::string& f, size_t first, int32_t count, float by) {
  for (int32_t k = 1; k <= count; ++k) {
    float v = 0.0f;
    std::memcpy(&v, f.data() + first + value(k), 4);
    v *= by;
    std::memcpy(f.data() + first + value(k), &v, 4);
  }
}
// In a Header Array file: the first size of the second record, and value
// k of the one record of an integer matrix.
constexpr size_t kFirstSize = 84;
constexpr size_t ha_int(int32_t k) { return 32 + 4 * static_cast<size_t>(k - 1); }

// The tiny data base's LHS: 197 equations, 786 entries; three diagonal
// blocks, the second one not triangular, its factors first after the
// entries.
constexpr int32_t kN = 197;
constexpr int32_t kEntries = 786;

// The Command file of a run that reads the copy `file` in its folder: the
// sets or data file (a run without a simulation), or (shocks) the Header
// Array file of pop's shocks "shk.har" (the two values of D003).
std::string reading_copy_cmf(const std::string& file, bool shocks) {
  std::string cmf = kData + "file REPORT = r-report.har ;\n";
  if (!shocks) {
    const std::string path = std::string(QM_EXAMPLES_DIR) + "/" + file;
    cmf.replace(cmf.find(path), path.size(), file);
    return cmf + "simulation = no ;\nNEQ = yes ;\n";
  }
  return cmf + "solution file = r ;\nupdated file BASEDATA = r-upd.har ;\n" + kStandardClosure +
         "rest endogenous ;\nshock pop = file shk.har header \"D003\" ;\n";
}

class DamagedSavedFiles : public ::testing::Test {
 protected:
  static Workdir* saved;
  static void SetUpTestSuite() {
    saved = new Workdir;
    saved->write("save.cmf", saving_cmf());
    const Result r = run(*saved, {"-cmf", "save.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* s : {"en4", "lu4", "bcv", "eq4"}) ASSERT_TRUE(saved->has(std::string("saved.") + s)) << s;
    // The positions of the cases below are those of this LHS.
    const std::string lu = saved->read("saved.lu4");
    const size_t keep = record_after(lu, "MA48", 4);
    ASSERT_EQ(get32(lu, keep + kTotal), 6 * kN + 2 + 3 * 3);
    ASSERT_EQ(get32(lu, keep + value(6 * kN + 2)), kEntries + 1);
  }
  static void TearDownTestSuite() {
    delete saved;
    saved = nullptr;
  }
  // The saved files (of `from`, else of the suite's saving run) as "bad.*" in w.
  static void copy_saved(const Workdir& w, const Workdir* from = nullptr) {
    for (const char* s : {"en4", "lu4", "bcv", "eq4"})
      w.write(std::string("bad.") + s, (from ? from : saved)->read(std::string("saved.") + s));
  }
};
Workdir* DamagedSavedFiles::saved = nullptr;

TEST_F(DamagedSavedFiles, TheSavedFilesAreUsedAsTheyAre) {
  for (const char* suffix : {"en4", "lu4", "eq4"}) {
    SCOPED_TRACE(suffix);
    Workdir w;
    copy_saved(w);
    w.write("use.cmf", using_cmf(suffix));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(w.has("r.sl4"));
    if (std::string(suffix) == "lu4") {
      EXPECT_TRUE(contains(r.out, "(Old LU decomposition read.)")) << r.out;
    }
  }
}

TEST_F(DamagedSavedFiles, ADamagedFileIsRefusedNamingIt) {
  struct Case {
    const char* suffix;  // the file changed
    const char* header;  // the header record of its block
    int record;          // the record after the header (1: the next)
    size_t at;           // the byte in that record where ...
    int32_t write;       // ... this 4-byte integer is written
    const char* message; // what the refusal says
  };
  const Case cases[] = {
      // The LU file: "MA48", then the length NF, the values A, the row
      // indices IRN and KEEP, each one record.
      {"lu4", "MA48", 3, value(5), 8529, "a row index of its entries lies outside the rows of"},
      {"lu4", "MA48", 4, value(1), -3, "the positions of its rows or columns are not a permutation"},
      {"lu4", "MA48", 4, value(kN + 1), kN + 1, "the positions of its rows or columns are not a permutation"},
      {"lu4", "MA48", 4, value(6 * kN + 5), 0, "the number of blocks is 0, outside 1 to 197"},
      {"lu4", "MA48", 4, value(4 * kN + 1), 2, "the column pointers of its entries are out of order"},
      {"lu4", "MA48", 3, value(kEntries + 2), 500, "an index or pointer of the factors of a block"},
      {"lu4", "MA48", 1, 4, (1 << 30) + 1, "the length of the factors is 1073741825"},
      // The family's header spoilt ("MA4X"), and U not a number: the first
      // stopped with the internal-error banner, the second with an
      // arithmetic failure in the solve, neither naming the file.
      {"lu4", "MA48", 0, 0, 0x5834414D, "it holds the factors of neither family (no section 'MA48' or 'MA28')."},
      {"lu4", "UVAL", 1, 4, 0x7fc00000, "its pivot threshold U is not a number."},
      // U outside 0 to 1 (-1.0, 2.0), which the program never saves: taken
      // clamped, it turned off the check of the factors, whose bound
      // follows U.
      {"lu4", "UVAL", 1, 4, static_cast<int32_t>(0xBF800000u), "its pivot threshold U is not between zero and one."},
      {"lu4", "UVAL", 1, 4, 0x40000000, "its pivot threshold U is not between zero and one."},
      // The Environment file: "VARS" (names, sizes), "OREX" (counts, list).
      {"en4", "OREX", 2, kTotal, 65284, "the array 'OREX list' declares 65284 values"},
      {"en4", "VARS", 2, value(3), -1, "variable 3 of the VARS group has the size -1"},
      {"en4", "ORND", 1, value(1), -1, "(The file refused is 'bad.en4'.)"},
      // The Equations file: "NONZ", "RPOS", "CPTR" each one array.
      {"eq4", "RPOS", 1, kTotal, 553649259, "the matrix has 1131 values but 553649259 row numbers"},
      {"eq4", "NONZ", 1, kTotal, (1 << 30) + 1, "the number of entries is 1073741825"},
      {"eq4", "CPTR", 1, value(2), 0, "(The file refused is 'bad.eq4'.)"},
      // The BCV file, a Header Array file: coefficient 5 ("   5"), the set
      // sizes "SSZ ", the subset maps "SSMP", the set status "ELST".
      {"bcv", "   5", 1, kFirstSize, -2, "the array at header '   5' has the size -2 in dimension 1"},
      {"bcv", "SSZ ", 2, ha_int(1), 1 << 30, "set 1 has the size 1073741824 and the size bound 2"},
      {"bcv", "SSMP", 1, kFirstSize, (1 << 30) - 1, "the subset maps 'SSMP' declare 1073741823 entries"},
      {"bcv", "ELST", 1, kTotal, 11, "the 'ELST' block holds the status of 11 sets, not 10"},
      {"bcv", "SSMP", 2, ha_int(1), 99, "the map of subset 1 holds a position outside its big set"},
      // The subsets' sets and the sets' types, changed in range: taken, they
      // went into the Solution file with status 0.
      {"bcv", "SSBS", 2, ha_int(3), 5, "its subset 3 has the big set 5 where the model's is set 4 ('SSBS')"},
      {"bcv", "SSLS", 2, ha_int(1), 4, "its subset 1 has the small set 4 where the model's is set"},
      {"bcv", "STTP", 2, 16, 0x6E6E6E69, "its set 1 has the type 'i' where the model's is 'n'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.suffix) + " " + c.header + " " + c.message);
    Workdir w;
    copy_saved(w);
    const std::string name = std::string("bad.") + c.suffix;
    std::string f = w.read(name);
    const size_t at = record_after(f, c.header, c.record) + c.at;
    ASSERT_LT(at + 4, f.size());
    ASSERT_NE(get32(f, at), c.write) << "the case changes nothing";
    put32(f, at, c.write);
    w.write(name, f);
    w.write("use.cmf", using_cmf(c.suffix));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_TRUE(contains(r.out, "(The damaged file is '" + name + "'.)") ||
                contains(r.out, "(The file refused is '" + name + "'.)"))
        << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
    EXPECT_FALSE(w.has("r.sl4"));
  }
}

// The MA48 section of a saved LU file as the record checks read it: IRN and
// KEEP, each one record, and the layout of the one non-triangular block
// (block 2), whose factor area IRNF(t) = IRN(kEntries + t) comes first
// after the entries.
class SavedFactors {
 public:
  explicit SavedFactors(std::string& f)
      : f_(f), irn_(record_after(f, "MA48", 3)), keep_(record_after(f, "MA48", 4)), a_(record_after(f, "MA48", 2)) {
    EXPECT_EQ(get32(f, irn_ + kTotal), get32(f, irn_ + kTotal + 4)) << "IRN in one record";
    EXPECT_EQ(get32(f, keep_ + kTotal), get32(f, keep_ + kTotal + 4)) << "KEEP in one record";
    j0 = keep(kNblock + 3);
    nc = keep(kNblock + 6);
    np = keep(kNblock + 7);
    fr = irnf(2);
  }
  // The factor values, A(kEntries + t) for the factor area's place t.
  float a(int64_t t) const {
    float v = 0.0f;
    const int32_t w = get32(f_, a_ + value(kEntries + static_cast<int32_t>(t)));
    std::memcpy(&v, &w, 4);
    return v;
  }
  void set_a(int64_t t, float v) {
    int32_t w = 0;
    std::memcpy(&w, &v, 4);
    put32(f_, a_ + value(kEntries + static_cast<int32_t>(t)), w);
  }
  int32_t keep(int32_t k) const { return get32(f_, keep_ + value(k)); }
  void set_keep(int32_t k, int32_t v) { put32(f_, keep_ + value(k), v); }
  int32_t irnf(int64_t t) const { return get32(f_, irn_ + value(kEntries + static_cast<int32_t>(t))); }
  void set_irnf(int64_t t, int32_t v) { put32(f_, irn_ + value(kEntries + static_cast<int32_t>(t)), v); }
  int32_t ptrl(int32_t k) const { return keep(2 * kN + j0 + k); }
  int32_t ptru(int32_t k) const { return keep(3 * kN + j0 + k); }
  int32_t pivot_row(int32_t k) const { return irnf(ptru(k) + 1); }
  int64_t full_rows() const { return int64_t{ptrl(nc)} + 1; }  // IRNF place of the first
  int64_t record() const { return full_rows() + fr; }           // of the interchange record
  static constexpr int32_t kNblock = 6 * kN;                     // KEEP(kNblock + 3b): order of block b
  int32_t j0 = 0, nc = 0, np = 0, fr = 0;

 private:
  std::string& f_;
  size_t irn_, keep_, a_;
};

// The stored counts of a block's factors (its order, NP, the full block's
// row count FR) and the rows its factors take (the pivot rows of its sparse
// steps, its full block's row list, its L entries' rows and the steps its U
// parts name) tie to each other.  A value changed against the rest, each
// index still in range, was taken and the run solved with status 0: one
// sparse column more (NP + 1: the full block's first column taken as a
// sparse column without a pivot) with warnings that the equations were not
// satisfied very accurately and wrong results.  Each is refused before the
// solve; the file as saved gives the saving run's updated data byte for
// byte (but the time it was made).  So is a factor value of block 2 made
// huge: a solve with such factors gives values beyond the range of reals,
// whose residuals the backward errors passed over as no error, and the run
// stopped in a backsolve with an arithmetic failure, naming an equation
// and not the file (one of them the check's solve of ones meets only with
// a zero: a second right-hand side meets it).
TEST_F(DamagedSavedFiles, AnLuFileWhoseBlockLayoutDisagreesIsRefused) {
  const std::string kRows = "the pivot rows, full-block rows or L entries of the factors of a block";
  const std::string kNonsingular = "the sparse and full parts of the factors of a block do not make up a";
  const std::string kBeyond = "its factors do not solve the matrix it keeps (a solve with them gives";
  // (A factor whose value is as saved, then made huge.)
  const auto huge = [](int64_t t, float was, float made) {
    return [=](SavedFactors& x) {
      ASSERT_EQ(x.a(t), was);
      x.set_a(t, made);
    };
  };
  struct Case {
    const char* what;
    std::function<void(SavedFactors&)> change;
    const std::string& message;
  };
  const std::vector<Case> cases = {
      {"one sparse column more (NP + 1)", [](SavedFactors& x) { x.set_keep(SavedFactors::kNblock + 7, x.np + 1); },
       kNonsingular},
      {"the last pivot step of the full block as a column exchange",
       [](SavedFactors& x) {
         ASSERT_GE(x.irnf(x.record() + x.nc - x.np - 1), 1);
         x.set_irnf(x.record() + x.nc - x.np - 1, -(x.nc - x.np));
       },
       kNonsingular},
      {"two full-block rows exchanged",
       [](SavedFactors& x) {
         const int32_t r = x.irnf(x.full_rows());
         x.set_irnf(x.full_rows(), x.irnf(x.full_rows() + 1));
         x.set_irnf(x.full_rows() + 1, r);
       },
       kRows},
      {"a full-block row pivoted in a sparse step too",
       [](SavedFactors& x) {
         // One that keeps the row list increasing.
         for (int32_t i = 0; i < x.fr; ++i) {
           const int32_t lo = i == 0 ? 0 : x.irnf(x.full_rows() + i - 1);
           const int32_t hi = i + 1 == x.fr ? x.nc + 1 : x.irnf(x.full_rows() + i + 1);
           for (int32_t k = 1; k <= x.np; ++k)
             if (x.pivot_row(k) > lo && x.pivot_row(k) < hi) return x.set_irnf(x.full_rows() + i, x.pivot_row(k));
         }
         FAIL() << "no pivot row between two full-block rows";
       },
       kRows},
      {"a row pivoted at two steps", [](SavedFactors& x) { x.set_irnf(x.ptru(2) + 1, x.pivot_row(1)); }, kRows},
      {"an L entry in a row pivoted at an earlier step",
       [](SavedFactors& x) {
         for (int32_t k = x.np; k >= 2; --k)
           if (x.ptrl(k) >= x.ptru(k) + 2) return x.set_irnf(x.ptrl(k), x.pivot_row(1));
         FAIL() << "no L entry after a pivot";
       },
       kRows},
      {"an L entry twice in its column",
       [](SavedFactors& x) {
         for (int32_t k = 1; k <= x.np; ++k)
           if (x.ptrl(k) >= x.ptru(k) + 3) return x.set_irnf(x.ptrl(k), x.irnf(x.ptrl(k) - 1));
         FAIL() << "no column of two L entries after its pivot";
       },
       kRows},
      {"a U part naming a step twice",
       [](SavedFactors& x) {
         for (int32_t k = 2; k <= x.nc; ++k) {
           const int64_t from = int64_t{x.ptrl(k - 1)} + 1;
           if (x.ptru(k) >= from + 1) return x.set_irnf(from + 1, x.irnf(from));
         }
         FAIL() << "no U part of two steps";
       },
       kRows},
      {"a factor of -12.5 made -1.25e38", huge(32, -12.5f, -1.25e38f), kBeyond},
      {"a factor of 9 made 9e37 (met by the second right-hand side)", huge(36, 9.0f, 9e37f), kBeyond},
      {"a factor of 1 made 1e37", huge(37, 1.0f, 1e37f), kBeyond},
  };
  {
    std::string f = saved->read("saved.lu4");
    const SavedFactors x(f);
    ASSERT_LT(x.j0 + x.nc, kN);
    ASSERT_GT(x.np, 1);
    ASSERT_GT(x.nc - x.np, 1);
    ASSERT_EQ(x.fr, x.nc - x.np);
  }
  const auto without_clock = [](const std::string& f) {
    static const std::regex stamp(R"(at \d\d:\d\d:\d\d on \d\d-[A-Z]{3}-\d{4})");
    return std::regex_replace(f, stamp, "at hh:mm:ss on dd-MMM-yyyy");
  };
  {
    SCOPED_TRACE("the file as saved");
    Workdir w;
    copy_saved(w);
    w.write("use.cmf", using_cmf("lu4"));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "(Old LU decomposition read.)")) << r.out;
    EXPECT_FALSE(contains(r.out, "not satisfied very accurately")) << r.out;
    ASSERT_TRUE(w.has("r-upd.har"));
    EXPECT_TRUE(without_clock(w.read("r-upd.har")) == without_clock(saved->read("saved-upd.har")));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    copy_saved(w);
    std::string f = w.read("bad.lu4");
    const std::string before = f;
    {
      SavedFactors x(f);
      c.change(x);
    }
    ASSERT_NE(f, before) << "the case changes nothing";
    w.write("bad.lu4", f);
    w.write("use.cmf", using_cmf("lu4"));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "%% The LU file is damaged:")) << r.out;
    EXPECT_TRUE(contains(unbroken(r.out), c.message)) << r.out;
    EXPECT_TRUE(contains(r.out, "(The damaged file is 'bad.lu4'.)")) << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Damaged file)")) << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    EXPECT_FALSE(contains(r.out, "Arithmetic problem")) << r.out;
    // (The layout is checked as the file is read, the factors' solves after.)
    if (&c.message != &kBeyond) {
      EXPECT_FALSE(contains(r.out, "(Old LU decomposition read.)")) << r.out;
    }
    EXPECT_FALSE(w.has("r.sl4"));
    EXPECT_FALSE(w.has("r-upd.har"));
  }
}

// A row index of the sparse factors (block 2's L and U parts) changed by one,
// still in range and consistent with the block's layout: the default run
// (with iterative refinement) took each and ended with status 0, no warning
// and other updated data.  The factors of an MA48 file are solved once
// against the matrix the file keeps; their backward error refuses them.
TEST_F(DamagedSavedFiles, AnLuFileWhoseFactorsDoNotSolveItsMatrixIsRefused) {
  struct Case {
    int32_t place;  // IRNF(place): of block 2's factor area, after the entries
    int32_t change;
  };
  const Case cases[] = {{7, -1}, {22, -1}, {128, 1}, {285, 1}, {523, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.place) + " " + std::to_string(c.change));
    Workdir w;
    copy_saved(w);
    std::string f = w.read("bad.lu4");
    SavedFactors x(f);
    x.set_irnf(c.place, x.irnf(c.place) + c.change);
    w.write("bad.lu4", f);
    w.write("use.cmf", using_cmf("lu4"));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(
        contains(unbroken(r.out), "its factors do not solve the matrix it keeps (the backward error of a solve"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "(The damaged file is 'bad.lu4'.)")) << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Damaged file)")) << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    EXPECT_FALSE(w.has("r.sl4"));
  }
}

// An LU file keeps the matrix its factors were calculated for.  Used beside
// another LHS with as many entries (an Equations file of another data base,
// here every value doubled, or one entry of the file's own matrix changed),
// its factors solved the run's right-hand sides with exit status 0 and other
// results: the count of entries was all that was compared.  Also when the
// saving run scaled its equations (the file's entries are scaled by its own
// factors).
TEST_F(DamagedSavedFiles, AnLuFileOfAnotherLhsIsRefusedNamingIt) {
  struct Case {
    const char* what;
    const char* suffix;  // the file changed, bad.<suffix>
    std::function<void(std::string&)> change;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"one entry of the LU file's matrix", "lu4",
       [](std::string& f) { scale_reals(f, record_after(f, "MA48", 2), 1, 1.5f); },
       "   1 of its 786 entries differ"},
      {"an Equations file of every value doubled", "eq4",
       [&](std::string& f) {
         const size_t first = record_after(f, "NONZ", 1);
         scale_reals(f, first, get32(f, first + kTotal), 2.0f);
       },
       "   786 of its 786 entries differ"},
  };
  for (const bool scaled : {false, true}) {
    Workdir scaled_saved;
    if (scaled) {
      std::string cmf = saving_cmf();
      cmf.insert(cmf.find("save LU file"), "scale equations = yes ;\n");
      scaled_saved.write("save.cmf", cmf);
      const Result r = run(scaled_saved, {"-cmf", "save.cmf"});
      ASSERT_EQ(r.status, 0) << r.out;
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (scaled ? ", scaled" : ""));
      Workdir w;
      copy_saved(w, scaled ? &scaled_saved : nullptr);
      const std::string name = std::string("bad.") + c.suffix;
      std::string f = w.read(name);
      c.change(f);
      w.write(name, f);
      w.write("use.cmf", using_cmf("lu4"));
      const Result r = run(w, {"-cmf", "use.cmf"});
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(contains(r.out, "Cannot use this LU file since the LHS matrix when the")) << r.out;
      EXPECT_TRUE(contains(r.out, c.message)) << r.out;
      EXPECT_TRUE(contains(r.out, "(E-LHS mismatch on LU file)")) << r.out;
      EXPECT_EQ(contains(r.out, "  (Equations are scaled.)"), scaled) << r.out;
      EXPECT_TRUE(contains(r.out, "(The file refused is 'bad.lu4'.)")) << r.out;
      EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
      EXPECT_FALSE(w.has("r.sl4"));
      EXPECT_FALSE(w.has("r-upd.har"));
    }
  }
}

// An LU file of the other solver ("M28 = yes ;") keeps no matrix: its
// factors are tried on the run's own LHS.  Beside an Equations file of
// another data base (here every value doubled) they had solved the run's
// right-hand sides with exit status 0 and other results; the file's own
// Equations file still runs.
TEST_F(DamagedSavedFiles, AnM28LuFileOfAnotherLhsIsRefusedNamingIt) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;  // of the Equations file
    bool refused;
    const char* message = "";
  };
  const std::vector<Case> cases = {
      {"the file's own Equations file", [](std::string&) {}, false},
      {"an Equations file of every value doubled",
       [](std::string& f) {
         const size_t first = record_after(f, "NONZ", 1);
         scale_reals(f, first, get32(f, first + kTotal), 2.0f);
       },
       true, "    197 of its 197 rows differ (the data or the Equations file\n"},
  };
  for (const bool scaled : {false, true}) {
    Workdir m28;
    std::string cmf = saving_cmf();
    cmf.insert(cmf.find("save LU file"), std::string("M28 = yes ;\n") + (scaled ? "scale equations = yes ;\n" : ""));
    m28.write("save.cmf", cmf);
    const Result saving = run(m28, {"-cmf", "save.cmf"});
    ASSERT_EQ(saving.status, 0) << saving.out;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (scaled ? ", scaled" : ""));
      Workdir w;
      copy_saved(w, &m28);
      std::string f = w.read("bad.eq4");
      c.change(f);
      w.write("bad.eq4", f);
      w.write("use.cmf", using_cmf("lu4"));
      const Result r = run(w, {"-cmf", "use.cmf"});
      EXPECT_TRUE(contains(r.out, "(Will use MA28 routines since the LU file comes from MA28.)")) << r.out;
      if (!c.refused) {
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(w.has("r.sl4"));
        continue;
      }
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(contains(r.out, "Cannot use this LU file since the LHS matrix when the\n"
                                  "   LU decomp was calculated is different from the current LHS matrix:\n"))
          << r.out;
      EXPECT_TRUE(contains(r.out, c.message)) << r.out;
      EXPECT_TRUE(contains(r.out, "(E-LHS mismatch on LU file)")) << r.out;
      EXPECT_TRUE(contains(r.out, "(The file refused is 'bad.lu4'.)")) << r.out;
      EXPECT_FALSE(w.has("r.sl4"));
      EXPECT_FALSE(w.has("r-upd.har"));
    }
  }
}

// A value of a saved file's numbers that is not a number (infinite or NaN):
// a factor of the LU file, of either family, or an entry of the Equations
// file's matrix.  Taken as it was, the LU file was reported read, and the run
// solved and stopped later with an arithmetic failure in the backsolve of
// an unrelated equation, naming no file.
TEST_F(DamagedSavedFiles, AValueThatIsNotANumberIsRefusedNamingIt) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  Workdir ma28;
  {
    std::string cmf = saving_cmf();
    cmf.insert(cmf.find("save LU file"), "M28 = yes ;\n");
    ma28.write("save.cmf", cmf);
    const Result r = run(ma28, {"-cmf", "save.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(contains(ma28.read("saved.lu4"), "MA28"));
  }
  struct Case {
    const char* suffix;  // the file changed, bad.<suffix>
    bool ma28;           // the files of the MA28 saving run
    const char* header;  // the values are the array of the record after it ...
    int record;
    int32_t k;           // ... value k of them (0: the last)
    float write;
    const char* message;
  };
  const Case cases[] = {
      {"lu4", false, "MA48", 2, 173, -inf, "value 173 of its factor values is -Infinity, not a number."},
      {"lu4", false, "MA48", 2, 0, nan, " of its factor values is NaN, not a number."},
      {"lu4", true, "MA28", 2, 0, inf, " of its factor values is Infinity, not a number."},
      {"lu4", true, "MA28", 2, 1, nan, "value 1 of its factor values is NaN, not a number."},
      {"eq4", false, "NONZ", 1, 107, -inf, "value 107 of its nonzero values (NONZ) is -Infinity, not a number."},
      {"eq4", false, "NONZ", 1, 0, nan, " of its nonzero values (NONZ) is NaN, not a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " " + c.message);
    Workdir w;
    copy_saved(w, c.ma28 ? &ma28 : nullptr);
    const std::string name = std::string("bad.") + c.suffix;
    std::string f = w.read(name);
    const size_t first = record_after(f, c.header, c.record);
    const int32_t total = get32(f, first + kTotal);
    ASSERT_GE(total, std::max(c.k, 1));
    const size_t at = first + value(c.k > 0 ? c.k : total);
    ASSERT_LT(at + 4, f.size());
    std::memcpy(f.data() + at, &c.write, 4);
    w.write(name, f);
    w.write("use.cmf", using_cmf(c.suffix));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("%% The ") + (c.suffix[0] == 'l' ? "LU" : "Equations") +
                                    " file is damaged:"))
        << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_TRUE(contains(r.out, "(The damaged file is '" + name + "'.)")) << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Damaged file)")) << r.out;
    EXPECT_FALSE(contains(r.out, "(Old LU decomposition read.)")) << r.out;
    EXPECT_FALSE(contains(r.out, "Arithmetic problem")) << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    EXPECT_FALSE(w.has("r.sl4"));
    EXPECT_FALSE(w.has("r-upd.har"));
  }
}

// An Equations file and a BCV file of different data bases (the tiny one
// and the shape one the instance generator makes), either way round, and an
// Equations file of another number of variables.  The refusal said only
// that "the Equations file" did not fit the Auxiliary files: neither file
// was named, and the Equations file was blamed where the BCV file's sets
// gave the other counts.  Now the file or files whose counts differ are
// named, with the counts each gives.
TEST_F(DamagedSavedFiles, EquationsAndBcvFilesOfOtherCountsAreNamed) {
  Workdir shape;
  int32_t builders = 1;
  {
    qm::ErrText err;
    qm::instance::output_setup(err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
    qm::instance::CaseDef c;
    ASSERT_TRUE(qm::instance::preset_case("shape", c));
    builders = c.n9;
    qm::instance::DataBase db;
    ASSERT_EQ(qm::instance::generate(c, db), "");
    qm::instance::write_data_base(db, shape.path().string(), err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
    shape.write("save.cmf", "file SETDEFS = shape-sets.har ;\nfile BASEDATA = shape-data.har ;\n"
                            "method = johansen ;\nverbal description = shape ;\n"
                            "file REPORT = saved-report.har ;\nupdated file BASEDATA = saved-upd.har ;\n"
                            "solution file = saved ;\nBCV file = saved ;\nequations file = saved ;\n" +
                                qm::instance::standard_closure(builders, "  ") + "shock pop = uniform 1 ;\n");
    const Result r = run(shape, {"-cmf", "save.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
  }
  // The tiny data base's system: 197 rows, 304 columns; its set 1, AREA,
  // has 2 elements, the shape one's 3.
  const std::string tiny_eq = "  The Equations file has 197 rows and 304 columns, where the sets";
  const std::string tiny_bcv = "  of the BCV file give the model 197 rows and 304 columns.";
  struct Case {
    const char* what;
    const Workdir* eq;   // the saving run of the Equations file (null: the tiny one) ...
    const Workdir* bcv;  // ... and of the BCV file
    std::function<void(std::string&)> change;  // of the Equations file, if any
    std::vector<std::string> messages;
    bool bcv_named;
  };
  const std::vector<Case> cases = {
      {"the tiny Equations file, the shape BCV file", nullptr, &shape, nullptr,
       {tiny_eq, "  Set 'AREA' has 2 elements on the Equations file and 3 on the BCV file."}, true},
      {"the shape Equations file, the tiny BCV file", &shape, nullptr, nullptr,
       {tiny_bcv, "  Set 'AREA' has 3 elements on the Equations file and 2 on the BCV file."}, true},
      {"an Equations file without its set sizes, the shape BCV file", nullptr, &shape,
       [](std::string& f) {
         const size_t at = f.find("STSZ");
         ASSERT_NE(at, std::string::npos);
         f[at + 3] = 'X';
       },
       {tiny_eq}, true},
      {"an Equations file of other variables", nullptr, nullptr,
       [](std::string& f) {
         const size_t at = record_after(f, "VARS", 1) + kTotal;
         put32(f, at, get32(f, at) - 1);
       },
       {"  The Equations file has 87 variables, the condensed system of\n   the Auxiliary files 88."}, false},
      {"an Equations file of another count of rows", nullptr, nullptr,
       [](std::string& f) {
         const size_t at = record_after(f, "NROW", 1) + 4;
         put32(f, at, get32(f, at) + 1);
       },
       {"  The Equations file has 198 rows and 304 columns, where the sets\n " + tiny_bcv + "\n" +
        "   The sizes of the sets on the Equations file are the BCV file's."},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    copy_saved(w);
    std::string f = (c.eq ? *c.eq : *saved).read("saved.eq4");
    if (c.change) c.change(f);
    w.write("bad.eq4", f);
    w.write("bad.bcv", (c.bcv ? *c.bcv : *saved).read("saved.bcv"));
    w.write("use.cmf", using_cmf("eq4"));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "Is count mismatch between some features of the")) << r.out;
    for (const std::string& m : c.messages) {
      EXPECT_TRUE(contains(r.out, m)) << m << "\n" << r.out;
    }
    EXPECT_EQ(contains(r.out, "  Set '"), c.messages.size() > 1) << r.out;
    EXPECT_TRUE(contains(r.out, "(The Equations file is 'bad.eq4'.)")) << r.out;
    EXPECT_EQ(contains(r.out, "(The BCV file is 'bad.bcv'.)"), c.bcv_named) << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Eq file not compatible with Auxiliary files)")) << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    EXPECT_FALSE(w.has("r.sl4"));
    EXPECT_FALSE(w.has("r-upd.har"));
  }
}

// The data base comes from the user's disk too.  A size in the sets' file
// beyond what the file holds (the count of a set's element names, the
// sizes of a subset's map) had the tables grown by a gigabyte or more
// before the read found the values missing, and the refusal named no file;
// a count of an array's set information out of range (its arguments, its
// single elements) stopped the run with the internal-error banner.
TEST_F(DamagedSavedFiles, ADataFileOfDamagedSizesIsRefusedNamingIt) {
  struct Case {
    const char* file;  // of the tiny data base, copied and changed
    const char* header;
    int record;  // after the header
    size_t at;   // in that record
    int32_t write;
    const char* message;
  };
  const Case cases[] = {
      {"tiny-sets.har", "EL01", 1, kFirstSize, 100000000,
       "the element names at header 'EL01' are said to be 100000000, more than the"},
      {"tiny-sets.har", "MP04", 1, kFirstSize + 4, 100000000,
       "the array at header 'MP04' has the sizes 2 by 100000000, more values than the"},
      {"tiny-data.har", "D001", 2, 12, 8, "the set information of the array 'EVOA' gives it 8 arguments, outside 0 to"},
      {"tiny-data.har", "D001", 2, 32 + 17 * 2, 9, "the set information of the array 'EVOA' names 9 single elements"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.header);
    Workdir w;
    std::string f = slurp(fs::path(QM_EXAMPLES_DIR) / c.file);
    const size_t at = record_after(f, c.header, c.record) + c.at;
    ASSERT_LT(get32(f, at), 100);
    put32(f, at, c.write);
    w.write(c.file, f);
    std::string cmf = using_cmf("eq4");
    cmf.replace(cmf.find(std::string(QM_EXAMPLES_DIR) + "/" + c.file), std::string(QM_EXAMPLES_DIR).size() + 1,
                "");
    cmf.replace(cmf.find("use equations file bad ;\nuse BCV file bad ;\n"), 44, "");
    w.write("use.cmf", cmf);
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "%% The data file is damaged:")) << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_TRUE(contains(r.out, "(The damaged file is '" + std::string(c.file) + "'.)")) << r.out;
    EXPECT_FALSE(contains(r.out, "nsufficient memory")) << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
  }
}

// A value of the data base that is not a finite number (NaN or infinite):
// refused by its READ, which names the element, the header and the file, in
// a run without a simulation and in a simulation alike.  The run without a
// simulation had written the NaN or infinity into its REPORT file through
// the formulas that use the value, and ended without error.
TEST_F(DamagedSavedFiles, ADataValueThatIsNotAFiniteNumberIsRefusedNamingIt) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const std::string data = std::string(QM_EXAMPLES_DIR) + "/tiny-data.har";
  struct Case {
    const char* header;  // its array's last value is changed
    float write;
    const char* message;
  };
  const Case cases[] = {
      {"D003", inf, "(Infinity)\n   read from header \"D003\" of file"},
      {"D003", -inf, "(-Infinity)\n   read from header \"D003\" of file"},
      {"D027", nan, "(NaN)\n   read from header \"D027\" of file"},
  };
  const std::string runs[] = {"simulation = no ;\nNEQ = yes ;\n",
                              "solution file = r ;\nupdated file BASEDATA = r-upd.har ;\n" + kStandardClosure +
                                  "rest endogenous ;\nshock pop = uniform 1 ;\n"};
  for (const Case& c : cases) {
    for (const std::string& how : runs) {
      SCOPED_TRACE(std::string(c.header) + " " + c.message + " " + how.substr(0, 14));
      Workdir w;
      std::string f = slurp(data);
      // (The array's last record holds its values, the last one at its end.)
      const std::vector<Record> v = marked_records(f);
      size_t last = 0;
      for (size_t k = 0; k < v.size(); ++k) {
        if (v[k].len == 4 && f.compare(v[k].at, 4, c.header) == 0) {
          size_t e = k + 1;
          while (e < v.size() && v[e].len != 4) ++e;
          last = v[e - 1].at + v[e - 1].len - 4;
        }
      }
      ASSERT_GT(last, 0u);
      std::memcpy(f.data() + last, &c.write, 4);
      w.write("tiny-data.har", f);
      std::string cmf = kData + "file REPORT = r-report.har ;\n" + how;
      cmf.replace(cmf.find(data), data.size(), "tiny-data.har");
      w.write("use.cmf", cmf);
      const Result r = run(w, {"-cmf", "use.cmf"});
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(contains(r.out, c.message)) << r.out;
      EXPECT_TRUE(contains(r.out, "of file 'tiny-data.har' is not a finite number.")) << r.out;
      EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
      for (const char* out : {"r-report.har", "r.sl4", "r-upd.har"}) EXPECT_FALSE(w.has(out)) << out;
    }
  }
}

// A damaged sets file (its element names, a subset's positions), data file
// or Header Array file of shocks (a record's four blanks zeroed, as a bad
// copy or a disk fault leaves it) is refused
// naming the file: the record readers' refusals ("E-Expected blanks not
// found", an assertion's "E--TYPE: 3 POSITION: 120") named no file.
TEST_F(DamagedSavedFiles, ADamagedSetsDataOrShockFileIsNamed) {
  struct Case {
    const char* file;    // changed; the shock file is a copy of the data file
    const char* header;  // its record after this header loses its blanks
    bool shocks;         // read as the file of pop's shocks (the two values of D003)
  };
  const Case cases[] = {
      {"tiny-sets.har", "EL01", false}, {"tiny-sets.har", "MP04", false}, {"tiny-data.har", "D001", false},
      {"shk.har", "D003", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.header);
    Workdir w;
    const std::string from = c.shocks ? "tiny-data.har" : c.file;
    std::string f = slurp(fs::path(QM_EXAMPLES_DIR) / from);
    const size_t at = record_after(f, c.header, 1);
    ASSERT_EQ(f.compare(at, 4, "    "), 0);
    std::memset(f.data() + at, 0, 4);
    w.write(c.file, f);
    w.write("use.cmf", reading_copy_cmf(c.file, c.shocks));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "(The file refused is '" + std::string(c.file) + "'.)")) << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    for (const char* out : {"r-report.har", "r.sl4", "r-upd.har"}) EXPECT_FALSE(w.has(out)) << out;
  }
}

// A record whose frame does not hold (the file's first byte, the marker
// of its first record, zeroed) in a sets file, data file or Header Array
// file of shocks is reported as the damaged file it is, named, not with the
// platform's text "Bad message" as though the file system had failed.
TEST_F(DamagedSavedFiles, ARecordWhoseFrameDoesNotHoldIsDamageNotAFileSystemFailure) {
  for (const char* file : {"tiny-sets.har", "tiny-data.har", "shk.har"}) {
    SCOPED_TRACE(file);
    Workdir w;
    const bool shocks = std::string(file) == "shk.har";
    std::string f = slurp(fs::path(QM_EXAMPLES_DIR) / (shocks ? "tiny-data.har" : file));
    f[0] = '\0';
    w.write(file, f);
    w.write("use.cmf", reading_copy_cmf(file, shocks));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "(This file has a damaged record (its length or contents are not as written):\n  '" +
                                    std::string(file) + "'.)"))
        << r.out;
    EXPECT_FALSE(contains(r.out, "system's own error message")) << r.out;
    EXPECT_FALSE(contains(r.out, "Bad message")) << r.out;
    for (const char* out : {"r-report.har", "r.sl4", "r-upd.har"}) EXPECT_FALSE(w.has(out)) << out;
  }
}

// A file of another kind named as the LU or Environment file (without the
// LU file's value of U, or without the variables of a closure) is refused
// naming it; only the missing header was named.
TEST_F(DamagedSavedFiles, AnotherSavedFileGivenAsTheLuOrEnvironmentFileIsRefusedNamingIt) {
  struct Case {
    const char* suffix;  // the file named, bad.<suffix>
    const char* from;    // the saved file copied there
    const char* header;  // the header it lacks
  };
  const Case cases[] = {
      {"lu4", "saved.en4", "UVAL"},
      {"lu4", "saved.bcv", "VARS"},
      {"en4", "saved.bcv", "VARS"},
  };
  for (const Case& c : cases) {
    const std::string name = std::string("bad.") + c.suffix;
    SCOPED_TRACE(name + " from " + c.from);
    Workdir w;
    copy_saved(w);
    w.write(name, saved->read(c.from));
    w.write("use.cmf", using_cmf(c.suffix));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "unable to find header '" + std::string(c.header) + "'")) << r.out;
    EXPECT_TRUE(contains(r.out, "(The file refused is '" + name + "'.)")) << r.out;
    EXPECT_FALSE(w.has("r.sl4"));
  }
}

// A closure's two lists must split every variable's components between
// them.  Each list alone stays sound after these changes, so only the two
// together show the damage: a component of a partly exogenous variable
// made exogenous as well (its first entries in both lists are of one
// variable), and a wholly exogenous variable counted wholly endogenous as
// well.  Taken as they were, the first gave a "valid" closure and other
// results with exit status 0.
TEST_F(DamagedSavedFiles, AClosureWhoseListsDoNotSplitTheComponentsIsRefused) {
  for (const char* suffix : {"en4", "lu4"}) {
    for (const bool both : {true, false}) {
      SCOPED_TRACE(std::string(suffix) + (both ? " a component in both lists" : " counts beyond the size"));
      Workdir w;
      copy_saved(w);
      const std::string name = std::string("bad.") + suffix;
      std::string f = w.read(name);
      if (both) {
        const size_t exo = record_after(f, "OREX", 2), end = record_after(f, "ORND", 2);
        ASSERT_LT(get32(f, exo + value(1)), get32(f, end + value(1)));
        put32(f, exo + value(1), get32(f, end + value(1)));
      } else {
        const size_t sizes = record_after(f, "VARS", 2), exo = record_after(f, "OREX", 1),
                     end = record_after(f, "ORND", 1);
        int32_t i = 1;
        while (get32(f, end + value(i)) != 0 || get32(f, exo + value(i)) != get32(f, sizes + value(i))) ++i;
        put32(f, end + value(i), get32(f, sizes + value(i)));
      }
      w.write(name, f);
      w.write("use.cmf", using_cmf(suffix));
      const Result r = run(w, {"-cmf", "use.cmf"});
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(contains(r.out, both ? "is both exogenous and endogenous." : " endogenous ones.")) << r.out;
      EXPECT_TRUE(contains(r.out, "(The damaged file is '" + name + "'.)")) << r.out;
      EXPECT_FALSE(w.has("r.sl4"));
    }
  }
}

// A BCV file whose set tables are each well formed but not the model's or
// not consistent with each other: a set renamed (the updated data took the
// file's name), an element status that is none of "k", "e" and "u" (an
// internal error), a known set marked unknown while its names are there
// (the updated data lost its labels), a subset map sending an element to another element of
// the big set, still inside it (other results with exit status 0).
TEST_F(DamagedSavedFiles, ABcvFileOfOtherSetTablesIsRefusedNamingIt) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;
    const char* message;
  };
  // The element status of set `set` (all ten are "k") made `letter`.
  const auto status = [](int set, char letter) {
    return [set, letter](std::string& f) {
      const size_t at = record_after(f, "ELST", 1) + 16;
      ASSERT_EQ(f.compare(at, 10, "kkkkkkkkkk"), 0);
      f[at + static_cast<size_t>(set - 1)] = letter;
    };
  };
  const std::vector<Case> cases = {
      {"a set renamed",
       [](std::string& f) {
         const size_t at = f.find("RESTIED");
         ASSERT_NE(at, std::string::npos);
         f[at + 4] = 'J';
       },
       "its set 7 is 'RESTJED' where the model's is 'RESTIED'"},
      {"an element status", status(7, 'l'), "set 7 has the element status 'l'"},
      {"a known set marked unknown", status(5, 'u'),
       "set 5 has the element status 'u' but its element names are on the file"},
      {"a subset map",
       [](std::string& f) {
         const size_t at = record_after(f, "SSMP", 2) + ha_int(1);
         put32(f, at, get32(f, at) == 1 ? 2 : 1);
       },
       "the map of subset 1 sends element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    copy_saved(w);
    std::string f = w.read("bad.bcv");
    const std::string before = f;
    c.change(f);
    ASSERT_NE(f, before);
    w.write("bad.bcv", f);
    w.write("use.cmf", using_cmf("eq4"));
    const Result r = run(w, {"-cmf", "use.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_TRUE(contains(r.out, "(The damaged file is 'bad.bcv'.)")) << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    EXPECT_FALSE(w.has("r.sl4"));
    EXPECT_FALSE(w.has("r-upd.har"));
  }
}

// An Equations file cut at any of its records' ends (or inside its first
// records): the run either does not need what was cut (the last blocks)
// and ends normally, or stops with the file named among its error lines,
// as damaged when not even its creation information can be read, never a
// failure without the name.
TEST_F(DamagedSavedFiles, AnEquationsFileCutAtAnyRecordIsNamed) {
  const std::string whole = saved->read("saved.eq4");
  int stopped = 0;
  std::vector<size_t> ends = {7, 9};  // inside its first records too
  for (const Record& rec : marked_records(whole)) ends.push_back(rec.end);
  for (const size_t end : ends) {
    if (end >= whole.size()) continue;
    SCOPED_TRACE(end);
    Workdir w;
    copy_saved(w);
    w.write("bad.eq4", whole.substr(0, end));
    w.write("use.cmf", using_cmf("eq4"));
    const Result r = run(w, {"-cmf", "use.cmf"});
    if (r.status == 0) {
      EXPECT_TRUE(w.has("r.sl4"));
      continue;
    }
    ++stopped;
    EXPECT_EQ(r.status, 1) << r.out;
    const size_t first = r.out.find("(ERROR RETURN FROM ROUTINE:");
    ASSERT_NE(first, std::string::npos) << r.out;
    // (A file whose creation information cannot be read is refused at its
    // opening as damaged, not as a file that could not be opened.)
    if (contains(r.out, "**ERROR reading Creation Information")) {
      EXPECT_TRUE(contains(r.out, "%% The Equations file 'bad.eq4' is damaged:")) << r.out;
      EXPECT_TRUE(contains(r.out, "(E-Damaged file)")) << r.out;
    } else {
      EXPECT_TRUE(r.out.find("'bad.eq4'.)", first) != std::string::npos) << r.out;
    }
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    EXPECT_FALSE(w.has("r.sl4"));
  }
  EXPECT_GT(stopped, 0);
}

// The writer keeps one entry for each row of a column: a row index changed
// to another row of its column (in range, the pointers in order) was taken
// and the run ended with status 0, other results and no warning.  The
// Equations file is refused naming the row, the column and the file.
TEST_F(DamagedSavedFiles, AnEquationsFileWithARowTwiceInAColumnIsRefused) {
  std::string f = saved->read("saved.eq4");
  const size_t rows = record_after(f, "RPOS", 1), ptrs = record_after(f, "CPTR", 1);
  ASSERT_EQ(get32(f, rows + kTotal), get32(f, rows + kTotal + 4)) << "RPOS in one record";
  ASSERT_EQ(get32(f, ptrs + kTotal), get32(f, ptrs + kTotal + 4)) << "CPTR in one record";
  int32_t column = 0;
  for (int32_t j = 1; j < get32(f, ptrs + kTotal) && column == 0; ++j)
    if (get32(f, ptrs + value(j + 1)) - get32(f, ptrs + value(j)) >= 2) column = j;
  ASSERT_GT(column, 0);
  const int32_t first = get32(f, ptrs + value(column));
  const int32_t row = get32(f, rows + value(first));
  put32(f, rows + value(first + 1), row);
  Workdir w;
  copy_saved(w);
  w.write("bad.eq4", f);
  w.write("use.cmf", using_cmf("eq4"));
  const Result r = run(w, {"-cmf", "use.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "**STOP because row " + std::to_string(row) + " appears twice in column " +
                                  std::to_string(column) + ".")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The file refused is 'bad.eq4'.)")) << r.out;
  EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
  EXPECT_FALSE(w.has("r.sl4"));
}


}  // namespace
