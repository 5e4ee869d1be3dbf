// ZVSIM: the step solve driver.
#include "solve/step_solve.hpp"

#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "closure/complementarity_runs.hpp"
#include "closure/environment_file.hpp"
#include "closure/pointer_blocks.hpp"
#include "closure/rhs_shocks.hpp"
#include "closure/shock_partition.hpp"
#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "output/equations_file.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/messages.hpp"
#include "solve/lhs_scaling.hpp"
#include "solve/lu_file.hpp"
#include "solve/lu_file_match.hpp"
#include "solve/mc20a.hpp"
#include "solve/pivot_work_file.hpp"
#include "solve/rhs_solve.hpp"
#include "solve/step_words.hpp"
#include "sparse/ma28.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "ZVSIM";
constexpr int32_t kDCVCSN = 118;

bool debug(const StepSolveArgs& a, int32_t k) {
  return a.d.ctx.DEBG.size() >= k && a.d.ctx.DEBG(k) == 1;
}

// The argument-set lists of the condensed variables.
void condensed_argument_lists(StepSolveArgs& a, Chr err) {
  int32_t nv = 0, ns = 0, pos = 0;
  for (int32_t v = 1; v <= a.NVAR; ++v) {
    const int32_t n = a.VNIN(v);
    if (a.VCST(v) == 'c') {
      a.CVNARG(++nv) = n;
      for (int32_t k = 1; k <= n; ++k) {
        if (ns >= kDCVCSN) return internal_error("E-DCVCSN error", kWho, err);
        a.CVSETS(++ns) = a.VSTN(pos + k);
      }
    }
    pos += n;
  }
}

void scale_and_lay_out(StepSolveArgs& a, int32_t NZ, Chr err);

// The LHS of a computed step: counts, the sort by columns, the checks, the
// scaling and the layout for the decomposition.
void prepare_lhs(StepSolveArgs& a, bool first_of_run, int32_t& NZ, Chr err) {
  DecompositionArgs& d = a.d;
  const int32_t N = d.N;
  NZ = *a.EQNZ;
  if (a.EQCOMP == 0) {
    // Equations from a file: the columns over every component reduced to
    // the endogenous ones, with the counts and the checks of empty rows
    // and columns.
    FXFLHM("zv", *a.tables, N, d.s.EQCOEF, d.s.EQROW, d.s.EQCOL, NZ, d.s.COLPTR, a.ROWPTR, a.POS,
           err);
    if (failed(err, kWho)) return;
    scale_and_lay_out(a, NZ, err);
    return;
  }
  if (first_of_run) {
    KQTO1(R"(\n  (Total number of endogenous variables is %i.))", " ", N, err);
    if (failed(err, kWho)) return;
  }
  KQTO2("  (Total number of nonzero entries ", R"(\n   in the left hand side matrix is %i.))", " ",
        " ", NZ, 0, err);
  if (failed(err, kWho)) return;
  // The checks below need every entry's column: a store the organiser
  // sorted has them only in COLPTR (the sort leaves EQCOL zero), whichever
  // routines factorise it and whether pivots are reused or not.
  if (a.sorted != 0 || (d.USE48 != 0 && (d.ctx.reuse_on != 0 || d.autoacc != 0))) {
    if (a.sorted == 0) MC20A(N, NZ, d.s.EQCOEF, d.s.EQROW, d.s.COLPTR, d.s.EQCOL, 0);
    d.s.COLPTR(N + 1) = NZ + 1;
    for (int32_t j = 1; j <= N; ++j)
      for (int32_t k = d.s.COLPTR(j); k < d.s.COLPTR(j + 1); ++k) d.s.EQCOL(k) = j;
  }
  LhsFindings found;
  EQRCZ2(N, N, "lhs", NZ, d.s.EQCOEF, d.s.EQROW, d.s.EQCOL, *a.tables, a.ROWPTR, d.s.COLPTR, found,
         err);
  if (failed(err, kWho)) return;
  if (found.empty_row || found.empty_col) {
    KQTO1(R"(\n  The LHS Matrix (see section 2.13.2 of KQD-1)\n   %t)",
          "must be structurally singular, because", 0, err);
    if (failed(err, kWho)) return;
    KQTO("   at least one row or column contains no entries.", err);
    if (failed(err, kWho)) return;
    KQTO1("  See above for detailed information about which row(s)%t", " and/or column(s).", 0,
          err);
    if (failed(err, kWho)) return;
    return error_return("E-One row or column of LHS Matrix has no entries", kWho, err);
  }
  scale_and_lay_out(a, NZ, err);
}

