// Quoted elements against their sets (found, refused, stood for by a
// single-element set made once and declared a subset), index names made
// active, and names told apart as coefficients or variables.
#include "extras/element_index_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/direct_text_records.hpp"
#include "extras_fixture.hpp"

namespace qm::extrastest {
namespace {

// Exercises three lookups that turn names in a statement into numbers: ZPSCEN for quoted elements,
// ZPSMIX for index names and ZPSMCV for coefficient or variable names. The tests fill the tables
// by hand, call a lookup and read back its outputs, the tables and the captured screen. Failures
// show in two ways: a mistake in the statement prints a message and leaves err blank, while a full
// table or an unknown status sets err. Counters and tables carry over from one call to the next,
// so the order of calls within a test matters.
class ElementChecksTest : public ExtrasTest {
protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    tables(0, 40);
    ErrText e;
    KQUNIT("new", el2, e);
    unitio::open(el2, dir.path() + "/model.el2", unitio::Access::create, unitio::Form::direct,
                 12);
    // ZPSCEN gets no unit among its arguments, so the scratch file's unit is put into the shared
    // block before the first check.
    ZPXCOM::EL2UN = el2;
    store({"xwrite C(\"x\") ;"});
    sc = begin();
  }
  void TearDown() override {
    if (unitio::connected(el2)) unitio::close(el2, true);
    ExtrasTest::TearDown();
  }
  // A set with these elements on the element-name scratch file.
  int32_t add_set(const std::string& name, const char* status,
                  const std::vector<std::string>& elements) {
    const int32_t s = ++JVINC5::NUMST;
    JVINC5::STNM(s).assign(name);
    JVINC5::STELST(s).assign(status);
    JVINC5::STTP(s).assign("n");
    // Elements lie in consecutive records, so the address is taken before the loop moves nelnm.
    // From an empty file, REG with USA and EU gets ELAD 1 and SZUB 2 and leaves nelnm at 2. An
    // empty list writes no record and gives size 0.
    JVINC5::ELAD(s) = nelnm + 1;
    JVINC5::SZUB(s) = static_cast<int32_t>(elements.size());
    for (const auto& el : elements) ZPPTRC(el2, ++nelnm, Text<12>(el), err);
    return s;
  }
  std::string record(int32_t r) {
    Text<12> t;
    ZPGTRC(el2, r, t, err);
    return t.str();
  }
  void check(const std::string& el, int32_t set) {
    // Starting from -7 shows that a refusal really writes 0 to both outputs instead of leaving
    // them untouched.
    elpos = elset = -7;
    ZPSCEN(el, set, elpos, elset, 10, nelnm, sc, err);
  }

  int32_t el2 = 0;
  int32_t nelnm = 0;
  int32_t elpos = 0, elset = 0;
  StmtContext sc;
};

TEST_F(ElementChecksTest, ElementOfASetWithFixedElements) {
  const int32_t reg = add_set("REG", "f", {"USA", "EU"});
  check("usa", reg);
  EXPECT_EQ(elpos, 1);
  EXPECT_EQ(elset, reg);
  check("Eu", reg);
  EXPECT_EQ(elpos, 2);
  EXPECT_TRUE(ZPXCOM::PASSOK);
  check("japan", reg);
  EXPECT_EQ(elpos, 0);
  EXPECT_EQ(elset, 0);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(ZPXCOM::PASSOK);
  EXPECT_TRUE(printed(" Expected an element of the set 'REG'.")) << screen.out;
}

TEST_F(ElementChecksTest, RefusedStatuses) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"u", " No elements of the set 'REG' have been declared."},
      {"i", " Intertemporal elements of intertemporal sets are not"},
  };
  // One set serves all the cases; just its status letter changes between checks.
  const int32_t reg = add_set("REG", "u", {});
  for (const auto& [status, message] : cases) {
    // Without this, a message from the previous status could satisfy the next check. The output of
    // the last case, "i", is still there for the check after the loop.
    screen.out.clear();
    JVINC5::STELST(reg).assign(status);
    check("usa", reg);
    EXPECT_EQ(elpos, 0);
    EXPECT_EQ(elset, 0);
    EXPECT_TRUE(err.blank());
    EXPECT_TRUE(printed(message)) << screen.out;
  }
  EXPECT_TRUE(printed("allowed as arguments. See section 4.2.4 of KQD-2."));
  JVINC5::STELST(reg).assign("z");
  check("usa", reg);
  EXPECT_EQ(err.trimmed(), "E-Unexpected STELST");
  EXPECT_TRUE(printed("%% STELST(EXSETN)=z")) << screen.out;
}

