// The Data Work file (see the header).
#include "output/data_work_file.hpp"

#include "files/file_position.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"

namespace qm {

// Decides which steps write the work file and, before the writing, rewinds the file that supplies
// the values when the step ran no formulas.
bool dwk_write_step(CChr method, bool updating, int32_t step, int32_t nsteps) {
  if (!updating) return false;
  const std::string m = CChr(method).trimmed();
  if (m == "gragg") return step >= 1 && step <= nsteps;
  // With 4 steps, "gragg" writes after steps 1 to 4 and "midpt" after 1 to 3.
  if (m == "midpt") return step >= 1 && step <= nsteps - 1;
  return false;
}

void ZVWDWK(CChr /*kind*/, bool formulas, int32_t bcvunit, int32_t ksint, int32_t iwkunit,
            int32_t selector, bool echo, Chr err) {
  constexpr const char* kWho = "ZVWDWK";
  if (echo && selector == 1) {
    KQTO(R"(\n (Writing the Data Work file.))", err);
    if (failed(err, kWho)) return;
  }
  Text<8> was;
  KQEHA(was, err);
  if (failed(err, kWho)) return;
  KQSEHA("off", err);
  if (failed(err, kWho)) return;
  if (!formulas) KQREW(ksint == 1 ? bcvunit : iwkunit, err);
  // The restore has its own error text, so a failed rewind stays in err for the last check.
  ErrText own;
  KQSEHA(was, own);
  failed(err, kWho);
}

}  // namespace qm
