// Reports of failed reads, writes, end-of-file marks, internal writes and
// memory requests.
#include "runctl/io_failures.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

const char* kHeading = " %% The system's own error message is:";

// The block KQTIOS prints for a status with a platform text.
std::vector<std::string> status_block(const std::string& text) {
  return {"  ", kHeading, " " + text, "  "};
}

std::vector<std::string> cat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

int32_t described_unit(const char* desc) {
  ErrText e;
  int32_t u = -1;
  Text<6> d(desc);
  KQUNI2("new", u, d, e);
  return u;
}

TEST(StatusText, Texts) {
  Text<256> t("zzz");
  io_status_text(-1, t);
  EXPECT_EQ(t.trimmed(), "End of file");
  io_status_text(EIO, t);
  EXPECT_EQ(t.trimmed(), std::strerror(EIO));
  for (int32_t s : {0, -2, 999999}) {
    io_status_text(s, t);
    EXPECT_TRUE(t.blank()) << s;
  }
}

TEST(StatusText, KqtiosBlockOrNothing) {
  {
    Screen screen;
    KQTIOS(ENOSPC);
    EXPECT_EQ(screen.lines(), status_block(std::strerror(ENOSPC)));
  }
  for (int32_t s : {0, -7, 999999}) {
    Screen screen;
    KQTIOS(s);
    EXPECT_TRUE(screen.out.empty()) << s;
  }
}

TEST(UnitDescription, Kqtun) {
  Screen screen;
  const int32_t described = described_unit("TMPUN1");
  ErrText e;
  int32_t plain = -1;
  KQUNIT("new", plain, e);
  KQTUN(described);
  EXPECT_EQ(screen.lines(), std::vector<std::string>{"   [Unit is TMPUN1]"});
  screen.out.clear();
  KQTUN(plain);
  KQTUN(93);
  KQTUN(5);
  EXPECT_TRUE(screen.out.empty());
  // Trailing blanks of a short description stay inside the brackets.
  const int32_t shorter = described_unit("AB");
  KQTUN(shorter);
  EXPECT_EQ(screen.lines(), std::vector<std::string>{"   [Unit is AB    ]"});
}

TEST(Reports, ReadError) {
  Screen screen;
  const int32_t u = described_unit("TMPUN1");
  ErrText err;
  KQRERR(u, EIO, err);
  EXPECT_EQ(err.trimmed(), "E-Read error");
  const std::vector<std::string> want = cat(
      {"  ", "   **STOP since error during read from unit number " + std::to_string(u) + ".",
       "      (IOSTAT value is 5.)", "   [Unit is TMPUN1]"},
      status_block(std::strerror(EIO)));
  EXPECT_EQ(screen.lines(), want);
}

