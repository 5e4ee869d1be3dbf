// Check-on-read: labels of a real array compared with the model's names,
// sets and elements, at the levels of the check-on-read code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/check_on_read.hpp"
#include "data_fixture.hpp"
#include "runctl/line_output.hpp"

namespace qm::datatest {
namespace {

// The model: COM {agric, manuf}, REG {north, south}, TIME {t1}, and COM2
// whose element names are not known.
class CheckOnReadTest : public DataFilesTest {
protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    const std::vector<std::pair<std::string, std::vector<std::string>>> sets = {
        {"COM", {"agric", "manuf"}}, {"REG", {"north", "south"}}, {"TIME", {"t1"}}, {"COM2", {"x", "y"}}};
    STNM.allocate(12, {Dim(4)});
    STELST.allocate(1, {Dim(4)});
    SSZ.allocate({Dim(4)});
    ELAD.allocate({Dim(4)});
    STEL.allocate(12, {Dim(7)});
    int32_t at = 1;
    for (int32_t i = 1; i <= 4; ++i) {
      STNM(i).assign(sets[static_cast<size_t>(i - 1)].first);
      STELST(i).assign(i == 4 ? "u" : "k");
      SSZ(i) = static_cast<int32_t>(sets[static_cast<size_t>(i - 1)].second.size());
      ELAD(i) = at;
      for (const std::string& e : sets[static_cast<size_t>(i - 1)].second) STEL(at++).assign(e);
    }
    elist.allocate(12, {Dim(20)});
  }

  // File labels: the coefficient name, and per argument "set" (whole set,
  // its names listed) or "set=element" (a single element).
  void labels(const std::string& coef, const std::vector<std::string>& args,
              const std::vector<std::vector<std::string>>& names = {}) {
    f = FileLabels();
    f.complete = true;
    f.elnames = true;
    f.coefname = coef;
    f.acdim = static_cast<int32_t>(args.size());
    int32_t at = 1;
    for (int32_t j = 1; j <= f.acdim; ++j) {
      const std::string& a = args[static_cast<size_t>(j - 1)];
      const size_t eqpos = a.find('=');
      f.owners[j - 1] = j;
      f.setnames(j).assign(a.substr(0, eqpos));
      if (eqpos != std::string::npos) {
        f.stelst(j).assign("e");
        f.elpos[j - 1] = at;
        elist(at++).assign(a.substr(eqpos + 1));
        continue;
      }
      const auto& list = j <= static_cast<int32_t>(names.size()) && !names[static_cast<size_t>(j - 1)].empty()
                             ? names[static_cast<size_t>(j - 1)]
                             : default_names(a);
      f.stelst(j).assign(list.empty() ? "u" : "k");
      f.elpos[j - 1] = list.empty() ? 0 : at;
      f.setsizes[j - 1] = static_cast<int32_t>(list.size());
      for (const std::string& e : list) elist(at++).assign(e);
    }
  }
  std::vector<std::string> default_names(const std::string& set) const {
    for (int32_t i = 1; i <= 3; ++i) {
      if (STNM(i).trimmed() != set) continue;
      std::vector<std::string> v;
      for (int32_t k = 1; k <= SSZ(i); ++k) v.push_back(STEL(ELAD(i) + k - 1).trimmed());
      return v;
    }
    return {};
  }
  void check(const char* code, const char* name, std::vector<int32_t> sets,
             std::vector<int32_t> elements = {}) {
    elements.resize(sets.size(), 0);
    ExpectedCoefficient ex{name, static_cast<int32_t>(sets.size()), sets.data(), elements.data()};
    ModelSetTables t{4, STNM, SSZ, STELST, ELAD, STEL};
    err.blank_out();
    out.clear();
    KQWRN("st", 0);
    ZVCSE(code, "D004", ex, t, f, 20, elist, err);
  }
  int32_t warnings() {
    int32_t n = 0;
    KQWRN("hm", n);
    return n;
  }
  void expect_fatal(const std::string& kind) {
    EXPECT_EQ(err.trimmed(), "E:Check-on-read fatal error");
    EXPECT_TRUE(shows("(" + kind + " information mismatch reading from header 'D004')")) << out;
    EXPECT_TRUE(shows(" To turn off check-on-read, see KQD-3 section 4.4.")) << out;
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVCSE)"));
  }
  void expect_warning(const std::string& kind) {
    EXPECT_EQ(err.trimmed(), "W-Check-on-read warning (see KQD-3, section 4.4)");
    EXPECT_TRUE(shows("(%%WARNING. " + kind + " info mismatch reading from header 'D004')")) << out;
    EXPECT_EQ(warnings(), 1);
  }

