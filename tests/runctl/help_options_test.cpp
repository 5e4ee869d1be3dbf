// Help on the basic options: which help is wanted, the screens, the
// question between screens.
#include "runctl/help_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.hpp"

namespace qm {
namespace {

using coretest::Screen;
using coretest::Typing;
using Lines = std::vector<std::string>;

// The answer after its "?" served; the terminal lines.
Lines help(const std::string& text, const Lines& typed = {}) {
  Screen screen;
  Typing typing(typed);
  Text<70> t(text);
  Text<3> code;
  ErrText err;
  KQHOP(t, 3, code, err);
  EXPECT_TRUE(err.blank()) << err.str();
  return screen.lines();
}

// The headings (line 2 of each screen) shown.
Lines headings(const Lines& l) {
  Lines h;
  for (const std::string& s : l)
    if (s.rfind("  ==============", 0) == 0 && s.find("  ", 17) != std::string::npos) h.push_back(s);
  return h;
}

const Lines kClosing = {"  ", "  End of help - Returned to main menu", "  "};

TEST(HelpOnOptions, HeadingLines) {
  Screen screen;
  CharArray lines(79, {24});
  ErrText err;
  KQBHM("BAT", "Run in batch", 79, lines, err);
  EXPECT_TRUE(lines(1).blank());
  EXPECT_EQ(lines(2).str(), " " + std::string(14, '=') + " BAT  Run in batch " + std::string(44, '=') + " ");
  EXPECT_TRUE(lines(3).blank());
  // Too long for the rule: set in from column 6, blanks after it.
  KQBHM("ABC", std::string(57, 't'), 79, lines, err);
  EXPECT_EQ(lines(2).trimmed(), " ==== ABC  " + std::string(57, 't'));
  EXPECT_TRUE(err.blank());
}

TEST(HelpOnOptions, OneScreenThenTheClosingLine) {
  const Lines l = help("sti");
  ASSERT_GE(l.size(), 14u + kClosing.size());
  // Heading, text from column 12 (the terminal's column 13), closing line.
  EXPECT_EQ(l[0], "  ");
  EXPECT_EQ(l[1], "  " + std::string(14, '=') + " STI  Take inputs from a Stored-input file " +
                      std::string(20, '='));
  EXPECT_EQ(l[3], "            All inputs come from a Stored-input file: a text file that");
  EXPECT_EQ(l[l.size() - 5], "            Further details are given in KORVANE Document");
  EXPECT_EQ(l[l.size() - 4], "                  KQD-1 Section 5.3.");
  EXPECT_EQ(Lines(l.end() - 3, l.end()), kClosing);
  EXPECT_EQ(l.size(), 14u + kClosing.size());
}

TEST(HelpOnOptions, ScreenSizes) {
  const struct {
    const char* code;
    size_t lines;
    const char* section;
  } screens[] = {{"bat", 15, "5.3."}, {"bpr", 11, "5.4."}, {"log", 18, "5.3.3."},
                 {"sti", 14, "5.3."}, {"sif", 15, "5.3."}, {"asi", 17, "5.3."}};
  for (const auto& s : screens) {
    const Lines l = help(s.code);
    EXPECT_EQ(l.size(), s.lines + kClosing.size()) << s.code;
    EXPECT_EQ(l[l.size() - 4], std::string("                  KQD-1 Section ") + s.section) << s.code;
    for (const std::string& line : l) EXPECT_LE(line.size(), 80u) << s.code << ": " << line;
  }
}

TEST(HelpOnOptions, AllScreensWithTheQuestionBetween) {
  // Go on five times: all six screens.
  const Lines all = help("?", {"", "", "", "", ""});
  const Lines h = headings(all);
  ASSERT_EQ(h.size(), 6u);
  EXPECT_NE(h[0].find(" BAT  Run in batch "), std::string::npos);
  EXPECT_NE(h[1].find(" BPR  Brief Prompts "), std::string::npos);
  EXPECT_NE(h[2].find(" LOG  Output to a log file "), std::string::npos);
  EXPECT_NE(h[5].find(" ASI  Add to a Stored-Input file "), std::string::npos);
  size_t asked = 0;
  for (const std::string& s : all)
    if (s == "  Enter <Carriage Return> to continue HELP information, or") ++asked;
  EXPECT_EQ(asked, 5u);
  EXPECT_EQ(Lines(all.end() - 3, all.end()), kClosing);
  // Any other answer stops after the current screen.
  const Lines some = help("?", {"", "x"});
  EXPECT_EQ(headings(some).size(), 2u);
  EXPECT_EQ(Lines(some.end() - 3, some.end()), kClosing);
}

TEST(HelpOnOptions, CodesWithoutAScreen) {
  const std::string no_rpt = "  Either 'rpt' is not an option or no help is available yet.";
  EXPECT_EQ(help("rpt"), Lines{no_rpt});
  EXPECT_EQ(help("xyz"), Lines{"  Either 'xyz' is not an option or no help is available yet."});
  EXPECT_EQ(help("statistics"),
            Lines{"  Either 'sta' is not an option or no help is available yet."});
  // Valid codes without a screen give only the closing line.
  EXPECT_EQ(help("dro"), kClosing);
  EXPECT_EQ(help("dre"), kClosing);
  // Only the first three letters count; case counts.
  EXPECT_EQ(headings(help("batch")).size(), 1u);
  EXPECT_EQ(help("BAT"), Lines{"  Either 'BAT' is not an option or no help is available yet."});
}

TEST(HelpOnOptions, ABlankRequestIsAskedForAgain) {
  const Lines l = help("", {"bpr"});
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], " Please enter help option");
  EXPECT_EQ(headings(l).size(), 1u);
}

}  // namespace
}  // namespace qm