TEST(Reports, EndOfFileHasNoStatusAndNoDescription) {
  Screen screen;
  const int32_t u = described_unit("TMPUN1");
  ErrText err;
  KQEOFE(u, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  const std::vector<std::string> want = {
      "  ", "   **STOP since end of file reached during",
      "     a read statement from unit number " + std::to_string(u) + "."};
  EXPECT_EQ(screen.lines(), want);
}

TEST(Reports, WriteErrorMarksPosition25) {
  Screen screen;
  const int32_t u = described_unit("LOGUN ");
  ErrText err;
  KQWERR(u, ENOSPC, err);
  EXPECT_EQ(err.trimmed(), "E-WRITE ERROR");
  EXPECT_EQ(KQRCONM::KQRCON.at(25), 'y');
  const std::vector<std::string> want = cat(
      {"  ", "   ** ERROR during write to unit number " + std::to_string(u) + ".",
       "      (IOSTAT value is 28.)", "  Is the disk full?", "  ", "   [Unit is LOGUN ]"},
      status_block(std::strerror(ENOSPC)));
  EXPECT_EQ(screen.lines(), want);
}

// A unit connected to a file: the failed read or write names the file.
TEST(Reports, ReadAndWriteErrorsNameTheFile) {
  Screen screen;
  const int32_t u = described_unit("BCVUN ");
  const std::string name = "io_failures_named_" + std::to_string(::getpid()) + ".tmp";
  ASSERT_EQ(unitio::open(u, name, unitio::Access::create, unitio::Form::formatted), 0);
  for (const bool write : {false, true}) {
    screen.out.clear();
    ErrText err;
    if (write) {
      KQWERR(u, ENOSPC, err);
    } else {
      KQRERR(u, EIO, err);
    }
    const std::vector<std::string> lines = screen.lines();
    const auto unit_line = std::find(lines.begin(), lines.end(), "   [Unit is BCVUN ]");
    ASSERT_NE(unit_line, lines.end()) << screen.out;
    ASSERT_LT(unit_line + 2, lines.end());
    EXPECT_EQ(*(unit_line + 2), " (The file is '" + name + "'.)") << screen.out;
  }
  EXPECT_EQ(unitio::close(u, true), 0);
}

// A record the record layer found not as written (its length fields or
// marker disagree, fewer bytes than asked for, longer than any record) is
// reported as a damaged file, named, without the platform's text for the
// number that stands for it ("Bad message" and the like), which would read
// as a failure of the file system.
TEST(Reports, ADamagedRecordIsNotAFailureOfTheFileSystem) {
  Screen screen;
  const int32_t u = described_unit("RDUN  ");
  const std::string name = "io_failures_damaged_" + std::to_string(::getpid()) + ".tmp";
  ASSERT_EQ(unitio::open(u, name, unitio::Access::create, unitio::Form::formatted), 0);
  for (const int32_t status : {records::kBadFrame, records::kShortRecord, records::kTooLong}) {
    SCOPED_TRACE(status);
    screen.out.clear();
    ErrText err;
    KQRERR(u, status, err);
    EXPECT_EQ(err.trimmed(), "E-Read error");
    const std::vector<std::string> lines = screen.lines();
    const auto unit_line = std::find(lines.begin(), lines.end(), "   [Unit is RDUN  ]");
    ASSERT_NE(unit_line, lines.end()) << screen.out;
    ASSERT_LT(unit_line + 3, lines.end());
    EXPECT_EQ(*(unit_line + 2), std::string(" (") + kDamagedRecord) << screen.out;
    EXPECT_EQ(*(unit_line + 3), "  '" + name + "'.)") << screen.out;
    EXPECT_EQ(screen.out.find("system's own error message"), std::string::npos) << screen.out;
    EXPECT_EQ(screen.out.find(std::strerror(status)), std::string::npos) << screen.out;
    screen.out.clear();
    KQTIOS(status);
    EXPECT_TRUE(screen.out.empty()) << screen.out;
  }
  EXPECT_EQ(unitio::close(u, true), 0);
}

TEST(Reports, WriteErrorWhenTheReportItselfFails) {
  Screen screen;
  // A damaged log mode makes every message fail in the line writer.
  KQRCONM::KQRCON.at(19) = 'q';
  KQRCONM::KQRCON.at(25) = 'n';
  ErrText err;
  KQWERR(1, EIO, err);
  EXPECT_EQ(KQRCONM::KQRCON.at(25), 'y');
  EXPECT_EQ(err.trimmed(), "E-WRITE ERROR");
}

TEST(Reports, InternalWriteAndEndfile) {
  {
    Screen screen;
    ErrText err;
    KQIWER(EINVAL, err);
    EXPECT_EQ(err.trimmed(), "E-Internal write error");
    const std::vector<std::string> want =
        cat({"  ", "   ** ERROR during internal write.", "      (IOSTAT value is 22.)"},
            status_block(std::strerror(EINVAL)));
    EXPECT_EQ(screen.lines(), want);
  }
  {
    Screen screen;
    ErrText err;
    KQEFER(4, EIO, err);
    EXPECT_EQ(err.trimmed(), "E-ENDFILE error");
    EXPECT_EQ(screen.lines()[1], "   **STOP since error putting ENDFILE record on unit number 4.");
  }
  {
    Screen screen;
    ErrText err("E-First failure");
    KQEFER(4, EIO, err);
    EXPECT_EQ(err.trimmed(), "E-First failure");
    ErrText warn("W-Something");
    KQEFER(4, EIO, warn);
    EXPECT_EQ(warn.trimmed(), "E-ENDFILE error");
  }
}

TEST(Reports, MemoryFailures) {
  {
    Screen screen;
    ErrText err;
    KQAERR(ENOMEM, err);
    EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
    const std::vector<std::string> want =
        cat({"  ", "  %% Unable to allocate sufficient memory.", "  (IOSTAT value is 12.)"},
            status_block(std::strerror(ENOMEM)));
    EXPECT_EQ(screen.lines(), want);
  }
  {
    Screen screen;
    ErrText err;
    KQDERR(0, err);
    EXPECT_EQ(err.trimmed(), "E-Deallocation error");
    const std::vector<std::string> want = {"  ", "  %% Error deallocating memory.",
                                           "  (IOSTAT value is 0.)"};
    EXPECT_EQ(screen.lines(), want);
  }
}

// Memory refused before the start-up made the log setting (the first
// moments of a run under a small memory limit): the refusal alone, not
// first the internal-error report of the blank setting
// ("E-Unexpected LOG info in KQRCON(19:19)").
TEST(Reports, MemoryRefusedBeforeTheStartUp) {
  Screen screen;
  const char saved = KQRCONM::KQRCON.at(19);
  KQRCONM::KQRCON.at(19) = ' ';
  ErrText err;
  refused_memory(err);
  KQRCONM::KQRCON.at(19) = saved;
  EXPECT_EQ(err.trimmed(), "E-Insufficient memory");
  EXPECT_EQ(screen.lines(), std::vector<std::string>{});
}

// A read that fails with a status only a write can have (a full disk, a
// file size limit, a quota: the seek or search before it flushed what had
// been written, and that failed) is reported as the failed write it is;
// another status stays a read error.
TEST(Reports, ReadFailingAtTheFlushOfAWriteIsAWriteError) {
  const struct {
    int32_t status;
    const char* code;
    const char* line;
  } cases[] = {
      {ENOSPC, "E-WRITE ERROR", "   ** ERROR during write to unit number "},
      {EFBIG, "E-WRITE ERROR", "   ** ERROR during write to unit number "},
      {EDQUOT, "E-WRITE ERROR", "   ** ERROR during write to unit number "},
      {EIO, "E-Read error", "   **STOP since error during read from unit number "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Screen screen;
    const int32_t u = described_unit("PWKUN");
    ErrText err;
    KQRERR(u, c.status, err);
    EXPECT_EQ(err.trimmed(), c.code);
    const std::vector<std::string> lines = screen.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line + std::to_string(u) + "."), lines.end()) << screen.out;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   [Unit is PWKUN ]"), lines.end()) << screen.out;
    EXPECT_TRUE(screen.out.find(std::strerror(c.status)) != std::string::npos) << screen.out;
  }
}

}  // namespace
}  // namespace qm
