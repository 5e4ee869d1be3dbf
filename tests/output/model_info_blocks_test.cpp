// The model-information blocks: what each writer puts into a file, read
// back through the header search and the blocked readers, the element-name
// layout by size upper bounds, the selection of variables and equations,
// and the reader of element names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "output/model_info_blocks.hpp"
#include "output/model_info_select.hpp"
#include "output_fixture.hpp"

namespace qm::outtest {
namespace {

// Writes model-information blocks with WRSTEL, WRSTS, WRSSMP, WRVCAL, ZVWCVA and ZVWCEI, then
// checks the order of the headers and the data read back. Small helpers turn vectors into the
// array types the writers take, and the fixture finds a block by its header and reads it whole.
// Most tests use short tables made by hand; two take the tables of a real instance from its
// Auxiliary Table file and work out the expected selection independently. A file is closed after
// writing and opened again before it is read, and err is blanked wherever a test goes on after an
// expected error.
Arr<const int32_t> ints(const std::vector<int32_t>& v) {
  return Arr<const int32_t>(v.data(), static_cast<int64_t>(v.size()));
}

// An empty list still gives an array with one place, so that a writer can be handed a table that
// it should not need. Array elements count from 1 and the vector from 0.
CharArray chars(int32_t len, const std::vector<std::string>& v) {
  CharArray a(len, {static_cast<int64_t>(v.empty() ? 1 : v.size())});
  for (size_t i = 0; i < v.size(); ++i) a(static_cast<int64_t>(i + 1)).assign(v[i]);
  return a;
}

class BlocksTest : public OutputTest {
protected:
  // The blocked integers after header (found case-blind).
  std::vector<int32_t> read_ints(int32_t u, const char* header, int index = 1) {
    bool found = false;
    PS4BFS(u, header, found, err);
    EXPECT_TRUE(found) << header;
    std::vector<int32_t> v(1000, -99);
    Text<4> tw;
    int32_t n = 0;
    // Some headers are followed by several arrays. Each pass reads one and overwrites the last, so
    // index 2 returns the second array and skips the first.
    for (int k = 1; k <= index; ++k) {
      R1I1BD(u, 1000, "CAP", v.data(), 1, n, "    ", tw, err);
    }
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    // The buffer was filled with -99 and is cut to the count the reader gave, so none of the
    // filler is left in the result.
    v.resize(static_cast<size_t>(n));
    return v;
  }
  std::vector<std::string> read_strings(int32_t u, const char* header, int32_t len) {
    bool found = false;
    PS4BFS(u, header, found, err);
    EXPECT_TRUE(found) << header;
    CharArray a(len, {1000});
    Text<4> tw;
    int32_t n = 0;
    R1C1BD(u, 1000, "CAP", a, 1, n, "    ", tw, err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    std::vector<std::string> v;
    // The strings keep their trailing blanks, so what a test expects must have the full width of
    // the field.
    for (int32_t i = 1; i <= n; ++i) v.push_back(CChr(a(i)).str());
    return v;
  }
};

TEST_F(BlocksTest, ElementHeadersCarryTheSetNumberInThreeDigits) {
  EXPECT_EQ(element_block_header(1).str(), "E001");
  EXPECT_EQ(element_block_header(12).str(), "E012");
  EXPECT_EQ(element_block_header(999).str(), "E999");
}

// Set 2 starts at place 1 of the name table and reserves 5 places, so set 12 starts at 1 + 5 = 6,
// where "b1" stands. The two spare names lie in the unused part of set 2 and must not reach the
// file.
TEST_F(BlocksTest, KnownSetsGetTheirNamesFromPositionsAdvancedByTheUpperBounds) {
  // Sets 1..12: set 2 is "k" with 3 of 5 places used, set 12 is "k" with 2
  // names; the others are "u" or "e" and take no room.
  std::vector<int32_t> ssz(12, 1), szub(12, 1);
  std::vector<std::string> st(12, "u");
  st[2 - 1] = "k";
  st[12 - 1] = "k";
  st[5 - 1] = "e";
  ssz[2 - 1] = 3;
  szub[2 - 1] = 5;
  ssz[12 - 1] = 2;
  szub[12 - 1] = 2;
  CharArray stel = chars(12, {"a1", "a2", "a3", "spare4", "spare5", "b1", "b2"});
  const int32_t u = new_file("el.bin");
  WRSTEL(u, 12, 12, ints(ssz), ints(szub), chars(1, st), 7, stel, 30000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(u);
  EXPECT_EQ(headers_of("el.bin"), (std::vector<std::string>{"ELST", "E002", "E012"}));
  const int32_t r = old_file("el.bin");
  EXPECT_EQ(read_strings(r, "E002", 12),
            (std::vector<std::string>{"a1          ", "a2          ", "a3          "}));
  EXPECT_EQ(read_strings(r, "E012", 12), (std::vector<std::string>{"b1          ", "b2          "}));
  // ELST comes before the blocks just read, so the header search is not bound to go forward only.
  // It holds a letter for each of the 12 sets, including those without names.
  EXPECT_EQ(read_strings(r, "ELST", 1).size(), 12u);

  // Read back: mode "u" places the names as they were in memory, mode "a"
  // packs them by the actual sizes.
  for (const char* mode : {"u", "a"}) {
    // Filled with -1, so that the 0 expected for a set without names must have been put there by
    // the reader.
    std::vector<int32_t> elad(12, -1);
    CharArray stelst(1, {12}), back(12, {7});
    bool found = false;
    RDSTE2(r, 12, "MMNST", 12, ints(ssz), ints(szub), mode,
           Arr<int32_t>(elad.data(), 12), found, stelst, 7, "MMEL", back, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_TRUE(found);
    EXPECT_EQ(elad[1], 1);
    // The first place of set 12 is 1 + 5 = 6 by upper bounds and 1 + 3 = 4 by actual sizes.
    EXPECT_EQ(elad[11], mode[0] == 'u' ? 6 : 4) << mode;
    EXPECT_EQ(elad[0], 0);
    // One place after the start is the second name of set 12, in either layout.
    EXPECT_EQ(CChr(back(elad[11] + 1)).trimmed(), "b2");
    EXPECT_EQ(CChr(stelst(5)).trimmed(), "e");
  }
}

TEST_F(BlocksTest, SetsOfUnknownElementsGiveTheStatusLettersAlone) {
  const std::vector<int32_t> ssz{2, 3}, szub{2, 3};
  const int32_t u = new_file("el.bin");
  // With neither set of status "k", no names are wanted from the table, which has only its one
  // placeholder.
  WRSTEL(u, 2, 2, ints(ssz), ints(szub), chars(1, {"u", "e"}), 1, chars(12, {}), 30000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(u);
  EXPECT_EQ(headers_of("el.bin"), (std::vector<std::string>{"ELST"}));
}

TEST_F(BlocksTest, ASetLargerThanItsUpperBoundIsRefusedBeforeItsNames) {
  // Set 2 has 4 elements but an upper bound of 3. Set 1 fits, so its block E001 is already in the
  // file when set 2 is refused, and no header E002 follows.
  const std::vector<int32_t> ssz{1, 4}, szub{1, 3};
  const int32_t u = new_file("el.bin");
  WRSTEL(u, 2, 2, ints(ssz), ints(szub), chars(1, {"k", "k"}), 4,
         chars(12, {"x", "p", "q", "r"}), 30000, err);
  EXPECT_TRUE(isfatal(err));
  EXPECT_NE(err.trimmed().find("110"), std::string::npos) << err.trimmed();
  close(u);
  err.blank_out();
  EXPECT_EQ(headers_of("el.bin"), (std::vector<std::string>{"ELST", "E001"}));
}

TEST_F(BlocksTest, ReadingElementNamesFromAFileWithoutThemIsNoError) {
  const int32_t u = new_file("none.bin");
  write_block_header(u, "STNM", "TEST", err);
  close(u);
  const int32_t r = old_file("none.bin");
  const std::vector<int32_t> ssz{1}, szub{1};
  std::vector<int32_t> elad(1, 0);
  CharArray stelst(1, {1}), stel(12, {1});
  // Starts as true, so the false expected below must come from the reader.
  bool found = true;
  RDSTE2(r, 1, "MMNST", 1, ints(ssz), ints(szub), "a", Arr<int32_t>(elad.data(), 1), found,
         stelst, 1, "MMEL", stel, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_FALSE(found);
  // An unknown mode is an error even for a file that has no element names at all.
  RDSTE2(r, 1, "MMNST", 1, ints(ssz), ints(szub), "x", Arr<int32_t>(elad.data(), 1), found,
         stelst, 1, "MMEL", stel, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected WHICH");
}

TEST_F(BlocksTest, ATooSmallElementTableIsAParameterProblem) {
  const std::vector<int32_t> ssz{3}, szub{3};
  const int32_t u = new_file("el.bin");
  WRSTEL(u, 1, 1, ints(ssz), ints(szub), chars(1, {"k"}), 3, chars(12, {"a", "b", "c"}), 30000,
         err);
  close(u);
  const int32_t r = old_file("el.bin");
  std::vector<int32_t> elad(1, 0);
  // Room for 2 names where the set has 3.
  CharArray stelst(1, {1}), stel(12, {2});
  bool found = false;
  RDSTE2(r, 1, "MMNST", 1, ints(ssz), ints(szub), "a", Arr<int32_t>(elad.data(), 1), found,
         stelst, 2, "MMEL", stel, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("MMEL"));
}

TEST_F(BlocksTest, SetAndSubsetBlocksHoldTheirTablesInOrder) {
  const int32_t u = new_file("sets.bin");
  const std::vector<int32_t> ssz{3, 2};
  WRSTS(u, 2, 2, chars(12, {"REG", "COM"}), ints(ssz), chars(80, {"regions", "goods"}), 8000,
        30000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // Set 2, with 2 elements, is the subset and set 1, with 3, the larger set; the map places the
  // subset's elements at 1 and 3.
  const std::vector<int32_t> small{2}, big{1}, ios{0}, mpst{1}, map{1, 3};
  WRSSMP(u, 1, 1, ints(small), ints(big), ints(ios), ints(mpst), 2, 2, chars(1, {"n", "n"}), 2, 2,
         ints(map), 8000, 30000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(u);
  EXPECT_EQ(headers_of("sets.bin"),
            (std::vector<std::string>{"STNM", "STSZ", "STLB", "STTP", "SSI1", "SSMP"}));
  const int32_t r = old_file("sets.bin");
  EXPECT_EQ(read_ints(r, "STSZ"), ssz);
  // The block SSI1 holds more than one array under a single header; the larger sets are the
  // second.
  EXPECT_EQ(read_ints(r, "SSI1", 2), big);
  EXPECT_EQ(read_ints(r, "SSMP"), map);
  // The record form: tag, records to come, total, count, values.
  const std::vector<std::string> recs = records_of("sets.bin");
  ASSERT_GE(recs.size(), 4u);
  // Records 0 and 1 are the header STNM and its data, record 2 is the header STSZ, so record 3
  // holds the sizes. In it one record is to come, counting itself, then the total 2, the count 2
  // and the first size, 3.
  EXPECT_EQ(recs[3].substr(0, 4), "    ");
  EXPECT_EQ(int_at(recs[3], 4), 1);
  EXPECT_EQ(int_at(recs[3], 8), 2);
  EXPECT_EQ(int_at(recs[3], 12), 2);
  EXPECT_EQ(int_at(recs[3], 16), 3);
}

TEST_F(BlocksTest, AVariableWithoutArgumentsAddsNothingToTheArgumentList) {
  const int32_t u = new_file("v.bin");
  // The argument list has no place for the first variable: both 4 and 5 belong to the second.
  const std::vector<int32_t> narg{0, 2}, args{4, 5};
  WRVCAL(u, 2, ints(narg), 2, ints(args), chars(80, {"macro", "by region"}), 8000, 30000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  // An argument list longer than its capacity is an assertion.
  WRVCAL(u, 2, ints(narg), 1, ints(args), chars(80, {"macro", "by region"}), 8000, 30000, err);
  EXPECT_NE(err.trimmed().find("110"), std::string::npos) << err.trimmed();
  close(u);
  err.blank_out();
  const int32_t r = old_file("v.bin");
  EXPECT_EQ(read_ints(r, "VCAR"), args);
}

// The instance's variable and equation tables, as read from its Auxiliary
// Table file.
struct Tables {
  int32_t nvar = 0, neq = 0;
  CharArray vcst, vclb, eqst, eqnm, eqlb;
  // vnin gives the number of arguments of each variable and vstn the arguments of all of them one
  // after another; enin and estn do the same for the equations.
  std::vector<int32_t> vnin, vstn, enin, estn;
};

void read_tables(int32_t axt, Tables& t, Chr err) {
  CharArray a(80, {1000});
  int32_t n = 0, slen = 0;
  Text<70> ln;
  // Reads into a wide buffer first, because the string length is known only from the file, then
  // copies each string into a table of just that length. The count returned sets nvar and neq.
  auto strings = [&](const char* h, CharArray& into) {
    GETCVN(axt, h, a, 1000, 1, n, slen, ln, err);
    into.allocate(slen, {n});
    for (int32_t i = 1; i <= n; ++i) into(i).assign(CChr(a(i)).sub(1, slen));
    return n;
  };
  auto intv = [&](const char* h, std::vector<int32_t>& into) {
    std::vector<int32_t> v(5000, 0);
    int32_t nr = 0, nc = 0;
    GETIVN(axt, h, v.data(), 5000, 1, nr, nc, ln, err);
    // The matrix is kept as a flat list of rows times columns numbers.
    v.resize(static_cast<size_t>(nr * nc));
    into = v;
  };
  t.nvar = strings("VCST", t.vcst);
  strings("VCLB", t.vclb);
  t.neq = strings("EQST", t.eqst);
  strings("EQNM", t.eqnm);
  strings("EQLB", t.eqlb);
  intv("VNIN", t.vnin);
  intv("VSTN", t.vstn);
  intv("ENIN", t.enin);
  intv("ESTN", t.estn);
}

// Counts and lengths are compared first, then all the characters at once, so trailing blanks
// matter too.
bool same(const CharArray& a, const CharArray& b) {
  return a.size() == b.size() && a.len() == b.len() &&
         std::string(a.data(), static_cast<size_t>(a.size() * a.len())) ==
             std::string(b.data(), static_cast<size_t>(b.size() * b.len()));
}

TEST_F(BlocksTest, TheSolutionFileListsTheReportedVariablesWithTheirStatus) {
  const int32_t axt = open_axt();
  Tables t;
  read_tables(axt, t, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  ASSERT_GT(t.nvar, 0);
  const int32_t u = new_file("sol.bin");
  // Action "b" selects variables of status c and b and also writes their status letters as VCST.
  ZVWCVA("b", u, axt, t.nvar, t.vcst, ints(t.vnin), static_cast<int32_t>(t.vstn.size()),
         ints(t.vstn), t.vclb, 8000, 30000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(u);
  // The expected selection, worked out from the tables.
  std::vector<int32_t> narg, args;
  std::string status;
  size_t o = 0;
  for (int32_t j = 1; j <= t.nvar; ++j) {
    const char s = t.vcst(j).first();
    const int32_t na = t.vnin[static_cast<size_t>(j - 1)];
    if (s == 'c' || s == 'b') {
      narg.push_back(na);
      for (int32_t a = 0; a < na; ++a) args.push_back(t.vstn[o + static_cast<size_t>(a)]);
      status += s;
    }
    // The offset moves on for skipped variables as well. With argument counts 1, 2 and 1 and the
    // second variable skipped, the third one's argument is still found at offset 3.
    o += static_cast<size_t>(na);
  }
  // If every variable were selected, the comparisons below could not tell a right selection from
  // none.
  ASSERT_NE(narg.size(), static_cast<size_t>(t.nvar)) << "the instance has B or s variables";
  EXPECT_EQ(headers_of("sol.bin"), (std::vector<std::string>{"VCNA", "VCAR", "VCLB", "VCST"}));
  const int32_t r = old_file("sol.bin");
  EXPECT_EQ(read_ints(r, "VCNA"), narg);
  EXPECT_EQ(read_ints(r, "VCAR"), args);
  std::string got;
  for (const std::string& s : read_strings(r, "VCST", 1)) got += s;
  EXPECT_EQ(got, status);
  // The caller's tables are whole again: equal to the file's.
  Tables again;
  // A fresh read of the same tables shows whether ZVWCVA left the arrays it was given as they
  // were.
  read_tables(axt, again, err);
  EXPECT_TRUE(same(t.vcst, again.vcst) && same(t.vclb, again.vclb));
  EXPECT_EQ(t.vnin, again.vnin);
  EXPECT_EQ(t.vstn, again.vstn);
}

TEST_F(BlocksTest, TheEquationsFileListsCondensedVariablesAndEquationsWithoutStatus) {
  const int32_t axt = open_axt();
  Tables t;
  read_tables(axt, t, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  std::vector<int32_t> sizes(static_cast<size_t>(t.neq), 0);
  int32_t ncond = 0;
  for (int32_t j = 1; j <= t.neq; ++j) {
    if (t.eqst(j).first() == 'c') {
      // Each selected equation gets its own number as its size, so the sizes in the file show
      // which equations were taken and in what order.
      sizes[static_cast<size_t>(j - 1)] = j;
      ++ncond;
    } else if (t.eqst(j).first() == 'b') {
      sizes[static_cast<size_t>(j - 1)] = 7;  // passed over whatever its size
    }
  }
  const int32_t u = new_file("eq.bin");
  ZVWCVA("c", u, axt, t.nvar, t.vcst, ints(t.vnin), static_cast<int32_t>(t.vstn.size()),
         ints(t.vstn), t.vclb, 8000, 30000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  ZVWCEI(u, axt, t.neq, t.eqst, t.eqnm, ints(sizes), ints(t.enin),
         static_cast<int32_t>(t.estn.size()), ints(t.estn), t.eqlb, 8000, 30000, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  close(u);
  // Action "c" writes no VCST block: the variables listed all have the one status.
  EXPECT_EQ(headers_of("eq.bin"), (std::vector<std::string>{"VCNA", "VCAR", "VCLB", "EQNM", "EQSZ",
                                                           "EQNA", "EQAR", "EQLB"}));
  const int32_t r = old_file("eq.bin");
  int32_t ncvar = 0;
  // The comparison counts as 0 or 1, so this adds up the variables of status c.
  for (int32_t j = 1; j <= t.nvar; ++j) ncvar += t.vcst(j).first() == 'c';
  EXPECT_EQ(read_ints(r, "VCNA").size(), static_cast<size_t>(ncvar));
  const std::vector<int32_t> eqsz = read_ints(r, "EQSZ");
  ASSERT_EQ(eqsz.size(), static_cast<size_t>(ncond));
  std::vector<int32_t> want;
  for (int32_t j = 1; j <= t.neq; ++j) {
    if (t.eqst(j).first() == 'c') want.push_back(j);
  }
  EXPECT_EQ(eqsz, want);
}

TEST_F(BlocksTest, AFailedHeaderWriteIsAWriteError) {
  int32_t u = 0;
  KQUNIT("new", u, err);  // a unit with no file connected
  const std::vector<int32_t> ssz{1};
  WRSTS(u, 1, 1, chars(12, {"S"}), ints(ssz), chars(80, {"s"}), 8000, 30000, err);
  EXPECT_EQ(err.trimmed(), "E-WRITE ERROR");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: WRSTS)"));
}

TEST_F(BlocksTest, SelectionFaultsAreInternalErrors) {
  const std::vector<int32_t> narg{1, 0}, args{1}, sizes{0, 4};
  const CharArray lb = chars(80, {"x", "y"});
  const int32_t u = new_file("f.bin");
  // With statuses b and s, action "c" finds nothing to list, and an empty selection is an error.
  ZVWCVA("c", u, 0, 2, chars(1, {"b", "s"}), ints(narg), 1, ints(args), lb, 8000, 30000, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected NUMCVC");
  err.blank_out();
  // Both variables could be selected here, so the fault is the action alone, which is neither "b"
  // nor "c".
  ZVWCVA("x", u, 0, 2, chars(1, {"c", "c"}), ints(narg), 1, ints(args), lb, 8000, 30000, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
  err.blank_out();
  // An equation of status "s" with rows is a fault; one of status "b" is not.
  const CharArray names = chars(20, {"E1", "E2"});
  // The sizes are 0 and 4, so E2 has 4 rows. The next call changes only its status, from s to b,
  // and is accepted; E1 passes with size 0.
  ZVWCEI(u, 0, 2, chars(1, {"c", "s"}), names, ints(sizes), ints(narg), 1, ints(args), lb, 8000,
         30000, err);
  EXPECT_EQ(err.trimmed(), "E-Expected EQSZ = 0");
  err.blank_out();
  ZVWCEI(u, 0, 2, chars(1, {"c", "b"}), names, ints(sizes), ints(narg), 1, ints(args), lb, 8000,
         30000, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  // No equation has status c, so the selection is empty, which is refused as it is for variables.
  ZVWCEI(u, 0, 2, chars(1, {"b", "b"}), names, ints(sizes), ints(narg), 1, ints(args), lb, 8000,
         30000, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected NUMCEQ");
  close(u);
}

}  // namespace
}  // namespace qm::outtest
