// A run's hold on the root of its intermediate versions against other runs
// of the program: one holder a root, however its path is spelt, and of two
// that ask at once exactly one gets it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "support/scratch_dirs.hpp"

namespace qm {
namespace {

// The three pipes between the test and its children.
struct Pipes {
  int start[2], answer[2], done[2];
  bool open() { return ::pipe(start) == 0 && ::pipe(answer) == 0 && ::pipe(done) == 0; }
  void close_all() {
    for (const int fd : {start[0], start[1], answer[0], answer[1], done[0], done[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
};

// In a child process: whether hold_root(root) holds, as 'y' or 'n' on the
// pipe, after a start signal; the child then keeps its hold until `done`
// reaches its end (once the test closes its end of it).
pid_t ask_in_child(const std::string& root, const Pipes& p) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // (The test's ends closed here, or the end of `done` never comes.)
  ::close(p.start[1]);
  ::close(p.answer[0]);
  ::close(p.done[1]);
  const int start = p.start[0], answer = p.answer[1], done = p.done[0];
  unitio::forget_marks();  // (another run: none of the test process's holds)
  char go = 0;
  if (::read(start, &go, 1) != 1) ::_exit(2);
  const char c = unitio::hold_root(root) ? 'y' : 'n';
  if (::write(answer, &c, 1) != 1) ::_exit(3);
  char x = 0;
  (void)!::read(done, &x, 1);
  ::_exit(0);
}

int exit_of(pid_t pid) {
  int st = 0;
  return ::waitpid(pid, &st, 0) == pid && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class RootHold : public ::testing::Test {
protected:
  void SetUp() override { testsupport::enter_scratch_dir("root_hold_test", home, dir); }
  void TearDown() override { testsupport::leave_scratch_dir(home, dir); }
  std::string home, dir;
};

TEST_F(RootHold, OfTwoRunsAskingAtOnceExactlyOneHoldsTheRoot) {
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // The two spell the root differently; each round a new name.
    const std::string name = "R" + std::to_string(round);
    const std::string spellings[2] = {name, "./sub/../" + name};
    std::filesystem::create_directories("sub");
    Pipes p;
    ASSERT_TRUE(p.open());
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) kids[k] = ask_in_child(spellings[k], p);
    ASSERT_EQ(::write(p.start[1], "gg", 2), 2);
    char got[2] = {0, 0};
    for (char& g : got) ASSERT_EQ(::read(p.answer[0], &g, 1), 1);
    EXPECT_EQ((got[0] == 'y') + (got[1] == 'y'), 1) << got[0] << got[1];
    ::close(p.done[1]);  // both let go
    p.done[1] = -1;
    for (const pid_t k : kids) EXPECT_EQ(exit_of(k), 0);
    p.close_all();
  }
}

// A root another process holds is refused under every spelling and free
// again once its holder ends, and so are the names of its intermediate
// versions; another name in the folder, and the same name in another
// folder, are free.  A root with no name of its own in its
// folder ("sub/": its versions are "sub/.ud3" ...) is held as any other.
TEST_F(RootHold, ARootHeldElsewhereIsRefusedUnderEverySpellingAndFreedWithItsHolder) {
  std::filesystem::create_directories("other");
  std::filesystem::create_directories("sub");
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::string held;
    std::vector<std::string> refused, free;
  };
  const Case cases[] = {
      {"KQXXX", {"KQXXX", "./KQXXX", here + "/KQXXX", "sub/../KQXXX"}, {"KQXXY", "other/KQXXX"}},
      {"sub/", {"sub/", "./sub/", here + "/sub/"}, {"sub/x", "other/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    Pipes p;
    ASSERT_TRUE(p.open());
    const pid_t kid = ask_in_child(c.held, p);
    ASSERT_EQ(::write(p.start[1], "g", 1), 1);
    char got = 0;
    ASSERT_EQ(::read(p.answer[0], &got, 1), 1);
    ASSERT_EQ(got, 'y');
    for (const std::string& spelling : c.refused) {
      EXPECT_TRUE(unitio::root_held_by_another(spelling)) << spelling;
      // (A new file under one of its versions' names is the holder's, also
      // while the version is not there: between its steps.)
      EXPECT_TRUE(file_in_use(spelling + ".ud3")) << spelling;
      EXPECT_TRUE(file_in_use(spelling + ".ud7")) << spelling;
      EXPECT_FALSE(file_in_use(spelling + ".har")) << spelling;
      EXPECT_FALSE(unitio::hold_root(spelling)) << spelling;
    }
    for (const std::string& name : c.free) {
      EXPECT_FALSE(unitio::root_held_by_another(name)) << name;
      EXPECT_TRUE(unitio::hold_root(name)) << name;
      EXPECT_TRUE(unitio::hold_root(name)) << name;  // (held by this process already)
      EXPECT_FALSE(unitio::root_held_by_another(name)) << name;  // (this run's own)
      EXPECT_FALSE(file_in_use(name + ".ud3")) << name;
    }
    ::close(p.done[1]);
    p.done[1] = -1;
    EXPECT_EQ(exit_of(kid), 0);
    EXPECT_FALSE(unitio::root_held_by_another(c.refused.back())) << "once its holder has ended";
    EXPECT_FALSE(file_in_use(c.refused.back() + ".ud3")) << "once its holder has ended";
    EXPECT_TRUE(unitio::hold_root(c.refused.back())) << "once its holder has ended";
    p.close_all();
  }
}

}  // namespace
}  // namespace qm