// The scaling (when asked) and the layout of the store for the
// decomposition.
void scale_and_lay_out(StepSolveArgs& a, int32_t NZ, Chr err) {
  DecompositionArgs& d = a.d;
  const int32_t N = d.N;
  if (a.d.SCALEQ != 0) {
    ZVSIM2(static_cast<int32_t>(d.ctx.DEBG.size()), d.ctx.DEBG, a.MMNROW, N, NZ, d.ctx.step,
           d.ctx.pass, d.ctx.subinterval, d.RSCAL, d.CSCAL, d.s.EQCOEF, d.s.EQROW, d.s.EQCOL,
           d.SIMRW, err);
    if (failed(err, kWho)) return;
  }
  lhs_store_layout(d.USE48, a.IROPT != 0 || a.EQWOPT != 0 ? 1 : 0, NZ, d.s, d.LHSCST, d.LHSRST,
                   err);
  (void)failed(err, kWho);
}

LuArrays lu_arrays(const StepSolveArgs& a) {
  LuArrays x;
  x.A = a.d.s.EQCOEF;
  x.ICN = a.d.s.EQCOL;
  x.IRN = a.d.s.EQROW;
  x.KEEP = a.d.s.IKEEP1;
  x.RSCAL = a.d.RSCAL;
  x.CSCAL = a.d.CSCAL;
  x.MMNZ1 = a.d.s.MMNZ1();
  x.MMNZ48 = a.d.MMNZ48;
  x.DKEEP1 = static_cast<int32_t>(a.d.s.IKEEP1.size());
  x.MMNROW = a.MMNROW;
  return x;
}

// The decomposition of an old LU file: storage, the factors, the checks of
// family and scaling.  Returns false when the store is too small.
bool from_lu_file(StepSolveArgs& a, StepSolveState& st, int32_t NZ, Chr err) {
  DecompositionArgs& d = a.d;
  if (a.USOEBC == 0) {
    internal_error("E-Expect USOEBC true for FXRNLU", kWho, err);
    return true;
  }
  int32_t family = 0, S = 0;
  FXRNLU(a.oldlu, d.N, NZ, family, S, err);
  if (failed(err, kWho)) return true;
  const bool copy = d.LHSCST <= d.s.MMNZ1();
  int32_t nw = 0, nw1 = 0;
  bool shortage = false;
  if (family == 0 && !copy) {
    step_words::MINNZ1 = std::max(step_words::MINNZ1, S);
    if (d.s.MMNZ1() <= S) shortage = true, nw1 = S, nw = d.s.MMNZ();
  } else if (family == 0) {
    const int32_t C = d.s.MMNZ1() - d.LHSCST + 1;
    if (C != d.s.MMNZ() - d.LHSRST + 1) {
      internal_error("E-LHSRST,LHSCST,MMNZ/1 problem", kWho, err);
      return true;
    }
    step_words::MINNZ1 = std::max(step_words::MINNZ1, S + C);
    if (d.s.MMNZ1() < S + C) shortage = true, nw1 = S + C, nw = d.s.MMNZ();
  } else {
    step_words::MINNZ = std::max(step_words::MINNZ, S);
    step_words::MINNZ1 = std::max(step_words::MINNZ1, S);
    if (d.s.MMNZ1() < S || d.s.MMNZ() < S) shortage = true, nw = nw1 = S;
  }
  if (shortage) {
    st.dec.NWMNZ = nw;
    st.dec.NWMNZ1 = nw1;
    st.dec.storage_small = 1;
    return false;
  }
  // The run's own LHS is kept for the comparison with the matrix of the
  // file's factors (an MA48 file), or with the product the factors give (an
  // MA28 file, which keeps no matrix): the file's arrays take its place in
  // the store.
  const bool compare = d.USE48 != 0 && family != 0;
  const bool multiply_out = d.USE48 == 0 && family == 0;
  OwnLhs own;
  if (compare || multiply_out) {
    own = keep_own_lhs(d.N, NZ, Arr<const float>(d.s.EQCOEF.data(), NZ), Arr<const int32_t>(d.s.EQROW.data(), NZ),
                       Arr<const int32_t>(d.s.EQCOL.data(), NZ), d.SCALEQ != 0,
                       Arr<const float>(d.RSCAL.data(), d.N), Arr<const float>(d.CSCAL.data(), d.N));
  }
  int32_t scaled = 0;
  FXRLU(a.oldlu, "all", d.N, MA28LU::LUPOS, lu_arrays(a), copy ? d.LHSCST - 1 : d.s.MMNZ1(), NZ,
        family, scaled, err);
  if (failed(err, kWho)) return true;
  if (compare) {
    const int64_t differ =
        entries_not_in_lu_file(own, Arr<const float>(d.s.EQCOEF.data(), d.s.EQCOEF.size()),
                               Arr<const int32_t>(d.s.EQROW.data(), d.s.EQROW.size()),
                               Arr<const int32_t>(d.s.IKEEP1.data(), d.s.IKEEP1.size()), scaled != 0,
                               Arr<const float>(d.RSCAL.data(), d.N), Arr<const float>(d.CSCAL.data(), d.N));
    if (differ != 0) {
      lu_file_of_another_lhs(a.oldlu, differ, NZ, "entries", err);
      return true;
    }
    if (!factors_solve_kept_matrix(a.oldlu, d.N, NZ, d.MMNZ48, d.s.EQCOEF, d.s.EQROW, d.s.IKEEP1, d.CNTL, d.ICNTL,
                                   d.U, err))
      return true;
  }
  if (multiply_out) {
    const int64_t differ = ma28_rows_not_of_own_lhs(
        own, Arr<const float>(d.s.EQCOEF.data(), d.s.EQCOEF.size()),
        Arr<const int32_t>(d.s.EQCOL.data(), d.s.EQCOL.size()),
        Arr<const int32_t>(d.s.IKEEP1.data(), d.s.IKEEP1.size()), MA28LU::LUPOS(1), scaled != 0,
        Arr<const float>(d.RSCAL.data(), d.N), Arr<const float>(d.CSCAL.data(), d.N));
    if (differ != 0) {
      lu_file_of_another_lhs(a.oldlu, differ, d.N, "rows", err);
      return true;
    }
  }
  if (family != d.USE48) {
    internal_error("E-Expect LUSE48=USE48", kWho, err);
    return true;
  }
  if (scaled != d.SCALEQ) {
    internal_error("E-Expect LSCLEQ=SCALEQ", kWho, err);
    return true;
  }
  if (d.autoacc == 0) {
    CLFILE(a.oldlu, "keep", err);
    if (failed(err, kWho)) return true;
    *a.USELU = 0;
  }
  if (d.USE48 != 0 && d.ctx.reuse_on != 0) {
    records::rewind(d.ctx.unit);
    for (const char* h : {"LH1 ", "PIV1", "LH2 "}) {
      Text<4> t(h);
      if (records::write(d.ctx.unit, t.data(), 4) != 0) {
        internal_error("E-WRITE ERROR", kWho, err);
        return true;
      }
    }
  }
  return true;
}

