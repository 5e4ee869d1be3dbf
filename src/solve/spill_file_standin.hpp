// Stand-in for the opener of the spill file, until the owner of the run's
// own files provides it: a new temporary record file with the suffix
// ".e2k", created exclusively, on a unit of the pool described "E2KUN".
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Opens the spill file; unit receives its unit.  Errors of the temporary
// name or "E-Unable to open spill file".
void open_spill_file_standin(int32_t& unit, Chr err);
// Closes the spill file with delete and returns its unit to the pool.
void close_spill_file_standin(int32_t& unit, Chr err);

}  // namespace qm
