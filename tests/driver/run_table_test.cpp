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
    {.name = "johansen", .lines = {"method = johansen ;"}, .checks = kCommon},
    {.name = "johansen-equations-file",
     .lines = {"method = johansen ;", "equations file = eqs ;"},
     .checks = kCommon | kEquationsHold},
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
     .checks = kCommon | kRedone,
     .shocks = {{"pop", 10.0f}}},
    // Subtotals, individual solutions, kept versions.
    {.name = "gragg-subtotals",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "subtotal pop = population ;",
               "subtotal ao = technology ;"},
     .checks = kCommon | kSubtotalsAdd,
     .shocks = {{"pop", 1.0f}, {"ao", 2.0f}}},
    {.name = "johansen-subtotals",
     .lines = {"method = johansen ;", "subtotal pop = population ;", "subtotal ao = technology ;"},
     .checks = kCommon | kSubtotalsAdd,
     .shocks = {{"pop", 1.0f}, {"ao", 2.0f}}},
    {.name = "euler-ssl-all", .lines = {"method = euler ;", "steps = 2 4 6 ;", "SSL = all ;"},
     .checks = kCommon | kSeparateSolutions},
    {.name = "euler-sup-all", .lines = {"method = euler ;", "steps = 2 4 6 ;", "SUP = all ;"},
     .checks = kCommon | kKeptVersions},
    {.name = "midpoint-ssl-and-sup-last",
     .lines = {"method = midpoint ;", "steps = 2 4 6 ;", "SSL = last ;", "SUP = last ;"},
     .checks = kCommon | kSeparateSolutions | kKeptVersions},
    {.name = "gragg-subtotals-in-2-subintervals",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "subintervals = 2 ;",
               "subtotal pop = population ;", "subtotal ao = technology ;"},
     .checks = kCommon | kSubtotalsAdd,
     .shocks = {{"pop", 1.0f}, {"ao", 2.0f}}},
    {.name = "euler-subtotals-automatic-accuracy",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "automatic accuracy = yes ;",
               "subtotal pop = population ;", "subtotal ao = technology ;"},
     .checks = kCommon | kSubtotalsAdd,
     .shocks = {{"pop", 1.0f}, {"ao", 2.0f}}},
    {.name = "euler-accuracy-file",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "extrapolation accuracy file = yes ;"},
     .checks = kCommon | kAccuracyFile},
    {.name = "gragg-ma28", .lines = {"method = gragg ;", "steps = 2 4 6 ;", "M28 = yes ;"},
     .checks = kCommon},
    // Shocks read from a text file, an input like the data base.
    {.name = "gragg-shocks-from-a-file",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "shock pop = file pop.txt ;"},
     .checks = kCommon,
     .drop = {"shock pop"},
     .texts = {{"pop.txt", "2 ;\n1.0 1.0\n"}}},
    // Options that change how the run works.
    {.name = "gragg-nud", .lines = {"method = gragg ;", "steps = 2 4 6 ;", "NUD = yes ;"},
     .checks = (kCommon & ~kBalanced) | kNoUpdatedData},
    {.name = "gragg-nwr-without-report",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "NWR = yes ;"},
     .checks = kCommon | kNoNewFiles,
     .drop = {"file REPORT"}},
    // An existing file named for REPORT is an input the run leaves alone.
    {.name = "euler-nwr-over-a-report",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "NWR = yes ;"},
     .checks = kCommon | kNoNewFiles,
     .copies = {{"tiny-sets.har", "report.har"}}},
    {.name = "gragg-kz2", .lines = {"method = gragg ;", "steps = 2 4 6 ;", "KZ2 = yes ;"},
     .checks = kCommon | kMoreNonzeros,
     .option = "KZ2 = yes ;"},
    {.name = "gragg-kz2-nrp",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "KZ2 = yes ;", "NRP = yes ;"},
     .checks = kCommon | kMoreAnalyses,
     .option = "NRP = yes ;"},
    // Extra statements in a simulation: a SUBSET, or the subset a SET
    // implies, as the last SET or SUBSET statement of the run; and one of
    // every kind.
    {.name = "gragg-extra-subset-last",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "xset ZONE2 (zone02) ;",
               "xsubset (by_numbers) ZONE2 is subset of AREA read element numbers from file "
               "SETDEFS header \"ZNUM\" ;"},
     .checks = kCommon},
    {.name = "euler-extra-set-implying-a-subset",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "xset NONFREE = RESOURCE - RESFREE ;"},
     .checks = kCommon},
    {.name = "midpoint-extra-statements-of-every-kind",
     .lines = {"method = midpoint ;", "steps = 2 4 6 ;", "xfile (new) XOUT ;",
               "file XOUT = xout.har ;", "xset ZONE2 (zone02) ;",
               "xsubset (by_numbers) ZONE2 is subset of AREA read element numbers from file "
               "SETDEFS header \"ZNUM\" ;",
               "xset NONFREE = RESOURCE - RESFREE ;",
               "xwrite (all,r,ZONE2) SAVE(r) to file XOUT header \"XSAV\" ;",
               "xwrite (set) ZONE2 to file XOUT header \"XZ2\" ;",
               "xdisplay (all,j,NONFREE)(all,r,AREA) EVOA(j,r) ;",
               "xtransfer \"MP04\" from file SETDEFS to file XOUT ;",
               "xtransfer unread from file BASEDATA to updated file ;"},
     .checks = kCommon | kExtraFile,
     .headers = {"XSAV", "XZ2 ", "MP04"}},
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
     .checks = kCommon | kEquationsHold,
     .before = {"method = johansen ;", "equations file = eqs ;", "BCV file = eqs ;"},
     .carry = {{"eqs.eq4", "eqs.eq4"}, {"eqs.bcv", "eqs.bcv"}}},
    {.name = "johansen-from-lu-equations-and-bcv-files",
     .lines = {"method = johansen ;", "use LU file saved ;", "use equations file eqs ;"},
     .checks = kCommon | kLuFromFile,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "save LU file saved ;", "equations file = eqs ;",
                "BCV file = eqs ;"},
     .carry = {{"saved.lu4", "saved.lu4"}, {"eqs.eq4", "eqs.eq4"}, {"eqs.bcv", "eqs.bcv"}}},
    {.name = "johansen-lu-file-without-equations-and-bcv-files",
     .lines = {"method = johansen ;", "use LU file saved ;"},
     .checks = kRefusal,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "save LU file saved ;"},
     .carry = {{"saved.lu4", "saved.lu4"}},
     .messages = {"Cannot use LU file here. Can only take closure from it.",
                  "(E-Cannot use LU file)"}},
    // File names that clash with an input of the run.
    {.name = "display-file-is-the-command-file",
     .lines = {"method = johansen ;", "display file = sim.cmf ;"},
     .checks = kRefusal,
     .drop = {"display file"},
     .messages = {"it is the Command file of this run", "(E-Display file not opened)"}},
    {.name = "display-file-is-the-data-base",
     .lines = {"method = johansen ;", "display file = tiny-data.har ;"},
     .checks = kRefusal,
     .drop = {"display file"},
     .messages = {"The name of the original file with logical name 'BASEDATA'",
                  "must be different from the name 'tiny-data.har' of the Display file.",
                  "(E-Display file is same as for another file)"}},
    {.name = "log-file-is-the-data-base",
     .lines = {"method = johansen ;", "log file = tiny-data.har ;"},
     .checks = kRefusal,
     .drop = {"log file"},
     .messages = {"Will not open 'tiny-data.har' as a new file:",
                  "it is the data file with logical name 'BASEDATA'.",
                  "(E-Unable to open log file)"}},
    // The names of the data binding's own check are the same only by
    // device and inode.
    {.name = "updated-file-is-the-data-base",
     .lines = {"method = euler ;", "steps = 2 ;", "updated file BASEDATA = ./tiny-data.har ;"},
     .checks = kRefusal,
     .drop = {"updated file"},
     .messages = {"it is the data file with logical name 'BASEDATA'.",
                  "(E-Unable to open updated data file)"}},
    {.name = "report-is-the-data-base",
     .lines = {"method = johansen ;", "file REPORT = ./tiny-data.har ;"},
     .checks = kRefusal,
     .drop = {"file REPORT"},
     .messages = {"it is the data file with logical name 'BASEDATA'.", "(E-File not opened)"}},
    {.name = "slc-file-is-the-data-base",
     .lines = {"method = johansen ;", "file BASEDATA = sim.slc ;"},
     .checks = kRefusal,
     .drop = {"file BASEDATA"},
     .copies = {{"tiny-data.har", "sim.slc"}},
     .messages = {"it is the data file with logical name 'BASEDATA'.",
                  "(E-Unable to open SLC file)"}},
    {.name = "solution-file-is-the-closure-source",
     .lines = {"method = johansen ;", "solution file = old ;",
               "take closure from solution file old ;"},
     .checks = kRefusal,
     .drop = {"exogenous", "rest endogenous", "solution file"},
     .before = {"method = johansen ;"},
     .carry = {{"sim.sl4", "old.sl4"}},
     .messages = {"it is the Solution file the closure is taken from.",
                  "(E-Unable to open Solution file)"}},
    {.name = "display-file-is-the-shock-file",
     .lines = {"method = johansen ;", "shock pop = file pop.txt ;", "display file = pop.txt ;"},
     .checks = kRefusal,
     .drop = {"shock pop", "display file"},
     .texts = {{"pop.txt", "2 ;\n1.0 1.0\n"}},
     .messages = {"it is a file of shocks of this run.", "(E-Display file not opened)"}},
    {.name = "environment-file-saved-over-its-source",
     .lines = {"method = johansen ;", "use environment file saved ;",
               "save environment file saved ;"},
     .checks = kRefusal,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "save environment file saved ;"},
     .carry = {{"saved.en4", "saved.en4"}},
     .messages = {"it is the Environment file the closure is taken from."}},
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
