// The example Command files of a case (see command_files.hpp).
#include "command_files.hpp"

#include <fstream>
#include <sstream>

#include "data_files.hpp"
#include "model_tables.hpp"
#include "synthetic_data.hpp"

namespace qm::instance {

namespace {

// The file statements of a case whose files stand beside the Command file
// (or under the prefix given).
std::string file_statements(const std::string& casename, const std::string& prefix,
                            const std::string& report) {
  // prefix is joined directly to the file names, so a directory must come with its closing slash.
  // report is taken as it stands, without the prefix.
  std::ostringstream s;
  s << "file SETDEFS = " << prefix << sets_file_name(casename) << " ;\n"
    << "file BASEDATA = " << prefix << data_file_name(casename) << " ;\n"
    << "file REPORT = " << report << " ;\n";
  return s.str();
}

// REPORT's name after the run's stem: a Header Array file or, in the
// text-REPORT variant, a text data file.
std::string report_suffix() { return report_form() == 't' ? "-report.txt" : "-report.har"; }

}  // namespace

// stem begins the names of the report, display and log, while prefix applies to the input files
// alone.
std::string check_command_file(const std::string& casename, const std::string& prefix,
                               const std::string& stem) {
  std::ostringstream s;
  s << "! The data base \"" << casename << "\" of qm4471inst: the sets and subsets, the reads,\n"
    << "! the formulas, the display of COMPDEM and the writes of COMPDEM, PROFITS\n"
    << "! and SURPLUS to REPORT (PROFITS and SURPLUS are zero on this data base),\n"
    << "! without a simulation.\n"
    << file_statements(casename, prefix, stem + report_suffix())
    << "display file = " << stem << "-display.txt ;\n"
    << "simulation = no ;\n"
    << "NEQ = yes ;\n"
    << "log file = " << stem << ".log ;\n";
  return s.str();
}

// Returns whole lines ending in a newline, so the caller can append the next statement directly.
// The first line has no indent; the continuation lines start with the one given.
std::string standard_closure(int32_t builders, const std::string& indent) {
  // The first builder's output is left out of the list and so falls under "rest endogenous". With
  // builders = 1 only this part is written; with 3, elements 2 and 3 of the ninth set are added,
  // each in quotes.
  std::vector<std::string> parts = {"qo(RESOURCE,AREA)"};
  for (int32_t b = 2; b <= builders; ++b)
    parts.push_back("qo(\"" + element_name(sets()[8].prefix, b, builders) + "\",AREA)");
  std::ostringstream s;
  s << "exogenous pop v113 v115 v116 v117 tm tx tradslack atr txs tms v082\n"
    << indent << "ao ava profitslack endwslack af afe v059\n";
  // Four parts a line keep the lines short for any number of builders.
  for (size_t k = 0; k < parts.size(); ++k)
    s << (k % 4 == 0 ? indent : " ") << parts[k] << (k + 1 == parts.size() ? " ;\n" : k % 4 == 3 ? "\n" : "");
  s << "rest endogenous ;\n";
  return s.str();
}

// builders changes both the closure and the "!" lines that describe it, so the two have to be kept
// in step. The outputs are named after stem, and runs with different stems do not overwrite each
// other's files.
std::string simulation_command_file(const std::string& casename, const std::string& prefix,
                                    const std::string& stem, int32_t builders) {
  std::ostringstream s;
  s << "! The data base \"" << casename << "\" of qm4471inst: a simulation in which the\n"
    << "! population of every area grows by 1 per cent, with the standard closure\n"
    << (builders > 1 ? "! (population, resource supplies, technology, taxes, slacks, the output of\n"
                       "! every builder but the first and one world price exogenous), three Euler\n"
                       "! solutions extrapolated, and the updated data base.\n"
                     : "! (population, resource supplies, technology, taxes, slacks and one world\n"
                       "! price exogenous), three Euler solutions extrapolated, and the updated\n"
                       "! data base.\n")
    << file_statements(casename, prefix, stem + report_suffix())
    << "updated file BASEDATA = " << stem << "-data-upd.har ;\n"
    << "display file = " << stem << "-display.txt ;\n"
    << "solution file = " << stem << " ;\n"
    << "verbal description = data base " << casename << ", population up by 1 per cent ;\n"
    << "method = euler ;\n"
    << "steps = 2 4 6 ;\n"
    << standard_closure(builders)
    << "shock pop = uniform 1 ;\n"
    << "log file = " << stem << ".log ;\n";
  return s.str();
}

// The order matters: write_command_files pairs these names with its texts by position, the check
// first and the simulation second.
std::vector<std::string> command_file_names(const std::string& casename) {
  return {casename + "-check.cmf", casename + "-sim.cmf"};
}

void write_command_files(const std::string& casename, const std::string& dir, Chr err,
                         int32_t builders) {
  // An empty dir means the current directory; "out" gives "out/". The directory must exist
  // already, as opening a stream does not create it.
  const std::string base = dir.empty() ? std::string() : dir + "/";
  // The empty prefix makes the Command files name their data files without a directory, so these
  // are looked for beside them. A name added to command_file_names needs a text here too, or the
  // loop below reads past the array.
  const std::string texts[2] = {check_command_file(casename, "", casename + "-check"),
                                simulation_command_file(casename, "", casename + "-sim", builders)};
  const auto names = command_file_names(casename);
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string path = base + names[k];
    // Binary mode keeps each "\n" as one byte on every platform.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << texts[k];
    // Closing before the test flushes the buffer, so a write that fails only at that point is
    // caught as well. A failed open also ends up in this test. After an error the remaining file
    // is not written.
    f.close();
    if (!f) {
      err.assign("E-Unable to write " + path);
      return;
    }
  }
}

}  // namespace qm::instance
