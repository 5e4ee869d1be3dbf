// Integers and reals read from answers: repeat counts, commas, several
// lines, the faults shown with their marker, and the front ends.
#include "runctl/prompted_numbers.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

using coretest::Screen;
using coretest::Typing;
using Lines = std::vector<std::string>;
using Ints = std::vector<int32_t>;

// count integers from the terminal into a fresh array of `length` zeros.
Ints integers(const Lines& typed, int32_t count, std::string& code, int32_t length = 0,
              int32_t step = 1, bool recovery = true) {
  Typing typing(typed);
  // The mode is kept outside this function and stays set after it returns, so it is set before
  // each reading rather than taken from the test that ran before.
  KQSREC(recovery);
  // With length 0 the array holds exactly count places; a longer one leaves room for steps above
  // 1.
  Ints a(static_cast<size_t>(length > 0 ? length : count), 0);
  ErrText err;
  bool done = false;
  // Unit 0 is the terminal, and the 1 after the array is the first place to fill, counted from 1.
  KQINI2(0, "kq", static_cast<int32_t>(a.size()), a.data(), 1, count, step, done, err);
  code = err.trimmed();
  // A reading can end with done false and no error code, so that outcome gets a text of its own;
  // an empty code then means full success.
  if (code.empty() && !done) code = "not done";
  return a;
}

