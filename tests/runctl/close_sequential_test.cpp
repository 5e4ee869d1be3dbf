#include "runctl/close_sequential.hpp"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "core_test_support.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/run_control.hpp"
#include "support/file_size_limit.hpp"

using namespace qm;

namespace {

// A unit of the pool with a file (or, for `fifo`, a pipe, which cannot be
// rewound) connected to it.
struct Connected {
  int32_t unit = 0;
  std::string name;
  explicit Connected(bool fifo = false) {
    ErrText e;
    KQUNIT("new", unit, e);
    name = "clseq_test_" + std::to_string(::getpid()) + "_" + std::to_string(unit);
    ::unlink(name.c_str());
    if (fifo) {
      EXPECT_EQ(::mkfifo(name.c_str(), 0600), 0);
      EXPECT_EQ(unitio::open(unit, name, unitio::Access::readwrite, unitio::Form::formatted), 0);
    } else {
      EXPECT_EQ(unitio::open(unit, name, unitio::Access::create, unitio::Form::formatted), 0);
      unitio::write_line(unit, "a line");
    }
  }
  ~Connected() {
    unitio::close(unit);
    ::unlink(name.c_str());
  }
};

}  // namespace

TEST(CloseSequential, KeepsOrDeletesAndLeavesTheUnitInThePool) {
  coretest::Screen screen;
  for (const char* status : {"keep", "delete"}) {
    Connected f;
    ErrText err;
    CLSEQ(f.unit, status, err);
    EXPECT_TRUE(err.blank()) << status;
    EXPECT_FALSE(unitio::connected(f.unit));
    EXPECT_EQ(unitio::exists(f.name), std::string(status) == "keep");
    EXPECT_EQ(unitpool::slot_of(f.unit)->inuse, 1);  // not given back
  }
}

TEST(CloseSequential, AFailureIsPassedUpWhenNoErrorIsInProgress) {
  coretest::Screen screen;
  {
    Connected f;
    ErrText err;
    CLSEQ(f.unit, "KEEP", err);
    EXPECT_EQ(err.trimmed(), "E-Unexpected status");
    EXPECT_TRUE(unitio::connected(f.unit));
    EXPECT_NE(screen.out.find("CLSEQ"), std::string::npos);
  }
  {
    Connected pipe(true);
    ErrText err;
    CLSEQ(pipe.unit, "keep", err);
    EXPECT_EQ(err.first(), 'E');
    EXPECT_TRUE(unitio::connected(pipe.unit));  // not closed after the failed rewind
    EXPECT_NE(screen.out.find("CLSEQ"), std::string::npos);
  }
}

TEST(CloseSequential, ClosesWhateverHappensDuringAnErrorOrTheStop) {
  {
    coretest::Screen screen;
    Connected pipe(true);
    ErrText err("E-Earlier failure");
    CLSEQ(pipe.unit, "keep", err);
    EXPECT_EQ(err.trimmed(), "E-Earlier failure");
    EXPECT_FALSE(unitio::connected(pipe.unit));
    EXPECT_EQ(screen.out.find("CLSEQ"), std::string::npos);
  }
  {
    coretest::Screen screen;
    KQSSTP(true);
    Connected pipe(true);
    ErrText err;
    CLSEQ(pipe.unit, "keep", err);
    EXPECT_EQ(err.first(), 'E');  // as the rewind set it
    EXPECT_FALSE(unitio::connected(pipe.unit));
    EXPECT_EQ(screen.out.find("CLSEQ"), std::string::npos);
    KQSSTP(false);
  }
}

// A file to delete whose last buffer cannot reach the disk (a file size
// limit here, as a full disk would do) goes without a word: neither the
// rewind nor the close of a file that is deleted anyway is a failure of the
// run (a scratch file at the end of a run the disk stopped had its rewind
// reported as an error).  A file to keep still reports it.  Run in a child
// process, which the limit is set for.
TEST(CloseSequential, AFileToDeleteThatTheDiskCannotTakeGoesWithoutAWord) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    coretest::Screen screen;
    if (!testsupport::limit_file_size(8192)) ::_exit(100);
    int failures = 0;
    for (const char* status : {"delete", "keep"}) {
      screen.out.clear();
      Connected f;
      for (int i = 0; i < 20; ++i) (void)unitio::write_line(f.unit, std::string(1000, 'x'));
      ErrText err;
      CLSEQ(f.unit, status, err);
      const bool reported = screen.out.find("** ERROR") != std::string::npos || !err.blank();
      if (std::string(status) == "delete") {
        failures += reported ? 1 : 0;
        failures += unitio::exists(f.name) ? 2 : 0;
        failures += unitio::connected(f.unit) ? 4 : 0;
      } else {
        failures += reported ? 0 : 8;
      }
    }
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failures (bits): 1 a deleted file's failure reported, 2 not deleted, "
                                        "4 still connected, 8 a kept file's failure not reported";
}
