// Which texts are a finished log of this program (a log a run may replace
// when every temporary log name is taken).
#include "runctl/kept_logs.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core_test_support.hpp"

namespace qm {
namespace {

const std::string& kHeader = coretest::kLogHeader;
const std::string kBody = "  (The program terminated with an error.)\n \n";
// The LF is part of a whole closing line: the case that drops this last character is no longer a
// finished log.
const std::string kEnd = " This run ended at 07:04:31 on 31-MAR-2005\n";

std::string with_cr(const std::string& s) {
  std::string t;
  for (char c : s) {
    if (c == '\n') t += '\r';
    t += c;
  }
  return t;
}

TEST(KeptLogs, AFinishedLogOfThisProgram) {
  // Seven characters replace seven, so the header keeps its length and differs in the ident alone.
  // It has to contain "<qm4471": without it find gives npos and replace throws std::out_of_range.
  std::string other = kHeader;
  other.replace(other.find("<qm4471"), 7, "<qm4472");
  // The head stands for the start of a file and the tail for its end. The two may overlap, as
  // kBody does in the first case, and both have to fit for a finished log.
  const struct {
    const char* what;
    std::string head, tail;
    bool finished;
  } cases[] = {
      {"a finished log", kHeader + kBody, kBody + kEnd, true},
      {"its lines ending in CR LF", with_cr(kHeader + kBody), with_cr(kBody + kEnd), true},
      {"a log still being written", kHeader + kBody, kBody, false},
      {"lines after the closing line", kHeader + kBody, kEnd + "more\n", false},
      {"no line end after the closing line", kHeader, kBody + kEnd.substr(0, kEnd.size() - 1), false},
      {"another program's log", other + kBody, kBody + kEnd, false},
      {"a text before the header", "notes\n" + kHeader, kEnd, false},
      {"the header cut short", kHeader.substr(0, 120), kEnd, false},
      {"an empty file", "", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(finished_log_of(c.head, c.tail, coretest::kIdent), c.finished) << c.what;
  }
}

}  // namespace
}  // namespace qm
