#include "files/file_position.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "files/layout_conversion.hpp"
#include "files/record_layout.hpp"
#include "files_fixture.hpp"
#include "support/file_size_limit.hpp"

using namespace qm;
using namespace qm::filestest;

namespace {

class Position : public FilesTest {
protected:
  // A text file of the given lines (LF ends), open on a pool unit.
  int32_t text_file(const std::string& name, const std::string& content, unitio::Access a) {
    spit(name, content);
    const int32_t u = unit();
    EXPECT_EQ(unitio::open(u, name, a, unitio::Form::formatted), 0);
    return u;
  }
  // A record file of the records "r1" ... "rn", open on a pool unit.
  int32_t record_file(const std::string& name, int n, unitio::Access a) {
    const int32_t u = unit();
    EXPECT_EQ(records::open(u, name, unitio::Access::create), 0);
    for (int i = 1; i <= n; ++i) {
      const std::string r = "r" + std::to_string(i);
      EXPECT_EQ(records::write(u, r.data(), static_cast<int64_t>(r.size())), 0);
    }
    records::close(u);
    EXPECT_EQ(records::open(u, name, a), 0);
    return u;
  }
  std::string next_record(int32_t u) {
    char b[16] = {};
    int64_t len = 0;
    const int32_t st = records::read_some(u, b, sizeof b, len);
    return st == 0 ? std::string(b, static_cast<size_t>(len)) : "status " + std::to_string(st);
  }
};

}  // namespace

