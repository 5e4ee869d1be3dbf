// A file named for a logical file that is one of the run's intermediate
// versions (made from the updated data's name, "upd.har" gives "upd.ud5",
// or the program's own root KQXXX for the extra data) is refused before any
// version is made, as any name given for two logical files is.  The names
// given differ, or the two logical names are one, so the refusal also names
// the version and the logical file whose data it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_process.hpp"

namespace qm::drivertest {
namespace {

const char* const kGragg = "method = gragg ;\nsteps = 2 4 6 ;\n";

std::string with_report(const std::string& report, const std::string& more = kGragg) {
  std::string cmf = tiny_simulation_cmf("version clash", more);
  const std::string from = "file REPORT = report.har ;";
  cmf.replace(cmf.find(from), from.size(), "file REPORT = " + report + " ;");
  return cmf;
}

// Names compared without regard to case, refused as the same, that differ
// in case (two files on this system): the refusal says so; the same name
// given twice gets no such line.  Two outputs so named (a REPORT file, the
// Display file or an extra file like the updated data or each other) are
// refused before any output is opened, as outputs of one name are: the
// earlier run's Solution file stays (it had been deleted before the
// binder's or the Display file's refusal).
TEST(VersionNameClashRun, NamesThatDifferOnlyInCaseAreSaidToDoSo) {
  const std::string d = QM_EXAMPLES_DIR;
  const char* two_outputs = "(E-One file named as two outputs)";
  const struct {
    const char* from;
    const char* to;
    const char* line;  // (nullptr: none)
    const char* code;
  } cases[] = {
      {"file REPORT = report.har ;", "file REPORT = Upd.har ;",
       "(The names 'upd.har' and 'Upd.har' differ only in case:", two_outputs},
      {"solution file = sim ;", "solution file = sim ;\ndisplay file = Report.har ;",
       "(The names 'Report.har' and 'report.har' differ only in case:", two_outputs},
      {"solution file = sim ;",
       "solution file = sim ;\nxfile (new) XO \"UPD.har\" ;\nxwrite SAVE to file XO header \"XSAV\" ;",
       "(The names 'upd.har' and 'UPD.har' differ only in case:", two_outputs},
      // (The SUI file with the updated data and with a saved file, the
      // Closure Information file with a version: the binder's refusals.)
      {"solution file = sim ;", "solution file = sim ;\nSUI = yes ;\nupdated formula initial data = UPD.har ;",
       "(The names 'upd.har' and 'UPD.har' differ only in case:", two_outputs},
      {"solution file = sim ;",
       "solution file = sim ;\nSUI = yes ;\nupdated formula initial data = S.en4 ;\nsave environment file s ;",
       "(The names 's.en4' and 'S.en4' differ only in case:", two_outputs},
      {"method = johansen ;", "method = euler ;\nsteps = 2 4 ;\nclosure information file = UPD.UD3 ;",
       "(The names 'upd.ud3' and 'UPD.UD3' differ only in case:", two_outputs},
      // (The SUI file by its place, any spelling of the path; and under NUD,
      // which writes neither file: the binder's refusals all the same.)
      {"solution file = sim ;", "solution file = sim ;\nSUI = yes ;\nupdated formula initial data = ./UPD.har ;",
       "differ only in case:", two_outputs},
      {"solution file = sim ;",
       "solution file = sim ;\nNUD = yes ;\nSUI = yes ;\nupdated formula initial data = UPD.har ;",
       "(The names 'upd.har' and 'UPD.har' differ only in case:", two_outputs},
      {"updated file BASEDATA = upd.har ;", "updated file BASEDATA = DATA.HAR ;",
       "(The names 'data.har' and 'DATA.HAR' differ only in case:", "(E-File name conflict)"},
      {"solution file = sim ;", "solution file = sim ;\ndisplay file = Data.Har ;",
       "(The names 'data.har' and 'Data.Har' differ only in case:", "(E-Display file is same as for another file)"},
      {"updated file BASEDATA = upd.har ;", "updated file BASEDATA = data.har ;", nullptr, "(E-File name conflict)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    Workdir w;
    fs::copy_file(d + "/tiny-data.har", w.path() / "data.har");
    std::string cmf = tiny_simulation_cmf("names in case", "method = johansen ;\n");
    const std::string data = "file BASEDATA = " + d + "/tiny-data.har ;";
    cmf.replace(cmf.find(data), data.size(), "file BASEDATA = data.har ;");
    cmf.replace(cmf.find(c.from), std::string(c.from).size(), c.to);
    w.write("sim.cmf", cmf);
    w.write("sim.sl4", "earlier results");
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.code)) << r.out;
    if (c.line == nullptr) {
      EXPECT_TRUE(contains(r.out, "The same name has been given for files with")) << r.out;
      EXPECT_FALSE(contains(r.out, "differ only in case")) << r.out;
      continue;
    }
    EXPECT_TRUE(contains(r.out, std::string(c.line) + "\n   file names are compared without regard to case.)"))
        << r.out;
    if (std::string(c.code) == two_outputs) {
      EXPECT_EQ(w.read("sim.sl4"), "earlier results");
    }
  }
}

// Outputs whose names differ only in case and which nothing compares so
// (the Display file and the Solution file, two extra files) are two files
// on this system: the run makes both (the check before any output had
// refused them, as runs before it never were).
TEST(VersionNameClashRun, OutputsOfNamesDifferingInCaseThatNothingComparesSoAreMade) {
  const std::string xfiles = "xfile (new) XA \"a.har\" ;\nxwrite SAVE to file XA header \"XSAV\" ;\n"
                             "xfile (new) XB \"A.HAR\" ;\nxwrite SAVE to file XB header \"XSAV\" ;\n";
  const struct {
    std::string more;
    std::vector<std::string> made;
  } cases[] = {
      {"display file = Sim.sl4 ;\n", {"sim.sl4", "Sim.sl4"}},
      {xfiles, {"a.har", "A.HAR"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.more);
    Workdir w;
    w.write("sim.cmf", tiny_simulation_cmf("names in case", "method = johansen ;\n" + c.more));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    for (const std::string& f : c.made) EXPECT_TRUE(w.has(f)) << f;
  }
}

// (The final updated version is the name given, or an intermediate
// version of the updated data or of the extra data in a run of several
// steps, both named in the Command file: refused before any output is
// made, naming both.)
TEST(VersionNameClashRun, AReportFileNamedAsTheUpdatedDataOrAVersionIsRefusedFirst) {
  const struct {
    const char* report;
    const char* role;
  } cases[] = {
      {"upd.har", "an updated data file this Command file names"},
      {"upd.ud5", "an intermediate version of an updated data file this run may make"},
      {"KQXXX.ud5", "an intermediate version of an updated data file this run may make"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    Workdir w;
    w.write("sim.cmf", with_report(c.report));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("%% The Command file names the file '") + c.report + "' both as\n   " +
                                    c.role + "\n   and as the new data file with logical name 'REPORT'."))
        << r.out;
    EXPECT_TRUE(contains(r.out, "(E-One file named as two outputs)")) << r.out;
    EXPECT_FALSE(w.has("upd.har"));
    EXPECT_FALSE(w.has(c.report));
  }
}

TEST(VersionNameClashRun, TheRefusalNamesTheIntermediateVersion) {
  struct Case {
    const char* what;
    std::string cmf;
    const char* input;  // a copy of the tiny data base under this name, or none
    const char* names;  // the logical names of the refusal
    const char* kind;   // the second half of its reason
    const char* version;  // the line that names the version, or none
  };
  const std::string d = QM_EXAMPLES_DIR;
  std::string sup = tiny_simulation_cmf("version clash", std::string(kGragg) + "SUP = all ;\n");
  const std::string data = "file BASEDATA = " + d + "/tiny-data.har ;";
  sup.replace(sup.find(data), data.size(), "file BASEDATA = upd.ud5 ;");
  const Case cases[] = {
      {"the data named as one of its own versions", sup, "upd.ud5", "logical names 'BASEDATA' and 'BASEDATA'.",
       "original data and the other for updated data.",
       "(The file 'upd.ud5' is an intermediate version of the data of 'BASEDATA'.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workdir w;
    const std::string tiny = slurp(d + "/tiny-data.har");
    if (c.input != nullptr) w.write(c.input, tiny);
    w.write("sim.cmf", c.cmf);
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string out = unbroken(r.out);
    // The lines as they were, and the version's line after them.
    const std::string lines = std::string("%% The same name has been given for files with\n   ") + c.names +
                              "\n  You must change one of these since one is for\n   " + c.kind;
    EXPECT_TRUE(contains(r.out, lines)) << r.out;
    if (c.version != nullptr) {
      EXPECT_TRUE(contains(out, unbroken(lines + "\n  " + c.version + "\n"))) << r.out;
    } else {
      EXPECT_FALSE(contains(r.out, "is an intermediate version")) << r.out;
    }
    EXPECT_TRUE(contains(r.out, "(E-File name conflict)")) << r.out;
    if (c.input != nullptr) {
      EXPECT_EQ(w.read(c.input), tiny);
    }
    EXPECT_FALSE(w.has("upd.har"));
  }
}

}  // namespace
}  // namespace qm::drivertest
