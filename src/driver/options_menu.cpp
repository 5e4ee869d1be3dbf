#include "driver/options_menu.hpp"

#include <climits>
#include <cstdlib>

#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "runctl/basic_options.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"

namespace qm {
namespace {

// The Command file named on the command line (the menu's answer "cmf").
void open_command_file(RunOptions& o, Chr err) {
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "ZVCOP")) return;
  o.CMFUN = unit;
  KQSECI(false);
  bool ok = false;
  OPFLPN(unit, KQBAS1::CMDFIL, "old", "formatted", ok, err);
  KQSECI(true);
  if (failed(err, "ZVCOP")) return;
  if (!ok) {
    KQUNIT("end", unit, err);
    if (failed(err, "ZVCOP")) return;
    o.CMFUN = 0;
    error_return("E-Unable to open Command file", "ZVCOP", err);
    return;
  }
  o.CMFON = true;
  KQTO(" (Taking inputs from a command file.)", err);
  if (failed(err, "ZVCOP")) return;
  // The full name of the file, for the cmf root of later names.
  char full[PATH_MAX];
  if (::realpath(KQBAS1::CMDFIL.trimmed().c_str(), full) == nullptr) {
    KQTO1(R"(\n  ** INQUIRE error  (IOSTAT value is %i.))", " ", errno, err);
    if (failed(err, "ZVCOP")) return;
    error_return("E-INQUIRE error", "ZVCOP", err);
    return;
  }
  KQBAS1::CMDFIL = full;
  KQSCMF(true);
  KQSREC(false);
}

}  // namespace

void ZVCOP(CChr kind, RunOptions& o, int32_t ndebg, Arr<int32_t> DEBG, Chr err) {
  if (!eq(kind, "zv") && !eq(kind, "jv")) {
    internal_error("E-Unexpected CALLER", "ZVCOP", err);
    return;
  }
  preset_menu_options(o, err);
  if (failed(err, "ZVCOP")) return;
  for (int32_t k = 1; k <= ndebg; ++k) DEBG(k) = 0;
  o.CORSET = "wynn";
  if (KQBAS1::LOGCML || KQBAS1::LONCML) o.TMPLOG = false;

  bool batch = false;
  if (KQBAS1::CMFCML) {
    batch = true;
    KQSREC(false);
    open_command_file(o, err);
    if (isfatal(err)) return;
  }

  // Finish: the basic options, then the End values.
  KQSBOP(batch, false, err);
  if (failed(err, "ZVCOP")) return;
  o.DSPALL = false;
  o.TWRALL = o.DSPALL;
  o.TWORD = "row";
  o.WARNEQ = true;
  o.NEWBCV = true;
  o.EQONLY = false;
  o.DSPNPC = false;  // DPN is in effect unless deselected
  o.DSPNOI = false;
  o.DSP1DR = true;
  o.NOELAB = false;
  o.USEM48 = true;
}

}  // namespace qm
