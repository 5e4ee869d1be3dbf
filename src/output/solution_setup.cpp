// ZVSSIM: the set-up records of the Solution file (see the header).
#include "output/solution_setup.hpp"

#include <algorithm>

#include "closure/command_file_choice.hpp"
#include "closure/component_lists.hpp"
#include "closure/pointer_blocks.hpp"
#include "cmdfile/stored_element_layout.hpp"
#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "output/model_info_blocks.hpp"
#include "output/model_info_select.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"

namespace qm {

namespace {

// Builds the tables of reported variables from the model's variables and the closure, has the user
// or the Command file choose the retained components, and writes these with the description,
// shocks and set tables as one run of blocks. ZVSSIM drives the steps in a fixed order:
// build_reported fills the tables that both choosers index, and the choosers and the description
// fill what write_records then puts out. Errors travel in err, which ZVSSIM tests after each step
// before going on. The one state kept between calls is top_written, which lets the blocks be
// written once until it is reset.
constexpr const char* kWho = "ZVSSIM";
constexpr const char* kTag = "    ";
// Set just before the first record goes out, so an attempt that fails half-way also counts as
// written.
bool top_written = false;

// Rewraps the same data pointer and shape as read-only, so the 1-based bounds stay as they were.
// The view is good only while the storage of a lives.
template <class T>
Arr<const T> cview(Arr<T> a) {
  return Arr<const T>(a.data(), a.shape());
}

// Writes one record from its pieces. A nonzero status goes through both error calls before false
// is returned, so callers just return and leave the test of err to ZVSSIM.
bool put_record(int32_t unit, std::initializer_list<records::CPiece> pieces, Chr err) {
  const int32_t st = records::write(unit, pieces);
  if (st == 0) return true;
  KQWERR(unit, st, err);
  PERETM(kWho, err);
  return false;
}

// Sums counts(1..n); n = 0 gives 0, which choose_retained takes as nothing chosen.
int32_t total(int32_t n, Arr<int32_t> counts) {
  int32_t t = 0;
  for (int32_t i = 1; i <= n; ++i) t += counts(i);
  return t;
}

// Steps 4 and 5: the reported variables with their arguments and counts.
void build_reported(const ModelVariables& v, ReportedVariables& rep, const ClosureAndShocks& cl,
                    Chr err) {
  rep.nrep = 0;
  // Three cursors run at different speeds: off moves over the arguments of every variable, used
  // only over those copied to DBVCSN, ncond only over status "c". With statuses c, s, b and 2, 1,
  // 1 arguments, the third variable has off = 3 and used = 2, so v.args(4) goes to DBVCSN(3).
  int32_t off = 0, used = 0, ncond = 0;
  for (int32_t j = 1; j <= v.nvar; ++j) {
    const char s = (*v.status)(j).first();
    const int32_t na = v.narg(j);
    if (s == 'c' || s == 'b') {
      const int32_t k = ++rep.nrep;
      // Tested before anything is stored in row k, since the tables of rep have mmrep rows.
      if (k > rep.mmrep) {
        internal_error("E-Too many reported variables", kWho, err);
        return;
      }
      (*rep.names)(k).assign((*v.names)(j));
      rep.sizes(k) = v.sizes(j);
      rep.narg(k) = na;
      // The capacity is for the argument lists of all reported variables together, so the running
      // total is tested before the copy.
      if (used + na > rep.mmdbv) {
        internal_error("E-DBVCSN error", kWho, err);
        return;
      }
      for (int32_t a = 1; a <= na; ++a) rep.DBVCSN(used + a) = v.args(off + a);
      used += na;
      if (s == 'c') {
        // The closure tables have a row per condensed variable, not per model variable, so ncond
        // must advance for each "c" and for no other status.
        ++ncond;
        rep.exo(k) = cl.exo(ncond);
        rep.endo(k) = cl.endo(ncond);
        rep.shk(k) = cl.shk(ncond);
      } else {
        rep.exo(k) = 0;
        rep.endo(k) = v.sizes(j);
        rep.shk(k) = 0;
      }
    }
    // Also done for variables that are not reported; otherwise the next variable would pick up
    // their arguments.
    off += na;
  }
}

// The set, element and subset tables of the model (run.sets) in the form
// the component arguments "name(args)" of a choice are read with; the
// variable fields come from the choice's own variables.
ArgumentTables element_tables(const BcvTables& s, CharArray& status, Array<int32_t>& stored) {
  // Fills status and stored from the element tables; an empty ELAD or SSZ is passed as a null
  // pointer.
  lay_out_stored_elements(s.MMNST, s.NUMST, s.ELAD.size() > 0 ? s.ELAD.data() : nullptr,
                          s.SSZ.size() > 0 ? s.SSZ.data() : nullptr, status, stored);
  ArgumentTables a;
  a.MMNST = s.MMNST;
  a.NUMST = s.NUMST;
  a.STNM = s.STNM;
  a.SSZ = s.SSZ.data();
  // The result points into stored and, below, at status, so the caller must keep both alive and
  // unchanged while it uses the tables. ZVSSIM holds them as locals for that reason.
  a.NELEM = stored.data();
  a.STELST = &status;
  a.STTP = s.STTP;
  a.MMEL = s.MMEL;
  a.STEL = s.STEL;
  a.MMNSS = s.MMNSS;
  a.NUMSS = s.NUMSS;
  a.SSLTSN = s.SSLTSN.data();
  a.SSBGSN = s.SSBGSN.data();
  a.SSIOS = s.SSIOS.data();
  a.SSMPST = s.SSMPST.data();
  a.DSSMP = s.MMSSMP;
  a.NSSMP = s.NSSMP;
  a.SSMP = s.SSMP.data();
  return a;
}

// The argument information of the reported variables for their choices:
// each variable's argument count and sets (DBVCSN, variable after
// variable) with the model's set tables.
ChoiceArguments reported_arguments(const ReportedVariables& rep, const ArgumentTables& sets) {
  // The argument lists lie end to end in DBVCSN, so the sum of the counts is the length in use.
  int32_t used = 0;
  for (int32_t k = 1; k <= rep.nrep; ++k) used += rep.narg(k);
  ChoiceArguments c;
  // The upper bound is kept at 1 or more, so that the view has a valid range even with no reported
  // variable or no argument.
  c.nargs = Arr<const int32_t>(rep.narg.data(), {{1, std::max(rep.nrep, 1)}});
  c.argsets = Arr<const int32_t>(rep.DBVCSN.data(), {{1, std::max(used, 1)}});
  c.setnames = sets.STNM;
  c.numsets = sets.NUMST;
  // Only the address is kept: sets must outlive the returned value.
  c.elements = &sets;
  return c;
}

// Step 6: the cumulatively-retained endogenous components.
void choose_retained(bool cmf, bool recovery,
                     const ReportedVariables& rep, const ClosureAndShocks& cl,
                     const ChoiceArguments* args, RetainedChoices& keep, Chr err) {
  // The endogenous components are the pool to choose from; the choice itself goes to keep.cum.
  const ConstChoiceList endo{cview(rep.endo), cl.TNDLST, cl.ENDLST};
  const Arr<const int32_t> sizes = cview(rep.sizes);
  // Leaves on an error, on a choice of at least one component, or on an empty choice that cannot
  // be asked again. Only an interactive run with recovery goes round a second time.
  for (;;) {
    if (cmf) {
      KQTO1(R"(\n CUMULATIVELY-RETAINED ENDOGENOUS\n%s\n)", " --------------------------------",
            0, err);
      if (failed(err, kWho)) return;
      int32_t chosen = 0;
      Text<77> desc;
      CMCHSS("endogenous", "cumulatively-retained endogenous", "a", rep.nrep, *rep.names, sizes,
             endo, endo, cl.MMLIST, keep.cum, chosen, desc, args, err);
    } else {
      int32_t chosen = 0;
      CHSS("endogenous", "cumulatively-retained endogenous", "am1fsLw", rep.nrep, *rep.names,
           sizes, cl.MMLIST, "MMLIST", endo, keep.cum, chosen, 80, args, err);
    }
    if (failed(err, kWho)) return;
    if (total(rep.nrep, keep.cum.COUNTS) > 0) return;
    KQTO1(R"(\n At least one component must be %s)", "cumulatively-retained endogenous.", 0, err);
    if (failed(err, kWho)) return;
    // A Command file cannot answer differently a second time.
    if (!recovery || cmf) {
      error_return("E-Unexpected input in non-recovery mode", kWho, err);
      return;
    }
    KQTO(" Please respond again.", err);
    if (failed(err, kWho)) return;
  }
}

// Step 8: the XAC-retained components.
void choose_xac(const SolutionSetupRun& run, bool cmf, const ReportedVariables& rep,
                const ClosureAndShocks& cl, const ChoiceArguments* args, RetainedChoices& keep,
                Chr err) {
  const ConstChoiceList endo{cview(rep.endo), cl.TNDLST, cl.ENDLST};
  const bool wanted = run.XACFLG || run.AUTACC;
  if (wanted && cmf) {
    // A count equal to the variable's size stands for all its components and needs no list
    // entries, hence the total of 0 beside ENDLST.
    const ConstChoiceList all{cview(rep.sizes), 0, cl.ENDLST};
    int32_t chosen = 0;
    Text<77> desc;
    CMCHSS("all", "XAC-retained", "d", rep.nrep, *rep.names, cview(rep.sizes), all, endo,
           cl.MMLIST, keep.xac, chosen, desc, args, err);
    // The result is not needed because nothing follows; ZVSSIM tests err after the call.
    failed(err, kWho);
    return;
  }
  // Without a Command file the question is asked only when svx is set; otherwise control falls
  // through to the endogenous default.
  if (wanted && run.svx) {
    const ConstChoiceList all{cview(rep.sizes), 0, cl.ENDLST};
    int32_t chosen = 0;
    CHSS("all", "XAC-retained", "am1fsLw", rep.nrep, *rep.names, cview(rep.sizes), cl.MMLIST,
         "MMLIST", all, keep.xac, chosen, 80, args, err);
    failed(err, kWho);
    return;
  }
  // The default: keep.xac is made from the endogenous counts and list. It is also reached when
  // neither XACFLG nor AUTACC is set, but then no total is shown.
  EQPTR(rep.nrep, endo.COUNTS, cl.MMLIST, endo.T, endo.LIST, keep.xac.COUNTS, keep.xac.T,
        keep.xac.LIST, err);
  if (failed(err, kWho)) return;
  if (wanted) {
    KQTO2(R"(\n  Total number (of components) chosen to)", R"(\n   be XAC-retained is %i.\n)",
          " ", " ", total(rep.nrep, keep.xac.COUNTS), 0, err);
    failed(err, kWho);
  }
}

// Step 10: the records.
void write_records(const SolutionSetupRun& run, const ModelVariables& v,
                   const ReportedVariables& rep, ClosureAndShocks& cl, RetainedChoices& keep,
                   Chr err) {
  const int32_t u = run.slnunit;
  // Fixed-width copies, so that the record has its exact lengths whatever the length of the
  // caller's strings: 4 + 8 + 4 + 60 = 76 bytes.
  const Text<8> name(run.modelname);
  const Text<60> ident(run.identifier);
  if (!write_block_header(u, "MODL", kWho, err)) return;
  if (!put_record(u, {{kTag, 4}, {name.data(), 8}, {&run.version, 4}, {ident.data(), 60}}, err))
    return;
  namespace VD = VERBAL_DESCRIPTION;
  if (!write_block_header(u, "VDSC", kWho, err)) return;
  // Takes the lines from the shared description module, so FXVDCF or VBDSC must have filled it
  // before this point.
  WR1C1B(u, VD::MMDESC, VD::DESC, 1, VD::NUMDES, run.mmrlch, kTag, err);
  if (failed(err, kWho)) return;
  WRVARS(u, rep.nrep, rep.nrep, *rep.names, cview(rep.sizes), run.mmrli, run.mmrlch, kTag, err);
  if (failed(err, kWho)) return;
  WRPTR(u, "OREX", kTag, run.mmrli, rep.nrep, rep.nrep, cview(rep.exo), cl.TEXLST, cl.MMLIST,
        cl.EXLST, err);
  if (failed(err, kWho)) return;
  WRPTR(u, "ORND", kTag, run.mmrli, rep.nrep, rep.nrep, cview(rep.endo), cl.TNDLST, cl.MMLIST,
        cl.ENDLST, err);
  if (failed(err, kWho)) return;
  if (!write_block_header(u, "UVAL", kWho, err)) return;
  if (!put_record(u, {{kTag, 4}, {&run.U, 4}}, err)) return;
  WRPTR(u, "SHCK", kTag, run.mmrli, rep.nrep, rep.nrep, cview(rep.shk), cl.TSHLST, cl.MMLIST,
        cl.SHLST, err);
  if (failed(err, kWho)) return;
  // The shock values are fetched again from the work file: rewind, find "SHOC", then read into
  // cl.SHOCK and cl.TSHOCK. This must come before the write below, which uses both.
  if (run.readshocks) {
    KQREW(run.shunit, err);
    if (failed(err, kWho)) return;
    Text<4> work;
    POSFIL(run.shunit, "SHOC", work, err);
    if (failed(err, kWho)) return;
    Text<4> tw;
    R1R1BD(run.shunit, cl.MMSHK, "MMSHK", cl.SHOCK.data(), 1, cl.TSHOCK, kTag, tw, err);
    if (failed(err, kWho)) return;
  }
  // Stands in when SHOCK has no storage, so that the writer still gets a valid pointer and a
  // capacity of 1.
  static const float none = 0.0f;
  // No block header is written first, because these values belong to the "SHCK" block just above;
  // nothing may be put between the two.
  WR1R1B(u, cl.SHOCK.size() > 0 ? static_cast<int32_t>(cl.SHOCK.size()) : 1,
         cl.SHOCK.size() > 0 ? cl.SHOCK.data() : &none, 1, cl.TSHOCK, run.mmrlr, kTag, err);
  if (failed(err, kWho)) return;
  if (!write_block_header(u, "CINA", kWho, err)) return;
  // Exactly two characters and no terminator, matching the piece length of 2. SSL 'n' with two
  // subtotals gives 'b', as both conditions must hold for 'y'.
  const char cina[2] = {run.SSL == 'n' && run.NSUBTO == 0 ? 'y' : 'b', 'n'};
  if (!put_record(u, {{kTag, 4}, {cina, 2}}, err)) return;
  WRPTR(u, "CMND", kTag, run.mmrli, rep.nrep, rep.nrep, cview(keep.cum.COUNTS), keep.cum.T,
        cl.MMLIST, cview(keep.cum.LIST), err);
  if (failed(err, kWho)) return;
  const BcvTables& s = *run.sets;
  WRSTS(u, s.MMNST, s.NUMST, *s.STNM, cview(s.SSZ), *run.STLB, run.mmrli, run.mmrlch, err);
  if (failed(err, kWho)) return;
  WRSTEL(u, s.MMNST, s.NUMST, cview(s.SSZ), cview(s.SZUB), *s.STELST, s.MMEL, *s.STEL, run.mmrlch,
         err);
  if (failed(err, kWho)) return;
  // Covers all nvar variables of the model in table order, unlike "VARS" and the pointer blocks,
  // which have only the nrep reported ones.
  ZVWCVA("b", u, run.axtunit, v.nvar, *v.status, v.narg, v.mmarg, v.args, *v.labels, run.mmrli,
         run.mmrlch, err);
  if (failed(err, kWho)) return;
  WRSSMP(u, s.MMNSS, s.NUMSS, cview(s.SSLTSN), cview(s.SSBGSN), cview(s.SSIOS), cview(s.SSMPST),
         s.MMNST, s.NUMST, *s.STTP, s.MMSSMP, s.NSSMP, cview(s.SSMP), run.mmrli, run.mmrlch, err);
  failed(err, kWho);
}

}  // namespace

// Without this call a second run in the same process would stop at the top_written test in ZVSSIM.
void reset_solution_setup_state() { top_written = false; }

void ZVSSIM(const SolutionSetupRun& run, const ModelVariables& vars, ReportedVariables& rep,
            ClosureAndShocks& cl, RetainedChoices& keep, CharArray& needed, Chr err) {
  // Returns before anything is touched: rep, keep and needed stay as the caller passed them.
  if (run.accurate_run) return;
  if (run.approximate_run && run.CPRDOS) {
    internal_error("E-Expect CPRDOS false here", kWho, err);
    return;
  }
  if (run.SCSHM) {
    internal_error("E-Expect SCSHM false", kWho, err);
    return;
  }
  bool recovery = false, cmf = false;
  KQREC(recovery, err);
  if (failed(err, kWho)) return;
  KQCMDF(cmf, err);
  if (failed(err, kWho)) return;
  build_reported(vars, rep, cl, err);
  if (isfatal(err)) return;
  // Without the model's set tables an entry "name(args)" cannot be read.
  ArgumentTables sets;
  CharArray status;
  Array<int32_t> stored;
  ChoiceArguments arguments;
  // Stays null when there are no set names; the choosers get the null pointer as it is.
  const ChoiceArguments* args = nullptr;
  if (run.sets != nullptr && run.sets->STNM != nullptr) {
    sets = element_tables(*run.sets, status, stored);
    arguments = reported_arguments(rep, sets);
    args = &arguments;
  }
  choose_retained(cmf, recovery, rep, cl, args, keep, err);
  if (isfatal(err)) return;
  // Placed between the two choices because typed answers are read in this order; moving it would
  // make existing input answer the wrong questions.
  if (cmf) FXVDCF(run.method, err);
  else VBDSC(run.method, err);
  if (failed(err, kWho)) return;
  choose_xac(run, cmf, rep, cl, args, keep, err);
  if (isfatal(err)) return;
  // Tested only after the choices, so a second call still rebuilds rep and goes through the
  // choices and the description before it stops, but writes no record.
  if (top_written) {
    internal_error("E-Top of Solution file written twice", kWho, err);
    return;
  }
  top_written = true;
  write_records(run, vars, rep, cl, keep, err);
  if (isfatal(err)) return;
  // Counts the condensed variables afresh, in step with the closure rows as in build_reported. A
  // "c" variable with no endogenous but two shocked components gets "y". needed is filled only
  // once all records are out.
  int32_t ncond = 0;
  for (int32_t j = 1; j <= vars.nvar; ++j) {
    const bool c = (*vars.status)(j).first() == 'c';
    bool y = false;
    if (c) {
      ++ncond;
      y = cl.endo(ncond) > 0 || cl.shk(ncond) > 0;
    }
    needed(j).assign(y ? "y" : "n");
  }
}

}  // namespace qm
