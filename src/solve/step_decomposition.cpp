// The decomposition stage of the step solve.
#include "solve/step_decomposition.hpp"

#include <algorithm>
#include <climits>
#include <vector>

#include "closure/component_lists.hpp"
#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"

#include "files/record_layout.hpp"
#include "model/equation_store.hpp"
#include "runctl/clock.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/memory_limit.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "solve/failure_flags.hpp"
#include "solve/pivot_work_file.hpp"
#include "solve/singular_hook.hpp"
#include "solve/step_words.hpp"
#include "solve/singular_lhs.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "ZVSIM";

bool debug(const DecompositionArgs& a, int32_t k) {
  return a.ctx.DEBG.size() >= k && a.ctx.DEBG(k) == 1;
}

// The size a redo asks for, from what the failed routine knows.  Each redo
// repeats the step's equations and its analysis, and an analysis that
// succeeds in a store too small for the factors is wasted as well, so:
// - after MA48A's -3 its need is only what it had in use when it ran out, a
//   lower bound that says little about the rest of the elimination; but the
//   analysis also knows how many rows and columns it had left, and however
//   it would have gone on, the entries it holds and the factors still to
//   come fit in their product (ma48_shortage): that bound, so that one
//   failed analysis is the last (on the model's matrices it is 1.0 to 2.5
//   times what the factorisation then needs).  Where the machine cannot
//   hold the bound, or it is more than eight times the guess of four times
//   the present store (an analysis that ran short early, with most of the
//   matrix left, knows little), the bound as far as half of what the
//   machine can still give reaches, and at least that guess: a loose bound
//   is still nearer the need than a guess that falls short, and each
//   analysis that falls short costs a whole analysis (bench-xl's first
//   bound was 1.9 times the need, the guess a quarter of it); a store
//   larger than the run uses costs only the pages it touches, and the
//   other half is left to the rest of the run.  With nothing known of the
//   machine, the guess;
// - after MA48B's -3 its need is the whole need of the factorisation (it
//   goes on counting after the shortage): that need and a sixteenth more,
//   since the analysis in the larger store may switch to full processing a
//   few columns earlier or later (bench-l: 221.0 million at a store of 150
//   million, 223.0 million at 250 million);
// - after MA28AX's shortages, at least half as much again as the present
//   store.
enum class Shortage { ma48a, ma48b, ma28 };

// Whether the store can grow from `present` to `want` entries in the
// machine's memory (the three arrays of the equation store).
bool holds(int64_t want, int64_t present) {
  return memory::can_take(store_bytes(want, want) - store_bytes(present, present));
}

// The largest store the run can grow to from `present` with half of what
// the machine can still give the tables; 0 when nothing is known of it.
int64_t half_of_spare(int64_t present) {
  const int64_t m = memory::machine_bytes();
  if (m == memory::kUnknown) return 0;
  const int64_t spare = m - memory::held_bytes();
  return spare <= 0 ? 0 : present + spare / 2 / store_bytes(1, 1);
}

int32_t grown(int32_t need, int32_t present, Shortage who, int64_t bound = 0) {
  int64_t want = need;
  switch (who) {
    case Shortage::ma48a: {
      const int64_t guess = 4 * static_cast<int64_t>(present);
      int64_t to = guess;
      if (bound > 0 && bound <= 8 * guess && holds(bound, present)) {
        to = bound;
      } else if (bound > guess) {
        to = std::max(guess, std::min(bound, half_of_spare(present)));
      }
      want = std::max<int64_t>(need, to);
      break;
    }
    case Shortage::ma48b: want = static_cast<int64_t>(need) + need / 16; break;
    case Shortage::ma28: want = std::max<int64_t>(need, (static_cast<int64_t>(present) * 3 + 1) / 2); break;
  }
  return static_cast<int32_t>(std::min<int64_t>(want, INT32_MAX));
}

void raise_minimum(int32_t mmnz, int32_t mmnz1) {
  step_words::MINNZ = std::max(step_words::MINNZ, mmnz);
  step_words::MINNZ1 = std::max(step_words::MINNZ1, mmnz1);
}

// The store is too small: record the sizes (the Part's figures raise the
// minimum sizes, the request grows geometrically) and tell the caller.
void ask_for_more(const DecompositionArgs& a, DecompositionWords& w, int32_t nwmnz,
                  int32_t nwmnz1, Shortage who) {
  raise_minimum(nwmnz, nwmnz1);
  w.NWMNZ = grown(nwmnz, a.s.MMNZ(), who);
  w.NWMNZ1 = grown(nwmnz1, a.s.MMNZ1(), who);
  w.storage_small = 1;
}

