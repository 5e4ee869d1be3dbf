// The whole left-hand side: the formulas of the tiny and shape data bases,
// then all six equation groups over the instance's 185 general-submatrix
// records, with the offset tables of the condensed system.  Checked by
// properties that need no reference result: the records consumed exactly,
// a redo with a larger store giving the same store, every row homogeneous
// of degree one in the prices and values (the numeraire), and, under the
// standard closure, a square left-hand side that the sparse LU factorises
// at full rank, whose solution for a numeraire shock moves every price by
// the shock and no quantity; on the bench cases a square left-hand side of
// full structural rank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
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
#include "sparse/btf.hpp"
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
// and qo at the places of RESOURCE and of every builder but the first
// (bild01) in OUTPUT.
const std::vector<int32_t> kExogenous = {33, 113, 115, 116, 117, 92, 93, 118, 81, 90, 91, 82, 77, 80, 112, 114, 79, 78, 59};

// An n by n matrix in coordinate form factorised with MA48 (analysis with
// storage grown after a shortage) and solved with the backward errors.
struct SparseLu {
  int32_t n = 0;
  std::vector<float> val;
  std::vector<int32_t> row, col;
  std::vector<float> cntl = std::vector<float>(5), A;
  std::vector<int32_t> icntl = std::vector<int32_t>(9), IRN, JCN, KEEP, IW, ainfo = std::vector<int32_t>(20, 0),
                       binfo = std::vector<int32_t>(20, 0);
  int32_t la = 0;
  void factorise() {
    MA48I(av(cntl), av(icntl));
    const int32_t ne = static_cast<int32_t>(val.size());
    float rinfo = 0.0f;
    for (int64_t size = 3 * int64_t{ne};;) {
      la = static_cast<int32_t>(size);
      A.assign(static_cast<size_t>(la), 0.0f);
      IRN.assign(static_cast<size_t>(la), 0);
      JCN.assign(static_cast<size_t>(la), 0);
      std::copy(val.begin(), val.end(), A.begin());
      std::copy(row.begin(), row.end(), IRN.begin());
      std::copy(col.begin(), col.end(), JCN.begin());
      KEEP.assign(static_cast<size_t>(ma48_keep_length_max(n, n, false)), 0);
      IW.assign(static_cast<size_t>(ma48a_iw_length(n, n)), 0);
      MA48A(n, n, ne, 1, la, av(A), av(IRN), av(JCN), av(KEEP), av(cntl), av(icntl), av(IW), av(ainfo), rinfo);
      if (ainfo[0] != -3) break;
      size = std::max<int64_t>(ainfo[2], size + size / 2);
    }
    if (ainfo[0] < 0) return;
    const std::vector<int32_t> irn0(IRN.begin(), IRN.begin() + ne);
    for (int attempt = 0; attempt < 10; ++attempt) {
      std::copy(val.begin(), val.end(), A.begin());
      std::vector<float> rwork(static_cast<size_t>(n));
      std::vector<int32_t> iwb(static_cast<size_t>(ma48b_iw_length(n, n)));
      MA48B(n, n, ne, 1, la, av(A), av(IRN), Arr<int32_t>(JCN.data(), ne), av(KEEP), av(cntl), av(icntl),
            av(rwork), av(iwb), av(binfo), rinfo);
      if (binfo[0] != -3) break;
      la = binfo[3];
      A.assign(static_cast<size_t>(la), 0.0f);
      IRN.assign(static_cast<size_t>(la), 0);
      std::copy(irn0.begin(), irn0.end(), IRN.begin());
    }
  }
  // x for A x = b; error(1), error(2): the backward errors.
  std::vector<float> solve(std::vector<float> b, std::vector<float>& error) {
    std::vector<float> x(static_cast<size_t>(n));
    error.assign(3, 0.0f);
    std::vector<float> wrk(static_cast<size_t>(ma48c_wrk_length(n, n, 2)));
    std::vector<int32_t> iw(static_cast<size_t>(n)), info(20, 0);
    MA48C(n, n, false, 2, la, av(A), av(IRN), av(KEEP), av(cntl), av(icntl), av(b), av(x), av(error), av(wrk),
          av(iw), av(info));
    EXPECT_EQ(info[0], 0);
    return x;
  }
};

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
      for (int32_t k = 1; k <= JVINC5::SSZ(9); ++k)
        if (db.names[9][static_cast<size_t>(k - 1)] != "bild01") cols.push_back(coloff[0] + map(6, k) + n3 * (r - 1));
    }
    std::sort(cols.begin(), cols.end());
    return cols;
  }

  // The closure of a step: the exogenous columns "x", the shocked ones
  // "s" with their shock, the rest endogenous and numbered in LHSMAP;
  // reduced mode, the right-hand side cleared.
  void close(const std::vector<int32_t>& exo, const std::vector<int32_t>& shocked, float shock) {
    shenv.fill('n');
    xshock.fill(0.0f);
    cumcol.fill(0.0f);
    mstsol.fill(0.0f);
    for (int32_t c : exo) shenv(c, 0) = 'x';
    for (int32_t c : shocked) {
      shenv(c, 0) = 's';
      xshock(c) = shock;
    }
    nendo = 0;
    for (int32_t c = 1; c <= ncol; ++c) lhsmap(c) = shenv(c, 0) == 'n' ? ++nendo : 0;
    a.ctx.reduced = true;
  }
  // The left-hand side of the last run of the groups (reduced mode) as a
  // matrix; every row and every column holds an entry.
  SparseLu lhs() const {
    SparseLu m;
    m.n = nendo;
    std::vector<int32_t> rows(static_cast<size_t>(nrow) + 1, 0), cols(static_cast<size_t>(nendo) + 1, 0);
    for (const Entry& t : entries()) {
      m.val.push_back(t.v);
      m.row.push_back(t.row);
      m.col.push_back(t.col);
      ++rows[static_cast<size_t>(t.row)];
      ++cols[static_cast<size_t>(t.col)];
    }
    for (int32_t r = 1; r <= nrow; ++r)
      EXPECT_GT(rows[static_cast<size_t>(r)], 0) << "empty row " << r << " of " << catalogue::equations()[static_cast<size_t>(roweq[static_cast<size_t>(r)] - 1)].name;
    for (int32_t c = 1; c <= nendo; ++c) EXPECT_GT(cols[static_cast<size_t>(c)], 0) << "empty column " << c;
    return m;
  }
  // The structural rank of the left-hand side of the last run of the
  // groups (reduced mode, nendo columns): a maximum transversal (MC21A) of
  // its pattern, packed by rows.
  int32_t structural_rank() const {
    const std::vector<Entry> t = entries();
    std::vector<int32_t> count(static_cast<size_t>(nrow), 0), begin(static_cast<size_t>(nrow), 0);
    for (const Entry& e : t) ++count[static_cast<size_t>(e.row - 1)];
    for (int32_t r = 1, at = 1; r <= nrow; ++r) {
      begin[static_cast<size_t>(r - 1)] = at;
      at += count[static_cast<size_t>(r - 1)];
    }
    std::vector<int32_t> cols(t.size() + 1, 0), fill(begin);
    for (const Entry& e : t) cols[static_cast<size_t>(fill[static_cast<size_t>(e.row - 1)]++ - 1)] = e.col;
    std::vector<int32_t> match(static_cast<size_t>(nrow)), work(4 * static_cast<size_t>(nrow));
    int32_t rank = -1;
    MC21A(nrow, av(cols), static_cast<int32_t>(t.size()), av(begin), av(count), av(match), rank, av(work));
    return rank;
  }
  // Minus the right-hand side the shocked entries built.
  std::vector<float> rhs() const {
    std::vector<float> b(static_cast<size_t>(nrow));
    for (int32_t r = 1; r <= nrow; ++r) b[static_cast<size_t>(r - 1)] = -cumcol(r, 0);
    return b;
  }
  // The largest backward error of x by rows, in double: the residual of a
  // row against its entries times the largest component of x, plus its
  // right-hand side.  (Componentwise, against |A||x| + |b|, it holds
  // below 1e-5 only where that sum is not tiny: a row of quantities that
  // are 0 up to rounding has a sum near 0; MA48C's two backward errors make
  // the same split.)
  static double backward_error(const SparseLu& m, const std::vector<float>& x, const std::vector<float>& b) {
    double xmax = 0.0;
    for (float v : x) xmax = std::max(xmax, std::fabs(static_cast<double>(v)));
    std::vector<double> res(b.begin(), b.end()), scale(b.size(), 0.0);
    for (size_t k = 0; k < m.val.size(); ++k) {
      const size_t r = static_cast<size_t>(m.row[k] - 1), c = static_cast<size_t>(m.col[k] - 1);
      res[r] -= static_cast<double>(m.val[k]) * x[c];
      scale[r] += std::fabs(static_cast<double>(m.val[k])) * xmax;
    }
    double worst = 0.0;
    for (size_t r = 0; r < b.size(); ++r) {
      const double d = scale[r] + std::fabs(b[r]);
      if (d > 0.0) worst = std::max(worst, std::fabs(res[r]) / d);
    }
    return worst;
  }
  static constexpr int32_t kStore = 200000;
  instance::DataBase db;
  SweepContext sweep;
  int32_t dataunit = 0, spill = 0;
  bool saved_prelst = false;
  SweepStatementRun srun;
  EquationArgs a;
  int32_t nrow = 0, ncol = 0, nendo = 0;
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

