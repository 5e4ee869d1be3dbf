// Generic computation of the simple submatrices.
#include "solve/simple_submatrices.hpp"

#include <cstring>
#include <string>

#include "files/blocked_records.hpp"
#include "files/record_layout.hpp"
#include "model/statement_records.hpp"
#include "runctl/clock.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "solve/entry_filing.hpp"

namespace qm {
namespace {

// These limits size the arrays of Description, so read_records checks R, S, NV and NC against them
// before it fills anything.
constexpr int32_t kMaxRow = 4, kMaxSum = 4, kMaxVar = 10, kMaxCoef = 7;
// The longest description record: 63 bytes of fixed fields, 8 set numbers,
// 23 bytes more, 20 and 14 integers of the variable and the coefficient.
constexpr int64_t kMaxDescription = 63 + 4 * 8 + 23 + 4 + 4 * 20 + 4 + 4 * 14;

// One description record, decoded.
struct Description {
  char sign = ' ';
  char kind[2] = {' ', ' '};
  int32_t constlen = 0;
  char constant[20] = {};
  int32_t R = 0, S = 0, NALL = 0;
  // Row sets come first and summation sets follow from index R. With R = 2 and S = 1, sets[0] and
  // sets[1] are row sets and sets[2] is the summation set.
  int32_t sets[kMaxRow + kMaxSum] = {};
  char varname[15] = {};
  int32_t NV = 0;
  // Parallel lists: vsrc[k] says where index k of the variable comes from, vset[k] which set it
  // ranges over. csrc and cset do the same for the coefficient.
  int32_t vsrc[kMaxVar] = {}, vset[kMaxVar] = {};
  int32_t NC = 0;
  int32_t csrc[kMaxCoef] = {}, cset[kMaxCoef] = {};
  // Any kind other than exactly "cf" is handled as a constant, so an unknown kind ends in the
  // number conversion of the constant's text.
  bool coefficient() const { return kind[0] == 'c' && kind[1] == 'f'; }
};

// Fields taken one after the other from the bytes of a record.
struct Fields {
  const unsigned char* p;
  int64_t len;
  int64_t at = 0;
  bool ok = true;
  void bytes(void* out, int64_t n) {
    // The first read that does not fit clears ok, and every later one then does nothing. Callers
    // can therefore take several fields and test ok once.
    if (!ok || at + n > len) {
      ok = false;
      return;
    }
    std::memcpy(out, p + at, static_cast<size_t>(n));
    at += n;
  }
  int32_t i32() {
    // Starts at zero because a failed read leaves v untouched; a count missing from a short record
    // thus becomes 0 and its loops do not run.
    int32_t v = 0;
    bytes(&v, 4);
    return v;
  }
};

// The read-error report of this routine with a status of the record layer.
void read_failure(int32_t unit, int32_t status, Chr err) {
  blocked_read_failure(unit, status, "ZVCSM2", err);
}

// Whether the sources and sets of n indices are sound: every source 1 to 8
// or a fixed element of its set, every set a set of the model.
bool sound_indices(int32_t n, const int32_t* src, const int32_t* set, Arr<int32_t> SSZ) {
  const int64_t nsets = SSZ.extent(1);
  for (int32_t k = 0; k < n; ++k) {
    // Must come before the source tests, since SSZ is indexed with this set number below.
    if (set[k] < 1 || set[k] > nsets) return false;
    if (src[k] > 8 || src[k] == 0) return false;
    // INT32_MIN is refused first because negating it would overflow. A source of -3 in a set of
    // size 2 is refused, as element 3 does not exist.
    if (src[k] < 0 && (src[k] == INT32_MIN || -src[k] > SSZ(set[k]))) return false;
  }
  return true;
}

// Reads and checks the marker and the description record.  False after the
// error has been reported.
bool read_records(int32_t unit, Arr<int32_t> SSZ, Description& d, Chr err) {
  unsigned char buf[kMaxDescription];
  int64_t len = 0;
  int32_t st = records::read_some(unit, buf, 6, len);
  // A record shorter than asked for can come back with status 0, so the length needs its own test
  // before buf[4] and buf[5] are looked at.
  if (st == 0 && len < 6) st = records::kShortRecord;
  if (st != 0) {
    read_failure(unit, st, err);
    return false;
  }
  if (buf[4] != 's' || buf[5] != 'f') {
    bad_statement_record(unit,
                         "a submatrix's marker record holds '" +
                             std::string(reinterpret_cast<const char*>(buf + 4), 2) + "', not sf",
                         "E-Expected SF", "ZVCSM2", err);
    return false;
  }
  // The record's length depends on its counts, so the longest possible one is asked for and Fields
  // decides whether enough bytes came.
  st = records::read_some(unit, buf, kMaxDescription, len);
  if (st != 0) {
    read_failure(unit, st, err);
    return false;
  }
  // Capped at the buffer's size, so that Fields cannot run past buf whatever length is reported.
  Fields f{buf, len < kMaxDescription ? len : kMaxDescription};
  f.i32();
  f.bytes(&d.sign, 1);
  f.bytes(d.kind, 2);
  d.constlen = f.i32();
  f.bytes(d.constant, 20);
  char unused[20];
  f.bytes(unused, 20);
  d.R = f.i32();
  d.S = f.i32();
  d.NALL = f.i32();
  // Tested before the values are used: fields missing from a short record would read as zero and
  // pass the range checks below.
  if (!f.ok) {
    read_failure(unit, records::kShortRecord, err);
    return false;
  }
  // Bounding R and S here is what keeps the NALL loop within the eight places of sets; constlen
  // must stay within the 20 characters of constant.
  if (d.R < 0 || d.R > kMaxRow || d.S < 0 || d.S > kMaxSum || d.constlen < 0 || d.constlen > 20) {
    read_failure(unit, records::kBadFrame, err);
    return false;
  }
  if (d.NALL != d.R + d.S) {
    bad_statement_record(unit,
                         "a submatrix's record has " + std::to_string(d.NALL) + " index sets, not " +
                             std::to_string(d.R) + " + " + std::to_string(d.S),
                         "E-NALL problem", "ZVCSM2", err);
    return false;
  }
  for (int32_t k = 0; k < d.NALL; ++k) d.sets[k] = f.i32();
  f.i32();
  f.bytes(d.varname, 15);
  d.NV = f.i32();
  // A record that ended early gives NV = 0 here. It passes on to the last test of ok, which
  // reports it as short rather than badly framed.
  if (f.ok && (d.NV < 0 || d.NV > kMaxVar)) {
    read_failure(unit, records::kBadFrame, err);
    return false;
  }
  for (int32_t k = 0; k < d.NV; ++k) d.vsrc[k] = f.i32();
  for (int32_t k = 0; k < d.NV; ++k) d.vset[k] = f.i32();
  d.NC = f.i32();
  if (f.ok && (d.NC < 0 || d.NC > kMaxCoef)) {
    read_failure(unit, records::kBadFrame, err);
    return false;
  }
  for (int32_t k = 0; k < d.NC; ++k) d.csrc[k] = f.i32();
  for (int32_t k = 0; k < d.NC; ++k) d.cset[k] = f.i32();
  if (!f.ok) {
    read_failure(unit, records::kShortRecord, err);
    return false;
  }
  bool sound = sound_indices(d.NV, d.vsrc, d.vset, SSZ) && sound_indices(d.NC, d.csrc, d.cset, SSZ);
  // The index sets are checked too, because ZVCSM2 looks up SSZ with them without a further test.
  for (int32_t k = 0; k < d.NALL; ++k)
    sound = sound && d.sets[k] >= 1 && d.sets[k] <= SSZ.extent(1);
  if (!sound) {
    read_failure(unit, records::kBadFrame, err);
    return false;
  }
  return true;
}

// The value of index k of a list of sources: the position's counter or the
// fixed element.
inline int32_t index_of(int32_t src, const int32_t* ix) { return src > 0 ? ix[src] : -src; }

// The largest value index k takes.
inline int64_t largest(int32_t src, const int32_t* ext) { return src > 0 ? ext[src] : -src; }

// Files one entry by the rules of the store; the status of a write and the
// unit written.
inline int32_t file_entry(const SimpleSubmatrixArgs& a, const EquationStore& store, int32_t& EQNZ,
                          const StepContext& ctx, bool second, bool third, int32_t& shockcount,
                          int32_t& reccount, float v, int32_t r, int32_t c, int32_t& unit) {
  if (!a.work_file) {
    if (ctx.reduced) {
      // In reduced mode the column's letter decides: 'n' goes to the store under its mapped
      // column, 's' goes to the right-hand side, and other letters drop the entry with status 0.
      const char letter = ctx.SHENV(c, 0);
      if (letter == 'n') {
        unit = store.spill_unit;
        return filing::store_entry(store, EQNZ, v, r, ctx.LHSMAP(c));
      }
      if (letter != 's') return 0;
      // Counted before the zero test, so a zero entry let through by keep_zeros still shows in the
      // logged count.
      ++shockcount;
      if (v == 0.0f) return 0;
      filing::add_shock(ctx, second, third, v, r, c);
      if (ctx.XSHOCK(c) == 0.0f || !ctx.record_shocks) return 0;
      ++reccount;
      unit = ctx.ewk_unit;
      return filing::write_entry(ctx.ewk_unit, v, r, c);
    }
    // In full mode the entry is stored first, and a nonzero one in an 's' column may also be
    // recorded on the work file. unit follows each step so that a failure is reported against the
    // file concerned.
    unit = store.spill_unit;
    const int32_t st = filing::store_entry(store, EQNZ, v, r, c);
    if (st != 0 || v == 0.0f || !ctx.record_shocks || ctx.SHENV(c, 0) != 's') return st;
    ++reccount;
    unit = ctx.ewk_unit;
    return filing::write_entry(ctx.ewk_unit, v, r, c);
  }
  // The LHS entries go to the equation work file instead of the store.
  unit = ctx.ewk_unit;
  if (!ctx.reduced) {
    // EQNZ goes up although nothing enters the store, so the caller's count covers work-file
    // entries as well.
    ++EQNZ;
    return filing::write_entry(ctx.ewk_unit, v, r, c);
  }
  const char letter = ctx.SHENV(c, 0);
  if (letter == 'n') {
    ++EQNZ;
    return filing::write_entry(ctx.ewk_unit, v, r, ctx.LHSMAP(c));
  }
  if (letter == 's' && v != 0.0f) filing::add_shock(ctx, second, third, v, r, c);
  return 0;
}

}  // namespace

void ZVCSM2(const SimpleSubmatrixArgs& a, const EquationStore& store, int32_t& EQNZ,
            const StepContext& ctx, int32_t& reccount, int32_t ndebg, Arr<int32_t> DEBG, Chr err) {
  const bool timing = a.logging && ndebg >= 64 && DEBG(64) == 1;
  float t0 = 0.0f;
  if (timing) {
    KQCPU(t0, err);
    if (failed(err, "ZVCSM2")) return;
  }
  // Both options write to ctx.ewk_unit, where shocked records and LHS entries would be mixed.
  if (ctx.record_shocks && a.work_file)
    return internal_error("E-STRHS/NDEWK problem", "ZVCSM2", err);
  Description d;
  // Read before the early return below; otherwise the next call would find this submatrix's
  // records where it expects its own marker.
  if (!read_records(a.aux_unit, a.SSZ, d, err)) return;
  if (!a.equations_computed || a.needed == 'n') return;

  const bool second = ctx.reduced && filing::second_solution(ctx);
  const bool third = ctx.reduced && filing::third_solution(ctx);
  int32_t shockcount = 0;
  if (a.logging) {
    KQTO1(R"(    Submatrix for variable '%t')", CChr(d.varname, 15), 0, err);
    if (failed(err, "ZVCSM2")) return;
  }

  // Extents of the eight positions and of the variable's indices.
  int32_t ext[9];
  // Unused positions keep extent 1, so the eight fixed loops serve any R and S. One row set of
  // size 3 and one summation set of size 2 give 3,1,1,1,2,1,1,1 and three rows.
  for (int32_t p = 1; p <= 8; ++p) ext[p] = 1;
  for (int32_t k = 0; k < d.R; ++k) ext[1 + k] = a.SSZ(d.sets[k]);
  for (int32_t k = 0; k < d.S; ++k) ext[5 + k] = a.SSZ(d.sets[d.R + k]);
  int32_t vext[kMaxVar];
  int64_t ncomp = 1, nrow = 1;
  for (int32_t k = 0; k < d.NV; ++k) {
    vext[k] = a.SSZ(d.vset[k]);
    ncomp *= vext[k];
  }
  for (int32_t p = 1; p <= 4; ++p) nrow *= ext[p];

  // Every index must stay within what it indexes.
  bool sound = true;
  // The loops run over the sets of the positions, not those of the variable. A position running to
  // 5 cannot index a variable's set of size 3, and this is refused before any entry is filed.
  for (int32_t k = 0; k < d.NV; ++k) sound = sound && largest(d.vsrc[k], ext) <= vext[k];
  const bool coefficient = d.coefficient();
  if (coefficient) {
    for (int32_t k = 0; k < d.NC; ++k)
      sound = sound && largest(d.csrc[k], ext) <= a.coef.extent(k + 1);
  }
  const bool rhs = ctx.reduced;
  const bool letters = ctx.reduced || ctx.record_shocks;
  if (rhs && a.rowoff + nrow > ctx.CUMCOL.extent(1)) sound = false;
  // SHENV is consulted only in these modes, so only then must the whole column range lie within
  // it.
  if (letters && a.coloff + ncomp > ctx.SHENV.extent(1)) sound = false;
  if (!sound) return read_failure(a.aux_unit, records::kBadFrame, err);

  // The sign, and the constant of a constant submatrix.
  float constant = 0.0f;
  if (!coefficient) {
    bool ok = false;
    KQCHTR(CChr(d.constant, d.constlen), ok, constant, err);
    if (failed(err, "ZVCSM2")) return;
    if (!ok)
      return bad_statement_record(a.aux_unit,
                                  "the submatrix for '" + CChr(d.varname, 15).trimmed() + "' has the constant '" +
                                      CChr(d.constant, d.constlen).trimmed() + "', which is no number",
                                  "E-Conversion to real failed", "ZVCSM2", err);
  }
  if (d.sign != '+' && d.sign != '-') {
    int64_t ncomb = nrow;
    for (int32_t p = 5; p <= 8; ++p) ncomb *= ext[p];
    // A coefficient submatrix over an empty set files no entries, so its sign is never applied and
    // is not refused.
    if (!coefficient || ncomb > 0)
      return bad_statement_record(a.aux_unit,
                                  "the submatrix for '" + CChr(d.varname, 15).trimmed() + "' has the sign '" +
                                      std::string(1, d.sign) + "', not + or -",
                                  "E-Unexpected SIGN", "ZVCSM2", err);
  }
  const bool negate = d.sign == '-';
  // A constant takes its sign once here; coefficient values take theirs entry by entry in the
  // loops.
  if (!coefficient && negate) constant = -constant;

  const int32_t before = EQNZ;
  int32_t row = 0;
  int32_t ix[9];
  int32_t st = 0, unit = 0;
  // clang-format off
  for (ix[1] = 1; ix[1] <= ext[1]; ++ix[1])
  for (ix[2] = 1; ix[2] <= ext[2]; ++ix[2])
  for (ix[3] = 1; ix[3] <= ext[3]; ++ix[3])
  for (ix[4] = 1; ix[4] <= ext[4]; ++ix[4]) {
    // Position 4 runs fastest. With ext[1] = 2, ext[2] = 3 and the others 1, the indices (2,1) are
    // row 4.
    ++row;
    // Each summation combination files its own entry. If the variable does not use a summation
    // index, several entries share one row and column, and they are not added up here.
    for (ix[5] = 1; ix[5] <= ext[5]; ++ix[5])
    for (ix[6] = 1; ix[6] <= ext[6]; ++ix[6])
    for (ix[7] = 1; ix[7] <= ext[7]; ++ix[7])
    for (ix[8] = 1; ix[8] <= ext[8]; ++ix[8]) {
      float v = constant;
      if (coefficient) {
        // Coefficient dimensions beyond NC stay at index 1.
        int32_t c[kMaxCoef] = {1, 1, 1, 1, 1, 1, 1};
        for (int32_t k = 0; k < d.NC; ++k) c[k] = index_of(d.csrc[k], ix);
        v = a.coef(c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
        if (negate) v = -v;
      }
      if (v == 0.0f && !ctx.keep_zeros) continue;
      // Column-major position of the variable's indices, first fastest.
      int32_t comp = 0;
      // With extents 3 and 2 and indices (2,2), comp goes from 0 to 1 and then to 1 * 3 + 1 = 4,
      // which is column coloff + 5.
      for (int32_t k = d.NV - 1; k >= 0; --k) comp = comp * vext[k] + (index_of(d.vsrc[k], ix) - 1);
      st = file_entry(a, store, EQNZ, ctx, second, third, shockcount, reccount, v,
                      a.rowoff + row, a.coloff + comp + 1, unit);
      // Stops at the first failed write; entries already filed stay, and EQNZ is not set back.
      if (st != 0) {
        KQWERR(unit, st, err);
        PERETM("ZVCSM2", err);
        return;
      }
    }
  }
  // clang-format on

  const int32_t count = EQNZ - before;
  if (a.logging) {
    if (ctx.reduced) {
      ZVENZ2(count, shockcount, err);
    } else {
      ZPECNZ(count, err);
    }
    if (failed(err, "ZVCSM2")) return;
  }
  if (timing) {
    float t1 = 0.0f;
    KQCPU(t1, err);
    if (failed(err, "ZVCSM2")) return;
    KQTOG("t", 0, R"( [CPU time is %r seconds.])", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, t1 - t0,
          0.0f, err);
    if (failed(err, "ZVCSM2")) return;
  }
}

}  // namespace qm
