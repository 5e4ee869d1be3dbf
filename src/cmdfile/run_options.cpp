// The presets of the run-option record.
#include "cmdfile/run_options.hpp"

#include "runctl/numeric_facts.hpp"

namespace qm {

// Only the fields named here are reset: ASRMOD, LEVASK, CIFNAM and SVINAM keep what the record
// already held, so a reused record is not fully restored by the two presets.
void preset_main_options(RunOptions& o) {
  o.RANDOM = true;
  o.SHKNOX = false;
  o.LEVOUT = true;
  o.SSMODE = false;
  o.AUTOSH = true;
  o.SSLOPT = "n";
  o.SUPOPT = "n";
  o.ECS = false;
  o.AXSNAM = "qm4471";
  // Copies the name just stored, so this must stay after the AXSNAM assignment.
  o.AXTNAM = o.AXSNAM;
  o.CIFON = false;
  o.SVION = false;
  o.fill_flag = true;
  o.fill_value = 0.0f;
  o.CPAPRX = true;
  o.CPREPS = true;
  o.CPNSTP = -1;
  o.CPREDO = true;
  o.CPMINF = 0.005f;
  o.CPSBFT = true;
  o.CPNOAC = false;
  o.ZPSTYL = true;
}

void preset_menu_options(RunOptions& o, Chr err) {
  o.PCM100 = false;
  o.RQFIG = 0;
  o.KEEPZ1 = false;
  o.KEEPZ2 = false;
  o.CMFON = false;
  o.CMFUN = 0;
  o.CPUREP = false;
  o.SLXSEL = false;
  o.REUSEP = true;
  o.ITREF = true;
  // Passed to KQBNF1 as locals and stored only once both calls have succeeded; on a failure
  // DSPWID, DSPLEN and every field set further down keep their earlier values, while those above
  // are already preset.
  int32_t width = 80, length = 58;
  KQBNF1("page width", width, err);
  if (failed(err, "preset_menu_options")) return;
  KQBNF1("page length", length, err);
  if (failed(err, "preset_menu_options")) return;
  o.DSPWID = width;
  o.DSPLEN = length;
  o.DSPDEC = 6;
  o.DSPALL = false;
  o.TWRALL = false;
  o.TWORD = "row";
  o.WARNEQ = true;
  o.NSUBIN = 1;
  o.NEWBCV = true;
  o.DSPNPC = false;
  o.DSPNOI = false;
  o.DSP1DR = true;
  o.NOELAB = false;
  o.EQONLY = false;
  o.NOEQ = false;
  o.NODSP = false;
  o.NOWRT = false;
  o.NOUPD = false;
  o.NOSIM = false;
  o.ECHOAL = " ";
  o.USEM48 = true;
  o.TMPLOG = true;
  o.KEEPTL = false;
  o.NOASRT = false;
  o.NEWTON = false;
  o.SAVSUI = false;
  o.CORSET = "wynn";
}

void ZVIRWA() {
  // Works on the global record directly, unlike the presets, which fill whichever record the
  // caller passes.
  RunOptions& o = RUNOPT;
  o.RWMAXI = o.RWMAXU = o.RWMAXE = o.ASWMAX = 5;
  o.RWCNTI = o.RWCNTU = o.RWCNTE = o.ASWCNT = 0;
}

}  // namespace qm
