// The debug options: 200 numbered switches that single routines test to
// print more or to take another path.  The options menu clears them and may
// set some before the Command file is read (only such a setting can admit
// the method "path", option 130); the statement "debug options = ... ;"
// sets more once the file is stored.  The table is passed by argument, with
// its size, to every routine that tests an option.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace ZVDEBG {

inline constexpr int32_t kSize = 200;
// Entry k (1-based through table()) is 1 when option k is on, 0 when off.
inline int32_t DEBG[kSize] = {};
inline Arr<int32_t> table() { return Arr<int32_t>(DEBG, kSize); }

}  // namespace ZVDEBG

// Reads the statement "debug options = ... ;" (at most one) into DEBG
// (ndebg entries): every word after the "=" must be a positive integer not
// above ndebg; "(n debug options set.)" counts the words.  Entries are only
// ever set, never cleared.
void CMDBOP(int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN,
            int32_t NCM, int32_t ndebg, Arr<int32_t> DEBG, Chr err);

}  // namespace qm
