// The update of a pass as the program's services run it: the record
// lengths of text files at the first pass (ZVRLUT), the updated versions of
// the data files for the pass's slot (ZVOCUF), the update groups M00013 and
// M00014 from the Auxiliary Statement file's "BUPD" records, the Data Work
// file of a Gragg or midpoint pass (SSWDWK), the deletion of the temporary
// Base Coefficient Values file and the closing of the pass's data files
// (ZVCDF "u").
#include <algorithm>
#include <string>

#include "cmdfile/run_options.hpp"
#include "data/closing_data_files.hpp"
#include "data/step_versions.hpp"
#include "driver/bcv_coefficients.hpp"
#include "driver/model_state.hpp"
#include "driver/pass_extras.hpp"
#include "driver/program_identity.hpp"
#include "driver/program_pass_services.hpp"
#include "files/file_names.hpp"
#include "files/ha_headers.hpp"
#include "files/unit_io.hpp"
#include "runctl/close_sequential.hpp"
#include "model/shared_tables.hpp"
#include "update/generated/update.hpp"

namespace qm {

void ProgramPassServices::raise_read_limits(RunState&, PassWords&, Chr err) {
  if (model == nullptr || extras == nullptr) return;
  const ReadTables& rd = model->tables.rd;
  ZVRLUT(catalogue::kCapRead, rd.NUMRD, rd.RDIN, rd.RDFN, rd.RDDR, JVINC5::MMNFL, extras->NUMFL,
         JVINC5::FLRLS, err);
}

void ProgramPassServices::update(RunState& s, PassWords& w, Chr err) {
  if (model == nullptr || extras == nullptr || extras->du == nullptr || sets == nullptr) return;
  UpdatePreparation up;
  up.LFVOWR = w.WRFSNO;
  up.ident = driver::kIdentification;
  up.EXTIF = extras->EXTIF;
  up.stepversions = extras->stepversions;
  up.saveformula = RUNOPT.SAVSUI;
  up.approxrun = s.CPAPPR;
  up.accnext = s.CPAPPR && !s.CPNOAC;
  up.nmsol = s.NMSOL;
  for (int k = 0; k < 3; ++k) up.MSTSL[k] = s.MSTSL[k];
  up.method = s.METHOD;
  // The update groups' write records go to the pass's slot.
  DataUnits& du = *extras->du;
  if (du.LFNOWR == 0) du.LFVOWR = w.WRFSNO;
  ZVOCUF(extras->NUMFL, du, up, err);
  if (isfatal(err)) return;
  // The update groups' records are the updated-data writes that carry the
  // data from pass to pass and into the multi-step solutions' versions,
  // which the update after extrapolation reads: they are written also when
  // the run does no WRITE statements (NWR).
  update_groups(s, w, true, err);
}

void ProgramPassServices::update_in_memory(RunState& s, PassWords& w, Chr err) {
  if (model == nullptr || extras == nullptr || extras->du == nullptr || sets == nullptr) return;
  update_groups(s, w, false, err);
}

// POSFIL("BUPD"), M00013 and M00014 with the statement run's writes on or
// off: off, the updates leave their values in the update memory only.
void ProgramPassServices::update_groups(RunState& s, PassWords& w, bool writes, Chr err) {
  ModelState& m = *model;
  Text<4> work;
  POSFIL(AXSUN, "BUPD", work, err);
  if (isfatal(err)) return;
  const CoefficientTables& cs = m.tables.cs;
  const generated::UpdateStep step{s.METHOD, m.files.DWKUN, s.ISTEP, s.NSTPA, cs.NUMCS,
                                   Arr<const int32_t>(cs.DWKP.data(), cs.DWKP.shape())};
  generated::UpdateGroup g;
  g.echo = w.ECHO1 ? 1 : 0;
  g.stepctr = s.KSTEPA;
  g.nstepsol = s.NSTEP;
  g.approx = s.CPAPPR;
  g.approxonly = s.CPNOAC;
  g.approxdone = s.CPNEXT;
  g.axsunit = AXSUN;
  g.run = &m.run;
  // This step's words: a step that took its reads and formulas over left
  // the statement run with those of the step before it.
  step_run_words(s, m.run);
  const bool kept = m.run.writes;
  m.run.writes = writes;
  m.run.wrversion = writes ? w.WRFSNO : 0;
  M00013(*sets, step, g, err);
  if (!isfatal(err)) M00014(*sets, step, g, err);
  m.run.writes = kept;
  m.run.wrversion = 0;
}

void ProgramPassServices::data_work_file(RunState& s, PassWords& w, Chr err) {
  if (model == nullptr) return;
  const RunFiles& f = model->files;
  SSWDWK(s.RDFORM, f.BCVUN, s.KSINT, f.IWKUN, f.DWKUN, w.ECHO1, 200, model->tables.cs, err);
}

void ProgramPassServices::close_data_files(RunState& s, PassWords&, Chr err) {
  if (extras == nullptr || extras->du == nullptr) return;
  // The version this pass read is its read slot, also when it took its
  // equations over and read nothing (the first pass of a later solution):
  // otherwise the previous pass's slot, just rewritten, would be removed.
  DataUnits& du = *extras->du;
  if (du.LFNORD == 0) du.LFVORD = s.RDFSNO;
  ZVCDF("u", extras->NUMFL, du, phase_state(*extras, s), err);
}

// The temporary Base Coefficient Values file is no longer needed once the
// last solution has taken over its first step.
void ProgramPassServices::delete_temporary_bcv(RunState&, PassWords&, Chr err) {
  if (model == nullptr || !model->files.BCVOPN) return;
  RunFiles& f = model->files;
  // (Said once the file is gone: CLSEQ names one it could not delete.)
  const std::string name = unitio::name_of(f.BCVUN);
  CLSEQ(f.BCVUN, "delete", err);
  if (isfatal(err)) return;
  f.BCVOPN = false;
  name_comment_line(0, name, "Deleted new Base Coefficient Values file", err);
}

}  // namespace qm