float cpu(Chr err) {
  float t = 0.0f;
  KQCPU(t, err);
  return t;
}

void cpu_line(const DecompositionArgs& a, CChr text, float t0, Chr err) {
  if (a.ctx.cpu == 0) return;
  const float t1 = cpu(err);
  if (isfatal(err)) return;
  KQTOG("t", 0, text, R"(\x)", R"(\x)", " ", " ", " ", 0, 0, t1 - t0, 0.0f, err);
}

void reuse_failed_notes(CChr flagtext, int32_t flag, CChr tail, Chr err) {
  KQTOG("t", 0, flagtext, R"(\x)", R"(\x)", "pivots unsuccessful", " ", " ", flag, 0, 0.0f, 0.0f,
        err);
  if (isfatal(err)) return;
  KQTO2(R"( (Although reusing pivots was unsuccessful, we can %s)", tail, "continue the",
        "from scratch", 0, 0, err);
}

// Positions in the store of the copy of the LHS (MA28 family).
int32_t copy_size(const DecompositionArgs& a) { return a.s.MMNZ1() - a.LHSCST + 1; }

void restore_from_copy(const DecompositionArgs& a, int32_t NZ) {
  for (int32_t k = 1; k <= NZ; ++k) {
    a.s.EQCOEF(k) = a.s.EQCOEF(a.LHSCST + k - 1);
    a.s.EQCOL(k) = a.s.EQCOL(a.LHSCST + k - 1);
    a.s.EQROW(k) = a.s.EQROW(a.LHSRST + k - 1);
  }
}

void refresh_copy(const DecompositionArgs& a, int32_t NZ) {
  for (int32_t k = 1; k <= NZ; ++k) {
    a.s.EQCOEF(a.LHSCST + k - 1) = a.s.EQCOEF(k);
    a.s.EQCOL(a.LHSCST + k - 1) = a.s.EQCOL(k);
    a.s.EQROW(a.LHSRST + k - 1) = a.s.EQROW(k);
  }
}

// Whether the pivots of a fresh decomposition go to the pivot work file.
bool keep_pivots(const DecompositionArgs& a) {
  return a.ctx.reuse_on != 0 || (a.ctx.step == 1 && a.ctx.pass == 1 && a.autoacc != 0);
}

pwk::SectionExtras extras(const DecompositionArgs& a) {
  pwk::SectionExtras x;
  x.values = a.ctx.step == 1 && a.ctx.pass == 1 && a.autoacc != 0 && a.REDO1 == 0;
  x.scaled = x.values && a.SCALEQ != 0;
  x.RSCAL = a.RSCAL;
  x.CSCAL = a.CSCAL;
  return x;
}

void write_ma48_pivots(const DecompositionArgs& a, DecompositionWords& w, int32_t NZ, Chr err) {
  const int32_t unit = a.ctx.unit;
  // With reuse the analysis made the sections ZVSIM3 opened (the step-1
  // ones at step 1 of pass 1, and at the first solving call of the run).
  const bool first = a.ctx.reuse_on != 0 ? a.ctx.step1_sections != 0 : a.ctx.step == 1;
  if (a.ctx.reuse_on == 0) {
    records::rewind(unit);
    pwk::write_header(unit, "PIV1", kWho, err);
  } else {
    pwk::position_after(unit, first ? "PIV1" : "PIV2", kWho, err);
  }
  if (isfatal(err)) return;
  const int32_t row1 = a.s.EQROW(1);
  const pwk::SectionExtras x = extras(a);
  pwk::write_ma48_section(unit, a.N, a.INFO(4), NZ, a.s.EQCOEF, a.s.EQROW, a.s.EQCOL, a.s.IKEEP1,
                          x, kWho, err);
  if (isfatal(err)) return;
  // The entry count a redone subinterval reads this first-step section
  // back with (without pivot reuse nothing else records it).
  if (x.values) w.NZ1 = NZ;
  if (a.s.EQROW(1) != row1) {
    KQTO2(R"(\n \%\% An internal error has occurred. This seems to\n%s)",
          R"(\n  We suggest that you rerun this again, not reusing\n%s)",
          "  be caused by a compiler bug.",
          R"(  pivots. [That is, put "NRP = YES ;" in your Command file.])", 0, 0, err);
    if (isfatal(err)) return;
    return error_return(R"(E-Try "NRP = YES ;")", kWho, err);
  }
  if (first) {
    w.pivname = "PIV1";
    pwk::write_header(unit, "LH2 ", kWho, err);
  } else {
    w.pivname = "PIV2";
  }
}

