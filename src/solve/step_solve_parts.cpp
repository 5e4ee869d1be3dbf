// The family from an LU file, the progress line, the watch over successive
// solutions, and "model.lh".
#include "solve/step_solve_parts.hpp"

#include <cmath>
#include <vector>

#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"

namespace qm {
namespace {

// Prepares and reports a step's solve, and saves its linear system to a file for debugging. The
// scaling and factor family come from sections looked for in an LU file, with a note printed when
// they differ from the caller's settings. The debug file is built in a fixed order: matrix,
// right-hand side, solution. A DebugLhsFile carries its unit and open flag between these calls,
// and any failed write ends the sequence by clearing that flag, so the later calls do nothing.
constexpr const char* kWho = "ZVSIM";

// Shared exit for failure and for normal completion. The unit number is released even when no file
// was opened on it, and clearing DEBG(101) turns the option off. The local error text keeps
// trouble here from reaching the caller, as the debug file must not stop a run.
void give_up(DebugLhsFile& f, Arr<int32_t> DEBG, bool remove) {
  if (f.open) unitio::close(f.unit, remove);
  f.open = false;
  ErrText e;
  if (f.unit != 0) KQUNIT("end", f.unit, e);
  f.unit = 0;
  DEBG(101) = 0;
}

// Writes n values; on failure the notice with the status, the file deleted.
template <class T>
bool put(DebugLhsFile& f, const T* v, int64_t n, CChr notice, Arr<int32_t> DEBG) {
  // The length is in bytes, so T must be a 4-byte type, as int32_t and float are here.
  const int32_t st = unitio::write_bytes(f.unit, v, n * 4);
  if (st == 0) return true;
  ErrText e;
  KQTO1(notice, " ", st, e);
  give_up(f, DEBG, true);
  return false;
}

}  // namespace

void lu_file_family(int32_t unit, int32_t& USE48, int32_t& SCALEQ, Chr err) {
  Text<4> work;
  bool found = false;
  // Each search starts from a rewound file, so the result does not depend on where the previous
  // search stopped.
  records::rewind(unit);
  PSFILS(unit, "MA48", work, found, err);
  if (failed(err, kWho)) return;
  if (!found) {
    records::rewind(unit);
    PSFILS(unit, "MA28", work, found, err);
    if (failed(err, kWho)) return;
    // (The file is the user's: cut short or damaged, not a fault of the
    // program.)
    if (!found)
      return damaged_file(unit, "LU", "it holds the factors of neither family (no section 'MA48' or 'MA28')",
                          kWho, err);
    // Any nonzero USE48 counts as a request for MA48, so the note appears only when the file
    // overrides the caller's choice. After this the value is exactly 0 or 1.
    if (USE48 != 0) {
      KQTO1(R"(\n %s\n)", "(Will use MA28 routines since the LU file comes from MA28.)", 0, err);
      if (failed(err, kWho)) return;
    }
    USE48 = 0;
  } else {
    if (USE48 == 0) {
      KQTO1(R"(\n %s\n)", "(Will use MA48 routines since the LU file comes from MA48.)", 0, err);
      if (failed(err, kWho)) return;
    }
    USE48 = 1;
  }
  records::rewind(unit);
  PSFILS(unit, "SCAL", work, found, err);
  if (failed(err, kWho)) return;
  if (found && SCALEQ == 0) {
    KQTO1(R"(\n (Will scale the equations since %s.)\n)",
          "this was done when producing the LU file", 0, err);
  } else if (!found && SCALEQ != 0) {
    KQTO1(R"(\n (Will not scale the equations since %s.)\n)",
          "this happened when producing the LU file", 0, err);
  }
  if (failed(err, kWho)) return;
  // Reached only when the note, if there was one, printed without failure; otherwise SCALEQ keeps
  // the caller's value.
  SCALEQ = found ? 1 : 0;
}

void step_progress(int32_t ISTEP, int32_t NSTEP, int32_t nsubint, int32_t subint, Chr err) {
  if (nsubint <= 1) {
    if (ISTEP == 1 && NSTEP == 1)
      KQTO(R"(\n (Beginning a simulation.))", err);
    else
      KQTO2(R"(\n (Beginning pass number %i of a %i-pass simulation.))", R"(\x)", " ", " ", ISTEP,
            NSTEP, err);
  } else {
    // Twelve characters hold any 32-bit integer, the longest being -2147483648 with eleven.
    Text<12> num;
    int32_t len = 0;
    KQPITC(subint, num, len, err);
    if (failed(err, kWho)) return;
    KQTOG("t", 0, R"(\n (Beginning pass number %i of a %i-pass simulation, %s%t.))", R"(\x)",
          R"(\x)", "subinterval ", num, " ", ISTEP, NSTEP, 0.0f, 0.0f, err);
  }
  (void)failed(err, kWho);
}

void watch_solution(SolutionWatch& w, int32_t N, Arr<const float> x, int32_t ISTEP, char NWTYPE,
                    int32_t loopstep, Chr err) {
  // Accumulated in double so that many small terms are not lost to rounding in a long vector;
  // narrowed to float only for printing and comparison.
  double s = 0.0, q = 0.0;
  for (int32_t i = 1; i <= N; ++i) {
    const double v = x(i);
    s += std::fabs(v);
    q += v * v;
  }
  const float sum = static_cast<float>(s);
  const float norm = static_cast<float>(std::sqrt(q));
  if (ISTEP > 1) {
    // A Newton correction is not compared with the previous sum, since it is reported as a
    // correction and not as another pass.
    if (NWTYPE == 'n') {
      KQTO2(R"(\n [Newton correction number %i after %i Euler steps.])", R"(\x)", " ", " ",
            w.newtons, loopstep, err);
      if (failed(err, kWho)) return;
      KQTOG("t", 0, " Sum of absolute values of the endogenous variables",
            R"(\n  for this Newton correction is %r.)", R"(\n The norm of this vector is %r.\n)",
            " ", " ", " ", 0, 0, sum, norm, err);
      // With a previous sum of 10, a sum of 4 or 21 warns, while exactly 5 or 20 does not. After a
      // previous sum of 0, any positive sum warns.
      if (failed(err, kWho)) return;
    } else if (sum < 0.5f * w.prevsum || sum > 2.0f * w.prevsum) {
      KQTO1(R"(\n \%\%WARNING. Variation in endogenous values between this)",
            " ", 0, err);
      if (failed(err, kWho)) return;
      KQTO1(R"(\n   and the previous pass may indicate nonconvergence %s.)", "of the solutions", 0,
            err);
      if (failed(err, kWho)) return;
      KQTOG("t", 0, " Sum of absolute values of the endogenous variables", " on pass %i is %r",
            R"(\n  while this sum was %r on the previous pass.)", " ", " ", " ", ISTEP, 0, sum,
            w.prevsum, err);
      if (failed(err, kWho)) return;
      KQTO("  [See section 12.6.2 of KQD-3 for more information.]", err);
      if (failed(err, kWho)) return;
      // Set after the last print, because those calls use err themselves. The function then
      // carries on, so the sums below are still stored.
      err.assign("W-Variation in solutions between passes");
      KQWRN("in", 1);
    }
  }
  // Stored at the first step and after Newton corrections too, so the next call always compares
  // with the latest completed one. An early return above leaves the old values.
  w.prevsum = sum;
  w.prevnorm = norm;
}

void lh_write_matrix(DebugLhsFile& f, int32_t N, int32_t NZ, Arr<const float> A,
                     Arr<const int32_t> ROW, Arr<const int32_t> COL, int32_t first,
                     int32_t firstrow, Arr<int32_t> DEBG) {
  ErrText e;
  if (f.open) {
    // A redo of the step (the store was too small): the file this run
    // created at the earlier attempt holds a matrix without its right-hand
    // side; it is removed and written afresh.
    unitio::close(f.unit, true);
    f.open = false;
    KQUNIT("end", f.unit, e);
    f.unit = 0;
    // Clears whatever releasing the old unit left, so that the test below sees only the result of
    // getting a new one.
    e.blank_out();
  }
  KQUNIT("new", f.unit, e);
  // The open is tried only with a valid unit. Exclusive creation refuses an existing model.lh, so
  // a user's file is never overwritten.
  if (isfatal(e) ||
      unitio::open(f.unit, "model.lh", unitio::Access::create_excl, unitio::Form::unformatted) != 0) {
    ErrText e2;
    KQTO1(R"(\n \%\% Error opening LH file. Not doing this.\n%s\n)",
          "  [Remember to delete any existing version of MODEL.LH.]", 0, e2);
    // f.open is still false here, so nothing is closed or deleted; only the unit is released and
    // the option cleared.
    return give_up(f, DEBG, false);
  }
  f.open = true;
  // With N = 3 and NZ = 5 the matrix part takes 2 + 3 * 5 = 17 values, or 68 bytes; the right-hand
  // side and solution add 12 bytes each, giving 92.
  const int32_t head[2] = {N, NZ};
  constexpr const char* notice = "Error writing to LH file. (IOSTAT value is %i.)";
  if (!put(f, head, 2, notice, DEBG)) return;
  if (!put(f, A.at(first), NZ, notice, DEBG)) return;
  // Rows have their own starting position, separate from the one shared by values and columns.
  if (!put(f, ROW.at(firstrow), NZ, notice, DEBG)) return;
  if (!put(f, COL.at(first), NZ, notice, DEBG)) return;
  // The matrix is complete on disc before the analysis starts, so that a
  // run stopped in a long analysis leaves a file that can be read.
  const int32_t st = unitio::flush(f.unit);
  if (st != 0) {
    KQTO1(notice, " ", st, e);
    return give_up(f, DEBG, true);
  }
  KQTO("Written first part of LH values etc to file MODEL.LH", e);
}

void lh_write_rhs(DebugLhsFile& f, int32_t N, Arr<const float> rhs, Arr<int32_t> DEBG) {
  if (!f.open) return;
  for (int32_t i = 1; i <= N; ++i) {
    // Negated through a copy, so the caller's vector stays unchanged for the solve. A failure part
    // way deletes the whole file, including the matrix already written.
    const float v = -rhs(i);
    if (!put(f, &v, 1, "Error writing RHS to LH file. (IOSTAT value is %i.)", DEBG)) return;
  }
  ErrText e;
  KQTO("Written RHS to file MODEL.LH", e);
}

void lh_write_solution(DebugLhsFile& f, int32_t N, Arr<const float> x, Arr<int32_t> DEBG) {
  if (!f.open) return;
  if (!put(f, x.at(1), N, "Error writing solution to LH file. (IOSTAT value is %i.)", DEBG)) return;
  if (unitio::close(f.unit) != 0) {
    ErrText e;
    KQTO("Error closing LH file.", e);
  }
  // Cleared first so that give_up does not close the file a second time; it then only releases the
  // unit and clears the option.
  f.open = false;
  give_up(f, DEBG, false);
}

}  // namespace qm
