// Checks of a simulation's results on the tiny data base (and the other
// cases the instance generator makes) with the standard closure, shared by
// the result checks and the table of whole runs: a Command file of a data
// base, a run and its Solution file, the accuracy a run reports, the real
// arrays of a Header Array file, and the balance of an updated data base.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "command_files.hpp"
#include "data_files.hpp"
#include "file_output.hpp"
#include "files/ha_real_read.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "run_process.hpp"
#include "runctl/close_sequential.hpp"
#include "solution_reader.hpp"
#include "synthetic_data.hpp"

namespace qm::drivertest {

// The standard closure (docs/INSTANCE.md section 11) of the tiny data base,
// which has one builder: the generator writes the same one.
inline const std::string kClosure =
    kStandardClosure +
    "rest endogenous ;\n";

// The data base of a case: its files (blank: the bundled tiny ones), the
// standard closure of its sizes, and the sizes of its sets 1..10.
struct DataCase {
  std::string name, sets, data, closure = kClosure;
  std::array<int32_t, 11> size{};
};

// The sizes of a preset case as the generator makes them.
inline std::array<int32_t, 11> sizes_of(const std::string& name) {
  qm::instance::CaseDef c;
  EXPECT_TRUE(qm::instance::preset_case(name, c)) << name;
  qm::instance::DataBase db;
  EXPECT_EQ(qm::instance::generate(c, db), "") << name;
  return db.size;
}

// The tiny case, with the bundled data base.
inline const DataCase& tiny() {
  static const DataCase t{"tiny", "", "", kClosure, sizes_of("tiny")};
  return t;
}

// A Command file of the data base of `dc` (by default the bundled tiny
// one) with its standard closure, the method lines and the shock lines.
inline std::string cmf(const std::string& method, const std::string& shocks = "shock pop = uniform 1 ;\n",
                const DataCase& dc = tiny()) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + (dc.sets.empty() ? d + "/tiny-sets.har" : dc.sets) +
         " ;\nfile BASEDATA = " + (dc.data.empty() ? d + "/tiny-data.har" : dc.data) +
         " ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = result checks ;\n" +
         method + dc.closure + shocks;
}


struct Sim {
  Result run;
  SolutionRead sln;
};

// Runs the Command file in w and reads the Solution file back.
inline Sim simulate(const Workdir& w, const std::string& text) {
  w.write("sim.cmf", text);
  Sim s;
  s.run = run(w, {"-cmf", "sim.cmf"});
  if (s.run.status == 0 && w.has("sim.sl4"))
    s.sln = read_solution((w.path() / "sim.sl4").string());
  else
    s.sln.error = "no Solution file";
  return s;
}

// The fewest figures the run judges any extrapolated result accurate to,
// from the "Min Figs Agree" column of its summaries of convergence, except
// in the classes of results near zero (MN0, ON0): their figures count
// against a result that is only rounding, and under the standard closure a
// population shock leaves investment and the quantities that follow it
// near zero (some 1e-5 per cent on tiny), judged to 2 figures.
inline int fewest_figures(const std::string& out) {
  static const std::regex re(R"(\n +([A-Z][A-Z0-9?!]*) +[A-Z][^\n]*? +\d+ +(\d+) *(?=\n))");
  int k = 99;
  for (std::sregex_iterator i(out.begin(), out.end(), re), e; i != e; ++i)
    if ((*i)[1] != "MN0" && (*i)[1] != "ON0") k = std::min(k, std::stoi((*i)[2]));
  return k;
}

inline double max_abs(const std::vector<float>& v) {
  double m = 0;
  for (float x : v) m = std::max(m, std::fabs(static_cast<double>(x)));
  return m;
}

inline double max_diff(const std::vector<float>& a, const std::vector<float>& b) {
  double m = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    m = std::max(m, std::fabs(static_cast<double>(a[i]) - b[i]));
  return m;
}

// The real array at header of a Header Array file in w, its sizes n.
inline std::vector<float> read_array(const Workdir& w, const std::string& file, const char* header,
                              qm::Dims7 n) {
  int64_t count = 1;
  for (int32_t k : n) count *= k;
  std::vector<float> a(static_cast<size_t>(count), -999.0f), work(static_cast<size_t>(count) + 1);
  qm::ErrText err;
  qm::instance::output_setup(err);  // the file layer's run-control settings
  EXPECT_FALSE(qm::isfatal(err)) << err.trimmed();
  int32_t u = 0;
  bool ok = false;
  qm::KQUNIT("new", u, err);
  qm::OPFLPN(u, (w.path() / file).string(), "old", "header", ok, err);
  EXPECT_TRUE(ok) << file;
  const qm::Dims7 ones{1, 1, 1, 1, 1, 1, 1};
  qm::Text<70> longname;
  qm::FGTR7C(u, header, a.data(), n, ones, n, false, longname, static_cast<int32_t>(count),
             work.data(), 1, err);
  EXPECT_FALSE(qm::isfatal(err)) << header << " " << err.trimmed();
  qm::ErrText e2;
  qm::CLSEQ(u, "keep", e2);
  qm::KQUNIT("end", u, e2);
  return a;
}