void write_ma28_pivots(const DecompositionArgs& a, DecompositionWords& w, Chr err) {
  const int32_t unit = a.ctx.unit;
  // Nothing kept yet ("????": the first solving call of "path"): the
  // step-1 section, as at step 1.
  if (a.ctx.step == 1 || eq(w.pivname, "????")) {
    records::rewind(unit);
    pwk::write_header(unit, "PIV1", kWho, err);
    w.pivname = "PIV1";
  } else {
    pwk::position_after(unit, "PIV2", kWho, err);
    w.pivname = "PIV2";
  }
  if (isfatal(err)) return;
  const pwk::SectionExtras x = extras(a);
  const int32_t K = x.values && a.refine_or_warn != 0 ? copy_size(a) : 0;
  pwk::write_ma28_section(unit, a.N, MA28LU::LUPOS, a.s.EQCOEF, a.s.EQCOL, a.s.EQROW, a.s.IKEEP1,
                          x, K, kWho, err);
  if (isfatal(err)) return;
  if (eq(w.pivname, "PIV1")) pwk::write_header(unit, "PIV2", kWho, err);
}

// Outcome of one pass of the decomposition loop.
enum class Pass { done, storage, error, singular, reuse_failed };

// Reopens the old-LHS check file "zvxxx.olh" (debug option 54); false
// with "E-OLH not reopened" when it cannot be opened.
bool reopen_olh(int32_t& u, Chr err) {
  KQUNIT("new", u, err);
  if (failed(err, kWho)) return false;
  bool ok = false;
  OPFLPN(u, "zvxxx.olh", "old", "unformatted", ok, err);
  if (failed(err, kWho)) return false;
  if (!ok) {
    KQUNIT("end", u, err);
    internal_error("E-OLH not reopened", kWho, err);
    return false;
  }
  return true;
}

void delete_olh(int32_t u, Chr err) {
  CLFILE(u, "delete", err);
  if (failed(err, kWho)) return;
  KQUNIT("end", u, err);
  (void)failed(err, kWho);
}

// After a failed reuse, once the entries are rebuilt and sorted (M of
// them, COLPTR): the new matrix kept in "zvxxx.olh" is read above them
// (values and rows from M + 1, its column pointers into IKEEP1) and every
// rebuilt entry must be found in it with the same value.
void compare_with_olh(const DecompositionArgs& a, int32_t M, Chr err) {
  const int32_t N = a.N;
  const LhsArrays& s = a.s;
  int32_t u = 0;
  if (!reopen_olh(u, err)) return;
  Text<4> tagwork;
  int32_t nval = 0, nrow = 0, nptr = 0;
  R1R1BD(u, s.MMNZ1(), "MMNZ1", s.EQCOEF.data(), M + 1, nval, "    ", tagwork, err);
  if (failed(err, kWho)) return;
  R1I1BD(u, s.MMNZ(), "MMNZ", s.EQROW.data(), M + 1, nrow, "    ", tagwork, err);
  if (failed(err, kWho)) return;
  TSTEQI(nval, nrow, "E 1 121", err);
  if (failed(err, kWho)) return;
  R1I1BD(u, static_cast<int32_t>(s.IKEEP1.size()), "DKEEP1", s.IKEEP1.data(), 1, nptr, "    ",
         tagwork, err);
  if (failed(err, kWho)) return;
  TSTEQI(nptr, N, "E 1 122", err);
  if (failed(err, kWho)) return;
  s.IKEEP1(N + 1) = nval + 1;
  delete_olh(u, err);
  if (isfatal(err)) return;
  ZVCSP(N, M, s.EQCOEF, s.EQROW, s.COLPTR, nval, Arr<float>(s.EQCOEF.at(M + 1), nval),
        Arr<int32_t>(s.EQROW.at(M + 1), nval), s.IKEEP1, err);
  (void)failed(err, kWho);
}

// Debug option 2 after MA28AX: the rows at which the diagonal blocks end
// (IKEEP1(N+i) < 1 for i < N, and N), as many as MC23B counted.
void ma28_block_ends(const DecompositionArgs& a, Chr err) {
  const int32_t N = a.N;
  std::vector<int32_t> ends;  // debugging output only
  for (int32_t i = 1; i <= N - 1; ++i)
    if (a.s.IKEEP1(N + i) < 1) ends.push_back(i);
  ends.push_back(N);
  const int32_t n = static_cast<int32_t>(ends.size());
  TSTEQI(n, MC23B::NUMBLK, "E 1 163", err);
  if (failed(err, kWho)) return;
  KQTO(" Diag blocks end at rows: ", err);
  if (isfatal(err)) return;
  PRCMP(0, n, Arr<const int32_t>(ends.data(), n), n, 0, 79, err);
  (void)failed(err, kWho);
}

