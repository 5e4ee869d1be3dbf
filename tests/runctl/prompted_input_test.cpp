#include "runctl/prompted_input.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/run_control.hpp"
#include "support/file_bytes.hpp"

using namespace qm;

namespace {

using testsupport::slurp;

// A fresh run with a scripted terminal and, when asked for, a Stored-input
// file of the given content in state "u" or "a".
class Input {
public:
  explicit Input(std::vector<std::string> typed, bool recovery = true) : typed_(typed.begin(), typed.end()) {
    KQSREC(recovery);
    platform::set_terminal_source([this](std::string& l) {
      if (typed_.empty()) return false;
      l = typed_.front();
      typed_.pop_front();
      return true;
    });
  }
  ~Input() {
    platform::set_terminal_source(nullptr);
    for (auto& [u, name] : files_) {
      unitio::close(u);
      unitio::remove_file(name);
    }
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // A file of this content on a new unit of width 512, opened for reading
  // and writing.
  int32_t file(const std::string& content) {
    ErrText e;
    int32_t u = 0;
    KQUNIT("new", u, e);
    KQUNIT("w512", u, e);
    const std::string name = "input_test_" + std::to_string(::getpid()) + "_" + std::to_string(u) + ".txt";
    std::ofstream(name, std::ios::binary) << content;
    EXPECT_EQ(unitio::open(u, name, unitio::Access::readwrite, unitio::Form::formatted), 0);
    files_.push_back({u, name});
    return u;
  }
  std::string name_of(int32_t u) const {
    for (const auto& f : files_)
      if (f.first == u) return f.second;
    return "";
  }
  // A Stored-input file in state letter.
  int32_t stored(const std::string& content, const char* letter = "u") {
    const int32_t u = file(content);
    ErrText e;
    KQSSTI(letter, u, e);
    EXPECT_TRUE(e.blank());
    return u;
  }

  // Answers read with KQINC2(unit) until n answers, an error, or done false.
  std::vector<std::string> answers(int32_t n, Chr err, int32_t unit = 0) {
    std::vector<std::string> got;
    for (int32_t k = 0; k < n; ++k) {
      Text<510> a("garbage");
      bool done = false;
      KQINC2(unit, a, done, err);
      if (isfatal(err) || !done) break;
      got.push_back(a.trimmed() + "|");  // "|" marks the end of the trimmed answer
    }
    return got;
  }

  coretest::Screen screen;

private:
  std::deque<std::string> typed_;
  std::vector<std::pair<int32_t, std::string>> files_;
};

bool has(const std::string& out, const std::string& piece) { return out.find(piece) != std::string::npos; }

}  // namespace

TEST(CommentCut, KQISEX) {
  struct Case { const char* line; const char* result; int32_t count; };
  const Case cases[] = {
      {"abc ! note", "abc       ", 4}, {"! note", "      ", 0}, {"a!!b", "a!b ", 3},
      {"!!", "! ", 1},               {"abc", "abc", 3},      {"ab!", "ab ", 2},
      {"a!!b ! c", "a!b     ", 4}, {"a!!!b", "a!   ", 2},   {"x!!y!!z", "x!y!z  ", 5},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    std::string s = c.line;
    int32_t count = -1;
    ErrText err;
    KQISEX(Chr(s.data(), static_cast<int32_t>(s.size())), count, err);
    EXPECT_EQ(s, c.result) << c.line;
    EXPECT_EQ(count, c.count) << c.line;
    EXPECT_TRUE(err.blank());
  }
}

// Answers typed at the terminal (no Stored-input file).
TEST(PromptedInput, FromTheTerminal) {
  const std::string l500(500, 'x');
  struct Case {
    std::vector<std::string> typed;
    std::vector<std::string> answers;  // trimmed, each followed by "|"
    const char* code;                  // error after the answers ("" none)
    const char* shown;                 // a piece of the terminal output
  };
  const std::vector<Case> cases = {
      {{"abc   ! comment"}, {"abc|"}, "", " abc   ! comment"},
      {{""}, {"|"}, "", ""},
      {{"! comment", "xyz"}, {"xyz|"}, "", " ! comment"},
      {{"   ! comment"}, {"|"}, "", ""},
      {{"a!!b ! c"}, {"a!b|"}, "", " a!!b ! c"},
      {{"a\tb"}, {"a b|"}, "", " a b"},
      {{"abc\r\n"}, {"abc|"}, "", ""},
      {{l500 + "! note"}, {l500 + "|"}, "", ""},
      {{l500 + " ! note"}, {}, "E-Terminal input too long", "at least 501 non-comment"},
      {{l500 + "y"}, {}, "E-Terminal input too long", "Maximum number of characters accepted is 500"},
      {{std::string(600, 'z')}, {}, "E-Terminal input too long", "at least 512 non-comment"},
      // Words beyond the 512 characters read, after blanks (taken as "cmf").
      {{"cmf" + std::string(520, ' ') + "zzz"}, {}, "E-Terminal input too long", "at least 513 non-comment"},
      {{"cmf" + std::string(520, ' ') + "! zzz"}, {"cmf|"}, "", ""},
      {{"r!!.cmf" + std::string(510, ' ') + "zzz"}, {}, "E-Terminal input too long", "at least 513 non-comment"},
      {{"cmf" + std::string(600, ' ') + "\x1a"}, {"cmf|"}, "", ""},  // (a Control-Z last: no word)
      {{"a\x07" "b"}, {}, "E-Control character in Stored-input file/terminal input",
       "ICHAR value 7"},
      {{"ok", "a\x1a" "b"}, {"ok|"}, "E-Control character in Stored-input file/terminal input",
       "Control-Z character in the terminal data (or input file)"},
      {{"first"}, {"first|"}, "E--END OF FILE DURING READ", "a read statement from default input unit"},
  };
  for (const Case& c : cases) {
    Input in(c.typed);
    ErrText err;
    const auto got = in.answers(static_cast<int32_t>(c.answers.size()) + 1, err);
    EXPECT_EQ(got, c.answers) << c.typed[0].substr(0, 20);
    if (*c.code) {
      EXPECT_EQ(err.trimmed(), c.code) << c.typed[0].substr(0, 20);
    }
    EXPECT_TRUE(has(in.screen.out, c.shown)) << c.typed[0].substr(0, 20) << "\n" << in.screen.out;
  }
}

TEST(PromptedInput, ControlCharacterReportNamesItsLineAndPosition) {
  Input in({"! one", "", "ab\x07" "c"});
  ErrText err;
  EXPECT_EQ(in.answers(3, err), (std::vector<std::string>{"|"}));
  EXPECT_EQ(err.trimmed(), "E-Control character in Stored-input file/terminal input");
  EXPECT_TRUE(has(in.screen.out, "at character position 3 in line 3")) << in.screen.out;
  EXPECT_TRUE(has(in.screen.out, "Please remove this character and try again."));
}

// Answers from a Stored-input file in state "u".
TEST(PromptedInput, FromAStoredInputFile) {
  struct Case {
    const char* content;
    std::vector<std::string> answers;
    const char* code;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"! comment\nabc   ! comment\n\n   ! c\nlast", {"abc|", "|", "|", "last|"},
       "E--END OF FILE DURING READ", "the Stored-input file on unit number"},
      {"a!!b\r\nc\r\n", {"a!b|", "c|"}, "E--END OF FILE DURING READ", ""},
      {"xyz\x1a\n\n   \n", {"xyz|", "|", "|"}, "E--END OF FILE DURING READ", ""},
      {"\x1a\n", {"|"}, "E--END OF FILE DURING READ", ""},
      {"xyz\x1a\n! c\nmore\n", {"xyz|"}, "E-Control character in Stored-input file/terminal input",
       "at character position 4 in line 1."},
      {"a\x1a" "b\n", {}, "E-Control character in Stored-input file/terminal input",
       "Found a Control-Z character in the Stored-input file"},
      {"! c\n! d\nab\x1f\n", {}, "E-Control character in Stored-input file/terminal input",
       "at character position 3 in line 3"},
      {"", {}, "E--END OF FILE DURING READ", ""},
  };
  for (const Case& c : cases) {
    Input in({"typed"});  // never read: the Stored-input state is "u"
    in.stored(c.content, "u");
    ErrText err;
    EXPECT_EQ(in.answers(static_cast<int32_t>(c.answers.size()) + 1, err), c.answers) << c.content;
    EXPECT_EQ(err.trimmed(), c.code) << c.content;
    EXPECT_TRUE(has(in.screen.out, c.shown)) << c.content << "\n" << in.screen.out;
  }
}

