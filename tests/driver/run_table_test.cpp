// The table of whole runs: the tiny simulation of the example Command file
// run with every method and step count, with subintervals and automatic
// accuracy, with the options that change how a run works, from saved
// Environment, LU, Equations and BCV files, and with file names that
// clash; each row checked by what its run wrote (run_table.hpp).  One row
// a different path through the program, not every combination.  The extra
// statements of the Command file come in groups, each group in the check
// run and in three simulations.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "run_table.hpp"
#include "solve/singular_hook.hpp"

namespace qm::drivertest {
namespace {

using runtable::check_row;
using runtable::run_row;

// The standard closure's statements, left out where a row takes its
// closure from a file.
const std::vector<std::string> kClosureStatements = {"exogenous", "rest endogenous"};

// The solve finds the left-hand side of the run's first step 2 singular.
void singular_step_2() { qm::solve_hook::make_singular(2, 1); }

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
    // Two passes: the step versions of the data files; the extra step from
    // the levels the first reached.
    {.name = "gragg-1", .lines = {"method = gragg ;", "steps = 1 ;"},
     .checks = kCommon | kSecondOrder},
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
     .checks = kCommon | kEchoed},
    {.name = "gragg-2-4-6-in-2-subintervals-eaa",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "subintervals = 2 ;", "EAA = yes ;"},
     .checks = kCommon | kEchoed},
    {.name = "gragg-automatic-accuracy",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "automatic accuracy = yes ;"},
     .checks = kCommon},
    {.name = "euler-automatic-accuracy-redone",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "automatic accuracy = yes ;",
               "accuracy figures = 5 ;", "accuracy percent = 100 ;"},
     .checks = kCommon | kRedone,
     .shocks = {{"pop", 10.0f}}},
    // One subinterval to begin with and a first solution of one step, redone
    // twice: the redone first step (taken over from the first attempt) writes
    // its updated extra data for the update after extrapolation, and the
    // first-step decomposition kept for the redos survives the first one.
    {.name = "euler-redo-1-2-3",
     .lines = {"method = euler ;", "steps = 1 2 3 ;", "subintervals = 1 ;",
               "automatic accuracy = yes ;", "accuracy figures = 4 ;", "accuracy percent = 95 ;"},
     .checks = kCommon,
     .shocks = {{"pop", 100.0f}},
     .messages = {"+++>  Redoing subinterval number 1."}},
    // A singular left-hand side at step 2 (of the second solution): under
    // automatic accuracy the subinterval is redone shorter; without it the
    // run ends there.
    {.name = "euler-1-2-3-singular-later-step-redone",
     .lines = {"method = euler ;", "steps = 1 2 3 ;", "automatic accuracy = yes ;"},
     .checks = kCommon,
     .messages = {"(Will redo this subinterval to try to avoid this singularity.)"},
     .hooks = singular_step_2},
    {.name = "euler-1-2-3-singular-later-step-stops",
     .lines = {"method = euler ;", "steps = 1 2 3 ;"},
     .checks = kRefusal,
     .messages = {"(E-LHS numerically singular)"},
     .hooks = singular_step_2},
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
    // Levels results asked for where there can be none (this model has no
    // levels values): the run says so, and its Solution file is that of the
    // run without the statement.
    {.name = "euler-levels-results-without-levels-values",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "levels results = yes ;"},
     .checks = kCommon,
     .messages = {"Levels results will not be available since\n  no variable of this model has levels values."}},
    {.name = "euler-accuracy-file",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "extrapolation accuracy file = yes ;"},
     .checks = kCommon | kAccuracyFile},
    {.name = "gragg-ma28", .lines = {"method = gragg ;", "steps = 2 4 6 ;", "M28 = yes ;"},
     .checks = kCommon},
    // The other solver without refinement or the equations' warnings keeps
    // no copy of the left-hand side: the first solution's residual check
    // read the store where the copy stands otherwise, and the run crashed.
    {.name = "gragg-ma28-without-refinement-or-warnings",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "M28 = yes ;", "NIR = yes ;", "NWE = yes ;"},
     .checks = kCommon},
    {.name = "johansen-ma28-lu-file-without-refinement-or-warnings",
     .lines = {"method = johansen ;", "use LU file saved ;", "use equations file eqs ;", "NIR = yes ;",
               "NWE = yes ;"},
     .checks = kCommon | kLuFromFile,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "M28 = yes ;", "save LU file saved ;", "equations file = eqs ;",
                "BCV file = eqs ;"},
     .carry = {{"saved.lu4", "saved.lu4"}, {"eqs.eq4", "eqs.eq4"}, {"eqs.bcv", "eqs.bcv"}}},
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
    {.name = "johansen-scaled-equations",
     .lines = {"method = johansen ;", "scale equations = yes ;", "equations file = eqs ;",
               "save LU file saved ;", "debug options = 72 73 ;"},
     .checks = kCommon | kEquationsHold | kScaled,
     .messages = {" [Equation row scalings vary from"},
     .option = "scale equations = yes ;"},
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
    // Without refinement or checks the run prepared no LHS of its own, and
    // compared the Equations file's count of entries, over every column,
    // with the file's: every such use was refused ("E-LHSNZ mismatch").
    {.name = "johansen-from-lu-file-without-refinement-or-checks",
     .lines = {"method = johansen ;", "use LU file saved ;", "use equations file eqs ;", "NIR = yes ;",
               "NWE = yes ;"},
     .checks = kCommon | kLuFromFile,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "save LU file saved ;", "equations file = eqs ;", "BCV file = eqs ;"},
     .carry = {{"saved.lu4", "saved.lu4"}, {"eqs.eq4", "eqs.eq4"}, {"eqs.bcv", "eqs.bcv"}}},
    // The scaling comes from the LU file, and the solve uses its factors.
    {.name = "johansen-from-scaled-lu-file",
     .lines = {"method = johansen ;", "use LU file saved ;", "use equations file eqs ;"},
     .checks = kCommon | kEquationsHold,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "scale equations = yes ;", "save LU file saved ;",
                "equations file = eqs ;", "BCV file = eqs ;"},
     .carry = {{"saved.lu4", "saved.lu4"}, {"eqs.eq4", "eqs.eq4"}, {"eqs.bcv", "eqs.bcv"}},
     .messages = {"  (Equations are scaled.)"}},
    {.name = "johansen-lu-file-without-equations-and-bcv-files",
     .lines = {"method = johansen ;", "use LU file saved ;"},
     .checks = kRefusal,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "save LU file saved ;"},
     .carry = {{"saved.lu4", "saved.lu4"}},
     .messages = {"Cannot use LU file here. Can only take closure from it.",
                  "(E-Cannot use LU file)"}},
    // Step counts that do not increase: refused where the statement stands.
    {.name = "euler-steps-not-increasing",
     .lines = {"method = euler ;", "steps = 4 4 6 ;"},
     .checks = kRefusal,
     .messages = {"\n  %% Numbers of steps must be in increasing order.\n"}},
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
    // So is a closure values file, which chooses components of a variable:
    // each output named like it is refused and the file left (it had been
    // deleted for the output, and the closure's read then failed).
    {.name = "display-file-is-a-closure-values-file",
     .lines = {"method = johansen ;",
               "exogenous pop v113 v115 v116 v117 tm tx tradslack atr txs tms v082 ao ava profitslack "
               "endwslack af afe v059 qo = nonzero value on file qoexo.txt ;",
               "display file = qoexo.txt ;"},
     .checks = kRefusal,
     .drop = {"exogenous", "display file"},
     .texts = {{"qoexo.txt", "5 2 ;\n1 1\n0 0\n0 0\n0 0\n1 1\n"}},
     .messages = {"it is a closure values file of this run.", "(E-Display file not opened)"}},
    {.name = "extra-file-is-a-closure-values-file",
     .lines = {"method = johansen ;",
               "exogenous pop v113 v115 v116 v117 tm tx tradslack atr txs tms v082 ao ava profitslack "
               "endwslack af afe v059 qo = nonzero value on file qoexo.txt ;",
               R"(xfile (new,text) XT "qoexo.txt" ;)", "xwrite (all,r,AREA) SAVE(r) to file XT ;"},
     .checks = kRefusal,
     .drop = {"exogenous"},
     .texts = {{"qoexo.txt", "5 2 ;\n1 1\n0 0\n0 0\n0 0\n1 1\n"}},
     .messages = {"it is a closure values file of this run."}},
    // An extra FILE statement's old file is an input like the data base.
    {.name = "display-file-is-an-extra-statements-input",
     .lines = {"method = johansen ;", "display file = ./xin.har ;", R"(xfile XIN "xin.har" ;)",
               R"(xfile (new) XOUT "xout.har" ;)",
               R"(xtransfer "D001" from file XIN to file XOUT ;)"},
     .checks = kRefusal,
     .drop = {"display file"},
     .copies = {{"tiny-data.har", "xin.har"}},
     .messages = {"The name of the original file with logical name 'XIN'",
                  "(E-Display file is same as for another file)"}},
    // A log file named on the command line that exists is made new only
    // once the files the run reads are known.
    {.name = "log-on-the-command-line-is-the-data-base",
     .lines = {"method = johansen ;"},
     .checks = kRefusal,
     .drop = {"log file"},
     .messages = {"Will not open 'tiny-data.har' as a new file:",
                  "it is the data file with logical name 'BASEDATA'.",
                  "(E-Unable to open log file)"},
     .args = {"-log", "tiny-data.har"}},
    // One that does not exist is made at the start: under the name of an
    // output the Command file names it is refused once the Command file is
    // read, before the set-up's outputs replace an earlier run's.
    {.name = "log-on-the-command-line-is-a-new-extra-file",
     .lines = {"method = johansen ;", R"(xfile (new) XOUT "x.har" ;)", R"(xwrite SAVE to file XOUT header "XSAV" ;)"},
     .checks = kRefusal,
     .drop = {"log file"},
     .before = {"method = johansen ;"},
     .carry = {{"sim.sl4", "sim.sl4"}, {"upd.har", "upd.har"}},
     .messages = {"%% The log file 'x.har' named on the command line is also\n   a new extra file this Command file makes.",
                  "(E-One file named as two outputs)"},
     .args = {"-log", "x.har"}},
    // No output of the run is made over another one the run has open.
    {.name = "extra-statements-new-file-is-the-solution-file",
     .lines = {"method = johansen ;", R"(xfile (new) XOUT "sim.sl4" ;)",
               R"(xwrite SAVE to file XOUT header "XSAV" ;)"},
     .checks = kRefusal,
     .messages = {"%% The Command file names the file 'sim.sl4' both as\n   the Solution file of this run\n"
                  "   and as a new extra file this Command file makes.",
                  "(E-One file named as two outputs)"}},
    // One file named as two outputs is refused before any output is made:
    // the Display file named like the Solution file or the updated data
    // file had replaced the results of an earlier run before the refusal
    // ("it is open in this run"), and left the Display file's text under
    // the updated data file's name.
    // Two of the run's own files named alike, one of them a data file the
    // model writes (the REPORT file): refused before either is made.
    {.name = "report-file-is-the-display-file",
     .lines = {"method = johansen ;", "display file = report.har ;"},
     .checks = kRefusal,
     .drop = {"display file"},
     .messages = {"%% The Command file names the file 'report.har' both as\n   the Display file of this run\n"
                  "   and as the new data file with logical name 'REPORT'.",
                  "(E-One file named as two outputs)"}},
    {.name = "report-file-is-the-earlier-runs-solution-file",
     .lines = {"method = johansen ;", "file REPORT = sim.sl4 ;"},
     .checks = kRefusal,
     .drop = {"file REPORT"},
     .before = {"method = johansen ;"},
     .carry = {{"sim.sl4", "sim.sl4"}, {"upd.har", "upd.har"}},
     .messages = {"%% The Command file names the file 'sim.sl4' both as\n   the Solution file of this run\n"
                  "   and as the new data file with logical name 'REPORT'.",
                  "(E-One file named as two outputs)"}},
    // What automatic accuracy cannot go with is refused before the set-up's
    // outputs: the Solution and SLC files had replaced an earlier run's.
    {.name = "automatic-accuracy-with-ssl-leaves-the-earlier-results",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "automatic accuracy = yes ;", "SSL = all ;"},
     .checks = kRefusal,
     .before = {"method = euler ;", "steps = 2 4 6 ;"},
     .carry = {{"sim.sl4", "sim.sl4"}, {"sim.slc", "sim.slc"}, {"upd.har", "upd.har"}},
     .messages = {"Automatic accuracy cannot be used when SUP or SSL are selected.",
                  "(E-Aut acc and SUP,SSL incompatible)"}},
    {.name = "automatic-accuracy-with-nud-leaves-the-earlier-results",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "automatic accuracy = yes ;", "NUD = yes ;"},
     .checks = kRefusal,
     .before = {"method = euler ;", "steps = 2 4 6 ;"},
     .carry = {{"sim.sl4", "sim.sl4"}, {"sim.slc", "sim.slc"}, {"upd.har", "upd.har"}},
     .messages = {"Automatic accuracy cannot be used when not doing final updates.",
                  "(E-Aut acc and NUD incompatible)"}},
    // The XAC file of an extrapolating run, and an intermediate version of
    // the updated data in a run of several steps, likewise.
    {.name = "report-file-is-the-earlier-runs-xac-file",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "extrapolation accuracy file = yes ;", "file REPORT = sim.xac ;"},
     .checks = kRefusal,
     .drop = {"file REPORT"},
     .before = {"method = gragg ;", "steps = 2 4 6 ;", "extrapolation accuracy file = yes ;"},
     .carry = {{"sim.sl4", "sim.sl4"}, {"sim.xac", "sim.xac"}, {"upd.har", "upd.har"}},
     .messages = {"%% The Command file names the file 'sim.xac' both as\n   the XAC file of this run\n"
                  "   and as the new data file with logical name 'REPORT'.",
                  "(E-One file named as two outputs)"}},
    {.name = "report-file-is-an-intermediate-version",
     .lines = {"method = euler ;", "steps = 2 4 6 ;", "file REPORT = upd.ud5 ;"},
     .checks = kRefusal,
     .drop = {"file REPORT"},
     .before = {"method = euler ;", "steps = 2 4 6 ;"},
     .carry = {{"sim.sl4", "sim.sl4"}, {"upd.har", "upd.har"}},
     .messages = {"%% The Command file names the file 'upd.ud5' both as\n"
                  "   an intermediate version of an updated data file this run may make\n"
                  "   and as the new data file with logical name 'REPORT'.",
                  "(E-One file named as two outputs)"}},
    {.name = "display-file-is-the-earlier-runs-solution-file",
     .lines = {"method = johansen ;", "display file = sim.sl4 ;"},
     .checks = kRefusal,
     .drop = {"display file"},
     .before = {"method = johansen ;"},
     .carry = {{"sim.sl4", "sim.sl4"}, {"upd.har", "upd.har"}},
     .messages = {"%% The Command file names the file 'sim.sl4' both as\n   the Solution file of this run\n"
                  "   and as the Display file of this run.",
                  "(E-One file named as two outputs)"}},
    {.name = "display-file-is-the-earlier-runs-slc-file",
     .lines = {"method = johansen ;", "display file = sim.slc ;"},
     .checks = kRefusal,
     .drop = {"display file"},
     .before = {"method = johansen ;"},
     .carry = {{"sim.sl4", "sim.sl4"}, {"sim.slc", "sim.slc"}, {"upd.har", "upd.har"}},
     .messages = {"%% The Command file names the file 'sim.slc' both as\n   the SLC file of this run\n"
                  "   and as the Display file of this run.",
                  "(E-One file named as two outputs)"}},
    // (The Closure Information file's statement is taken with the options:
    // the check looks at the outputs as the Command file named them.)
    {.name = "closure-information-file-is-the-display-file",
     .lines = {"method = johansen ;", "display file = d.txt ;", "closure information file = d.txt ;"},
     .checks = kRefusal,
     .drop = {"display file"},
     .messages = {"%% The Command file names the file 'd.txt' both as\n   the Display file of this run\n"
                  "   and as the Closure Information file this Command file names.",
                  "(E-One file named as two outputs)"}},
    {.name = "two-extra-files-of-one-name",
     .lines = {"method = johansen ;", R"(xfile (new) XA "o.har" ;)", R"(xfile (new) XB "o.har" ;)",
               R"(xwrite SAVE to file XA header "XSA1" ;)", R"(xwrite SAVE to file XB header "XSA2" ;)"},
     .checks = kRefusal,
     .messages = {"%% The Command file names the file 'o.har' both as\n   a new extra file this Command file makes\n"
                  "   and as another of them.",
                  "(E-One file named as two outputs)"}},
    {.name = "extra-file-is-the-earlier-runs-udc-file",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "UDC file = yes ;", R"(xfile (new) XO "sim.udc" ;)",
               R"(xwrite SAVE to file XO header "XSAV" ;)"},
     .checks = kRefusal,
     .before = {"method = gragg ;", "steps = 2 4 6 ;", "UDC file = yes ;"},
     .carry = {{"sim.sl4", "sim.sl4"}, {"sim.udc", "sim.udc"}, {"upd.har", "upd.har"}},
     .messages = {"%% The Command file names the file 'sim.udc' both as\n   the UDC file of this run\n"
                  "   and as a new extra file this Command file makes.",
                  "(E-One file named as two outputs)"}},
    // (Without a simulation too: the SVI file is written whenever named.)
    {.name = "svi-file-is-the-display-file-without-a-simulation",
     .lines = {"simulation = no ;", "NEQ = yes ;", "display file = d.txt ;", "SVI file = d.txt ;"},
     .checks = kRefusal,
     .drop = {"display file"},
     .messages = {"%% The Command file names the file 'd.txt' both as\n   the Display file of this run\n"
                  "   and as the SVI file this Command file names.",
                  "(E-One file named as two outputs)"}},
    {.name = "display-file-is-the-earlier-runs-updated-file",
     .lines = {"method = johansen ;", "display file = ./upd.har ;"},
     .checks = kRefusal,
     .drop = {"display file"},
     .before = {"method = johansen ;"},
     .carry = {{"sim.sl4", "sim.sl4"}, {"upd.har", "upd.har"}},
     .messages = {"%% The Command file names the file 'upd.har' both as\n   the Display file of this run\n"
                  "   and as an updated data file this Command file names.",
                  "(E-One file named as two outputs)"}},
    // (The Command file's own log is refused under the name of an output it
    // names, before either is made.)
    {.name = "updated-file-is-the-log-file",
     .lines = {"method = euler ;", "steps = 2 ;", "updated file BASEDATA = ./sim.log ;"},
     .checks = kRefusal,
     .drop = {"updated file"},
     .messages = {"Will not open 'sim.log' as a new file:", "it is an updated data file this Command file names.",
                  "(E-Unable to open log file)"}},
    // Nor over one it made and keeps to write later (a new or updated data
    // file), whatever the spelling of its name.
    {.name = "updated-file-is-the-report-spelled-another-way",
     .lines = {"method = euler ;", "steps = 2 ;", "updated file BASEDATA = ./report.har ;"},
     .checks = kRefusal,
     .drop = {"updated file"},
     .messages = {"%% The Command file names the file 'report.har' both as\n"
                  "   an updated data file this Command file names\n"
                  "   and as the new data file with logical name 'REPORT'.",
                  "(E-One file named as two outputs)"},
     .absent = {"report.har"}},
    {.name = "environment-file-saved-as-the-updated-file",
     .lines = {"method = johansen ;", "updated file BASEDATA = saved.en4 ;", "save environment file saved ;"},
     .checks = kRefusal,
     .drop = {"updated file"},
     .messages = {"%% The Command file names the file 'saved.en4' both as\n"
                  "   an updated data file this Command file names\n"
                  "   and as the Environment file this Command file saves.",
                  "(E-One file named as two outputs)"},
     .absent = {"saved.en4"}},
    {.name = "lu-file-saved-as-the-report",
     .lines = {"method = johansen ;", "file REPORT = saved.lu4 ;", "save LU file saved ;"},
     .checks = kRefusal,
     .drop = {"file REPORT"},
     .messages = {"%% The Command file names the file 'saved.lu4' both as\n   the LU file this Command file saves\n"
                  "   and as the new data file with logical name 'REPORT'.",
                  "(E-One file named as two outputs)"},
     .absent = {"saved.lu4", "report.har"}},
    // The run's own log under one of its intermediate names is refused as
    // that before it is made (not named as a file left by an earlier run).
    {.name = "log-file-is-an-intermediate-version",
     .lines = {"method = gragg ;", "steps = 2 4 6 ;", "log file = ./upd.ud5 ;"},
     .checks = kRefusal,
     .drop = {"log file"},
     .messages = {"Will not open './upd.ud5' as a new file:",
                  "it is an intermediate version of an updated data file this run may make.",
                  "(E-Unable to open log file)"}},
    {.name = "environment-file-saved-over-its-source",
     .lines = {"method = johansen ;", "use environment file saved ;",
               "save environment file saved ;"},
     .checks = kRefusal,
     .drop = kClosureStatements,
     .before = {"method = johansen ;", "save environment file saved ;"},
     .carry = {{"saved.en4", "saved.en4"}},
     .messages = {"it is the Environment file the closure is taken from."}},
};

