// Simulations of the tiny data base over several subintervals: the data at
// the end of each subinterval, extrapolated from the multi-step solutions'
// updated data (the FORMULA(INITIAL) data among them), carry the next
// subinterval, and the updated data base of the whole run agrees with the
// one-subinterval run's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "files/ha_real_read.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "run_process.hpp"
#include "runctl/close_sequential.hpp"

namespace {

using namespace qm::drivertest;

std::string command_file(const std::string& method, const std::string& extra) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = population up by 1 per cent ;\n"
         "method = " + method + " ;\nsteps = 2 4 6 ;\n"
         + kStandardClosure +
         "rest endogenous ;\nshock pop = uniform 1 ;\n" +
         extra;
}

struct Written {
  std::string header;
  qm::Dims7 n;
};

// The arrays the run reports writing ("(Written real array, size 2x3x2,
// header 'D005'.)"), the last report of each header.
std::vector<Written> written_arrays(const std::string& out) {
  std::vector<Written> v;
  const std::regex re(R"(Written real array, size ([0-9x]+), header '(....)')");
  for (std::sregex_iterator it(out.begin(), out.end(), re), end; it != end; ++it) {
    Written w{(*it)[2].str(), {1, 1, 1, 1, 1, 1, 1}};
    const std::string dims = (*it)[1].str();
    size_t k = 0, p = 0;
    while (p <= dims.size() && k < 7) {
      const size_t q = std::min(dims.find('x', p), dims.size());
      w.n[k++] = std::atoi(dims.substr(p, q - p).c_str());
      p = q + 1;
    }
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Written& o) { return o.header == w.header; }),
            v.end());
    v.push_back(w);
  }
  return v;
}

std::vector<float> read_array(const fs::path& file, const Written& a) {
  int64_t count = 1;
  for (int32_t k : a.n) count *= k;
  std::vector<float> v(static_cast<size_t>(count), -999.0f), work(static_cast<size_t>(count) + 1);
  qm::ErrText err;
  int32_t u = 0;
  bool ok = false;
  qm::KQUNIT("new", u, err);
  qm::OPFLPN(u, file.string(), "old", "header", ok, err);
  EXPECT_TRUE(ok) << file;
  const qm::Dims7 ones{1, 1, 1, 1, 1, 1, 1};
  qm::Text<70> longname;
  qm::FGTR7C(u, a.header, v.data(), a.n, ones, a.n, false, longname, static_cast<int32_t>(count),
             work.data(), 1, err);
  EXPECT_FALSE(qm::isfatal(err)) << a.header << " " << err.trimmed();
  qm::ErrText e2;
  qm::CLSEQ(u, "keep", e2);
  qm::KQUNIT("end", u, e2);
  return v;
}

// Euler 2-4-6 over two subintervals (given, or the default of automatic
// accuracy) and Gragg 2-4-6 over three end with a Solution file, and every
// array of the updated data base agrees with the one-subinterval Euler
// run's to the figures the run judges accurate less one (the last figure
// is left to the rounding of different paths).
TEST(SubintervalRun, SeveralSubintervalsUpdateTheDataBaseAsOne) {
  qm::ErrText err;
  qm::instance::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  Workdir one;
  one.write("sim.cmf", command_file("euler", ""));
  const Result r1 = run(one, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r1.status, 0) << r1.out;
  const std::vector<Written> arrays = written_arrays(r1.out);
  ASSERT_EQ(arrays.size(), 31u) << r1.out;
  struct Case {
    const char* method;
    const char* extra;
    const char* last;  // the start of the last subinterval
    int figures;       // the fewest accurate figures of the updated data
  };
  for (const Case& c : {Case{"euler", "subintervals = 2 ;\n", "+++>  Beginning subinterval number 2.", 6},
                        Case{"euler", "automatic accuracy = yes ;\n",
                             "+++>  Beginning subinterval number 2.", 5},
                        Case{"gragg", "subintervals = 3 ;\n", "+++>  Beginning subinterval number 3.",
                             6}}) {
    SCOPED_TRACE(std::string(c.method) + " " + c.extra);
    Workdir two;
    two.write("sim.cmf", command_file(c.method, c.extra));
    const Result r2 = run(two, {"-cmf", "sim.cmf"});
    ASSERT_EQ(r2.status, 0) << r2.out;
    EXPECT_TRUE(contains(r2.out, c.last)) << r2.out;
    EXPECT_FALSE(contains(r2.out, "There is no header")) << r2.out;
    EXPECT_TRUE(contains(r2.out, "(The program has completed without error.)")) << r2.out;
    ASSERT_TRUE(two.has("sim.sl4")) << r2.out;
    EXPECT_NE(two.read("sim.sl4").find("CUMS"), std::string::npos);
    // The fewest figures to which the updated data of the last subinterval
    // are judged accurate (6 with a fixed number of subintervals; automatic
    // accuracy accepts fewer, by its own settings): the comparison below is
    // to one figure less.
    const size_t at = r2.out.rfind("NEXT SUMMARY IS FOR UPDATED DATA FROM LOGICAL FILE BASEDATA");
    ASSERT_NE(at, std::string::npos) << r2.out;
    int figures = 6;
    const std::string summary = r2.out.substr(at, r2.out.find("judged accurate to 6", at) - at);
    for (int f = 5; f >= 0; --f)
      if (contains(summary, "judged accurate to " + std::to_string(f) + " figures.")) figures = f;
    EXPECT_GE(figures, c.figures) << summary;
    const double tolerance = std::pow(10.0, 1 - figures);
    // No intermediate version is left behind.
    for (const std::string& f : two.files())
      EXPECT_TRUE(f.find(".ud") == std::string::npos && f.find("KQXXX") == std::string::npos) << f;
    for (const Written& a : arrays) {
      const std::vector<float> x = read_array(one.path() / "upd.har", a);
      const std::vector<float> y = read_array(two.path() / "upd.har", a);
      ASSERT_EQ(x.size(), y.size());
      for (size_t k = 0; k < x.size(); ++k) {
        const double scale = std::max({std::fabs(double{x[k]}), std::fabs(double{y[k]}), 1.0});
        const double rel = std::fabs(double{x[k]} - double{y[k]}) / scale;
        EXPECT_LE(rel, tolerance) << a.header << "(" << k << "): " << x[k] << " " << y[k];
      }
    }
    // The shock moved the data: the run did not merely copy the data base.
    EXPECT_NE(read_array(two.path() / "upd.har", arrays.front()),
              read_array(fs::path(QM_EXAMPLES_DIR) / "tiny-data.har", arrays.front()));
  }
}

}  // namespace
