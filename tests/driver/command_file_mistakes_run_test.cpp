// Mistakes of the Command file in the bundled simulation of the tiny data
// base: every row is the example's Command file with one statement wrong
// (a file name missing, a closure, shock, subtotal or retained entry the
// closure refuses, a method or option value that is not allowed, the
// Command file named as a file to write).  Each run ends with exit status
// 1 and the user's own message, never with the internal-error banner, and
// leaves its inputs as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_process.hpp"
#include "support/text_lines.hpp"

namespace {

using namespace qm::drivertest;

struct Mistake {
  const char* name;
  const char* replaces;    // the example's statement (its start) that the wrong one replaces; "" adds it
  const char* statements;  // the wrong statements
  const char* code;        // the error the run ends with
  const char* message;     // the line that tells the user what is wrong
};

constexpr const char* kMissing = "E-Expected word in Command file statement";
constexpr const char* kRefused = "E-Unexpected input in non-recovery mode";

const Mistake kMistakes[] = {
    // A name or value missing where a statement must give one.
    {"UpdatedFileNameMissing", "updated file BASEDATA", "updated file BASEDATA = ;", kMissing,
     R"(Expected word after "updated file BASEDATA =".)"},
    {"NewFileNameMissing", "file REPORT", "file REPORT = ;", kMissing, R"(Expected word after "file REPORT =".)"},
    {"OldFileNameMissing", "file BASEDATA", "file BASEDATA = ;", kMissing,
     R"(Expected word after "file BASEDATA =".)"},
    {"IntermediateFileNameMissing", "", "intermediate file BASEDATA = ;", kMissing,
     R"(Expected word after "intermediate file BASEDATA =".)"},
    {"SolutionFileNameMissing", "solution file", "solution file = ;", kMissing,
     R"(Expected word after "solution file".)"},
    {"ShockFileNameMissing", "shock pop", "shock pop = file ;", kMissing,
     R"(Expected word after "shock pop = file".)"},
    {"SelectedShockFileNameMissing", "shock pop", "shock pop = select from file ;", kMissing,
     R"(Expected word after "shock pop = select from file".)"},
    {"ClosureFileNameMissing", "exogenous", "take closure from environment file ;", kMissing,
     R"(Expected word after "take closure from environment file".)"},
    {"ClosureValuesFileNameMissing", "rest endogenous", "rest endogenous ;\nexogenous qo = zero value on file ;",
     kMissing, R"(Expected word after "exogenous qo = zero value on file".)"},
    // Entries that the closure refuses.
    {"RetainedExogenousVariable", "", "cumulatively-retained endogenous pop ;", kRefused,
     "No components of 'pop' are endogenous.\n  Hence none can be chosen to be cumulatively-retained endogenous."},
    {"RetainedWrongArguments", "", "cumulatively-retained endogenous qo(AREA) ;", kRefused,
     "Expected 2 arguments for variable 'qo', but found 1."},
    {"RetainedUnknownElement", "", "cumulatively-retained endogenous qo(\"ware01\",\"zone09\") ;", kRefused,
     "This is not an element of the required set 'AREA'."},
    {"SubtotalOfVariableWithoutExogenous", "", "subtotal pm 1 = market prices ;", kRefused,
     "No components of 'pm' are exogenous.\n  Hence none can be chosen to be summed over."},
    {"SubtotalComponentOutOfRange", "", "subtotal pop 99 = population ;", kRefused,
     "Component number 99 chosen is out of range."},
    // A component number too large for 4 bytes is one all the same: taken
    // for the word after the list, it was refused as an unknown variable or
    // as an "=" expected.
    {"ExogenousComponentTooLarge", "rest endogenous", "exogenous qo 1 5 6 99999999999 ;\nrest endogenous ;",
     "E- can not find components.", "The number is too large to be a component number."},
    {"ShockComponentTooLarge", "shock pop", "shock pop 2147483648 = 1 ;", "E- can not find components.",
     "The number is too large to be a component number."},
    {"SwapComponentTooLarge", "shock pop", "swap pop 99999999999 = qo 1 ;\nshock pop = uniform 1 ;",
     "E- can not find components.", "The number is too large to be a component number."},
    {"AccuracyRetainedOutOfRange", "", "extrapolation accuracy file = yes ;\nXAC-retained pop 99 ;", kRefused,
     "Variable 'pop' only has 2 components."},
    {"ExogenousTwice", "rest endogenous", "rest endogenous ;\nexogenous pop ;", "E-NOTNEW > 0 after CHAI1V called.",
     "Some components of 'pop' have been specified more than once."},
    {"SwapOfUnequalCounts", "rest endogenous", "rest endogenous ;\nswap pop = qo ;", "E-Swap failed",
     "is not equal to the number (10) on the right hand side."},
    {"ShockWithoutValues", "shock pop", "shock qo = 1 ;", "E-Too few shock values", "\"shock x = uniform 5 ;\""},
    // Method and option values.
    {"StepsNotIncreasing", "steps", "steps = 2 2 2 ;", "E-Step numbers not in increasing order",
     "Numbers of steps must be in increasing order."},
    {"OptionValueNotAllowed", "", "complementarity redo_steps = -3 ;", "E-Unexpected value in Command file statement",
     "Value '-3' is not one of those allowed after"},
    {"OptionGivenTwice", "", "CPU = yes ;\nCPU = no ;", "E-Repeated command not allowed here",
     "Found more than one command beginning with"},
    // The Command file named as a file the run writes.
    {"CommandFileAsNewDataFile", "file REPORT", "file REPORT = sim.cmf ;", "E-File not opened",
     "it is the Command file of this run."},
    {"CommandFileAsUpdatedFile", "updated file BASEDATA", "updated file BASEDATA = sim.cmf ;",
     "E-Unable to open updated data file", "it is the Command file of this run."},
    {"CommandFileAsLogFile", "log file", "log file = sim.cmf ;", "E-Unable to open log file",
     "it is the Command file of this run."},
    {"CommandFileAsClosureInformation", "", "closure information file = sim.cmf ;",
     "E-Unable to open Closure Info file", "it is the Command file of this run."},
};

// The bundled simulation's Command file with its data base named where the
// build wrote it and the mistake in place.
std::string command_file(const Mistake& m) {
  std::string cmf = slurp(fs::path(QM_SOURCE_DIR) / "examples" / "example-sim.cmf");
  const std::string from = "../build/examples/", to = (fs::path(QM_EXAMPLES_DIR) / "").string();
  for (size_t p = cmf.find(from); p != std::string::npos; p = cmf.find(from, p + to.size()))
    cmf.replace(p, from.size(), to);
  const std::string wrong = std::string(m.statements) + "\n";
  const std::string start = std::string("\n") + m.replaces;
  if (*m.replaces == '\0') return cmf + wrong;
  const size_t at = cmf.find(start + " ");
  if (at == std::string::npos) return "";
  const size_t end = cmf.find(";\n", at);
  return cmf.substr(0, at + 1) + wrong + cmf.substr(end + 2);
}

class CommandFileMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(CommandFileMistake, EndsWithTheUsersMessageAndLeavesTheInputs) {
  const Mistake& m = GetParam();
  const std::string cmf = command_file(m);
  ASSERT_FALSE(cmf.empty()) << "no statement " << m.replaces << " in the example";
  const fs::path sets = fs::path(QM_EXAMPLES_DIR) / "tiny-sets.har";
  const fs::path data = fs::path(QM_EXAMPLES_DIR) / "tiny-data.har";
  const std::string sets_before = slurp(sets), data_before = slurp(data);
  Workdir w;
  w.write("sim.cmf", cmf);
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
  EXPECT_TRUE(contains(r.out, std::string("(") + m.code + ")")) << r.out;
  EXPECT_TRUE(contains(r.out, m.message)) << r.out;
  EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
  EXPECT_EQ(w.read("sim.cmf"), cmf);
  EXPECT_EQ(slurp(sets), sets_before);
  EXPECT_EQ(slurp(data), data_before);
}

// A file name that "<cmf>" makes longer than a name can be is refused once,
// where the run opens its files; the scan of the Command file's names that
// comes first (for the files the run reads) says nothing of it and the run
// does not go on as if nothing had been said.
TEST(CommandFileNames, ACmfNameTooLongIsRefusedOnce) {
  Workdir w;
  const fs::path deep = w.path() / std::string(150, 'a') / std::string(150, 'b');
  fs::create_directories(deep);
  std::string cmf = no_simulation_cmf("NEQ = yes ;\n");
  cmf.replace(cmf.find("file REPORT = report.har ;"), 26, "file REPORT = <cmf>" + std::string(200, 'z') + " ;");
  const fs::path file = deep / "run.cmf";
  {
    std::ofstream out(file);
    out << cmf;
  }
  const Result r = run(w, {"-cmf", file.string()});
  EXPECT_EQ(r.status, 1) << r.out;
  size_t n = 0;
  for (size_t p = r.out.find("(E-Name too long after replacement)"); p != std::string::npos;
       p = r.out.find("(E-Name too long after replacement)", p + 1))
    ++n;
  EXPECT_EQ(n, 1u) << r.out;
  EXPECT_LT(r.out.find("(Finished reading the command file.)"), r.out.find("(E-Name too long after replacement)"))
      << r.out;
  // The user's mistake, said as one: no fault of the program.
  EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
}

// An output's name is read as a word of at most 256 characters.  A longer
// one (a deep folder) was cut there without a word: the run ended with
// status 0, its Solution file named by the cut name in a folder above the
// one named, its Display file without a suffix.  Now refused, nothing
// written.
TEST(CommandFileNames, AnOutputNameLongerThanAWordIsRefused) {
  const std::string folder = std::string(100, 'd') + "/" + std::string(100, 'd') + "/" + std::string(100, 'd');
  struct Case {
    const char* replaces;
    std::string statement;
    const char* keys;
  };
  const Case cases[] = {
      {"solution file", "solution file = " + folder + "/sol ;", "solution file"},
      {"display file", "display file = " + folder + "/disp.txt ;", "display file"},
      {"", "equations file = " + folder + "/eqs ;", "equations file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Workdir w;
    fs::create_directories(w.path() / folder);
    const Mistake m{"LongName", c.replaces, c.statement.c_str(), "", ""};
    w.write("sim.cmf", command_file(m));
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("The word after \"") + c.keys + "\" is longer than 256 characters."))
        << r.out;
    EXPECT_TRUE(contains(r.out, "(E-Word too long in Command file statement)")) << r.out;
    // Only the Command file, the log and the run's captured streams.
    for (const auto& e : fs::recursive_directory_iterator(w.path())) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(e.is_directory() || name == "sim.cmf" || name == "example-sim.log" || name == ".out" ||
                  name == ".err")
          << e.path();
    }
  }
}

