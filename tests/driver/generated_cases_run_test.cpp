// The simulation Command file the instance generator writes for a case of
// its own sizes, run by the built program: for every size the generator
// accepts, the standard closure must leave a left-hand side the program can
// factorise.  The cases hold the data bases that once came out singular
// (the weight of the global return C00034 drawn as 1/2 made the rows of
// RORGLOBAL, weighted by NETINV/GLOBINV, add up to the row of GLOBALINV)
// and a few other small sizes: no tied or no free resources, one ware,
// three builders, taxes off.  And the same simulation with the
// factorisation's columns on several threads gives the results of one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "generated_case.hpp"
#include "ha_file_reads.hpp"
#include "model/catalogue.hpp"
#include "run_process.hpp"
#include "solution_reader.hpp"
#include "sparse/ma50_analyse.hpp"
#include "sparse/ma50_full_columns.hpp"
#include "sparse/ma50_sparse_pipeline.hpp"
#include "sparse/work_threads.hpp"

namespace {

using namespace qm::drivertest;
namespace inst = qm::instance;

TEST(GeneratedCasesRun, EverySimulationOfTheStandardClosureSolves) {
  // The generator's cases: name, sizes n1 n2 n7 n8 n9 n10, seed, taxes.
  const inst::CaseDef cases[] = {
      {"m3", 3, 4, 1, 2, 2, 1, 1, true},   // once rank 484 of 485
      {"m3s5", 3, 4, 1, 2, 2, 1, 5, true},
      {"s3", 2, 2, 1, 0, 1, 1, 1, true},   // no free resource; once rank 186 of 187
      {"r1", 4, 2, 0, 1, 2, 1, 73248, true},  // no tied resource
      {"r2", 2, 4, 0, 1, 1, 1, 605136, false},
      {"w1", 3, 1, 2, 1, 3, 3, 11, true},  // one ware, three builders
      {"w2", 2, 3, 2, 2, 1, 2, 4242, false},
  };
  qm::ErrText err;
  inst::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  for (const inst::CaseDef& c : cases) {
    SCOPED_TRACE(c.name);
    inst::DataBase db;
    ASSERT_EQ(inst::generate(c, db), "");
    Workdir w;
    ASSERT_TRUE(write_generated_case(c, db, w));
    const Result r = run(w, {"-cmf", c.name + "-sim.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "  (The program has completed without error.)\n")) << r.out;
    EXPECT_FALSE(contains(r.out, "singular")) << r.out;
    EXPECT_TRUE(w.has(c.name + "-sim.sl4"));
    EXPECT_TRUE(w.has(c.name + "-sim-data-upd.har"));
  }
}

// Every value flow of the data base times 2^10 (exact in single precision)
// leaves every share, so every percentage-change result, as it was, and
// multiplies every ordinary change of a value by 2^10 (the slacks are
// changes without units: they stay as they were): a change variable typed as a
// percentage change is compounded over the steps as one and breaks this
// (the equivalent variations v108 and v109 were off by 6 to 15 per cent).
// The three Euler solutions extrapolated, on the tiny data base.
TEST(GeneratedCasesRun, ValueFlowsTimesAPowerOfTwoScaleTheChangesAndKeepThePercentages) {
  qm::ErrText err;
  inst::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  inst::CaseDef c;
  ASSERT_TRUE(inst::preset_case("tiny", c));
  inst::DataBase db;
  ASSERT_EQ(inst::generate(c, db), "");
  constexpr float kScale = 1024.0f;
  auto simulate = [&](const inst::DataBase& data) {
    Workdir w;
    EXPECT_TRUE(write_generated_case(c, data, w));
    const Result r = run(w, {"-cmf", c.name + "-sim.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    return read_solution((w.path() / (c.name + "-sim.sl4")).string());
  };
  const SolutionRead base = simulate(db);
  inst::DataBase scaled = db;
  for (int32_t k = 1; k <= 23; ++k) {
    for (float& v : scaled.values[static_cast<size_t>(k)]) v *= kScale;
  }
  const SolutionRead big = simulate(scaled);
  ASSERT_EQ(base.error, "");
  ASSERT_EQ(big.error, "");
  ASSERT_EQ(base.cums.size(), big.cums.size());
  const std::vector<std::string> unitless = {"profitslack", "endwslack", "tradslack", "v119"};
  int32_t changes = 0, percentages = 0;
  for (const qm::catalogue::Variable& v : qm::catalogue::variables()) {
    const auto at = base.where.find(v.name);
    if (at == base.where.end()) continue;
    const bool value = v.type == 'c' && std::find(unitless.begin(), unitless.end(), v.name) == unitless.end();
    const float factor = value ? kScale : 1.0f;
    (value ? changes : percentages) += 1;
    for (const auto& [component, pos] : at->second) {
      const float want = factor * base.cums[pos];
      const float got = big.cums[big.where.at(v.name).at(component)];
      EXPECT_NEAR(got, want, 1e-4f * (factor + std::fabs(want))) << v.name << "(" << component << ")";
    }
  }
  // (Both kinds were compared: v108 to v111 are the changes of values.)
  EXPECT_EQ(changes, 4);
  EXPECT_GT(percentages, 50);
}

// The records of a Header Array file the run wrote, the time of the run
// (" at hh:mm:ss on dd-MON-yyyy") blanked out.
std::vector<std::string> records_but_the_time(const std::filesystem::path& file) {
  static const std::regex stamp("at [0-9]{2}:[0-9]{2}:[0-9]{2} on [0-9]{2}-[A-Z]{3}-[0-9]{4}");
  std::vector<std::string> r = file_records(file);
  for (std::string& x : r) x = std::regex_replace(x, stamp, "at (the time)");
  return r;
}

// The generated simulation (three Euler solutions, extrapolated: many
// first factorisations and refactorisations) run with one thread, and with
// four on which the analyses share out even short lines of their steps
// (holding the updates back, as this size does, or updating each step's
// columns at once) and both the sparse columns and the full block's columns
// of every factorisation go the threaded ways: the Solution file's results
// and the updated data are the same bits.
TEST(GeneratedCasesRun, ThreadedFactorisationsGiveTheResultsOfOneThread) {
  qm::ErrText err;
  inst::output_setup(err);
  ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  const inst::CaseDef c{"m3", 3, 4, 1, 2, 2, 1, 1, true};
  inst::DataBase db;
  ASSERT_EQ(inst::generate(c, db), "");
  struct Run {
    SolutionRead sol;
    std::vector<std::string> updated;
  };
  auto simulate = [&](int32_t threads, bool held) {
    Run out;
    Workdir w;
    EXPECT_TRUE(write_generated_case(c, db, w));
    const Result r = run_in_child(w, {"-cmf", c.name + "-sim.cmf"}, [threads, held] {
      qm::workers::set_count(threads);
      if (threads > 1) {
        qm::ma50_ways().threads = threads;
        qm::ma50_ways().fine_chunks = true;
        if (!held) {
          qm::ma50_ways().held = qm::Ma50Ways::Force::never;
          qm::ma50_ways().at_once = qm::Ma50Ways::Force::always;
        }
      }
      qm::ma50pipe::set_threshold_for_tests(threads > 1 ? 1 : 1 << 30);
      qm::ma50full::set_threshold_for_tests(threads > 1 ? 1 : 1 << 30);
    });
    EXPECT_EQ(r.status, 0) << r.out;
    out.sol = read_solution((w.path() / (c.name + "-sim.sl4")).string());
    out.updated = records_but_the_time(w.path() / (c.name + "-sim-data-upd.har"));
    return out;
  };
  const Run one = simulate(1, true);
  ASSERT_EQ(one.sol.error, "");
  ASSERT_FALSE(one.sol.cums.empty());
  // (The time was found: the runs may not share their second.)
  bool stamped = false;
  for (const std::string& r : one.updated) stamped = stamped || r.find("at (the time)") != std::string::npos;
  EXPECT_TRUE(stamped);
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "updates held back" : "columns at once");
    const Run four = simulate(4, held);
    ASSERT_EQ(four.sol.error, "");
    ASSERT_EQ(one.sol.cums.size(), four.sol.cums.size());
    EXPECT_EQ(0, std::memcmp(one.sol.cums.data(), four.sol.cums.data(), one.sol.cums.size() * sizeof(float)));
    EXPECT_TRUE(one.updated == four.updated);
  }
}

}  // namespace
