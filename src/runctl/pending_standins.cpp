// TEMPORARY STAND-INS for routines of other parts of the program that are
// not built yet.  Search for "TEMPORARY STAND-IN" and delete each one (with
// its declaration in pending_standins.hpp) when its owner lands.
#include "runctl/pending_standins.hpp"

#include <string>

#include "runctl/errors.hpp"
#include "runctl/run_control.hpp"

namespace qm {

namespace {
// The name of the first file with duplicate headers (blanked by "s").
Text<512> g_first_duplicate_file;
}  // namespace

// TEMPORARY STAND-IN: only the action "s" of the keeper of the duplicate-
// header policy (position 16) and of the flag that duplicates occurred
// (position 18).
void KQDPHS(CChr action, Chr policy, Chr occurred, int32_t /*unit*/, Chr err) {
  char& p16 = KQRCONM::KQRCON.at(16);
  char& p18 = KQRCONM::KQRCON.at(18);
  if (!eq(action, "s")) {
    if (isfatal(err)) return;
    err.assign("E-Unexpected ACTION=" + action.str());
    KQPGER(0, err);
    PERETM("KQDPHS", err);
    return;
  }
  const char p = policy.first();
  if (policy.len() == 1 && (p == 'd' || p == 'k' || p == 'w' || p == 'i')) {
    p16 = p;
  } else {
    p16 = 'd';
    if (!isfatal(err)) {
      err.assign("E-Unexpected DUPFAT value to set");
      KQPGER(0, err);
      PERETM("KQDPHS", err);
    }
  }
  g_first_duplicate_file.blank_out();
  const char o = occurred.first();
  if (occurred.len() == 1 && (o == 'y' || o == 'n')) {
    p18 = o;
  } else if (!(occurred.len() == 1 && o == ' ')) {
    p18 = 'n';
    if (!isfatal(err)) {
      err.assign("E-Unexpected DUPOCC value to set");
      KQPGER(0, err);
      PERETM("KQDPHS", err);
    }
  }
}

}  // namespace qm
