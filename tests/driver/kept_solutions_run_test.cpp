// The example simulation (Euler 2, 4, 6) with every solution's updated data
// kept ("SUP = all ;"): the final updated data base is the extrapolation of
// the three kept ones, stored as float, and the parameters the run does not
// update are the first solution's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "files/ha_real_read.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "run_process.hpp"
#include "runctl/close_sequential.hpp"
#include "synthetic_data.hpp"

namespace {

using namespace qm::drivertest;

// The example's Command file (as simulation_run_test's) with the given extras.
std::string command_file(const std::string& method, const std::string& extra = "") {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = population up by 1 per cent ;\n" +
         method +
         kStandardClosure +
         "rest endogenous ;\nshock pop = uniform 1 ;\n" +
         extra;
}

// The real arrays of the tiny data base: header and the sets of its
// arguments (none for the scalar).
struct DataArray {
  const char* header;
  std::vector<int32_t> sets;
};
const std::vector<DataArray>& data_arrays() {
  static const std::vector<DataArray> a = {
      {"D001", {6, 1}},    {"D002", {6, 5, 1}}, {"D003", {1}},       {"D004", {2, 5, 1}},
      {"D005", {2, 5, 1}}, {"D006", {2, 1}},    {"D007", {2, 1}},    {"D008", {2, 1}},
      {"D009", {2, 1}},    {"D010", {1}},       {"D011", {1}},       {"D012", {2, 1, 1}},
      {"D013", {2, 1}},    {"D014", {6, 5, 1}}, {"D015", {2, 5, 1}}, {"D016", {2, 5, 1}},
      {"D017", {2, 1}},    {"D018", {2, 1}},    {"D019", {2, 1}},    {"D020", {2, 1}},
      {"D021", {2, 1, 1}}, {"D022", {2, 1, 1}}, {"D023", {2, 1, 1}}, {"D027", {2, 1}},
      {"D028", {2, 1}},    {"D029", {2}},       {"D030", {2}},       {"D031", {5}},
      {"D032", {7}},       {"D033", {1}},       {"D034", {}}};
  return a;
}

// The parameters C00027 to C00034: not updated by the run.
bool parameter(const std::string& header) { return header >= "D027" && header <= "D034"; }

std::vector<float> read_array(const std::string& path, const char* header, qm::Dims7 n) {
  int64_t count = 1;
  for (int32_t k : n) count *= k;
  std::vector<float> a(static_cast<size_t>(count), -999.0f), work(static_cast<size_t>(count) + 1);
  qm::ErrText err;
  qm::instance::output_setup(err);
  EXPECT_FALSE(qm::isfatal(err)) << err.trimmed();
  int32_t u = 0;
  bool ok = false;
  qm::KQUNIT("new", u, err);
  qm::OPFLPN(u, path, "old", "header", ok, err);
  EXPECT_TRUE(ok) << path;
  const qm::Dims7 ones{1, 1, 1, 1, 1, 1, 1};
  qm::Text<70> longname;
  qm::FGTR7C(u, header, a.data(), n, ones, n, false, longname, static_cast<int32_t>(count),
             work.data(), 1, err);
  EXPECT_FALSE(qm::isfatal(err)) << path << " " << header << " " << err.trimmed();
  qm::ErrText e2;
  qm::CLSEQ(u, "keep", e2);
  qm::KQUNIT("end", u, e2);
  return a;
}

TEST(SimulationRun, KeptSolutionFilesExtrapolateToTheFinalUpdatedData) {
  Workdir w;
  w.write("sim.cmf", command_file("method = euler ;\nsteps = 2 4 6 ;\n", "SUP = all ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  // The message "\n (Minimum values ...": a line of its own, after the
  // blank line, with the leading space every printed line has.
  EXPECT_TRUE(contains(r.out, "\n  \n  (Minimum values for successful completion seem to be:\n"))
      << r.out;
  ASSERT_TRUE(w.has("sim.sl4")) << r.out;
  const std::string sln = w.read("sim.sl4");
  EXPECT_NE(sln.find("CUMS"), std::string::npos);
  EXPECT_NE(sln.find("VCTP"), std::string::npos);
  ASSERT_TRUE(w.has("upd.har")) << r.out;

  // The kept files of solutions 1, 2 and 3.
  std::vector<std::string> kept;
  for (const char* ext : {"upd.ud5", "upd.ud6", "upd.ud7"}) {
    ASSERT_TRUE(w.has(ext)) << ext << "\n" << r.out;
    kept.push_back((w.path() / ext).string());
  }

  qm::instance::CaseDef c;
  ASSERT_TRUE(qm::instance::preset_case("tiny", c));
  qm::instance::DataBase db;
  ASSERT_EQ(qm::instance::generate(c, db), "");
  int64_t compared = 0, differ = 0, lastbit = 0, moved = 0, beyond = 0;
  for (const DataArray& d : data_arrays()) {
    qm::Dims7 n{1, 1, 1, 1, 1, 1, 1};
    for (size_t k = 0; k < d.sets.size(); ++k) n[k] = db.size[d.sets[k]];
    const std::string fin = (w.path() / "upd.har").string();
    const std::vector<float> f = read_array(fin, d.header, n), s1 = read_array(kept[0], d.header, n),
                             s2 = read_array(kept[1], d.header, n),
                             s3 = read_array(kept[2], d.header, n);
    for (size_t k = 0; k < f.size(); ++k) {
      const float want =
          parameter(d.header)
              ? s1[k]
              : static_cast<float>(0.5 * double(s1[k]) - 4.0 * double(s2[k]) + 4.5 * double(s3[k]));
      ++compared;
      if (!parameter(d.header) && s1[k] != s3[k]) ++moved;
      if (!parameter(d.header) && f[k] != s3[k]) ++beyond;
      if (f[k] != want) {
        ++differ;
        if (std::nextafter(want, f[k]) == f[k]) ++lastbit;
        ADD_FAILURE() << d.header << "[" << k << "] final " << f[k] << " want " << want << " s1 "
                      << s1[k] << " s2 " << s2[k] << " s3 " << s3[k];
      }
    }
  }
  // The solutions differ and the final data are not the last solution's,
  // so the weights are seen at work.
  EXPECT_GT(moved, 50) << "of " << compared;
  EXPECT_GT(beyond, 0) << "of " << compared;
  EXPECT_EQ(differ, 0) << "of " << compared << " values; " << lastbit << " only in the last bit";
}

}  // namespace

namespace {

// The bytes of a file from its first data header on (the creation records
// before it carry the run's clock).
std::string from_first_array(const std::string& bytes) {
  const size_t at = bytes.find("D001");
  return at == std::string::npos ? bytes : bytes.substr(at);
}

}  // namespace

// A run that keeps solutions' updated data, started again in the same folder:
// the files the first run kept are results of a run like this one, replaced
// as its Solution file and updated data are, and the second run ends as the
// first did (it stopped before, refusing them, after its other results had
// been replaced).
TEST(SimulationRun, ARunKeepingSolutionFilesCanBeRunAgainInItsFolder) {
  struct Case {
    const char* method;
    const char* sup;
    std::vector<const char*> kept;
  } cases[] = {{"method = gragg ;\nsteps = 2 4 6 ;\n", "SUP = last ;\n", {"upd.ud7"}},
               {"method = midpoint ;\nsteps = 2 4 6 ;\n", "SUP = all ;\n", {"upd.ud5", "upd.ud6", "upd.ud7"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sup);
    Workdir w;
    w.write("sim.cmf", command_file(c.method, c.sup));
    const Result first = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(first.status, 0) << first.out;
    std::vector<std::string> kept;
    for (const char* f : c.kept) {
      ASSERT_TRUE(w.has(f)) << f;
      kept.push_back(from_first_array(w.read(f)));
    }
    const std::string upd = from_first_array(w.read("upd.har"));
    const Result again = run(w, {"-cmf", "sim.cmf"});
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(contains(again.out, "(The program has completed without error.)")) << again.out;
    for (size_t k = 0; k < kept.size(); ++k) {
      ASSERT_TRUE(w.has(c.kept[k])) << c.kept[k];
      EXPECT_EQ(from_first_array(w.read(c.kept[k])), kept[k]) << c.kept[k];
      EXPECT_TRUE(contains(again.out, std::string("upd.") + (c.kept[k] + 4) + "' has been deleted.)"))
          << again.out;
    }
    EXPECT_EQ(from_first_array(w.read("upd.har")), upd);
  }
}
