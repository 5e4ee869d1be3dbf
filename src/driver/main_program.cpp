// The main program: the start-up and preparation of a run (the run-control
// services, the options, the Command file, the Auxiliary files and the
// model's tables, the option statements, the shared tables, the extra
// statements, what the run does, the banner and the capability report, the
// method and the program's own files, the data files, the log), then the
// subinterval, solution and step loops (driver/loops.hpp), the end of the
// run and the error exit.
#include "driver/main_program.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <vector>

#include "closure/subtotals.hpp"
#include "closure/complementarity_runs.hpp"
#include "driver/complementarity_phases.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/input_statements.hpp"
#include "cmdfile/option_statements.hpp"
#include "cmdfile/run_options.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "data/closing_data_files.hpp"
#include "data/data_binding.hpp"
#include "closure/environment_choice.hpp"
#include "data/display_name_check.hpp"
#include "driver/levels_results.hpp"
#include "driver/log_beside_outputs.hpp"
#include "driver/loops.hpp"
#include "driver/model_state.hpp"
#include "driver/model_views.hpp"
#include "driver/options_menu.hpp"
#include "driver/pass_extras.hpp"
#include "driver/phases.hpp"
#include "driver/phases_environment.hpp"
#include "driver/program_pass_services.hpp"
#include "driver/program_identity.hpp"
#include "driver/run_checks.hpp"
#include "driver/run_end.hpp"
#include "driver/run_results.hpp"
#include "driver/run_state.hpp"
#include "driver/pass_results.hpp"
#include "driver/step_columns.hpp"
#include "driver/step_solve_setup.hpp"
#include "driver/subinterval_end.hpp"
#include "driver/subtotal_setup.hpp"
#include "extras/extra_pass.hpp"
#include "files/blocked_records.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "includes/run_words.hpp"
#include "model/auxiliary_files.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/command_store.hpp"
#include "model/element_scratch_file.hpp"
#include "model/equation_store.hpp"
#include "model/fixed_tables.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "model/statement_selection.hpp"
#include "model/table_file_readers.hpp"
#include "output/coefficient_values_file.hpp"
#include "output/model_info_blocks.hpp"
#include "output/outputs_named_twice.hpp"
#include "output/range_tests.hpp"
#include "output/run_closing.hpp"
#include "output/run_setup.hpp"
#include "runctl/basic_options.hpp"
#include "runctl/clock.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/errors.hpp"
#include "runctl/errstr.hpp"
#include "runctl/input_files.hpp"
#include "runctl/line_output.hpp"
#include "runctl/log_file.hpp"
#include "runctl/memory_limit.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "sparse/work_threads.hpp"
#include "runctl/stop.hpp"
#include "runctl/words.hpp"
#include "solve/equation_reports.hpp"
#include "solve/equation_store.hpp"
#include "solve/step_words.hpp"
#include "update/accuracy_reports.hpp"
#include "update/udc_avc_files.hpp"

