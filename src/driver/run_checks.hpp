// Small checks and reports of the start-up: the extra-statement count
// (ZVCEXS) and the capability report (ZPCDPD).  (The refusals of automatic
// accuracy, ZVCAA, are output/automatic_accuracy_refusals.hpp.)  The warning limits and counts are reset by ZVIRWA
// (cmdfile/run_options.hpp); the open flags of the program's own
// files start false in a fresh RunFiles (output/run_setup.hpp), which is
// what ZVIPFL gives.
#pragma once

#include <cstdint>

#include "output/run_setup.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The program's own files marked not open, their unit words cleared.
void ZVIPFL(RunFiles& f);

// The counts of the extra statements of the Command-file store, by kind.
struct ExtraCounts {
  int32_t NEXFL = 0;  // "xfile" statements
  int32_t NEXST = 0;  // "xset"
  int32_t NEXSS = 0;  // subsets they define ("xsubset"; 1 or 2 for an xset)
  int32_t NEXWR = 0;  // "xwrite"
  int32_t NEXDS = 0;  // "xdisplay"
  int32_t NEXIG = 0;  // statement groups they add (the sum of the others)
  int32_t NEXTR = 0;  // "xtransfer"
  // What the statement checkers can add beyond these counts, so that the
  // tables sized from them always hold a sound Command file: the subsets
  // (each with its "ss" group) of a set equality or a "+" union, up to 2
  // for an xset holding "=" less those counted in NEXSS; and for each
  // quoted text of an xwrite or xdisplay, which may be an element argument
  // of a set known only at run time, a single-element set and its subset
  // (with their "st" and "ss" groups).
  int32_t NEXSTX = 0;  // sets beyond NEXST
  int32_t NEXSSX = 0;  // subsets beyond NEXSS
};

// Counts the extra statements among the statements 1..NCM not yet taken
// (first words compared exactly: the store spells keywords as their
// templates).  An xset adds 1 subset at its first word holding "-" (a
// difference) or 2 at its first word "union" or "intersect" (any case),
// whichever comes first, nothing when ";" comes first; the additions
// NEXSTX and NEXSSX are counted from the statement's characters.  Nothing
// is taken.
// Without a Command file every count is 0.  Debug option 81 prints them.
void ZVCEXS(bool CMFON, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM, Arr<int32_t> CMST,
            Arr<int32_t> CMEN, int32_t NCM, ExtraCounts& x, int32_t ndebg, Arr<int32_t> DEBG,
            Chr err);

// The capability report: one line for each thing the run can do, on the
// output unit (0: the terminal, and the log).  When it can do nothing:
// "     o can carry out no actions (as yet)" and, with NOACST, the stop
// message and "E-No actions to carry out".  Equations without an Equations
// file possible (EQFOK false) is "E-SKPSMD problem" after the banner.
//   NEQDO   equations to be built (0 without equations)
//   NSYSCD, NSYSFL  sizes of the condensed and of the full system
//   NDSPDO, NWRDO, NASRDO, NUMTR  displays, writes, assertions, transfers done
void ZPCDPD(int32_t unit, int32_t NEQDO, int32_t NSYSCD, int32_t NSYSFL, int32_t NDSPDO,
            int32_t NWRDO, int32_t NASRDO, int32_t NUMTR, bool EQFOK, bool DOSIM, bool NOACST,
            Chr err);

// What the main program hands to the capability report.
struct CapabilityInputs {
  int32_t NEQDO = 0;         // equations to be built (0 without equations)
  int32_t NSYSCD = 0, NSYSFL = 0;
  int32_t NDSPDO = 0, NWRDO = 0, NASRDO = 0;
  int32_t NUMTR = 0;         // the model's and the extra transfers
  bool DOWR = false;         // writes are carried out (transfers go with them)
  bool EQFOK = false, DOSIM = false;
  bool HASCLS = false;       // the Command file has closure statements
  bool SVION = false;        // an SVI file is named
};

// The capability report as the main program asks for it: transfers count
// only when writes are carried out (without them a run of transfers alone
// can do nothing), and the run stops when it can do nothing unless the
// Command file gives closure statements or names an SVI file.
void capability_report(const CapabilityInputs& c, Chr err);

}  // namespace qm
