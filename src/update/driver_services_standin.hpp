// A stand-in for a service of the simulation driver that the generated
// updates call, until its owner builds it:
//
//   SSSCRS  the statement executor of the Auxiliary Statement file's
//           records.  The stand-in carries out nothing: it counts the
//           records it is asked for and keeps the final-step and echo flags
//           of each call (`ssscrs_log`), and fails with "E-Expect wr in
//           UPDMOD" at the call numbered `ssscrs_fail_at` (0: never), so
//           that the group routines' order and error paths can be tested.
//
// Namespace qm::update_standin; the owner's routine replaces it.  The update
// rules ZVUDA are update/coefficient_update.hpp.
#pragma once

#include <cstdint>
#include <vector>

#include "files/ha_real_blocks.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::update_standin {

struct SsscrsCall {
  int32_t count;
  int32_t finalstep;
  int32_t echo;
};
inline std::vector<SsscrsCall> ssscrs_log;
inline int32_t ssscrs_fail_at = 0;

// Carries out the next `count` statement records (stand-in: records them).
void SSSCRS(CChr tag, int32_t count, int32_t axsunit, int32_t finalstep, int32_t echo, Chr err);

}  // namespace qm::update_standin