// The new LU file after the first decomposition of the run.
void write_new_lu(StepSolveArgs& a, Chr err) {
  DecompositionArgs& d = a.d;
  if (d.USE48 != 0) MA28LU::LUPOS(2) = d.INFO(4);
  FXWLU(a.newlu_unit, d.USE48, d.U, d.N, Arr<const int32_t>(MA28LU::words, 2), lu_arrays(a),
        d.SCALEQ, err);
  if (failed(err, kWho)) return;
  KQIEFN(0, a.newlu_unit, " New LU file is", err);
  if (failed(err, kWho)) return;
  // Kept from now on: no later new file of the run may take its name.
  const std::string saved = unitio::name_of(a.newlu_unit);
  CLFILE(a.newlu_unit, "keep", err);
  if (failed(err, kWho)) return;
  note_kept_output(saved, "the LU file this run saved");
  *a.newlu = 0;
}

// The read-failure lines of a work file named by its unit description.
void work_read_failure(int32_t st, CChr desc, Chr err) {
  if (st == -1 || st == records::kShortRecord) {
    KQTO2(R"(\n  **STOP since end of file reached during)", R"(\n    a read statement from unit %t.)",
          desc, " ", 0, 0, err);
    if (failed(err, kWho)) return;
    return error_return("E--END OF FILE DURING READ", kWho, err);
  }
  KQTO2(R"(\n  **STOP since error during read from unit %t.)", R"(\n     (IOSTAT value is %i.))",
        desc, " ", st, 0, err);
  if (failed(err, kWho)) return;
  error_return("E--READ ERROR", kWho, err);
}

// The pass-1 step-1 LHS kept in the LHS work file, sorted by columns.
void read_kept_lhs(StepSolveArgs& a, Chr err) {
  DecompositionArgs& d = a.d;
  records::rewind(a.lhs_work_unit);
  if (a.STRHNZ > d.s.MMNZ() || a.STRHNZ > d.s.MMNZ1())
    return internal_error("E-STRHNZ exceeds MMNZ", kWho, err);
  if (a.NLCOL < 1 || a.NLCOL + 1 > d.s.COLPTR.size())
    return internal_error("E-NLCOL problem", kWho, err);
  for (int32_t k = 1; k <= a.STRHNZ; ++k) {
    const int32_t st = records::read(
        a.lhs_work_unit, {{&d.s.EQCOEF(k), 4}, {&d.s.EQROW(k), 4}, {&d.s.EQCOL(k), 4}});
    if (st != 0) return work_read_failure(st, "EWKUN", err);
    if (d.s.EQROW(k) < 1 || d.s.EQROW(k) > d.N || d.s.EQCOL(k) < 1 || d.s.EQCOL(k) > a.NLCOL) {
      KQTO2(R"(\n  **STOP since error during read from unit %t.)",
            R"(\n     (Entry %i of the kept LHS is out of range.))", "EWKUN", " ", k, 0, err);
      if (failed(err, kWho)) return;
      return error_return("E--READ ERROR", kWho, err);
    }
  }
  MC20A(a.NLCOL, a.STRHNZ, d.s.EQCOEF, d.s.EQROW, d.s.COLPTR, d.s.EQCOL, 0);
  d.s.COLPTR(a.NLCOL + 1) = a.STRHNZ + 1;
  *a.EQNZ = a.STRHNZ;
}

