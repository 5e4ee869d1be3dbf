// ZVSIM3, ZVSIM5, ZVSIM4, ZVOLHS, ZVCSP and the rebuilding after a failed
// reuse.
#include "solve/pivot_reuse.hpp"

#include <algorithm>

#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "runctl/clock.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "solve/failure_flags.hpp"
#include "solve/mc20a.hpp"
#include "solve/pivot_work_file.hpp"
#include "solve/step_words.hpp"
#include "sparse/ma48.hpp"

namespace qm {
namespace {

// A switch beyond the end of DEBG counts as off, and so does any value other than 1.
bool debug(const ReuseContext& c, int32_t k) { return c.DEBG.size() >= k && c.DEBG(k) == 1; }

// Column pointers COLPTR(1..N) and rows EQROW(1..NE) of a matrix of order N
// sorted by column, column N ending at NE.
bool structure_ok(int32_t N, int32_t NE, Arr<int32_t> COLPTR, Arr<int32_t> EQROW) {
  // Pointers that start at 1, never fall and stay within NE + 1 keep the column scans of remap
  // inside EQROW. NE + 1 itself is allowed because a last column without entries starts there.
  if (N >= 1 && COLPTR(1) != 1) return false;
  for (int32_t j = 2; j <= N; ++j)
    if (COLPTR(j) < COLPTR(j - 1) || COLPTR(j) > NE + 1) return false;
  for (int32_t k = 1; k <= NE; ++k)
    if (EQROW(k) < 1 || EQROW(k) > N) return false;
  return true;
}

// Writes the new matrix parked above the analysed one to "zvxxx.olh".
void write_olh(int32_t NZold, int32_t NZ, int32_t N, const LhsArrays& s, Chr err) {
  int32_t u = 0;
  KQUNIT("new", u, err);
  if (failed(err, "ZVSIM3")) return;
  bool ok = false;
  OPFLPN(u, "zvxxx.olh", "new", "unformatted", ok, err);
  if (failed(err, "ZVSIM3")) return;
  if (!ok) {
    // The unit number is given back before the error is raised, since no file was opened on it.
    KQUNIT("end", u, err);
    return error_return("E-OLH not open", "ZVSIM3", err);
  }
  // Relies on the layout remap leaves behind: values in EQCOEF and rows in EQCOL, both from NZold
  // + 1 on, and the new column starts in IKEEP1. It must therefore run before IKEEP1 is filled
  // with the pivot data.
  WR1R1B(u, s.MMNZ1(), s.EQCOEF.data(), NZold + 1, NZ, pwk::kRecordLimit, "    ", err);
  if (failed(err, "ZVSIM3")) return;
  WR1I1B(u, s.MMNZ1(), s.EQCOL.data(), NZold + 1, NZ, pwk::kRecordLimit, "    ", err);
  if (failed(err, "ZVSIM3")) return;
  WR1I1B(u, static_cast<int32_t>(s.IKEEP1.size()), s.IKEEP1.data(), 1, N, pwk::kRecordLimit, "    ",
         err);
  if (failed(err, "ZVSIM3")) return;
  CLFILE(u, "keep", err);
  if (failed(err, "ZVSIM3")) return;
  KQUNIT("end", u, err);
  (void)failed(err, "ZVSIM3");
}

// Steps 5 to 7 of the reuse decision: park, read the analysed structure,
// remap.  Returns true when every entry found its position; false after
// restoring the arrays (or on an error).
bool remap(const ReuseContext& c, int32_t N, int32_t NZ, int32_t NZold, const LhsArrays& s,
           CChr lhsname, Chr err) {
  // The caller has made sure that NZ is at most NZold, so the copy starts above its source and
  // overwrites nothing still to be read. The rows are parked in the upper part of EQCOL, which
  // leaves EQCOL(1..NZ) intact for a fresh analysis.
  for (int32_t k = 1; k <= NZ; ++k) {
    s.EQCOEF(NZold + k) = s.EQCOEF(k);
    s.EQCOL(NZold + k) = s.EQROW(k);
  }
  // The new column starts are saved in IKEEP1 because the read below replaces COLPTR with the
  // analysed ones.
  for (int32_t j = 1; j <= N; ++j) s.IKEEP1(j) = s.COLPTR(j);

  pwk::position_after(c.unit, lhsname, "ZVSIM3", err);
  if (isfatal(err)) return false;
  Text<4> tagwork;
  int32_t n = 0;
  RD1I1B(c.unit, s.MMNZ(), s.EQROW.data(), 1, n, "    ", tagwork, err);
  if (failed(err, "ZVSIM3")) return false;
  TSTEQI(n, NZold, "E 1 642", err);
  if (failed(err, "ZVSIM3")) return false;
  RD1I1B(c.unit, static_cast<int32_t>(s.COLPTR.size()), s.COLPTR.data(), 1, n, "    ", tagwork,
         err);
  if (failed(err, "ZVSIM3")) return false;
  TSTEQI(n, N, "E 1 643", err);
  if (failed(err, "ZVSIM3")) return false;
  // The contents come from a file, so they are checked before they serve as subscripts in the
  // search below.
  if (!structure_ok(N, NZold, s.COLPTR, s.EQROW)) {
    pwk::damaged_section(lhsname, "ZVSIM3", err);
    return false;
  }
  // Positions of the analysed structure that get no entry this time stay as explicit zeros. If a
  // column was analysed with rows 2, 5, 7 and now has 7 and 2, its values go to its third and
  // first positions and the second holds 0.
  for (int32_t p = 1; p <= NZold; ++p) s.EQCOEF(p) = 0.0f;

  bool placed = true;
  for (int32_t col = 1; col <= N && placed; ++col) {
    // There are only N column starts, so the last column ends at the entry count: NZ for the new
    // matrix, NZold for the analysed one.
    const int32_t last = col < N ? s.IKEEP1(col + 1) - 1 : NZ;
    const int32_t to = col < N ? s.COLPTR(col + 1) - 1 : NZold;
    for (int32_t k = s.IKEEP1(col); k <= last; ++k) {
      const int32_t r = s.EQCOL(NZold + k);
      int32_t p = s.COLPTR(col);
      while (p <= to && s.EQROW(p) != r) ++p;
      // A single entry outside the analysed structure rules out the reuse, as the old pivot order
      // has no position for it.
      if (p > to) {
        placed = false;
        break;
      }
      // Added rather than assigned, so that several entries of one row and column are summed at
      // the first matching position.
      s.EQCOEF(p) += s.EQCOEF(NZold + k);
    }
  }
  if (placed) return true;
  // The scatter wrote to positions 1..NZold alone, so the parked copy is still whole and gives
  // back the values, rows and column starts as they were on entry.
  for (int32_t d = 1; d <= NZ; ++d) {
    s.EQCOEF(d) = s.EQCOEF(NZold + d);
    s.EQROW(d) = s.EQCOL(NZold + d);
  }
  for (int32_t j = 1; j <= N; ++j) s.COLPTR(j) = s.IKEEP1(j);
  KQTO("(Unable to reuse pivots - one entry in new position)", err);
  (void)failed(err, "ZVSIM3");
  return false;
}

}  // namespace

// Decides whether the pivots of the last analysis can serve this matrix. On success (afresh 0)
// EQCOEF, EQROW and COLPTR hold the new values in the analysed structure; otherwise the matrix is
// as it came and, with reuse on, is recorded on the work file for later calls to compare with.
void ZVSIM3(const ReuseContext& c, int32_t N, int32_t& NZ, int32_t& NZold, int32_t& NZ1,
            const LhsArrays& s, int32_t& afresh, Chr lhsname, Chr err) {
  float t0 = 0.0f;
  KQCPU(t0, err);
  if (failed(err, "ZVSIM3")) return;
  afresh = 1;
  // Nothing analysed yet this run: nothing to reuse, and the coming
  // analysis starts the file.
  const bool none_yet = eq(lhsname, "????") && c.lu_from_file == 0;
  // Reuse is not tried in step 1, in a redo, after a failed reuse, or in step 2 of the first
  // subinterval when the LU came from a file.
  const bool tried = c.reuse_on != 0 && c.not_a_redo != 0 && c.reuse_failed == 0 && c.step != 1 &&
                     !none_yet && !(c.subinterval == 1 && c.step == 2 && c.lu_from_file != 0);
  if (tried) {
    bool go = true;
    if (NZ > NZold) {
      KQTO("(Unable to reuse pivots - more LHS entries this time)", err);
      go = false;
    } else if (int64_t{NZold} + NZ >= s.MMNZ() || 2 * int64_t{NZold} > s.MMNZ()) {
      // Both matrices must fit one above the other in the store, and ZVOLHS may need 2 * NZold
      // places of EQROW if the reuse fails later. With NZold 600 and NZ 500, an MMNZ of 1101
      // passes the first test but not the second (1200). The sums are formed in 64 bits so they
      // cannot overflow.
      KQTO("(Unable to reuse pivots - MMNZ too small)", err);
      go = false;
    }
    if (failed(err, "ZVSIM3")) return;
    if (go) {
      // A false result without a fatal error means that the arrays were restored, and control goes
      // on to the fresh analysis below.
      const bool placed = remap(c, N, NZ, NZold, s, lhsname, err);
      if (isfatal(err)) return;
      if (placed) {
        // Written while NZ is still the count of the new matrix; the next step replaces it.
        if (debug(c, 54)) {
          write_olh(NZold, NZ, N, s, err);
          if (isfatal(err)) return;
        }
        // From here the matrix has as many entries as the analysed one, explicit zeros included;
        // ZVSIM5 checks the column indices it reads against this count.
        NZ = NZold;
        afresh = 0;
        if (debug(c, 3) && c.cpu != 0) {
          float t1 = 0.0f;
          KQCPU(t1, err);
          if (failed(err, "ZVSIM3")) return;
          KQTOG("t", 0, R"(\n  Total CPU time for ordering LHS for MA48B is %r seconds.)", R"(\x)",
                R"(\x)", " ", " ", " ", 0, 0, t1 - t0, 0.0f, err);
          if (failed(err, "ZVSIM3")) return;
        }
        return;
      }
    }
  }

  // A fresh analysis follows: record the current LHS.
  if (c.reuse_on == 0) return;
  // The file runs LH1, PIV1, LH2, PIV2, each header followed by its data. The first analysis fills
  // the first pair; later ones write over the second pair and leave the first alone.
  const bool first = (c.step == 1 && c.pass == 1) || none_yet;
  if (first) {
    lhsname.assign("LH1 ");
    if (c.subinterval == 1 || none_yet) {
      records::rewind(c.unit);
      pwk::write_header(c.unit, "LH1 ", "ZVSIM3", err);
      if (isfatal(err)) return;
    } else {
      // In a later subinterval the LH1 header is already there, so writing resumes just after it.
      pwk::position_after(c.unit, "LH1 ", "ZVSIM3", err);
      if (isfatal(err)) return;
    }
  } else {
    lhsname.assign("LH2 ");
    pwk::position_after(c.unit, "LH2 ", "ZVSIM3", err);
    if (isfatal(err)) return;
  }
  WR1I1B(c.unit, s.MMNZ(), s.EQROW.data(), 1, NZ, pwk::kRecordLimit, "    ", err);
  if (failed(err, "ZVSIM3")) return;
  WR1I1B(c.unit, static_cast<int32_t>(s.COLPTR.size()), s.COLPTR.data(), 1, N, pwk::kRecordLimit,
         "    ", err);
  if (failed(err, "ZVSIM3")) return;
  // This header is what ZVSIM5 looks for when it stores the pivots of the coming analysis.
  pwk::write_header(c.unit, first ? "PIV1" : "PIV2", "ZVSIM3", err);
  if (isfatal(err)) return;
  // NZold changes only when a new structure is recorded, so it stays the entry count of the
  // section named by lhsname.
  NZold = NZ;
  if (first) NZ1 = NZ;
}

// With afresh 0 the row indices, column indices and KEEP of an earlier analysis are read back,
// while EQCOEF keeps the values ZVSIM3 placed. Otherwise MA48A analyses the matrix. A return with
// stop_now 1 asks the caller for more storage and leaves no usable analysis.
void ZVSIM5(const ReuseContext& c, const AnalysisInputs& in, int32_t N, int32_t NZ, int32_t MMNZ48,
            const LhsArrays& s, Arr<float> CNTL, float& RINFO, Arr<int32_t> ICNTL,
            Arr<int32_t> INFO, Arr<int32_t> IW, AnalysisResult& out, Chr pivname, Chr err) {
  out.stop_now = 0;
  Arr<int32_t> KEEP = s.IKEEP1;
  const int32_t DKEEP1 = static_cast<int32_t>(KEEP.size());
  if (in.afresh == 0) {
    KQCPU(out.t0, err);
    if (failed(err, "ZVSIM5")) return;
    pwk::position_after(c.unit, pivname, "ZVSIM5", err);
    if (isfatal(err)) return;
    pwk::read_family(c.unit, "MA48", "ZVSIM5", err);
    if (isfatal(err)) return;
    Text<4> tagwork;
    R1I1BD(c.unit, s.MMNZ(), "MMNZ", s.EQROW.data(), 1, out.rows_read, "    ", tagwork, err);
    if (failed(err, "ZVSIM5")) return;
    R1I1BD(c.unit, s.MMNZ1(), "MMNZ1", s.EQCOL.data(), 1, out.cols_read, "    ", tagwork, err);
    if (failed(err, "ZVSIM5")) return;
    TSTEQI(out.cols_read, NZ, "E 1 843", err);
    if (failed(err, "ZVSIM5")) return;
    int32_t nkeep = 0;
    R1I1BD(c.unit, DKEEP1, "DKEEP1", KEEP.data(), 1, nkeep, "    ", tagwork, err);
    if (failed(err, "ZVSIM5")) return;
    // NB is at KEEP(6N + 5), so the array read must reach that far. This is also the length for a
    // single block, 6N + 2 + 3.
    if (int64_t{nkeep} < 6 * int64_t{N} + 5) return internal_error("E-N1 problem", "ZVSIM5", err);
    out.NB = KEEP(6 * N + 5);
    if (out.NB < 1 || out.NB > N) return internal_error("E-NBLOCK problem", "ZVSIM5", err);
    // For N = 100 and NB = 4 the length is 600 + 2 + 12 = 614, and the count read must equal it.
    out.keep_length = 6 * N + 2 + 3 * out.NB;
    TSTEQI(out.keep_length, nkeep, "E 1 844", err);
    if (failed(err, "ZVSIM5")) return;
    if (debug(c, 53)) {
      TSTEQI(out.rows_read, KEEP(6 * N + 2) - 1, "E 1 842", err);
      if (failed(err, "ZVSIM5")) return;
    }
    if (debug(c, 3)) {
      KQTO1(R"(\n (Pivot info read from '%s', ready for MA48B.))", pivname, 0, err);
      if (failed(err, "ZVSIM5")) return;
    }
    KQCPU(out.t1, err);
    if (failed(err, "ZVSIM5")) return;
    if (debug(c, 3) && c.cpu != 0) {
      KQTOG("t", 0, R"(\n  [CPU time for reading %s MA48B is %r seconds.])", R"(\x)", R"(\x)",
            "pivot info for", " ", " ", 0, 0, out.t1 - out.t0, 0.0f, err);
      if (failed(err, "ZVSIM5")) return;
    }
    return;
  }

  KQCPU(out.t0, err);
  if (failed(err, "ZVSIM5")) return;
  MA48A(N, N, NZ, in.JOB, MMNZ48, s.EQCOEF, s.EQROW, s.EQCOL, KEEP, CNTL, ICNTL, IW, INFO, RINFO);
  out.analysis_done = 1;
  step_words::MINNZ = std::max(step_words::MINNZ, INFO(3));
  step_words::MINNZ1 = std::max(step_words::MINNZ1, INFO(3));
  // Positive flags are warnings (duplicates summed, rank deficiency, full
  // processing begun early): MA48B decides about numerical singularity.
  if (INFO(1) < 0) {
    // INFO(1) = -3 is a shortage of storage, and INFO(3) the length needed. A redo is requested
    // only if a declared length is below that; if both already reach it, larger arrays would not
    // help and the run stops.
    if (INFO(1) == -3 && in.redo_allowed != 0) {
      out.NWMNZ = INFO(3);
      out.NWMNZ1 = INFO(3);
      out.store_bound = ma48_shortage().store;
      if (s.MMNZ1() < INFO(3) || s.MMNZ() < INFO(3)) {
        out.storage_small = 1;
        out.stop_now = 1;
        return;
      }
      return internal_error("E-NWMNZ,NWMNZ1 problem", "ZVSIM5", err);
    }
    const bool zv = eq(CChr(in.tag), "zv");
    const char* name1 = !zv                ? "MMNZ1 declared in DRUMEL Include file JVINC"
                        : in.in_sseqb != 0 ? "MMNZ1 declared in subroutine SSEQB"
                                           : "MMNZ1 declared in the main program";
    FXIFLG(in.tag, "ma48a", 0, INFO, "m", s.MMNZ1(), name1, s.MMNZ(), "MMNZ", in.ma28_need1,
           in.ma28_need2, err);
    if (failed(err, "ZVSIM5")) return;
  }
  KQCPU(out.t1, err);
  if (failed(err, "ZVSIM5")) return;
  if (c.cpu != 0) {
    KQTOG("t", 0, R"(\n  [CPU time for MA48A is %r seconds.])", R"(\x)", R"(\x)", " ", " ", " ", 0,
          0, out.t1 - out.t0, 0.0f, err);
    if (failed(err, "ZVSIM5")) return;
  }
  if (debug(c, 53) && c.reuse_on != 0) {
    const bool first = c.step1_sections != 0;
    pwk::position_after(c.unit, first ? "PIV1" : "PIV2", "ZVSIM5", err);
    if (isfatal(err)) return;
    // KEEP(6N + 2) points one past the last stored entry. The count can be below NZ, since
    // duplicates are summed, but never above it.
    out.NF = KEEP(6 * N + 2) - 1;
    if (out.NF > NZ) return internal_error("E-ROWKP problem", "ZVSIM5", err);
    pwk::write_ma48_pivots(c.unit, N, out.NF, NZ, s.EQROW, s.EQCOL, KEEP, "ZVSIM5", err);
    if (isfatal(err)) return;
    out.NB = KEEP(6 * N + 5);
    out.keep_length = 6 * N + 2 + 3 * out.NB;
    if (first) {
      pivname.assign("PIV1");
      // Put after the first pivots so that a later ZVSIM3 can find where the second LHS belongs.
      pwk::write_header(c.unit, "LH2 ", "ZVSIM5", err);
      if (isfatal(err)) return;
    } else {
      pivname.assign("PIV2");
    }
  }
}

// The MA28 counterpart of the reuse decision: it reads the lengths of the kept factors and tests
// whether a copy of the LHS lies above them. With MMNZ1 = 1000 and LUPOS(2) = 700, LHSCST = 701
// permits reuse, while 700 would overlap the factors and 1001 means no copy.
void ZVSIM4(const ReuseContext& c, int32_t LHSCST, int32_t MMNZ1, int32_t& afresh,
            Arr<int32_t> LUPOS, int32_t& lastpos, CChr pivname, Chr err) {
  afresh = 1;
  // Nothing kept yet ("????": the first solving call of "path"): afresh.
  if ((c.step == 1 && c.pass == 1) || c.reuse_on == 0 || c.not_a_redo == 0 ||
      eq(pivname, "????"))
    return;
  pwk::position_after(c.unit, pivname, "ZVSIM4", err);
  if (isfatal(err)) return;
  pwk::read_family(c.unit, "MA28", "ZVSIM4", err);
  if (isfatal(err)) return;
  pwk::read_count(c.unit, LUPOS(1), "ZVSIM4", err);
  if (isfatal(err)) return;
  RHMD1(c.unit, true, LUPOS(2), err);
  if (failed(err, "ZVSIM4")) return;
  lastpos = LUPOS(2);
  if (LUPOS(1) < 1 || LUPOS(1) > LUPOS(2) || LUPOS(2) > MMNZ1)
    return pwk::damaged_section(pivname, "ZVSIM4", err);
  // Without a kept copy of the LHS (LHSCST = MMNZ1 + 1) there is nothing to
  // refactorise from.
  afresh = (LHSCST <= LUPOS(2) || LHSCST > MMNZ1) ? 1 : 0;
}

// Turns the permuted matrix described by KEEP back into rows and columns of the given numbering,
// without moving any value: entry p keeps its place. KEEP(2N + 1..3N) is overwritten, so KEEP no
// longer holds the analysis as it was.
void ZVOLHS(int32_t& NE, int32_t N, Arr<int32_t> EQROW, Arr<int32_t> EQCOL, Arr<int32_t> KEEP,
            Chr err) {
  const int32_t stored = KEEP(6 * N + 2) - 1;
  TSTLEI(stored, NE, "E 1 645", err);
  if (failed(err, "ZVOLHS")) return;
  TSTLEI(2 * stored, static_cast<int32_t>(std::min<int64_t>(EQROW.size(), INT32_MAX)), "E 1 645",
         err);
  if (failed(err, "ZVOLHS")) return;
  NE = stored;
  // The mark -1 lets the last loop detect a position that neither set of pointers covers.
  for (int32_t k = 1; k <= NE; ++k) EQCOL(k) = -1;
  // The permuted rows are copied to the upper half so that the mapping never reads a row it has
  // already replaced.
  for (int32_t k = 1; k <= NE; ++k) EQROW(NE + k) = EQROW(k);
  // KEEP(i) is the permuted position of row i, and this stores the inverse. If KEEP(3) = 1, then
  // KEEP(2N + 1) = 3, and a stored row 1 becomes row 3.
  for (int32_t i = 1; i <= N; ++i) KEEP(2 * N + KEEP(i)) = i;
  for (int32_t j = 1; j <= N; ++j) {
    auto fill = [&](int32_t from, int32_t to) {
      for (int32_t p = from; p < to; ++p) {
        EQCOL(p) = KEEP(N + j);
        EQROW(p) = KEEP(2 * N + EQROW(NE + p));
      }
    };
    // A column's entries lie in two runs, each with N + 1 pointers: from KEEP(4N + 1) and from
    // KEEP(5N + 2). For N = 3 these are places 13 to 16 and 17 to 20, and the last is KEEP(6N +
    // 2), from which the entry count was taken.
    fill(KEEP(4 * N + j), KEEP(4 * N + j + 1));
    fill(KEEP(5 * N + 1 + j), KEEP(5 * N + 2 + j));
  }
  for (int32_t k = 1; k <= NE; ++k) {
    if (EQCOL(k) >= 1) continue;
    KQTO1(R"( (EQCOL(%i) is not positive.))", " ", k, err);
    if (failed(err, "ZVOLHS")) return;
    return internal_error("E-EQCOL problem", "ZVOLHS", err);
  }
}

// ZVOLHS must come first, as it supplies the columns MC20A sorts by. The sort sets neither
// COLPTR(N + 1) nor usable column numbers (it leaves 0 in EQCOL), so both are filled in
// afterwards, the pointer first because the loop reads it.
void rebuild_after_failed_reuse(int32_t N, int32_t& NZ, const LhsArrays& s, Chr err) {
  ZVOLHS(NZ, N, s.EQROW, s.EQCOL, s.IKEEP1, err);
  if (failed(err, "ZVSIM")) return;
  MC20A(N, NZ, s.EQCOEF, s.EQROW, s.COLPTR, s.EQCOL, 0);
  s.COLPTR(N + 1) = NZ + 1;
  for (int32_t j = 1; j <= N; ++j)
    for (int32_t k = s.COLPTR(j); k < s.COLPTR(j + 1); ++k) s.EQCOL(k) = j;
}

// Searches the same column of matrix 2 for each nonzero of matrix 1, with the same row and exactly
// the same value, and stops at the first one not found. Zeros are passed over, so positions that
// remap left unfilled do not count as differences.
void ZVCSP(int32_t N, int32_t NE1, Arr<float> A1, Arr<int32_t> ROW1, Arr<int32_t> COLP1,
           int32_t NE2, Arr<float> A2, Arr<int32_t> ROW2, Arr<int32_t> COLP2, Chr err) {
  if (NE1 < NE2) return internal_error("E-NZ problem", "ZVCSP", err);
  for (int32_t j = 1; j <= N; ++j) {
    const int32_t end1 = j < N ? COLP1(j + 1) - 1 : NE1;
    const int32_t end2 = j < N ? COLP2(j + 1) - 1 : NE2;
    for (int32_t p = COLP1(j); p <= end1; ++p) {
      if (A1(p) == 0.0f) continue;
      bool found = false;
      for (int32_t q = COLP2(j); q <= end2 && !found; ++q)
        found = ROW2(q) == ROW1(p) && A2(q) == A1(p);
      if (found) continue;
      KQTOG("t", 0, R"(\n Entry number %i in matrix 1 is not in matrix 2.)",
            R"(\n This entry is equal to %r.)", R"(\x)", " ", " ", " ", p, 0, A1(p), 0.0f, err);
      if (failed(err, "ZVCSP")) return;
      KQTO2(" This entry is in row %i and column %i of matrix 1.", R"(\x)", " ", " ", ROW1(p), j,
            err);
      if (failed(err, "ZVCSP")) return;
      return internal_error("E-Matrices not equal", "ZVCSP", err);
    }
  }
}

}  // namespace qm
