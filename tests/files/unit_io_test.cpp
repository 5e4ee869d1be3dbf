#include "files/unit_io.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/file_bytes.hpp"
#include "support/file_size_limit.hpp"

using namespace qm;

namespace {
std::string tmpname(const char* tag) {
  return "unit_io_" + std::string(tag) + "_" + std::to_string(getpid()) + ".tmp";
}
using testsupport::slurp;
}  // namespace

TEST(UnitIo, FormattedLinesWithCrLfAndBackspace) {
  const std::string n = tmpname("fmt");
  {
    std::ofstream f(n, std::ios::binary);
    f << "one\r\ntwo\n\nlast";
  }
  ASSERT_EQ(unitio::open(20, n, unitio::Access::read, unitio::Form::formatted), 0);
  EXPECT_TRUE(unitio::connected(20));
  EXPECT_EQ(unitio::name_of(20), n);
  EXPECT_TRUE(unitio::opened_as(20, n));
  EXPECT_FALSE(unitio::opened_as(20, n + "x"));
  EXPECT_FALSE(unitio::opened_as(21, n));  // not connected
  EXPECT_EQ(unitio::unit_of(n), 20);
  std::string l;
  EXPECT_EQ(unitio::read_line(20, l), 0);
  EXPECT_EQ(l, "one");
  EXPECT_EQ(unitio::read_line(20, l), 0);
  EXPECT_EQ(l, "two");
  EXPECT_EQ(unitio::backspace_line(20), 0);
  EXPECT_EQ(unitio::read_line(20, l), 0);
  EXPECT_EQ(l, "two");
  EXPECT_EQ(unitio::read_line(20, l), 0);
  EXPECT_EQ(l, "");
  EXPECT_EQ(unitio::read_line(20, l), 0);
  EXPECT_EQ(l, "last");  // a last line without its line end still counts
  EXPECT_EQ(unitio::read_line(20, l), -1);
  EXPECT_NE(unitio::write_line(20, "x"), 0);  // read-only
  EXPECT_EQ(unitio::close(20, true), 0);
  EXPECT_FALSE(unitio::exists(n));
}

// A UTF-8 byte-order mark at the start of a text file is not part of its
// first line, also when the file is read again from its start; one later in
// the file, or a start that is only like it, is kept as it is.
TEST(UnitIo, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLine) {
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {mark + "one\n" + mark + "two\n", {"one", mark + "two"}},
      {"\xEF\xBBx\n", {"\xEF\xBBx"}},
      {"ab", {"ab"}},
      {mark, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string n = tmpname("bom");
    {
      std::ofstream f(n, std::ios::binary);
      f << c.content;
    }
    ASSERT_EQ(unitio::open(23, n, unitio::Access::read, unitio::Form::formatted), 0);
    for (int pass = 0; pass < 2; ++pass) {
      std::string l;
      for (const std::string& want : c.lines) {
        EXPECT_EQ(unitio::read_line(23, l), 0);
        EXPECT_EQ(l, want);
      }
      EXPECT_EQ(unitio::read_line(23, l), -1);
      EXPECT_EQ(unitio::rewind(23), 0);
    }
    EXPECT_EQ(unitio::close(23, true), 0);
  }
}

// A line beyond the longest kept is read to its end and kept in part, with
// its words past that part still seen (before a comment only); the next line
// follows.  Endless bytes without a line end are no text line: the read
// says so instead of holding or reading them without end.
TEST(UnitIo, LongLinesAreKeptInPartAndEndlessOnesRefused) {
  const std::string n = tmpname("long");
  const std::string blanks(unitio::kLongestLine + 10, ' ');
  const struct {
    std::string line;
    char last;  // the kept line's last character
  } cases[] = {
      {std::string(unitio::kLongestLine, 'x'), 'x'},
      {"1 2" + blanks + "3", '3'},           // a word past the kept part
      {"1 2" + blanks + "! 3", ' '},         // a comment past it
      {"1 ! 2" + blanks + "3", ' '},         // a comment within it
      {"1 2" + blanks + "\t \r", ' '},       // blanks, a tab and a CR
  };
  for (const auto& c : cases) {
    {
      std::ofstream f(n, std::ios::binary);
      f << c.line << "\nnext\n";
    }
    ASSERT_EQ(unitio::open(20, n, unitio::Access::read, unitio::Form::formatted), 0);
    std::string l;
    EXPECT_EQ(unitio::read_line(20, l), 0);
    ASSERT_EQ(l.size(), std::min(c.line.size(), unitio::kLongestLine));
    EXPECT_EQ(l.substr(0, 3), c.line.substr(0, 3));
    EXPECT_EQ(l.back(), c.last);
    EXPECT_EQ(unitio::read_line(20, l), 0);
    EXPECT_EQ(l, "next");
    EXPECT_EQ(unitio::close(20, true), 0);
  }
  // A stream of endless zero bytes.
  cookie_io_functions_t zeros{};
  zeros.read = [](void*, char* buf, size_t size) -> ssize_t {
    std::memset(buf, 0, size);
    return static_cast<ssize_t>(size);
  };
  std::FILE* endless = fopencookie(nullptr, "r", zeros);
  ASSERT_NE(endless, nullptr);
  std::string l;
  EXPECT_EQ(unitio::read_text_line(endless, l), unitio::kLineTooLong);
  EXPECT_LE(l.size(), unitio::kLongestLine);
  std::fclose(endless);
}