// Extra statements of the Command file: groups of them, each kind last of
// its group in one group and followed by others in another, each group in
// the check run and in Euler 2-4-6, Gragg 2-4-6 and Johansen simulations.
struct ExtraGroup {
  const char* name;
  std::vector<std::string> lines;
  std::vector<WrittenSet> sets;
  std::vector<CopiedArray> copied;
  std::vector<std::string> simulation_lines;  // only where the run simulates
};

const std::vector<std::string> kExtraFiles = {R"(xfile (new) XOUT "xout.har" ;)",
                                              R"(xfile (new, text) XTXT "xout.txt" ;)",
                                              R"(xfile (new) XUNR "xunr.har" ;)",
                                              R"(xfile (new) XUNW "xunw.har" ;)"};

std::vector<std::string> with_extra_files(const std::vector<std::string>& lines) {
  std::vector<std::string> v = kExtraFiles;
  v.insert(v.end(), lines.begin(), lines.end());
  return v;
}

const ExtraGroup kExtraGroups[] = {
    // Sets whose names come at run time (read from a file, intertemporal)
    // before listed ones and a range; a product last of the SET
    // statements; WRITEs to all three places, a WRITE to a text file last
    // of the WRITEs; TRANSFER of one header last.
    {"runtime-sets-product-last",
     with_extra_files({R"(xset S read elements from file SETDEFS header "EL06" ;)",
                       "xset L (a, b) ;",
                       "xset (intertemporal) T size 2 (p[0] - p[1]) ;",
                       "xset R (c1 - c3) ;",
                       "xset Q (q) ;",
                       "xset P = Q x S ;",
                       R"(xwrite (set) S to file XOUT header "XS01" ;)",
                       R"(xwrite (set) L to file XOUT header "XS02" ;)",
                       "xwrite (set) T to file XTXT ;",
                       "xwrite (set) R to terminal ;",
                       R"(xwrite (set) P to file XOUT header "XS05" ;)",
                       "xdisplay SAVE ;",
                       "xwrite SAVE to file XTXT ;",
                       R"(xtransfer "MP04" from file SETDEFS to file XOUT ;)"}),
     {{Place::header, "XS01", {"tres01", "fres01"}},
      {Place::header, "XS02", {"a", "b"}},
      {Place::text, "T", {"p[0]", "p[1]"}},
      {Place::terminal, "R", {"c1", "c2", "c3"}},
      {Place::header, "XS05", {"q_tres01", "q_fres01"}}},
     {{"xout.har", "MP04", "tiny-sets.har"}},
     {}},
    // Equality, UNION, INTERSECT, "+" and "-" of listed sets, then a SUBSET
    // by elements last of the SET and SUBSET statements, with no WRITE to
    // the terminal or a text file after it (the shocks wait for the
    // subset); UNREAD and UNWRITTEN; a DISPLAY last.
    {"set-operations-subset-last",
     with_extra_files({"xset A (a, b) ;",
                       "xset B (a, b, c) ;",
                       "xset E = B ;",
                       "xset U = A UNION E ;",
                       "xset I = U INTERSECT A ;",
                       "xset C1 (d) ;",
                       "xset D = A + C1 ;",
                       "xset M = U - A ;",
                       "xsubset A is subset of B ;",
                       R"(xwrite (set) E to file XOUT header "XS01" ;)",
                       R"(xwrite (set) U to file XOUT header "XS02" ;)",
                       R"(xwrite (set) I to file XOUT header "XS03" ;)",
                       R"(xwrite (set) D to file XOUT header "XS04" ;)",
                       R"(xwrite (set) M to file XOUT header "XS05" ;)",
                       "xtransfer unread from file SETDEFS to file XUNR ;",
                       "xtransfer unwritten from file BASEDATA to file XUNW ;",
                       "xdisplay (all,r,AREA) SAVE(r) ;"}),
     {{Place::header, "XS01", {"a", "b", "c"}},
      {Place::header, "XS02", {"a", "b", "c"}},
      {Place::header, "XS03", {"a", "b"}},
      {Place::header, "XS04", {"a", "b", "d"}},
      {Place::header, "XS05", {"c"}}},
     {{"xunr.har", "ZNUM", "tiny-sets.har"},
      {"xunw.har", "D001", "tiny-data.har"},
      {"xunw.har", "D017", "tiny-data.har"}},
     {}},
    // A SUBSET of a set of the model (its elements read at run time)
    // followed by other statements; an intertemporal
    // set and its product; the complement of two sets of the model last,
    // its implied subset the last SUBSET (no WRITE to the terminal or a
    // text file after it); a DISPLAY last.
    {"subset-of-the-models-complement-last",
     with_extra_files({"xset ZONE2 (zone02) ;",
                       "xsubset ZONE2 is subset of AREA ;",
                       "xset (intertemporal) T size 3 (p[0] - p[2]) ;",
                       "xset A (a, b) ;",
                       "xset P = A x T ;",
                       "xset NF = RESOURCE - RESFREE ;",
                       R"(xwrite (all,r,ZONE2) SAVE(r) to file XOUT header "XSAV" ;)",
                       R"(xwrite (set) T to file XOUT header "XS01" ;)",
                       R"(xwrite (set) P to file XOUT header "XS02" ;)",
                       R"(xwrite (set) ZONE2 to file XOUT header "XS03" ;)",
                       "xdisplay (all,j,NF)(all,r,AREA) EVOA(j,r) ;"}),
     {{Place::header, "XS01", {"p[0]", "p[1]", "p[2]"}},
      {Place::header, "XS02", {"a_p[0]", "b_p[0]", "a_p[1]", "b_p[1]", "a_p[2]", "b_p[2]"}},
      {Place::header, "XS03", {"zone02"}}},
     {},
     {}},
    // A set read from a file and its equality, union, intersection and
    // complement, all known only at run time, a range, then an
    // intertemporal set last of the SET statements; UNWRITTEN followed by
    // a WRITE to a Header Array file last; in a simulation UNREAD to the
    // updated file last.
    {"runtime-operations-intertemporal-last",
     with_extra_files({R"(xset S read elements from file SETDEFS header "EL01" ;)",
                       "xset S2 = S ;",
                       "xset L (k1 - k2) ;",
                       "xset V = S UNION L ;",
                       "xset W = S INTERSECT S2 ;",
                       "xset X = V - L ;",
                       "xset (intertemporal) T size 2 (p[0] - p[1]) ;",
                       R"(xwrite (set) S2 to file XOUT header "XS01" ;)",
                       R"(xwrite (set) L to file XOUT header "XS02" ;)",
                       R"(xwrite (set) V to file XOUT header "XS03" ;)",
                       "xwrite (set) W to file XTXT ;",
                       "xwrite (set) X to terminal ;",
                       "xwrite (set) T to terminal ;",
                       "xtransfer unwritten from file BASEDATA to file XUNW ;",
                       R"(xwrite SAVE to file XOUT header "XSAV" ;)"}),
     {{Place::header, "XS01", {"zone01", "zone02"}},
      {Place::header, "XS02", {"k1", "k2"}},
      {Place::header, "XS03", {"zone01", "zone02", "k1", "k2"}},
      {Place::text, "W", {"zone01", "zone02"}},
      {Place::terminal, "X", {"zone01", "zone02"}},
      {Place::terminal, "T", {"p[0]", "p[1]"}}},
     {{"xunw.har", "D003", "tiny-data.har"}},
     {"xtransfer unread from file BASEDATA to updated file ;"}},
};