Pass ma28_pass(DecompositionArgs& a, DecompositionWords& w, int32_t& afresh, int32_t& NZ,
               int32_t& rank, Chr err) {
  const int32_t N = a.N;
  const int32_t C = copy_size(a);
  const int32_t CR = a.s.MMNZ() - a.LHSRST + 1;
  int32_t IFLAG = 0;
  float t0 = cpu(err);
  if (isfatal(err)) return Pass::error;
  if (afresh == 0) {
    int32_t K = 0;
    pwk::read_ma28_section(a.ctx.unit, w.pivname, N, MA28LU::LUPOS, a.s.EQCOEF, a.s.EQCOL,
                           a.s.EQROW, a.s.IKEEP1, pwk::SectionExtras{}, false, K, kWho, err);
    if (isfatal(err)) return Pass::error;
    if (debug(a, 3)) {
      KQTO1(R"(\n (Pivot info read from '%s', ready for MA28B.))", w.pivname, 0, err);
      if (isfatal(err)) return Pass::error;
    }
    KQTO(" (Calculating the LU decomposition reusing pivots.)", err);
    if (isfatal(err)) return Pass::error;
    MA28BX(N, NZ, a.s.EQCOEF, a.LHSCST - 1, Arr<const int32_t>(a.s.EQROW.at(a.LHSRST), NZ),
           Arr<const int32_t>(a.s.EQCOL.at(a.LHSCST), NZ), a.s.EQCOL, Arr<const int32_t>(a.s.IKEEP1.data(), a.s.IKEEP1.shape()), a.IWW, a.SIMRW,
           IFLAG, err);
    if (failed(err, kWho)) return Pass::error;
    if (IFLAG == 0) {
      if (C != CR) return internal_error("E-MINIRN,MINICN problem 0", kWho, err), Pass::error;
      raise_minimum(C + MA28F::MINIRN, C + MA28F::MINICN);
      if (debug(a, 8)) {
        KQTOG("t", 0, R"( ("Growth" estimate from MA28B is %r.))", R"(\x)", R"(\x)", " ", " ", " ",
              0, 0, a.SIMRW(1), 0.0f, err);
        if (isfatal(err)) return Pass::error;
      }
      cpu_line(a, " [CPU time for MA28B is %r seconds.]", t0, err);
      return isfatal(err) ? Pass::error : Pass::done;
    }
    reuse_failed_notes(R"( (For information only - reusing %s. IFLAG = %i.))", IFLAG,
                       R"(\n  simulation by recomputing the LU decomposition %s.))", err);
    if (isfatal(err)) return Pass::error;
    restore_from_copy(a, NZ);
    afresh = 1;  // what follows is a fresh decomposition
  }
  MA28AX(N, NZ, a.s.EQCOEF, a.LHSCST - 1, a.s.EQROW, a.LHSRST - 1, a.s.EQCOL, a.U, a.s.IKEEP1,
         a.IWW, a.SIMRW, IFLAG, err);
  if (failed(err, kWho)) return Pass::error;
  if (C != CR) return internal_error("E-MINIRN,MINICN problem 1", kWho, err), Pass::error;
  raise_minimum(C + MA28F::MINIRN, C + MA28F::MINICN);
  if (debug(a, 8)) {
    KQTOG("t", 0, R"( ("Growth" estimate from MA28A is %r.))", R"(\x)", R"(\x)", " ", " ", " ", 0,
          0, a.SIMRW(1), 0.0f, err);
    if (isfatal(err)) return Pass::error;
  }
  cpu_line(a, " [CPU time for MA28A is %r seconds.]", t0, err);
  if (isfatal(err)) return Pass::error;
  // -14: duplicated entries were summed and the matrix factorised.
  if (IFLAG == 0 || IFLAG == -14) return Pass::done;
  if (C != CR) return internal_error("E-MINIRN,MINICN problem 2", kWho, err), Pass::error;
  MA28F::MINIRN += C;
  MA28F::MINICN += C;
  if (IFLAG <= -3 && IFLAG >= -7 && a.redo_allowed != 0) {
    int32_t nw = MA28F::MINIRN, nw1 = MA28F::MINICN;
    if (IFLAG == -7) {
      nw = N + a.s.MMNZ();
      nw1 = N + a.s.MMNZ1();
    } else if (IFLAG == -5) {
      nw = MA28F::MINICN;
    }
    if (nw1 > a.s.MMNZ1() || nw > a.s.MMNZ()) {
      ask_for_more(a, w, nw, nw1, Shortage::ma28);
      return Pass::storage;
    }
    return internal_error("E-NWMNZ,NWMNZ1 problem", kWho, err), Pass::error;
  }
  FXIFLG("zv", "ma28a", IFLAG, a.INFO, "m", a.s.MMNZ1(), "MMNZ1 declared in main program",
         a.s.MMNZ(), "MMNZ declared in the main program", MA28F::MINICN, MA28F::MINIRN, err);
  if (IFLAG == -1) {
    rank = MC23B::STRRNK;
    return Pass::singular;
  }
  if (failed(err, kWho)) return Pass::error;
  return Pass::done;
}