TEST(PromptedInput, LinesReadAreStoredAsTyped) {
  Input in({"typed\tone  ! note", "! only a comment", "", "two"});
  const int32_t store = in.screen.open_file(512);
  KQSSIF(true, store);
  ErrText err;
  EXPECT_EQ(in.answers(3, err), (std::vector<std::string>{"typed one|", "|", "two|"}));
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(in.screen.file_lines(store),
            (std::vector<std::string>{"typed one  ! note", "! only a comment", " ", "two"}));
}

TEST(PromptedInput, AnIncompleteStoredInputFileIsCompletedFromTheTerminal) {
  Input in({"typed ! note", "again"});
  const int32_t u = in.stored("first\n! comment\n", "a");
  ErrText err;
  EXPECT_EQ(in.answers(3, err), (std::vector<std::string>{"first|", "typed|", "again|"}));
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(has(in.screen.out, "Finished reading incomplete Stored-input file")) << in.screen.out;
  EXPECT_TRUE(has(in.screen.out, "Your answers will be added to this Stored-input file."));
  Text<1> state;
  int32_t sti = 0;
  KQSTI(state, sti, err);
  EXPECT_EQ(state.str(), "n");
  unitio::flush(u);
  EXPECT_EQ(slurp(in.name_of(u)), "first\n! comment\ntyped ! note\nagain\n");
  // The terminal has ended too now.
  EXPECT_TRUE(in.answers(1, err).empty());
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
}

