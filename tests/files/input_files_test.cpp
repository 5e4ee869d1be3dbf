// The run's input files and the file layer's refusal to make one of them
// new: under its own name and under other spellings of its path (a "./",
// a symbolic link, a hard link), sequential and direct-access opens alike,
// "new" and "nwk"; and the same for a file the run has open and for one it
// made and keeps to write later, which is written only while it is still
// the file the run made.  Nor is a device, a pipe or a socket made new: it
// is not deleted and replaced by a file.  A refused open leaves the file as it was,
// explains itself once and connects nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/direct_files.hpp"
#include "files/file_position.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files_fixture.hpp"
#include "runctl/input_files.hpp"

namespace qm {
namespace {

using filestest::FilesTest;
using filestest::slurp;
using filestest::spit;

class InputFiles : public FilesTest {
protected:
  void SetUp() override {
    FilesTest::SetUp();
    reset_input_files();
    spit("data.har", "the data base");
    note_input_file("data.har", "the data file with logical name 'BASEDATA'", "BASEDATA");
  }
  void TearDown() override {
    reset_input_files();
    FilesTest::TearDown();
  }
  // A new header file under name: refused for the reason, nothing connected.
  void expect_refused_new(const std::string& name, const std::string& reason) {
    out.clear();
    const int32_t u = unit();
    OPFLPN(u, name, "new", "header", ok, err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(unitio::connected(u));
    EXPECT_EQ(KQOPNM::OPFAIL, 4);
    EXPECT_TRUE(printed_unbroken("'" + name + "' as a new file:")) << out;
    EXPECT_TRUE(printed(reason)) << out;
  }
  bool ok = true;
};

TEST_F(InputFiles, ANewFileUnderAnySpellingOfAnInputIsRefused) {
  std::filesystem::create_directory("sub");
  std::filesystem::create_symlink("../data.har", "sub/link.har");
  ASSERT_EQ(::link("data.har", "hard.har"), 0);
  const std::string here = std::filesystem::current_path().string();
  const std::vector<std::string> names = {"data.har",        "./data.har",   here + "/data.har",
                                          "sub/../data.har", "sub/link.har", "hard.har"};
  for (const std::string& name : names) {
    for (const char* status : {"new", "nwk"}) {
      SCOPED_TRACE(name + " " + status);
      out.clear();
      const int32_t u = unit();
      int32_t recl = 0;
      OPSFPN(u, name, status, "header", 0, recl, ok, err);
      EXPECT_FALSE(isfatal(err)) << err.trimmed();
      EXPECT_FALSE(ok);
      EXPECT_FALSE(unitio::connected(u));
      EXPECT_EQ(KQOPNM::OPFAIL, 4);
      EXPECT_TRUE(printed("%% Will not open")) << out;
      EXPECT_TRUE(printed_unbroken("'" + name + "' as a new file:")) << out;
      EXPECT_TRUE(printed("it is the data file with logical name 'BASEDATA'.")) << out;
      EXPECT_FALSE(printed("UNABLE TO OPEN")) << out;
      EXPECT_FALSE(printed("has been deleted")) << out;
      EXPECT_EQ(slurp("data.har"), "the data base");
    }
    out.clear();
    const int32_t u = unit();
    OPDPFN(u, name, "new", "unformatted", 10, 0, 0, ok, err);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(unitio::connected(u));
    EXPECT_TRUE(printed("it is the data file with logical name 'BASEDATA'.")) << out;
    EXPECT_FALSE(printed("UNABLE TO OPEN")) << out;
    EXPECT_EQ(slurp("data.har"), "the data base");
  }
}

TEST_F(InputFiles, OtherFilesAreMadeAndTheInputIsStillRead) {
  spit("other.har", "another file");
  const int32_t u = unit();
  OPFLPN(u, "other.har", "new", "header", ok, err);
  EXPECT_TRUE(ok) << out;
  CLFILE(u, "keep", err);
  OPFLPN(u, "data.har", "old", "formatted", ok, err);
  EXPECT_TRUE(ok) << out;
  CLFILE(u, "keep", err);
  EXPECT_EQ(slurp("data.har"), "the data base");
}

TEST_F(InputFiles, OnlyExistingFilesAreNotedAndForgettingIsByLogicalName) {
  note_input_file("missing.har", "the data file with logical name 'OTHER'", "OTHER");
  EXPECT_EQ(RUNINP::inputs.size(), 1u);
  // Two logical files named alike: forgetting one keeps the other.
  note_input_file("data.har", "the data file with logical name 'REPORT'", "REPORT");
  forget_data_file("report");
  const RUNINP::Input* in = input_file_at("./data.har");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->logical, "BASEDATA");
  forget_data_file("basedata");
  EXPECT_EQ(input_file_at("data.har"), nullptr);
}

// A file the run has open (a log, its Solution file) is not made new on
// another unit under any spelling of its path: one output of the run never
// replaces another.  Once closed it may be made new again.
TEST_F(InputFiles, AFileTheRunHasOpenIsNotMadeNewOnAnotherUnit) {
  const int32_t held = unit();
  OPFLPN(held, "out.log", "new", "formatted", ok, err);
  ASSERT_TRUE(ok) << out;
  ASSERT_EQ(unitio::write_line(held, "the run's log"), 0);
  ASSERT_EQ(unitio::flush(held), 0);
  for (const std::string& name : {std::string("out.log"), std::string("./out.log")}) {
    SCOPED_TRACE(name);
    expect_refused_new(name, "it is open in this run (as 'out.log').");
    const int32_t u = unit();
    out.clear();
    OPDPFN(u, name, "new", "unformatted", 10, 0, 0, ok, err);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(unitio::connected(u));
    EXPECT_TRUE(printed("it is open in this run (as 'out.log').")) << out;
    EXPECT_EQ(slurp("out.log"), "the run's log\n");
  }
  CLFILE(held, "keep", err);
  const int32_t u = unit();
  OPFLPN(u, "out.log", "new", "header", ok, err);
  EXPECT_TRUE(ok) << out;
  CLFILE(u, "keep", err);
}

// An input whose folder has gone since it was noted (a finished run's)
// counts no more, also for a file that may have taken its inode.
TEST_F(InputFiles, AnInputRemovedSinceCountsNoMore) {
  std::filesystem::create_directory("gone");
  spit("gone/in.har", "an earlier run's input");
  note_input_file("gone/in.har", "the Command file of this run");
  std::filesystem::remove_all("gone");
  for (int k = 0; k < 8; ++k) {
    const std::string name = "fresh" + std::to_string(k) + ".har";
    spit(name, "a file of this run");
    const int32_t u = unit();
    OPFLPN(u, name, "new", "header", ok, err);
    EXPECT_TRUE(ok) << out;
    CLFILE(u, "keep", err);
  }
}

// A file the run made and keeps to write later (its updated data file) is
// not made new under any spelling of its path by a later output of the
// run; opened again to be written it must still be that file: a link to an
// input or another file put under its name is not written.
TEST_F(InputFiles, AKeptOutputIsNotMadeNewAndIsWrittenOnlyWhileStillTheRunsFile) {
  const std::string what = "the updated data file with logical name 'BASEDATA' of this run";
  const std::string here = std::filesystem::current_path().string();
  spit("upd.har", "made by the run");
  note_kept_output("upd.har", what);
  ASSERT_EQ(::link("upd.har", "hard.har"), 0);
  for (const std::string& name : {std::string("upd.har"), std::string("./upd.har"), here + "/upd.har",
                                  std::string("hard.har")}) {
    SCOPED_TRACE(name);
    expect_refused_new(name, "it is " + what + ".");
    EXPECT_EQ(slurp("upd.har"), "made by the run");
  }
  // Its own file is written.
  out.clear();
  int32_t u = unit();
  OPFLPN(u, "./upd.har", "WRO", "header", ok, err);
  EXPECT_TRUE(ok) << out;
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  CLFILE(u, "keep", err);
  // Replaced: by a link to an input, then by another file moved in.
  std::filesystem::remove("upd.har");
  std::filesystem::create_symlink("data.har", "upd.har");
  spit("theirs.har", "someone else's");
  for (const char* by : {"a link to the data base", "another file"}) {
    SCOPED_TRACE(by);
    if (std::string(by) == "another file") std::filesystem::rename("theirs.har", "upd.har");
    out.clear();
    err.blank_out();
    u = unit();
    OPFLPN(u, "upd.har", "WRO", "header", ok, err);
    EXPECT_FALSE(ok);
    EXPECT_EQ(err.trimmed(), "E-Output file replaced");
    EXPECT_FALSE(unitio::connected(u));
    EXPECT_TRUE(printed_unbroken("Will not write to 'upd.har': it is no longer")) << out;
    EXPECT_TRUE(printed(what)) << out;
    EXPECT_TRUE(printed("(another file has been put under its name since this run made it).")) << out;
  }
  EXPECT_EQ(slurp("data.har"), "the data base");
  EXPECT_EQ(slurp("upd.har"), "someone else's");
  err.blank_out();
}

// A file another run of the program is writing (the same job started twice
// in one folder: it holds its outputs locked while they are open) is not
// deleted to be made anew; once that run has closed it, it is.
TEST_F(InputFiles, AFileAnotherRunIsWritingIsNotMadeNew) {
  spit("sim.sl4", "the other run's results");
  const int theirs = ::open("sim.sl4", O_RDWR);
  ASSERT_GE(theirs, 0);
  ASSERT_EQ(::flock(theirs, LOCK_EX | LOCK_NB), 0);
  expect_refused_new("sim.sl4", "another run of this program is writing it now.");
  out.clear();
  int32_t u = unit();
  OPDPFN(u, "sim.sl4", "new", "unformatted", 10, 0, 0, ok, err);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(printed("another run of this program is writing it now.")) << out;
  EXPECT_EQ(slurp("sim.sl4"), "the other run's results");
  ::close(theirs);
  out.clear();
  u = unit();
  OPFLPN(u, "sim.sl4", "new", "header", ok, err);
  EXPECT_TRUE(ok) << out;
  EXPECT_TRUE(printed("has been deleted")) << out;
  // This run's file is locked now: another run would be refused, also once
  // the unit is closed (intermediate versions are closed between steps, and
  // a second run of the job in the folder deleted them).  To this run it is
  // its own, not another's.
  const auto locked = [] {
    const int fd = ::open("sim.sl4", O_RDONLY);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (fd >= 0) ::close(fd);
    return held;
  };
  EXPECT_TRUE(locked());
  CLFILE(u, "keep", err);
  EXPECT_TRUE(locked());
  EXPECT_FALSE(unitio::held_by_another("sim.sl4"));
  // Removed by the run, the file is no longer marked; nor one put there after.
  EXPECT_EQ(unitio::remove_file("sim.sl4"), 0);
  spit("sim.sl4", "a later file");
  EXPECT_FALSE(locked());
}

// Another run removes the file this run has just made, before this run has
// it locked (it found it unlocked and took it for an old one of its own):
// the opening is refused in the words of a file another run is writing,
// not as a file the system will not let be opened ("Device or resource
// busy"), and nothing is left under the name by this run.
int removed_at = 0;
void other_run_removes_made(const std::string& name) {
  if (--removed_at == 0) std::filesystem::remove(name);
}

TEST_F(InputFiles, AFileAnotherRunRemovesAsItIsMadeIsRefusedInItsWords) {
  for (const int at : {1, 2}) {
    SCOPED_TRACE(at);
    std::filesystem::remove("ud4.har");
    out.clear();
    const int32_t u = unit();
    removed_at = at;
    unitio::set_made_hook(other_run_removes_made);
    OPFLPN(u, "ud4.har", "new", "header", ok, err);
    unitio::set_made_hook(nullptr);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(unitio::connected(u));
    EXPECT_EQ(KQOPNM::OPFAIL, 4);
    EXPECT_TRUE(printed("another run of this program is writing it now.")) << out;
    EXPECT_FALSE(printed("busy")) << out;
    EXPECT_FALSE(std::filesystem::exists("ud4.har"));
  }
}

// Another run of the job makes the file in the moment between this run's
// look at the name and its making of the file: the n-th making of a file by
// this process (the trial of a sequential file is the first, its making the
// second; a direct-access file has one) finds the other run's file there.
// It is refused, and the other run's file stays as it was: the trial's open
// truncated it, wrote its proving record into it and removed it, and the
// intermediate versions of two runs of one job ended in one file.
int other_run_at = 0;
void other_run_makes(const std::string& name) {
  if (--other_run_at == 0) spit(name, "the other run's file");
}

TEST_F(InputFiles, AFileAnotherRunMakesInTheMomentIsRefusedAndStays) {
  struct Case {
    const char* open;
    int at;
  };
  for (const Case c : {Case{"new", 1}, Case{"new", 2}, Case{"nwk", 1}, Case{"direct", 1}}) {
    SCOPED_TRACE(std::string(c.open) + " at making " + std::to_string(c.at));
    std::filesystem::remove("ud3.har");
    out.clear();
    const int32_t u = unit();
    other_run_at = c.at;
    unitio::set_make_hook(other_run_makes);
    if (std::string(c.open) == "direct") {
      OPDPFN(u, "ud3.har", "new", "unformatted", 10, 0, 0, ok, err);
    } else {
      OPFLPN(u, "ud3.har", c.open, "header", ok, err);
    }
    unitio::set_make_hook(nullptr);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(unitio::connected(u));
    EXPECT_EQ(KQOPNM::OPFAIL, 4);
    EXPECT_TRUE(printed("another run of this program is writing it now.")) << out;
    EXPECT_EQ(slurp("ud3.har"), "the other run's file");
  }
  // Without the other run the same opens make the file.
  for (const char* open : {"new", "direct"}) {
    std::filesystem::remove("ud3.har");
    const int32_t u = unit();
    if (std::string(open) == "direct") {
      OPDPFN(u, "ud3.har", "new", "unformatted", 10, 0, 0, ok, err);
    } else {
      OPFLPN(u, "ud3.har", "new", "header", ok, err);
    }
    EXPECT_TRUE(ok) << open << out;
    CLFILE(u, "keep", err);
    EXPECT_TRUE(std::filesystem::exists("ud3.har")) << open;
  }
}

// A special file under an output's name (a pipe with no reader, a socket, a
// device node where this user may make one, a link to the pipe) is not
// deleted and made anew as a file, by a sequential or a direct-access open,
// and no removal of a file by its name takes it, nor a folder.
TEST_F(InputFiles, WhatIsNotARegularFileIsNotMadeNewNorRemoved) {
  std::filesystem::create_directory("folder");
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  std::filesystem::create_symlink("pipe", "to-pipe");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", "sock");
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  struct Case {
    std::string name, what;
    mode_t kind;
  };
  std::vector<Case> cases = {{"pipe", "a pipe", S_IFIFO},
                             {"to-pipe", "a pipe", S_IFIFO},
                             {"sock", "a socket", S_IFSOCK}};
  // The null device's numbers: writes to it go nowhere, should one be made.
  if (::mknod("null", S_IFCHR | 0600, makedev(1, 3)) == 0) cases.push_back({"null", "a device", S_IFCHR});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* status : {"new", "nwk"}) {
      out.clear();
      const int32_t u = unit();
      int32_t recl = 0;
      OPSFPN(u, c.name, status, "header", 0, recl, ok, err);
      EXPECT_FALSE(isfatal(err)) << err.trimmed();
      EXPECT_FALSE(ok);
      EXPECT_FALSE(unitio::connected(u));
      EXPECT_EQ(KQOPNM::OPFAIL, 4);
      EXPECT_TRUE(printed_unbroken("Will not open '" + c.name + "' as a new file:")) << out;
      EXPECT_TRUE(printed("it is " + c.what + ", not a regular file.")) << out;
      EXPECT_FALSE(printed("has been deleted")) << out;
    }
    out.clear();
    const int32_t u = unit();
    OPDPFN(u, c.name, "new", "unformatted", 10, 0, 0, ok, err);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(unitio::connected(u));
    EXPECT_TRUE(printed("it is " + c.what + ", not a regular file.")) << out;
    // (A link itself may be removed: what it leads to stays.)
    if (c.name != "to-pipe") {
      EXPECT_NE(unitio::remove_file(c.name), 0);
    }
    struct stat st {};
    ASSERT_EQ(::stat(c.name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
  }
  EXPECT_EQ(unitio::remove_file("folder"), EPERM);
  EXPECT_TRUE(std::filesystem::is_directory("folder"));
  // A pipe is not opened to be read either (with no writer the open would
  // wait for ever; its start could not be read again).
  for (const std::string& name : {std::string("pipe"), std::string("to-pipe")}) {
    for (const char* status : {"old", "wro"}) {
      SCOPED_TRACE(name + " " + status);
      out.clear();
      const int32_t u = unit();
      OPFLPN(u, name, status, "formatted", ok, err);
      EXPECT_FALSE(isfatal(err)) << err.trimmed();
      EXPECT_FALSE(ok);
      EXPECT_FALSE(unitio::connected(u));
      EXPECT_EQ(KQOPNM::OPFAIL, 4);
      EXPECT_TRUE(printed_unbroken("Will not open '" + name + "': it is a pipe")) << out;
    }
  }
  // A pipe opened to be read and written (it does not wait for a reader)
  // and closed with "delete" stays a pipe.
  const int32_t u = unit();
  ASSERT_EQ(unitio::open(u, "pipe", unitio::Access::readwrite, unitio::Form::formatted), 0);
  CLFILE(u, "delete", err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  struct stat st {};
  ASSERT_EQ(::lstat("pipe", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ::close(sock);
}

}  // namespace
}  // namespace qm
