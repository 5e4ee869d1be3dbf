// ZVONDF: the order of the set-up steps (see run_setup.hpp) and the
// Command-file store as those steps read it.
#include "output/run_setup.hpp"

#include "cmdfile/statement_lookup.hpp"
#include "data/data_binding.hpp"
#include "model/command_store.hpp"
#include "output/automatic_accuracy_refusals.hpp"
#include "output/run_files.hpp"
#include "output/setup_steps.hpp"
#include "runctl/errors.hpp"
#include "runctl/run_control.hpp"
#include "solve/environment_lu_saving.hpp"

namespace qm {

namespace setup {

CmfView CmfView::of_store() {
  return CmfView{KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
                 KQCM::CMEN.view(), KQCM::NCM};
}

void CmfView::yes_no(CChr keys, bool& flag, CChr yes, CChr no, Chr err) const {
  CMPYN(keys, flag, yes, no, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
}

void CmfView::value(CChr keys, CChr kind, int32_t wordnum, bool& found, Chr word, int32_t& ival,
                    float& rval, Chr err) const {
  CMPSC(keys, kind, wordnum, found, word, ival, rval, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
}

void CmfView::choice(CChr keys, int32_t wordnum, CChr letters, bool& found, Chr ch,
                     Chr err) const {
  CMPSOC(keys, wordnum, letters, found, ch, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
}

int32_t CmfView::next(CChr keys, Chr err) const {
  int32_t num = 0;
  CMGNCK(keys, num, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
  return num;
}

void CmfView::word(Chr w, int32_t num, int32_t start, int32_t& end, int32_t n, Chr err) const {
  CMGNWC(w, num, start, end, n, MMCMCH, CMCH, MMCM, CMST, CMEN, err);
}

void CmfView::mark(CChr kind, int32_t num, int32_t pos, Chr err) const {
  const int32_t s = CMST(num) < 0 ? -CMST(num) : CMST(num);
  CMSEP(kind, MMCM, num, CMST, CMEN, MMCMCH, s + pos - 1, CMCH, err);
}

}  // namespace setup

void ZVONDF(const SetupInputs& in, MethodSettings& m, AccuracyOptions& acc, RunFiles& f,
            Chr err) {
  using namespace setup;
  constexpr const char* kWho = "ZVONDF";
  err.blank_out();
  bool cmf = false;
  KQCMDF(cmf, err);
  if (failed(err, kWho)) return;
  const CmfView st = CmfView::of_store();
  FileStep s{in, m, acc, f, st, cmf, {}, {}, false};

  entry_step(s, err);
  if (isfatal(err)) return;

  // Method and accuracy options.
  if (in.DOSIM && cmf) {
    accuracy_statements(st, acc, err);
    if (isfatal(err)) return;
  }
  if (in.DOSIM) {
    if (cmf) method_statements(st, acc.AUTACC, m, err);
    else method_dialogue(m, err);
    if (isfatal(err)) return;
  } else {
    m.METHOD.blank_out();
    m.NSOL = 1;
  }
  initial_range_test(st, cmf, acc, err);
  if (isfatal(err)) return;
  // What automatic accuracy cannot go with, before any output is opened.
  if (acc.AUTACC && in.OPTIONS != nullptr) {
    const RunOptions& o = *in.OPTIONS;
    ZVCAA(o.NEWTON, o.LMC, o.ECS, o.SCS, o.UCS, o.DOUD, o.SSLOPT, o.SUPOPT, err);
    if (isfatal(err)) return;
  }
  // One file named as two outputs, now that the method tells which the run
  // makes, before any is opened.
  if (in.OUTPUTS != nullptr) {
    OutputsMade made = *in.OUTPUTS;
    made.automatic_accuracy = acc.AUTACC;
    made.extrapolates = m.EXTRAP || (in.NDEBG >= 1 && in.DEBG(1) != 0);
    made.multi_step = !single_one_step_run(m.NSOL, m.MSTSL[0], m.METHOD, made.gragg_step_versions);
    refuse_outputs_named_twice(made, err);
    if (isfatal(err)) return;
  }
  names_given(s, err);
  if (isfatal(err)) return;
  // The Environment and LU files are made after the closure: a name of
  // theirs too long for its field is refused now, before any file is made.
  saved_file_names_fit(err);
  if (isfatal(err)) return;
  if (in.DOEQ && in.EQCAP) {
    equations_and_bcv_files(s, err);
    if (isfatal(err)) return;
  }

  if (in.DOSIM) {
    solution_file(s, err);
    if (isfatal(err)) return;
  }
  coefficient_files(s, err);
  if (isfatal(err)) return;
  xac_and_work_files(s, err);
  if (isfatal(err)) return;
  display_file(s, err);
  if (isfatal(err)) return;
  other_work_files(s, err);
  if (isfatal(err)) return;

  existing_files_and_svi(s, err);
  if (isfatal(err)) return;
  // Bookkeeping for the closing of the files.
  f.EQAVL = f.USEEXS;
  if (!m.EXTRAP) m.NSUBIN = 1;

  subtotal_and_aal_files(s, err);
  if (isfatal(err)) return;
  final_checks(in, m, acc, err);
}

}  // namespace qm
