// The table of whole runs: the tiny simulation of the example Command file
// run with every method and step count, with subintervals and automatic
// accuracy, with the options that change how a run works, from saved
// Environment, LU, Equations and BCV files, and with file names that
// clash; each row checked by what its run wrote (run_table.hpp).  One row
// a different path through the program, not every combination.
#include <gtest/gtest.h>

#include <string>

#include "run_table.hpp"

namespace qm::drivertest {
namespace {

using runtable::check_row;
using runtable::run_row;

// The standard closure's statements, left out where a row takes its
// closure from a file.
const std::vector<std::string> kClosureStatements = {"exogenous", "rest endogenous"};

const RunCase kRuns[] = {
    // Every method and step count.
    {.name = "johansen", .lines = {"method = johansen ;"}, .checks = kCommon | kShocksRecorded},
    {.name = "johansen-equations-file",
     .lines = {"method = johansen ;", "equations file = eqs ;"},
     .checks = kCommon | kShocksRecorded | kEquationsHold},
    {.name = "euler-1", .lines = {"method = euler ;", "steps = 1 ;"}, .checks = kCommon},
    {.name = "euler-2", .lines = {"method = euler ;", "steps = 2 ;"}, .checks = kCommon},
    {.name = "euler-3", .lines = {"method = euler ;", "steps = 3 ;"}, .checks = kCommon},
    {.name = "euler-2-4-6", .lines = {"method = euler ;", "steps = 2 4 6 ;"}, .checks = kCommon},
    {.name = "midpoint-1", .lines = {"method = midpoint ;", "steps = 1 ;"}, .checks = kCommon},
    {.name = "midpoint-2", .lines = {"method = midpoint ;", "steps = 2 ;"}, .checks = kCommon},
    {.name = "midpoint-3", .lines = {"method = midpoint ;", "steps = 3 ;"}, .checks = kCommon},
    {.name = "midpoint-2-4-6", .lines = {"method = midpoint ;", "steps = 2 4 6 ;"},
     .checks = kCommon},
    {.name = "gragg-2", .lines = {"method = gragg ;", "steps = 2 ;"}, .checks = kCommon},
    {.name = "gragg-3", .lines = {"method = gragg ;", "steps = 3 ;"}, .checks = kCommon},
    {.name = "gragg-2-4-6", .lines = {"method = gragg ;", "steps = 2 4 6 ;"}, .checks = kCommon},
    {.name = "gragg-1-3", .lines = {"method = gragg ;", "steps = 1 3 ;"}, .checks = kCommon},
    // Subintervals and automatic accuracy.
    {.name = "euler-2-in-3-subintervals",
     .lines = {"method = euler ;", "steps = 2 ;", "subintervals = 3 ;"},
     .checks = kCommon},
    {.name = "gragg-2-4-6-in-2-subintervals",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "subintervals = 2 ;"},
     .checks = kCommon},
    {.name = "gragg-automatic-accuracy",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "automatic accuracy = yes ;"},
     .checks = kCommon},
    {.name = "euler-automatic-accuracy-redone",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "automatic accuracy = yes ;",
               "accuracy figures = 5 ;", "accuracy percent = 100 ;"},
     .checks = kCommon,
     .shocks = {{"pop", 10.0f}}},
    // Subtotals, individual solutions, kept versions.
    {.name = "gragg-subtotals",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "subtotal pop = population ;",
               "subtotal ao = technology ;"},
     .checks = kCommon | kSubtotalsAdd,
     .shocks = {{"pop", 1.0f}, {"ao", 2.0f}}},
    {.name = "johansen-subtotals",
     .lines = {"method = johansen ;", "subtotal pop = population ;", "subtotal ao = technology ;"},
     .checks = kCommon | kShocksRecorded | kSubtotalsAdd,
     .shocks = {{"pop", 1.0f}, {"ao", 2.0f}}},
    {.name = "euler-ssl-all", .lines = {"method = euler ;", "steps = 2 4 6 ;", "SSL = all ;"},
     .checks = kCommon | kSeparateSolutions},
    {.name = "euler-sup-all", .lines = {"method = euler ;", "steps = 2 4 6 ;", "SUP = all ;"},
     .checks = kCommon | kKeptVersions},
    // Options that change how the run works.
    {.name = "gragg-nud", .lines = {"method = gragg ;", "steps = 2 4 6 ;", "NUD = yes ;"},
     .checks = (kCommon & ~kBalanced) | kNoUpdatedData},
    {.name = "gragg-kz2", .lines = {"method = gragg ;", "steps = 2 4 6 ;", "KZ2 = yes ;"},
     .checks = kCommon | kMoreNonzeros,
     .option = "KZ2 = yes ;"},
    {.name = "gragg-kz2-nrp",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "KZ2 = yes ;", "NRP = yes ;"},
     .checks = kCommon | kMoreAnalyses,
     .option = "NRP = yes ;"},
    // Saved files and runs from them.
    {.name = "euler-from-environment-file",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "use environment file saved ;"},
     .checks = kCommon,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "save environment file saved ;"},
     .carry = {{"saved.en4", "saved.en4"}}},
    {.name = "gragg-closure-from-lu-file",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "take closure from lu file saved ;"},
     .checks = kCommon,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "save LU file saved ;"},
     .carry = {{"saved.lu4", "saved.lu4"}}},
    {.name = "johansen-from-equations-and-bcv-files",
     .lines = {"method = johansen ;", "use equations file eqs ;"},
     .checks = kCommon | kShocksRecorded | kEquationsHold,
     .before = {"method = johansen ;", "equations file = eqs ;", "BCV file = eqs ;"},
     .carry = {{"eqs.eq4", "eqs.eq4"}, {"eqs.bcv", "eqs.bcv"}}},
    {.name = "johansen-from-lu-equations-and-bcv-files",
     .lines = {"method = johansen ;", "use LU file saved ;", "use equations file eqs ;"},
     .checks = kCommon | kShocksRecorded,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "save LU file saved ;", "equations file = eqs ;",
                "BCV file = eqs ;"},
     .carry = {{"saved.lu4", "saved.lu4"}, {"eqs.eq4", "eqs.eq4"}, {"eqs.bcv", "eqs.bcv"}}},
    // Step counts that do not increase: refused where the statement stands.
    {.name = "euler-steps-not-increasing",
     .lines = {"method = euler ;", "steps = 4 4 6 ;"},
     .checks = kRefusal,
     .message = "\n  %% Numbers of steps must be in increasing order.\n"},
    // File names that clash with an input of the run.
    {.name = "display-file-is-the-command-file",
     .lines = {"method = johansen ;", "display file = sim.cmf ;"},
     .checks = kRefusal,
     .drop = {"display file"},
     .message = "it is the Command file of this run"},
};

class RunTable : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunTable, WritesWhatTheRowPromises) {
  const RunCase& c = GetParam();
  Workdir w;
  const runtable::RowRun r = run_row(c, w);
  check_row(c, w, r);
}

std::string row_name(const ::testing::TestParamInfo<RunCase>& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (ch == '-') ch = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(WholeRuns, RunTable, ::testing::ValuesIn(kRuns), row_name);

}  // namespace
}  // namespace qm::drivertest
