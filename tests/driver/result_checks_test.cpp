// Checks of a simulation's results that need no reference results, on the
// bundled tiny data base (and the shape case) with the standard closure: the solution methods
// agree, subtotals add up, runs are repeatable, the numeraire shock is
// homogeneous, the updated data base is balanced again, and bad input ends
// with the system's message and no result files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "result_checks.hpp"
#include "support/record_reads.hpp"

namespace {

using namespace qm::drivertest;

// The data bases of the checks: the bundled tiny one, and the shape case
// (two builders) made by the instance generator in a directory of its own.
class Bases {
 public:
  Bases() {
    EXPECT_EQ(tiny().closure, qm::instance::standard_closure(1, "  "));
    qm::ErrText err;
    qm::instance::output_setup(err);
    qm::instance::CaseDef c;
    if (!qm::instance::preset_case("shape", c)) return;
    qm::instance::DataBase db;
    if (!qm::instance::generate(c, db).empty()) return;
    qm::instance::write_data_base(db, dir_.path().string(), err);
    if (qm::isfatal(err)) return;
    shape_ = {"shape", (dir_.path() / "shape-sets.har").string(),
              (dir_.path() / "shape-data.har").string(), qm::instance::standard_closure(c.n9, "  "),
              db.size};
    ok_ = true;
  }
  // tiny and shape.
  std::vector<DataCase> all() const {
    std::vector<DataCase> v = {tiny()};
    EXPECT_TRUE(ok_) << "the shape data base was not made";
    if (ok_) v.push_back(shape_);
    return v;
  }

 private:
  Workdir dir_;
  DataCase shape_;
  bool ok_ = false;
};


// --- (1) consistency of the methods ------------------------------------------------

// Euler, midpoint and Gragg 2-4-6 extrapolate to the same results within
// the figures each run judges its results accurate to (relative to the
// result, with the same share of the largest result as a floor for results
// near zero); and for each method the extrapolated results lie closer to
// the 6-step solution than the 6-step solution lies to the 2-step one.
// Tiny and shape cases.
TEST(ResultChecks, TheMethodsExtrapolateToTheSameResults) {
  const Bases bases;
  for (const DataCase& dc : bases.all()) {
    SCOPED_TRACE(dc.name);
    struct Method {
      const char* name;
      std::vector<float> extrapolated, two, six;
      int figures = 0;
    };
    std::vector<Method> methods = {
        {"euler", {}, {}, {}}, {"midpoint", {}, {}, {}}, {"gragg", {}, {}, {}}};
    for (Method& m : methods) {
      SCOPED_TRACE(m.name);
      const std::string word = std::string("method = ") + m.name + " ;\n";
      for (const char* steps : {"2 4 6", "2", "6"}) {
        Workdir w;
        const Sim s = simulate(w, cmf(word + "steps = " + steps + " ;\n",
                                      "shock pop = uniform 1 ;\n", dc));
        ASSERT_EQ(s.run.status, 0) << s.run.out;
        ASSERT_EQ(s.sln.error, "") << steps;
        ASSERT_FALSE(s.sln.cums.empty());
        if (std::string(steps) == "2 4 6") {
          m.extrapolated = s.sln.cums;
          m.figures = fewest_figures(s.run.out);
          ASSERT_LT(m.figures, 99) << s.run.out;
          EXPECT_GE(m.figures, 3) << s.run.out;
        } else if (std::string(steps) == "2") {
          m.two = s.sln.cums;
        } else {
          m.six = s.sln.cums;
        }
      }
      const double step_change = max_diff(m.six, m.two);
      EXPECT_GT(step_change, 0.0) << "the 2- and 6-step solutions should differ";
      ASSERT_EQ(m.two.size(), m.extrapolated.size());
      ASSERT_EQ(m.six.size(), m.extrapolated.size());
      EXPECT_LT(max_diff(m.extrapolated, m.six), step_change);
    }
    const double scale = max_abs(methods[0].extrapolated);
    ASSERT_GT(scale, 0.0);
    for (size_t a = 0; a < methods.size(); ++a) {
      for (size_t b = a + 1; b < methods.size(); ++b) {
        const int k = std::min(methods[a].figures, methods[b].figures);
        const double share = std::pow(10.0, 1 - k);
        for (size_t i = 0; i < methods[a].extrapolated.size(); ++i) {
          const double x = methods[a].extrapolated[i], y = methods[b].extrapolated[i];
          EXPECT_LE(std::fabs(x - y), share * (std::max(std::fabs(x), std::fabs(y)) + scale * 0.1))
              << methods[a].name << " " << methods[b].name << " result " << i + 1 << ": " << x
              << " " << y << " (" << k << " figures)";
        }
      }
    }
  }
}

// --- (2) subtotals ---------------------------------------------------------------

// Two shocks, one subtotal for each: the subtotals of every reported
// component add up to its cumulative result to single-precision rounding of
// the solution (a few units of the last place of the largest result: the
// subtotal columns are solved and accumulated apart from the total's, and
// extrapolation sums the individual solutions with weights above 1).
// Tiny and shape cases.
TEST(ResultChecks, SubtotalsAddUpToTheTotalOfEveryComponent) {
  const Bases bases;
  for (const DataCase& dc : bases.all())
    for (const char* method : {"method = johansen ;\n", "method = euler ;\nsteps = 2 4 6 ;\n",
                               "method = gragg ;\nsteps = 2 4 6 ;\n"}) {
      SCOPED_TRACE(dc.name + " " + method);
      Workdir w;
      const Sim s = simulate(w, cmf(method,
                                    "shock pop = uniform 1 ;\nshock ao = uniform 2 ;\n"
                                    "subtotal pop = population ;\nsubtotal ao = technology ;\n",
                                    dc));
      ASSERT_EQ(s.run.status, 0) << s.run.out;
      ASSERT_EQ(s.sln.error, "");
      ASSERT_EQ(s.sln.stls.size(), 2u);
      EXPECT_EQ(s.sln.stls[0].description, "population");
      EXPECT_EQ(s.sln.stls[1].description, "technology");
      const std::vector<float>& c = s.sln.cums;
      const std::vector<float>&a = s.sln.stls[0].values, &b = s.sln.stls[1].values;
      ASSERT_EQ(a.size(), c.size());
      ASSERT_EQ(b.size(), c.size());
      // Both shocks move the results: neither subtotal is all zero.
      EXPECT_GT(max_abs(a), 1e-2);
      EXPECT_GT(max_abs(b), 1e-2);
      const double tol = 16 * 1.1920929e-7 * max_abs(c);
      for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(a[i]) + b[i], c[i], tol)
            << "result " << i + 1 << ": " << a[i] << " + " << b[i] << " vs " << c[i];
      }
    }
}