TEST(UnitIo, BytesTruncateAndShortRead) {
  const std::string n = tmpname("bin");
  ASSERT_EQ(unitio::open(21, n, unitio::Access::create, unitio::Form::unformatted), 0);
  EXPECT_EQ(unitio::open(21, n, unitio::Access::create, unitio::Form::unformatted), EBUSY);
  EXPECT_EQ(unitio::write_bytes(21, "ABCDEFGH", 8), 0);
  EXPECT_EQ(unitio::seek(21, 5), 0);
  EXPECT_EQ(unitio::truncate_here(21), 0);
  EXPECT_EQ(unitio::size_of(21), 5);
  EXPECT_EQ(unitio::rewind(21), 0);
  char buf[8] = {};
  EXPECT_EQ(unitio::read_bytes(21, buf, 3), 0);
  EXPECT_EQ(std::string(buf, 3), "ABC");
  EXPECT_GT(unitio::read_bytes(21, buf, 4), 0);  // only 2 bytes left: cut short
  EXPECT_EQ(unitio::read_bytes(21, buf, 1), -1);
  EXPECT_EQ(unitio::close(21), 0);
  EXPECT_EQ(slurp(n), "ABCDE");
  std::remove(n.c_str());
}

// A write that fails (a file size limit here, as a full disk) is the unit's
// last: every later write and flush fails with its status, also once there
// is room again (a full disk freed by the run's deletions), so that the file
// holds what reached it with nothing missing in its middle.  Run in a child
// process, which the limit is set for.
TEST(UnitIo, AFileTakesNoWriteAfterAFailedOne) {
  const std::string n = tmpname("cut");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int failures = 0;
    if (!qm::testsupport::limit_file_size(8192)) ::_exit(100);
    if (unitio::open(22, n, unitio::Access::create, unitio::Form::formatted) != 0) ::_exit(101);
    const std::string line(999, 'x');
    int32_t first = 0;
    for (int i = 0; i < 40 && first == 0; ++i) {
      first = unitio::write_line(22, line);
      if (first == 0) first = unitio::flush(22);
    }
    failures += first == EFBIG ? 0 : 1;
    failures += unitio::first_write_failure(22) == EFBIG ? 0 : 2;
    if (!qm::testsupport::limit_file_size(RLIM_INFINITY)) ::_exit(102);
    failures += unitio::write_line(22, "later") == EFBIG ? 0 : 4;
    failures += unitio::write_bytes(22, "later", 5) == EFBIG ? 0 : 4;
    failures += unitio::flush(22) == EFBIG ? 0 : 8;
    failures += unitio::writes_lost(22) ? 0 : 16;
    unitio::close(22);
    const std::string got = slurp(n);
    failures += got.size() <= 8192 && got.find("later") == std::string::npos ? 0 : 32;
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::remove(n.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failures (bits): 1 no failure, 2 not kept, 4 a later write taken, "
                                        "8 a later flush taken, 16 not lost, 32 the file holds a later part";
}

TEST(UnitIo, ExclusiveCreateNeverReplaces) {
  const std::string n = tmpname("excl");
  { std::ofstream f(n); f << "keep"; }
  EXPECT_EQ(unitio::open(22, n, unitio::Access::create_excl, unitio::Form::unformatted), EEXIST);
  EXPECT_FALSE(unitio::connected(22));
  EXPECT_EQ(slurp(n), "keep");
  std::remove(n.c_str());
  EXPECT_EQ(unitio::open(22, "no/such/dir/x", unitio::Access::read, unitio::Form::formatted), ENOENT);
}

// A file made new whose lock another run of the program took in the moment
// between its making and this run's lock (that run found it under the name
// and claimed it as an existing file of its own) is that run's: the open
// fails as for a file another run is writing, and the file stays for it.
int g_other_run = -1;
void other_run_claims(const std::string& name) {
  g_other_run = ::open(name.c_str(), O_RDONLY);
  ASSERT_GE(g_other_run, 0);
  ASSERT_EQ(::flock(g_other_run, LOCK_EX | LOCK_NB), 0);
}

TEST(UnitIo, AFileMadeNewThatAnotherRunClaimedFirstIsLeftToIt) {
  const std::string n = tmpname("claimed");
  std::remove(n.c_str());
  unitio::set_made_hook(other_run_claims);
  const int32_t st = unitio::open(23, n, unitio::Access::create_excl, unitio::Form::unformatted);
  unitio::set_made_hook(nullptr);
  EXPECT_EQ(st, EBUSY);
  EXPECT_FALSE(unitio::connected(23));
  EXPECT_TRUE(unitio::exists(n));
  EXPECT_TRUE(unitio::held_by_another(n));
  if (g_other_run >= 0) ::close(g_other_run);
  g_other_run = -1;
  EXPECT_FALSE(unitio::held_by_another(n));
  // With nobody else there, the same open makes the file and holds it.
  std::remove(n.c_str());
  ASSERT_EQ(unitio::open(23, n, unitio::Access::create_excl, unitio::Form::unformatted), 0);
  EXPECT_FALSE(unitio::held_by_another(n));
  unitio::close(23, true);
  EXPECT_FALSE(unitio::exists(n));
}

// A file made new that another run removed from under its name before
// this run had it locked (it took the file for an old one of its own, to
// be made anew) is not written: this run's results would be lost with it.
void other_run_removes(const std::string& name) { ::unlink(name.c_str()); }

TEST(UnitIo, AFileMadeNewThatAnotherRunRemovedIsNotWritten) {
  const std::string n = tmpname("removed");
  std::remove(n.c_str());
  unitio::set_made_hook(other_run_removes);
  const int32_t st = unitio::open(23, n, unitio::Access::create_excl, unitio::Form::unformatted);
  unitio::set_made_hook(nullptr);
  EXPECT_EQ(st, EBUSY);
  EXPECT_FALSE(unitio::connected(23));
  EXPECT_FALSE(unitio::exists(n));
}

// A file to be removed is locked first: held by another run (here another
// open of it holding the lock), it is left to that run.
TEST(UnitIo, AFileToRemoveThatAnotherRunHoldsIsLeftToIt) {
  const std::string n = tmpname("held");
  { std::ofstream(n) << "x"; }
  const int other = ::open(n.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(unitio::open(24, n, unitio::Access::read, unitio::Form::unformatted), 0);
  EXPECT_FALSE(unitio::lock_for_removal(24));
  ::close(other);
  EXPECT_TRUE(unitio::lock_for_removal(24));
  EXPECT_EQ(unitio::close(24, true), 0);
  EXPECT_FALSE(unitio::exists(n));
}

// A delete on closing removes the unit's own file: when another process
// (a second run of the same job in the same folder) has replaced the file
// under its name, or removed it, the file under the name stays as it is.
TEST(UnitIo, CloseDeletesOnlyTheUnitsOwnFile) {
  struct Case {
    const char* name;
    bool replaced, removed;
  };
  const Case cases[] = {
      {"the unit's own file is deleted", false, false},
      {"a file that replaced it stays", true, false},
      {"a name gone already is no failure", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string n = tmpname("own");
    ASSERT_EQ(unitio::open(23, n, unitio::Access::create, unitio::Form::unformatted), 0);
    ASSERT_EQ(unitio::write_bytes(23, "mine", 4), 0);
    if (c.replaced || c.removed) {
      ASSERT_EQ(std::remove(n.c_str()), 0);
    }
    if (c.replaced) {
      std::ofstream f(n);
      f << "theirs";
    }
    EXPECT_EQ(unitio::close(23, true), 0);
    EXPECT_FALSE(unitio::connected(23));
    if (c.replaced) {
      EXPECT_EQ(slurp(n), "theirs");
    } else {
      EXPECT_FALSE(unitio::exists(n));
    }
    std::remove(n.c_str());
  }
}

TEST(UnitIo, DirectRecords) {
  const std::string n = tmpname("dir");
  ASSERT_EQ(unitio::open(23, n, unitio::Access::create, unitio::Form::direct, 8), 0);
  EXPECT_EQ(unitio::write_direct(23, 3, "CCCCCCCC", 8), 0);
  EXPECT_EQ(unitio::write_direct(23, 1, "AAAA", 4), 0);  // padded with zeros
  EXPECT_EQ(unitio::write_direct(23, 1, "123456789", 9), EINVAL);
  char buf[8];
  EXPECT_EQ(unitio::read_direct(23, 3, buf, 8), 0);
  EXPECT_EQ(std::string(buf, 8), "CCCCCCCC");
  EXPECT_EQ(unitio::read_direct(23, 1, buf, 8), 0);
  EXPECT_EQ(std::string(buf, 5), std::string("AAAA\0", 5));
  EXPECT_EQ(unitio::read_direct(23, 4, buf, 8), -1);
  EXPECT_EQ(unitio::close(23, true), 0);
}