TEST_F(ElementChecksTest, RunTimeSetGetsASingleElementSetOnce) {
  const int32_t s = add_set("S", "r", {"AAA"});
  const int32_t t = add_set("T", "p", {"BBB"});
  // Counts are noted before the check, so the assertions measure just what ZPSCEN adds.
  const int32_t sets = JVINC5::NUMST, subs = JVINC5::NUMSS, groups = JVINC5::NUMIG;
  check("brazil", s);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const int32_t b = sets + 1;
  // The position is that in the new set S@brazil, whose one element is number 1, and not a
  // position in S.
  EXPECT_EQ(elpos, 1);
  EXPECT_EQ(elset, b);
  EXPECT_EQ(JVINC5::NUMST, sets + 1);
  EXPECT_EQ(JVINC5::STNM(b).trimmed(), "S@brazil");
  // The name fills a 12-character field in the label: the 8 characters of S@brazil and 4 blanks.
  EXPECT_EQ(JVINC5::STLB(b).trimmed(), "Set S@brazil    for element brazil");
  EXPECT_EQ(JVINC5::STELST(b).str(), "f");
  EXPECT_EQ(JVINC5::SZUB(b), 1);
  EXPECT_EQ(JVINC5::STTP(b).str(), "n");
  EXPECT_EQ(JVINC5::ELAD(b), nelnm);
  // AAA and BBB took records 1 and 2, so the new element is record 3 and ZPSCEN has moved the
  // caller's counter.
  EXPECT_EQ(nelnm, 3);
  EXPECT_EQ(record(3), "brazil      ");
  EXPECT_EQ(JVINC5::STISCN(b), -1);
  EXPECT_EQ(JVINC5::STIEIN(b), 0);
  ASSERT_EQ(JVINC5::NUMSS, subs + 1);
  EXPECT_EQ(JVINC5::SSLTSN(subs + 1), b);
  EXPECT_EQ(JVINC5::SSBGSN(subs + 1), s);
  EXPECT_EQ(JVINC5::SSENFN(subs + 1), 0);
  // One check opens two groups, the set's before the subset's, since the subset declaration refers
  // to the new set by number.
  ASSERT_EQ(JVINC5::NUMIG, groups + 2);
  EXPECT_EQ(JVINC5::IGTP(groups + 1).str(), "st");
  EXPECT_EQ(JVINC5::IGTP(groups + 2).str(), "ss");
  EXPECT_TRUE(ZPXCOM::PASSOK);

  // Again, any case: found inside s, nothing added.
  check("BRAZIL", s);
  EXPECT_EQ(elset, b);
  EXPECT_EQ(JVINC5::NUMST, sets + 1);
  EXPECT_EQ(JVINC5::NUMSS, subs + 1);
  EXPECT_EQ(JVINC5::NUMIG, groups + 2);
  // For another run-time set only the subset declaration is added.
  check("brazil", t);
  // The set made for S is reused for T, so neither the set table nor the element file grows.
  EXPECT_EQ(elset, b);
  EXPECT_EQ(JVINC5::NUMST, sets + 1);
  ASSERT_EQ(JVINC5::NUMSS, subs + 2);
  EXPECT_EQ(JVINC5::SSBGSN(subs + 2), t);
  EXPECT_EQ(JVINC5::IGTP(JVINC5::NUMIG).str(), "ss");
  EXPECT_EQ(nelnm, 3);
}

TEST_F(ElementChecksTest, ChainOfSubsetsFindsTheSetInsideABiggerOne) {
  const int32_t big = add_set("BIG", "r", {});
  const int32_t mid = add_set("MID", "r", {});
  check("x", mid);
  // Kept aside because the next check overwrites elset.
  const int32_t b = elset;
  ++JVINC5::NUMSS;
  JVINC5::SSLTSN(JVINC5::NUMSS) = mid;
  JVINC5::SSBGSN(JVINC5::NUMSS) = big;
  const int32_t subs = JVINC5::NUMSS;
  check("X", big);
  EXPECT_EQ(elset, b);
  EXPECT_EQ(JVINC5::NUMSS, subs) << "S@x lies inside BIG through MID";
}

TEST_F(ElementChecksTest, TakenNamesGetNumberedNames) {
  const int32_t s = add_set("S", "C", {});
  // Differs from S@brazil in case alone, yet blocks that name, so the numbered form S@xxxx1 is
  // used.
  add_set("s@BRAZIL", "f", {"other"});
  check("brazil", s);
  EXPECT_EQ(JVINC5::STNM(elset).trimmed(), "S@xxxx1");
  for (int32_t k = 2; k <= 9; ++k) add_set("S@xxxx" + std::to_string(k), "f", {"o"});
  // With S@xxxx1 to S@xxxx9 taken, a free plain name is still preferred; the numbers matter just
  // on a clash.
  check("peru", s);
  EXPECT_EQ(JVINC5::STNM(elset).trimmed(), "S@peru");
  add_set("S@chile", "u", {});
  check("chile", s);
  // S@xxxx1 .. S@xxxx9 are taken.
  EXPECT_EQ(JVINC5::STNM(elset).trimmed(), "S@xxx10");
  // A long element name is cut to 12 characters in the set name.
  check("abcdefghijk", s);
  // "S@" and 10 letters fill the 12 characters; the element record still holds all 11 letters.
  EXPECT_EQ(JVINC5::STNM(elset).str(), "S@abcdefghij");
  EXPECT_EQ(record(JVINC5::ELAD(elset)), "abcdefghijk ");
}