// --- (3) determinism ----------------------------------------------------------------

// The records of a binary file with its creation time masked: the record
// after "CREI" and the two after "XXCD" (creation time and date) and
// "XXTD" (the time stamp of the Solution file's creation): the array's
// second record and its text.
std::vector<std::string> records_but_creation(const std::string& path) {
  qm::ErrText e;
  int32_t u = 0;
  qm::KQUNIT("new", u, e);
  std::vector<std::string> v;
  if (qm::records::open(u, path, qm::unitio::Access::read) == 0) {
    v = qm::testsupport::remaining_records(u);
    qm::records::close(u);
  }
  qm::KQUNIT("end", u, e);
  for (size_t k = 0; k + 1 < v.size(); ++k) {
    if (v[k] == "CREI") v[k + 1] = "(creation record)";
    if ((v[k] == "XXCD" || v[k] == "XXTD") && k + 2 < v.size())
      v[k + 1] = v[k + 2] = "(creation record)";
  }
  return v;
}

// Two runs of the same Command file in the same directory write the same
// Solution file record by record, the creation record apart, and the same
// updated data base (its creation time apart); tiny and shape cases.  (The
// Solution file names the Command file by its full path, so runs in two
// directories differ there.)
TEST(ResultChecks, TwoRunsOfOneCommandFileWriteTheSameSolutionFile) {
  const Bases bases;
  for (const DataCase& dc : bases.all())
    for (const char* method : {"method = gragg ;\nsteps = 2 4 6 ;\n", "method = johansen ;\n"}) {
      SCOPED_TRACE(dc.name + " " + method);
      Workdir w;
      const Sim s1 = simulate(w, cmf(method, "shock pop = uniform 1 ;\n", dc));
      ASSERT_EQ(s1.run.status, 0) << s1.run.out;
      fs::rename(w.path() / "sim.sl4", w.path() / "first.sl4");
      fs::rename(w.path() / "upd.har", w.path() / "first.har");
      const Sim s2 = simulate(w, cmf(method, "shock pop = uniform 1 ;\n", dc));
      ASSERT_EQ(s2.run.status, 0) << s2.run.out;
      const std::vector<std::string> r1 = records_but_creation((w.path() / "first.sl4").string()),
                                     r2 = records_but_creation((w.path() / "sim.sl4").string());
      ASSERT_GT(r1.size(), 10u);
      EXPECT_NE(std::find(r1.begin(), r1.end(), "(creation record)"), r1.end());
      ASSERT_EQ(r1.size(), r2.size());
      for (size_t k = 0; k < r1.size(); ++k) EXPECT_EQ(r1[k], r2[k]) << "record " << k + 1;
      EXPECT_EQ(w.read("first.sl4").size(), w.read("sim.sl4").size());
      EXPECT_EQ(records_but_creation((w.path() / "first.har").string()),
                records_but_creation((w.path() / "upd.har").string()));
    }
}