// The balance checks of an updated data base upd.har in w of the case dc:
// the import identity sum_s VIMS(i,s,r) = VIPM + VIGM + sum_j VIFM on the
// data, and PROFITS and SURPLUS in every element (written to REPORT by a
// second run from the data, with a zero shock, in w2) zero to
// single-precision rounding of the flows; the second run's results are all
// zero.
inline void expect_balanced(const Workdir& w, const Workdir& w2, bool surplus_too,
                     const DataCase& dc = tiny()) {
  const int32_t na = dc.size[1], nw = dc.size[2], nact = dc.size[5];
  ASSERT_TRUE(w.has("upd.har"));
  const std::vector<float> vims = read_array(w, "upd.har", "D021", {nw, na, na, 1, 1, 1, 1}),
                           vipm = read_array(w, "upd.har", "D017", {nw, na, 1, 1, 1, 1, 1}),
                           vigm = read_array(w, "upd.har", "D019", {nw, na, 1, 1, 1, 1, 1}),
                           vifm = read_array(w, "upd.har", "D015", {nw, nact, na, 1, 1, 1, 1});
  bool moved = false;
  for (int32_t r = 0; r < na; ++r) {
    for (int32_t i = 0; i < nw; ++i) {
      double imports = 0, users = vipm[i + nw * r] + vigm[i + nw * r];
      for (int32_t src = 0; src < na; ++src) imports += vims[i + nw * (src + na * r)];
      for (int32_t j = 0; j < nact; ++j) users += vifm[i + nw * (j + nact * r)];
      EXPECT_NEAR(imports, users, 8 * 1.1920929e-7 * (std::fabs(imports) + std::fabs(users)))
          << "ware " << i + 1 << " area " << r + 1;
      if (std::fabs(imports - std::round(imports)) > 1e-5) moved = true;
    }
  }
  // The data did change (the generated flows are whole numbers).
  EXPECT_TRUE(moved);

  DataCase updated = dc;
  updated.data = (w.path() / "upd.har").string();
  const Sim z = simulate(w2, cmf("method = gragg ;\nsteps = 2 4 6 ;\n", "shock pop = uniform 0 ;\n",
                                 updated));
  ASSERT_EQ(z.run.status, 0) << z.run.out;
  ASSERT_EQ(z.sln.error, "");
  for (size_t i = 0; i < z.sln.cums.size(); ++i)
    EXPECT_EQ(z.sln.cums[i], 0.0f) << "result " << i + 1;
  const std::vector<float> profits =
                               read_array(w2, "report.har", "R088", {nact, na, 1, 1, 1, 1, 1}),
                           surplus = read_array(w2, "report.har", "R089", {na, 1, 1, 1, 1, 1, 1});
  // The scale of an area's balance: its households' and government's
  // spending at users' prices (VDPA, VIPA, VDGA, VIGA), the last of the
  // sums SURPLUS is made of; rounding of some 25 sums of that size.
  std::vector<double> spending(static_cast<size_t>(na), 0.0);
  for (const char* h : {"D006", "D007", "D008", "D009"}) {
    const std::vector<float> v = read_array(w, "upd.har", h, {nw, na, 1, 1, 1, 1, 1});
    for (int32_t r = 0; r < na; ++r)
      for (int32_t i = 0; i < nw; ++i) spending[static_cast<size_t>(r)] += v[i + nw * r];
  }
  const double eps = 1.1920929e-7;
  for (int32_t r = 0; r < na; ++r) {
    const double tol = 32 * eps * spending[static_cast<size_t>(r)];
    for (int32_t j = 0; j < nact; ++j)
      EXPECT_NEAR(profits[j + nact * r], 0.0, tol) << "PROFITS " << j + 1 << " area " << r + 1;
    if (surplus_too) {
      EXPECT_NEAR(surplus[r], 0.0, tol) << "SURPLUS area " << r + 1;
    }
  }
}

}  // namespace qm::drivertest