// singular: the factorisation is to report the matrix numerically
// singular (solve/singular_hook.hpp).
Pass ma48_pass(DecompositionArgs& a, DecompositionWords& w, int32_t afresh, int32_t& NZ,
               int32_t& rank, bool& analysed, bool singular, Chr err) {
  const int32_t N = a.N;
  a.CNTL(2) = a.U;
  AnalysisInputs in;
  in.afresh = afresh;
  in.redo_allowed = a.redo_allowed;
  in.in_sseqb = 0;
  AnalysisResult out;
  ZVSIM5(a.ctx, in, N, NZ, a.MMNZ48, a.s, a.CNTL, *a.RINFO, a.ICNTL, a.INFO, a.IWW, out,
         w.pivname, err);
  analysed = out.analysis_done != 0;
  if (analysed && a.INFO(1) == -4) {
    rank = a.INFO(10);
    return Pass::singular;
  }
  if (failed(err, kWho)) return Pass::error;
  if (out.stop_now != 0) {
    // ZVSIM5 has raised the minimum sizes; the request grows to what the
    // failed analysis knows to be enough, or geometrically.
    w.NWMNZ = grown(out.NWMNZ, a.s.MMNZ(), Shortage::ma48a, out.store_bound);
    w.NWMNZ1 = grown(out.NWMNZ1, a.s.MMNZ1(), Shortage::ma48a, out.store_bound);
    w.storage_small = 1;
    return Pass::storage;
  }
  const bool reuse = afresh == 0 && !debug(a, 53);
  const int32_t JOB = reuse ? 2 : 1;
  if (reuse) {
    KQTO(" (Calculating the LU decomposition reusing pivots.)", err);
    if (isfatal(err)) return Pass::error;
  }
  const float t0 = cpu(err);
  if (isfatal(err)) return Pass::error;
  MA48B(N, N, NZ, JOB, a.MMNZ48, a.s.EQCOEF, a.s.EQROW, a.s.EQCOL, a.s.IKEEP1, a.CNTL, a.ICNTL,
        a.SIMRW, a.IWW, a.INFO, *a.RINFO);
  raise_minimum(a.INFO(4), a.INFO(4));
  if (singular) {
    a.INFO(1) = 2;
    a.INFO(5) = N - 1;
  }
  if (a.INFO(1) == 0) {
    if (debug(a, 3) && JOB == 2) {
      KQTO("(Reusing pivots successful in MA48B.)", err);
      if (isfatal(err)) return Pass::error;
    }
    if (debug(a, 54) && JOB == 2) {
      int32_t u = 0;
      if (!reopen_olh(u, err)) return Pass::error;
      delete_olh(u, err);
      if (isfatal(err)) return Pass::error;
    }
    if (analysed && !debug(a, 53) && keep_pivots(a)) {
      write_ma48_pivots(a, w, NZ, err);
      if (failed(err, kWho)) return Pass::error;
    }
  } else if (JOB == 2) {
    reuse_failed_notes(R"( (For information only - reusing %s. INFO(1) = %i.))", a.INFO(1),
                       R"(\n  simulation by recomputing the LU decomposition %s.))", err);
    if (isfatal(err)) return Pass::error;
    rebuild_after_failed_reuse(N, NZ, a.s, err);
    if (failed(err, kWho)) return Pass::error;
    if (debug(a, 54)) {
      compare_with_olh(a, NZ, err);
      if (isfatal(err)) return Pass::error;
    }
    return Pass::reuse_failed;
  } else if (a.INFO(1) == -3 && a.redo_allowed != 0) {
    if (a.INFO(4) > a.s.MMNZ1() || a.INFO(4) > a.s.MMNZ()) {
      ask_for_more(a, w, a.INFO(4), a.INFO(4), Shortage::ma48b);
      return Pass::storage;
    }
    return internal_error("E-NWMNZ,NWMNZ1 problem", kWho, err), Pass::error;
  } else {
    FXIFLG("zv", "ma48b", 0, a.INFO, "m", a.s.MMNZ1(), "MMNZ1 declared in the main program",
           a.s.MMNZ(), "MMNZ", 0, 0, err);
    if (!isfatal(err)) err.assign("E--Problem detected in MA48A/MA48B");
    (void)failed(err, kWho);
    return Pass::error;
  }
  cpu_line(a, "  [CPU time for MA48B is %r seconds.]", t0, err);
  return isfatal(err) ? Pass::error : Pass::done;
}

