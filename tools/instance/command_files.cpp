// The example Command files of a case (see command_files.hpp).
#include "command_files.hpp"

#include <fstream>

#include "data_files.hpp"

namespace qm::instance {

std::vector<std::string> command_file_names(const std::string& casename) {
  return {casename + "-check.cmf"};
}

void write_command_files(const std::string& casename, const std::string& dir, Chr err) {
  const std::string base = dir.empty() ? std::string() : dir + "/";
  const std::string path = base + casename + "-check.cmf";
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << "! The data base " << casename << ": its reads, formulas, display and writes.\n"
    << "file SETDEFS = " << sets_file_name(casename) << " ;\n"
    << "file BASEDATA = " << data_file_name(casename) << " ;\n"
    << "file REPORT = " << casename << "-report.har ;\n";
  f.close();
  if (!f) err.assign("E-Unable to write " + path);
}

}  // namespace qm::instance
