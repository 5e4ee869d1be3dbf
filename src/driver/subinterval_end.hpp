// The end of a subinterval: the update after extrapolation, the
// complementarity check of the accurate run, the accuracy check of
// automatic accuracy, the convergence record, the closing of the
// subinterval's data files and the CPU report; it leaves the decision to
// redo the subinterval in SIREJ.  The loops (driver/loops.hpp) then redo
// the subinterval, start the accurate complementarity run, go on to the
// next subinterval or end the run.
//
// end_subinterval holds the order and the decisions; the callees are
// reached through SubintervalEndCalls, which MainPhases binds to the real
// routines (phases_subinterval.cpp) and the tests script.
#pragma once

#include <cstdint>

#include "driver/automatic_accuracy.hpp"
#include "driver/extrapolated_update.hpp"
#include "driver/run_state.hpp"
#include "runctl/errstr.hpp"

namespace qm {

// The accuracy counts of a subinterval (module ZVSACC).
namespace ZVSACC {
// (1..18) results per accuracy code and (0..20) results per number of
// accurate figures of all updated data: written by ZVUDEX.
inline int32_t UDCNT[kUdexCodes] = {};
inline int32_t UDFIG[kUdexFigures + 1] = {};
// The same of the extrapolated solution: written by the extrapolation of
// the solutions (all zero until then, which counts as nothing judged).
inline int32_t SLCNT[kUdexCodes] = {};
inline int32_t SLFIG[kUdexFigures + 1] = {};
// Figures required of the updated data (the run option RQFIG, clamped by
// ZVUDEX).
inline int32_t RQFIG = 0;
}  // namespace ZVSACC

// The callees of the end of a subinterval, in the order it calls them.
struct SubintervalEndCalls {
  virtual ~SubintervalEndCalls() = default;
  // ZVUDEX: updates the data from the multi-step solutions' files; may
  // clear UPDOK and SICONT.
  virtual void update(RunState& s, Chr err) = 0;
  // In place of the update at the last subinterval of an extrapolating run
  // without final updates (NUD): the multi-step solutions' versions of the
  // data, which nothing reads any more, go unless SUP keeps them.
  virtual void discard_solution_versions(RunState& s, Chr err) = 0;
  // The accurate run's check: the levels after the subinterval (ZVFNLV),
  // the working memory for the largest complementarity and
  // ZVCPSC("end-subint"), which may clear CPOK.
  virtual void complementarity_check(RunState& s, Chr err) = 0;
  // ZVACOK: sets ACCSUB, ACSTOP and the fractions.
  virtual void accuracy(RunState& s, const SubintervalChecks& checks, Chr err) = 0;
  // ZVCRMV with the start and length of the subinterval just done.
  virtual void convergence(RunState& s, double start, double length, Chr err) = 0;
  // ZVCDF("e").
  virtual void close_data_files(RunState& s, Chr err) = 0;
};

// Whether the update after extrapolation runs at the end of this
// subinterval: an extrapolating run before its last subinterval (or with
// updated data asked for), or a single solution with updated data asked
// for outside an approximate complementarity run that an accurate run
// follows.  DOUD: the updated data are written.
bool update_due(const RunState& s, bool DOUD);

// The end of subinterval KSINT.  The update after extrapolation when due;
// otherwise, at the last subinterval of an extrapolating run, the
// solutions' versions are discarded.  Words set: SICONT, ACCSUB, ACSTOP,
// SISTRT/SILEN/SIEND (through the accuracy check, or SISTRT := SIEND
// without automatic accuracy unless SNGMOD), CPUNOW and SIREJ (automatic
// accuracy did not accept the subinterval).  ACCSUB is false until the
// accuracy check accepts the subinterval.
void end_subinterval(RunState& s, bool DOUD, SubintervalEndCalls& c, Chr err);

}  // namespace qm