// The notes printed after a decomposition.
void after_decomposition(const DecompositionArgs& a, bool analysed, int32_t afresh, float t0,
                         Chr err) {
  if (a.USE48 == 0) {
    if (debug(a, 3)) {
      KQTOG("t", 0, " Compressions: IRNCP = %i, ICNCP = %i.", R"(\x)", R"(\x)", " ", " ", " ",
            MA28F::IRNCP, MA28F::ICNCP, 0.0f, 0.0f, err);
      if (isfatal(err)) return;
    }
    if (afresh != 0) {
      KQTO2(R"(\n (After LU decomposition by MA28A, the total number of)",
            R"(\n   nonzero entries in the left hand side matrix is %i.))", " ", " ",
            MA28LU::LUPOS(2), 0, err);
      if (isfatal(err)) return;
    }
  } else if (analysed) {
    KQTO1(" (Minimum size of MMNZ and MMNZ1 to %s MA48 is %i.)", "allow LU decomposition by",
          a.INFO(4), err);
    if (isfatal(err)) return;
    raise_minimum(a.INFO(4), a.INFO(4));
  }
  cpu_line(a, " [CPU time for LU decomposition is %r seconds.]", t0, err);
  if (isfatal(err)) return;
  if (debug(a, 2) && a.USE48 == 0 && afresh != 0) {
    ma28_block_ends(a, err);
    if (isfatal(err)) return;
  }
  if (debug(a, 2) && a.USE48 != 0 && analysed) {
    KQTO2(" (Largest non-triangular diag block is of order %i.)",
          R"(\n (Sum of orders of all non-triangular diag blocks is %i.))", " ", " ", a.INFO(7),
          a.INFO(8), err);
    if (isfatal(err)) return;
    KQTO1(" (Number of entries in all non-triangular diag blocks is %i.)", " ", a.INFO(9), err);
  }
}

