// The unit pool: the 90 unit numbers through which every file is reached.
//
// A routine that opens a file takes a unit with "new" and gives it back with
// "end" once the file is closed; the start-up frees the whole pool with
// "begin".  For each unit the pool keeps the line width at which the message
// formatter wraps text for that unit and a 6-character unit description that
// the failure reports print.  The unit numbers are 1-4 and 7-92: units 5 and
// 6 are the terminal and are never handed out.
//
// Actions (compared with blank padding; case counts):
//   "begin"           every slot becomes free (files are not touched)
//   "new"             unit (out) := lowest free unit; width 80; description
//   "end"             the unit (in) becomes free
//   "width"           unit (in) is overwritten with the unit's line width
//   "w" + digits      width setting ("w132"), capped at 999
//   "desc"            (KQUNI2 only) desc (out) := the unit's description
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The front end: every action but "desc", with a blank description.
void KQUNIT(CChr action, int32_t& unit, Chr err);
// The keeper of the table; desc is read by "new" (cut or padded to 6
// characters) and written by "desc".
void KQUNI2(CChr action, int32_t& unit, Chr desc, Chr err);

namespace unitpool {

inline constexpr int32_t kSlots = 90;
inline constexpr int32_t kDefaultWidth = 80;
inline constexpr int32_t kMaxWidth = 999;

// One slot of the pool.
struct Slot {
  int32_t unit = 0;     // the unit number of this slot (constant)
  int32_t inuse = 0;    // 1 from "new" until "end" or "begin"
  int32_t width = 0;    // line width; set to 80 by "new"
  Text<6> desc;         // unit description; set by "new"
  // (The file connected to a unit, its name and its stream are kept by the
  // file layer, files/unit_io.hpp.)
};

// The slot of a unit, or nullptr when the unit is not in the pool.
Slot* slot_of(int32_t unit);

}  // namespace unitpool
}  // namespace qm
