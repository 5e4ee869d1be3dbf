// Basic numeric facts, basic character facts and the memory report.
//
// Constants that depend on the machine, the file system and the house style
// of the program's files are asked for by name (KQBNF1 "mmrlr", "tab", ...)
// instead of being written as numbers where they are used.
#pragma once

#include <cmath>
#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The word for a value that is not a finite number: "NaN", "Infinity" or
// "-Infinity" (as the program's messages and text files show them).
inline const char* non_finite_word(float v) { return std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"); }

// The integer fact of key (compared with blank padding and with case).
// An unknown key: "E-Unexpected key", banner, origin lines; value unchanged.
void KQBNF1(CChr key, int32_t& value, Chr err);
// The character fact of key, assigned to value (padded or cut); len is the
// fact's own length.
void KQBNFC(CChr key, Chr value, int32_t& len, Chr err);
// Estimates the allocatable memory (0.00 to 200.00 Mb, in steps of 0.2) and
// reports it with the stage text.
void KQHMEM(CChr stage, float& megabytes, Chr err);

// Tests: replace the trial allocation of KQHMEM.  The probe is given the
// size of a trial block in bytes and answers 0 (granted and freed), 1 (not
// granted) or 2 (granted, but freeing it failed); nullptr restores the real
// allocator.
void set_memory_probe(int32_t (*probe)(int64_t bytes));

}  // namespace qm