// The report of a structurally singular LHS and, once, the modified
// system.  Returns true when the loop is to try again.
int structurally_singular(DecompositionArgs& a, int32_t rank, bool& guard, int32_t& NZ,
                           Chr err) {
  const int32_t N = a.N;
  const int32_t D = N - rank;
  ErrText e;  // the report is printed while the error is pending
  KQTOG("t", 0, R"(\n Structural rank is %i. Hence rank deficiency is %i.\n%s)", R"(\x)", R"(\x)",
        "  [See sections 15.1 and 15.2 of KQD-3.]", " ", " ", rank, D, 0.0f, 0.0f, e);
  if (D < 1) return 0;
  CharArray varnames, eqnames;
  varnames.allocate(128, {D});
  eqnames.allocate(128, {D});
  // The i-th unusable row and the column paired with row r.  The MA48
  // analysis leaves them as such.  The MA28 analysis matches rows to
  // columns in a row-wise structure, so it leaves the transpose: the i-th
  // column left unmatched in IWW(5N+i) and, in the completed row
  // permutation IKEEP1(N+c), the row paired with column c.  Its pairs are
  // turned round here (the structural report is rare: the lists are
  // allocated).
  std::vector<int32_t> rows28, colmap28;
  if (a.USE48 == 0) {
    rows28.assign(static_cast<size_t>(D), 0);
    colmap28.assign(static_cast<size_t>(N), 0);
    for (int32_t i = 1; i <= D; ++i) {
      const int32_t c = a.IWW(5 * N + i);
      const int32_t r = c >= 1 && c <= N ? a.s.IKEEP1(N + c) : 0;
      rows28[static_cast<size_t>(i - 1)] = r;
      if (r >= 1 && r <= N) colmap28[static_cast<size_t>(r - 1)] = c;
    }
  }
  Arr<int32_t> rows = a.USE48 != 0 ? Arr<int32_t>(a.s.IKEEP1.at(5 * N + 1), D)
                                   : Arr<int32_t>(rows28.data(), D);
  Arr<int32_t> colmap = a.USE48 != 0 ? Arr<int32_t>(a.IWW.at(5 * N + 2), N)
                                     : Arr<int32_t>(colmap28.data(), N);
  if (D > 1) {
    e.blank_out();
    KQTOG("t", 0, " If the equations were used to solve for the other",
          R"(\n  %i endogenous variables, then it would not be possible)",
          R"(\n  to solve for the following %i variables.\n%t)", " [See section 15.2 of KQD-3.]",
          " ", " ", rank, D, 0.0f, 0.0f, e);
  }
  int32_t len = 0;
  for (int32_t i = 1; i <= D; ++i) {
    const int32_t r = rows(i);
    const int32_t c = r >= 1 && r <= N ? colmap(r) : 0;
    e.blank_out();
    if (a.vars != nullptr && c >= 1 && c <= N) EQDVLH(c, *a.vars, *a.closure, *a.sets, varnames(i), len, e);
    e.blank_out();
    if (D == 1) {
      KQTOG("t", 0, R"(\n If the equations were used to solve for the other)",
            R"(\n  %i endogenous variables, then it would not be possible)",
            R"(\n  to solve for variable "%t".\n%t\n)", varnames(i), " [See section 15.2 of KQD-3.]",
            " ", rank, 0, 0.0f, 0.0f, e);
    } else {
      KQTO1("   %t", varnames(i), 0, e);
    }
  }
  if (D > 1) {
    e.blank_out();
    KQTO1(R"(\n The following %i equations would not be used.)", " ", D, e);
  }
  for (int32_t i = 1; i <= D; ++i) {
    e.blank_out();
    if (a.eqs != nullptr) KQEQN0(rows(i), *a.sets, *a.eqs, eqnames(i), len, e);
    e.blank_out();
    if (D == 1)
      KQTO1(R"( Equation "%t" would not be used.\n)", eqnames(i), 0, e);
    else
      KQTO1("  %t ", eqnames(i), 0, e);
  }
  if (D > 1) {
    e.blank_out();
    KQTO(" ", e);
  }
  if (a.first_attempt == 0) return 0;
  if (guard) {
    err.blank_out();
    internal_error("E-Structurally singular again", kWho, err);
    return -1;
  }
  if (a.solve_modified == 0) {
    e.blank_out();
    KQTOG("t", 0, R"(\n \%\% LHS Matrix is structurally singular. If you would)",
          R"(\n  like this program to attempt to solve modified)",
          R"(\n  equations, put the statement\n%t\n%t.\n%t\n)",
          R"(   "structurally singular solve modified equations = yes ;")",
          "  into your Command file and run again", " [See section 15.2 of KQD-3.]", 0, 0, 0.0f,
          0.0f, e);
    return 0;
  }
  // The MA28 routines have overwritten the entries: take them from the copy.
  if (a.USE48 == 0) {
    if (a.LHSCST > a.s.MMNZ1()) return 0;
    restore_from_copy(a, NZ);
  }
  err.blank_out();
  ZVSING(a.s.MMNZ(), a.s.EQCOEF, a.s.EQROW, a.s.EQCOL, a.slnunit, N, a.RHS, 0.0f, NZ, eqnames,
         varnames, a.s.COLPTR, D, rows, colmap, static_cast<int32_t>(a.ctx.DEBG.size()),
         a.ctx.DEBG, err);
  if (isfatal(err)) return 0;
  if (a.USE48 == 0) {
    TSTLEI(NZ, copy_size(a), "E 1 164", err);
    if (isfatal(err)) return 0;
    refresh_copy(a, NZ);
  }
  guard = true;
  a.SNGMOD = 1;
  a.altered_rows.clear();
  for (int32_t i = 1; i <= D; ++i) a.altered_rows.push_back(rows(i));
  a.method.METHOD.assign("euler");
  *a.method.nsteps = 1;
  *a.method.npasses = 1;
  *a.method.nsubint = 1;
  *a.method.autoacc = 0;
  *a.method.EQNZ = NZ;
  a.autoacc = 0;
  KQTO2(R"(\n Have modified the %i equations above and will now\n%t.)",
        R"(\n Hopefully the solution to this modified system will\n%t.)",
        "  attempt to solve the modified system", "  assist you to find the cause of the singularity",
        D, 0, err);
  if (isfatal(err)) return 0;
  KQTO(R"(\n [See section 15.2 of KQD-3.]\n)", err);
  return isfatal(err) ? 0 : 1;
}

}  // namespace

