// GAMS-form blocks, sets as character arrays, comment blocks, mappings,
// character arrays and the top of a GAMS-form file.
#include "text/labelled_writes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.hpp"
#include "text/gams_file_top.hpp"
#include "text/mapping_texts.hpp"

namespace qm {
namespace {

using texttest::TextFile;
using V = std::vector<std::string>;

// Checks the routines that write labelled data as text: GAMS blocks, comment blocks, set headers,
// mappings and character arrays. Fixture gives a test its own screen, sets, output file and err,
// and the suites are just other names for it. Several calls often write to one file, so their
// order fixes the line numbers compared. After an expected refusal, err is blanked before the next
// call. The tests refer to sets by number: 1 is COM, 2 is REG, 3 is SEC and 4 is NUM, which has no
// element names.
struct Fixture : ::testing::Test {
  coretest::Screen screen;
  texttest::SmallSets sets;
  TextFile f = TextFile::writing(200);
  ErrText err;
};

using GamsForm = Fixture;

TEST_F(GamsForm, ParameterBlockLabelsNonZeroValues) {
  // SHR(COM, REG), declared 3 x 2.
  const float v[6] = {0, 0, 0, 1.5f, 0, -2.0f};
  // In column order, index 3 of v is (1, 2), labelled c1 and r2, and index 5 is (3, 2), labelled
  // c3 and r2. The four zeros get no line.
  const int32_t D[7] = {3, 2, 1, 1, 1, 1, 1}, s[7] = {1, 2, 0, 0, 0, 0, 0};
  ZVWRIG(f.unit(), "r", 2, D, v, nullptr, "SHR", s, sets.ssz, sets.labels, false, " ", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(f.lines(), (V{" ", "PARAMETER SHR( COM, REG)  /", " ",
                          R"("c1"."r2"    0.150000000000E+01)", R"("c3"."r2"   -0.200000000000E+01)",
                          " ", "/;"}));
}

TEST_F(GamsForm, ZerosScalarsAndIntegers) {
  // A block of nothing but zeros still gets one entry, its last element, so that the block is not
  // empty.
  const float zeros[3] = {0, 0, 0};
  const int32_t D[7] = {3, 1, 1, 1, 1, 1, 1}, s[7] = {1, 0, 0, 0, 0, 0, 0};
  // The name has 12 letters, of which the first ten are written.
  ZVWRIG(f.unit(), "r", 1, D, zeros, nullptr, "ABCDEFGHIJKL", s, sets.ssz, sets.labels, false, " ",
         err);
  const float one = 0.0f;
  // With no dimensions the value needs no label. It is written even though it is zero, under
  // SCALAR instead of PARAMETER.
  ZVWRIG(f.unit(), "r", 0, D, &one, nullptr, "SC", s, sets.ssz, sets.labels, false, " ", err);
  // Integers are written in the same form as reals: 7 becomes 0.7E+01. The zeros around it are
  // left out.
  const int32_t iv[3] = {0, 7, 0};
  ZVWRIG(f.unit(), "i", 1, D, nullptr, iv, "NUMS", s, sets.ssz, sets.labels, false, " ", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(f.lines(), (V{" ", "PARAMETER ABCDEFGHIJ( COM)  /", " ",
                          R"("c3"    0.000000000000E+00)", " ", "/;", " ", "SCALAR SC  /", " ",
                          "   0.000000000000E+00", " ", "/;", " ", "PARAMETER NUMS( COM)  /", " ",
                          R"("c2"    0.700000000000E+01)", " ", "/;"}));
}

TEST_F(GamsForm, RefusesSetsWithoutNamesBeforeWriting) {
  const float v[3] = {1, 2, 3};
  // Set 4 has no element names with which the values could be labelled.
  const int32_t D[7] = {3, 1, 1, 1, 1, 1, 1}, s[7] = {4, 0, 0, 0, 0, 0, 0};
  ZVWRIG(f.unit(), "r", 1, D, v, nullptr, "X", s, sets.ssz, sets.labels, false, " ", err);
  EXPECT_EQ(err.trimmed(), "E-The elements of one of the sets have not been specified");
  // The sets are checked before the heading is written, so a refusal leaves no half-finished block
  // on the file.
  EXPECT_TRUE(f.lines().empty());
  err.blank_out();
  ZVWRIG(f.unit(), "c", 1, D, v, nullptr, "X", s, sets.ssz, sets.labels, false, " ", err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected DATTP");
}

TEST_F(GamsForm, SetBlocksAndTheTopOfTheFile) {
  // The top goes first because its $eolcom line tells GAMS to take what follows a "!" as a comment
  // from there on.
  TXTBGF("top", f.unit(), err);
  ZVWSE("g", f.unit(), 1, sets.ssz, sets.labels, "    ", " ", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(f.lines(), (V{"*", "* In what follows, any part of a line beginning with !",
                          "* is treated as a comment.", "* [This is the KORVANE comment style.]",
                          "*", " ", "$offeolcom", "$eolcom !", " ", " ", "SET COM /", " ", "c1",
                          "c2", "c3", " ", "/;"}));
  TXTBGF("end", f.unit(), err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
  err.blank_out();
  ZVWSE("g", f.unit(), 4, sets.ssz, sets.labels, "    ", " ", err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected STELST u");
  err.blank_out();
  ZVWSE("q", f.unit(), 1, sets.ssz, sets.labels, "    ", " ", err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected FLFORM");
}

using CommentBlock = Fixture;

TEST_F(CommentBlock, UnderlinesTheNameAndItsIndexText) {
  const int32_t D[7] = {3, 2, 1, 1, 1, 1, 1}, s[7] = {1, 2, 0, 0, 0, 0, 0}, c[7] = {};
  ZVHWCT(f.unit(), "COEF", 2, D, s, c, sets.labels, err);
  ZVHWCT(f.unit(), "SCAL", 0, D, s, c, sets.labels, err);
  ZVHWCT(f.unit(), std::string(12, 'N'), 2, D, s, c, sets.labels, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const V l = f.lines();
  // Each of these blocks takes five lines, so the three titles are at 2, 7 and 12.
  ASSERT_EQ(l.size(), 15u);
  EXPECT_EQ(l[2], " ! Values of COEF(COM,REG) - an array of size 3x2");
  // The dashes cover one blank and the 23 characters of "Values of COEF(COM,REG)". The size after
  // it is not underlined; for SCAL it is 1 + 14 = 15.
  EXPECT_EQ(l[3], " !" + std::string(24, '-'));
  EXPECT_EQ(l[7], " ! Values of SCAL  (a single number)");
  EXPECT_EQ(l[8], " !" + std::string(15, '-'));
  // A name of 12 characters and two sets still leave room for the size.
  EXPECT_EQ(l[12], " ! Values of NNNNNNNNNNNN(COM,REG) - an array of size 3x2");
}

TEST_F(CommentBlock, PutsALongSizeOnALineOfItsOwn) {
  // Title and size on one line would take 87 characters, against 57 for the same name with two
  // sets. The size therefore moves down, and the block grows from five lines to seven.
  const int32_t D[7] = {3, 2, 3, 2, 3, 2, 3}, s[7] = {1, 2, 1, 2, 1, 2, 1}, c[7] = {};
  ZVHWCT(f.unit(), std::string(12, 'N'), 7, D, s, c, sets.labels, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const V l = f.lines();
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[2], " ! Values of NNNNNNNNNNNN(COM,REG,COM,REG,COM,REG,COM)");
  EXPECT_EQ(l[5], " ! This array is of size 3x2x3x2x3x2x3");
  EXPECT_EQ(l[6], " !");
}

using AllSets = Fixture;

TEST_F(AllSets, HeadersAvoidClashes) {
  CharArray stlb(80, {4}), stelhd(4, {4});
  // Set 3 asks for the header that matches the number of set 1. Set 1 is therefore expected to get
  // 0004, while set 2 gets 0002 and set 3 keeps its own.
  stelhd(3).assign("0001");
  ErrText e;
  int32_t u = 0;
  // The unit is fetched with an error text of its own, which keeps err for the results of ZVWASE.
  KQUNIT("new", u, e);
  // Only the choice of headers is looked at: the echo of PUTCV names them.
  unitio::open(u, "allsets_test.har", unitio::Access::create, unitio::Form::unformatted);
  ZVWASE("h", u, 0, 3, sets.ssz, sets.labels, stlb, stelhd, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // This is a reference, not a copy: clearing screen.out further down empties it too, so the
  // positions must be found and compared before that.
  const std::string& out = screen.out;
  const size_t a = out.find("Header '0004'"), b = out.find("Header '0002'"), c = out.find("Header '0001'");
  EXPECT_NE(a, std::string::npos) << out;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_NE(out.find("(Writing all sets with known elements.)"), std::string::npos);
  // The two headers differ only in case, which counts as a clash. The numbered headers 0004 and
  // 0005 are expected in the output.
  stelhd(1).assign("ABCD");
  stelhd(2).assign("abcd");
  stelhd(3).assign("    ");
  screen.out.clear();
  // Here 2 stops the writing after set 2, REG, where 0 in the first call meant all sets.
  ZVWASE("h", u, 2, 3, sets.ssz, sets.labels, stlb, stelhd, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_NE(screen.out.find("Header '0004'"), std::string::npos) << screen.out;
  EXPECT_NE(screen.out.find("Header '0005'"), std::string::npos);
  EXPECT_NE(screen.out.find("up to set 'REG'"), std::string::npos);
  unitio::close(u, true);
}

using Mappings = Fixture;

TEST_F(Mappings, IntegerFormWithComments) {
  // An offset of 1 is passed, so the mapping is 2, 1, 2. The 9s on both sides belong to no element
  // of SEC and would show up as out of range if the offset were wrong.
  const int32_t icmem[5] = {9, 2, 1, 2, 9};
  WRMPTX("i", f.unit(), "MAP", 5, icmem, 1, 1, 3, sets.ssz, sets.labels, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(f.lines(), (V{" 3 integer longname", R"~( "Mapping MAP from COM(3) to SEC(2)" ;)~",
                          "2         ! c1           maps to s2", "1         ! c2           maps to s1",
                          "2         ! c3           maps to s2"}));
}

TEST_F(Mappings, ValuesOutOfRangeAndSetsWithoutNames) {
  // SEC has two elements, so 0 lies below the range and 3 above it; only the last value maps to a
  // name.
  const int32_t icmem[3] = {0, 3, 1};
  WRMPTX("i", f.unit(), "MAP", 3, icmem, 0, 1, 3, sets.ssz, sets.labels, err);
  WRMPTX("c", f.unit(), "MAP", 3, icmem, 0, 1, 3, sets.ssz, sets.labels, err);
  WRMPTX("i", f.unit(), "NM", 3, icmem, 0, 4, 3, sets.ssz, sets.labels, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const V l = f.lines();
  // Each of the three writes takes two heading lines and three entries, so the entries start at 2,
  // 7 and 12.
  ASSERT_EQ(l.size(), 15u);
  EXPECT_EQ(l[2], "0         ! %% Value not in the required range 1 to 2");
  EXPECT_EQ(l[3], "3         ! %% Value not in the required range 1 to 2");
  EXPECT_EQ(l[5], " 3 strings length 12 longname");
  EXPECT_EQ(l[7], "0              ! %% Value not in the required range 1 to 2");
  // In character form a value outside the range is still written as its number, while 1 becomes
  // the name s1.
  EXPECT_EQ(l[9], "s1             ! c3           maps to s1");
  EXPECT_EQ(l[12], "0         ! %% Value not in the required range 1 to 2");
  EXPECT_EQ(l[14], "1         ! Element number 3 of set NUM maps to s1");
  err.blank_out();
  // The character form writes element names of the target set, and set 4 has none. The integer
  // form accepts the same set, as the last call shows.
  WRMPTX("c", f.unit(), "X", 3, icmem, 0, 3, 4, sets.ssz, sets.labels, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected CODESK for WRTP c");
  err.blank_out();
  WRMPTX("x", f.unit(), "X", 3, icmem, 0, 3, 4, sets.ssz, sets.labels, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected WRTP");
  err.blank_out();
  // Three entries after an offset of 1 would reach entry 4, but the array is declared with 3.
  WRMPTX("i", f.unit(), "X", 3, icmem, 1, 1, 3, sets.ssz, sets.labels, err);
  EXPECT_EQ(err.trimmed(), "E-Mapping outside ICMEM");
  // None of the three refusals added a line.
  EXPECT_EQ(f.lines().size(), 15u);
  // Without names on either side.
  const int32_t two[3] = {1, 1, 1};
  err.blank_out();
  WRMPTX("i", f.unit(), "NN", 3, two, 0, 4, 4, sets.ssz, sets.labels, err);
  EXPECT_EQ(f.lines().back(), "1         ! Element number 3 of set NUM maps to element number 1 of set NUM");
}

TEST_F(Mappings, CharacterArraysKeepTheirBlanks) {
  // A count of zero still writes the size line.
  TXWCAR(f.unit(), sets.stel, 7, 1, 0, 12, err);
  // Strings 6 and 7 of the seven are s1 and s2. They keep their full 12 characters, because the
  // size line promises that length.
  TXWCAR(f.unit(), sets.stel, 7, 6, 2, 12, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(f.lines(), (V{" 0 strings length 12 ;", " 2 strings length 12 ;", "s1          ",
                          "s2          "}));
  TXWCAR(f.unit(), sets.stel, 7, 1, 1, 2049, err);
  EXPECT_NE(err.trimmed().find("POSITION: 120"), std::string::npos) << err.trimmed();
  err.blank_out();
  // These strings have 3000 characters, long enough for the 2049 asked for, so the refusal comes
  // from another check, with another position.
  CharArray wide(3000, {1});
  TXWCAR(f.unit(), wide, 1, 1, 1, 2049, err);
  EXPECT_NE(err.trimmed().find("POSITION: 130"), std::string::npos) << err.trimmed();
  err.blank_out();
  // Three strings from number 6 would end at 8, past the seventh and last.
  TXWCAR(f.unit(), sets.stel, 7, 6, 3, 12, err);
  EXPECT_NE(err.trimmed().find("POSITION: 160"), std::string::npos) << err.trimmed();
  // The refused calls wrote not even a size line.
  EXPECT_EQ(f.lines().size(), 4u);
}

}  // namespace
}  // namespace qm
