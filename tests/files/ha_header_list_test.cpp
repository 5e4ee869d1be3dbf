// Header lists, duplicate headers, the closing of new Header Array files,
// the duplicate-header keeper and the read/write echo.
#include "files/ha_header_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/ha_char_arrays.hpp"
#include "files/unit_io.hpp"
#include "ha_test_support.hpp"
#include "runctl/line_output.hpp"
#include "runctl/run_control.hpp"

namespace qm::filestest {
namespace {

// The tests share one cycle: set_policy stores what to do about duplicates, file_with writes a
// file and leaves its unit open, and CLNWHF closes that unit and does the reporting. The checks
// then read err, the captured output and the directory.
class HeaderList : public HaTest {
protected:
  // A new file holding one small character array under each header.
  int32_t file_with(const std::string& name, const std::vector<std::string>& headers) {
    // An error left by an earlier step would fail the check at the end of this helper. It also
    // means that a status read after the next close belongs to that close alone.
    err.blank_out();
    const int32_t u = new_file(name);
    CharArray s(4, {1});
    s(1).assign("text");
    // The arrays are written in list order, so a header's place in the list, counted from 1, is
    // the position the duplicate report prints for it.
    for (const auto& h : headers) PUTCV(u, h, s, 1, 1, 1, 4, "an array", err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    // What the writing printed is dropped, so tests that count messages or expect no output see
    // only what the close prints.
    out.clear();
    return u;
  }
  // The occurred flag is passed blank, which leaves the stored flag as it was. A failed ASSERT
  // returns from this helper only, so the calling test would still go on.
  void set_policy(const char* p) {
    Text<1> policy(p), occurred(" ");
    err.blank_out();
    KQDPHS("s", policy, occurred, 0, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
  }
  bool exists(const std::string& name) const {
    const auto f = files();
    return std::find(f.begin(), f.end(), name) != f.end();
  }
  // Gives the running number of warnings. Callers compare two readings instead of expecting a
  // fixed number, so warnings from earlier steps do not matter.
  int32_t warnings() {
    int32_t n = 0;
    KQWRN("hm", n);
    return n;
  }
  int count(const std::string& piece) const {
    int n = 0;
    for (size_t p = out.find(piece); p != std::string::npos; p = out.find(piece, p + 1)) ++n;
    return n;
  }
};

// Headers that differ only in case are duplicates: ABCD and abcd, the first and third arrays, are
// listed, while XY01 between them is not.
TEST_F(HeaderList, DuplicatesUnderWarnAreReportedAndTheFileIsKept) {
  set_policy("w");
  const int32_t u = file_with("dup.har", {"ABCD", "XY01", "abcd"});
  const int32_t before = warnings();
  CLNWHF(u, "keep", err);
  EXPECT_EQ(err.trimmed(), "W-Duplicate headers");
  EXPECT_EQ(count("%WARNING.   This Header Array file contains two or more"), 1) << out;
  const auto l = lines();
  const auto at = std::find(l.begin(), l.end(), "    POSITION ON FILE        HEADER");
  ASSERT_NE(at, l.end()) << out;
  // The heading is followed by one line that is skipped here; the details start on the second line
  // after it, in file order.
  EXPECT_EQ(*(at + 2), "        1                  ABCD");
  EXPECT_EQ(*(at + 3), "        3                  abcd");
  EXPECT_TRUE(printed("**** END OF WARNING about duplicate headers.  ********")) << out;
  EXPECT_TRUE(printed("(Headers above are on file 'dup.har'.)")) << out;
  EXPECT_FALSE(unitio::connected(u));
  EXPECT_TRUE(exists("dup.har"));
  EXPECT_EQ(KQRCONM::KQRCON.at(18), 'y');
  // The whole report, from its first line to its END line, counts as one warning.
  EXPECT_EQ(warnings(), before + 1);

  // The closing warning of the run names the file.
  out.clear();
  Text<1> policy, occurred;
  // A separate status is used because err still holds the warning from the close.
  ErrText end;
  KQDPHS("m", policy, occurred, 0, end);
  EXPECT_EQ(end.trimmed(), "W-Have been duplicate headers");
  EXPECT_TRUE(printed("%%WARNING. There have been duplicate headers on at least one file.")) << out;
  EXPECT_TRUE(printed(" First such file is\n dup.har\n See the LOG file (if is one) for details.")) << out;
  // The closing message is itself counted as a warning, hence two more than before the file was
  // closed.
  EXPECT_EQ(warnings(), before + 2);
}

// Both policies turn the duplicates into a fatal error and close the unit; they differ only in
// whether the file survives.
TEST_F(HeaderList, DuplicatesUnderDeleteOrKeepStopTheRun) {
  struct Case {
    const char* policy;
    bool kept;
    const char* line;
  } cases[] = {{"d", false, "This new Header Array file deleted because of the above errors."},
               {"k", true, "This new Header Array file kept despite the above errors."}};
  for (const auto& c : cases) {
    err.blank_out();
    set_policy(c.policy);
    // Each policy gets its own file name, so a file kept or left by one pass cannot decide the
    // existence check of the other.
    const std::string name = std::string("policy_") + c.policy + ".har";
    const int32_t u = file_with(name, {"ABCD", "XY01", "abcd"});
    CLNWHF(u, "keep", err);
    EXPECT_EQ(err.trimmed(), "E-Duplicate headers");
    EXPECT_TRUE(printed(c.line)) << out;
    EXPECT_TRUE(printed("CLNWHF")) << out;
    EXPECT_EQ(exists(name), c.kept) << c.policy;
    EXPECT_FALSE(unitio::connected(u));
  }
  // The default policy of a run is "d".
  err.blank_out();
  // The loop ends with policy "k" in force, so the 'd' read below can only come from this reset.
  run_control_initial_state("ZVPROG", 32000, err);
  EXPECT_EQ(KQRCONM::KQRCON.at(16), 'd');
  EXPECT_EQ(KQRCONM::KQRCON.at(18), 'n');
}

// SAME, same and SaMe stand at 2, 5 and 7, and the two spellings of xy at 4 and 6. That makes two
// detail blocks inside a single warning, and the three headers that occur once are left out.
TEST_F(HeaderList, EachGroupIsReportedOnceWithAllItsPositions) {
  set_policy("i");
  const int32_t u =
      file_with("groups.har", {"A001", "SAME", "B001", "xy  ", "same", "XY  ", "SaMe", "C001"});
  CLNWHF(u, "keep", err);
  EXPECT_EQ(err.trimmed(), "W-Duplicate headers");
  EXPECT_EQ(count("%WARNING.   This Header Array file"), 1);
  EXPECT_EQ(count("**** Below are details of two (or more) identical headers. ***"), 2) << out;
  EXPECT_EQ(count("END OF WARNING"), 1);
  const auto l = lines();
  std::vector<std::string> details;
  // Detail lines start with eight blanks and have a wide gap before the header. The column heading
  // starts with only four blanks, so this filter drops it.
  for (const auto& s : l)
    if (s.rfind("        ", 0) == 0 && s.find("                  ") != std::string::npos) details.push_back(s);
  EXPECT_EQ(details, (std::vector<std::string>{"        2                  SAME", "        5                  same",
                                               "        7                  SaMe", "        4                  xy",
                                               "        6                  XY"}));
}

// An empty file and a single header have nothing to report. The last file does hold duplicates,
// but it is being deleted, so they are not reported even so. The status is accepted in capitals as
// well as in small letters.
TEST_F(HeaderList, FilesWithoutDuplicatesAndDeletedFilesCloseQuietly) {
  struct Case {
    std::vector<std::string> headers;
    const char* status;
    bool kept;
  } cases[] = {{{}, "keep", true}, {{"ONE1"}, "KEEP", true}, {{"ABCD", "abcd"}, "DELETE", false}};
  int file = 0;
  for (const auto& c : cases) {
    const std::string name = "quiet" + std::to_string(++file) + ".har";
    const int32_t u = file_with(name, c.headers);
    CLNWHF(u, c.status, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(out, "") << name;
    EXPECT_EQ(exists(name), c.kept) << name;
    EXPECT_FALSE(unitio::connected(u));
  }
}

TEST_F(HeaderList, TheClosingWarningNamesTheFirstFileWithDuplicates) {
  set_policy("w");
  CLNWHF(file_with("first.har", {"AAAA", "aaaa"}), "keep", err);
  CLNWHF(file_with("second.har", {"BBBB", "bbbb"}), "keep", err);
  // file_with blanked err before writing the second file, so this is the status of the second
  // close only.
  EXPECT_EQ(err.trimmed(), "W-Duplicate headers");
  out.clear();
  Text<1> policy, occurred;
  err.blank_out();
  KQDPHS("?", policy, occurred, 0, err);
  // The query gives back both stored values: policy "w" and occurred "y".
  EXPECT_EQ(policy.str() + occurred.str(), "wy");
  KQDPHS("m", policy, occurred, 0, err);
  EXPECT_TRUE(printed(" First such file is\n first.har\n")) << out;
  // A new policy forgets the first file but keeps the occurred flag.
  set_policy("i");
  out.clear();
  err.blank_out();
  KQDPHS("m", policy, occurred, 0, err);
  EXPECT_FALSE(printed("First such file")) << out;
  EXPECT_TRUE(printed("There have been duplicate headers")) << out;
  // Under a fatal policy there is no closing warning.
  set_policy("k");
  out.clear();
  err.blank_out();
  KQDPHS("m", policy, occurred, 0, err);
  EXPECT_EQ(out, "");
  EXPECT_TRUE(err.blank());
}

// A refused value must not reach the stored control string: 'd' and 'n' are still there after the
// bad calls.
TEST_F(HeaderList, TheKeeperRefusesBadActionsAndValues) {
  Text<1> policy("x"), occurred("n");
  KQDPHS("s", policy, occurred, 0, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected DUPFAT value to set");
  EXPECT_EQ(KQRCONM::KQRCON.at(16), 'd');
  err.blank_out();
  policy = "w";
  occurred = "q";
  KQDPHS("s", policy, occurred, 0, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected DUPOCC value to set");
  EXPECT_EQ(KQRCONM::KQRCON.at(18), 'n');
  err.blank_out();
  KQDPHS("z", policy, occurred, 0, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION=z");
  // Bad stored values are reset to their defaults.
  KQRCONM::KQRCON.at(16) = '?';
  err.blank_out();
  KQDPHS("?", policy, occurred, 0, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected value in KQRCON(16:16)");
  EXPECT_EQ(KQRCONM::KQRCON.at(16), 'd');
  KQRCONM::KQRCON.at(18) = '?';
  err.blank_out();
  KQDPHS("?", policy, occurred, 0, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected value in KQRCON(18:18)");
  EXPECT_EQ(KQRCONM::KQRCON.at(18), 'n');
  // Both bad at once: the first is reported, both are reset.
  KQRCONM::KQRCON.at(16) = '?';
  KQRCONM::KQRCON.at(18) = '?';
  err.blank_out();
  KQDPHS("?", policy, occurred, 0, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected value in KQRCON(16:16)");
  err.blank_out();
  // The second query is clean only if the first one reset both characters, although it reported
  // just one of them.
  KQDPHS("?", policy, occurred, 0, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(policy.str() + occurred.str(), "dn");
}

// The order is digits before letters and, for the same letters, capitals first: AAAA comes before
// aaaa although it was written after it. The policy decides whether the same duplicates give a
// warning or an error.
TEST_F(HeaderList, ListingSortsAndRecordsDuplicates) {
  set_policy("w");
  const int32_t u = file_with("list.har", {"BBBB", "aaaa", "0AB1", "AAAA"});
  CharArray headers(4, {4});
  int32_t count = 0;
  LISTHD(u, 4, "MMHEAD", headers, count, err);
  EXPECT_EQ(err.trimmed(), "W-Duplicate headers");
  ASSERT_EQ(count, 4);
  EXPECT_EQ(headers(1).str() + headers(2).str() + headers(3).str() + headers(4).str(), "0AB1AAAAaaaaBBBB");
  set_policy("d");
  LISTHD(u, 4, "MMHEAD", headers, count, err);
  EXPECT_EQ(err.trimmed(), "E-Duplicate headers");
  err.blank_out();
  // Four headers do not fit a limit of three. The message names the limit by the text the caller
  // passed, here MMHEAD.
  LISTHD(u, 3, "MMHEAD", headers, count, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMHEAD'.)")) << out;
}

// Trailing sizes of 1 are dropped, but at least one size stays: seven ones print as 1, and
// 3,0,1,1,1,1,1 prints as 3x0. A 1 between other sizes is kept, as in 3x1x5.
TEST_F(HeaderList, TheEchoLine) {
  struct Case {
    const char* action;
    const char* kind;
    std::vector<int32_t> sizes;
    bool hgiven;
    const char* line;
  } cases[] = {
      {"r", "r", {3, 4, 5}, true, " (Read real array, size 3x4x5, header 'ABCD'.)"},
      {"w", "i", {12}, false, " (Written integer array, size 12.)"},
      {"w", "r", {1, 1, 1, 1, 1, 1, 1}, true, " (Written real array, size 1, header 'ABCD'.)"},
      {"r", "r", {3, 1, 5}, false, " (Read real array, size 3x1x5.)"},
      {"r", "r", {3, 0, 1, 1, 1, 1, 1}, false, " (Read real array, size 3x0.)"},
  };
  for (const auto& c : cases) {
    out.clear();
    RPRWHS(c.action, c.kind, static_cast<int32_t>(c.sizes.size()), c.sizes.data(), c.hgiven, "ABCD", 78, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(lines(), (std::vector<std::string>{c.line}));
  }
  // A line too long for the limit is broken into lines that fit.
  out.clear();
  const int32_t big[7] = {1000000000, 1000000000, 1000000000, 1000000000, 1000000000, 1000000000, 1000000000};
  RPRWHS("w", "i", 7, big, true, "ABCD", 78, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::string joined;
  for (const auto& l : lines()) {
    // The 78 characters allowed do not count the leading blank, so a line may be 79 long. The
    // substr below takes that blank off.
    EXPECT_LE(l.size(), 79u) << l;
    joined += l.substr(1);
  }
  // The blank after the fourth x is the extra indent of the continuation line, which shows where
  // the text was broken.
  EXPECT_EQ(joined, "(Written integer array, size 1000000000x1000000000x1000000000x1000000000x"
                    " 1000000000x1000000000x1000000000, header 'ABCD'.)");
  // Nothing when the echo is off; the argument checks.
  KQSEHA("off", err);
  out.clear();
  RPRWHS("r", "r", 3, big, true, "ABCD", 78, err);
  EXPECT_EQ(out, "");
  // The echo is switched on again so that the argument checks below run in the normal state.
  KQSEHA("on", err);
  RPRWHS("r", "r", 3, big, true, "ABC", 78, err);
  EXPECT_EQ(err.trimmed(), "E-length error");
  err.blank_out();
  RPRWHS("x", "r", 3, big, true, "ABCD", 78, err);
  EXPECT_EQ(err.trimmed(), "E-ACT or TYPE incorrect");
  err.blank_out();
  // Seven is the highest number of dimensions, and big holds just seven sizes, so a count of 8 has
  // to be refused.
  RPRWHS("r", "r", 8, big, true, "ABCD", 78, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
}

}  // namespace
}  // namespace qm::filestest