  CharArray STNM, STELST, STEL, elist;
  Array<int32_t> SSZ, ELAD;
  FileLabels f;
};

TEST_F(CheckOnReadTest, MatchingLabelsPassSilentlyAtEveryLevel) {
  labels("VIFA", {"com", "REG"});  // case never matters
  for (const char* code : {"fffy", "fffn", "wwwn", "wwwy", "nnnn"}) {
    check(code, "vifa", {1, 2});
    EXPECT_TRUE(err.blank()) << code << " " << err.trimmed();
    EXPECT_TRUE(out.empty()) << code << out;
  }
  // Without a set-information record nothing is compared.
  labels("OTHER", {"XX", "YY"});
  f.complete = f.elnames = false;
  check("fffy", "VIFA", {1, 2, 3});
  EXPECT_TRUE(err.blank());
}

TEST_F(CheckOnReadTest, SetMismatchIsFatalOrOnlyAWarningByItsLevel) {
  labels("VIFA", {"COM", "COM"});
  check("fwnn", "VIFA", {1, 2});
  EXPECT_TRUE(shows("\n%% Set at argument 2 on file is 'COM' but expected 'REG'.")) << out;
  expect_fatal("Set");
  EXPECT_EQ(warnings(), 0);

  check("wwwn", "VIFA", {1, 2});
  expect_warning("Set");
  EXPECT_FALSE(printed("Set at argument")) << out;  // no detailed message for a warning
}

TEST_F(CheckOnReadTest, SetsAreCheckedBeforeTheCoefficientName) {
  labels("VDFA", {"COM", "COM"});
  check("fffn", "VIFA", {1, 2});
  expect_fatal("Set");
  EXPECT_FALSE(printed("Coefficient name on file"));
  labels("VDFA", {"COM", "REG"});
  check("fffn", "VIFA", {1, 2});
  EXPECT_TRUE(shows("\n%% Coefficient name on file is 'VDFA' but expected 'VIFA'.")) << out;
  expect_fatal("Coefficient");
  check("wwfn", "VIFA", {1, 2});  // a fatal name level wins over warning levels
  expect_fatal("Coefficient");
  check("ffwn", "VIFA", {1, 2});
  expect_warning("Coefficient");
}

TEST_F(CheckOnReadTest, OneElementSetsAndSingleElementsDropOutsideExactMode) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"COM", "REG"}, {"COM", "REG", "TIME=t1"}, {"COM", "REG", "TIME"}}) {
    labels("C", args);
    check("fffn", "C", {1, 2, 3});
    EXPECT_TRUE(err.blank()) << args.size() << " " << err.trimmed();
  }
  labels("C", {"COM", "REG"});
  check("fnny", "C", {1, 2, 3});
  EXPECT_TRUE(shows("\n%% Number of arguments on file is 2, expected 3.")) << out;
  expect_fatal("Number of arguments");
  // A single element of the file where the model takes the element.
  labels("C", {"COM=manuf", "REG"});
  check("fffn", "C", {1, 2}, {2, 0});
  EXPECT_TRUE(err.blank()) << err.trimmed();
}

TEST_F(CheckOnReadTest, ElementsAreComparedWhereBothSidesKnowThem) {
  labels("C", {"COM", "REG"}, {{"agric", "manu"}});
  check("nfnn", "C", {1, 2});
  EXPECT_TRUE(shows("\n%% Element number 2 in set at argument 1 on file\n  is 'manu' but expected 'manuf'.")) << out;
  EXPECT_TRUE(shows("(Set is 'COM'.)"));
  expect_fatal("Element");
  check("nwnn", "C", {1, 2});
  expect_warning("Element");
  // COM2's names are not known in the model: nothing to compare.
  labels("C", {"COM2"}, {{"p", "q"}});
  check("fffn", "C", {4});
  EXPECT_TRUE(err.blank()) << err.trimmed();
}

