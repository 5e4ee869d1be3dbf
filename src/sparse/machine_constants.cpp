// Machine constants of single precision by index.
#include <string>

#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "runctl/stop.hpp"
#include "sparse/condest.hpp"

namespace qm {

float FD05A(int32_t INUM) {
  // Each constant is the single-precision number nearest to the literal, as
  // the callers expect (not the exact limits of the format).
  static const float kTable[5] = {1.1921E-07f, 5.96047E-08f, 1.4013E-45f, 1.1755E-38f,
                                  3.40281E+38f};
  if (INUM >= 1 && INUM <= 5) return kTable[INUM - 1];
  // An index out of range is a fault of the caller: its line on the
  // terminal, then the run ends through the program's stop routine with a
  // fatal code (exit status 1; no trace-back).
  std::string v = std::to_string(INUM);
  if (v.size() > 3) v = "***";
  platform::terminal_write(" INUM =" + std::string(3 - v.size(), ' ') + v +
                           " OUT OF RANGE IN FD05A." + " EXECUTION TERMINATED.");
  ErrText err;
  err = "E-FD05A index out of range";
  KQSTOP(err);
}

}  // namespace qm
