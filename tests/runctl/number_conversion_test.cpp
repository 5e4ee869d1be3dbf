#include "runctl/number_conversion.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "core_test_support.hpp"

using namespace qm;

TEST(NumberConversion, KQCHTIReadsDigits) {
  coretest::Screen screen;
  struct Case { const char* text; int32_t value; };
  const Case cases[] = {{"0000", 0}, {"120", 120}, {"", 0}, {"7", 7},
                        {"2147483647", 2147483647}, {"0000000000002147483647", 2147483647}};
  for (const Case& c : cases) {
    ErrText err;
    int32_t v = -5;
    KQCHTI(c.text, v, err);
    EXPECT_TRUE(err.blank()) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(NumberConversion, KQCHTIRefusesNonDigitsAndTooLargeValues) {
  coretest::Screen screen;
  struct Case { const char* text; const char* code; };
  const Case cases[] = {{"12a", "E-Character is not a digit"},
                        {" 12", "E-Character is not a digit"},
                        {"-1", "E-Character is not a digit"},
                        {"2147483648", "E-Integer too large"},
                        {"99999999999999999999999", "E-Integer too large"},
                        {"10000000000", "E-Integer too large"}};
  for (const Case& c : cases) {
    ErrText err;
    int32_t v = -5;
    KQCHTI(c.text, v, err);
    EXPECT_EQ(err.trimmed(), c.code) << c.text;
    EXPECT_EQ(v, -5) << c.text;  // unchanged on failure
  }
}

TEST(NumberConversion, KQCHTRAcceptsTheFormsOfNumbers) {
  coretest::Screen screen;
  struct Case { const char* text; float value; };
  const Case cases[] = {
      {"1.5", 1.5f},   {"-2", -2.0f},    {"+.5", 0.5f},      {"3E4", 3.0e4f},
      {"2.5d-3", 2.5e-3f}, {"7.", 7.0f}, {"1.5   ", 1.5f},   {"1e+2", 100.0f},
      {"2D2", 200.0f}, {"0.1", 0.1f},    {"3.4E38", 3.4e38f}, {"1E-50", 0.0f},
      {"16777217", 16777216.0f},
  };
  for (const Case& c : cases) {
    ErrText err;
    bool ok = false;
    float v = -99.0f;
    KQCHTR(c.text, ok, v, err);
    EXPECT_TRUE(err.blank()) << c.text;
    EXPECT_TRUE(ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(NumberConversion, KQCHTRRefusesTextsThatAreNoNumbers) {
  coretest::Screen screen;
  const char* texts[] = {"1.2.3", "1E2E3", "1E2.5", "2E", "-", "1,5", " 5", "", "   ",
                         "1-2", "++1", "1E--2", "abc", "1E39", "-1E39",
                         // no digit in the mantissa or the exponent
                         ".", "+.", "-.", "E5", ".E5", "1E+", "1d-"};
  for (const char* t : texts) {
    ErrText err;
    bool ok = true;
    float v = -99.0f;
    std::feclearexcept(FE_ALL_EXCEPT);
    KQCHTR(t, ok, v, err);
    EXPECT_TRUE(err.blank()) << t;
    EXPECT_FALSE(ok) << t;
    EXPECT_EQ(v, -99.0f) << t;  // value not set
    // The read raises none of the flags the run's arithmetic checks look at
    // (a number beyond the 4-byte reals is answered by ok false alone).
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID), 0) << t;
  }
}

// What a refused word is, and that telling it leaves no trace in the
// arithmetic flags: the read of "1e400" raised the overflow flag, and a run
// asked again for a value stopped later with "E-Arithmetic problem
// -arithmetic overflow".
TEST(NumberConversion, ARefusedWordIsToldWithoutRaisingAnArithmeticFlag) {
  static const std::string k400Nines(400, '9');
  const struct {
    const char* word;
    bool whole;
    qm::RefusedWord kind;
    int code;
  } cases[] = {
      {"1e400", false, qm::RefusedWord::beyond_range, -1},
      {"-1D400", false, qm::RefusedWord::beyond_range, -1},
      {"1e39", false, qm::RefusedWord::beyond_range, -1},
      {"1e-400", false, qm::RefusedWord::no_number, -1},
      {"inf", false, qm::RefusedWord::no_number, -1},
      {"1.O", false, qm::RefusedWord::no_number, -1},
      {"3\x1a", false, qm::RefusedWord::control, 26},
      {"99999999999", true, qm::RefusedWord::beyond_range, -1},
      {k400Nines.c_str(), true, qm::RefusedWord::beyond_range, -1},
      {"2.5", true, qm::RefusedWord::no_number, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word).substr(0, 20));
    std::feclearexcept(FE_ALL_EXCEPT);
    int code = 0;
    EXPECT_EQ(qm::refused_word(c.word, c.whole, code), c.kind);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT | FE_INVALID), 0);
  }
}
