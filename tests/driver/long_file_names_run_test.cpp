// File names the run makes from a root and a suffix, near the 512
// characters a name may have: the Command file in a deep folder, and a
// root of "<cmf>" and a few more characters.  A name that fits exactly is
// made whole; one character more is refused before the run writes its
// outputs, never cut (a cut suffix, or two names cut to one).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;
namespace fs = std::filesystem;

// The files of folder whose names begin with "run", but the Command file
// and the run's Display file (kept also by a failed run).
std::vector<std::string> run_files(const fs::path& folder) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("run", 0) == 0 && n != "run.cmf" && n != "run.dis") v.push_back(n);
  }
  return v;
}

// Two folders of 200 and `second` characters, one in the other.
std::string deep_folder(size_t second) {
  std::string deep(200, 'd');
  deep += '/';
  deep.append(second, 'e');
  return deep;
}

struct Case {
  const char* what;
  std::string (*cmf)(const std::string& root);  // the Command file naming root
  std::vector<std::string> suffixes;            // the files made from root
  bool kept = true;                             // they stay after the run (else: are opened)
};

std::string solution_cmf(const std::string& root) {
  std::string c = tiny_simulation_cmf("long names", "method = johansen ;\n");
  const std::string from = "solution file = sim ;";
  return c.replace(c.find(from), from.size(), "solution file = " + root + " ;");
}

std::string solution_only_cmf(const std::string& root) { return solution_cmf(root) + "slc file = no ;\n"; }

std::string intermediate_cmf(const std::string& root) {
  return tiny_simulation_cmf("long names", "method = euler ;\nsteps = 2 ;\n") + "intermediate file BASEDATA = " + root +
         " ;\n";
}

std::string equations_cmf(const std::string& root) { return no_simulation_cmf("equations file = " + root + " ;\n"); }

// The Environment and LU files are made after the closure, by their own
// statements.
std::string environment_cmf(const std::string& root) {
  return tiny_simulation_cmf("long names", "method = johansen ;\nsave environment file " + root + " ;\n");
}

std::string lu_cmf(const std::string& root) {
  return tiny_simulation_cmf("long names", "method = johansen ;\nsave LU file " + root + " ;\n");
}

TEST(LongFileNamesRun, ANameThatFitsIsMadeWholeOneLongerIsRefused) {
  const std::vector<Case> cases = {
      {"the Solution file and the SLC file", solution_cmf, {".sl4", ".slc"}},
      {"the Solution file without an SLC file", solution_only_cmf, {".sl4"}},
      {"the Equations file", equations_cmf, {".eq4"}},
      {"the intermediate versions of a data file", intermediate_cmf, {".ud3"}, false},
      {"the Environment file", environment_cmf, {".en4"}},
      {"the LU file", lu_cmf, {".lu4"}},
  };
  for (const Case& c : cases) {
    for (const int length : {508, 509}) {
      SCOPED_TRACE(std::string(c.what) + ", a root of " + std::to_string(length) + " characters");
      Workdir w;
      const std::string deep = deep_folder(180);
      fs::create_directories(w.path() / deep);
      // The Command file's root, as the run makes it (its full name).
      const std::string cmroot = fs::canonical(w.path() / deep).string() + "/run";
      ASSERT_LT(cmroot.size(), 480u);
      const std::string more(static_cast<size_t>(length) - cmroot.size(), 'x');
      const std::string root = cmroot + more;
      w.write(deep + "/run.cmf", c.cmf("<cmf>" + more));
      const Result r = run(w, {"-cmf", deep + "/run.cmf"});
      if (length + 4 <= 512) {
        EXPECT_EQ(r.status, 0) << r.out;
        for (const std::string& sfx : c.suffixes) {
          if (c.kept) {
            EXPECT_TRUE(fs::exists(root + sfx)) << sfx;
          } else {
            EXPECT_TRUE(contains(squeezed(r.out), squeezed("(Opened new file '" + root + sfx + "'.)"))) << r.out;
          }
        }
        for (const std::string& n : run_files(w.path() / deep)) {
          EXPECT_EQ(n.size(), 3 + more.size() + 4) << "a name cut short: " << n;
        }
        continue;
      }
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(contains(r.out, "   (E-File name too long)\n")) << r.out;
      EXPECT_TRUE(contains(squeezed(r.out), squeezed("made of '" + root + "' and its suffix '" + c.suffixes.front() +
                                                     "', would be 513 characters long: more than the 512 characters")))
          << r.out;
      EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
      EXPECT_EQ(run_files(w.path() / deep), std::vector<std::string>{});
      EXPECT_FALSE(w.has("report.har"));
      EXPECT_FALSE(w.has("sim.sl4"));
    }
  }
}

