// The comparison of an old closure file's variables with the model's, and
// the complement of a component list.
#include "closure/old_file_variables.hpp"

#include "closure_fixture.hpp"

namespace qm::closuretest {
namespace {

class OldFileVariables : public ClosureTest {
protected:
  std::string compat(const std::vector<std::string>& old, const std::vector<int32_t>& osizes) {
    out().clear();
    const CharArray names = names15({"pop", "qo", "Tm"}), onames = names15(old);
    const std::vector<int32_t> sizes = {2, 6, 4};
    Text<2> result;
    COMPAT(3, names, cview(sizes), static_cast<int32_t>(old.size()), onames, cview(osizes),
           "Equations", "old.en4", "e", result, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    return result.str();
  }
};

TEST_F(OldFileVariables, SameVariablesInAnotherCaseMatch) {
  EXPECT_EQ(compat({"POP", "Qo", "tm"}, {2, 6, 4}), "ok");
  EXPECT_EQ(out(), "");
}

TEST_F(OldFileVariables, OneVariableMoreReportsBothCountsAndComparesNoNames) {
  EXPECT_EQ(compat({"x", "y", "z", "w"}, {2, 6, 4, 1}), "no");
  for (const char* l : {"  ??ERROR reading old economic environment.",
                        " Some information on the old file 'old.en4'",
                        " is incompatible with the corresponding",
                        " information on the original 'Equations' file.",
                        " The 'Equations' file shows the model has 3 vector variables",
                        "  but the information on old file 'old.en4'",
                        " is that there are 4 vector variables."})
    EXPECT_TRUE(printed(l)) << l << "\n" << out();
  EXPECT_FALSE(printed("name")) << out();
}

TEST_F(OldFileVariables, TheFirstDifferenceIsReported) {
  // The second name differs (its size too): the name is reported.
  EXPECT_EQ(compat({"pop", "qx", "tm"}, {2, 5, 4}), "no");
  EXPECT_TRUE(printed(" The 'Equations' file indicates that variable number 2\n  has name 'qo'\n"
                      "   but the information on old file 'old.en4'\n  is that its name is 'qx'."))
      << out();
  EXPECT_FALSE(printed("length"));
  // Names alike, the third size differs.
  EXPECT_EQ(compat({"pop", "qo", "tm"}, {2, 6, 5}), "no");
  EXPECT_TRUE(printed(" The 'Equations' file indicates that variable 'Tm'\n  has length 4\n"
                      "   but the information on old file 'old.en4'\n  is that its length is 5"))
      << out();
  // A name that agrees only in its first characters.
  EXPECT_EQ(compat({"pop", "qo", "tmx"}, {2, 6, 4}), "no");
  // A byte of the old name changed to one that prints as nothing: shown as
  // "?" (the two names had looked the same).
  EXPECT_EQ(compat({"pop", "qo\xA0", "tm"}, {2, 6, 4}), "no");
  EXPECT_TRUE(printed("  is that its name is 'qo?'.")) << out();
}

TEST_F(OldFileVariables, ComplementOfAPointerForm) {
  // v1 5 components, 2 and 4 given; v2 all given; v3 none; v4 1 of 3.
  const std::vector<int32_t> sizes = {5, 2, 3, 3};
  const List given = make_list(sizes, {{2, 4}, {1, 2}, {}, {3}}, 10);
  List comp(4, 10);
  comp.t = 7;
  std::vector<int32_t> work(5, 9);
  ChoiceList res{comp.c(), comp.t, comp.l()};
  OPPTR(4, cview(sizes), ConstChoiceList{given.cc(), given.t, given.cl()}, 10, view(work), res, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  comp.t = res.T;
  EXPECT_EQ(comp.counts, (std::vector<int32_t>{3, 0, 3, 2}));
  EXPECT_EQ(comp.used(), (std::vector<int32_t>{1, 3, 5, 1, 2}));
}

TEST_F(OldFileVariables, ComplementErrors) {
  const std::vector<int32_t> sizes = {5};
  std::vector<int32_t> work(5, 0);
  {
    // A repeated number: one complement entry too many.
    List given(1, 10);
    given.counts = {2};
    given.list = {2, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    given.t = 2;
    List comp(1, 10);
    ChoiceList res{comp.c(), 0, comp.l()};
    OPPTR(1, cview(sizes), ConstChoiceList{given.cc(), given.t, given.cl()}, 10, view(work), res,
          err);
    EXPECT_EQ(err.trimmed(), "E-addition check failed");
  }
  {
    ErrText e;
    const List given = make_list(sizes, {{2, 4}}, 10);
    List comp(1, 2);
    ChoiceList res{comp.c(), 0, comp.l()};
    OPPTR(1, cview(sizes), ConstChoiceList{given.cc(), given.t, given.cl()}, 2, view(work), res, e);
    EXPECT_EQ(e.trimmed(), "E-Parameter value problem");
    EXPECT_TRUE(printed("(Parameter problem with 'MMLIST'.)")) << out();
  }
}

}  // namespace
}  // namespace qm::closuretest