// A Command file may hold lines longer than the copy of it that the
// Solution file keeps can (a statement of up to 500 characters, a long
// comment at a line's end): the simulation runs to its end, and the copy
// keeps the first 256 characters of such a line and the lines after it.
TEST(CommandFileLines, ALongLineIsKeptCutInTheSolutionFilesCopy) {
  const std::string line = "method = euler ; !" + std::string(230, 'c') + "0123456789" + std::string(60, 'd');
  const Mistake m{"LongLine", "method", line.c_str(), "", ""};
  const std::string cmf = command_file(m);
  ASSERT_FALSE(cmf.empty());
  Workdir w;
  w.write("sim.cmf", cmf);
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
  const std::string sl4 = w.read("example-sim.sl4");
  ASSERT_FALSE(sl4.empty());
  EXPECT_TRUE(contains(sl4, "    " + line.substr(0, 256))) << "the line's first 256 characters";
  EXPECT_FALSE(contains(sl4, line.substr(0, 257)));
  EXPECT_TRUE(contains(sl4, "steps = 2 4 6 ;")) << "the lines after it";
}

// Mistakes in statements of letters of several bytes (UTF-8): the refusal
// is the user's, and every line the run writes is text (the echo of the
// statement, a word cut to its field and the end of a line too long had
// been cut inside a character; a byte of one was shown alone); the marker
// stands under the word at fault, counted in characters.
TEST(CommandFileMistakeWide, TheRefusalsOfWideLettersAreText) {
  std::string u, e;
  for (int i = 0; i < 150; ++i) u += "\xC3\xBC";  // u with diaeresis
  for (int i = 0; i < 180; ++i) e += "\xE2\x82\xAC";  // euro sign
  const std::string xfile = "xfile (new) XOUT \"" + u.substr(0, 20) + ".har\" extra ;";
  const std::string shock = "shock p" + u + " = uniform 1 ;";
  const std::string description = "verbal description = " + e + " ;";
  const std::string element = "xset SU (" + u.substr(0, 12) + ", b) ;";
  const Mistake rows[] = {
      {"UnknownVariable", "", shock.c_str(), "E-Unknown variable", "is not one of the variables."},
      {"LineTooLong", "verbal description", description.c_str(), "E-Line too long", "The line in question ends with"},
      {"WordAfterTheFile", "", xfile.c_str(), "E-Errors found in \"extra\" statements on Command file",
       "%% Semantic error in Command file statement"},
      {"ElementOfWideLetters", "", element.c_str(), "E-Errors found in \"extra\" statements on Command file",
       "Unexpected character '?'."},
  };
  for (const Mistake& m : rows) {
    SCOPED_TRACE(m.name);
    const std::string cmf = command_file(m);
    ASSERT_FALSE(cmf.empty());
    Workdir w;
    w.write("sim.cmf", cmf);
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("(") + m.code + ")")) << r.out;
    EXPECT_TRUE(contains(r.out, m.message)) << r.out;
    EXPECT_TRUE(qm::testsupport::whole_characters(r.out)) << r.out;
    if (std::string(m.name) != "WordAfterTheFile") continue;
    // (The echoed statement, then the marker's line.)
    const std::vector<std::string> lines = qm::testsupport::split_lines(r.out);
    int markers = 0;
    for (size_t k = 1; k < lines.size(); ++k) {
      const size_t mark = lines[k].find_first_not_of(' ');
      if (mark == std::string::npos || lines[k][mark] != '?' || mark + 1 != lines[k].size()) continue;
      ++markers;
      const std::string& echo = lines[k - 1];
      const size_t at = echo.find("extra");
      ASSERT_NE(at, std::string::npos) << echo;
      size_t column = 0;  // (characters before "extra")
      for (size_t b = 0; b < at; ++b)
        if ((static_cast<unsigned char>(echo[b]) & 0xC0) != 0x80) ++column;
      EXPECT_EQ(lines[k].size() - 1, column) << echo << "\n" << lines[k];
    }
    EXPECT_EQ(markers, 1) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandFileMistake, ::testing::ValuesIn(kMistakes),
                         [](const ::testing::TestParamInfo<Mistake>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A Command file reached through a link names the run's files after the
// link, beside it (where the log named from it goes too), whatever the
// file it leads to is called: a link "mine.cmf" to a file without the
// suffix is a Command file of the root "mine".
TEST(CommandFileNames, ALinkedCommandFileNamesTheOutputsAfterTheLink) {
  const std::string d = QM_EXAMPLES_DIR;
  const std::string cmf = "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
                          "/tiny-data.har ;\nfile REPORT = <cmf>-report.har ;\n"
                          "updated file BASEDATA = <cmf>-upd.har ;\nverbal description = linked ;\n"
                          "method = johansen ;\n" + kStandardClosure + "rest endogenous ;\n"
                          "shock pop = uniform 1 ;\n";
  for (const char* target : {"store/real.cmf", "store/real.txt"}) {
    SCOPED_TRACE(target);
    Workdir w;
    fs::create_directories(w.path() / "store");
    w.write(target, cmf);
    fs::create_symlink(fs::path(target), w.path() / "mine.cmf");
    const Result r = run(w, {"-cmf", "mine.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* out : {"mine.sl4", "mine-report.har", "mine-upd.har"}) EXPECT_TRUE(w.has(out)) << out;
    EXPECT_FALSE(w.has("store/real.sl4"));
    EXPECT_FALSE(w.has("store/real-upd.har"));
  }
}

}  // namespace