// The LHS of the run read back from the Equations file in compressed-column
// form: values, rows, column pointers; its counts become N, EQNZ, NLCOL.
void read_equations(StepSolveArgs& a, Chr err) {
  DecompositionArgs& d = a.d;
  KQREW(a.eq_unit, err);
  if (failed(err, kWho)) return;
  EquationCapacities cap;
  cap.mmvar = a.NUMCVC;
  cap.mmcomp = a.MMCOMP;
  cap.mmrow = a.MMNROW;
  cap.mmval = d.s.MMNZ1();
  cap.mmirn = d.s.MMNZ();
  cap.mmcptr = static_cast<int32_t>(d.s.COLPTR.size());
  EquationsRead got;
  got.names = a.eq_names;
  got.sizes = a.eq_sizes;
  got.VAL = d.s.EQCOEF;
  got.ROW = d.s.EQROW;
  got.CPTR = d.s.COLPTR;
  RDEQ4(a.eq_unit, cap, got, err);
  if (failed(err, kWho)) return;
  d.N = got.NROW;
  *a.EQNZ = got.NNZ;
  a.NLCOL = got.NCOL;
  TSTEQI(got.nvar, a.NUMCVC, "E 1 130", err);
  (void)failed(err, kWho);
}

// The closure, the pivot threshold and the pointer blocks read back from
// the shock work file.
void reread_closure(StepSolveArgs& a, Chr err) {
  ClosureReread& c = a.reread;
  const int32_t u = a.shock_unit;
  KQREW(u, err);
  if (failed(err, kWho)) return;
  Text<8> model;
  Text<60> ident;
  int32_t version = 0, nvar = 0;
  RDEN4(u, model, version, ident, static_cast<int32_t>(c.sizes.size()), "NUMCVC", c.MMCOMP,
        "MMCOMP", nvar, *c.names, c.sizes, c.exocounts, c.endcounts, c.MMLIST, "MMLIST", *c.exoT,
        c.exolist, *c.endT, c.endlist, false, err);
  if (failed(err, kWho)) return;
  TSTEQI(nvar, a.NUMCVC, "E 1 210", err);
  if (failed(err, kWho)) return;
  Text<4> work;
  POSFIL(u, "UVAL", work, err);
  if (failed(err, kWho)) return;
  char tag[4] = {' ', ' ', ' ', ' '};
  const int32_t st = records::read(u, {{tag, 4}, {c.U, 4}});
  if (st != 0) return work_read_failure(st, "SWKUN", err);
  Text<4> tagbuf;
  const Arr<const int32_t> sizes(c.sizes.data(), c.sizes.shape());
  RPTRD(u, "SHCK", nvar, sizes, c.shkcounts, *c.shkT, c.MMLIST, "MMLIST", c.shklist, "    ",
        tagbuf, err);
  if (failed(err, kWho)) return;
  RPTRD(u, "CMND", nvar, sizes, c.cndcounts, *c.cndT, c.MMLIST, "MMLIST", c.cndlist, "    ",
        tagbuf, err);
  if (failed(err, kWho)) return;
  if (c.XACFLG != 0) {
    RPTRD(u, "SLXR", nvar, sizes, c.slxcounts, *c.slxT, c.MMLIST, "MMLIST", c.slxlist, "    ",
          tagbuf, err);
    (void)failed(err, kWho);
  }
}

