// Preparing the updated versions for a step (see step_versions.hpp).
#include "data/step_versions.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "data/file_name_entries.hpp"
#include "files/blocked_records.hpp"
#include "files/creation_info.hpp"
#include "files/file_position.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "model/shared_tables.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/run_control.hpp"
#include "update/update_history.hpp"

namespace qm {
namespace {

using namespace JVINC5;

bool is(const CharArray& a, int32_t i, const char* text) { return a(i).trimmed() == text; }
bool old_or_wuv(int32_t k) { return is(FLTYP, k, "old") || is(FLTYP, k, "wuv"); }

// The first 4 characters of the next record (blank-padded); false after a
// reported failure.
bool read_head(int32_t unit, Text<4>& head, Chr err) {
  char b[4];
  std::memset(b, ' ', 4);
  int64_t len = 0;
  const int32_t st = records::read_some(unit, b, 4, len);
  if (st == -1) {
    KQEOFE(unit, err);
  } else if (st != 0) {
    KQRERR(unit, st, err);
  }
  if (st != 0) {
    PERETM("ZVOCUF", err);
    return false;
  }
  head = CChr(b, static_cast<int32_t>(std::min<int64_t>(len, 4)));
  return true;
}

bool system_array(const Text<4>& h) {
  const std::string s = h.str();
  return (s[0] == 'X' || s[0] == 'x') && (s[1] == 'X' || s[1] == 'x');
}

// Positions the final version open on unit after its first `count` arrays
// that are not system arrays.
void after_transfers(int32_t unit, int32_t count, Chr err) {
  int32_t seen = 0;
  while (seen < count) {
    Text<4> head, second;
    if (!read_head(unit, head, err)) return;
    if (!read_head(unit, second, err)) return;
    Text<4> tag;
    SKARB(unit, 1, "    ", tag, err);
    if (failed(err, "ZVOCUF")) return;
    if (!system_array(head)) ++seen;
  }
}

// A version the binder proved free that is not this run's file now:
// another run of the job has made it since (the extra data's versions
// have one name for every job in a folder).  Refused before the open,
// which would delete it to make it anew; a look for a lock alone misses a
// file made an instant before its lock.
bool made_since_by_another(const DataUnits& du, int32_t k, int32_t v, Chr err) {
  if (!unitio::marks_all_kept()) return false;  // (a file not marked may be the run's own)
  const bool proved = std::any_of(du.CLAIMS.begin(), du.CLAIMS.end(),
                                  [&](const DataUnits::Claim& c) { return c.row == k && c.version == v; });
  if (!proved) return false;
  const std::string name = AFN(k, v).trimmed();
  if (!unitio::exists(name) || unitio::made_by_this_run(name)) return false;
  made_by_another(name, err);
  return true;
}

}  // namespace

void ZVRLUT(int32_t /*maxread*/, int32_t nread, const CharArray& order, const Array<int32_t>& RDFN,
            const Array<int32_t>& RDDR, int32_t /*MMNFL*/, int32_t NUMFL, Array<int32_t>& FLRLS,
            Chr err) {
  for (int32_t i = 1; i <= nread; ++i) {
    if (order(i).trimmed() != "s") continue;
    const int32_t f = RDFN(i);
    if (f < 1 || f > NUMFL) return internal_error("E-FLNO out of range", "ZVRLUT", err);
    const int64_t want = 16 * int64_t{std::max(RDDR(i), 0)} + 1;
    if (want > std::numeric_limits<int32_t>::max())
      return error_return("E-Record length too large", "ZVRLUT", err);
    FLRLS(f) = std::max(FLRLS(f), static_cast<int32_t>(want));
  }
}

void ZVOCUF(int32_t NUMFL, DataUnits& du, const UpdatePreparation& up, Chr err) {
  static constexpr const char* kWho = "ZVOCUF";
  bool echo = false;
  KQEFO(echo, err);
  if (failed(err, kWho)) return;
  const int32_t w = up.LFVOWR;
  bool textupd = false;
  for (int32_t k = 1; k <= NUMFL; ++k)
    if (FLSM(k) != 0 && is(FLFM, k, "t") && old_or_wuv(k)) textupd = true;
  const bool extra =
      (w == 2 && (up.terminaldata || up.saveformula || textupd)) ||
      ((up.EXTIF || textupd) && (((w == 3 || w == 4) && up.stepversions) || (w >= 5 && w <= 7)));
  int32_t last = NUMFL;
  if (extra) {
    TSTLEI(NUMFL + 1, MMNFL, "E 1 430", err);
    if (failed(err, kWho)) return;
    last = NUMFL + 1;
  }
  if ((w == 3 || w == 4) && !up.stepversions) last = 0;
  int32_t open = 0;  // the unit still open after a failure
  for (int32_t k = 1; k <= last; ++k) {
    const bool logical = k <= NUMFL;
    if (logical && !(FLSM(k) != 0 && old_or_wuv(k) && is(FLFM, k, "h") &&
                     (is(FLUDST, k, "y") || is(FLTYP, k, "wuv"))))
      continue;
    const int32_t v = !logical && w == 2 ? 5 : w;
    ZVCFN(MMNFL, AFN, k, v, err);
    if (failed(err, kWho)) break;
    bool ok = false;
    const int32_t u = du.WRUN;
    if (v != 2) {
      if (made_since_by_another(du, k, v, err)) {
        error_return("E-Unable to open a header update file", kWho, err);
        break;
      }
      OPFLPN(u, AFN(k, v), "new", "header", ok, err);
      if (failed(err, kWho)) break;
      if (!ok) {
        error_return("E-Unable to open a header update file", kWho, err);
        break;
      }
    } else {
      OPFLPN(u, AFN(k, v), "WRO", "header", ok, err);
      if (failed(err, kWho)) break;
      if (!ok) {
        error_return("E-WRO header file not opened", kWho, err);
        break;
      }
      open = u;
      if (up.approxrun && up.accnext) {
        after_transfers(u, FLNTRU(k), err);
      } else {
        bool found = false;
        ENDSEQ(u, "header", found, err);
        if (!failed(err, kWho) && !found) error_return("E-ENDSEQ failed", kWho, err);
      }
      if (isfatal(err)) break;
      if (!(up.approxrun && !up.accnext)) {
        WRCREF(u, up.ident, "header", err);
        if (failed(err, kWho)) break;
        ZVWHS(u, "header", up.ident, " ", up.nmsol, Arr<const int32_t>(up.MSTSL, 3), up.method, err);
        if (failed(err, kWho)) break;
      }
    }
    open = 0;
    CLSEQ(u, "keep", err);
    if (failed(err, kWho)) break;
  }
  // A failure leaves no file open: the final version is closed as it is
  // (the close is silent while the error is in progress).
  if (open != 0) CLSEQ(open, "keep", err);
  KQSEFO(echo);
}

}  // namespace qm