TEST(PromptedIntegers, AcceptedAnswers) {
  struct Case {
    Lines typed;
    Ints values;
  };
  // Blanks, tabs and a comma with blanks around it separate values alike, and a comma may end a
  // line. A repeat count of 0 gives no value: "-5 0*9 -0 12" yields -5, 0 and 12, the 0 coming
  // from "-0".
  const Case cases[] = {
      {{"3*7"}, {7, 7, 7}},
      {{"2*7 1"}, {7, 7, 1}},
      {{"7,7,1"}, {7, 7, 1}},
      {{"7 7 1"}, {7, 7, 1}},
      {{"7 , 7\t1"}, {7, 7, 1}},
      {{"-5 0*9 -0 12"}, {-5, 0, 12}},
      {{"1", "", "  ", "! only a comment", "2 3 ! the rest"}, {1, 2, 3}},
      {{"1 2,", "3"}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    Screen screen;
    std::string code;
    const Ints got = integers(c.typed, 3, code);
    EXPECT_EQ(code, "") << c.typed[0];
    EXPECT_EQ(got, c.values) << c.typed[0];
  }
}

TEST(PromptedIntegers, RefusedAnswersInNonRecoveryMode) {
  struct Case {
    const char* typed;
    const char* message;
    const char* marker;
    const char* said = nullptr;  // the line after the message that says what the word is
  };
  // The marker lines up with the echoed answer, which starts with one blank: for "2*x" the x is
  // character 3, so the "?" stands in column 4. Too many values are counted with their repeats: "1
  // 3*4" holds 1 + 3 = 4, and the marker is under the repeated value.
  const Case cases[] = {
      {"1,,2", "Expecting an integer.", "   ?"},
      {",1", "Expecting an integer.", " ?"},
      {"*5", "Expecting a (positive) integer.", " ?"},
      {"5*", "Expecting an integer.", "  ?"},
      {"-2*5", "Expecting a (positive) integer.", " ?"},
      {"2*x", "Expecting an integer.", "   ?"},
      {"+5", "Expecting an integer.", " ?"},
      {"1 2 3", "Expecting 2 integers but found (at least) 3.", "     ?"},
      {"1 3*4", "Expecting 2 integers but found (at least) 4.", "     ?"},
      {"99999999999", "Expecting an integer.", " ?",
       "   (The value '99999999999' is beyond the range of 4-byte whole numbers.)"},
  };
  for (const Case& c : cases) {
    Screen screen;
    std::string code;
    // Two values are asked for with recovery off, so the first fault ends the reading instead of
    // asking again.
    integers({c.typed}, 2, code, 0, 1, false);
    EXPECT_EQ(code, "E-Unexpected input in non-recovery mode") << c.typed;
    const Lines l = screen.lines();
    // The lines are picked by counting back from the end, up to 7 with the extra line; the
    // unsigned subtraction would wrap on a shorter list.
    ASSERT_GE(l.size(), 8u) << c.typed;
    // The echo of the answer, then the line, the marker and the message.
    const size_t off = c.said != nullptr ? 1 : 0;
    // When the extra line about the word's range is present it follows the message, so the message
    // and the lines before it sit one place further from the end.
    EXPECT_EQ(l[l.size() - 6 - off], std::string(" ") + c.typed) << c.typed;
    EXPECT_EQ(l[l.size() - 5 - off], c.marker) << c.typed;
    EXPECT_EQ(l[l.size() - 4 - off], std::string(" ") + c.message) << c.typed;
    if (c.said != nullptr) {
      EXPECT_EQ(l[l.size() - 4], c.said) << c.typed;
    }
    EXPECT_EQ(l.back(), "   (E-Unexpected input in non-recovery mode)");
  }
}

TEST(PromptedIntegers, TooManyValuesAreAskedForAgainInRecoveryMode) {
  Screen screen;
  std::string code;
  const Ints got = integers({"1 2 3", "4 5"}, 2, code);
  EXPECT_EQ(code, "");
  EXPECT_EQ(got, (Ints{4, 5}));
  // The empty line before each read, the echo of the answer, the faulty
  // line with its marker, the message, the request to answer again.
  EXPECT_EQ(screen.lines(), (Lines{"  ", "  ", " 1 2 3", "  ", " 1 2 3", "     ?",
                                   " Expecting 2 integers but found (at least) 3.", "  ",
                                   "  Please input the 2 integers again.", "  ", "  ", " 4 5"}));
}

TEST(PromptedIntegers, AfterABadAnswerEveryValueIsReadAnew) {
  Screen screen;
  std::string code;
  // The first line gives two good values, then a bad one; the answer
  // that follows overwrites them all.
  const Ints got = integers({"8 9 x", "1", "2 3"}, 3, code);
  EXPECT_EQ(code, "");
  EXPECT_EQ(got, (Ints{1, 2, 3}));
}

TEST(PromptedIntegers, SteppedPlacesAndCountZero) {
  Screen screen;
  std::string code;
  // From place 1 in steps of 2, the values go to places 1, 3 and 5 of six, and the zeros between
  // them must survive.
  EXPECT_EQ(integers({"4 5 6"}, 3, code, 6, 2), (Ints{4, 0, 5, 0, 6, 0}));
  EXPECT_EQ(code, "");
  // The count of lines shown so far is kept, so that the reading of zero values can be proved
  // silent.
  const size_t shown = screen.lines().size();
  Typing typing({"never read"});
  Ints a(2, 0);
  ErrText err;
  bool done = false;
  KQINI2(0, "kq", 2, a.data(), 1, 0, 1, done, err);
  EXPECT_TRUE(done);
  // The typed line is still waiting: a count of zero is done at once, without a prompt or a read.
  EXPECT_EQ(typing.left(), 1u);
  EXPECT_EQ(screen.lines().size(), shown);
}

TEST(PromptedIntegers, ArgumentsAreChecked) {
  Screen screen;
  Ints a(3, 0);
  struct Case {
    int32_t unit;
    const char* style;
    int32_t first, count, step;
    const char* code;
  };
  // The array has 3 places, and the last one used is first + (count - 1) * step. Starting at 2
  // with 3 values ends at 4, and starting at 1 with step 2 ends at 5; both are refused, under
  // different codes. Style "ft" is refused on the terminal, while the binary test below uses it on
  // a file.
  const Case cases[] = {
      {0, "xx", 1, 1, 1, "E-Unexpected STYLE"},
      {0, "ft", 1, 1, 1, "E-Bad terminal STYLE"},
      {0, "kq", 0, 1, 1, "E--TYPE: 1  POSITION: 110"},
      {0, "kq", 1, -1, 1, "E--TYPE: 1  POSITION: 120"},
      {0, "kq", 2, 3, 1, "E--TYPE: 1  POSITION: 130"},
      {0, "kq", 1, 3, 2, "E--TYPE: 1  POSITION: 140"},
  };
  for (const Case& c : cases) {
    ErrText err;
    // Starting at true proves that a refused call clears done itself.
    bool done = true;
    KQINI2(c.unit, c.style, 3, a.data(), c.first, c.count, c.step, done, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_FALSE(done);
  }
}

// A text file of the given lines on a unit of the pool.
class TextFile {
public:
  // The unit must be obtained before its width can be set; 999 leaves room for the 505-character
  // line tested below. The output stream is a temporary, so the content is written out and the
  // file closed before it is opened for reading.
  explicit TextFile(const std::string& content) {
    ErrText e;
    KQUNIT("new", unit, e);
    KQUNIT("w999", unit, e);
    name_ = "numbers_test_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(name_, std::ios::binary) << content;
    unitio::open(unit, name_, unitio::Access::read, unitio::Form::formatted);
  }
  ~TextFile() {
    unitio::close(unit, true);
    ErrText e;
    KQUNIT("end", unit, e);
  }
  int32_t unit = 0;

private:
  // The process id keeps test processes running side by side apart, but two objects alive at once
  // in one process would share the file, so a test holds one at a time.
  std::string name_;
};

TEST(PromptedIntegers, TextFileFaultEndsTheReadingInRecoveryMode) {
  Screen screen;
  TextFile f("1 x\n");
  Ints a(2, 0);
  ErrText err;
  bool done = true;
  KQSREC(true);
  // A file cannot be asked to answer again, so even in recovery mode the fault ends the reading.
  // The error stays blank; done is what tells the caller.
  KQINI2(f.unit, "kq", 2, a.data(), 1, 2, 1, done, err);
  EXPECT_FALSE(done);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(screen.lines(), (Lines{"  ", " 1 x", "   ?", " Expecting an integer."}));
}

// A text file that ends before the values asked for: the end of the file
// is reported (no read error), and the reading ends with done false.
TEST(PromptedReals, TextFileEndingBeforeTheLastValue) {
  Screen screen;
  TextFile f("1.5 2\n");
  float v[3] = {};
  ErrText err;
  bool done = true;
  KQSREC(true);
  KQINRA(f.unit, "kq", 3, v, 1, 3, 1, done, err);
  EXPECT_FALSE(done);
  EXPECT_TRUE(err.blank());
  // Values read before the end stay in the array although the reading is not done. A real may also
  // be written without a decimal point.
  EXPECT_EQ(v[1], 2.0f);
  EXPECT_EQ(screen.lines(),
            (Lines{"  ", "   End of file reached unexpectedly while reading data from a text file."}));
}

TEST(PromptedIntegers, TextFileLineTooLong) {
  Screen screen;
  // The line built in place: g++ 12 misreads a concatenation onto a
  // temporary string as a copy out of its bounds.
  std::string line(505, '1');
  line += '\n';
  TextFile f(line);
  Ints a(1, 0);
  ErrText err;
  bool done = true;
  KQSREC(true);
  // With 505 digits the line passes the limit of 500, and it is reported as too long, not as a
  // number out of range.
  KQINI2(f.unit, "kq", 1, a.data(), 1, 1, 1, done, err);
  EXPECT_FALSE(done);
  EXPECT_TRUE(err.blank());
  const Lines l = screen.lines();
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[1], "  (Reading integer data from a text file.)");
  EXPECT_EQ(l[2], "  %% Line is too long. Line length should not exceed 500.");
}

TEST(PromptedIntegers, LongTextFileLineShowsTheFaultyWord) {
  Screen screen;
  // The 90 blanks put the faulty word at character 94. The report then shows the word alone with
  // the marker under its first letter, not the whole line as for "1 x" above.
  std::string line(90, ' ');
  line += "12 abc\n";
  TextFile f(line);
  Ints a(2, 0);
  ErrText err;
  bool done = true;
  KQSREC(true);
  KQINI2(f.unit, "kq", 2, a.data(), 1, 2, 1, done, err);
  EXPECT_FALSE(done);
  EXPECT_EQ(screen.lines(), (Lines{" abc", "   ?", " Expecting an integer."}));
}

TEST(PromptedIntegers, BinaryRecordOfATextFilesReader) {
  Screen screen;
  ErrText err;
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  const std::string name = "numbers_test_bin_" + std::to_string(::getpid());
  ASSERT_EQ(records::open(unit, name, unitio::Access::create), 0);
  const int32_t values[3] = {5, -6, 7};
  ASSERT_EQ(records::write(unit, values, sizeof values), 0);
  // Without the rewind the reading would start after the record just written and meet the end of
  // the file.
  records::rewind(unit);
  Ints a(6, 0);
  bool done = false;
  // Style "ft" takes the three integers from one binary record and places them by the same rule as
  // typed ones: first 2 and step 2 give places 2, 4 and 6.
  KQINI2(unit, "ft", 6, a.data(), 2, 3, 2, done, err);
  EXPECT_TRUE(done);
  EXPECT_EQ(a, (Ints{0, 5, 0, -6, 0, 7}));
  // The single record is used up, so this call meets the end of the file, which is again done
  // false with a blank error.
  KQINI2(unit, "ft", 6, a.data(), 1, 3, 1, done, err);
  EXPECT_FALSE(done);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(screen.lines().back(),
            "   End of file reached unexpectedly while reading data from a text file.");
  records::close(unit, true);
}

TEST(PromptedReals, RepeatCountsAndFaults) {
  Screen screen;
  {
    // Repeat counts work for reals as for integers, and an exponent needs no decimal point: "-3e1"
    // is -30.
    Typing typing({"2*1.5 -3e1"});
    float v[3] = {};
    ErrText err;
    bool done = false;
    KQINRA(0, "kq", 3, v, 1, 3, 1, done, err);
    EXPECT_TRUE(done);
    EXPECT_EQ(v[0], 1.5f);
    EXPECT_EQ(v[1], 1.5f);
    EXPECT_EQ(v[2], -30.0f);
  }
  {
    // A Screen of its own makes the line positions checked below count from the start of this
    // block.
    Screen s2;
    // The first answer ends in a repeat count without a value, so the marker falls under its "*",
    // in column 7. The second answer replaces both numbers, which is why v[1] is 2.
    Typing typing({"1.0 2*", "1 2"});
    float v[2] = {};
    ErrText err;
    bool done = false;
    KQSREC(true);
    KQINRA(0, "kq", 2, v, 1, 2, 1, done, err);
    EXPECT_TRUE(done);
    EXPECT_EQ(v[1], 2.0f);
    const Lines l = s2.lines();
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[4], " 1.0 2*");
    EXPECT_EQ(l[5], "      ?");
    EXPECT_EQ(l[6], " Expecting one or more real numbers.");
    EXPECT_EQ(l[8], "  Please input the 2 numbers again.");
  }
}