// The shock services' view of the step.
RhsShockArgs rhs_shock_args(StepSolveArgs& a) {
  const DecompositionArgs& d = a.d;
  const StepShockTables& t = a.shk;
  RhsShockArgs x;
  x.reduced = a.EQCOMP != 0 && t.full_mode == 0 ? 1 : 0;
  x.first = t.first;
  x.step = a.ISTEP;
  x.solve = t.solve;
  x.pass = d.ctx.pass;
  x.NMSOL = t.NMSOL;
  x.MSTSL = t.MSTSL;
  x.n = a.NSTEP;
  x.s = d.ctx.subinterval;
  x.S = a.nsubint;
  x.NVAR = t.NVAR;
  x.types = t.types;
  x.names = t.names;
  x.METHOD = d.method.METHOD;
  x.sizes = t.sizes;
  x.swkunit = a.shock_unit;
  x.MMSHK = a.MMSHK;
  x.kind = a.NWTYPE;
  x.autoacc = d.autoacc;
  x.start = t.start;
  x.len = t.len;
  x.DEBG = Arr<const int32_t>(d.ctx.DEBG.data(), d.ctx.DEBG.shape());
  x.MMNCOL = t.MMNCOL;
  x.MBNCOL = a.MBNCOL;
  int64_t ncol = 0;
  for (int32_t v = 1; v <= t.NVAR; ++v) ncol += t.sizes(v);
  x.NCOL = static_cast<int32_t>(ncol);
  x.MMNROW = a.MMNROW;
  x.NROW = d.N;
  x.values = Arr<const float>(d.s.EQCOEF.data(), d.s.EQCOEF.shape());
  x.rows = Arr<const int32_t>(d.s.EQROW.data(), d.s.EQROW.shape());
  x.cols = Arr<const int32_t>(d.s.EQCOL.data(), d.s.EQCOL.shape());
  x.colptr = Arr<const int32_t>(d.s.COLPTR.data(), d.s.COLPTR.shape());
  x.MMLIST = t.MMLIST;
  x.TSHOCK = &a.TSHOCK;
  x.SHOCK = a.SHOCK;
  x.shkcounts = t.shkcounts;
  x.SHLST = t.SHLST;
  x.CUMCOL = a.CUMCOL;
  x.MSTSOL = a.MSTSOL;
  x.POS1 = t.POS1;
  x.POS2 = t.POS2;
  x.MMSBT = a.MMSBT;
  x.NSUBTO = a.NSUBTO;
  x.SHENV = t.SHENV;
  return x;
}

// The right-hand sides of the first step's shocks taken whole in one Euler
// step into WHOLE, formed from the shocked columns' entries in the store
// (a step assembled with every column), before the step's own.
void whole_shock_rhs(StepSolveArgs& a, Chr err) {
  RhsShockArgs one = rhs_shock_args(a);
  one.solve = 0;  // (the planned shares check that the shocks can be partitioned)
  one.n = 1;
  one.s = 1;
  one.S = 1;
  one.NMSOL = 1;
  one.autoacc = 0;
  one.METHOD = CChr("euler");
  one.DEBG = Arr<const int32_t>();  // (its listings are the step's own)
  const int32_t approx = CPRUNW::CPCASE;  // (nor the approximate run's share)
  CPRUNW::CPCASE = 0;
  ZVSIM1(one, err);
  CPRUNW::CPCASE = approx;
  if (failed(err, kWho)) return;
  for (int32_t j = 0; j <= a.NSUBTO; ++j)
    for (int32_t i = 1; i <= a.d.N; ++i) a.WHOLE(i, j) = a.CUMCOL(i, j);
}

// The modified system's right-hand sides: those of the shocks taken whole
// (the run is now that one Euler step), zero in the modified equations in
// every solution column (the solve copies the columns into its own
// right-hand side, so the modification's clearing of that one does not
// reach them).
void modified_rows_rhs(StepSolveArgs& a) {
  const int32_t N = a.d.N;
  for (int32_t j = 0; j <= a.NSUBTO; ++j) {
    if (a.whole != 0)
      for (int32_t i = 1; i <= N; ++i) a.CUMCOL(i, j) = a.WHOLE(i, j);
    for (const int32_t r : a.d.altered_rows)
      if (r >= 1 && r <= N) a.CUMCOL(r, j) = 0.0f;
  }
}

// The first step of a pass: the shock values from the shock work file and
// the shocks of the steps of the pass (with the Newton term for 'c').
void shocks_of_the_pass(StepSolveArgs& a, Chr err) {
  KQREW(a.shock_unit, err);
  if (failed(err, kWho)) return;
  if (a.NWTYPE != 'u' && a.NWTYPE != 'c') return;
  Text<4> work;
  POSFIL(a.shock_unit, CPRUNW::CPVRSL != 0 ? "SHCI" : "SHOC", work, err);
  if (failed(err, kWho)) return;
  int32_t n = 0;
  Text<4> tagwork;
  R1R1BD(a.shock_unit, a.MMSHK, "MMSHK", a.SHOCK.data(), 1, n, "    ", tagwork, err);
  if (failed(err, kWho)) return;
  if (n != a.TSHOCK) {
    KQTO2(R"(
  **STOP since error during read from unit %t.)",
          R"(
     (%i shock values where the closure has TSHOCK.))", "SWKUN", " ", n, 0, err);
    if (failed(err, kWho)) return;
    return error_return("E--READ ERROR", kWho, err);
  }
  const RhsShockArgs x = rhs_shock_args(a);
  ZVPSHK(0, x.step, x.solve, x.n, x.s, x.S, x.NVAR, x.shkcounts, x.types, x.MMSHK, a.TSHOCK,
         a.SHOCK, x.NMSOL, x.MSTSL, x.pass, x.METHOD, *x.names, x.autoacc, x.start, x.len, x.DEBG,
         x.sizes, Arr<const int32_t>(x.SHLST.data(), x.SHLST.shape()), err);
  if (failed(err, kWho)) return;
  if (a.NWTYPE == 'c') {
    ZVNWSH("add", x.NVAR, *x.names, x.shkcounts, x.MMSHK, a.TSHOCK, a.SHOCK, err);
    (void)failed(err, kWho);
  }
}