// --- (4) homogeneity --------------------------------------------------------------

// A uniform shock of 1 per cent to the numeraire v059: the equations are
// homogeneous of degree one in the prices (ps, pfe, pp, v047, pm, pim,
// v053 to v060, pmes, pt, v066, v070, pcgds, v072, v073, v076 and the
// backsolved pf, pva, pfm, pfd, ppm, ppd, pgov, pg, pgm, pgd, pms, pfob,
// pcif) and the values (vxwreg to v101, v102, v103, yp) taken together, so
// every one of them moves by 1 per cent and every other result (quantities,
// rates of return, utility, slacks) stays 0.  Except: pcif and pms of a
// route without trade (source = destination) are weighted sums with the
// route's shares FOBSHR and TRNSHR, which are 0 there, so they stay 0.
// The trade balances v110 and v111 are ordinary changes (a hundredth of
// the balance's level) and are not compared here.  Tiny and shape cases.
TEST(ResultChecks, ANumeraireShockMovesEveryPriceAlike) {
  const std::vector<std::string> moved = {
      "ps",   "pfe",  "pp",   "v047", "pm",   "pim",    "v053",   "v054",   "v055",   "v056",
      "v057", "v058", "v059", "v060", "pmes", "pt",     "v066",   "v070",   "pcgds",  "v072",
      "v073", "v076", "pf",   "pva",  "pfm",  "pfd",    "ppm",    "ppd",    "pgov",   "pg",
      "pgm",  "pgd",  "pms",  "pfob", "pcif", "vxwreg", "viwreg", "viwcif", "vxwfob", "v098",
      "v099", "v100", "v101", "v102", "v103", "yp"};
  const Bases bases;
  for (const DataCase& dc : bases.all())
    for (const char* method : {"method = johansen ;\n", "method = gragg ;\nsteps = 2 4 6 ;\n"}) {
      SCOPED_TRACE(dc.name + " " + method);
      Workdir w;
      const Sim s = simulate(w, cmf(method, "shock v059 = 1 ;\n", dc));
      ASSERT_EQ(s.run.status, 0) << s.run.out;
      ASSERT_EQ(s.sln.error, "");
      // Sizes of WARE and AREA from variables over (WARE, AREA) and AREA.
      const int32_t na = s.sln.size_of("yp"), nw = s.sln.size_of("pim") / std::max(na, 1);
      ASSERT_GT(na, 1);
      ASSERT_EQ(s.sln.size_of("pcif"), nw * na * na);
      int prices = 0, others = 0;
      for (const auto& [name, comps] : s.sln.where) {
        if (name == "v110" || name == "v111") continue;
        const bool price = std::find(moved.begin(), moved.end(), name) != moved.end();
        const bool route = name == "pcif" || name == "pms";
        for (const auto& [comp, pos] : comps) {
          const int32_t src = (comp - 1) / nw % na + 1, dst = (comp - 1) / (nw * na) + 1;
          const double x = s.sln.cums[pos], want = price && !(route && src == dst) ? 1.0 : 0.0;
          EXPECT_NEAR(x, want, 2e-4 * (1 + want)) << name << "(" << comp << ")";
          ++(price ? prices : others);
        }
      }
      EXPECT_GT(prices, 50);
      EXPECT_GT(others, 50);
    }
}

// --- (5) the updated data base ----------------------------------------------------


// After the example's simulation (population up by 1 per cent, Gragg
// 2-4-6) the updated data base balances again: imports and PROFITS.
TEST(ResultChecks, TheUpdatedDataBaseBalancesAndAZeroShockFromItGivesZero) {
  Workdir w, w2;
  const Sim s = simulate(w, cmf("method = gragg ;\nsteps = 2 4 6 ;\n"));
  ASSERT_EQ(s.run.status, 0) << s.run.out;
  expect_balanced(w, w2, false);
}

// A tariff shock moves the price of imports at the border by the tariff:
// the imports' values at market prices then still add up to what their
// users pay (a wrong sign on tm in the import price index once made them
// differ by several per cent for a 1 per cent tm).
TEST(ResultChecks, AfterATariffShockTheImportsStillMatchTheirUsers) {
  Workdir w, w2;
  const Sim s = simulate(w, cmf("method = gragg ;\nsteps = 2 4 6 ;\n", "shock tm = uniform 1 ;\n"));
  ASSERT_EQ(s.run.status, 0) << s.run.out;
  expect_balanced(w, w2, false);
}