// An incomplete file whose last answer ends with a Control-Z (only blanks
// and line ends after it): the Control-Z is taken out before the answers
// typed are added, so that the completed file reads again (they had been
// added after it, and the file was then refused); a file without one keeps
// every byte it had.
TEST(PromptedInput, AControlZEndingAnIncompleteFileIsTakenOutBeforeTheAnswersAdded) {
  using Answers = std::vector<std::string>;
  const struct {
    std::string content;
    Answers answers;  // (the blank lines after the Control-Z answer too)
    std::string completed;
    bool said;
  } cases[] = {
      {"first\nsecond\x1a\n", {"first|", "second|", "typed|"}, "first\nsecond\ntyped\n", true},
      {"first\nsecond\x1a", {"first|", "second|", "typed|"}, "first\nsecond\ntyped\n", true},
      {"first\nsecond\x1a\n  \n\n", {"first|", "second|", "|", "|", "typed|"}, "first\nsecond\n  \n\ntyped\n",
       true},
      {"first\nsecond\n", {"first|", "second|", "typed|"}, "first\nsecond\ntyped\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    Input in({"typed"});
    const int32_t u = in.stored(c.content, "a");
    ErrText err;
    EXPECT_EQ(in.answers(static_cast<int32_t>(c.answers.size()), err), c.answers);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    unitio::flush(u);
    EXPECT_EQ(slurp(in.name_of(u)), c.completed);
    EXPECT_EQ(has(in.screen.out, "(The Control-Z that ended it is taken out: your answers follow.)"), c.said)
        << in.screen.out;
  }
}

TEST(PromptedInput, TheSwitchToTheTerminalShowsThePromptsOfALogOnlyRun) {
  Input in({"typed"});
  const int32_t log = in.screen.open_file(512);
  ErrText err;
  KQSLOG(true, log, "l", err);
  in.stored("first\n", "a");
  EXPECT_EQ(in.answers(2, err), (std::vector<std::string>{"first|", "typed|"}));
  EXPECT_TRUE(err.blank());
  Text<1> mode;
  int32_t unit = 0;
  KQLOG(mode, unit, err);
  EXPECT_EQ(mode.str(), "b");
  EXPECT_EQ(unit, log);
  EXPECT_FALSE(has(in.screen.out, " first"));  // echoed to the log only
  EXPECT_TRUE(has(in.screen.out, " typed"));   // and now on the terminal too
}

TEST(PromptedInput, UnreadableStoredInputIsAskedAgainOnlyInRecoveryMode) {
  {
    Input in({}, false);
    ErrText err;
    KQSSTI("u", 91, err);  // a unit with no file connected: every read fails
    EXPECT_TRUE(in.answers(1, err).empty());
    EXPECT_EQ(err.trimmed(), "E-Unexpected input in non-recovery mode");
    EXPECT_TRUE(has(in.screen.out, "Error reading your input."));
    EXPECT_FALSE(has(in.screen.out, "Please input it again."));
  }
  {
    Input in({}, true);
    ErrText err;
    KQSSTI("u", 91, err);
    EXPECT_TRUE(in.answers(1, err).empty());
    // Asked again, but a file that never reads does not keep the run for ever.
    EXPECT_EQ(err.trimmed(), "E-Read error");
    EXPECT_TRUE(has(in.screen.out, "Please input it again."));
  }
}

TEST(PromptedInput, FromATextFileOnAUnit) {
  Input in({}, true);
  const int32_t u = in.file("12 ! twelve\n! skipped\n\t3\n");
  ErrText err;
  EXPECT_EQ(in.answers(3, err, u), (std::vector<std::string>{"12|", "\t3|"}));  // no tab check
  EXPECT_TRUE(err.blank());  // recovery: done false, no error
  EXPECT_FALSE(has(in.screen.out, "twelve"));  // not echoed
}

// The end of a text file is reported as such, a failed read as a read
// error; either ends the answer (done false) in recovery mode and the run
// in non-recovery mode.
TEST(PromptedInput, TheEndOfATextFileIsNoReadError) {
  const std::string end = "\n   End of file reached unexpectedly while reading data from a text file.\n";
  const std::string error = "\n  Error reading from file.\n";
  struct Case {
    const char* what;
    bool recovery;
    bool connected;  // else a unit with no file: every read fails
    const char* code;
    bool at_end;
  };
  const Case cases[] = {
      {"end, recovery", true, true, "", true},
      {"end, non-recovery", false, true, "E-Unexpected input in non-recovery mode", true},
      {"read error, recovery", true, false, "", false},
      {"read error, non-recovery", false, false, "E-Unexpected input in non-recovery mode", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input in({}, c.recovery);
    const int32_t u = c.connected ? in.file("1\n") : 93;
    ErrText err;
    EXPECT_EQ(in.answers(2, err, u).size(), c.connected ? 1u : 0u);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_EQ(has(in.screen.out, end), c.at_end) << in.screen.out;
    EXPECT_EQ(has(in.screen.out, error), !c.at_end) << in.screen.out;
  }
}

TEST(PromptedInput, KQINCSAndKQPAUSDeliverOneAnswer) {
  Input in({"yes please", "next"});
  ErrText err;
  Text<3> a;
  KQINCS(a, err);
  EXPECT_EQ(a.str(), "yes");
  KQPAUS(a, err);
  EXPECT_EQ(a.str(), "nex");
  EXPECT_TRUE(err.blank());
  KQPAUS(a, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(has(in.screen.out, "KQPAUS"));
}

TEST(LetterAnswers, ANSCK) {
  struct Case {
    std::vector<std::string> typed;
    const char* allowed;
    bool recovery;
    const char* answer;  // "" when it fails
    const char* code;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {{"Y"}, "yn", true, "y", "", ""},
      {{"yes"}, "yn", true, "y", "", ""},
      {{"n"}, "YN", true, "N", "", ""},
      {{"", "n"}, "yn", true, "n", "", "Your choice must be one of the following:"},
      {{""}, "bl ", true, " ", "", ""},
      {{"q", "b"}, "bl ", true, "b", "", "Please enter your choice again."},
      {{"q"}, "yn", false, "", "E-Unexpected choice in batch", "Your choice 'q' is not one of those expected."},
      {{"q"}, "yn", true, "", "E--END OF FILE DURING READ", "  y  n"},
  };
  for (const Case& c : cases) {
    Input in(c.typed, c.recovery);
    ErrText err;
    Text<1> a;
    ANSCK(a, c.allowed, err);
    EXPECT_EQ(err.trimmed(), c.code) << c.typed[0] << c.allowed;
    if (!*c.code) {
      EXPECT_EQ(a.str(), c.answer) << c.typed[0] << c.allowed;
    }
    EXPECT_TRUE(has(in.screen.out, c.shown)) << in.screen.out;
  }
}

TEST(LetterAnswers, ManyChoicesAreNotListed) {
  Input in({"?", "k"});
  ErrText err;
  Text<1> a;
  ANSCK(a, "abcdefghijklmnopqrstu", err);  // 21 choices
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(a.str(), "k");
  EXPECT_TRUE(has(in.screen.out, "is not one of those expected."));
  EXPECT_FALSE(has(in.screen.out, "must be one of the following"));
}

TEST(LetterAnswers, TheAnswerFieldMustBeOneCharacter) {
  Input in({"y"});
  ErrText err;
  Text<2> a;
  ANSCK(a, "yn", err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 130");
}