TEST_F(CheckOnReadTest, SingleElementsInExactMode) {
  labels("C", {"COM=agric", "REG"});
  check("ffny", "C", {1, 2}, {2, 0});
  EXPECT_TRUE(shows("\n%% Element at argument 1 on file is 'agric' but\n  expected 'manuf'.")) << out;
  expect_fatal("Element");
  labels("C", {"COM", "REG"});
  check("fwny", "C", {1, 2}, {2, 0});
  EXPECT_TRUE(shows("\n%% Found set 'COM' at argument 1 on file but\n  expected element 'manuf'.")) << out;
  expect_fatal("Set/Element");
  labels("C", {"COM=agric", "REG"});
  check("wfny", "C", {1, 2});
  EXPECT_TRUE(shows("\n%% Found element 'agric' at argument 1 on file but\n  expected set 'COM'.")) << out;
  expect_fatal("Set/Element");
}

TEST_F(CheckOnReadTest, UnknownSetOnTheFileEndsByTheSetLevel) {
  labels("C", {"COM", "AREA"});
  check("fnnn", "C", {1, 2});
  EXPECT_TRUE(shows("\n %% Unexpected set 'AREA' on the file.")) << out;
  expect_fatal("Set");
  check("wnnn", "C", {1, 2});
  expect_warning("Set");
  check("nnnn", "C", {1, 2});  // not checked at all
  EXPECT_TRUE(err.blank());
  // A fatal check of another aspect still stops the read first.
  check("wnfn", "D", {1, 2});
  expect_fatal("Coefficient");
}

TEST_F(CheckOnReadTest, MissingFileArgumentIsASetMismatch) {
  labels("C", {"COM"});
  check("fnnn", "C", {1, 2});
  EXPECT_TRUE(shows("\n%% No set at argument 2 on file but expected 'REG'.")) << out;
  expect_fatal("Set");
}

TEST_F(CheckOnReadTest, PositionsFromTheFileAreCheckedBeforeUse) {
  labels("C", {"COM", "REG"});
  f.elpos[1] = 21;  // REG's names would lie past the list of 20
  check("nfnn", "C", {1, 2});
  EXPECT_EQ(err.trimmed(), "E-Damaged set information on file");
  labels("C", {"COM", "REG"});
  f.owners[0] = 2;  // a serving argument after the argument itself
  check("fnnn", "C", {1, 2});
  EXPECT_EQ(err.trimmed(), "E-Damaged set information on file");
  EXPECT_TRUE(shows("\n (The set information at header 'D004' is damaged.)")) << out;
}

// A record whose element-names flag is false carries the set names and
// sizes but no names, and the reader leaves the serving indices and the
// positions unset: the sets and elements are not compared, the coefficient
// name still is.
TEST_F(CheckOnReadTest, WithoutElementNamesOnlyTheCoefficientNameIsCompared) {
  const auto unnamed = [this](const std::string& coef, const std::vector<std::string>& args) {
    labels(coef, args);
    f.elnames = false;
    for (int32_t j = 0; j < 7; ++j) f.owners[j] = f.elpos[j] = 0;
  };
  for (const char* code : {"fffy", "fffn", "wwwn"}) {
    unnamed("VIFA", {"COM", "REG"});
    check(code, "VIFA", {1, 2});
    EXPECT_TRUE(err.blank()) << code << " " << err.trimmed() << out;
    unnamed("VIFA", {"REG", "OTHER", "COM"});  // other sets, and one too many
    check(code, "VIFA", {1, 2});
    EXPECT_TRUE(err.blank()) << code << " " << err.trimmed() << out;
  }
  unnamed("VDFA", {"COM", "REG"});
  check("fffn", "VIFA", {1, 2});
  EXPECT_TRUE(shows("\n%% Coefficient name on file is 'VDFA' but expected 'VIFA'.")) << out;
  expect_fatal("Coefficient");
}

}  // namespace
}  // namespace qm::datatest
