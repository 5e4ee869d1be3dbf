/*
 * Checks that real arrays stored in Header Array files arrive correctly in a caller's work vector,
 * starting at a chosen position. The files come from the library's own writers, from records
 * assembled by hand for damaged input, and from a separately built program. Most reads go through
 * the fixture's read(), which hands GTRVAD a freshly marked vector and leaves the error text, the
 * long name and the printed output in fixture members for the test to inspect. Those members
 * outlive a call, so the loops that expect errors reset err and out before each case.
 */
#include "files/work_vector_reads.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "files/ha_matrices.hpp"
#include "files/ha_real_write.hpp"
#include "files/open_sequential.hpp"
#include "ha_test_support.hpp"

using namespace qm;
using namespace qm::filestest;
using namespace qm::recbytes;

namespace {

using Sizes = std::array<int32_t, 7>;

class WorkVectorReads : public HaTest {
protected:
  // GTRVAD into a work vector of `worksize` values from position `first`.
  std::vector<float> read(int32_t u, CChr header, int32_t worksize, int32_t first, Sizes& sizes,
                          bool echo = false) {
    // The mark -1 occurs in no value record these tests write, so any slot still holding it was
    // not stored into. Both the offset test and the refusal test depend on this.
    std::vector<float> work(static_cast<size_t>(worksize), -1.0f);
    GTRVAD(u, header, work.data(), worksize, "DWORK", first, sizes.data(), 7, longname, echo, err);
    return work;
  }
  // Kept in the fixture rather than returned, so a test must look at it before the next read()
  // call replaces it.
  Text<70> longname;
};

std::vector<float> iota(size_t n, float from = 1.0f) {
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = from + static_cast<float>(i);
  return v;
}

}  // namespace

