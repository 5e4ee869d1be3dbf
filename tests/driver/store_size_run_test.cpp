// A simulation whose sparse equation store starts far too small, tried as
// a modeller meets it on a larger model: the entries beyond the store go
// to the nonzero spill file and come back, in the order the equations made
// them, when the store is enlarged; a factorisation that needs more room
// than that redoes the step's equations with a larger store.  The run ends
// with the results of a run with a large store, bit for bit, and reports
// minimum sizes with which a run needs no redo.  Debug option 71 lets a
// "start with MMNZ" statement go below the 50,000 entries of the default.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "command_files.hpp"
#include "data_files.hpp"
#include "file_output.hpp"
#include "run_process.hpp"
#include "solution_reader.hpp"
#include "synthetic_data.hpp"

namespace {

using namespace qm::drivertest;

// The standard closure of a data base with this many builders, and the
// population shock.
std::string closure(int32_t builders) {
  return qm::instance::standard_closure(builders, "  ") + "shock pop = uniform 1 ;\n";
}

// The shape data base, made by the instance generator once for the file.
class ShapeCase {
 public:
  ShapeCase() {
    qm::ErrText err;
    qm::instance::output_setup(err);
    qm::instance::CaseDef c;
    if (!qm::instance::preset_case("shape", c)) return;
    builders_ = c.n9;
    qm::instance::DataBase db;
    if (!qm::instance::generate(c, db).empty()) return;
    qm::instance::write_data_base(db, dir_.path().string(), err);
    ok_ = !qm::isfatal(err);
  }
  bool ok() const { return ok_; }
  int32_t builders() const { return builders_; }
  std::string file(const char* name) const { return (dir_.path() / name).string(); }

 private:
  Workdir dir_;
  bool ok_ = false;
  int32_t builders_ = 1;
};

const ShapeCase& shape() {
  static const ShapeCase s;
  return s;
}

struct SimRun {
  Result r;
  SolutionRead sln;
};

// A simulation of the data base (sets, data) with the method lines and the
// store statements, in a directory of its own.
SimRun simulate(const std::string& sets, const std::string& data, const std::string& method,
             const std::string& store, int32_t builders = 1) {
  Workdir w;
  w.write("sim.cmf", "file SETDEFS = " + sets + " ;\nfile BASEDATA = " + data +
                         " ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
                         "solution file = sim ;\nverbal description = store sizes ;\n" +
                         method + closure(builders) + store);
  SimRun x;
  x.r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(x.r.status, 0) << x.r.out;
  EXPECT_TRUE(contains(x.r.out, "(The program has completed without error.)")) << x.r.out;
  // The spill file is scratch: nothing of it is left behind.
  EXPECT_FALSE(w.has("sim.e2k"));
  if (w.has("sim.sl4")) x.sln = read_solution((w.path() / "sim.sl4").string());
  return x;
}

std::string store(int32_t mmnz, int32_t mmnz1 = 0) {
  std::string s = "debug options = 71 ;\nstart with MMNZ = " + std::to_string(mmnz) + " ;\n";
  if (mmnz1 > 0) s += "start with MMNZ1 = " + std::to_string(mmnz1) + " ;\n";
  return s;
}

// The sizes of "(Minimum values for successful completion seem to be:"
// (0, 0 when absent) and the largest size any factorisation reported.
struct Minimum {
  int32_t mmnz = 0, mmnz1 = 0, largest_step = 0;
};
Minimum minimum_of(const std::string& out) {
  Minimum m;
  static const std::regex end(R"(\(Minimum values for successful completion seem to be:\s*MMNZ=(\d+) and MMNZ1=(\d+)\.\))");
  std::smatch g;
  if (std::regex_search(out, g, end)) {
    m.mmnz = std::stoi(g[1]);
    m.mmnz1 = std::stoi(g[2]);
  }
  static const std::regex step(R"(to allow LU decomposition by MA48 is (\d+)\.\))");
  for (std::sregex_iterator i(out.begin(), out.end(), step), e; i != e; ++i)
    m.largest_step = std::max(m.largest_step, std::stoi((*i)[1]));
  return m;
}

void expect_same_results(const SimRun& a, const SimRun& b) {
  ASSERT_EQ(a.sln.error, "");
  ASSERT_EQ(b.sln.error, "");
  ASSERT_FALSE(a.sln.cums.empty());
  EXPECT_EQ(a.sln.cums, b.sln.cums);
  ASSERT_EQ(a.sln.stls.size(), b.sln.stls.size());
  for (size_t k = 0; k < a.sln.stls.size(); ++k)
    EXPECT_EQ(a.sln.stls[k].values, b.sln.stls[k].values) << "block " << k + 1;
}

// The tiny case with Euler 2 (the store grown for the factorisation holds
// the factors: the spilled entries are used as read back) and the shape
// case with Gragg 2-4-6 and a subtotal (the factors need more than that:
// the first step is redone with a larger store), each from a store of 10
// entries and from one that holds everything.
TEST(StoreSize, AStoreStartedTooSmallGivesTheResultsOfALargeOne) {
  ASSERT_TRUE(shape().ok()) << "the shape data base was not made";
  const std::string d = QM_EXAMPLES_DIR;
  struct Case {
    const char* name;
    std::string sets, data, method;
    bool redo;
    int32_t builders;
  };
  const Case cases[] = {
      {"tiny, euler 2", d + "/tiny-sets.har", d + "/tiny-data.har", "method = euler ;\nsteps = 2 ;\n",
       false, 1},
      {"shape, gragg 2-4-6 with a subtotal", shape().file("shape-sets.har"),
       shape().file("shape-data.har"),
       "method = gragg ;\nsteps = 2 4 6 ;\nsubtotal pop = population ;\n", true,
       shape().builders()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SimRun large = simulate(c.sets, c.data, c.method, store(900000), c.builders);
    EXPECT_FALSE(contains(large.r.out, "Redoing")) << large.r.out;
    const SimRun small = simulate(c.sets, c.data, c.method, store(10), c.builders);
    EXPECT_TRUE(contains(small.r.out, "(ALLMNZ - ACTION='e'")) << small.r.out;
    EXPECT_EQ(contains(small.r.out, "(Redoing submatrices with MMNZ allocation number 2.)"), c.redo)
        << small.r.out;
    expect_same_results(large, small);

    // The minimum sizes reported at the end hold what every factorisation
    // needed, and a run started with them needs no redo.
    const Minimum m = minimum_of(small.r.out);
    ASSERT_GT(m.largest_step, 0) << small.r.out;
    EXPECT_GE(m.mmnz, m.largest_step) << small.r.out;
    EXPECT_GE(m.mmnz1, m.largest_step) << small.r.out;
    const SimRun advised = simulate(c.sets, c.data, c.method, store(m.mmnz, m.mmnz1), c.builders);
    EXPECT_FALSE(contains(advised.r.out, "Redoing")) << advised.r.out;
    ASSERT_EQ(advised.sln.error, "");
    ASSERT_EQ(advised.sln.cums.size(), large.sln.cums.size());
  }
}

}  // namespace
