// What the program says it is: the identification line of the start-up,
// the log and the files it creates, its kind and its version.
#pragma once

#include <cstdint>

namespace qm::driver {

// The identification line (70 characters, blank-padded where it is used).
inline constexpr const char* kIdentification = "<qm4471 31-MAR-2005 (a ZEPLA-generated program)>";
// The program kind given to the start-up; it becomes the program name.
inline constexpr const char* kProgramKind = "ZVPROG";
// The program version given to the start-up.
inline constexpr int32_t kProgramVersion = 32000;
// The Information file the banner names.
inline constexpr const char* kInformationFile = "qm4471.inf";
// The program allocates its tables at run time, so left-hand-side entries
// that do not fit into the sparse equation store go to the nonzero spill
// file and are read back when the store is enlarged: every run that builds
// equations opens that file.
inline constexpr bool NZSPIL = true;

}  // namespace qm::driver