// The values start at position 2, counted from 1, of a 13-value vector, so the twelve matrix
// values fill work[1] to work[12] exactly and work[0] must keep its mark. The header is written as
// MATR and asked for as matr, which also requires the search to ignore case.
TEST_F(WorkVectorReads, RealMatrixColumnByColumn) {
  const int32_t u = new_file("m.har");
  const std::vector<float> m = iota(12);
  PUTRV(u, "MATR", m.data(), 12, 1, 3, 4, "a 3 x 4 matrix", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  Sizes sizes{};
  const std::vector<float> work = read(u, "matr", 13, 2, sizes);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  // A matrix is reported in the same seven-dimension form as a full array, with the dimensions it
  // lacks set to 1.
  EXPECT_EQ(sizes, (Sizes{3, 4, 1, 1, 1, 1, 1}));
  EXPECT_EQ(work[0], -1.0f);
  EXPECT_EQ(std::vector<float>(work.begin() + 1, work.end()), m);
  EXPECT_EQ(longname.trimmed(), "a 3 x 4 matrix");
}

TEST_F(WorkVectorReads, LabelledArrayWithAndWithoutItsSets) {
  const int32_t u = new_file("re.har");
  const std::vector<float> a = iota(6, 0.5f);
  CharArray setnames(12, {7}), stelst(1, {7}), elist(12, {5});
  setnames(1).assign("IND");
  setnames(2).assign("REG");
  stelst(1).assign("k");
  stelst(2).assign("k");
  const int32_t setsizes[7] = {3, 2, 0, 0, 0, 0, 0};
  // Positions in elist, counted from 1, where each set's elements begin: IND has three elements at
  // 1 to 3, so REG starts at 4.
  const int32_t elad[7] = {1, 4, 0, 0, 0, 0, 0};
  int32_t i = 0;
  for (const char* n : {"agr", "mfg", "svc", "north", "south"}) elist(++i).assign(n);
  PUT7RE(u, "PRIC", a.data(), {3, 2, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {3, 2, 1, 1, 1, 1, 1}, true, true,
         2, "PRICES", true, 7, setnames, stelst, setsizes, elad, 5, elist, "prices", 8000, false, err);
  // A bare header record placed directly behind the array. It serves as a marker for where the
  // unit stands after the first read.
  records::write(u, "NEXT", 4);
  ASSERT_TRUE(err.blank()) << err.trimmed();

  // Without the sets: the element blocks are passed over.
  Sizes sizes{};
  std::vector<float> work = read(u, "PRIC", 6, 1, sizes);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(sizes, (Sizes{3, 2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(work, a);
  char h[4];
  // Reading NEXT here shows that the read stopped right after the last record of PRIC. Had it
  // stopped short or gone one record too far, these four bytes would differ or the read would
  // fail.
  ASSERT_EQ(records::read(u, h, 4), 0);
  EXPECT_EQ(std::string(h, 4), "NEXT");

  // With them.
  bool complete = false, elnames = false;
  int32_t acdim = 0;
  Text<12> coef;
  CharArray names(12, {7}), letters(1, {7}), list(12, {10});
  int32_t owners[7], ssizes[7], elpos[7];
  // Cleared so that the comparison after the second read cannot succeed on values left by the
  // first one.
  std::fill(work.begin(), work.end(), 0.0f);
  // The unit now stands behind NEXT, past the array, so this call also needs the header search to
  // reach an array that lies earlier in the file.
  GRVADE(u, "PRIC", work.data(), 6, "DWORK", 1, sizes.data(), 7, longname, true, complete, acdim, coef,
         elnames, 7, names, owners, letters, ssizes, elpos, 10, "MMEL", list, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(work, a);
  EXPECT_TRUE(complete);
  EXPECT_EQ(acdim, 2);
  EXPECT_EQ(coef.trimmed(), "PRICES");
  EXPECT_EQ(names(2).trimmed(), "REG");
  // REG is the second set, hence index 1; its first element follows agr, mfg and svc, so it is
  // number 4 in the list, which is north.
  EXPECT_EQ(elpos[1], 4);
  EXPECT_EQ(list(4).trimmed(), "north");
}

TEST_F(WorkVectorReads, EchoButNotForSystemHeaders) {
  const int32_t u = new_file("e.har");
  const std::vector<float> a = iota(4);
  // One ordinary header and two that begin with XX in upper or lower case; the arrays are
  // otherwise identical, so only the name can decide whether the echo line appears.
  for (const char* h : {"ABCD", "XXab", "xxAB"})
    PUT7R(u, h, a.data(), {4, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {4, 1, 1, 1, 1, 1, 1}, "x", 8000,
          false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  for (const char* h : {"ABCD", "XXab", "xxAB"}) {
    out.clear();
    Sizes sizes{};
    read(u, h, 4, 1, sizes, true);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    // The line is expected for ABCD alone. For the other two its absence is checked, while the
    // read itself must still succeed.
    EXPECT_EQ(printed("(Read real array, size 4, header '" + std::string(h) + "'.)"), h[0] == 'A') << out;
  }
}

TEST_F(WorkVectorReads, RefusalsBeforeTheValues) {
  const int32_t u = new_file("r.har");
  const int32_t im[4] = {1, 2, 3, 4};
  PUTIV(u, "INTS", im, 4, 1, 2, 2, "integers", err);
  const std::vector<float> m = iota(12);
  PUTRV(u, "MATR", m.data(), 12, 1, 3, 4, "matrix", err);
  ASSERT_TRUE(err.blank());
  struct Case {
    const char* header;
    int32_t worksize;
    const char* code;
    const char* line;
  };
  // Each case fails for one reason: integer data, an absent header, a header of three characters,
  // and a vector too short. MATR needs 12 values from position 1 but is offered 11.
  const Case cases[] = {
      {"INTS", 10, "E--UNEXPECTED DATA TYPE", "Expected real data, found integer data"},
      {"NONE", 10, "E-HEADER NOT FOUND", "There is no header 'NONE' on the file."},
      {"MAT", 10, "E-UNEXPECTED HEADER LENGTH", nullptr},
      {"MATR", 11, "E-Parameter value problem", "(Parameter problem with 'DWORK'.)"},
  };
  for (const Case& c : cases) {
    out.clear();
    err.blank_out();
    Sizes sizes{};
    const std::vector<float> work = read(u, c.header, c.worksize, 1, sizes);
    EXPECT_EQ(err.trimmed(), c.code) << c.header;
    if (c.line != nullptr) {
      EXPECT_TRUE(printed(c.line)) << out;
    }
    // A refusal must come before anything is stored, so the whole vector still has to hold the
    // mark.
    EXPECT_EQ(work, std::vector<float>(static_cast<size_t>(c.worksize), -1.0f));
  }
}

TEST_F(WorkVectorReads, DamagedSecondRecordsAndValueRecords) {
  const int32_t u = new_file("d.har");
  // The three records built here are shared by the arrays below and describe two values. After the
  // four blanks, their first integers run 3, 2, 1, counting down the records left, the current one
  // included. The box record then gives a first and last position for each of the seven
  // dimensions, 1 to 2 and six times 1 to 1.
  const std::string dim = "    " + i32(3) + i32(7) + i32(2) + ints(1, 0) + i32(1) + i32(1) + i32(1) + i32(1) +
                          i32(1) + i32(1);
  const std::string box = "    " + i32(2) + i32(1) + i32(2) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1) +
                          i32(1) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1);
  const std::string vals = "    " + i32(1) + f32(1.0f) + f32(2.0f);
  // Only the second record differs between the arrays: FIVE lists five sizes, NEGA has -1 in
  // dimension 2, and DIFF claims 3 in dimension 1 where the shared records say 2.
  rewrite(u, {"FIVE", second("RL", "five dimensions", {2, 1, 1, 1, 1}), dim, box, vals,
              "NEGA", second("RL", "negative", {2, -1, 1, 1, 1, 1, 1}), dim, box, vals,
              "DIFF", second("RL", "other sizes", {3, 1, 1, 1, 1, 1, 1}), dim, box, vals});
  struct Case {
    const char* header;
    const char* code;
    const char* line;  // the file's form, said as such (no internal-error banner)
  };
  const Case cases[] = {
      {"FIVE", "E-Not implemented", "The real array at header 'FIVE' has fewer than seven dimensions."},
      {"NEGA", "E-Damaged file", "the array at header 'NEGA' has the size -1 in dimension 2."},
      {"DIFF", "E--TYPE: 3  POSITION: 510", nullptr},
  };
  for (const Case& c : cases) {
    err.blank_out();
    out.clear();
    Sizes sizes{};
    read(u, c.header, 10, 1, sizes);
    EXPECT_EQ(err.trimmed(), c.code) << c.header << out;
    if (c.line != nullptr) {
      EXPECT_TRUE(printed(c.line)) << out;
    }
    // Damage in the file must be reported as the file's condition, so the banner may not appear
    // even for DIFF, where no particular line is required.
    EXPECT_FALSE(printed("A fatal error")) << c.header << out;
  }
}

// An independent check of the format: a file written by a program of
// another language, as an unformatted sequential file of its own (which is
// the plain record layout), converted on opening and read back here.
TEST_F(WorkVectorReads, FileWrittenByAnIndependentProgram) {
#ifndef QM_FORTRAN_PLAIN_WRITER
  // Without the writer the test counts as skipped, not failed, so a build lacking the compiler
  // still passes.
  GTEST_SKIP() << "no Fortran compiler was found: the independent writer was not built";
#else
  const std::string name = dir + "/independent.har";
  const std::string cmd = std::string(QM_FORTRAN_PLAIN_WRITER) + " " + name;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // Plain layout: the first record is framed by 4-byte lengths.
  const std::string bytes = slurp(name);
  // Twelve bytes are the frame of the first record: a 4-byte length, the four characters ABCD, and
  // the length repeated. The size is asserted first because the next line needs that many bytes.
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(bytes.substr(0, 12), i32(4) + "ABCD" + i32(4));

  const int32_t u = unit();
  bool ok = false;
  OPFLPN(u, name, "old", "header", ok, err);
  ASSERT_TRUE(ok) << out;
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  Sizes sizes{};
  std::vector<float> work = read(u, "ABCD", 6, 1, sizes);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(sizes, (Sizes{3, 2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(longname.trimmed(), "a real array written by an independent program");
  std::vector<float> expected;
  // The first index runs fastest, giving 11.25, 21.25, 31.25, 12.25, 22.25, 32.25. The quarter is
  // exact in binary floating point, so comparing for equality is sound.
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) expected.push_back(static_cast<float>(10 * i + j) + 0.25f);
  EXPECT_EQ(work, expected);

  work = read(u, "MATX", 4, 1, sizes);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(sizes, (Sizes{2, 2, 1, 1, 1, 1, 1}));
  // Row times 100 plus column, stored column by column: 101 and 201 are the first column. A
  // row-by-row read would give 101, 102, 201, 202.
  EXPECT_EQ(work, (std::vector<float>{101, 201, 102, 202}));
#endif
}