TEST_F(ElementChecksTest, CapacityOfTheSetTable) {
  const int32_t s = add_set("S", "r", {});
  // The count is set to the capacity instead of adding that many sets, so the next new set has no
  // room.
  JVINC5::NUMST = JVINC5::MMNST;
  JVINC5::STELST(JVINC5::NUMST).assign("u");
  check("brazil", s);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("MMNST")) << screen.out;
}

// --- index names --------------------------------------------------------------

class IndexCheckTest : public ExtrasTest {
protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    store({"xwrite (all,c,COM) C(c) ;"});
    sc = begin();
  }
  void mix(const std::string& name) {
    // The true length travels beside the padded text, so a 13-character name can be told from one
    // of 12.
    Text<80> t(name);
    ZPSMIX(t, static_cast<int32_t>(name.size()), 5, no, innames, nin, act, sc, err);
  }
  CharArray innames = CharArray(12, {Dim(100)});
  int32_t nin = 0, no = 0;
  ActiveIndices act;
  StmtContext sc;
};

TEST_F(IndexCheckTest, IndexNumbersLastThroughThePass) {
  mix("c");
  EXPECT_EQ(no, 1);
  mix("r");
  EXPECT_EQ(no, 2);
  EXPECT_EQ(act.TPINSK, 2);
  EXPECT_EQ(act.INSKNM(2).trimmed(), "r");
  EXPECT_TRUE(ZPXCOM::PASSOK);
  // Empties the stack of active indices but not innames and nin, so R finds number 2 again, now at
  // stack position 1.
  act.TPINSK = 0;  // the next statement
  mix("R");
  EXPECT_EQ(no, 2);
  EXPECT_EQ(act.INSKNO(1), 2);
  mix("r");
  EXPECT_TRUE(printed(" Index is already active.")) << screen.out;
  // The repeated index is reported and stacked all the same, which makes two entries.
  EXPECT_EQ(act.TPINSK, 2);
  EXPECT_TRUE(err.blank());
}

TEST_F(IndexCheckTest, BadNamesAreReportedAndStillActive) {
  mix("1c");
  EXPECT_TRUE(printed(" Index names must begin with a letter."));
  EXPECT_EQ(act.TPINSK, 1);
  mix("abcdefghijklm");
  EXPECT_TRUE(printed(" Indices are limited to 12 characters.")) << screen.out;
  EXPECT_EQ(act.INSKNM(2).str(), "abcdefghijkl");
  EXPECT_FALSE(ZPXCOM::PASSOK);
  EXPECT_TRUE(err.blank());
}

TEST_F(IndexCheckTest, CapacitiesOfTheTables) {
  // Seven active indices fit; the eighth overflows the stack.
  for (int32_t k = 1; k <= 7; ++k) mix("i" + std::to_string(k));
  EXPECT_TRUE(err.blank());
  mix("i8");
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("MMINSK"));
  // The old error must go, or the second overflow could pass on the text left by the first.
  err.blank_out();
  act.TPINSK = 0;
  // Marks the 100-entry name table as full while the stack is empty, so this error comes from the
  // other limit.
  nin = 100;
  mix("new");
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("MMNIN declared locally in ZVPEAC")) << screen.out;
}

TEST(NameLookup, CoefficientBeforeVariable) {
  CharArray cs(12, {Dim(3)}), vc(15, {Dim(3)});
  cs(1).assign("A");
  cs(2).assign("XY");
  // XY is coefficient 2 and also variable 1; the lookup must answer "c" and 2.
  vc(1).assign("xy");
  vc(2).assign("p");
  ErrText err;
  bool found = false;
  Text<1> kind;
  int32_t pos = -1;
  ZPSMCV("xy", found, kind, pos, 2, cs, 2, vc, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(kind.str(), "c");
  EXPECT_EQ(pos, 2);
  ZPSMCV("P", found, kind, pos, 2, cs, 2, vc, err);
  EXPECT_EQ(kind.str(), "v");
  EXPECT_EQ(pos, 2);
  ZPSMCV("none", found, kind, pos, 2, cs, 2, vc, err);
  EXPECT_FALSE(found);
  // The answers "v" and 2 from the lookup before must be replaced by a blank and 0.
  EXPECT_EQ(kind.str(), " ");
  EXPECT_EQ(pos, 0);
}

}  // namespace
}  // namespace qm::extrastest