constexpr unsigned kExtras = kSetsWritten | kArraysCopied | kSameWithoutExtras;

// Every group in each kind of run; and a SUBSET last among the SET and
// SUBSET statements (the closure and the shocks wait for it) in the other
// ways of simulating, each showing what its options announce.
std::vector<RunCase> extra_rows() {
  struct Kind {
    const char* name;
    std::vector<std::string> lines;
    unsigned checks;
  };
  const Kind kinds[] = {
      {"check", {"simulation = no ;"}, kCompleted | kInputsUnchanged},
      {"euler-2-4-6", {"method = euler ;", "steps = 2 4 6 ;"}, kCommon},
      {"gragg-2-4-6", {"method = gragg ;", "steps = 2 4 6 ;"}, kCommon},
      {"johansen", {"method = johansen ;"}, kCommon | kShocksRecorded},
  };
  std::vector<RunCase> rows;
  for (const ExtraGroup& g : kExtraGroups) {
    for (const Kind& k : kinds) {
      RunCase c{.name = "", .lines = k.lines, .checks = k.checks | kExtras};
      c.lines.insert(c.lines.end(), g.lines.begin(), g.lines.end());
      if (std::string(k.name) != "check")
        c.lines.insert(c.lines.end(), g.simulation_lines.begin(), g.simulation_lines.end());
      c.sets = g.sets;
      c.copied = g.copied;
      // The row's name lives as long as the rows (a deque keeps its
      // strings in place).
      static std::deque<std::string> names;
      names.push_back(std::string(g.name) + "-" + k.name);
      c.name = names.back().c_str();
      rows.push_back(c);
    }
  }
  const std::vector<std::string> subset_last =
      with_extra_files({"xset A (a, b) ;", "xset B (a, b, c) ;", "xsubset A is subset of B ;",
                        R"(xwrite (set) A to file XOUT header "XS01" ;)"});
  struct Way {
    const char* name;
    std::vector<std::string> lines;
    unsigned checks;
    std::vector<UniformShock> shocks;
    std::vector<std::string> written;
  };
  const Way ways[] = {
      {"subset-last-midpoint-2-4-6", {"method = midpoint ;", "steps = 2 4 6 ;"}, kCommon,
       {{"pop", 1.0f}}, {}},
      {"subset-last-automatic-accuracy",
       {"method = euler ;", "steps = 2 4 6 ;", "automatic accuracy = yes ;", "subintervals = 2 ;"},
       kCommon, {{"pop", 1.0f}}, {}},
      {"subset-last-subtotals",
       {"method = gragg ;", "steps = 2 4 6 ;", "subtotal pop = population ;",
        "subtotal ao = technology ;"},
       kCommon | kSubtotalsAdd, {{"pop", 1.0f}, {"ao", 2.0f}}, {}},
      {"subset-last-saving",
       {"method = johansen ;", "BCV file = keep ;", "save environment file keep ;",
        "save LU file keep ;"},
       kCommon | kShocksRecorded, {{"pop", 1.0f}}, {"keep.bcv", "keep.en4", "keep.lu4"}},
  };
  for (const Way& way : ways) {
    RunCase c{.name = way.name, .lines = way.lines, .checks = way.checks | kExtras,
              .shocks = way.shocks};
    c.lines.insert(c.lines.end(), subset_last.begin(), subset_last.end());
    c.sets = {{Place::header, "XS01", {"a", "b"}}};
    c.written = way.written;
    rows.push_back(c);
  }
  return rows;
}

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
INSTANTIATE_TEST_SUITE_P(ExtraStatements, RunTable, ::testing::ValuesIn(extra_rows()), row_name);

}  // namespace
}  // namespace qm::drivertest
