// Diagnostic printing of the MA48 analysis on entry and on exit (print
// level 3: abbreviated, 4: complete); internal to the library.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"

namespace qm {

void ma48a_print_entry(int32_t unit, int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA,
                       Arr<float> A, Arr<int32_t> IRN, Arr<int32_t> JCN, Arr<int32_t> KEEP,
                       Arr<float> CNTL, Arr<int32_t> ICNTL, Arr<int32_t> IW);

void ma48a_print_exit(int32_t unit, int32_t level, int32_t M, int32_t N, int32_t NE,
                      Arr<int32_t> IRN, Arr<int32_t> JCN, Arr<int32_t> KEEP, Arr<int32_t> ICNTL,
                      Arr<int32_t> INFO, float RINFO);

}  // namespace qm
