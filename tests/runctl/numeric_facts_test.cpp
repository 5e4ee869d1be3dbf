// Basic numeric and character facts, and the memory report.
#include "runctl/numeric_facts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.hpp"

namespace qm {
namespace {

using coretest::Screen;

TEST(NumericFacts, KnownKeys) {
  struct Case {
    const char* key;
    int32_t value;
  };
  // A key matches with blanks after it too: "tab" and "tab" padded with blanks both give 9.
  const Case cases[] = {
      {"ff", 12},           {"mmrli", 8000},      {"mmrlr", 8000},
      {"mmrlch", 30000},    {"mmrdr", 200},       {"tab", 9},
      {"tab      ", 9},     {"page width", 80},   {"page length", 58},
      {"chprl", 4},         {"chpi", 4},          {"machf", 6},
      {"mxrecl", 32000},    {"max read length", 512},
      {"case-sensitive file names", 0},           {"ctrlz", 26},
      {"dirsep", 92},
  };
  for (const Case& c : cases) {
    ErrText err;
    // No row expects -99, so a call that leaves v unset fails the comparison.
    int32_t v = -99;
    KQBNF1(c.key, v, err);
    EXPECT_EQ(v, c.value) << c.key;
    EXPECT_TRUE(err.blank()) << c.key;
  }
}

TEST(NumericFacts, UnknownKeysFailWithTheBanner) {
  // These show how strict the match is: "Tab" differs in case, "pagewidth" lacks the inner blank,
  // and "tabx" has a letter too many.
  for (const char* key : {"Tab", "pagewidth", "", "tabx"}) {
    Screen screen;
    ErrText err;
    int32_t v = -99;
    KQBNF1(key, v, err);
    EXPECT_EQ(err.trimmed(), "E-Unexpected key") << key;
    // On failure the caller's value stays as it was, so the error code must be checked before v is
    // used.
    EXPECT_EQ(v, -99);
    EXPECT_NE(screen.out.find("A fatal error has occurred"), std::string::npos);
    EXPECT_NE(screen.out.find("(ERROR RETURN FROM ROUTINE: KQBNF1)"), std::string::npos);
  }
}

TEST(CharacterFacts, ValuesAndLengths) {
  struct Case {
    const char* key;
    std::string value;
    int32_t len;
  };
  const std::vector<Case> cases = {
      {"npch", std::string(1, '\x01'), 1}, {"max real", "3.39E38", 7},
      {"min real", "-3.39E38", 8},        {"max int", "2147483647", 10},
      {"min int", "-2147483647", 11},
  };
  for (const Case& c : cases) {
    // The field starts full of x, so the trimmed comparison also proves that the places after the
    // value are blanked: "3.39E38" must clear 13 of the 20.
    Text<20> v("xxxxxxxxxxxxxxxxxxxx");
    ErrText err;
    int32_t len = -1;
    KQBNFC(c.key, v, len, err);
    EXPECT_EQ(v.trimmed(), c.value) << c.key;
    EXPECT_EQ(len, c.len) << c.key;
  }
  Text<4> small;
  ErrText err;
  int32_t len = -1;
  // A field too short cuts the value without an error: "-2147483647" becomes "-214". The length
  // stays that of the whole value, 11, so a caller can compare it with its field to notice the
  // cut.
  KQBNFC("min int", small, len, err);
  EXPECT_EQ(small.str(), "-214");
  EXPECT_EQ(len, 11);
}

TEST(CharacterFacts, UnknownKeyIsExplainedWithoutBanner) {
  Screen screen;
  Text<8> v;
  ErrText err;
  int32_t len = -1;
  // The key is quoted in the message without its trailing blanks. Unlike KQBNF1, this routine
  // prints no fatal banner, which the last check pins.
  KQBNFC("max intx  ", v, len, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected key");
  EXPECT_EQ(len, -1);
  EXPECT_NE(screen.out.find(" Unexpected KEY 'max intx'."), std::string::npos);
  EXPECT_EQ(screen.out.find("A fatal error has occurred"), std::string::npos);
}

// Trial allocations granted up to (not including) a given size.
int64_t g_limit = 0;
// The limit itself is refused: with 1024001, a request of 1024000 bytes (5 times 204800) passes
// and one of 1228800 (6 times) does not.
int32_t probe_limit(int64_t bytes) { return bytes < g_limit ? 0 : 1; }
// Code 2 stands for a failed free, where 1 above stands for a refused size; KQHMEM turns the first
// into an error and the second into its result.
int32_t probe_free_fails(int64_t) { return 2; }

struct ProbeGuard {
  // The probe outlives a test, so it is reset here even when a failed ASSERT leaves the test
  // early. Otherwise the real allocator test below could run against a fake.
  ~ProbeGuard() { set_memory_probe(nullptr); }
};

TEST(MemoryReport, ReportsWhatTheAllocatorGrants) {
  ProbeGuard guard;
  set_memory_probe(probe_limit);
  struct Case {
    int64_t limit;
    float mb;
    const char* text;
  };
  const Case cases[] = {
      {0, 0.0f, "  0.00*"},  // the first block is refused (zero is written with a "*")
      {204800 * 5 + 1, 1.0f, "  1.00"},  // k = 6 refused
      {int64_t{1} << 40, 200.0f, "200.00"},  // every size granted
  };
  for (const Case& c : cases) {
    Screen screen;
    g_limit = c.limit;
    ErrText err;
    // Starting at -1 makes the 0.0 of the first case a value that was really written.
    float mb = -1.0f;
    KQHMEM("at the start", mb, err);
    EXPECT_FLOAT_EQ(mb, c.mb);
    EXPECT_TRUE(err.blank());
    const std::vector<std::string> want = {
        "  ",
        std::string("  (Are approx ") + c.text + "Mb of allocatable memory available",
        "  at the start.)",
    };
    EXPECT_EQ(screen.lines(), want);
  }
}

TEST(MemoryReport, FailedFree) {
  ProbeGuard guard;
  set_memory_probe(probe_free_fails);
  Screen screen;
  ErrText err;
  float mb = -1.0f;
  KQHMEM("at the end", mb, err);
  EXPECT_EQ(err.trimmed(), "E-Error deallocating");
  EXPECT_EQ(mb, -1.0f);
  EXPECT_NE(screen.out.find("A fatal error has occurred"), std::string::npos);
  // A code already present is kept and nothing is printed.
  Screen screen2;
  ErrText warn("W-Earlier warning");
  KQHMEM("at the end", mb, warn);
  EXPECT_EQ(warn.trimmed(), "W-Earlier warning");
  EXPECT_TRUE(screen2.out.empty());
}

TEST(MemoryReport, RealAllocatorGivesAValueInRange) {
  Screen screen;
  ErrText err;
  float mb = -1.0f;
  KQHMEM("now", mb, err);
  EXPECT_GE(mb, 0.0f);
  // The amount depends on the machine, so just the range is checked; 200 is what the report gives
  // when every size is granted.
  EXPECT_LE(mb, 200.0f);
  EXPECT_TRUE(err.blank());
}

}  // namespace
}  // namespace qm
