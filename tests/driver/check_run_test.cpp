// The check run on the instance data bases, tried as a new user would: the
// generator's files and Command file in a folder, the built program run on
// the Command file without a simulation and without equations.  The run
// reads the sets and the data, evaluates the formulas, displays COMPDEM and
// writes COMPDEM, PROFITS and SURPLUS to REPORT; REPORT is read back and
// COMPDEM checked against figures recomputed here from the data base.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "command_files.hpp"
#include "data_files.hpp"
#include "file_output.hpp"
#include "files/unit_pool.hpp"
#include "ha_file_reads.hpp"
#include "result_checks.hpp"
#include "run_process.hpp"
#include "runctl/close_sequential.hpp"
#include "synthetic_data.hpp"

namespace {

using namespace qm::drivertest;
namespace fs = std::filesystem;
namespace inst = qm::instance;

class CheckRun : public ::testing::Test {
protected:
  void SetUp() override {
    inst::output_setup(err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  }
  // The case's data base and Command files in the work directory.
  void make_case(const std::string& name) {
    inst::CaseDef c;
    ASSERT_TRUE(inst::preset_case(name, c));
    ASSERT_EQ(inst::generate(c, db), "");
    inst::write_data_base(db, w.path().string(), err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
    inst::write_command_files(name, w.path().string(), err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  }
  // The real array at header of the Header Array file, its sizes n.
  std::vector<float> read_array(const std::string& file, const char* header, qm::Dims7 n) {
    return qm::drivertest::read_array(w, file, header, n);
  }
  int32_t n(int s) const { return db.size[static_cast<size_t>(s)]; }
  // Data coefficient c at (i, r) over sets 2 and 1.
  double v(int c, int32_t i, int32_t r) const {
    return db.values[static_cast<size_t>(c)][static_cast<size_t>((i - 1) + n(2) * (r - 1))];
  }

  Workdir w;
  inst::DataBase db;
  qm::ErrText err;
};

// COMPDEM(i,r) = CONSHR(i,r) * APE(i,i,r), with VPA = VIPA + VDPA, CONSHR
// its share over the wares, ALPHA = 1 - C00027 and APE(i,i,r) = 2 ALPHA(i,r)
// - sum_m ALPHA(m,r) CONSHR(m,r) - ALPHA(i,r) / CONSHR(i,r), in double.
TEST_F(CheckRun, TinyAndShapeCasesRunTheirStatementsAndWriteReport) {
  for (const std::string name : {"tiny", "shape"}) {
    SCOPED_TRACE(name);
    make_case(name);
    const Result r = run(w, {"-cmf", name + "-check.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "  (The program has completed without error.)\n")) << r.out;
    for (const char* line : {" Reading 'VXMD'\n", "  Formula for 'SURPLUS'\n",
                             " Displaying 'COMPDEM'\n", " Writing 'PROFITS'\n",
                             " Writing 'SURPLUS'\n", " Writing 'COMPDEM'\n",
                             "   approximately "})
      EXPECT_TRUE(contains(r.out, line)) << line << r.out;
    EXPECT_FALSE(contains(r.out, "ERROR RETURN")) << r.out;
    // A run without equations ends after its first ordinary pass: the
    // data are read twice (the preliminary pass and the first), not more.
    size_t reads = 0;
    for (size_t p = r.out.find("Reading 'VXMD'"); p != std::string::npos;
         p = r.out.find("Reading 'VXMD'", p + 1))
      ++reads;
    EXPECT_LE(reads, 2u);
    EXPECT_TRUE(w.has(name + "-check-display.txt"));
    EXPECT_TRUE(contains(w.read(name + "-check-display.txt"), "COMPDEM"));

    const std::string report = name + "-check-report.har";
    const std::vector<float> profits = read_array(report, "R088", {n(5), n(1), 1, 1, 1, 1, 1});
    for (float x : profits) EXPECT_EQ(x, 0.0f);
    const std::vector<float> surplus = read_array(report, "R089", {n(1), 1, 1, 1, 1, 1, 1});
    for (float x : surplus) EXPECT_EQ(x, 0.0f);
    const std::vector<float> compdem = read_array(report, "R081", {n(2), n(1), 1, 1, 1, 1, 1});
    for (int32_t rr = 1; rr <= n(1); ++rr) {
      double total = 0, weighted = 0;
      std::vector<double> share(static_cast<size_t>(n(2) + 1)), alpha(share);
      for (int32_t i = 1; i <= n(2); ++i) total += v(7, i, rr) + v(6, i, rr);
      for (int32_t i = 1; i <= n(2); ++i) {
        share[static_cast<size_t>(i)] = (v(7, i, rr) + v(6, i, rr)) / total;
        alpha[static_cast<size_t>(i)] = 1.0 - v(27, i, rr);
        weighted += alpha[static_cast<size_t>(i)] * share[static_cast<size_t>(i)];
      }
      for (int32_t i = 1; i <= n(2); ++i) {
        const double s = share[static_cast<size_t>(i)], a = alpha[static_cast<size_t>(i)];
        const double ape = 2 * a - weighted - a / s;
        const double want = s * ape;
        // Each term rounded to single precision on the program's way:
        // a few units in the last place of the largest term.
        const double scale = std::max({std::fabs(want), std::fabs(s * 2 * a), std::fabs(s * weighted),
                                       std::fabs(a)});
        const float got = compdem[static_cast<size_t>((i - 1) + n(2) * (rr - 1))];
        EXPECT_NEAR(got, want, 8 * scale * 1.2e-7) << "i " << i << " r " << rr;
      }
    }
  }
}

// The bundled check run with the four extra statements of its example: a
// WRITE of COMPDEM under a header of its own, a DISPLAY of PROFITS, a WRITE
// of SURPLUS to the terminal and a TRANSFER of MP04 from SETDEFS into
// REPORT, while the data base is still attached to the read unit after
// the reads.
TEST_F(CheckRun, ExtraWriteDisplayAndTransferStatementsOfTheCheckRun) {
  make_case("tiny");
  std::string cmf = w.read("tiny-check.cmf");
  cmf += "xwrite COMPDEM to file REPORT header \"XCMP\" ;\n"
         "xdisplay PROFITS ;\n"
         "xwrite SURPLUS to terminal ;\n"
         "xtransfer \"MP04\" from file SETDEFS to file REPORT ;\n";
  w.write("extra.cmf", cmf);
  const Result r = run(w, {"-cmf", "extra.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The program has completed without error.)\n")) << r.out;
  EXPECT_TRUE(contains(r.out, " Transferring \"MP04\" from file 'SETDEFS' to file 'REPORT'\n"))
      << r.out;
  EXPECT_FALSE(contains(r.out, "UNABLE TO OPEN")) << r.out;
  const std::string report = "tiny-check-report.har";
  const qm::Dims7 d{n(2), n(1), 1, 1, 1, 1, 1};
  const std::vector<float> xcmp = read_array(report, "XCMP", d);
  EXPECT_EQ(xcmp, read_array(report, "R081", d));
  EXPECT_NE(xcmp, std::vector<float>(xcmp.size(), -999.0f));
  const std::vector<std::string> mp04 = array_records(w.path() / report, "MP04");
  ASSERT_GE(mp04.size(), 2u);
  EXPECT_EQ(mp04, array_records(w.path() / inst::sets_file_name("tiny"), "MP04"));
  // PROFITS in the Display file; SURPLUS on the terminal and in the log.
  const std::string display = w.read("tiny-check-display.txt");
  EXPECT_TRUE(contains(display, "PROFITS")) << display;
  ASSERT_TRUE(w.has("tiny-check.log")) << r.out;
  for (const std::string& text : {r.out, w.read("tiny-check.log")})
    EXPECT_TRUE(contains(text, "! Values of SURPLUS(AREA)")) << text;
}

// The check run with all six kinds of extra statement, as a new user
// would try them: a new file XOUT, the set {zone02} as a subset of AREA
// (whose elements the run reads from SETDEFS), the tied resources as RESOURCE - RESFREE,
// SAVE over ZONE2 and the set ZONE2 written to XOUT, EVOA of the tied
// resources displayed and MP04 copied from SETDEFS into XOUT.
// A check run writes no updated data: a transfer to the updated version
// of a file has nothing to copy into and is not made (it stopped the run at
// a blank file name); the run ends as the check run without it, and the
// transfer to a new file beside it is made.
TEST_F(CheckRun, ATransferToAnUpdatedFileIsNotMadeWithoutUpdates) {
  make_case("tiny");
  std::string cmf = w.read("tiny-check.cmf");
  cmf += "xtransfer unread from file BASEDATA to updated file ;\n"
         "xtransfer \"MP04\" from file SETDEFS to file REPORT ;\n";
  w.write("extra.cmf", cmf);
  const Result r = run(w, {"-cmf", "extra.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(contains(r.out, "Transferring unread from file 'BASEDATA' to updated file")) << r.out;
  EXPECT_FALSE(contains(r.out, "UNABLE TO OPEN")) << r.out;
  EXPECT_TRUE(contains(r.out, " Transferring \"MP04\" from file 'SETDEFS' to file 'REPORT'\n")) << r.out;
}

TEST_F(CheckRun, AllSixKindsOfExtraStatementWriteDisplayAndTransfer) {
  make_case("tiny");
  std::string cmf = w.read("tiny-check.cmf");
  cmf += "xfile (new) XOUT \"example-extra.har\" ;\n"
         "xset ZONE2 (zone02) ;\n"
         "xsubset ZONE2 is subset of AREA ;\n"
         "xset NONFREE = RESOURCE - RESFREE ;\n"
         "xwrite (all,r,ZONE2) SAVE(r) to file XOUT header \"XSAV\" ;\n"
         "xwrite (set) ZONE2 to file XOUT header \"XZ2\" ;\n"
         "xdisplay (all,j,NONFREE)(all,r,AREA) EVOA(j,r) ;\n"
         "xtransfer \"MP04\" from file SETDEFS to file XOUT ;\n";
  w.write("extra.cmf", cmf);
  const Result r = run(w, {"-cmf", "extra.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The program has completed without error.)\n")) << r.out;
  for (const char* line : {" Writing 'SAVE'\n", " Writing elements of set 'ZONE2'\n",
                           " Displaying 'EVOA'\n",
                           " Transferring \"MP04\" from file 'SETDEFS' to file 'XOUT'\n"})
    EXPECT_TRUE(contains(r.out, line)) << line << r.out;
  ASSERT_TRUE(w.has("example-extra.har"));
  // SAVE (coefficient 3, over AREA) of zone02.
  const auto& areas = db.names[1];
  const int32_t zone02 =
      static_cast<int32_t>(std::find(areas.begin(), areas.end(), "zone02") - areas.begin()) + 1;
  ASSERT_LE(zone02, n(1));
  const std::vector<float> xsav = read_array("example-extra.har", "XSAV", {1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(xsav[0], db.values[3][static_cast<size_t>(zone02 - 1)]);
  const std::vector<std::string> xz2 = array_records(w.path() / "example-extra.har", "XZ2 ");
  ASSERT_GE(xz2.size(), 2u);
  EXPECT_TRUE(contains(xz2.back(), "zone02")) << xz2.back();
  EXPECT_FALSE(contains(xz2.back(), "zone01")) << xz2.back();
  const std::vector<std::string> mp04 = array_records(w.path() / "example-extra.har", "MP04");
  ASSERT_GE(mp04.size(), 2u);
  EXPECT_EQ(mp04, array_records(w.path() / inst::sets_file_name("tiny"), "MP04"));
  // EVOA (coefficient 1, RESOURCE by AREA) of the tied resources only.
  const std::string display = w.read("tiny-check-display.txt");
  EXPECT_TRUE(contains(display, "Display of the EVOA(NONFREE,AREA) part of")) << display;
  EXPECT_TRUE(contains(display, "This part is of size " + std::to_string(n(7)) + "x" +
                                    std::to_string(n(1)) + "."))
      << display;
  const auto& resources = db.names[6];
  for (const std::string& tied : db.names[7]) {
    const int32_t j = static_cast<int32_t>(std::find(resources.begin(), resources.end(), tied) -
                                           resources.begin()) + 1;
    for (int32_t rr = 1; rr <= n(1); ++rr) {
      char figure[32];
      std::snprintf(figure, sizeof figure, "%.6f",
                    db.values[1][static_cast<size_t>((j - 1) + n(6) * (rr - 1))]);
      EXPECT_TRUE(contains(display, figure)) << figure << display;
    }
  }
}

// Extra statements that are all FILE statements add their file and
// nothing to carry out: the run opens the new file like the model's own,
// ends without error, and leaves no extra-statement file behind.
TEST_F(CheckRun, OnlyExtraFileStatementsOpenTheirFileAndNothingElse) {
  make_case("tiny");
  std::string cmf = w.read("tiny-check.cmf");
  cmf += "xfile (new) XOUT \"example-extra.har\" ;\n";
  w.write("extra.cmf", cmf);
  const Result r = run(w, {"-cmf", "extra.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, " (Opened new file 'example-extra.har'.)\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "extra statement file")) << r.out;
  EXPECT_TRUE(w.has("example-extra.har"));
  EXPECT_FALSE(w.has("extra.exs"));
}

// The bundled example of the extra statements, run as the README says but
// with its data base named where the build wrote it: every statement
// carried out and both new files written.
TEST_F(CheckRun, BundledExtraStatementsExampleRuns) {
  std::string cmf = qm::testsupport::slurp(std::string(QM_SOURCE_DIR) + "/examples/example-extra.cmf");
  const std::string from = "../build/examples/", to = std::string(QM_EXAMPLES_DIR) + "/";
  for (size_t p = cmf.find(from); p != std::string::npos; p = cmf.find(from, p + to.size()))
    cmf.replace(p, from.size(), to);
  w.write("example-extra.cmf", cmf);
  const Result r = run(w, {"-cmf", "example-extra.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* line : {" Transferring \"MP04\" from file 'SETDEFS' to file 'REPORT'\n",
                           " Transferring \"MP04\" from file 'SETDEFS' to file 'XOUT'\n",
                           " Writing elements of set 'ZONE2'\n", " Displaying 'EVOA'\n",
                           " Displaying 'PROFITS'\n"})
    EXPECT_TRUE(contains(r.out, line)) << line << r.out;
  const qm::Dims7 d{2, 2, 1, 1, 1, 1, 1};  // WARE by AREA on the tiny data base
  EXPECT_EQ(read_array("example-report.har", "XCMP", d), read_array("example-report.har", "R081", d));
  EXPECT_EQ(array_records(w.path() / "example-extra.har", "MP04"),
            array_records(fs::path(QM_EXAMPLES_DIR) / inst::sets_file_name("tiny"), "MP04"));
}

// A Coefficient Values file asked for: written after the reads and
// formulas of the first pass, COMPDEM in it as in REPORT.
TEST_F(CheckRun, CoefficientValuesFileHoldsTheValuesOfTheFirstPass) {
  make_case("tiny");
  std::string cmf = w.read("tiny-check.cmf");
  cmf += "CVL file = yes ;\n";
  w.write("cvl.cmf", cmf);
  const Result r = run(w, {"-cmf", "cvl.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, " (Writing the Coefficient Values (CVL) file.)\n")) << r.out;
  ASSERT_TRUE(w.has("cvl.cvl"));
  const qm::Dims7 d{n(2), n(1), 1, 1, 1, 1, 1};
  EXPECT_EQ(read_array("cvl.cvl", "0081", d), read_array("tiny-check-report.har", "R081", d));
  EXPECT_EQ(read_array("cvl.cvl", "0088", {n(5), n(1), 1, 1, 1, 1, 1}),
            std::vector<float>(static_cast<size_t>(n(5) * n(1)), 0.0f));
}

// The system-initiated coefficients (numbered after the model's own 89) go
// to the file only when a statement asks for them: without it the file's
// tables and arrays end at coefficient 89 (they ran to 137).
TEST_F(CheckRun, TheSystemInitiatedCoefficientsGoToTheCvlFileOnlyWhenAskedFor) {
  struct Case {
    const char* statement;
    const char* last;
  };
  for (const Case& c : {Case{"", "0089"}, Case{"CVL system_coefficients = no ;\n", "0089"},
                        Case{"CVL system_coefficients = yes ;\n", "0137"}}) {
    SCOPED_TRACE(c.statement);
    make_case("tiny");
    w.write("cvl.cmf", w.read("tiny-check.cmf") + "CVL file = yes ;\n" + c.statement);
    const Result r = run(w, {"-cmf", "cvl.cmf"});
    ASSERT_EQ(r.status, 0) << r.out;
    std::string last;
    for (const std::string& h : array_headers(w.path() / "cvl.cvl")) {
      if (std::all_of(h.begin(), h.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) last = std::max(last, h);
    }
    EXPECT_EQ(last, c.last);
    const std::vector<std::string> lcnh = array_records(w.path() / "cvl.cvl", "LCNH");
    ASSERT_FALSE(lcnh.empty());
    int32_t count = 0;
    std::memcpy(&count, lcnh.back().data() + lcnh.back().size() - 4, 4);
    EXPECT_EQ(count, std::stoi(c.last));
  }
}

// A data base cut short (its last 16 bytes, or half of it): the reader's
// own message when the file is first looked through, and exit status 1.
TEST_F(CheckRun, DataBaseCutShortStopsWithTheReadersMessage) {
  for (const bool half : {false, true}) {
  SCOPED_TRACE(half);
  make_case("tiny");
  const fs::path data = w.path() / inst::data_file_name("tiny");
  const auto size = fs::file_size(data);
  fs::resize_file(data, half ? size / 2 : size - 16);
  const Result r = run(w, {"-cmf", "tiny-check.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "**STOP since end of file reached during")) << r.out;
  EXPECT_TRUE(contains(r.out, "(This file ends inside a record (cut short or damaged):")) << r.out;
  EXPECT_TRUE(contains(r.out, "   [Unit is RDUN  ]\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "(ERROR RETURN FROM ROUTINE: ZVOADF)")) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "(ERROR RETURN FROM ROUTINE: Main Program)")) << r.out;
  EXPECT_FALSE(contains(r.out, "(The program has completed without error.)")) << r.out;
  }
}

}  // namespace