void lhs_store_layout(int32_t USE48, int32_t refine_or_warn, int32_t NZ, const LhsArrays& s,
                      int32_t& LHSCST, int32_t& LHSRST, Chr err) {
  LHSCST = 1;
  LHSRST = 1;
  if (USE48 != 0) return;
  if (refine_or_warn == 0) {
    LHSCST = s.MMNZ1() + 1;
    LHSRST = s.MMNZ() + 1;
    return;
  }
  if (s.MMNZ() > s.MMNZ1()) return internal_error("E-MMNZ,MMNZ1 problem", kWho, err);
  INCPAR(2 * NZ, s.MMNZ(), "MMNZ", err);
  if (failed(err, kWho)) return;
  LHSCST = s.MMNZ1() - NZ + 1;
  LHSRST = s.MMNZ() - NZ + 1;
  for (int32_t k = 1; k <= NZ; ++k) {
    s.EQCOEF(LHSCST + k - 1) = s.EQCOEF(k);
    s.EQCOL(LHSCST + k - 1) = s.EQCOL(k);
    s.EQROW(LHSRST + k - 1) = s.EQROW(k);
  }
}

void set_ma48_controls(const DecompositionArgs& a) {
  MA48I(a.CNTL, a.ICNTL);
  const bool d49 = debug(a, 49), d50 = debug(a, 50);
  if (!d49 && !d50) return;
  // The log as it is now (a log named on the command line may be made after
  // the set-up of the step solve).
  Text<1> mode;
  int32_t unit = 0;
  ErrText own;
  KQLOG(mode, unit, own);
  if (isfatal(own) || unit <= 0 || (mode.first() != 'b' && mode.first() != 'l')) return;
  a.ICNTL(1) = unit;
  a.ICNTL(2) = unit;
  a.ICNTL(3) = d50 ? 4 : 3;
}

void decompose_step(DecompositionArgs& a, DecompositionWords& w, int32_t& NZ, Chr err) {
  w.storage_small = 0;
  bool guard = false;
  a.ctx.reuse_failed = 0;
  const bool singular = a.USE48 != 0 && solve_hook::take_singular(a.ctx.step);
  for (;;) {  // the reuse decision
    int32_t afresh = 1;
    if (a.USE48 != 0) {
      ZVSIM3(a.ctx, a.N, NZ, w.NZold, w.NZ1, a.s, afresh, w.lhsname, err);
      a.ctx.step1_sections = eq(w.lhsname, "LH1 ") ? 1 : 0;
    } else {
      int32_t lastpos = 0;
      ZVSIM4(a.ctx, a.LHSCST, a.s.MMNZ1(), afresh, MA28LU::LUPOS, lastpos, w.pivname, err);
    }
    if (failed(err, kWho)) return;
    for (;;) {  // the decomposition loop
      const float t0 = cpu(err);
      if (failed(err, kWho)) return;
      KQTO(R"(\n (Calculating the LU decomposition.))", err);
      if (failed(err, kWho)) return;
      if (a.autoacc != 0) {
        KQTOG("t", 0, " [Completed %r %t. Subint %i will do %r.]", R"(\x)", R"(\x)",
              "percent of the whole sim", " ", " ", a.subint, 0,
              static_cast<float>(100.0 * a.FRDONE), static_cast<float>(100.0 * a.FRSUBI), err);
        if (failed(err, kWho)) return;
      }
      int32_t rank = 0;
      bool analysed = false;
      const Pass p = a.USE48 != 0 ? ma48_pass(a, w, afresh, NZ, rank, analysed, singular, err)
                                  : ma28_pass(a, w, afresh, NZ, rank, err);
      if (p == Pass::error || p == Pass::storage) return;
      if (p == Pass::reuse_failed) {
        a.ctx.reuse_failed = 1;
        break;
      }
      if (p == Pass::singular) {
        const int next = structurally_singular(a, rank, guard, NZ, err);
        if (next == 1) {
          afresh = 1;
          continue;
        }
        if (next == 0) (void)failed(err, kWho);
        return;
      }
      if (a.USE48 == 0 && afresh != 0 && keep_pivots(a)) {
        write_ma28_pivots(a, w, err);
        if (failed(err, kWho)) return;
      }
      after_decomposition(a, a.USE48 != 0 ? analysed : true, a.USE48 != 0 ? 1 : afresh, t0, err);
      (void)failed(err, kWho);
      return;
    }
  }
}

}  // namespace qm