TEST(PromptedOneValue, FrontEnds) {
  Screen screen;
  ErrText err;
  {
    Typing typing({"-17"});
    int32_t v = 0;
    KQINNT(v, err);
    EXPECT_EQ(v, -17);
  }
  {
    Typing typing({"2.5"});
    float v = 0;
    KQINRL(v, err);
    EXPECT_EQ(v, 2.5f);
  }
  {
    Typing typing({"4"});
    int32_t v = 0;
    // The least value is itself accepted.
    KQINIM(v, 4, err);
    EXPECT_EQ(v, 4);
  }
  {
    Typing typing({"6"});
    int32_t v = 0;
    // Equal limits are a valid range of one value; limits in reverse order are refused in the next
    // test.
    KQBET(6, 6, v, err);
    EXPECT_EQ(v, 6);
  }
  EXPECT_TRUE(err.blank());
}

TEST(PromptedOneValue, OutOfRangeAskedAgainOrFatal) {
  {
    Screen screen;
    // One answer below the range, one above it and one inside: two refusals, with different
    // messages, before 5 is accepted.
    Typing typing({"0", "11", "5"});
    KQSREC(true);
    ErrText err;
    int32_t v = 0;
    KQBET(1, 10, v, err);
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(err.blank());
    const std::string all = screen.out;
    EXPECT_NE(all.find("  Your input 0 is lower than expected.\n   It must be at least 1.\n"),
              std::string::npos);
    EXPECT_NE(all.find("  Your input 11 is larger than expected.\n   It must not be more than 10.\n"),
              std::string::npos);
    EXPECT_NE(all.find("  Please input the integer again.\n   (It must be between 1 and 10.)\n"),
              std::string::npos);
  }
  {
    Screen screen;
    Typing typing({"0"});
    KQSREC(false);
    ErrText err;
    int32_t v = 0;
    KQBET(1, 10, v, err);
    // This code is worded differently from the one the list readers above give in the same mode,
    // so a caller cannot test for one text.
    EXPECT_EQ(err.trimmed(), "E-INVALID INPUT IN NON-RECOVERY MODE");
  }
  {
    Screen screen;
    // 2 is under the least value and is asked for again; 3 equals it and ends the reading.
    Typing typing({"2", "3"});
    KQSREC(true);
    ErrText err;
    int32_t v = 0;
    KQINIM(v, 3, err);
    EXPECT_EQ(v, 3);
    EXPECT_NE(screen.out.find("  Your response must be greater than or equal to 3.\n"
                              "  Please enter your response again.\n"),
              std::string::npos);
  }
  {
    Screen screen;
    ErrText err;
    int32_t v = 0;
    // The lower limit is above the upper one, so no answer could fit. The call is refused as a bad
    // argument, and no typed line is supplied for it.
    KQBET(2, 1, v, err);
    EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
  }
}

}  // namespace
}  // namespace qm
