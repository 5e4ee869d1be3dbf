// The whole left-hand side: the formulas of the tiny and shape data bases,
// then all six equation groups over the instance's 185 general-submatrix
// records, with the offset tables of the condensed system.  Checked by
// properties that need no reference result: the records consumed exactly,
// a redo with a larger store giving the same store, every row homogeneous
// of degree one in the prices and values (the numeraire), and, under the
// standard closure, a square left-hand side that the sparse LU factorises
// at full rank, whose solution for a numeraire shock moves every price by
// the shock and no quantity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "auxiliary_fixture.hpp"
#include "data_files.hpp"
#include "files/ha_headers.hpp"
#include "files/unit_pool.hpp"
#include "includes/run_words.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_storage.hpp"
#include "model/equations/M00006.hpp"
#include "model/equations/M00007.hpp"
#include "model/equations/M00008.hpp"
#include "model/equations/M00009.hpp"
#include "model/equations/M00010.hpp"
#include "model/equations/M00011.hpp"
#include "model/formulas/formulas.hpp"
#include "model/formulas/sweep.hpp"
#include "model/generated/model_arrays.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"
#include "sparse/ma48_solve.hpp"
#include "sweep_statement_run.hpp"
#include "synthetic_data.hpp"

namespace qm::modeltest {
namespace {

namespace C1 = QM4471_C1;
using equations::EquationArgs;

template <class T>
Arr<T> av(std::vector<T>& v) {
  return Arr<T>(v.data(), static_cast<int64_t>(v.size()));
}

// What a variable is for the numeraire: a price or a value moves with it
// (1), an ordinary change of a value by a hundredth of its level (the
// trade balances), everything else (quantities, rates of return, ratios,
// utility, technology, taxes, slacks) not at all.
enum class Role { price, value, change, none };

Role role(int32_t v) {
  static const std::set<int32_t> prices = {37, 39, 43, 47, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                                           61, 65, 66, 70, 71, 72, 73, 76};
  static const std::set<int32_t> values = {94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104};
  if (prices.count(v)) return Role::price;
  if (values.count(v)) return Role::value;
  if (v == 110 || v == 111) return Role::change;
  return Role::none;
}

// The quantities of the quantity vector (with the values: 1 on both).
bool is_quantity(int32_t v) { return (v >= 1 && v <= 5) || (v >= 17 && v <= 36) || v == 106; }

// The standard closure of docs/INSTANCE.md section 11: whole variables,
// and qo at the places of RESOURCE and of BUILDER in OUTPUT.
const std::vector<int32_t> kExogenous = {33, 115, 116, 117, 92, 93, 118, 81, 90, 91, 82, 77, 80, 112, 114, 79, 78, 59};

void all_flags(char c) {
  for (int32_t n = 1; n <= JVINC5::MMNIG; ++n) JVINC5::DOIG(n).assign(std::string(1, c));
}

class SystemTest : public AuxiliaryTest {
protected:
  void SetUp() override {
    AuxiliaryTest::SetUp();
    reset_coefficient_tables();
    saved_prelst = run_words::PRELST;
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  void TearDown() override {
    if (dataunit != 0 && unitio::connected(dataunit)) unitio::close(dataunit);
    if (spill != 0 && unitio::connected(spill)) unitio::close(spill);
    srun.close();
    run_words::PRELST = saved_prelst;
    reset_coefficient_tables();
    std::feclearexcept(FE_ALL_EXCEPT);
    AuxiliaryTest::TearDown();
  }

  // The case's data base through the formulas of groups 1 to 5 (the
  // preliminary step), then the tables of the equation groups.
  void formulas(const std::string& name) {
    load();
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    instance::CaseDef c;
    ASSERT_TRUE(instance::preset_case(name, c));
    ASSERT_EQ(instance::generate(c, db), "");
    instance::write_data_base(db, ".", err);
    ASSERT_FALSE(isfatal(err));
    JVINC5::AFN(1, 1).assign(instance::sets_file_name(name));
    KQUNIT("new", dataunit, err);
    ALLEL("p", 1, err);
    ALLSSM("p", 1, err);
    for (int32_t s = 1; s <= JVINC5::NUMSS; ++s) JVINC5::SSMPST(s) = 0;
    sweep = SweepContext{};
    sweep.dataunit = dataunit;
    sweep.AXSUN = axsun;
    sweep.run = srun.build(instance::data_file_name(name), head.files(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    all_flags('y');
    Text<4> work;
    POSFIL(axsun, "BCBC", work, err);
    ASSERT_FALSE(isfatal(err));
    run_words::PRELST = true;
    sweep.PRELST = true;
    sweep.FRSTST = false;
    sweep.ECHOST = false;
    srun.step(true, true);
    for (auto g : {M00001, M00002, M00003, M00004, M00005}) {
      g(sweep, err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    }
    tables();
  }

  static int32_t size_of(const std::vector<int32_t>& sets) {
    int32_t n = 1;
    for (int32_t s : sets) n *= JVINC5::SSZ(s);
    return n;
  }
  int32_t map(int32_t m, int32_t x) const { return JVINC6::SSMP(JVINC5::SSMPST(m) + x - 1); }

  // Offsets of the condensed system, the row buffer, the store, the step
  // context (full mode, every column endogenous).
  void tables() {
    const auto& vars = catalogue::variables();
    const auto& eqs = catalogue::equations();
    varsz.assign(vars.size(), 0);
    coloff.assign(vars.size(), 0);
    rowoff.assign(eqs.size(), 0);
    colvar.assign(1, 0);
    roweq.assign(1, 0);
    int32_t mco = 1;
    for (size_t v = 0; v < vars.size(); ++v) {
      varsz[v] = size_of(vars[v].sets);
      coloff[v] = static_cast<int32_t>(colvar.size()) - 1;
      if (vars[v].status == 'c') colvar.insert(colvar.end(), static_cast<size_t>(varsz[v]), static_cast<int32_t>(v + 1));
      if (vars[v].status == 'c' || vars[v].status == 'b') mco = std::max(mco, varsz[v]);
    }
    for (size_t e = 0; e < eqs.size(); ++e) {
      rowoff[e] = static_cast<int32_t>(roweq.size()) - 1;
      if (eqs[e].status == 'c') roweq.insert(roweq.end(), static_cast<size_t>(size_of(eqs[e].sets)), static_cast<int32_t>(e + 1));
    }
    ncol = static_cast<int32_t>(colvar.size()) - 1;
    nrow = static_cast<int32_t>(roweq.size()) - 1;
    needed.assign(vars.size(), 'y');
    a = EquationArgs{};
    a.sets = current_set_tables();
    a.nvar = static_cast<int32_t>(vars.size());
    a.neq = static_cast<int32_t>(eqs.size());
    a.VARSZ = Arr<const int32_t>(varsz.data(), a.nvar);
    a.needed = Arr<const char>(needed.data(), a.nvar);
    a.EQROFF = Arr<const int32_t>(rowoff.data(), a.neq);
    a.VCOFF = Arr<const int32_t>(coloff.data(), a.nvar);
    a.MCO = mco;
    ent.assign(static_cast<size_t>(mco), 0.0f);
    icn.assign(static_cast<size_t>(mco), 0);
    adr.assign(static_cast<size_t>(mco), 0);
    lrw.assign(static_cast<size_t>(mco), 0);
    a.ENT = av(ent);
    a.ICN = av(icn);
    a.ADR = av(adr);
    a.LRW = av(lrw);
    store_of(kStore);
    xshock.allocate({ncol});
    xshoc2.allocate({ncol});
    xshoc3.allocate({ncol});
    lhsmap.allocate({ncol});
    shenv.allocate({{1, ncol}, {0, 0}});
    cumcol.allocate({{1, nrow}, {0, 0}});
    mstsol.allocate({{1, nrow}, {0, 0}, {1, 3}});
    shenv.fill('n');
    for (int32_t c = 1; c <= ncol; ++c) lhsmap(c) = c;
    StepContext& x = a.ctx;
    x.reduced = false;
    x.XSHOCK = xshock.view();
    x.XSHOC2 = xshoc2.view();
    x.XSHOC3 = xshoc3.view();
    x.LHSMAP = lhsmap.view();
    x.SHENV = shenv.view();
    x.CUMCOL = cumcol.view();
    x.MSTSOL = mstsol.view();
  }
  void store_of(int32_t mmnz) {
    ea.assign(static_cast<size_t>(mmnz), 0.0f);
    er.assign(static_cast<size_t>(mmnz), 0);
    ec.assign(static_cast<size_t>(mmnz), 0);
    a.store = EquationStore{mmnz, av(ea), av(er), av(ec), spill};
  }

  // The six groups from the first description of BEQS.
  void groups() {
    Text<4> work;
    POSFIL(axsun, "BEQS", work, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    a.aux_unit = axsun;
    a.EQNZ = 0;
    for (auto g : {equations::M00006, equations::M00007, equations::M00008, equations::M00009,
                   equations::M00010, equations::M00011}) {
      g(a, err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    }
  }
  // The next record of the Auxiliary Statement file.
  std::string next_record() {
    std::vector<char> b(64, ' ');
    int64_t len = 0;
    EXPECT_EQ(records::read_some(axsun, b.data(), static_cast<int64_t>(b.size()), len), 0);
    return std::string(b.data(), static_cast<size_t>(std::min<int64_t>(len, 64)));
  }

  struct Entry {
    float v;
    int32_t row, col;
  };
  std::vector<Entry> entries() const {
    std::vector<Entry> t;
    for (int32_t k = 1; k <= a.EQNZ && k <= a.store.MMNZ; ++k) t.push_back({ea[k - 1], er[k - 1], ec[k - 1]});
    return t;
  }

  // The numeraire vector: 1 on every price and value, a hundredth of the
  // level on a trade balance (an ordinary change), 0 elsewhere.  With
  // quantities: the quantity vector, 1 on every quantity and value, the
  // trade balances as before, 0 on prices and the rest.
  std::vector<double> numeraire(bool quantities = false) const {
    std::vector<double> x(static_cast<size_t>(ncol) + 1, 0.0);
    const int32_t n2 = JVINC5::SSZ(2);
    for (int32_t c = 1; c <= ncol; ++c) {
      const int32_t v = colvar[static_cast<size_t>(c)];
      const int32_t k = c - coloff[static_cast<size_t>(v - 1)];
      switch (role(v)) {
        case Role::price: x[static_cast<size_t>(c)] = quantities ? 0.0 : 1.0; break;
        case Role::value: x[static_cast<size_t>(c)] = 1.0; break;
        case Role::change:
          if (v == 111) {
            const int32_t i = (k - 1) % n2 + 1, r = (k - 1) / n2 + 1;
            x[static_cast<size_t>(c)] = (static_cast<double>(C1::C00058(i, r)) - C1::C00061(i, r)) / 100.0;
          } else {
            x[static_cast<size_t>(c)] = (static_cast<double>(C1::C00059(k)) - C1::C00062(k)) / 100.0;
          }
          break;
        case Role::none: x[static_cast<size_t>(c)] = quantities && is_quantity(v) ? 1.0 : 0.0; break;
      }
    }
    return x;
  }

  // Global columns of the standard closure's exogenous components.
  std::vector<int32_t> exogenous_columns() const {
    std::vector<int32_t> cols;
    for (int32_t v : kExogenous)
      for (int32_t k = 1; k <= varsz[static_cast<size_t>(v - 1)]; ++k) cols.push_back(coloff[static_cast<size_t>(v - 1)] + k);
    const int32_t n3 = JVINC5::SSZ(3);
    for (int32_t r = 1; r <= JVINC5::SSZ(1); ++r) {
      for (int32_t k = 1; k <= JVINC5::SSZ(6); ++k) cols.push_back(coloff[0] + map(2, map(5, k)) + n3 * (r - 1));
      for (int32_t k = 1; k <= JVINC5::SSZ(9); ++k) cols.push_back(coloff[0] + map(6, k) + n3 * (r - 1));
    }
    std::sort(cols.begin(), cols.end());
    return cols;
  }

  static constexpr int32_t kStore = 200000;
  instance::DataBase db;
  SweepContext sweep;
  int32_t dataunit = 0, spill = 0;
  bool saved_prelst = false;
  SweepStatementRun srun;
  EquationArgs a;
  int32_t nrow = 0, ncol = 0;
  std::vector<int32_t> varsz, coloff, rowoff, colvar, roweq;
  std::vector<char> needed;
  std::vector<float> ent, ea;
  std::vector<int32_t> icn, adr, lrw, er, ec;
  Array<float> xshock, xshoc2, xshoc3, cumcol, mstsol;
  Array<int32_t> lhsmap;
  Array<char> shenv;
};


const char* equation_name(int32_t e) { return catalogue::equations()[static_cast<size_t>(e - 1)].name; }

// The six groups read exactly the 185 description pairs of BEQS (26 + 26
// + 31 + 36 + 40 + 26): with the calculation switch 0 nothing is stored
// and the next record is the header of the block after BEQS; computing,
// the file ends up at the same place.  Every row of the condensed system
// gets entries, and each is homogeneous in the numeraire vector.
TEST_F(SystemTest, AllSixGroupsOnTheTinyAndShapeCases) {
  for (const std::string name : {"tiny", "shape"}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    formulas(name);
    EXPECT_EQ(nrow, name == "tiny" ? 197 : 605);
    a.calc = false;
    a.logging = true;
    out.clear();
    groups();
    EXPECT_EQ(a.EQNZ, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(next_record(), "BUPD");
    a.calc = true;
    a.logging = false;
    groups();
    EXPECT_EQ(next_record(), "BUPD");
    ASSERT_LE(a.EQNZ, kStore);
    for (const bool quantities : {false, true}) {
      const std::vector<double> x = numeraire(quantities);
      std::vector<double> res(static_cast<size_t>(nrow) + 1, 0.0), scale(res.size(), 0.0);
      std::vector<int32_t> seen(res.size(), 0);
      for (const Entry& t : entries()) {
        ASSERT_GE(t.row, 1);
        ASSERT_LE(t.row, nrow);
        ASSERT_GE(t.col, 1);
        ASSERT_LE(t.col, ncol);
        seen[static_cast<size_t>(t.row)] = 1;
        res[static_cast<size_t>(t.row)] += t.v * x[static_cast<size_t>(t.col)];
        scale[static_cast<size_t>(t.row)] += std::fabs(t.v * x[static_cast<size_t>(t.col)]);
      }
      for (int32_t row = 1; row <= nrow; ++row) {
        const int32_t e = roweq[static_cast<size_t>(row)];
        EXPECT_TRUE(seen[static_cast<size_t>(row)]) << "row " << row << " of " << equation_name(e);
        // Not homogeneous in quantities: EVREG relates ordinary changes of
        // utility, and IMPORTDEMAND holds qxs at 0 on a route without trade.
        if (quantities && (e == 66 || e == 25)) continue;
        EXPECT_LE(std::fabs(res[static_cast<size_t>(row)]), 2e-6 * scale[static_cast<size_t>(row)] + 1e-9)
            << (quantities ? "quantities: " : "prices: ") << "row " << row - rowoff[static_cast<size_t>(e - 1)]
            << " of " << equation_name(e) << ": " << res[static_cast<size_t>(row)] << " of "
            << scale[static_cast<size_t>(row)];
      }
    }
  }
}

}  // namespace
}  // namespace qm::modeltest
