// The example Command files of a case (docs/INSTANCE.md, section 12): a run
// of the reads, formulas, display and writes without a simulation, and a
// simulation with the standard closure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runctl/errstr.hpp"

namespace qm::instance {

// The standard closure (docs/INSTANCE.md, section 11) of a data base with
// `builders` builders (n9, at least 1) as a Command file states it: the
// "exogenous" statement, its lines after the first begun with indent, then
// "rest endogenous ;".  Every builder but the first (bild01) has its output
// qo("bildNN",AREA) exogenous; with one builder there is none.
std::string standard_closure(int32_t builders, const std::string& indent = "          ");

// The texts: the data base's files under prefix (blank: beside the Command
// file), the run's own files named from stem; the simulation has the
// standard closure of a data base with `builders` builders.
std::string check_command_file(const std::string& casename, const std::string& prefix,
                               const std::string& stem);
std::string simulation_command_file(const std::string& casename, const std::string& prefix,
                                    const std::string& stem, int32_t builders = 1);

// The names of the Command files written for a case (<case>-check.cmf,
// <case>-sim.cmf), and their writing into the directory.
std::vector<std::string> command_file_names(const std::string& casename);
void write_command_files(const std::string& casename, const std::string& dir, Chr err,
                         int32_t builders = 1);

}  // namespace qm::instance