// The standard closure on tiny and shape, reduced mode, keep-zeros off: a
// square left-hand side (as many endogenous columns as rows) without an
// empty row or column, factorised at full rank; a shock of 10 to the
// numeraire v059 moves every endogenous price and value by 10, a trade
// balance by a tenth of its level, and nothing else, within
// single-precision tolerance, with a small backward error.  Twice the
// shock gives twice the solution; full mode gives the same solution.
TEST_F(SystemTest, StandardClosureAndTheNumeraire) {
  for (const std::string name : {"tiny", "shape"}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    formulas(name);
    std::vector<int32_t> exo = exogenous_columns();
    EXPECT_EQ(static_cast<int32_t>(exo.size()), ncol - nrow);
    EXPECT_EQ(static_cast<int32_t>(exo.size()), name == "tiny" ? 107 : 523);
    const int32_t numeraire_col = coloff[59 - 1] + 1;
    exo.erase(std::find(exo.begin(), exo.end(), numeraire_col));
    close(exo, {numeraire_col}, 10.0f);
    groups();
    ASSERT_LE(a.EQNZ, kStore);
    ASSERT_EQ(nendo, nrow);
    SparseLu m = lhs();
    m.factorise();
    ASSERT_EQ(m.ainfo[0], 0) << "analysis";
    ASSERT_EQ(m.binfo[0], 0) << "factorisation";
    EXPECT_EQ(m.ainfo[4], nrow) << "rank of the analysis";
    EXPECT_EQ(m.binfo[4], nrow) << "rank of the factors";
    const std::vector<float> b = rhs();
    std::vector<float> error;
    const std::vector<float> x = m.solve(b, error);
    EXPECT_LT(error[0], 1e-5f);  // componentwise, rows with a sum that is not tiny
    EXPECT_LT(error[1], 1e-5f);  // the other rows
    EXPECT_LT(backward_error(m, x, b), 1e-5);
    const std::vector<double> p = numeraire();
    for (int32_t c = 1; c <= ncol; ++c) {
      if (lhsmap(c) == 0) continue;
      const double expect = 10.0 * p[static_cast<size_t>(c)];
      const int32_t v = colvar[static_cast<size_t>(c)];
      EXPECT_NEAR(x[static_cast<size_t>(lhsmap(c) - 1)], expect, 2e-4 * (1.0 + std::fabs(expect)))
          << catalogue::variables()[static_cast<size_t>(v - 1)].name << " component "
          << c - coloff[static_cast<size_t>(v - 1)];
    }
    // Twice the shock: the same left-hand side, twice the right-hand side
    // and the solution, exactly (scaling by 2 is exact).
    const std::vector<Entry> once = entries();
    close(exo, {numeraire_col}, 20.0f);
    groups();
    const std::vector<Entry> twice = entries();
    ASSERT_EQ(once.size(), twice.size());
    EXPECT_TRUE(std::equal(once.begin(), once.end(), twice.begin(), [](const Entry& u, const Entry& v) {
      return u.v == v.v && u.row == v.row && u.col == v.col;
    }));
    const std::vector<float> x2 = m.solve(rhs(), error);
    for (size_t k = 0; k < x.size(); ++k) ASSERT_EQ(x2[k], 2.0f * x[k]) << k;
    // Full mode: every entry at its global column; the endogenous ones form
    // the same left-hand side and the shocked column the right-hand side.
    close(exo, {numeraire_col}, 10.0f);
    a.ctx.reduced = false;
    groups();
    SparseLu full;
    full.n = nendo;
    std::vector<float> bf(static_cast<size_t>(nrow), 0.0f);
    for (const Entry& t : entries()) {
      if (shenv(t.col, 0) == 'n') {
        full.val.push_back(t.v);
        full.row.push_back(t.row);
        full.col.push_back(lhsmap(t.col));
      } else if (shenv(t.col, 0) == 's') {
        bf[static_cast<size_t>(t.row - 1)] -= t.v * 10.0f;
      }
    }
    full.factorise();
    ASSERT_EQ(full.binfo[0], 0);
    const std::vector<float> xf = full.solve(bf, error);
    for (size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(xf[k], x[k], 1e-6 * (1.0 + std::fabs(x[k]))) << k;
  }
}

// The standard closure on the bench cases, reduced mode: as many endogenous
// columns as rows (section 11's counts) and a left-hand side of full
// structural rank (a maximum transversal), so no row or column is left
// without a partner whatever the values.  With QM_BENCH_CLOSURE set (3.5
// minutes, 1 GB: beyond the suite's budget) also bench-l and bench-xl (6.5
// and 22 million entries), and MA48 factorises bench-m's at full rank.
TEST_F(SystemTest, StandardClosureOfTheBenchCasesIsSquareAndOfFullRank) {
  struct Case {
    const char* name;
    int32_t rows, exogenous, store;
  };
  std::vector<Case> cases = {{"bench-m", 28301, 62381, 600000}};
  if (std::getenv("QM_BENCH_CLOSURE") != nullptr) {
    cases.push_back({"bench-l", 309611, 912541, 8000000});
    cases.push_back({"bench-xl", 1005831, 3146901, 26000000});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    formulas(c.name);
    ASSERT_EQ(nrow, c.rows);
    const std::vector<int32_t> exo = exogenous_columns();
    ASSERT_EQ(static_cast<int32_t>(exo.size()), c.exogenous);
    ASSERT_EQ(ncol - nrow, c.exogenous);
    store_of(c.store);
    close(exo, {}, 0.0f);
    groups();
    ASSERT_LE(a.EQNZ, c.store);
    ASSERT_EQ(nendo, nrow);
    const int32_t rank = structural_rank();
    EXPECT_EQ(rank, nrow);
    std::cout << c.name << ": " << nrow << " rows, " << a.EQNZ << " entries, structural rank " << rank
              << "\n";
    if (std::string(c.name) == "bench-m" && std::getenv("QM_BENCH_CLOSURE") != nullptr) {
      SparseLu m = lhs();
      m.factorise();
      ASSERT_EQ(m.ainfo[0], 0) << "analysis";
      ASSERT_EQ(m.binfo[0], 0) << "factorisation";
      EXPECT_EQ(m.binfo[4], nrow) << "rank of the factors";
    }
  }
}

// REGIONALINCOME on the shape case (taxes on): the tariff revenue moves
// alike under tm(i, r) and under tms(i, s, r) summed over the sources, and
// the activity technology ao(j, r) moves the tax base as all its input
// technologies af(., j, r) and afe(., j, r) together, ava(j, r) as the
// resource ones (the signs of the records of tm, ao and ava).
TEST_F(SystemTest, TaxRecordsOfRegionalIncomeAgreeWithTheGeneratedTerms) {
  formulas("shape");
  groups();
  const int32_t n1 = JVINC5::SSZ(1), n2 = JVINC5::SSZ(2), n5 = JVINC5::SSZ(5), n6 = JVINC5::SSZ(6);
  std::map<std::pair<int32_t, int32_t>, double> cell;  // (row r, global column)
  for (const Entry& t : entries())
    if (roweq[static_cast<size_t>(t.row)] == 7) cell[{t.row - rowoff[6], t.col}] += t.v;
  auto at = [&](int32_t r, int32_t v, int32_t k) { return cell[{r, coloff[static_cast<size_t>(v - 1)] + k}]; };
  int32_t checked = 0;
  for (int32_t r = 1; r <= n1; ++r) {
    for (int32_t i = 1; i <= n2; ++i) {
      double tms = 0.0;
      for (int32_t s = 1; s <= n1; ++s) tms += at(r, 91, i + n2 * ((s - 1) + n1 * (r - 1)));
      const double tm = at(r, 92, i + n2 * (r - 1));
      EXPECT_NEAR(tm, tms, 1e-5 * std::fabs(tms)) << i << " " << r;
      checked += tms != 0.0;
    }
    for (int32_t j = 1; j <= n5; ++j) {
      double af = 0.0, afe = 0.0;
      for (int32_t i = 1; i <= n2; ++i) af += at(r, 79, i + n2 * ((j - 1) + n5 * (r - 1)));
      for (int32_t k = 1; k <= n6; ++k) afe += at(r, 78, k + n6 * ((j - 1) + n5 * (r - 1)));
      EXPECT_NEAR(at(r, 77, j + n5 * (r - 1)), af + afe, 1e-5 * (std::fabs(af) + std::fabs(afe))) << j << " " << r;
      EXPECT_NEAR(at(r, 80, j + n5 * (r - 1)), afe, 1e-5 * std::fabs(afe)) << j << " " << r;
      checked += af != 0.0 && afe != 0.0;
    }
  }
  EXPECT_GT(checked, n1);
}

// A step redone with a larger store: with MMNZ a third of the entries the
// rest are counted (and spilled), and the redo with room for all of them
// holds the same entries in the same places.
TEST_F(SystemTest, RedoWithALargerStoreGivesTheSameStore) {
  formulas("tiny");
  groups();
  const std::vector<Entry> all = entries();
  const int32_t count = a.EQNZ;
  ASSERT_GT(count, 300);
  KQUNIT("new", spill, err);
  ASSERT_EQ(records::open(spill, "spill.e2k", unitio::Access::create), 0);
  store_of(count / 3);
  groups();
  EXPECT_EQ(a.EQNZ, count);
  const std::vector<Entry> part = entries();
  ASSERT_EQ(part.size(), static_cast<size_t>(count / 3));
  store_of(2 * count);
  groups();
  EXPECT_EQ(a.EQNZ, count);
  const std::vector<Entry> redo = entries();
  ASSERT_EQ(redo.size(), all.size());
  for (size_t k = 0; k < all.size(); ++k) {
    ASSERT_EQ(std::memcmp(&redo[k].v, &all[k].v, 4), 0) << k;
    ASSERT_EQ(redo[k].row, all[k].row) << k;
    ASSERT_EQ(redo[k].col, all[k].col) << k;
    if (k < part.size()) {
      ASSERT_EQ(std::memcmp(&part[k].v, &all[k].v, 4), 0) << k;
      ASSERT_EQ(part[k].row, all[k].row) << k;
    }
  }
}

// The closure of the bundled simulation examples/example-sim.cmf is the
// standard closure; with its shock (pop up by 1 in every area) the first
// step's left-hand side has no empty row or column and is factorised at
// full rank, and the solution satisfies the equations.
TEST_F(SystemTest, TheExampleSimulationsFirstStepSolves) {
  std::ifstream in(std::string(QM_SOURCE_DIR) + "/examples/example-sim.cmf");
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  const std::string cmf = text.str();
  const size_t from = cmf.find("\nexogenous "), to = cmf.find(';', from);
  ASSERT_NE(from, std::string::npos);
  std::stringstream words(cmf.substr(from + 11, to - from - 11));
  std::vector<int32_t> whole;
  std::vector<std::string> parts;
  for (std::string wd; words >> wd;) {
    if (wd.find('(') != std::string::npos) {
      parts.push_back(wd);
      continue;
    }
    const auto& vars = catalogue::variables();
    const auto it = std::find_if(vars.begin(), vars.end(), [&](const catalogue::Variable& v) { return wd == v.name; });
    ASSERT_NE(it, vars.end()) << wd;
    whole.push_back(static_cast<int32_t>(it - vars.begin()) + 1);
  }
  EXPECT_EQ(whole, kExogenous);
  EXPECT_EQ(parts, (std::vector<std::string>{"qo(RESOURCE,AREA)"}));
  EXPECT_NE(cmf.find("\nrest endogenous ;"), std::string::npos);
  EXPECT_NE(cmf.find("\nshock pop = uniform 1 ;"), std::string::npos);

  formulas("tiny");
  std::vector<int32_t> exo = exogenous_columns(), pop;
  for (int32_t k = 1; k <= JVINC5::SSZ(1); ++k) pop.push_back(coloff[33 - 1] + k);
  for (int32_t c : pop) exo.erase(std::find(exo.begin(), exo.end(), c));
  close(exo, pop, 1.0f);
  groups();
  ASSERT_EQ(nendo, nrow);
  SparseLu m = lhs();
  m.factorise();
  ASSERT_EQ(m.ainfo[0], 0);
  ASSERT_EQ(m.binfo[0], 0);
  EXPECT_EQ(m.binfo[4], nrow);
  const std::vector<float> b = rhs();
  EXPECT_TRUE(std::any_of(b.begin(), b.end(), [](float v) { return v != 0.0f; }));
  std::vector<float> error;
  const std::vector<float> x = m.solve(b, error);
  EXPECT_LT(error[0], 1e-5f);
  EXPECT_LT(error[1], 1e-5f);
  EXPECT_LT(backward_error(m, x, b), 1e-5);
  EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); }));
}

}  // namespace
}  // namespace qm::modeltest
