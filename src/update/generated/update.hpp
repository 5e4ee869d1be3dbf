// The model's generated updates: M00013 (21 routines, 22 UPDATE
// statements: VFM has two) and M00014 (4 routines), and their
// single-statement routines.
//
// Every update has the percentage-change form: for each element the
// routine puts the step's change U = C (p1/100 + p2/100) into the update
// array, C being the coefficient's value at the start of the step and p1,
// p2 this step's results of the total column; ZVUDA then turns the change
// into the new value by the method's rule.  The coefficient arrays are
// read, never written: every update of a step sees the same data.  After
// each routine the group carries out the next statement record of the
// Auxiliary Statement file (the write of the updated data).
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "update/generated/statement_eval.hpp"

namespace qm {

struct StatementRun;

namespace generated {

// What the single-statement update routines need of the step:
//   method   method word (6 characters): "euler", "midpt", "gragg", ...
//   dwkunit  unit of the Data Work file
//   step     STEP, from 1; nsteps NSTEPS (Gragg runs step NSTEPS+1 too)
//   ncoef    number of coefficients (137); dwkp (1..ncoef) the first
//            record of each coefficient's kept values in the Data Work file
struct UpdateStep {
  CChr method;
  int32_t dwkunit = 0;
  int32_t step = 1;
  int32_t nsteps = 1;
  int32_t ncoef = 0;
  Arr<const int32_t> dwkp;
};

// What the group routines take besides the set tables and the step:
//   echo       nonzero: the echo line " Update of '<name>'" before each
//              update
//   stepctr    the driver's step counter; nstepsol its number of steps of
//              the current solution (the last step; Gragg's extra one)
//   approx     an approximate run of a complementarity simulation is in
//              progress
//   approxonly the no-accurate-run setting (only the approximate run)
//   approxdone fraction of the approximate run done by the end of this step
//   axsunit    unit of the Auxiliary Statement file, at the header "BUPD"
//   run        the statement executor's words (data units, run words):
//              every statement record of a group is carried out by the
//              statement adapter SSSCRS through it; a group reaching a
//              record without it is the internal error "E-No statement run"
struct UpdateGroup {
  int32_t echo = 0;
  int32_t stepctr = 1;
  int32_t nstepsol = 1;
  bool approx = false;
  bool approxonly = false;
  double approxdone = 0.0;
  int32_t axsunit = 0;
  StatementRun* run = nullptr;
};

// The final-step flag that the groups pass to the statement executor.
int32_t final_step_flag(const UpdateGroup& g);

// The next statement record of the group (one SSSCRS statement on axsunit
// with the final-step flag fin and the echo of the group); the trace-back
// line of group on a failure.  False when the group must stop.
bool update_record(const UpdateGroup& g, int32_t fin, CChr group, Chr err);

// The change of one element: c (p1/100 + p2/100), each term divided by
// 100 on its own, rounded once where it is stored.
inline float change(Wide c, Wide p1, Wide p2) { return to_real(c * (p1 / 100 + p2 / 100)); }
inline float change(Wide c, Wide p1) { return to_real(c * (p1 / 100)); }

// The end of the update of coefficient coef (number n, model name name,
// array c of extents ext, update array u holding the change): RWORK taken
// for c's elements, ZVUDA, RWORK given back, KQAPRW; on a failure the
// trace-back line of routine.
void update_finish(CChr routine, CChr name, int32_t n, const Array<float>& c, Array<float>& u,
                   const Dims7& ext, const UpdateStep& step, Chr err);

}  // namespace generated

void M00013(const generated::SetTables& sets, const generated::UpdateStep& step,
            const generated::UpdateGroup& group, Chr err);
void M00014(const generated::SetTables& sets, const generated::UpdateStep& step,
            const generated::UpdateGroup& group, Chr err);

// The single-statement routines: the set tables, the echo flag (passed on,
// not used), the step, the error string.
void S00451(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // URATIO    C00025
void S00452(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // POPRATIO  C00026
void S00461(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // EVOA      C00001
void S00462(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // EVFA      C00002
void S00463(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VIFA      C00005
void S00464(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VDFA      C00004
void S00465(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VIPA      C00007
void S00466(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VDPA      C00006
void S00467(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VIGA      C00009
void S00468(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VDGA      C00008
void S00469(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // SAVE      C00003
void S00470(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VKB       C00010
void S00471(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VDEP      C00011
void S00472(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VXMD      C00012
void S00473(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VST       C00013
void S00474(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VFM       C00014 (two UPDATE statements)
void S00475(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VIFM      C00015
void S00476(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VDFM      C00016
void S00477(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VIPM      C00017
void S00478(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VDPM      C00018
void S00479(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VIGM      C00019
void S00480(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VDGM      C00020
void S00481(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VIMS      C00021
void S00482(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VXWD      C00022
void S00483(const generated::SetTables& sets, int32_t echo, const generated::UpdateStep& step, Chr err);  // VIWS      C00023

}  // namespace qm