// Under the standard closure every kind of exogenous change leaves a
// balanced data base: the equations, updates and formulas keep every
// area's balance (SURPLUS and PROFITS zero, the imports equal to their
// users) and the Walras slack v119 stays at zero.  (The closure once fixed
// the builders' output and left the income slack v113 endogenous: income
// was then no longer tied to factor income and tax revenues, and SURPLUS
// on the updated data was off by an amount proportional to the shock.)
// Tiny and shape cases; on shape also a shock to the output of the
// builder whose output is exogenous.  Output taxes are shocked at the
// places of the wares and the resources only: at a builder's place the
// equations count the tax in income (REGIONALINCOME), but the data base
// has no place for it (a builder's VOM is its VOA by formula, and
// investment is that cost), so the updated SURPLUS lacks the revenue
// whatever price investment is valued at (docs/INSTANCE.md, section 11).
TEST(ResultChecks, TheUpdatedDataBaseBalancesAfterEveryKindOfShock) {
  const Bases bases;
  for (const DataCase& dc : bases.all()) {
    std::vector<std::string> shocks;
    for (const char* v : {"pop", "af", "afe", "ao", "ava", "v082(WARE,AREA)", "v082(RESOURCE,AREA)",
                          "tm", "tx", "tms", "txs", "atr", "qo(RESOURCE,AREA)"})
      shocks.push_back(std::string("shock ") + v + " = uniform 1 ;\n");
    if (dc.size[9] > 1) shocks.push_back("shock qo(\"bild02\",AREA) = uniform 1 ;\n");
    for (const std::string& shock : shocks) {
      SCOPED_TRACE(dc.name + " " + shock);
      Workdir w, w2;
      const Sim s = simulate(w, cmf("method = gragg ;\nsteps = 2 4 6 ;\n", shock, dc));
      ASSERT_EQ(s.run.status, 0) << s.run.out;
      ASSERT_EQ(s.sln.error, "");
      ASSERT_EQ(s.sln.where.count("v119"), 1u);
      for (const auto& [k, pos] : s.sln.where.at("v119"))
        EXPECT_NEAR(s.sln.cums[pos], 0.0f, 1e-5f) << "v119";
      expect_balanced(w, w2, true, dc);
    }
  }
}

// --- (6) bad input -----------------------------------------------------------------

// Bad input as a new user makes it: each run ends with the system's own
// message and exit status 1 and leaves no Solution file and no updated
// data that could be taken for good ones.
TEST(ResultChecks, BadInputEndsWithTheMessageAndNoResultFiles) {
  const std::string data = std::string(QM_EXAMPLES_DIR) + "/tiny-data.har";
  const std::string good = slurp(data);
  ASSERT_GT(good.size(), 4000u);
  std::string damaged = good;
  for (size_t k = 2000; k < 2040; ++k) damaged[k] = '\xAB';
  struct Case {
    const char* name;
    std::string from, to;       // a replacement in the Command file
    std::string file, content;  // a data file to write in the directory
    std::vector<const char*> lines;
  };
  const std::vector<Case> cases = {
      {"unknown variable",
       "shock pop = uniform 1 ;",
       "shock popx = uniform 1 ;",
       "",
       "",
       {"'popx' is not one of the variables.", "(E-Unknown variable)"}},
      {"too few exogenous",
       " af afe v059\n",
       " af afe\n",
       "",
       "",
       {"Closure is not yet valid.", "(You require 1 more exogenous.)"}},
      {"missing data file",
       data,
       "missing.har",
       "",
       "",
       {"**UNABLE TO OPEN FILE '", "missing.har'.", "(E-File not opened)"}},
      {"truncated data file",
       data,
       "cut.har",
       "cut.har",
       good.substr(0, 3000),
       {"**STOP since end of file reached during",
        "(This file ends inside a record (cut short or damaged): 'cut.har'.)",
        "(E--END OF FILE DURING READ)"}},
      {"damaged data file",
       data,
       "bad.har",
       "bad.har",
       damaged,
       {"**STOP since error during read from unit number", "(E-Read error)",
        "(E-File not opened)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workdir w;
    std::string text = cmf("method = gragg ;\nsteps = 2 4 6 ;\n");
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    if (!c.file.empty()) w.write(c.file, c.content);
    const Sim s = simulate(w, text);
    EXPECT_EQ(s.run.status, 1) << s.run.out;
    for (const char* l : c.lines) EXPECT_TRUE(contains(s.run.out, l)) << l << "\n" << s.run.out;
    EXPECT_TRUE(contains(s.run.out, "(The program terminated with an error.)")) << s.run.out;
    EXPECT_FALSE(contains(s.run.out, "(The program has completed without error.)"));
    for (const char* f : {"sim.sl4", "upd.har", "sim.slc", "sim.bcv"}) EXPECT_FALSE(w.has(f)) << f;
    // The input data are untouched.
    if (!c.file.empty()) {
      EXPECT_EQ(w.read(c.file), c.content);
    }
  }
}

}  // namespace

