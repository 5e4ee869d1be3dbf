// The subset and transfer actions of the Command file's extra statements
// (ZVDEAC), called by the main program for each "ss" or "tr" action record
// of the extra-statement (EXS) file.  The action record itself has been
// read; the routines called read their own records with the kind tag "jv".
#pragma once

#include <cstdint>

#include "data/data_units.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "update/header_transfer_statement.hpp"

namespace qm {

// What ZVDEAC passes on.  The set and subset tables are the shared modules
// (JVINC3, JVINC5, JVINC6).
struct ExtraActionTables {
  bool LOWMEM = false;        // low-memory flag of the Auxiliary Statement file
  bool prelim = false;        // the preliminary step is in progress (maps built)
  DataUnits* du = nullptr;    // the data units (element files, transfers)
  int32_t version = 1;        // the AFN column of element files read by subsets
  // The transfer action (ZVTRHD).
  bool newflag = false, updflag = false, firststep = false, report = false, accnext = false;
  TransferFiles* fl = nullptr;
  Arr<int32_t> nupd;          // arrays copied into each updated version (FLNTRU)
  const TransferStatements* st = nullptr;
};

// Carries out one "ss" or "tr" action.
//
//   unit     in   the EXS unit, after the action record
//   ACTP *2  in   the action code
//   t        in/out  the tables passed on
//   lastact  out  (2) the action code
//   number   out  the subset handled (unchanged for a transfer)
// Internal errors (banner, origin lines "ZVDEAC"): "E-Cannot work when
// LOWMEM is true" (before anything is read), "E-Unexpected SETTP",
// "E-Unexpected ACTP", "E-Transfer tables not given" (a "tr" action
// without the transfer tables); a subset number or set outside the tables
// "E-Damaged subset record"; a map that does not fit in SSMP: INCPAR's "E-
// Parameter value problem" naming "DSSMP"; the called routines' codes.
void ZVDEAC(int32_t unit, CChr ACTP, ExtraActionTables& t, Chr lastact, int32_t& number, Chr err);

}  // namespace qm
