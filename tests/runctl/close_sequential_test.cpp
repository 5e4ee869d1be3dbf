#include "runctl/close_sequential.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "core_test_support.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/run_control.hpp"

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