// A name whose "<cmf>" makes it longer than a name may have is the user's
// mistake, said so; it was reported as a fault of the program.  (Said by
// the check of the outputs before any is opened, with the Solution file's
// suffix the name takes.)
TEST(LongFileNamesRun, ANameTooLongOnceItsCmfIsReplacedIsRefused) {
  Workdir w;
  const std::string deep = deep_folder(100);
  fs::create_directories(w.path() / deep);
  const std::string cmroot = fs::canonical(w.path() / deep).string() + "/run";
  w.write(deep + "/run.cmf", solution_cmf("<cmf>-<cmf>"));
  const Result r = run(w, {"-cmf", deep + "/run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  // (The long name is wrapped at any blank before it.)
  const std::string out = squeezed(r.out);
  EXPECT_TRUE(contains(out, squeezed("The name '<cmf>-<cmf>.sl4' is too long once \"<cmf>\" is replaced by '" +
                                     cmroot + "': it would have " + std::to_string(2 * cmroot.size() + 5) +
                                     " characters, more than the 512 it may have.")))
      << r.out;
  EXPECT_TRUE(contains(r.out, "   (E-Name too long after replacement)\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "Parameter problem")) << r.out;
  EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
  EXPECT_EQ(run_files(w.path() / deep), std::vector<std::string>{});
}

// A run whose name of root and suffix fits runs to its Solution file; one
// a character longer is refused in words, naming the root and the suffix,
// before its Solution file is made; neither is an internal program error.
void expect_run_or_refusal(const Result& r, const Workdir& w, bool fits, const std::string& root,
                           const std::string& suffix) {
  EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
  if (fits) {
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(w.has("sim.sl4"));
    return;
  }
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "   (E-File name too long)\n")) << r.out;
  EXPECT_TRUE(contains(squeezed(r.out), squeezed("made of '" + root + "' and its suffix '" + suffix +
                                                 "', would be 513 characters long")))
      << r.out;
  EXPECT_FALSE(w.has("sim.sl4"));
}

// The file a closure is taken from, named in the Command file: a name that
// fits is read (the file saved by a run before), one character more is
// refused in words before it is opened.
TEST(LongFileNamesRun, AClosureFileNameThatFitsIsReadOneLongerIsRefused) {
  for (const int length : {508, 509}) {
    SCOPED_TRACE("a root of " + std::to_string(length) + " characters");
    Workdir w;
    const std::string deep = deep_folder(180);
    fs::create_directories(w.path() / deep);
    const std::string cmroot = fs::canonical(w.path() / deep).string() + "/run";
    const std::string more(static_cast<size_t>(length) - cmroot.size(), 'x');
    const std::string root = cmroot + more;
    if (length == 508) {
      w.write(deep + "/run.cmf", environment_cmf("<cmf>" + more));
      const Result saved = run(w, {"-cmf", deep + "/run.cmf"});
      ASSERT_EQ(saved.status, 0) << saved.out;
      ASSERT_TRUE(fs::exists(root + ".en4"));
      fs::remove(w.path() / "sim.sl4");
    }
    std::string c = tiny_simulation_cmf("long names", "method = johansen ;\n");
    const std::string closure = kStandardClosure + "rest endogenous ;\n";
    // (A Command file's line has at most 500 characters: the name by "<cmf>",
    // the Command file of the run before replaced.)
    c.replace(c.find(closure), closure.size(), "take closure from environment file <cmf>" + more + " ;\n");
    w.write(deep + "/run.cmf", c);
    const Result r = run(w, {"-cmf", deep + "/run.cmf"});
    expect_run_or_refusal(r, w, length == 508, root, ".en4");
  }
}

// The Auxiliary files are named after the program's own path: a program in
// a folder so deep that the path and ".axs" are longer than a file name may
// have is refused in words; one character less runs with the files beside.
TEST(LongFileNamesRun, AuxiliaryFileNamesAfterTheProgramsPathFitOrAreRefused) {
  for (const int length : {508, 509}) {
    SCOPED_TRACE("a program path of " + std::to_string(length) + " characters");
    Workdir w;
    const std::string deep = deep_folder(100);
    fs::create_directories(w.path() / deep);
    const std::string folder = fs::canonical(w.path() / deep).string();
    const std::string exe = folder + "/" + std::string(static_cast<size_t>(length) - folder.size() - 1, 'q');
    ASSERT_LT(exe.size() - folder.size(), 250u);
    // (A link of the built program where it can be, else a copy.)
    auto place = [](const std::string& from, const std::string& to) {
      std::error_code ec;
      fs::create_hard_link(from, to, ec);
      if (ec) fs::copy_file(from, to);
    };
    place(QM4471_EXE, exe);
    const std::string built = QM4471_EXE;
    if (length == 508) {
      place(built + ".axs", exe + ".axs");
      place(built + ".axt", exe + ".axt");
    }
    w.write("run.cmf", tiny_simulation_cmf("long names", "method = johansen ;\n"));
    const Result r = run(w, {"-cmf", "run.cmf"}, exe);
    expect_run_or_refusal(r, w, length == 508, exe, ".axs");
  }
}

// "-log '#cmf...'" names the log after the Command file's name: a name so
// made that is longer than a file name may have is the user's mistake,
// said so before the run begins; one that fits exactly is the log's name.
TEST(LongFileNamesRun, ALogNamedAfterTheCommandFileFitsOrIsRefused) {
  const std::string tail = "-abcdefghijklmnop.txt";
  for (const int length : {512, 513}) {
    SCOPED_TRACE("a log file name of " + std::to_string(length) + " characters");
    Workdir w;
    const fs::path top = fs::absolute(w.path());
    // The Command file's full name, as given: three folders, "/run.cmf".
    const size_t cmf = static_cast<size_t>(length) - tail.size() + 4;
    const size_t third = cmf - top.string().size() - 1 - 200 - 1 - 180 - 1 - 8;
    ASSERT_LT(third, 250u);
    const std::string deep = deep_folder(180) + "/" + std::string(third, 'f');
    fs::create_directories(w.path() / deep);
    w.write(deep + "/run.cmf", tiny_simulation_cmf("long log name", "method = johansen ;\n"));
    const std::string given = (top / deep / "run.cmf").string();
    ASSERT_EQ(given.size(), cmf);
    const std::string log = given.substr(0, given.size() - 4) + tail;
    const Result r = run(w, {"-cmf", given, "-log", "#cmf" + tail});
    if (length == 512) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(fs::exists(log)) << r.out;
      EXPECT_TRUE(w.has("sim.sl4"));
      continue;
    }
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string out = squeezed(r.out + r.err);
    EXPECT_TRUE(contains(out, squeezed("The log file name '#cmf" + tail + "' made from the Command or Stored-input "
                                       "file's name '" + given + "' would have 513 characters, more than the 512 a "
                                       "file name may have.")))
        << r.out << r.err;
    EXPECT_TRUE(contains(r.out + r.err, "(E-Log file name too long)")) << r.out << r.err;
    EXPECT_FALSE(contains(r.out + r.err, "internal program error")) << r.out << r.err;
    EXPECT_FALSE(contains(r.out + r.err, "NEWFN")) << r.out << r.err;
    EXPECT_EQ(run_files(w.path() / deep), std::vector<std::string>{});
    EXPECT_FALSE(w.has("sim.sl4"));
    EXPECT_FALSE(w.has("report.har"));
  }
}

}  // namespace
