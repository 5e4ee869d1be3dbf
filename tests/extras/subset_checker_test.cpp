// The SUBSET checker and its front end: the checks against the set tables
// and the earlier declarations, the rows counted, and the action written
// with the map start it moves.
#include "extras/subset_checker.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "exs_reader.hpp"
#include "extras/front_end_subset.hpp"
#include "files/record_layout.hpp"
#include "statement_checks_fixture.hpp"

namespace qm::extrastest {
namespace {

// Statements are checked here against a small table of sets built in SetUp. A test hands one
// statement to run, which notes the row count in numss0 and calls ZVPESS; counted then compares
// NUMSS with that note, and codes reads back what reached the unit exsun. Two tests call ZPSSS
// directly, to see the results it leaves in STMTOK and newss. Calling SetUp again inside a test
// rebuilds the sets and the map start for the next statement.
class SubsetCheckerTest : public StatementChecksTest {
protected:
  void SetUp() override {
    StatementChecksTest::SetUp();
    KQUNIT("new", exsun, err);
    ASSERT_EQ(records::open(exsun, dir.path() + "/model.exs", unitio::Access::create), 0);
    numfl = 1;
    JVINC5::FLLNAM(1).assign("input");
    JVINC5::FLTYP(1).assign("old");
    JVINC5::FLFM(1).assign("h");
    big = add_set("BIG", "f", {"a", "b", "C", "d", "e", "f", "g"});
    three = add_set("THREE", "f", {"a", "x", "y"});
    unk = add_set("UNK", "u", {});
    // UNK has no elements, only this size of 4, and the size is what moves the map start when UNK
    // is the small set of a BY_NUMBERS statement.
    JVINC5::SZUB(unk) = 4;
    unk2 = add_set("UNK2", "u", {});
    it = add_set("IT", "f", {"c", "d", "f"});
    // Type "i" makes a set intertemporal. IT, IT2 and BIGI share it, so they can be paired with
    // each other but are refused against sets of the other type.
    JVINC5::STTP(it).assign("i");
    it2 = add_set("IT2", "f", {"e", "f", "g"});
    JVINC5::STTP(it2).assign("i");
    bigi = add_set("BIGI", "f", {"a", "b", "C", "d", "e", "f", "g"});
    JVINC5::STTP(bigi).assign("i");
    // The row after the last subset holds the place where the next map starts. From 20, a small
    // set of three elements moves it to 23 and one of size 4 to 24.
    JVINC5::SSMPST(JVINC5::NUMSS + 1) = 20;
  }
  void run(const std::string& stmt) {
    statement(stmt);
    // Has to be noted before ZVPESS runs, as counted measures the new row against it.
    numss0 = JVINC5::NUMSS;
    ZPXCOM::NSSBEF = JVINC5::NUMSS;
    ZVPESS(exsun, numfl, sc, hasxtr, err);
    // A refused statement is reported on the screen and does not make err fatal, so this catches
    // internal failures only. The ASSERT returns from run, not from the test that called it.
    ASSERT_FALSE(isfatal(err)) << stmt << err.trimmed();
  }
  // Gives the first two characters of each line on the unit, each followed by a blank, so three
  // accepted subsets read "ss ss ss ".
  std::string codes() {
    EXPECT_EQ(records::rewind(exsun), 0);
    ExsReader r(exsun);
    std::istringstream in(r.all());
    std::string line, out;
    while (std::getline(in, line)) out += line.substr(0, 2) + " ";
    return out;
  }
  bool counted() const { return JVINC5::NUMSS == numss0 + 1; }
  int32_t exsun = 0, numfl = 1, hasxtr = 0, numss0 = 0;
  int32_t big = 0, bigi = 0, three = 0, unk = 0, unk2 = 0, it = 0, it2 = 0;
};

TEST_F(SubsetCheckerTest, SoundSubsetIsCountedWithItsActionAndMap) {
  run("xsubset scom is subset of big ;");  // "food" is not in BIG
  EXPECT_FALSE(counted());
  SetUp();
  run("xsubset (by_elements) it2 is subset of bigi ;");
  ASSERT_TRUE(counted()) << screen.out;
  const int32_t k = JVINC5::NUMSS;
  EXPECT_EQ(JVINC5::SSLTSN(k), it2);
  EXPECT_EQ(JVINC5::SSBGSN(k), bigi);
  // IT2 has the elements e, f and g, so the map start goes from 20 to 23.
  EXPECT_EQ(JVINC5::SSMPST(k + 1), 23);
  EXPECT_EQ(hasxtr, 1);
  EXPECT_EQ(codes(), "ss ");
}

TEST_F(SubsetCheckerTest, ByNumbersReadsTheElementFileAndHeader) {
  run(R"(xsubset (by_numbers) unk is subset of big read element numbers from file input header "SNUM" ;)");
  ASSERT_TRUE(counted()) << screen.out;
  const int32_t k = JVINC5::NUMSS;
  // The file is stored by its number: "input" is logical file 1 in SetUp.
  EXPECT_EQ(JVINC5::SSENFN(k), 1);
  EXPECT_EQ(JVINC5::SSENHD(k).trimmed(), "SNUM");
  EXPECT_EQ(JVINC5::SSMPST(k + 1), 24);
  EXPECT_EQ(codes(), "ss ");
}

TEST_F(SubsetCheckerTest, RefusalsAreNotCountedAndWriteNothing) {
  struct Case {
    const char* stmt;
    const char* message;
    // How often the message must appear. THREE has a, x and y, and BIG lacks x and y, so that
    // refusal is printed twice, once for each missing element.
    int times;
  } cases[] = {
      {"xsubset unk is subset of big ;", " Cannot be a subset (BY_ELEMENTS) as no elements", 1},
      {R"(xsubset (by_numbers) three is subset of big read element numbers from file input header "SNUM" ;)",
       " Cannot be 'BY_NUMBERS' as both sets have elements specified.", 1},
      {R"(xsubset (by_numbers) it is subset of unk read element numbers from file input header "SNUM" ;)",
       " Intertemporal sets are not allowed in SUBSET (BY_NUMBERS).", 1},
      {"xsubset three is subset of big ;", "of the first set is not in this set.", 2},
      {"xsubset three is subset of it2 ;", "are of different types; one is", 1},
      {"xsubset it2 is subset of it ;", " Element 'e' of the first set is not in this set.", 1},
      {"xsubset it is subset of com ;", "are of different types; one is", 1},
      {"xsubset scom is subset of com ;", " This subset declaration has been made before.", 1},
      {"xsubset (by_numbers) unk is subset of big ;", " Expecting 'READ'.", 1},
      {R"(xsubset unk2 is subset of unk read)", " Cannot be a subset (BY_ELEMENTS)", 2},
      {"xsubset (by_elements) ( scom is subset of com ;", " Expecting name of the small set.", 1},
      {"xsubset (by_what) scom is subset of com ;",
       " Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS).", 1},
      {"xsubset scom is subset of nosuch ;", " Unknown set.", 1},
      {"xsubset scom is part of com ;", " Expecting 'SUBSET'.", 1},
  };
  for (const Case& c : cases) {
    SetUp();
    hasxtr = 0;
    statement(c.stmt);
    numss0 = JVINC5::NUMSS;
    // No row has the number -5, so finding it unchanged afterwards shows that a refused statement
    // gave out no row.
    int32_t eotf = 0, newss = -5, elfile = 0;
    Text<1> kind;
    Text<4> elhead;
    ZPSSS(eotf, numfl, newss, kind, elfile, elhead, sc, err);
    ASSERT_FALSE(isfatal(err)) << c.stmt << err.trimmed();
    EXPECT_FALSE(ZPXCOM::STMTOK) << c.stmt;
    EXPECT_FALSE(counted()) << c.stmt;
    EXPECT_EQ(newss, -5) << c.stmt;
    EXPECT_EQ(count(c.message), c.times) << c.stmt << "\n" << screen.out;
  }
}

// A gap means that neighbouring elements of the small set are not neighbours in the big one: d and
// f stand at 4 and 6, with e between them.
TEST_F(SubsetCheckerTest, IntertemporalGapOnlyWhenPositionsAreNotConsecutive) {
  // IT has c, d, f: positions 3, 4, 6 in BIGI (names compared without case).
  statement("xsubset it is subset of bigi ;");
  int32_t eotf = 0, newss = 0, elfile = 0;
  Text<1> kind;
  Text<4> elhead;
  ZPSSS(eotf, numfl, newss, kind, elfile, elhead, sc, err);
  EXPECT_EQ(count(" This intertemporal set has a gap in its elements."), 1) << screen.out;
  SetUp();
  statement("xsubset it2 is subset of bigi ;");  // 5, 6, 7
  ZPSSS(eotf, numfl, newss, kind, elfile, elhead, sc, err);
  EXPECT_TRUE(ZPXCOM::STMTOK) << screen.out;
  EXPECT_EQ(count("gap"), 0);
}

// A in B and B in BIG already imply A in BIG, yet the third statement still gets its own row and
// its own record.
TEST_F(SubsetCheckerTest, ConsequenceOfEarlierDeclarationsIsInformationOnly) {
  const int32_t a = add_set("A", "f", {"a"});
  const int32_t b = add_set("B", "f", {"a", "b"});
  run("xsubset a is subset of b ;");
  ASSERT_TRUE(counted()) << screen.out;
  run("xsubset b is subset of big ;");
  ASSERT_TRUE(counted()) << screen.out;
  // Drops the output of the first two statements, so the messages looked for below can only come
  // from the third.
  screen.out.clear();
  run("xsubset a is subset of big ;");
  EXPECT_TRUE(counted()) << screen.out;
  EXPECT_TRUE(printed("Declaration of 'A' as a SUBSET of 'BIG'.")) << screen.out;
  EXPECT_TRUE(printed("%% Information only."));
  EXPECT_TRUE(printed("This subset relation is a consequence of earlier subset declarations."));
  EXPECT_EQ(JVINC5::SSLTSN(JVINC5::NUMSS), a);
  EXPECT_NE(b, 0);
  EXPECT_EQ(codes(), "ss ss ss ");
}

}  // namespace
}  // namespace qm::extrastest
