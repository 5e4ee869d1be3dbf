// The READ branch of ZVSCRS: Header Array files with check-on-read, text
// files and the terminal, and the later-step read from the update memory.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/check_on_read.hpp"
#include "data/statement_parts.hpp"
#include "data/subset_moves.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_write.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "model/coefficient_memory.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"
#include "runctl/work_arrays.hpp"
#include "text/integer_matrices.hpp"
#include "text/real_arrays.hpp"

namespace qm::statement {

// Any name other than "DRCMEM" takes the DICMEM message, so a caller for another memory needs its
// own branch here. The position and the limit are printed before the internal error; if that
// printing itself fails, its error is kept and the internal error is not raised over it.
void position_out_of_range(int32_t pos, int32_t len, const char* lenname, Chr err) {
  if (std::string(lenname) == "DRCMEM")
    KQTO2(R"(\n \%\% CSPOS=%i, DRCMEM=%i, CSPOS out of range)", R"(\x)", " ", " ", pos, len, err);
  else
    KQTO2(R"(\n \%\% CSPOS=%i, DICMEM=%i, CSPOS out of range)", R"(\x)", " ", " ", pos, len, err);
  if (failed(err, kWho)) return;
  internal_error("E-CSPOS out of range", kWho, err);
}

// False means that err already holds the reason, so callers just return. The checks come before
// any use of ICMEM: values in memory, at most two arguments because the integer routines take two
// extents, and a CSPOS within 1 to DICMEM.
bool integer_checks(const Statement& s, Chr err) {
  if (s.wkflag != 0) {
    internal_error("E-Integers should be in memory", kWho, err);
    return false;
  }
  if (s.NARG >= 3) {
    internal_error("E-Int coeffs must have dim at most 2 here", kWho, err);
    return false;
  }
  if (s.CSPOS < 1 || s.CSPOS > JVINC4::DICMEM) {
    position_out_of_range(s.CSPOS, JVINC4::DICMEM, "DICMEM", err);
    return false;
  }
  return true;
}

void move_real(const Statement& s, CChr dir, float* small, int32_t room, float* big, Chr err) {
  ZVTRSS(dir, room, "DWA", small, s.N, s.D, big, s.S, JVINC6::SSMP, s.chain, s.entries, s.total,
         JVINC5::SSIOS, err);
}

// The integer mover is two-dimensional, so places 3 to 7 of the extents, starts and chains are
// dropped. That loses nothing as long as integer_checks has passed first, since it refuses three
// or more arguments.
void move_int(const Statement& s, CChr dir, int32_t* small, int32_t room, int32_t* big, Chr err) {
  const Dims2 N{s.N[0], s.N[1]}, E{s.D[0], s.D[1]}, B{s.S[0], s.S[1]}, C{s.chain[0], s.chain[1]};
  ZVTISS(dir, room, "DIWAE", small, N, E, big, B, JVINC6::SSMP, C, s.entries, s.total,
         JVINC5::SSIOS, err);
}

namespace {

// The real counterpart of the CSPOS test in integer_checks: the error is set here, and the caller
// has only to return.
bool real_position(const Statement& s, Chr err) {
  if (s.CSPOS >= 1 && s.CSPOS <= JVINC4::DRCMEM) return true;
  position_out_of_range(s.CSPOS, JVINC4::DRCMEM, "DRCMEM", err);
  return false;
}

// The records keep plain arrays of seven, while the text routines take Dims7.
Dims7 as7(const int32_t* v) {
  Dims7 d{};
  for (size_t k = 0; k < 7; ++k) d[k] = v[k];
  return d;
}

// The check-on-read letters used: the run's setting at the first step of
// the first pass of subinterval 1, none elsewhere.
Text<4> check_code(const StatementRun& r) {
  Text<4> c = "nnnn";
  // The preliminary step is ruled out as well, so a READ carried out there keeps "nnnn", as do
  // later steps and later subintervals.
  if (!r.prelim && r.firststep && r.subint == 1) statement_check_code(r.check, c);
  return c;
}

// READNO counts from 1 and must lie within the read tables; a missing long-name table ends in the
// same error. The values are already in the coefficient by the time this is called.
void store_long_name(const Statement& s, StatementRun& r, CChr longname, Chr err) {
  if (s.READNO < 1 || s.READNO > r.reads.size || r.reads.longname == nullptr)
    return internal_error("E-READNO out of range", kWho, err);
  (*r.reads.longname)(s.READNO).assign(longname);
}

// The values just read from a Header Array file into a (extents ext, the
// box from start, count long in each argument; from the subsets' sets
// when subset) must be finite numbers: a NaN or an infinity in the data
// passes the formulas' checks, and a run without a simulation wrote it into
// its REPORT and Display files and ended without error.  The first one is
// refused, named by its elements, its header and its file.
bool finite_values_read(const Statement& s, const float* a, const Dims7& ext, const Dims7& start,
                        const Dims7& count, bool subset, Chr err) {
  int64_t total = 1;
  // A negative or zero count makes the total 0, so the loop below does not run and the remainder
  // by count[k] cannot divide by zero. An empty box therefore passes.
  for (size_t k = 0; k < 7; ++k) total *= std::max(0, count[k]);
  for (int64_t n = 0; n < total; ++n) {
    // The n-th value of the box, the first argument varying fastest.
    int64_t rest = n, at = 0, stride = 1;
    Dims7 pos{};
    // Splits n into one position per argument and sums the offset on the way. With counts 2 and 3,
    // starts of 1 and a first extent of 4, n = 3 gives positions (2,2) and the offset 1 + 1*4 = 5.
    for (size_t k = 0; k < 7; ++k) {
      pos[k] = start[k] + static_cast<int32_t>(rest % count[k]);
      rest /= count[k];
      at += (pos[k] - 1) * stride;
      stride *= ext[k];
    }
    const float v = a[at];
    if (std::isfinite(v)) continue;
    std::string what = s.name.trimmed();
    for (int32_t k = 0; k < s.NARG; ++k) {
      // For a subset the positions count within the set ranged over, not within the set the
      // coefficient is declared with, so the element name must be looked up there.
      const int32_t set = subset ? s.ranged[k] : s.sets[k];
      const int32_t e = pos[static_cast<size_t>(k)];
      what += k == 0 ? "(" : ",";
      // The name is used when the set number is valid, the set has element names (ELAD above 0)
      // and the position is within its size; otherwise the plain number is shown. ELAD is the
      // 1-based place of the first name: with ELAD 11, element 3 is STEL(13).
      if (set >= 1 && set <= JVINC5::NUMST && JVINC5::ELAD(set) > 0 && e <= JVINC5::SSZ(set)) {
        what += "\"" + JVINC3::STEL(JVINC5::ELAD(set) + e - 1).trimmed() + "\"";
      } else {
        what += std::to_string(e);
      }
      // The bracket closes after the last argument; a coefficient without arguments gets no
      // brackets, as the loop does not run.
      if (k + 1 == s.NARG) what += ")";
    }
    const char* kind = non_finite_word(v);
    what += std::string(" (") + kind + ")";
    // (The header and the file on a line of their own: the value's name can
    // be long, and a line broken inside the header's quotes misreads it.)
    KQTOG("t", 0, R"(\n \%\% The value %t)", R"(\n  read from header "%s" of file '%t' is not a finite number.)",
          R"(\x)", CChr(what), s.header.trimmed(), CChr(unitio::name_of(s.unit)), 0, 0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return false;
    KQTO1(R"(\n  There was an error reading %s)", "data from a Header Array file.", 0, err);
    if (failed(err, kWho)) return false;
    error_return("E-Value read is not a finite number", kWho, err);
    return false;
  }
  return true;
}

// Whole-set reads go straight to their place in the coefficient. Subset reads (ACTP "S") go to a
// work array first, have their sizes compared with the statement's, and are then scattered through
// the maps. The long name is stored last, so a read that fails leaves the table as it was.
void ha_values(Statement& s, StatementRun& r, Chr err) {
  int64_t bufn = 0;
  // A sum and not a product: elist has room for the element names of all arguments one after
  // another. Extents 3, 4 and five times 1 give 12 places. The maximum with 1 below keeps the
  // array from having no places.
  for (size_t k = 0; k < 7; ++k) bufn += s.N[k];
  CharArray elist(12, {Dim(std::max<int64_t>(1, bufn))});
  const int32_t elcap = static_cast<int32_t>(std::max<int64_t>(1, bufn));
  Text<70> longname;
  const Text<4> code = check_code(r);
  const ExpectedCoefficient ex{s.name, s.NARG, s.ranged, s.fixed};
  const ModelSetTables t{JVINC5::NUMST, JVINC5::STNM, JVINC5::SSZ, JVINC5::STELST, JVINC5::ELAD,
                         JVINC3::STEL};
  if (eq(s.CSTP, "r")) {
    if (!real_position(s, err)) return;
    if (!eq(s.ACTP, "S")) {
      ZVGR7C(s.unit, s.header, JVINC4::RCMEM.data(), s.D, s.S, s.N, false, longname,
             KQRWK::DRWORK, KQRWK::RWORK.data(), 1, code, ex, t, elcap, elist, err);
      if (failed(err, kWho)) return;
      if (!finite_values_read(s, JVINC4::RCMEM.data(), s.D, s.S, s.N, false, err)) return;
    } else {
      int32_t found[7] = {1, 1, 1, 1, 1, 1, 1};
      ZVGTRV(s.unit, s.header, KQRWK::RWORK.data(), KQRWK::DRWORK, "DWA", 1, found, 7, longname,
             false, code, ex, t, elcap, elist, err);
      if (failed(err, kWho)) return;
      // The sizes must agree before the values are looked at or moved, because both later steps
      // index the work array with s.N and not with what the file held.
      for (int32_t k = 0; k < s.NARG; ++k)
        if (found[k] != s.N[static_cast<size_t>(k)]) return internal_error("E-Size mismatch", kWho, err);
      // The work array is compact, hence extents s.N and starts of 1. Testing before move_real
      // means that a refused subset read has not touched the coefficient.
      if (!finite_values_read(s, KQRWK::RWORK.data(), s.N, Dims7{1, 1, 1, 1, 1, 1, 1}, s.N, true, err)) return;
      move_real(s, "t", KQRWK::RWORK.data(), KQRWK::DRWORK, JVINC4::RCMEM.data(), err);
      if (failed(err, kWho)) return;
    }
  } else {
    if (!integer_checks(s, err)) return;
    if (!eq(s.ACTP, "S")) {
      GETISC(s.unit, s.header, JVINC4::ICMEM.data(), s.D[0], s.D[1], s.S[0], s.S[1], s.N[0],
             s.N[1], longname, err);
      if (failed(err, kWho)) return;
    } else {
      // The product is formed in 64 bits: 50000 by 50000 is 2500000000, which would overflow an
      // int32_t and could slip past the test.
      if (int64_t{s.N[0]} * s.N[1] > KQIWK::DIWORK)
        return internal_error("E-Parameter value problem", kWho, err);
      int32_t nr = 0, nc = 0;
      GETIVN(s.unit, s.header, KQIWK::IWORK.data(), KQIWK::DIWORK, 1, nr, nc, longname, err);
      if (failed(err, kWho)) return;
      // Rows and columns are compared separately, since a 2 by 6 matrix has as many values as a 3
      // by 4 one but would be scattered to the wrong elements.
      if (nr != s.N[0] || nc != s.N[1]) return internal_error("E-Size mismatch", kWho, err);
      move_int(s, "t", KQIWK::IWORK.data(), KQIWK::DIWORK, JVINC4::ICMEM.data(), err);
      if (failed(err, kWho)) return;
    }
  }
  store_long_name(s, r, longname, err);
}

// A READ from a Header Array file; a failed one names the file (the record
// readers' assertions and codes do not), unless its refusal did.
void ha_read(Statement& s, StatementRun& r, Chr err) {
  ha_values(s, r, err);
  if (isfatal(err)) name_refused_file(s.unit, err);
}

// Saves terminal data read in the preliminary step on the terminal-data file.
void save_terminal(Statement& s, StatementRun& r, Chr err) {
  // Unit 0 means that there is no terminal-data file, so nothing is saved and that is no error.
  if (r.tdunit == 0) return;
  char h[5];
  // The clamp keeps the number to four digits, which with the closing null fill h exactly. READ 7
  // is saved under the header "0007".
  std::snprintf(h, sizeof h, "%04d", std::clamp(s.READNO, 0, 9999));
  const std::string ln = std::string("Read number ") + h + " from terminal";
  if (eq(s.CSTP, "r")) {
    if (!eq(s.ACTP, "S")) {
      PUT7R(r.tdunit, h, JVINC4::RCMEM.data(), s.D, s.S, s.N, ln, 7500, false, err);
    } else {
      // The values are gathered back from the coefficient, so the file gets the subset as a
      // compact block. This overwrites the work array.
      move_real(s, "f", KQRWK::RWORK.data(), KQRWK::DRWORK, JVINC4::RCMEM.data(), err);
      if (failed(err, kWho)) return;
      Dims7 e{}, one{1, 1, 1, 1, 1, 1, 1};
      // An empty argument gets an extent of 1 here while its count in s.N stays 0.
      for (size_t k = 0; k < 7; ++k) e[k] = std::max(1, s.N[k]);
      PUT7R(r.tdunit, h, KQRWK::RWORK.data(), e, one, s.N, ln, 7500, false, err);
    }
  } else {
    // PUTIM writes the block at the start of the array given.
    const int64_t at = int64_t{s.S[1] - 1} * s.D[0] + (s.S[0] - 1);
    if (!eq(s.ACTP, "S")) {
      // The first extent stays D[0] so that columns keep their spacing; the second counts the
      // columns left from the start. With D 5 by 4 and the box starting at (2,3), at is 2*5 + 1 =
      // 11 and 2 columns remain.
      PUTIM(r.tdunit, h, JVINC4::ICMEM.data() + at, s.D[0], s.D[1] - s.S[1] + 1, s.N[0], s.N[1],
            ln, err);
    } else {
      move_int(s, "f", KQIWK::IWORK.data(), KQIWK::DIWORK, JVINC4::ICMEM.data(), err);
      if (failed(err, kWho)) return;
      PUTIM(r.tdunit, h, KQIWK::IWORK.data(), std::max(1, s.N[0]), std::max(1, s.N[1]), s.N[0],
            s.N[1], ln, err);
    }
  }
  if (failed(err, kWho)) return;
}

void text_values(Statement& s, StatementRun& r, Chr err) {
  const SetLabels v = model_sets();
  bool valid = false;
  Text<3> order = s.order;
  Text<70> ln;
  if (eq(s.CSTP, "r")) {
    if (!real_position(s, err)) return;
    const Dims7 sets = as7(s.ranged), fixed = as7(s.fixed);
    // A copy, so that s.N stays as it is for move_real, whatever the reader does with the sizes.
    Dims7 sizes = s.N;
    if (!eq(s.ACTP, "S")) {
      RWR7TX("r", s.unit, "a", true, false, s.NARG, s.D, JVINC4::RCMEM.data(), s.S, KQRWK::DRWORK,
             "DWA", KQRWK::RWORK.data(), 1, sizes, order, s.sep, false, 0, r.nolabels, true,
             s.name, sets, fixed, v.nsets, *v.setnames, *v.kinds, v.firstelem, v.nnames,
             *v.names, false, valid, false, s.header, ln, err);
    } else {
      // Mode "v" leaves the values in the work array, from where they are scattered below; mode
      // "a" above is given the coefficient itself to fill.
      RWR7TX("r", s.unit, "v", true, false, s.NARG, s.D, JVINC4::RCMEM.data(), s.S, KQRWK::DRWORK,
             "DWA", KQRWK::RWORK.data(), 1, sizes, order, s.sep, false, 0, r.nolabels, true,
             s.name, sets, fixed, v.nsets, *v.setnames, *v.kinds, v.firstelem, v.nnames,
             *v.names, false, valid, false, s.header, ln, err);
      if (failed(err, kWho)) return;
      // Values from a text that was not accepted are not scattered. An error in err is tested
      // before valid, so the reader's own error takes precedence over the internal one.
      if (valid) move_real(s, "t", KQRWK::RWORK.data(), KQRWK::DRWORK, JVINC4::RCMEM.data(), err);
    }
    if (failed(err, kWho)) return;
    if (!valid) return internal_error("E-Stop because of RWR7TX error", kWho, err);
  } else {
    if (!integer_checks(s, err)) return;
    // Row and column sets; 0 stands for an argument that the coefficient does not have, so a
    // vector has no column set.
    const int32_t rs = s.NARG >= 1 ? s.ranged[0] : 0, cs = s.NARG >= 2 ? s.ranged[1] : 0;
    if (!eq(s.ACTP, "S")) {
      RWI2TX("r", s.unit, order, s.NARG, JVINC4::ICMEM.data(), s.sep, 0, s.D[0], s.D[1], s.S[0],
             s.S[1], s.N[0], s.N[1], r.nolabels, true, s.name, rs, cs, v.nsets, *v.setnames,
             *v.kinds, v.firstelem, v.nnames, *v.names, false, valid, false, s.header, ln, err);
    } else {
      if (int64_t{s.N[0]} * s.N[1] > KQIWK::DIWORK)
        return internal_error("E-Parameter value problem", kWho, err);
      RWI2TX("r", s.unit, order, s.NARG, KQIWK::IWORK.data(), s.sep, 0, std::max(1, s.N[0]),
             std::max(1, s.N[1]), 1, 1, s.N[0], s.N[1], r.nolabels, true, s.name, rs, cs,
             v.nsets, *v.setnames, *v.kinds, v.firstelem, v.nnames, *v.names, false, valid,
             false, s.header, ln, err);
      if (failed(err, kWho)) return;
      if (valid) move_int(s, "t", KQIWK::IWORK.data(), KQIWK::DIWORK, JVINC4::ICMEM.data(), err);
    }
    if (failed(err, kWho)) return;
    if (!valid) return internal_error("E-Stop because of RWI2TX error", kWho, err);
  }
  // Bookkeeping: the text order found.
  if (s.READNO < 1 || s.READNO > r.reads.size || r.reads.order == nullptr)
    return internal_error("E-READNO out of range", kWho, err);
  // The three orders differ in their first letter, so the one letter stored ("r", "c" or "s") is
  // enough to tell them apart. An unknown order must stop here, before it reaches the table.
  if (!eq(order, "row") && !eq(order, "col") && !eq(order, "sso"))
    return internal_error("E-Unexpected TXOO", kWho, err);
  (*r.reads.order)(s.READNO).assign(CChr(order.data(), 1));
  // This must come after the values have reached the coefficient, because save_terminal takes them
  // from there and not from the text.
  if (s.terminal && s.FLNO == -1 && r.prelim) save_terminal(s, r, err);
}

// A text READ; input typed at the terminal is kept in the log (terminal
// and log) while a Command file is read without stored input.
void text_read(Statement& s, StatementRun& r, Chr err) {
  // Form "g" returns with no values read, no error and the read tables unchanged.
  if (eq(s.form, "g")) return;
  Text<1> logset = "n";
  int32_t logunit = 0;
  if (s.terminal) {
    KQLOG(logset, logunit, err);
    if (failed(err, kWho)) return;
    bool cmf = false;
    KQCMDF(cmf, err);
    Text<1> sti;
    int32_t stiunit = 0;
    KQSTI(sti, stiunit, err);
    if (failed(err, kWho)) return;
    // The log is switched to "b" when a log is set, a Command file is in use and no input is being
    // stored. logset keeps the earlier setting for the way back.
    if (!eq(logset, "n") && cmf && eq(sti, "n")) {
      KQSLOG(true, logunit, "b", err);
      if (failed(err, kWho)) return;
    }
  }
  text_values(s, r, err);
  // Runs after a failed read too, so the log setting is put back either way. The call gets its own
  // message text, keep, so the read's error in err is not disturbed.
  if (s.terminal && !eq(logset, "n")) {
    Text<80> keep;
    KQSLOG(true, logunit, logset, keep);
  }
}

}  // namespace

// Takes the values from the update memory UCMEM instead of reading the file again. The report line
// comes first, so the name is shown even when HASV is not "y" and nothing is moved.
void later_step_read(Statement& s, StatementRun& r, Chr err) {
  if (r.report) {
    KQTO1(R"(Reading '%t')", s.name, 0, err);
    if (failed(err, kWho)) return;
  }
  if (!eq(s.HASV, "y")) return;
  if (!eq(s.CSTP, "r")) return internal_error("E-Unexpected CSTP", kWho, err);
  // The volume of the declared extents, not of the box: UCMEM and RCMEM are both indexed with the
  // full layout, so the whole coefficient has to fit in each.
  const int64_t need = realblock::volume(s.D);
  if (need > JVINC7::DUCMEM || need > JVINC4::DRCMEM)
    return internal_error("E-DUCMEM too small", kWho, err);
  if (!eq(s.ACTP, "S")) {
    // The box from UCMEM into RCMEM, both with the declared extents.
    float* to = JVINC4::RCMEM.data();
    const float* from = JVINC7::UCMEM.data();
    const Dims7& D = s.D;
    const Dims7& S = s.S;
    const Dims7& N = s.N;
    int64_t stride[7];
    stride[0] = 1;
    // The distance in memory between neighbours in each argument: extents 3, 4, 2 give strides 1,
    // 3, 12.
    for (size_t k = 1; k < 7; ++k) stride[k] = stride[k - 1] * D[k - 1];
    int32_t i[7] = {0, 0, 0, 0, 0, 0, 0};
    const int64_t count = realblock::volume(N);
    for (int64_t c = 0; c < count; ++c) {
      int64_t p = 0;
      // S counts from 1 and i from 0. With extents 3 and 4, start (2,1) and i = (0,2), p is 1*1 +
      // 2*3 = 7, the same place in both memories.
      for (size_t k = 0; k < 7; ++k) p += (S[k] - 1 + i[k]) * stride[k];
      to[p] = from[p];
      // Steps i like a counter, first argument fastest: a place that reaches N[k] goes back to 0
      // and carries into the next, and the loop stops at the first that does not. For N = (2,3)
      // the order is (0,0), (1,0), (0,1).
      for (size_t k = 0; k < 7 && ++i[k] == N[k]; ++k) i[k] = 0;
    }
    return;
  }
  // Gathered from UCMEM and scattered into RCMEM through the same maps, so elements outside the
  // subset keep the values they have in RCMEM.
  move_real(s, "f", KQRWK::RWORK.data(), KQRWK::DRWORK, JVINC7::UCMEM.data(), err);
  if (failed(err, kWho)) return;
  move_real(s, "t", KQRWK::RWORK.data(), KQRWK::DRWORK, JVINC4::RCMEM.data(), err);
  if (failed(err, kWho)) return;
}

void do_read(Statement& s, StatementRun& r, Chr err) {
  if (s.ha) ha_read(s, r, err);
  else text_read(s, r, err);
}

}  // namespace qm::statement