// The decomposition of step 1 of pass 1 read back from the pivot work file.
void from_pivot_work_file(StepSolveArgs& a, StepSolveState& st, int32_t& NZ, Chr err) {
  DecompositionArgs& d = a.d;
  pwk::SectionExtras x;
  x.values = true;
  x.scaled = d.SCALEQ != 0;
  x.RSCAL = d.RSCAL;
  x.CSCAL = d.CSCAL;
  if (d.USE48 != 0) {
    int32_t NF = 0;
    NZ = st.dec.NZ1;
    pwk::read_ma48_section(d.ctx.unit, "PIV1", d.N, NZ, d.s.EQCOEF, d.s.EQROW, d.s.EQCOL,
                           d.s.IKEEP1, x, NF, kWho, err);
    if (isfatal(err)) return;
    d.LHSCST = d.LHSRST = 1;
    KQTO(" (Read LU decomposition from PWK file.)", err);
    (void)failed(err, kWho);
    return;
  }
  const bool copy = a.IROPT != 0 || a.EQWOPT != 0;
  int32_t K = 0;
  pwk::read_ma28_section(d.ctx.unit, "PIV1", d.N, MA28LU::LUPOS, d.s.EQCOEF, d.s.EQCOL, d.s.EQROW,
                         d.s.IKEEP1, x, copy, K, kWho, err);
  if (isfatal(err)) return;
  KQTO(" (Read LU decomposition from PWK file.)", err);
  if (failed(err, kWho)) return;
  if (copy) {
    NZ = K;
    d.LHSCST = d.s.MMNZ1() - K + 1;
    d.LHSRST = d.s.MMNZ() - K + 1;
    KQTO(" (Read LHS from PWK file.)", err);
    (void)failed(err, kWho);
  } else {
    d.LHSCST = d.s.MMNZ1() + 1;
    d.LHSRST = d.s.MMNZ() + 1;
  }
}

// The opening blocks of the Solution file, with the run's pivot threshold.
void open_solution_file(StepSolveArgs& a, Chr err) {
  const SolutionOpening& o = a.sln;
  if (o.run == nullptr || o.vars == nullptr || o.rep == nullptr || o.cl == nullptr ||
      o.keep == nullptr || o.needed == nullptr)
    return internal_error("E-Solution file set-up missing", kWho, err);
  o.run->U = a.d.U;
  ZVSSIM(*o.run, *o.vars, *o.rep, *o.cl, *o.keep, *o.needed, err);
  (void)failed(err, kWho);
}

// The end of the run: the pivot work file serves the accurate run of a
// complementarity simulation, else it goes unless automatic accuracy may
// still redo a subinterval.
void end_of_run(StepSolveArgs& a, Chr err) {
  DecompositionArgs& d = a.d;
  if (a.last_step_of_run == 0 || d.ctx.reuse_on == 0 || a.pwk_open == nullptr || *a.pwk_open == 0)
    return;
  if (a.approx_run != 0) {
    records::rewind(d.ctx.unit);
  } else if (d.autoacc == 0) {
    CLFILE(d.ctx.unit, "delete", err);
    if (failed(err, kWho)) return;
    *a.pwk_open = 0;
  }
}

}  // namespace

