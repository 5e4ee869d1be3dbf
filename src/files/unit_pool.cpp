// The unit pool: 90 slots of unit numbers 1-4 and 7-92, each with an in-use
// flag, a line width and a unit description.
#include "files/unit_pool.hpp"

#include <string>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace unitpool {
namespace {

struct Table {
  Slot slot[kSlots];
  Table() {
    int32_t u = 1;
    for (Slot& s : slot) {
      if (u == 5) u = 7;  // 5 and 6 are the terminal
      s.unit = u++;
    }
  }
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Slot* slot_of(int32_t unit) {
  for (Slot& s : table().slot)
    if (s.unit == unit) return &s;
  return nullptr;
}

}  // namespace unitpool

namespace {

// The width of a width setting "w" followed by digits: the digits up to the
// last non-blank of the action, 0 for none, capped at 999.  A text that is
// not all digits fails in the digit conversion.
void width_setting(CChr action, int32_t& width, Chr err) {
  const CChr digits = action.sub(2, ZPSLL(action));
  bool all_digits = true;
  int32_t significant = 0;
  for (int32_t i = 1; i <= digits.len(); ++i) {
    const char c = digits.at(i);
    if (c < '0' || c > '9') {
      all_digits = false;
      break;
    }
    if (significant > 0 || c != '0') ++significant;
  }
  if (all_digits && significant > 9) {  // far above the cap
    width = unitpool::kMaxWidth;
    return;
  }
  int32_t value = 0;
  KQCHTI(digits, value, err);
  if (isfatal(err)) return;
  width = value > unitpool::kMaxWidth ? unitpool::kMaxWidth : value;
}

}  // namespace

void KQUNI2(CChr action, int32_t& unit, Chr desc, Chr err) {
  using unitpool::Slot;
  if (eq(action, "w?")) {
    KQTO(" KQUNIT called with invalid action = (w?)", err);
    if (failed(err, "KQUNI2")) return;
    internal_error("E - bad KQUNIT action (w?)", "KQUNI2", err);
    return;
  }
  if (eq(action, "begin")) {
    for (Slot& s : unitpool::table().slot) s.inuse = 0;
    return;
  }
  if (eq(action, "new")) {
    for (Slot& s : unitpool::table().slot) {
      if (s.inuse == 0) {
        unit = s.unit;
        s.inuse = 1;
        s.width = unitpool::kDefaultWidth;
        s.desc = desc;
        return;
      }
    }
    error_return("E - No unit numbers left", "KQUNI2", err);
    return;
  }
  if (eq(action, "end") || action.first() == 'w' || eq(action, "desc")) {
    Slot* s = unitpool::slot_of(unit);
    if (s == nullptr) {
      error_return("E - LUNIT does not exist", "KQUNI2", err);
      return;
    }
    if (eq(action, "end")) {
      s->inuse = 0;
    } else if (eq(action, "width")) {
      unit = s->width;
    } else if (eq(action, "desc")) {
      desc.assign(s->desc);
    } else {
      int32_t width = 0;
      width_setting(action, width, err);
      if (failed(err, "KQUNI2")) return;
      s->width = width;
    }
    return;
  }
  error_return("E - Unexpected Action - " + action.str(), "KQUNI2", err);
}

void KQUNIT(CChr action, int32_t& unit, Chr err) {
  if (eq(action, "desc")) {
    internal_error("E-Unexpected ACTION", "KQUNIT", err);
    return;
  }
  Text<6> desc;
  KQUNI2(action, unit, desc, err);
  if (failed(err, "KQUNIT")) return;
}

}  // namespace qm