namespace qm {
namespace {

// The words of the start-up that decide what the error exit does.
struct ExitWords {
  bool LOGSET = false;  // the log file is settled: no log entry of the report file
  bool FLSOPN = false;  // the model's file tables exist: the data files are closed
  bool EXSOPN = false;  // the EXS file is open: closed with "delete"
  int32_t EXSUN = 0;
};

ModelState& model_state() {
  static ModelState m;
  return m;
}

RunState& run_state() {
  static RunState s;
  return s;
}

ExitWords& exit_state() {
  static ExitWords x;
  return x;
}

// The EXS file, when the extra-statement pass left it open, is closed with
// "delete" and its unit given back (at the end of the run and at the error
// exit alike); a failure here keeps the error string as it was.
void close_extra_file(ExitWords& x, Chr err) {
  if (!x.EXSOPN) return;
  ErrText e2;
  CLSEQ(x.EXSUN, "delete", e2);
  KQUNIT("end", x.EXSUN, e2);
  x.EXSOPN = false;
  if (!isfatal(err) && isfatal(e2)) err.assign(e2);
}

// ZVCMF on the program's own files with the Auxiliary files and the
// element-name scratch file as the preparation left them and the run's
// summary.  earlystop: the run ends right after its closure.
void close_own_files(ModelState& m, const RunState& s, Chr err, bool earlystop = false) {
  EndOfRunFlags& g = m.ends;
  g.AXSUN = m.AXSUN;
  g.AXTUN = m.AXTUN;
  g.AXSOPN = m.AXSOPN && m.AXSUN > 0 && unitio::connected(m.AXSUN);
  g.AXTOPN = m.AXTOPN && m.AXTUN > 0 && unitio::connected(m.AXTUN);
  // The subtotal work file is open on the unit its set-up took: a scratch
  // file that goes with the other work files.
  g.SBTOPN = SBTRUN::SBTOPN && SBTRUN::SBTUN > 0 && unitio::connected(SBTRUN::SBTUN);
  if (g.SBTOPN) m.files.SBTUN = SBTRUN::SBTUN;
  RunSummary r;
  r.earlystop = earlystop;
  r.cmdfile = m.CMFON;
  r.cmdname = KQBAS1::CMDFIL;
  r.method = s.METHOD;
  r.levels = m.LEVCAL && RUNOPT.LEVOUT;
  r.individual = ne(RUNOPT.SSLOPT, "n");
  r.nsubto = s.NSUBTO;
  r.nsubin = s.NSUBIN;
  r.nsol = s.NMSOL;
  for (int k = 0; k < 3; ++k) r.mstsl[k] = s.MSTSL[k];
  r.numcp = JVCOMP::NUMCP;
  r.autoacc = s.AUTOAC;
  ZVCMF(m.files, g, r, Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize), err);
  m.AXSOPN = g.AXSOPN;
  m.AXTOPN = g.AXTOPN;
  SBTRUN::SBTOPN = g.SBTOPN;
}

// The Solution file's "VCTP" block (one type letter per variable), the
// last the Solution file needs to be complete.  Written once: a failed
// write leaves the file incomplete, so it is not kept.  A write the disk
// did not take is found by the close, which deletes the file as incomplete
// with its message; after any other failure the closing deletes it as a
// file without complete results.
void write_variable_types(ModelState& m, Chr err) {
  m.ends.VCTPWR = true;
  WRVCTP(m.files.SLNUN, m.tables.vc.NBVTP, m.tables.vc.BVTP, err);
  if (isfatal(err) && !unitio::writes_lost(m.files.SLNUN)) m.ends.SLNDON = false;
}

// A Solution file that the closing keeps after a later failure (its
// results were complete before the update after the extrapolation failed,
// say) gets the "VCTP" block that the end of the run writes after them.
void complete_kept_solution(ModelState& m, const RunState& s) {
  if (!s.DOSIM || !m.ends.SLNDON || m.ends.VCTPWR || !m.files.SLNOPN) return;
  ErrText own;
  write_variable_types(m, own);
}

// The error exit.  banner: an internal inconsistency the main program
// found; originate: an error the main program raised itself (its code in
// err), otherwise an error of a callee.
// (Noted as begun: memory refused during the exit itself ends the run with
// refused_memory_stop, not with a second exit.)
bool g_exit_begun = false;

[[noreturn]] void error_exit(bool banner, bool originate, Chr err) {
  g_exit_begun = true;
  platform::hold_interrupts();
  ExitWords& x = exit_state();
  if (banner) KQPGER(0, err);
  if (!x.LOGSET) KQLFRP(err);
  if (banner || originate) {
    PERETM("Main Program", err);
  } else {
    PERET("Main Program");
  }
  ModelState& m = model_state();
  if (x.FLSOPN) {
    const RunState& s = run_state();
    ExitState xs;
    xs.EXTIF = m.bind.EXTIF;
    xs.extrapolating = s.EXTRAP;
    for (int k = 0; k < 4; ++k) xs.XUN[k] = m.files.UXUN[k];
    ZVCDFE(m.NUMFL, m.data, xs, err);
  }
  complete_kept_solution(m, run_state());
  close_own_files(m, run_state(), err);
  close_extra_file(x, err);
  // The element-name scratch file, when an error came between its writing
  // and its reading, goes too.
  if (m.EL2UN > 0 && unitio::connected(m.EL2UN)) {
    ErrText e2;
    CLSEQ(m.EL2UN, "delete", e2);
    KQUNIT("end", m.EL2UN, e2);
  }
  KQSTOP(err);
}

// The data files noted as inputs of the run (runctl/input_files.hpp) now
// that the model's file types are known: the files the model writes ("new"
// files, and files that only hold updated values, which a "file"
// statement cannot name) are not inputs; the others take the model's
// spelling of their logical names.
void keep_read_data_files(int32_t NUMFL) {
  for (int32_t i = 1; i <= NUMFL; ++i) {
    const std::string logical = JVINC5::FLLNAM(i).trimmed();
    if (ne(JVINC5::FLTYP(i), "old")) {
      forget_data_file(logical);
      continue;
    }
    for (RUNINP::Input& in : RUNINP::inputs) {
      bool same = false;
      ErrText own;
      if (!in.logical.empty()) ICCHEQ(in.logical, logical, same, own);
      if (!same) continue;
      in.logical = logical;
      in.what = "the data file with logical name '" + logical + "'";
    }
  }
}

#define MAIN_CHECK(err) \
  if (isfatal(err)) error_exit(false, false, err)

// Stages 8 to 29: the options, the Command file, the Auxiliary files and
// the model's tables, the option statements, the shared tables and the
// extra statements.
void prepare_model(ModelState& m, RunState& s, ExitWords& x, Chr err) {
  RunOptions& o = RUNOPT;
  KQCMDF(m.CMFON, err);
  MAIN_CHECK(err);
  m.AXSNAM = catalogue::kModelName;
  m.AXTNAM = m.AXSNAM;
  // The coefficient working memory at size 1.
  ALLRCM("p", 1, err);
  MAIN_CHECK(err);
  ALLICM("p", 1, err);
  MAIN_CHECK(err);

  // A QM_THREADS the run does not use as it stands is said (it had been
  // taken without a word).
  if (const std::string note = workers::threads_setting_note(); !note.empty()) {
    KQTO1(R"(\n %t)", note, 0, err);
    MAIN_CHECK(err);
  }
  ZVCOP("zv", o, driver::kIdentification, ZVDEBG::kSize, ZVDEBG::table(), err);
  MAIN_CHECK(err);
  m.CMFON = o.CMFON;
  // The Auxiliary files' names as the menu left them (NAX may rename them).
  m.AXSNAM = o.AXSNAM;
  m.AXTNAM = o.AXTNAM;
  // The Command-file store at its smallest size, then exactly as large as
  // the Command file needs.
  KQALCM("p", 1, 1, err);
  MAIN_CHECK(err);
  if (m.CMFON) {
    ZVRCMF(o.CMFUN, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(),
           err);
    MAIN_CHECK(err);
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
    MAIN_CHECK(err);
    ZVRCMF(o.CMFUN, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize,
           ZVDEBG::table(), err);
    MAIN_CHECK(err);
    CMDBOP(KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(),
           KQCM::NCM, ZVDEBG::kSize, ZVDEBG::table(), err);
    MAIN_CHECK(err);
    // The files the Command file names to be read, before any file is made.
    note_command_file_inputs(KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
                             KQCM::CMEN.view(), KQCM::NCM);
  }
  ZVCEXS(m.CMFON, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, m.extra, ZVDEBG::kSize, ZVDEBG::table(), err);
  MAIN_CHECK(err);
  if (ZVDEBG::DEBG[95 - 1] != 0) {
    float mb = 0;
    KQHMEM("at the start", mb, err);
    MAIN_CHECK(err);
  }
  // The tables are allocated at run time, so the run begins with a
  // preliminary step whatever debug option 82 says.
  s.PRELSW = true;
  s.PRELIM = false;
  run_words::PRELST = false;

  ZVOAXF("zv", m.AXSNAM, m.AXTNAM, m.AXSUN, m.AXTUN, m.AXSOPN, m.AXTOPN, m.CMFON, KQCM::MMCMCH,
         KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
  MAIN_CHECK(err);
  note_input_file(unitio::name_of(m.AXSUN), "the Auxiliary Statement file of this run");
  note_input_file(unitio::name_of(m.AXTUN), "the Auxiliary Table file of this run");
  // The inputs are known: an existing log file named on the command line
  // is made new now, unless it is one of them.  Without a Command file the
  // prompts name the data files, the closure's file and a file of shocks
  // later: the log waits till the shocks are set (place_waiting_log).
  if (m.CMFON) {
    // (Neither log, the command line's nor the Command file's, under the
    // name of an output the Command file names.)
    const OutputsPlannedForTheLog planned;
    refuse_log_named_as_output(err);
    MAIN_CHECK(err);
    open_deferred_log(err);
    MAIN_CHECK(err);
    ZVOPCF("zv", o, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, driver::kIdentification, err);
    MAIN_CHECK(err);
  } else {
    hold_deferred_log(err);
    MAIN_CHECK(err);
  }
  KQSRND(m.AXTUN, o.RANDOM);

  m.CPAPRQ = o.CPAPRX;
  ZVRAXS(m.AXSUN, kAxsVersion, m.head, m.CPAPRQ, err);
  MAIN_CHECK(err);
  check_head_counts(m.AXTUN, m.head, err);
  MAIN_CHECK(err);
  const AxsHead& h = m.head;
  // Positions of BPNF 1 the start-up reads: 2 the model's equations, 3 a
  // simulation allowed, 5 update routines (the multi-step flag), 17 extra
  // statements allowed.
  o.DOEQ = h.has_equations();
  o.DOSIM = h.second_simulation();
  o.DOUPD = h.multi_step();
  m.MDLSIM = o.DOSIM;
  if (h.equations() == 0 || h.variables() == 0) {
    o.CIFON = false;
    o.SVION = false;
  }
  m.NUMFL = h.files();
  m.NUMDSP = h.displays();
  m.NCSRUS = h.csri_length();

  // The shared tables, each with at least 1 entry, with room for the extra
  // statements.
  const ExtraCounts& xc = m.extra;
  // (The sets and subsets the checkers add beyond the statements' counts,
  // each with its statement group, on top.)
  ALLIG(std::max(1, xc.NEXIG + xc.NEXSTX + xc.NEXSSX + JVINC5::NUMIG + 100), err);
  MAIN_CHECK(err);
  ALLRIG(std::max(1, 2 * xc.NEXST + h.csri_length() + xc.NEXWR + xc.NEXDS), err);
  MAIN_CHECK(err);
  ALLST("p", std::max(1, xc.NEXST + xc.NEXSTX + JVINC5::NUMST + 50), err);
  MAIN_CHECK(err);
  ALLSS("p", std::max(1, xc.NEXSS + xc.NEXSSX + JVINC5::NUMSS + 50), err);
  MAIN_CHECK(err);
  ALLWR(std::max(1, xc.NEXWR + JVINC5::NUMWR), err);
  MAIN_CHECK(err);
  ALLTR(std::max(1, xc.NEXTR + JVINC5::NUMTR), err);
  MAIN_CHECK(err);
  ALLFL(std::max(1, xc.NEXFL + h.files() + 3), err);
  MAIN_CHECK(err);
  ZVALCP("p", std::max(1, JVCOMP::NUMCP), err);
  MAIN_CHECK(err);
  ALLSMV("p", 100, err);
  MAIN_CHECK(err);
  ZVSMVL::TPSMVL = 0;
  // The file-status table: no actual file name in use yet.
  ZVIAFS(JVINC5::MMNFL, JVINC5::AFS, err);
  MAIN_CHECK(err);
  x.FLSOPN = true;
  if (o.DOEQ) {
    ZVTZZ1("zv", ZVMNZ::MMNZ1, ZVMNZ::MMNZ, err);
    MAIN_CHECK(err);
  }

  if (ZVDEBG::DEBG[26 - 1] == 0) {
    ZVCAXD("zv", h.STAMP, m.AXTSTP, m.AXTUN, catalogue::kCreationStamp, err);
    MAIN_CHECK(err);
  }
  ZVRXT1(m.AXTUN, "zv", m.AXTSTP, h, m.tables, err);
  MAIN_CHECK(err);
  ZVRXT2(m.AXTUN, "zv", h.has_equations(), h.multi_step(), h, m.tables, err);
  MAIN_CHECK(err);

  // The fixed element names go to the scratch file; the extra statements
  // add their sets, subsets, files, writes, transfers and groups; then the
  // element names come back into STEL.
  ZVRFE(m.AXSUN, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STELST, JVINC5::ELAD, JVINC5::SZUB,
        m.NELUSE, m.EL2UN, err);
  MAIN_CHECK(err);
  if (m.CMFON) {
    const int32_t numfl0 = h.NUMFL0;
    int32_t hasxtr = 0;
    x.EXSOPN = false;
    ZVPEAC(x.EXSUN, x.EXSOPN, hasxtr, h.bpnf1(17) != 0, m.NUMFL, m.NELUSE, m.NUMDSP, m.NCSRUS,
           m.tables, m.EL2UN, err);
    MAIN_CHECK(err);
    m.HASXTR = hasxtr;
    m.NSSMP = JVINC5::SSMPST(JVINC5::NUMSS + 1) - 1;
    // The extra-data row follows the files; those of xfile statements
    // are not updated.
    if (m.NUMFL + 1 <= JVINC5::MMNFL && numfl0 + 1 <= JVINC5::MMNFL)
      JVINC5::FLUDST(m.NUMFL + 1).assign(JVINC5::FLUDST(numfl0 + 1));
    for (int32_t f = numfl0 + 1; f <= m.NUMFL; ++f) JVINC5::FLUDST(f).assign("n");
  }
  ZVTEM(m.NELUSE, m.EL2UN, err);
  MAIN_CHECK(err);

  // What the run does.
  m.NDSPDO = h.bpnf3(2);
  m.NWRDO = h.bpnf3(3);
  m.NASRDO = h.kept_assertions;
  ZVPOP(o.DOEQ, o.DODSP, o.DOWR, o.DOSIM, o.DOUPD, o.DOASRT, o.NOEQ, o.NODSP, o.NOWRT, o.NOSIM,
        o.NOUPD, o.ECHOAL, o.DOUD, o.ECHOON, o.EQONLY, o.NOASRT, m.NUMDSP, h.kept_displays,
        m.NDSPDO, JVINC5::NUMWR, h.kept_writes, m.NWRDO, h.assertions(), h.kept_assertions2,
        m.NASRDO, JVINC5::NUMTR, err);
  MAIN_CHECK(err);
  // Saved formula(initial) data are written by a simulation's final
  // updates: with none (NUD), or no simulation, no file of them is made, and
  // the run says so, where it only echoed that it saved them (and a file of
  // the name from before stayed, as if this run's).
  if (o.SAVSUI && !(o.DOSIM && o.DOUD)) {
    KQTO2(R"(\n \%\% Warning: no updated formula(initial) data are saved (SUI):)",
          !o.DOSIM   ? R"(\n  a simulation's final updates write them, and this run does no simulation.\n)"
          : m.CMFON ? R"(\n  the final updates write them, and "NUD = yes" leaves those out.\n)"
                    : R"(\n  the final updates write them, and the option NUD leaves those out.\n)",
          " ", " ", 0, 0, err);
    MAIN_CHECK(err);
    KQWRN("in", 1);
  }
  // Nor without "SUI = yes": a file named for them is not written either.
  if (!o.SAVSUI && m.CMFON) {
    bool named = false;
    Text<512> name;
    int32_t ival = 0;
    float rval = 0.0f;
    peek_statement_value("updated formula initial data =", "c", 6, named, name, ival, rval, KQCM::MMCMCH,
                         KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
    MAIN_CHECK(err);
    if (named) {
      // (A "<cmf>" that cannot be replaced is no refusal here: nothing is
      // made under the name, which is shown as it stands.)
      if (cmf_replaceable(name.trimmed())) replace_cmf(name, err);
      else KQOMQ(name, err);
      MAIN_CHECK(err);
      KQTO2(R"(\n \%\% For information only. Without "SUI = yes ;" no updated formula(initial))",
            R"(\n  data are saved, so no file '%t' will be written.)", name.trimmed(), " ", 0, 0, err);
      MAIN_CHECK(err);
    }
  }
  ZVMELS(JVINC5::NUMST, JVINC5::STELST, err);
  MAIN_CHECK(err);
  m.NEQDO = o.DOEQ ? h.equations() : 0;
  if (!o.DODSP) m.NDSPDO = 0;
  if (!o.DOWR) m.NWRDO = 0;
  if (!o.DOASRT) m.NASRDO = 0;

  // Where the closure and shock statements are taken (once, before the
  // loops; only a model with equations has them).
  if (h.has_equations()) {
    ZVLSS(JVINC5::NUMIG, JVINC5::IGTP, h.NUMIG0, m.LSTSKD, m.LSTSNO, m.CLSGP1, err);
    MAIN_CHECK(err);
    ZVLSSW(JVINC5::NUMIG, JVINC5::IGTP, h.NUMIG0, JVINC5::MMNWR, JVINC5::WRFLN, JVINC5::MMNFL,
           JVINC5::FLTYP, JVINC5::FLFM, false, m.LSTWKD, m.LSTWNO, m.SHKGP1, err);
    MAIN_CHECK(err);
  }
  m.HASCLS = false;
  m.HASSHK = false;
  if (h.equations() > 0 && h.variables() > 0 && m.CMFON) {
    ZVCLOS(m.HASCLS, m.HASSHK, m.HASRSH, err);
    MAIN_CHECK(err);
  }
  ZVCSBT(m.CMFON, o.DOSIM, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, s.NSUBTO, Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize),
         err);
  MAIN_CHECK(err);
  m.NSUBSV = s.NSUBTO;
}

// Stages 35 to 48: the banner and the capability report, the method and
// the program's own files, the checks of the method, the levels, the data
// files, the start sizes of the store and the warning counts.
void prepare_run(ModelState& m, RunState& s, Chr err) {
  RunOptions& o = RUNOPT;
  const AxsHead& h = m.head;
  KQTOG("t", 0, R"(\n++++++++++++++++++++++++++++++++++++++++++++++++++)",
        R"(\n This program was written by the KORVANE program ZEPLA )",
        R"(\n as described in the Information file\n '%t')", driver::kInformationFile, " ", " ",
        0, 0, 0.0f, 0.0f, err);
  MAIN_CHECK(err);
  KQTO(R"(\n This run of the ZEPLA-generated program)", err);
  MAIN_CHECK(err);
  CapabilityInputs c;
  c.NEQDO = m.NEQDO;
  c.NSYSCD = h.bpnf3(4);
  c.NSYSFL = h.bpnf3(1);
  c.NDSPDO = m.NDSPDO;
  c.NWRDO = m.NWRDO;
  c.NASRDO = m.NASRDO;
  c.NUMTR = JVINC5::NUMTR;
  c.DOWR = o.DOWR;
  c.EQFOK = h.equations_file();
  c.DOSIM = o.DOSIM;
  c.HASCLS = m.HASCLS;
  c.SVION = o.SVION;
  capability_report(c, err);
  MAIN_CHECK(err);
  KQTO(R"(\n++++++++++++++++++++++++++++++++++++++++++++++++++)", err);
  MAIN_CHECK(err);

  keep_read_data_files(m.NUMFL);
  // (The check of outputs named twice is made by ZVONDF, once the method
  // is settled and before it opens any output.)
  OutputsMade made;
  if (m.CMFON) {
    made.simulation = o.DOSIM;
    made.displays = o.DODSP;
    made.equations = o.DOEQ;
    made.final_updates = o.DOUD;
    made.sui = o.SAVSUI;
    made.svi = o.SVION;
    made.closure = o.DOSIM || m.HASCLS;
    made.data_files = m.NUMFL;
    made.gragg_step_versions = h.bpnf1(13) != 0;
  }

  SetupInputs in;
  in.DOEQ = o.DOEQ;
  in.DODSP = o.DODSP;
  in.DOSIM = o.DOSIM;
  in.E2KFLG = driver::NZSPIL;
  in.WRSVI = o.SVION;
  in.CMPLFL = m.CPAPRQ;
  in.CPNOAC = o.CPNOAC;
  in.NSUBTO = s.NSUBTO;
  in.DSPWID = o.DSPWID;
  in.IDLINE = driver::kIdentification;
  in.AXTUN = m.AXTUN;
  in.NDEBG = ZVDEBG::kSize;
  in.DEBG = ZVDEBG::table();
  in.OUTPUTS = m.CMFON ? &made : nullptr;
  in.OPTIONS = &o;
  m.method.NSUBIN = o.NSUBIN;
  ZVONDF(in, m.method, m.accuracy, m.files, err);
  MAIN_CHECK(err);
  // Without a simulation and without an Equations file to write, the file
  // options cleared the equations flag: the run builds no equations.
  o.DOEQ = m.files.DOEQ;
  s.METHOD = m.method.METHOD;
  s.NMSOL = m.method.NSOL;
  for (int k = 0; k < 3; ++k) s.MSTSL[k] = m.method.MSTSL[k];
  s.EXTRAP = m.method.EXTRAP;
  s.NSUBIN = m.method.NSUBIN;
  s.AUTOAC = m.accuracy.AUTACC;
  s.OLDEQF = m.files.USEEXS;
  s.XTRAWN = m.files.UDCFLG;
  s.EWKUN = m.files.EWKOPN ? m.files.EWKUN : 0;
  // The method saved for the complementarity runs.
  m.SVMETH = s.METHOD;
  m.SVNMSL = s.NMSOL;
  for (int k = 0; k < 3; ++k) m.SVMSTS[k] = k < s.NMSOL ? s.MSTSL[k] : 0;
  s.AUTOSV = s.AUTOAC;
  // The same for ZVCPPR, which restores them for the accurate run.
  CPRUNW::SVMETH = s.METHOD;
  CPRUNW::SVNMSO = s.NMSOL;
  for (int k = 0; k < 3; ++k) CPRUNW::SVMSTS[k] = m.SVMSTS[k];
  CPRUNW::SVAUTO = s.AUTOAC ? 1 : 0;

  if (JVINC5::NUMIG > h.NUMIG0 && s.OLDEQF) {
    KQTO1(R"(\n Using existing BCV file is not compatible with\n%s)",
          " extra ZEPLA-like statements on Command file.", 0, err);
    MAIN_CHECK(err);
    err.assign("E-BCV and extra statements not compatible");
    error_exit(false, true, err);
  }
  // (Without a Command file no test is announced.)
  say_range_tests_not_made(m.accuracy, o.DOSIM && m.CMFON, o.DOUD, s.NMSOL, s.NSUBIN, err);
  MAIN_CHECK(err);
  // A run whose Command file asks for levels results ("(Will put levels
  // results on Solution file.)" echoed) is told when it cannot have them:
  // that had been the last word on them, and the file held none.  (The
  // option is on by default: a run that did not ask is told nothing.)
  bool any_levels = false;
  const int64_t nv = std::min<int64_t>(h.variables(), m.tables.vc.VCLV.size());
  for (int32_t v = 1; v <= nv; ++v) any_levels = any_levels || m.tables.vc.VCLV(v) != 0;
  if (o.LEVASK && o.LEVOUT && m.LEVCAL) {
    const char* why = !o.DOSIM      ? " this run does no simulation"
                      : !any_levels ? " no variable of this model has levels values"
                      : !eq(o.SSLOPT, "n") ? " the Command file asks for individual solutions (SSL)"
                                           : nullptr;
    if (why != nullptr) {
      KQTO1(R"(\n Levels results will not be available since\n%s.)", why, 0, err);
      MAIN_CHECK(err);
    }
  }
  m.LEVCAL = m.LEVCAL && o.DOSIM && eq(o.SSLOPT, "n");
  if (m.LEVCAL) {
    m.LEVCAL = any_levels;
    if (m.LEVCAL && s.OLDEQF) {
      if (o.LEVOUT) {
        KQTO1(R"(\n Levels results will not be available since are\n%s.)",
              " starting from existing Equations and BCV files", 0, err);
        MAIN_CHECK(err);
      }
      m.LEVCAL = false;
    }
  }
  if (!o.DOSIM) m.CPAPRQ = false;

  // The model's data files.
  BindSettings& b = m.bind;
  b.SIMUL = h.second_simulation();
  b.MULTI = h.multi_step();
  // The run's own writes flag (NWR clears it): without writes the new data
  // files are neither named nor created.
  b.WRITES = o.DOWR;
  b.TERMD = h.bpnf1(10) != 0;
  b.EXTIF = h.bpnf1(11) != 0;
  b.FIDATA = h.bpnf1(12) != 0;
  b.STEPV = h.bpnf1(13) != 0;
  b.UPDATES = o.DOUPD;
  b.FINAL = o.DOUD;
  b.FROMEQ = s.OLDEQF;
  b.NMSOL = s.NMSOL;
  for (int k = 0; k < 3; ++k) b.MSTSL[k] = s.MSTSL[k];
  b.METHOD = s.METHOD;
  b.NSUBI = s.NSUBIN;
  b.AUTOACC = s.AUTOAC;
  b.SUPOPT = o.SUPOPT.first();
  b.IDENT = driver::kIdentification;
  b.SAVEFI = o.SAVSUI;
  b.LATER.clear();
  if (o.DOSIM && m.CMFON) {
    if (s.NSUBTO > 0) {
      FileName sbt;
      const bool named = subtotal_file_name(m.files.SLNNAME, sbt, err);
      MAIN_CHECK(err);
      if (named) b.LATER.emplace_back(sbt.trimmed(), "the subtotal work file");
    }
    if (m.files.UDCFLG) {
      FileName stem = m.files.UDCNAME;
      KQOMSF(stem, ".udc", err);
      MAIN_CHECK(err);
      for (int32_t p = 1; p <= s.NMSOL; ++p)
        b.LATER.emplace_back(stem.trimmed() + ".uc" + std::to_string(p + 4), "a temporary file of the UDC file");
    }
    // (Written at the closure point and kept: an intermediate version of
    // their name would be refused only after the solutions before it.)
    if (o.SVION) b.LATER.emplace_back(o.SVINAM.trimmed(), "the Set/Variable Information file");
    if (o.CIFON) b.LATER.emplace_back(o.CIFNAM.trimmed(), "the Closure Information file");
  }
  ZVOADF(m.NUMFL, b, m.data, m.files.NFILES, err);
  MAIN_CHECK(err);
  ZVNTDS(JVINC5::MMNFL, m.NUMFL, JVINC5::AFN, JVINC5::FLLNAM, JVINC5::FLTYP,
         m.files.DSPOPN ? m.files.DSPUN : 0, m.files.DSPNAME, m.files.DSPNLEN, err);
  MAIN_CHECK(err);
  ZVSNZ(true, m.MMNZ0, m.MMNZ10, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
        KQCM::CMEN.view(), KQCM::NCM, err);
  MAIN_CHECK(err);
  ZVIRWA();

  // Every variable is needed by the equations at the start; no READ has a
  // state yet.
  m.VNEED.allocate(1, {std::max(1, h.variables())});
  if (o.DOEQ)
    for (int32_t v = 1; v <= h.variables(); ++v) m.VNEED(v).assign("y");
  m.RDSTAT.allocate(1, {catalogue::kCapRead});
  m.RDTEXT.allocate(70, {catalogue::kCapRead});

  // The run state of the loops from the options and the method.
  s.DOEQ = o.DOEQ;
  s.DOSIM = o.DOSIM;
  s.EQONLY = o.EQONLY;
  s.NEWTON = o.NEWTON;
  s.CPUREP = o.CPUREP;
  s.CPAPRX = o.CPAPRX;
  s.CPNOAC = o.CPNOAC;
  s.CPAPRQ = m.CPAPRQ;
}

// The words of the BCV start, the extra statements and the levels of a
// pass (driver/pass_extras.hpp).
void bind_pass_extras(ModelState& m, const ExitWords& x, RunState& s, PassExtras& pe) {
  static TransferFiles files;
  static TransferStatements transfers;
  const RunOptions& o = RUNOPT;
  pe.HASXTR = m.HASXTR == 1 && x.EXSOPN;
  pe.EXSUN = x.EXSUN;
  pe.HASCLS = m.HASCLS;
  pe.HASSHK = m.HASSHK;
  pe.HASRSH = m.HASRSH;
  pe.SVION = o.SVION;
  pe.CIFON = o.CIFON;
  pe.DOWR = o.DOWR;
  pe.DOUD = o.DOUD;
  pe.LEVCAL = m.LEVCAL;
  pe.LOWMEM = m.head.low_memory();
  pe.NUMFL = m.NUMFL;
  pe.du = &m.data;
  pe.EXTIF = m.bind.EXTIF;
  pe.stepversions = o.DOUPD;
  pe.debug6 = ZVDEBG::DEBG[6 - 1] != 0;
  pe.NELUSE = &m.NELUSE;
  pe.check_names = o.ZPSTYL;
  bind_transfer_tables(m.tables.rd, files, transfers);
  pe.files = &files;
  pe.transfers = &transfers;
  pe.FLNTRU = Arr<int32_t>(JVINC5::FLNTRU.data(), JVINC5::FLNTRU.shape());
  pe.vc = &m.tables.vc;
  pe.BCVUN = m.files.BCVUN;
  s.LSTSKD = m.LSTSKD;
  s.LSTSNO = m.LSTSNO;
  s.LSTWKD = m.LSTWKD;
  s.LSTWNO = m.LSTWNO;
}

// ZVFNLV at the end of the run: the levels after the simulation and their
// change (LEVRES columns 2 and 3) and PSTLEV, from the cumulative results.
void final_levels(ModelState& m, Chr err) {
  const VariableTables& vc = m.tables.vc;
  std::vector<int32_t> size(static_cast<size_t>(std::max(vc.NUMVC, 1)), 0);
  int64_t components = 0;
  for (int32_t v = 1; v <= vc.NUMVC; ++v) {
    int64_t n = 1;
    for (int32_t k = 1; k <= vc.VNIN(v); ++k) n *= JVINC5::SSZ(vc.VSTN(vc.VSTNST(v) + k - 1));
    if (n < 0 || n > INT32_MAX) {
      internal_error("E-Unexpected variable size", "Main Program", err);
      return;
    }
    size[static_cast<size_t>(v - 1)] = static_cast<int32_t>(n);
    if (eq(vc.VCST(v), "c") || eq(vc.VCST(v), "b")) components += n;
  }
  // The results and levels arrays must hold every reported component.
  if (components > JVINC5::ENDSOL.size() || components > JVINC5::LEVOK.size() ||
      components > JVINC5::LEVRES.extent(1) || JVINC5::PRELEV.size() < JVINC5::TLVAL ||
      JVINC5::PSTLEV.size() < JVINC5::TLVAL || JVINC5::PRELEV.size() == 0 ||
      JVINC5::PSTLEV.size() == 0) {
    internal_error("E-Levels arrays too small at the end", "Main Program", err);
    return;
  }
  const LevelsVariables lv{vc.NUMVC, &vc.VCST, size.data(), vc.VCLV.data(), &vc.VCLC};
  ZVFNLV(false, lv, vc.BVTP, JVINC5::ENDSOL.data(), JVINC5::LEVRES, JVINC5::LEVOK,
         JVINC5::PRELEV.data(), JVINC5::PSTLEV.data(), 1.0e10f, err);
}

// The results automatic accuracy kept back to the end of the run: with
// subtotals the vectors of the EN work file (the subtotal columns, then the
// cumulative one) each as its block, else the cumulative results in
// memory as "CUMS".  Sets SLNDON.
void kept_results(ModelState& m, RunState& s, Chr err) {
  constexpr const char* kWho = "Main Program";
  using namespace JVINC5;
  StepColumnTables& t = step_column_tables();
  if (!t.joined || !m.files.SLNOPN || ENDSOL.size() < std::max(MBNCOL, 1)) {
    internal_error("E-Results of the run not available", kWho, err);
    return;
  }
  if (s.NSUBTO > 0) {
    if (!m.files.ENOPN) {
      internal_error("E - ENSUN not open", kWho, err);
      return;
    }
    KQREW(m.files.ENSUN, err);
    if (isfatal(err)) return;
    Text<4> tagwork;
    for (int32_t k = 1; k <= s.NSUBTO + 1; ++k) {
      int32_t n = 0;
      R1R1BD(m.files.ENSUN, MBNCOL, "MBNCOL", &ENDSOL(1), 1, n, "    ", tagwork, err);
      if (isfatal(err)) return;
      if (n != ZPCOL) {
        internal_error("E-Unexpected length of an EN work file vector", kWho, err);
        return;
      }
      write_column_results(t, k <= s.NSUBTO ? k + 1 : 1, s, err);
      if (isfatal(err)) return;
    }
  } else {
    write_column_results(t, 1, s, err);
    if (isfatal(err)) return;
  }
  m.ends.SLNDON = true;
  m.ends.SLNCUM = true;
}

// The callees of the results at the end of a run that simulated.
struct ProgramRunResults : RunResultsCalls {
  ModelState& m;
  const RunState& s;
  const PassExtras& pe;
  ProgramRunResults(ModelState& model, const RunState& state, const PassExtras& extras)
      : m(model), s(state), pe(extras) {}
  void kept_results(RunState& st, Chr err) override { qm::kept_results(m, st, err); }
  void variable_types(Chr err) override {
    if (!m.files.SLNOPN) return;
    write_variable_types(m, err);
  }
  void udc_files(Chr err) override {
    const CoefficientViews c = coefficient_views(m);
    const BcvTables t = bcv_tables(m);
    const SlcExtraTables x{&JVINC5::STLB};
    ZVWACV("zv", "w", "top", m.files.UDCUN, s.KMSTSL, s.KSINT, c, t, x, JVINC5::SSZ, m.files,
           m.ends, m.files.MMRLR, s.ECHO1, JVCOMP::NUMCP, s.CPACCR, err);
    if (isfatal(err)) return;
    if (m.files.AVCFLG) {
      ZVWACV("zv", "w", "top", m.files.AVCUN, s.KMSTSL, s.KSINT, c, t, x, JVINC5::SSZ, m.files,
             m.ends, m.files.MMRLR, s.ECHO1, JVCOMP::NUMCP, s.CPACCR, err);
      if (isfatal(err)) return;
    }
    ZVWUDC(m.files, m.ends, 3, s.NMSOL, Arr<const int32_t>(s.MSTSL, 3), s.METHOD,
           ZVSACC::RQFIG, t, c, kLmmres, kLmmfig, Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize),
           err);
  }
  void accuracy_summary(RunState& st, Chr err) override {
    StepColumnTables& t = step_column_tables();
    if (!t.joined) {
      internal_error("E-Results of the run not available", "Main Program", err);
      return;
    }
    Array<int32_t> codes, figs;
    codes.allocate({kLmmres});
    figs.allocate({Dim(0, kLmmfig)});
    ZVWOAS(m.files.SLXUN, m.files.XACFLG, st.NMSOL, st.AUTOAC, t.res, JVINC5::MBNCOL,
           JVINC5::VNFGA, kLmmres, codes.view(), kLmmfig, figs.view(), err);
  }
  void final_levels(Chr err) override { qm::final_levels(m, err); }
  void levels_blocks(Chr err) override {
    if (!m.files.SLNOPN) {
      internal_error("E-Levels results not available", "Main Program", err);
      return;
    }
    StepColumnTables& t = step_column_tables();
    t.retained.TCNLST = step_solve_tables().keep.cum.T;
    write_levels_results(t, pe.LVFLAG, err);
  }
  // The states at the end of the simulation (pre- against post-simulation
  // levels) and the "$CPINFO" arrays on the SLC file.
  void complementarity_end(Chr err) override {
    EnvironmentSetup* env = program_pass_services().env;
    if (env == nullptr) return internal_error("E-Complementarity tables not set up", "Main Program", err);
    complementarity_end_check(m, *env, s, err);
  }
};

// The callees of the last steps of the end of the run.
struct ProgramRunEnd : RunEndCalls {
  ModelState& m;
  const RunState& s;
  ExitWords& x;
  bool earlystop;
  ProgramRunEnd(ModelState& model, const RunState& state, ExitWords& words, bool early)
      : m(model), s(state), x(words), earlystop(early) {}
  void close_files(Chr err) override {
    // A final updated version that the run claimed but never wrote (a run
    // that stops after its closure) goes before the run's own files close.
    remove_unwritten_updates(m.data);
    close_own_files(m, s, err, earlystop);
    close_extra_file(x, err);
  }
  void warn_equations(Chr err) override { FXRENS(step_words::NBDEQT, err); }
  void memory_report(Chr err) override {
    float mb = 0;
    KQHMEM("at the end", mb, err);
  }
  void origin(Chr err) override {
    if (!x.LOGSET) KQLFRP(err);
    PERETM("Main Program", err);
  }
};

// The end of the run: after the last subinterval of a simulation (SIMEND)
// its results first; then, where the early ends join, the CPU report, the
// advice on the equation store, the singular-system warning, the program's
// own files, the warning on equations not well satisfied, the stop.
// earlystop: the run ends right after its closure.
[[noreturn]] void end_of_run(ModelState& m, RunState& s, ExitWords& x, const PassExtras& pe,
                              bool earlystop, Chr err) {
  platform::hold_interrupts();
  // A run that set up no shocks (it ended after its closure, or simulated
  // nothing) still has its Display file waiting beside an existing file,
  // or its log named on the command line over one.
  place_waiting_files(m.files.DSPOPN ? m.files.DSPUN : 0, err);
  MAIN_CHECK(err);
  if (s.SIMEND) {
    ProgramRunResults results{m, s, pe};
    RunResultsWords rw;
    rw.LEVCAL = m.LEVCAL;
    rw.LEVOUT = RUNOPT.LEVOUT;
    rw.NUMCP = JVCOMP::NUMCP;
    run_results(s, rw, results, err);
    MAIN_CHECK(err);
    // The last subinterval's accuracy reports and the accuracy summary of
    // the whole simulation are on the XAC file: the closing keeps it.  Not
    // after modified equations of a structurally singular system: the run
    // became one Euler step, and the file holds its heading alone.
    m.ends.XACDON = !s.SNGMOD;
    m.ends.XACNIL = s.SNGMOD;
  }
  float now = 0;
  KQCPU(now, err);
  MAIN_CHECK(err);
  if (s.CPUREP) {
    KQTOG("t", 0, R"( [Total CPU is %r seconds.])", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
          now - s.RUNCPU, 0.0f, err);
    MAIN_CHECK(err);
  }
  if (s.DOSIM && earlystop) {
    // (A run that ended after its closure, given up at the prompts say,
    // needed no store: the advice below was "MMNZ=1 and MMNZ1=1", and
    // nothing said that nothing was simulated.)
    KQTO(R"(\n (No simulation was done: the run ended after its closure.))", err);
    MAIN_CHECK(err);
  } else if (s.DOSIM) {
    KQTO2(R"(\n (Minimum values for successful completion seem to be:)",
          R"(\n   MMNZ=%i and MMNZ1=%i.)\n%s\n%s)", "  (But if you reset these parameters,",
          "   ideally set them a few percent higher.)", step_words::MINNZ, step_words::MINNZ1, err);
    MAIN_CHECK(err);
  }
  // The end-of-run warnings; a warning they leave goes on to the stop.
  ErrText warning;
  if (s.NSUBIN > 1 || s.AUTOAC) {
    const StepColumnTables& t = step_column_tables();
    if (t.joined && JVINC5::ZPCOL >= 0 && JVINC5::MVSINT.size() >= JVINC5::ZPCOL) {
      ZVWMVE(t.NCB, t.cbnames, Arr<const int32_t>(t.cbsize.data(), t.cbsize.shape()),
             JVINC5::ZPCOL, Arr<const int32_t>(JVINC5::MVSINT.data(), JVINC5::MVSINT.shape()),
             warning);
      MAIN_CHECK(warning);
    }
  }
  ZVERWA(err);
  MAIN_CHECK(err);
  if (err.trimmed().empty() && !warning.trimmed().empty()) err.assign(warning);
  if (s.SNGMOD) {
    KQTOG("t", 0, R"(\n \%\% LHS Matrix was structurally singular and have\n%t.)",
          R"(\n  [See section 15.2 of KQD-3.]\n%t)",
          R"(\n  Keep this in mind when looking at the simulation\n%t\n)",
          "   modified the equations in order to solve the model",
          "  Check the LOG file to see the details.", "   results and updated data.", 0, 0, 0.0f,
          0.0f, err);
    MAIN_CHECK(err);
  }
  ProgramRunEnd calls{m, s, x, earlystop};
  RunEndWords w;
  w.DOSIM = s.DOSIM;
  w.WARNEQ = RUNOPT.WARNEQ;
  w.MEMREP = ZVDEBG::DEBG[95 - 1] != 0;
  w.SNGMOD = s.SNGMOD;
  close_run(w, calls, err);
  KQSTOP(err);
}

// The run from its start-up to its end, with the error string of the main
// program.
[[noreturn]] void run_program(Chr ERRMES) {
  RunState& s = run_state();
  ExitWords& x = exit_state();
  ModelState& m = model_state();

  ZVIPFL(m.files);
  preset_main_options(RUNOPT);
  s.CPAPPR = s.CPACCR = s.CPSCTL = false;
  s.SNGMOD = false;
  // The solve's run words: no equation warnings yet, the minimum store
  // sizes at 1 (reported at the end of a run that simulates).
  step_words::reset_step_words();

  // The run-control services: defaults, command line, log, Stored-input
  // file.
  KQSTRT(driver::kIdentification, driver::kProgramKind, driver::kProgramVersion, ERRMES);
  MAIN_CHECK(ERRMES);
  // A log file named on the command line has taken over the temporary log.
  if (KQBAS1::LOGCML || KQBAS1::LONCML) {
    x.LOGSET = true;
    RUNOPT.TMPLOG = false;
  }
  KQCPU(s.RUNCPU, ERRMES);
  MAIN_CHECK(ERRMES);

  prepare_model(m, s, x, ERRMES);
  prepare_run(m, s, ERRMES);

  // The temporary log becomes the log file or is deleted.
  KQTLG(RUNOPT.TMPLOG, RUNOPT.KEEPTL, ERRMES);
  MAIN_CHECK(ERRMES);
  x.LOGSET = true;

  // The loops.
  build_statement_run(m);
  MainPhases phases;
  phases.cs = &m.tables.cs;
  phases.NSSMP = m.NSSMP;
  phases.run = &m.run;
  phases.model = &m;
  static PassExtras pass_extras;
  bind_pass_extras(m, x, s, pass_extras);
  phases.extras = &pass_extras;
  EnvironmentSetup envsetup;
  envsetup.tables = &m.tables;
  envsetup.files = &m.files;
  envsetup.modelname = m.files.MODNAM;
  envsetup.version = m.files.VERSN;
  envsetup.identifier = m.files.MODID;
  phases.env = &envsetup;
  loop_setup(s, RUNOPT.SSLOPT, RUNOPT.SUPOPT);
  phases.NUMVC = m.tables.vc.NUMVC;
  phases.VCNM = &m.tables.vc.VCNM;
  phases.VNEED = &m.VNEED;
  phases.pass.DOUD = RUNOPT.DOUD;
  phases.pass.HASSHK = m.HASSHK;
  phases.pass.AUTOSV = s.AUTOSV;
  phases.pass.SSLOPT = RUNOPT.SSLOPT;
  phases.pass.PNUSE = m.files.PNOPN;
  phases.pass.NEWBCV = m.files.TMPBCV;
  program_pass_services().AXSUN = m.AXSUN;
  program_pass_services().files = &m.files;
  program_pass_services().model = &m;
  program_pass_services().env = &envsetup;
  program_pass_services().extras = &pass_extras;
  s.CURSKD = m.LSTSKD;
  s.CURSNO = m.LSTSNO;
  LoopEnd end = LoopEnd::end_of_run;
  try {
    end = run_loops(s, phases, ZVDEBG::table(), ERRMES);
  } catch (const std::bad_alloc&) {
    // Memory the system would not give to a working table outside the
    // counted ones (the LU's, say): the run ends as when the store cannot
    // grow, with the files it had not finished deleted, once what the loops
    // completed is noted below.
    refused_memory(ERRMES);
    end = LoopEnd::originate;
  }
  // What the loops completed goes to the closing before either way out:
  // a complete results block on the Solution file lets the closing keep
  // it, also when an error follows (the update after extrapolation of the
  // last subinterval comes after the "CUMS" block); a BCV file written at
  // the first pass is complete, so the closing keeps it (or deletes a
  // temporary one as done) instead of as incomplete.
  m.ends.SLNDON = phases.pass.SLNDON;
  m.ends.SLNCUM = m.ends.SLNCUM || phases.pass.CUMDON;
  m.ends.BCVDON = phases.pass.BCVDON;
  // A new LU file opened by the closure stage that has not yet been given
  // the first factors (the run stopped before or while they were written)
  // is incomplete: the closing deletes it.
  const StepSolveTables& solve_tables = step_solve_tables();
  m.ends.SAVELU = envsetup.lutosave && (!solve_tables.joined || solve_tables.newlu != 0);
  m.ends.LUUN = envsetup.saveunit;
  switch (end) {
    case LoopEnd::propagate:
      error_exit(false, false, ERRMES);
    case LoopEnd::originate:
      error_exit(false, true, ERRMES);
    case LoopEnd::internal:
      error_exit(true, true, ERRMES);
    case LoopEnd::end_of_run:
      break;
  }

  end_of_run(m, s, x, pass_extras, phases.CLSTOP, ERRMES);
}

// Memory refused anywhere outside the loops' own handling (the start-up,
// the preparation, the end of the run, a message routine): the report of
// the loops' refusals, then the error exit, which removes the run's
// unfinished files.  Refused during the error exit itself: the fixed end.
[[noreturn]] void refused_memory_exit(Chr err) {
  if (g_exit_begun) refused_memory_stop();
  refused_memory(err);
  error_exit(false, true, err);
}

}  // namespace

void main_program() {
  // Memory for the report and the clean-up of a run that the system
  // refuses memory: given back where the refusal is caught.
  memory::hold_reserve();
  static ErrText ERRMES;
  try {
    run_program(ERRMES);
  } catch (const std::bad_alloc&) {
    try {
      refused_memory_exit(ERRMES);
    } catch (const std::bad_alloc&) {
      refused_memory_stop();
    }
  }
}

}  // namespace qm