void ZVSIM(StepSolveArgs& a, StepSolveState& st, Chr err) {
  DecompositionArgs& d = a.d;
  const int32_t& N = d.N;  // the Equations file may set it at the first step
  const bool redo = st.dec.storage_small != 0;
  st.dec.storage_small = 0;
  d.SNGMOD = 0;
  d.ctx.not_a_redo = redo ? 0 : 1;
  d.REDO1 = a.REDO1;
  d.refine_or_warn = a.IROPT != 0 || a.EQWOPT != 0 ? 1 : 0;
  const bool first_of_run = d.ctx.step == 1 && d.ctx.pass == 1 && d.ctx.subinterval == 1;
  const bool path = eq(d.method.METHOD.trimmed(), "path");

  // Preparations: the refinement start, the family of an old LU file, the
  // MA48 controls (every call, "path" too), the Newton count.
  MA28H::RFSTRT = 0;
  if (!path && first_of_run && a.USELU != nullptr && *a.USELU != 0) {
    lu_file_family(a.oldlu, d.USE48, d.SCALEQ, err);
    if (isfatal(err)) return;
  }
  if (d.USE48 != 0) set_ma48_controls(d);
  if (!path && d.ctx.subinterval >= 2 && d.autoacc != 0 && a.USELU != nullptr && *a.USELU != 0) {
    // A later subinterval factorises afresh: the LU file is done with.
    CLFILE(a.oldlu, "keep", err);
    if (failed(err, kWho)) return;
    *a.USELU = 0;
  }
  if (!path) st.watch.newtons = a.NWTYPE == 'n' ? st.watch.newtons + 1 : 0;
  if (!path && !first_of_run && a.reread.RDCLOS != 0) {
    reread_closure(a, err);
    if (isfatal(err)) return;
    err.blank_out();  // RPTRD's order warning was reported as it was read
  }
  if (!path && first_of_run && (d.ctx.reuse_on != 0 || d.autoacc != 0)) {
    st.dec.pivname = "????";
    st.dec.lhsname = "????";
  }
  if (!path && d.ctx.reuse_on != 0 && d.ctx.step == 2 &&
      ((d.ctx.pass >= 2 && !eq(st.dec.pivname, "????")) || a.REDO1 != 0)) {
    // Every later pass starts again from the analysis of step 1 of pass 1;
    // so does a redone subinterval, which took its first decomposition
    // from the pivot work file without analysing anything, also when its
    // first step 2 is in a later pass (a first solution of one step).
    st.dec.pivname = "PIV1";
    st.dec.lhsname = "LH1 ";
    st.dec.NZold = st.dec.NZ1;
  }

  if (!path && a.ISTEP == 1 && d.ctx.pass >= 2) {
    // The first-step solutions of the later passes come from the solve of
    // the first step of pass 1.
    for (int32_t j = 0; j <= a.NSUBTO; ++j)
      for (int32_t i = 1; i <= N; ++i) a.CUMCOL(i, j) = a.MSTSOL(i, j, d.ctx.pass);
  } else {
    if (!path) {
      if (first_of_run) {
        INCPAR(N, a.MBNCOL, "MBNCOL", err);
        if (failed(err, kWho)) return;
      }
      condensed_argument_lists(a, err);
      if (isfatal(err)) return;
      const bool pass1_step1 = d.ctx.step == 1 && d.ctx.pass == 1;
      if (pass1_step1 && ((d.ctx.subinterval == 1 && a.USOEBC != 0) || (a.REDO1 != 0 && a.LHSEWK == 0))) {
        read_equations(a, err);
        if (isfatal(err)) return;
      }
      if (a.ISTEP > 1) {
        KQTO2(R"( (There are now %i nonzeros in those parts of\n%s\n)", R"(\x)",
              "   the equations calculated for this step.)", " ", *a.EQNZ, 0, err);
        if (failed(err, kWho)) return;
      }
      step_progress(a.ISTEP, a.NSTEP, a.nsubint, d.ctx.subinterval, err);
      if (isfatal(err)) return;
    }
    if (a.NSBATT == 1 && a.ISTEP == 1 && d.ctx.pass == 1 && a.MMNZAN == 1) {
      // The very first solve of the run; with nothing to solve, or with
      // "path", the call ends here.
      open_solution_file(a, err);
      if (isfatal(err)) return;
      if (a.no_solve != 0 || path) return end_of_run(a, err);
    }
    const bool step11 = d.ctx.step == 1 && d.ctx.pass == 1;
    if (step11 && a.LHSEWK != 0 && a.REDO1 != 0) {
      read_kept_lhs(a, err);
      if (isfatal(err)) return;
    }
    RhsShockArgs rx = rhs_shock_args(a);
    if (a.whole != 0 && rx.reduced == 0) {
      whole_shock_rhs(a, err);
      if (isfatal(err)) return;
    }
    ZVSIM1(rx, err);
    if (failed(err, kWho)) return;
    const bool lu_now = first_of_run && a.USELU != nullptr && *a.USELU != 0;
    const bool from_pwk = !lu_now && step11 && a.REDO1 != 0;
    if (lu_now) st.lu_from_file = 1;
    d.ctx.lu_from_file = st.lu_from_file;
    int32_t NZ = *a.EQNZ;
    if (from_pwk) {
      // The decomposition is read back below; the LHS is not prepared.
    } else {
      // (Also when an old LU file's factors are used without refinement or
      // checks: its count of entries, and its matrix, are compared with the
      // run's reduced LHS, which the Equations file's entries are not.)
      prepare_lhs(a, first_of_run, NZ, err);
      if (isfatal(err)) return;
    }
    if (debug(a, 101) && !from_pwk) {
      const bool copy = d.USE48 == 0 && d.LHSCST <= d.s.MMNZ1();
      lh_write_matrix(st.lh, N, NZ, Arr<const float>(d.s.EQCOEF.data(), d.s.EQCOEF.shape()),
                      Arr<const int32_t>(d.s.EQROW.data(), d.s.EQROW.shape()),
                      Arr<const int32_t>(d.s.EQCOL.data(), d.s.EQCOL.shape()),
                      copy ? d.LHSCST : 1, copy ? d.LHSRST : 1, d.ctx.DEBG);
    }
    if (from_pwk) {
      from_pivot_work_file(a, st, NZ, err);
      if (isfatal(err)) return;
    } else if (lu_now) {
      if (!from_lu_file(a, st, NZ, err)) return;  // store too small
      if (isfatal(err)) return;
    } else {
      decompose_step(d, st.dec, NZ, err);
      if (isfatal(err)) return;
      if (st.dec.storage_small != 0) return;
      *a.EQNZ = NZ;
      if (d.SNGMOD != 0) {
        // The modified system made the run one Euler step of one solution
        // and one subinterval: no first steps of other solutions to solve,
        // and this is the last step of the run.
        a.NPASS = 1;
        a.NSTEP = 1;
        a.nsubint = 1;
        a.last_step_of_run = 1;
        a.approx_run = 0;
        modified_rows_rhs(a);
      }
    }
    if (first_of_run && a.newlu != nullptr && *a.newlu != 0) {
      if (d.SNGMOD != 0) {
        // The factors are the modified system's: a later run would take
        // them for its own LHS's.  The file begun for them goes.
        const std::string begun = unitio::name_of(a.newlu_unit);
        CLFILE(a.newlu_unit, "delete", err);
        if (failed(err, kWho)) return;
        *a.newlu = 0;
        KQTO1(R"(\n (New LU file \b'%t'\b has been deleted:)", begun, 0, err);
        if (isfatal(err)) return;
        KQTO("  its factors would be those of the modified equations.)", err);
      } else {
        write_new_lu(a, err);
      }
      if (isfatal(err)) return;
    }
    if (st.lh.open) lh_write_rhs(st.lh, N, Arr<const float>(a.CUMCOL.at(1, 0), N), d.ctx.DEBG);
    RhsSolveArgs r;
    r.f.N = N;
    r.f.LHSCST = d.LHSCST;
    r.f.NZLHS = NZ;
    r.f.EQCOEF = d.s.EQCOEF;
    r.f.EQCOL = d.s.EQCOL;
    r.f.EQROWL = Arr<int32_t>(d.s.EQROW.at(d.USE48 != 0 ? 1 : std::min(d.LHSRST, d.s.MMNZ())),
                              d.USE48 != 0 ? d.s.MMNZ() : d.s.MMNZ() - std::min(d.LHSRST, d.s.MMNZ()) + 1);
    r.f.IKEEP1 = d.s.IKEEP1;
    r.f.EQWOPT = a.EQWOPT;
    r.f.IROPT = a.IROPT;
    r.f.USE48 = d.USE48;
    r.f.MMNZ48 = d.MMNZ48;
    r.f.IWW = d.IWW;
    r.f.CNTL = d.CNTL;
    r.f.ICNTL = d.ICNTL;
    r.f.ERRS = a.ERRS;
    r.f.INFO = d.INFO;
    r.f.DEBG = d.ctx.DEBG;
    r.w = {a.ITREFR, d.SIMRW, a.ITREFY, a.ITRFDR, a.ITRFAR};
    r.RHS = d.RHS;
    r.CPUOPT = a.CPUOPT;
    r.ISTEP = d.ctx.step;
    r.IPASS = d.ctx.pass;
    r.NPASS = a.NPASS;
    r.SCALEQ = d.SCALEQ;
    r.RSCAL = d.RSCAL;
    r.CSCAL = d.CSCAL;
    r.MMSBT = a.MMSBT;
    r.NSUBTO = a.NSUBTO;
    ErrText warn;
    ZVS3C(r, a.CUMCOL, a.MSTSOL, err);
    if (failed(err, kWho)) return;
    if (iswarning(err)) warn = CChr(err);
    if (st.lh.open) lh_write_solution(st.lh, N, Arr<const float>(a.CUMCOL.at(1, 0), N), d.ctx.DEBG);
    err.assign(warn);
  }

  {
    ErrText w2;
    watch_solution(st.watch, N, Arr<const float>(a.CUMCOL.at(1, 0), N), a.ISTEP, a.NWTYPE,
                   a.loopstep, w2);
    if (failed(w2, kWho)) return err.assign(w2);
    if (iswarning(w2)) err.assign(w2);
  }
  if (a.ISTEP == 1) {
    ErrText w3;
    shocks_of_the_pass(a, w3);
    if (isfatal(w3)) return err.assign(w3);
  }
  end_of_run(a, err);
}

}  // namespace qm