TEST_F(Position, CloseWithKeepOrDelete) {
  int32_t u = text_file("a.txt", "x\n", unitio::Access::read);
  CLFILE(u, "keep", err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_FALSE(unitio::connected(u));
  EXPECT_TRUE(unitio::exists("a.txt"));
  u = text_file("a.txt", "x\n", unitio::Access::read);
  CLFILE(u, "delete", err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_FALSE(unitio::exists("a.txt"));
  EXPECT_EQ(out, "");
}

TEST_F(Position, CloseWithAStatusInCapitals) {
  int32_t u = text_file("a.txt", "x\n", unitio::Access::read);
  CLFILE(u, "KEEP", err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected status");
  EXPECT_TRUE(printed(" Status must be lowercase 'keep' or 'delete'"));
  EXPECT_TRUE(unitio::connected(u));  // left open
  // During a fatal error the file is closed and kept, with two lines.
  out.clear();
  err = "E-Something failed";
  CLFILE(u, "KEEP", err);
  EXPECT_EQ(err.trimmed(), "E-Something failed");
  EXPECT_FALSE(unitio::connected(u));
  EXPECT_TRUE(unitio::exists("a.txt"));
  const auto l = lines();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], "  (In subroutine CLFILE,");
  EXPECT_EQ(l[1], "   status set to 'keep' for file in fatal error situation.)");
  // "delete" is honoured during a fatal error.
  u = text_file("b.txt", "y\n", unitio::Access::read);
  CLFILE(u, "delete", err);
  EXPECT_FALSE(unitio::exists("b.txt"));
  EXPECT_EQ(err.trimmed(), "E-Something failed");
}

TEST_F(Position, ClosingAConvertedCopyRemovesIt) {
  spit("copy.tmg", std::string("\xFD", 1));
  converted_copy_add("copy.tmg");
  const int32_t u = unit();
  ASSERT_EQ(records::open(u, "copy.tmg", unitio::Access::read), 0);
  CLFILE(u, "keep", err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_FALSE(unitio::exists("copy.tmg"));
  EXPECT_TRUE(KQLAYM::COPIES.empty());
}

TEST_F(Position, EndOfTextFiles) {
  bool found = false;
  int32_t u = text_file("empty.txt", "", unitio::Access::readwrite);
  ENDSEQ(u, "formatted", found, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_TRUE(found);
  EXPECT_EQ(unitio::tell(u), 0);

  u = text_file("three.txt", "one\ntwo\nthree\n", unitio::Access::readwrite);
  ENDSEQ(u, "FORMATTED", found, err);
  EXPECT_TRUE(found);
  ASSERT_EQ(unitio::write_line(u, "four"), 0);
  unitio::close(u);
  EXPECT_EQ(slurp("three.txt"), "one\ntwo\nthree\nfour\n");

  // A last line without its line end (as an editor may leave it), and one
  // ending in CR LF: what is written next is a line of its own.
  for (const char* text : {"one\ntwo", "one\r\ntwo\r\n"}) {
    u = text_file("open.txt", text, unitio::Access::readwrite);
    ENDSEQ(u, "formatted", found, err);
    EXPECT_TRUE(found);
    ASSERT_EQ(unitio::write_line(u, "three"), 0);
    unitio::close(u);
    EXPECT_EQ(slurp("open.txt"), std::string(text) + (text[std::strlen(text) - 1] == '\n' ? "" : "\n") + "three\n");
  }

  found = true;
  ENDSEQ(u, "print", found, err);
  EXPECT_FALSE(found);
  EXPECT_EQ(err.trimmed(), "E-UNEXPECTED FILE TYPE");
}

TEST_F(Position, EndOfRecordFiles) {
  bool found = false;
  int32_t u = record_file("three.bin", 3, unitio::Access::readwrite);
  ENDSEQ(u, "Unformatted", found, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(found);
  ASSERT_EQ(records::write(u, "r4", 2), 0);
  KQREW(u, err);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(next_record(u), "r" + std::to_string(i));
  EXPECT_EQ(next_record(u), "status -1");

  // A damaged record stops both passes with a read error.
  records::close(u);
  std::string bytes = slurp("three.bin");
  bytes.back() = '\x7F';
  spit("three.bin", bytes);
  ASSERT_EQ(records::open(u, "three.bin", unitio::Access::readwrite), 0);
  ENDSEQ(u, "header", found, err);
  EXPECT_FALSE(found);
  EXPECT_EQ(err.trimmed(), "E-Read error");
  EXPECT_TRUE(printed("**STOP since error during read from unit number"));
}

TEST_F(Position, BackspaceRecordsAndLines) {
  int32_t u = record_file("five.bin", 5, unitio::Access::read);
  for (int i = 0; i < 5; ++i) next_record(u);
  KQBSP(u, 0, err);
  KQBSP(u, -3, err);
  EXPECT_EQ(next_record(u), "status -1");
  KQBSP(u, 2, err);  // after the 5th record: now after the 3rd
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(next_record(u), "r4");
  KQBSP(u, 9, err);  // more backspaces than records stop at the start
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(next_record(u), "r1");

  int32_t t = text_file("lines.txt", "a\nb\nc\n", unitio::Access::read);
  std::string line;
  for (int i = 0; i < 3; ++i) unitio::read_line(t, line);
  KQBSP(t, 2, err);
  unitio::read_line(t, line);
  EXPECT_EQ(line, "b");

  // A trailing field that does not fit its record.
  records::close(u);
  std::string bytes = slurp("five.bin");
  bytes.back() = '\x01';
  spit("five.bin", bytes);
  ASSERT_EQ(records::open(u, "five.bin", unitio::Access::read), 0);
  ASSERT_EQ(unitio::seek(u, static_cast<int64_t>(bytes.size())), 0);
  KQBSP(u, 1, err);
  EXPECT_EQ(err.trimmed(), "E-ERROR backspacing file");
  EXPECT_TRUE(printed("** ERROR backspacing file attached to unit number"));
}

TEST_F(Position, RewindAndItsFailures) {
  int32_t u = record_file("two.bin", 2, unitio::Access::read);
  next_record(u);
  next_record(u);
  KQREW(u, err);
  EXPECT_EQ(next_record(u), "r1");
  KQREW(77, err);  // not connected: nothing to do
  EXPECT_FALSE(isfatal(err));

  // A unit on which positioning is impossible (a pipe).
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  const int32_t p = unit();
  ASSERT_EQ(unitio::open(p, "pipe", unitio::Access::readwrite, unitio::Form::unformatted), 0);
  out.clear();
  err = "E-Earlier failure";
  KQREW(p, err);
  EXPECT_EQ(err.trimmed(), "E-Earlier failure");
  EXPECT_EQ(out, "");
  err.blank_out();
  KQREW(p, err);
  EXPECT_EQ(err.trimmed(), "E-ERROR REWINDING FILE");
  EXPECT_TRUE(printed("   ** ERROR rewinding file attached to unit number "));
  EXPECT_TRUE(printed("(IOSTAT value is     29.)"));  // ESPIPE
  unitio::close(p);

  // A rewind whose flush the disk does not take (/dev/full) is the failed
  // write it is, the file named: a Display file that filled up was told as
  // an "ERROR rewinding file", the file named only in its deletion line.
  const int32_t f = unit();
  ASSERT_EQ(unitio::open(f, "/dev/full", unitio::Access::readwrite, unitio::Form::formatted), 0);
  ASSERT_EQ(unitio::write_line(f, "a line"), 0);
  out.clear();
  err.blank_out();
  KQREW(f, err);
  EXPECT_EQ(err.trimmed(), "E-WRITE ERROR");
  EXPECT_TRUE(printed("Is the disk full?")) << out;
  EXPECT_TRUE(printed("(The file is '/dev/full'.)")) << out;
  EXPECT_FALSE(printed("ERROR rewinding file")) << out;
  unitio::close(f);
}

TEST_F(Position, EndFileRecords) {
  int32_t u = record_file("three.bin", 3, unitio::Access::readwrite);
  next_record(u);
  KQWNDF(u, err);
  ASSERT_FALSE(isfatal(err));
  KQREW(u, err);
  EXPECT_EQ(next_record(u), "r1");
  EXPECT_EQ(next_record(u), "status -1");

  int32_t t = text_file("lines.txt", "a\nb\nc\n", unitio::Access::readwrite);
  std::string line;
  unitio::read_line(t, line);
  KQWNDF(t, err);
  unitio::close(t);
  EXPECT_EQ(slurp("lines.txt"), "a\n");

  // A file open for reading only takes no end-of-file record.
  t = text_file("lines.txt", "a\n", unitio::Access::read);
  KQWNDF(t, err);
  EXPECT_EQ(err.trimmed(), "E-ENDFILE error");
}

// A file to keep whose last writes could not reach the disk (a file size
// limit here, as a full disk would do) is deleted when it is closed, with a
// note and "E-WRITE ERROR", and also on the way out of a failed run (an
// error already set); a record of the run kept whatever reached it (its
// log) stays.  Run in a child process, which the limit is set for.
TEST_F(Position, AFileThatCouldNotBeWrittenToItsEndIsNotKept) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!testsupport::limit_file_size(8192)) _exit(100);
    int failures = 0;
    const std::string line(1000, 'x');
    struct Case {
      const char* name;
      bool failed_run;  // an error set before the close
      bool log;         // kept whatever reached it
    } cases[] = {{"kept.txt", false, false}, {"failed.txt", true, false}, {"log.txt", false, true}};
    for (const Case& c : cases) {
      err.blank_out();
      if (c.failed_run) err = "E-Something earlier";
      out.clear();
      const int32_t u = unit();
      if (unitio::open(u, c.name, unitio::Access::create, unitio::Form::formatted) != 0) _exit(101);
      for (int i = 0; i < 20; ++i) (void)unitio::write_line(u, line);
      if (c.log) unitio::keep_what_reached(u);
      CLFILE(u, "keep", err);
      const bool gone = !unitio::exists(c.name);
      if (c.log) {
        // (its close still reports the failed flush, as before)
        failures += gone ? 1 : 0;
        failures += out.find("(Incomplete file '") == std::string::npos ? 0 : 2;
        continue;
      }
      failures += gone ? 0 : 4;
      failures += out.find("(Incomplete file '") != std::string::npos ? 0 : 8;
      failures += err.trimmed() == (c.failed_run ? "E-Something earlier" : "E-WRITE ERROR") ? 0 : 16;
    }
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failures (bits): 1 log deleted, 2 log called incomplete, 4 kept, 8 no note, "
                                        "16 wrong error";
}
