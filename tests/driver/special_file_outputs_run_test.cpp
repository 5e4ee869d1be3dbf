// An output named by what is not a regular file (a pipe, a folder, a
// device node where this user may make one): the run refuses it with exit
// status 1 and leaves it as it was, instead of deleting a device and
// putting a file in its place, or waiting for ever on a pipe.  (A folder is
// refused by its open, with the words of an open that failed.)
#include <gtest/gtest.h>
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

}  // namespace
}  // namespace qm::drivertest
