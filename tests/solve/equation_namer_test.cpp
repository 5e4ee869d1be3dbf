// KQEQN1 over the tiny case of the model instance: every row of the
// condensed system is named as its equation's name followed by the
// elements of the row's arguments (first argument varying fastest), with
// the model's set, element and equation tables joined as the main program
// joins them; without joined tables the namer is an internal error.  The
// Newton-correction report over the tiny case's condensed variables: the
// instance has no "$del_Newton".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "model/catalogue.hpp"
#include "runctl/errstr.hpp"
#include "solve/equation_namer.hpp"
#include "solve/equation_reports.hpp"
#include "synthetic_data.hpp"

namespace qm::solvetest {
namespace {

class TinyRowNames : public ::testing::Test {
 protected:
  void SetUp() override {
    instance::CaseDef c;
    ASSERT_TRUE(instance::preset_case("tiny", c));
    ASSERT_EQ(instance::generate(c, db), "");
    const int32_t nsets = static_cast<int32_t>(catalogue::sets().size());
    stelst.allocate(1, {nsets});
    ssz.allocate({nsets});
    int64_t nel = 0;
    for (int32_t k = 1; k <= nsets; ++k) nel += db.size[static_cast<size_t>(k)];
    stel.allocate(12, {nel});
    int64_t at = 0;
    for (int32_t k = 1; k <= nsets; ++k) {
      stelst(k).assign("k");
      ssz(k) = db.size[static_cast<size_t>(k)];
      for (const std::string& e : db.names[static_cast<size_t>(k)]) stel(++at).assign(e);
    }
    const auto& eqs = catalogue::equations();
    const int32_t neq = static_cast<int32_t>(eqs.size());
    enames.allocate(20, {neq});
    estat.allocate(1, {neq});
    enin.allocate({neq});
    int32_t nargs = 0;
    for (const auto& e : eqs) nargs += static_cast<int32_t>(e.sets.size());
    estn.allocate({std::max(nargs, 1)});
    int32_t p = 0;
    for (int32_t k = 1; k <= neq; ++k) {
      const catalogue::Equation& e = eqs[static_cast<size_t>(k - 1)];
      enames(k).assign(e.name);
      estat(k).assign(std::string(1, e.status));
      enin(k) = static_cast<int32_t>(e.sets.size());
      for (int32_t s : e.sets) estn(++p) = s;
    }
    sets = {&stelst, ssz.view(), &stel};
    table = {neq, &enames, enin.view(), estn.view(), &estat};
    join_row_namer(sets, table);
  }
  void TearDown() override { leave_row_namer(); }

  // The element names of set s in file order.
  const std::vector<std::string>& elements(int32_t s) const {
    return db.names[static_cast<size_t>(s)];
  }

  instance::DataBase db;
  CharArray stelst, stel, enames, estat;
  Array<int32_t> ssz, enin, estn;
  SetNames sets;
  ObjectNames table;
  coretest::Screen screen;
  ErrText err;
};

TEST_F(TinyRowNames, EveryRowIsItsEquationWithTheElementsOfItsArguments) {
  int32_t row = 0, multi = 0;
  for (const catalogue::Equation& e : catalogue::equations()) {
    if (e.status != 'c') continue;
    int64_t rows = 1;
    for (int32_t s : e.sets) rows *= db.size[static_cast<size_t>(s)];
    for (int64_t c = 0; c < rows; ++c) {
      ++row;
      std::string want = e.name;
      if (!e.sets.empty()) {
        want += "(";
        int64_t rest = c;
        for (size_t a = 0; a < e.sets.size(); ++a) {
          const std::vector<std::string>& el = elements(e.sets[a]);
          const int64_t n = static_cast<int64_t>(el.size());
          want += (a > 0 ? ",\"" : "\"") + el[static_cast<size_t>(rest % n)] + "\"";
          rest /= n;
        }
        want += ")";
        if (e.sets.size() > 1) ++multi;
      }
      Text<256> name;
      int32_t len = 0;
      KQEQN1(row, name, len, err);
      ASSERT_TRUE(err.blank()) << row << " " << err.trimmed();
      ASSERT_EQ(std::string(name.data(), static_cast<size_t>(len)), want) << row;
    }
  }
  EXPECT_GT(row, 100);
  EXPECT_GT(multi, 0);  // rows of equations with two arguments or more were named
  // A row beyond the last one belongs to no equation.
  Text<256> name;
  int32_t len = 0;
  KQEQN1(row + 1, name, len, err);
  EXPECT_EQ(err.trimmed(), "E-EQBLNO problem no 1");
}

TEST_F(TinyRowNames, WithoutJoinedTablesTheNamerIsAnInternalError) {
  leave_row_namer();
  Text<128> name;
  int32_t len = 0;
  KQEQN1(1, name, len, err);
  EXPECT_EQ(err.trimmed(), "E-KQEQN1 tables not set");
  EXPECT_NE(screen.out.find("KQEQN1"), std::string::npos) << screen.out;
}

// The condensed variables of the tiny case in column order, their columns
// one entry each: no "$del_Newton" among them, so only the notice.
TEST_F(TinyRowNames, TheNewtonTermsReportOfTheTinyCaseFindsNoNewtonVariable) {
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  for (const catalogue::Variable& v : catalogue::variables()) {
    if (v.status != 'c') continue;
    names.push_back(v.name);
    int32_t n = 1;
    for (int32_t s : v.sets) n *= db.size[static_cast<size_t>(s)];
    sizes.push_back(n);
  }
  ASSERT_EQ(names.size(), 88u);
  CharArray vnames(15, {static_cast<int64_t>(names.size())});
  int32_t ncol = 0;
  for (size_t k = 0; k < names.size(); ++k) {
    vnames(static_cast<int64_t>(k + 1)).assign(names[k]);
    ncol += sizes[k];
  }
  std::vector<float> a(static_cast<size_t>(ncol), 1.0f);
  std::vector<int32_t> row(static_cast<size_t>(ncol), 1), colptr;
  for (int32_t c = 1; c <= ncol + 1; ++c) colptr.push_back(c);
  const int32_t nv = static_cast<int32_t>(names.size());
  ZVRELE(0, 0, Arr<const float>(a.data(), ncol), Arr<const int32_t>(colptr.data(), ncol + 1), ncol,
         nv, vnames, Arr<const int32_t>(sizes.data(), nv), Arr<const int32_t>(row.data(), ncol),
         err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_NE(screen.out.find(" Variable $del_newton not found."), std::string::npos) << screen.out;
  EXPECT_EQ(screen.out.find("Newton correction terms."), std::string::npos) << screen.out;
}

}  // namespace
}  // namespace qm::solvetest
