// Files named by what is not a regular file.  An output named by a pipe, a
// folder or a device node (where this user may make one): the run refuses it
// with exit status 1 and leaves it as it was, instead of deleting a device
// and putting a file in its place, or waiting for ever on a pipe (a folder
// is refused by its open, with the words of an open that failed).  An input
// that is a pipe (a process substitution's name) or a device of endless
// zero bytes: refused with exit status 1, neither waited on nor read into
// memory without end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run_process.hpp"

namespace qm::drivertest {
namespace {

std::string command_file(const std::string& more) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nverbal description = special files ;\nmethod = johansen ;\n" + kStandardClosure +
         "rest endogenous ;\nshock pop = uniform 1 ;\n" + more;
}

// The statements naming every output but one plainly, and that one `node`.
struct Output {
  const char* what;
  std::string statements;
};

const std::vector<Output>& outputs() {
  static const std::vector<Output> v = {
      {"updated data file",
       "file REPORT = report.har ;\nsolution file = sim ;\nupdated file BASEDATA = node ;\n"},
      {"REPORT file", "file REPORT = node ;\nsolution file = sim ;\nupdated file BASEDATA = upd.har ;\n"},
      {"Display file", "file REPORT = report.har ;\ndisplay file = node ;\nsolution file = sim ;\nupdated file BASEDATA = upd.har ;\n"},
      {"Solution file", "file REPORT = report.har ;\nsolution file = node ;\nupdated file BASEDATA = upd.har ;\n"},
      {"log file", "file REPORT = report.har ;\nlog file = node ;\nsolution file = sim ;\nupdated file BASEDATA = upd.har ;\n"},
      {"saved LU file", "file REPORT = report.har ;\nsolution file = sim ;\nupdated file BASEDATA = upd.har ;\nsave LU file node ;\n"},
  };
  return v;
}

// The name the run gives the file of an output named "node".
std::string node_name(const Output& o) {
  const std::string w = o.what;
  if (w == "Solution file") return "node.sl4";
  if (w == "saved LU file") return "node.lu4";
  return "node";
}

TEST(SpecialFileOutputs, AreRefusedAndLeftAsTheyWere) {
  struct Node {
    const char* kind;
    mode_t type;
  };
  std::vector<Node> nodes = {{"a pipe", S_IFIFO}, {"a folder", S_IFDIR}};
  {
    Workdir probe;
    if (::mknod((probe.path() / "null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
      nodes.push_back({"a device", S_IFCHR});
  }
  for (const Node& n : nodes) {
    for (const Output& o : outputs()) {
      SCOPED_TRACE(std::string(o.what) + " named by " + n.kind);
      Workdir w;
      w.write("sim.cmf", command_file(o.statements));
      const std::string node = (w.path() / node_name(o)).string();
      const int made = n.type == S_IFIFO  ? ::mkfifo(node.c_str(), 0600)
                       : n.type == S_IFDIR ? ::mkdir(node.c_str(), 0700)
                                           : ::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3));
      ASSERT_EQ(made, 0);
      // A run that waits for ever on the pipe fails the test instead of
      // holding it.
      const Result r = run(w, {"-cmf", "sim.cmf"}, QM4471_EXE, "", [] { ::alarm(120); });
      EXPECT_EQ(r.status, 1) << r.out;
      struct stat st {};
      ASSERT_EQ(::lstat(node.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & S_IFMT, n.type);
      const std::string refusal = n.type == S_IFDIR ? "**UNABLE TO OPEN NEW FILE"
                                                    : "it is " + std::string(n.kind) + ", not a regular file.";
      EXPECT_TRUE(contains(r.out, refusal)) << r.out;
      EXPECT_FALSE(w.has("sim.sl4"));
    }
  }
}

// An output named by a descriptor's name (a link to "/proc/self/fd/1", as
// "/dev/stdout" is) is refused and the link left: the run's standard output
// is a regular file here, which the name led to, so the link was deleted
// and a file made in its place (as root, "/dev/stdout" itself).  Also
// through a link among the folders ("fds/1", fds a link to "/proc/self/fd"),
// which was followed only as far as the name's own link.
TEST(SpecialFileOutputs, ADescriptorsNameIsRefusedAndLeftAsItWas) {
  for (const char* target : {"/proc/self/fd/1", "fds/1"}) {
    for (const Output& o : outputs()) {
      SCOPED_TRACE(std::string(o.what) + " a link to " + target);
      Workdir w;
      w.write("sim.cmf", command_file(o.statements));
      fs::create_directory_symlink("/proc/self/fd", w.path() / "fds");
      const fs::path node = w.path() / node_name(o);
      fs::create_symlink(target, node);
      const Result r = run(w, {"-cmf", "sim.cmf"});
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(contains(r.out, "it is a name of a file this program has open, not a regular file.")) << r.out;
      ASSERT_TRUE(fs::is_symlink(fs::symlink_status(node)));
      EXPECT_EQ(fs::read_symlink(node), target);
      EXPECT_FALSE(w.has("sim.sl4"));
    }
  }
}

// An output named by a link to a file not made yet is replaced as a link
// to a file is (the link deleted, the output made under its name): the
// trial of its name made the link's file, then removed the link alone, and
// left that file holding the trial's record beside the results.
TEST(SpecialFileOutputs, ALinkToAFileNotMadeIsReplacedAndLeavesNoStub) {
  for (const Output& o : outputs()) {
    SCOPED_TRACE(o.what);
    Workdir w;
    w.write("sim.cmf", command_file(o.statements));
    const std::string node = node_name(o);
    fs::create_symlink("not-made", w.path() / node);
    const Result r = run(w, {"-cmf", "sim.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(fs::exists(w.path() / "not-made"));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(w.path() / node)));
    ASSERT_TRUE(fs::is_regular_file(w.path() / node));
    EXPECT_GT(fs::file_size(w.path() / node), 16u);
  }
}

TEST(SpecialFileInputs, AreRefusedAndNeverWaitedOnNorReadWithoutEnd) {
  Workdir plain;
  plain.write("sim.cmf", command_file("file REPORT = report.har ;\nsolution file = sim ;\n"
                                      "updated file BASEDATA = upd.har ;\n"));
  ASSERT_EQ(run(plain, {"-cmf", "sim.cmf"}).status, 0);
  const bool devices = ::mknod((plain.path() / "zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
  const std::string shock_file = "file REPORT = report.har ;\nsolution file = sim ;\n"
                                 "updated file BASEDATA = upd.har ;\nshock v113 = file node ;\n";
  const std::string outputs = "file REPORT = report.har ;\nsolution file = sim ;\nupdated file BASEDATA = upd.har ;\n";
  // The Command file with one of its data files named "node".
  const auto data_node = [&outputs](const char* data) {
    std::string t = command_file(outputs);
    const std::string from = std::string(QM_EXAMPLES_DIR) + "/" + data;
    t.replace(t.find(from), from.size(), "node");
    return t;
  };
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string cmf;     // sim.cmf, when the run has it
    bool zero;           // node is a device of endless zero bytes, else a pipe
    const char* refusal;
    bool typed = false;  // node is standard input: the answers typed at the terminal
  };
  const std::vector<Case> cases = {
      {"Command file a pipe with no writer", {"-cmf", "node"}, "", false, "it is a pipe"},
      {"Stored-input file a pipe", {"-sti", "node"}, "", false, "it is a pipe"},
      {"shock file a pipe", {"-cmf", "sim.cmf"}, command_file(shock_file), false, "it is a pipe"},
      {"sets file a pipe", {"-cmf", "sim.cmf"}, data_node("tiny-sets.har"), false, "it is a pipe"},
      {"data file a pipe", {"-cmf", "sim.cmf"}, data_node("tiny-data.har"), false, "it is a pipe"},
      {"Command file endless zero bytes", {"-cmf", "node"}, "", true, "this is no text file"},
      {"shock file endless zero bytes", {"-cmf", "sim.cmf"}, command_file(shock_file), true, "error reading data"},
      {"answers endless zero bytes", {}, "", true, "E--END OF FILE DURING READ", true},
  };
  for (const Case& c : cases) {
    if (c.zero && !devices) continue;
    SCOPED_TRACE(c.what);
    Workdir w;
    if (!c.cmf.empty()) w.write("sim.cmf", c.cmf);
    const std::string node = (w.path() / "node").string();
    ASSERT_EQ(c.zero ? ::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 5)) : ::mkfifo(node.c_str(), 0600), 0);
    // Memory held to 2 GB (not under the sanitizers, whose runtime reserves
    // far more address space), and a run that waits for ever ends by the
    // alarm: either fails the test instead of holding it.
    const Result r = run(w, c.args, QM4471_EXE, "", [&c, &node] {
      ::alarm(120);
      if (c.typed) ::dup2(::open(node.c_str(), O_RDONLY), 0);
#ifndef __SANITIZE_ADDRESS__
      const rlimit as{rlim_t{2} << 30, rlim_t{2} << 30};
      ::setrlimit(RLIMIT_AS, &as);
#endif
    });
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.refusal)) << r.out;
    EXPECT_FALSE(w.has("sim.sl4"));
#ifndef __SANITIZE_ADDRESS__
    // Nor did it fill memory up to the limit before it gave up (the largest
    // of this test's runs so far, each of which needs a few MB).
    rusage used{};
    ::getrusage(RUSAGE_CHILDREN, &used);
    EXPECT_LT(used.ru_maxrss, 1L << 18) << "KB";
#endif
  }
}

// A Command file line longer than any kept (a comment of a few megabytes)
// is read as the shorter lines are: the run is that of the file without it.
TEST(SpecialFileInputs, ACommentLineOfMegabytesIsRead) {
  Workdir w;
  w.write("sim.cmf", command_file("file REPORT = report.har ;\nsolution file = sim ;\n"
                                  "updated file BASEDATA = upd.har ;\n! " +
                                  std::string(3 << 20, 'x') + "\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out.substr(0, 4000);
  EXPECT_TRUE(w.has("sim.sl4"));
}

}  // namespace
}  // namespace qm::drivertest
