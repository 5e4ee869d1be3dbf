// Closing the data files after a phase and on the fatal-error exit (see
// closing_data_files.hpp).
#include "data/closing_data_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/file_name_entries.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/ha_header_list.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/shared_tables.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

using namespace JVINC5;

constexpr const char* kRetained = R"(%%Information. Retained (possibly incomplete) file)";
constexpr const char* kUnwritten = R"(Deleted new data file holding no data,)";

bool is(const CharArray& a, int32_t i, const char* text) { return a(i).trimmed() == text; }
bool is(const CharArray& a, int32_t i, int32_t v, const char* text) { return a(i, v).trimmed() == text; }
bool old_or_wuv(int32_t k) { return is(FLTYP, k, "old") || is(FLTYP, k, "wuv"); }
bool updated(int32_t k) { return is(FLUDST, k, "y") || is(FLTYP, k, "wuv"); }
bool step_version(int32_t v) { return v >= 3 && v <= 7; }

// Keeps the file open on unit, named as possibly incomplete.  One that lost
// some of what was written to it (its buffer cannot reach the disk) is
// deleted by its close, which says so: it is not named as retained first.
void keep_retained(int32_t unit, Chr err) {
  if (unitio::flush(unit) == 0 && !unitio::writes_lost(unit)) {
    KQIEFN(0, unit, kRetained, err);
    err.blank_out();
  }
  CLSEQ(unit, "keep", err);
}

// Some used text file of type "old" or "wuv".
bool text_data(int32_t NUMFL) {
  for (int32_t k = 1; k <= NUMFL; ++k)
    if (FLSM(k) != 0 && is(FLFM, k, "t") && old_or_wuv(k)) return true;
  return false;
}

bool same_header(CChr a, CChr b) {
  bool e = false;
  ErrText w;
  ICCHEQ(a, b, e, w);
  return e;
}

// Cuts the final version open on unit back to just before its "XXCR"
// record; the header found is given back.
void cut_back(int32_t unit, Text<4>& found, Chr err) {
  KQREW(unit, err);
  if (failed(err, "ZVCDF")) return;
  while (true) {
    char b[4];
    std::memset(b, ' ', 4);
    int64_t len = 0;
    const int32_t st = records::read_some(unit, b, 4, len);
    if (st == -1) {
      KQEOFE(unit, err);
      PERETM("ZVCDF", err);
      return;
    }
    if (st != 0) {
      KQRERR(unit, st, err);
      PERETM("ZVCDF", err);
      return;
    }
    const Text<4> head(CChr(b, static_cast<int32_t>(std::min<int64_t>(len, 4))));
    if (head.blank()) continue;
    if (same_header(head, "XXCR")) {
      found = head;
      break;
    }
  }
  KQBSP(unit, 1, err);
  if (failed(err, "ZVCDF")) return;
  KQWNDF(unit, err);
  if (failed(err, "ZVCDF")) return;
}

// The version of row k that the phase makes obsolete, 0 for none.
int32_t obsolete_version(char phase, int32_t k, bool logical, const DataUnits& du,
                         const PhaseState& ps) {
  const int32_t r = du.LFVORD;
  if (phase == 'u') {
    if (!ps.stepversions || (r != 3 && r != 4)) return 0;
    return logical && !updated(k) ? 0 : r;
  }
  if (phase == 'c' && r != 8 && r != 9) return 0;
  if (ps.debug6 || ps.approxrun) return 0;
  if (logical && !updated(k)) return 0;
  if (phase == 'c') return ps.autoacc ? 0 : r;
  if (ps.subint == 1 && ps.accepted) return 0;
  const bool odd = ps.subint % 2 == 1;
  const bool last = ps.subint == ps.nsubint;
  if (ps.accepted) return odd ? 9 : 8;
  if (last) return 2;
  return odd ? 8 : 9;
}

// Opens version v of row i (state "d") on unit and keeps it with the
// information line (versions 1, 2) or deletes it.
void keep_or_delete(int32_t unit, int32_t i, int32_t v, bool text, Chr err) {
  // A kept output found replaced has been refused already; the file under
  // its name is not the run's.
  if (v <= 2 && kept_output_replaced(AFN(i, v).trimmed())) return;
  bool ok = false;
  int32_t recl = 0;
  OPSEQ(unit, AFN(i, v), "wro", text ? "formatted" : "unformatted", 0, recl, ok, err);
  if (!ok || isfatal(err)) return;
  if (v <= 2) {
    keep_retained(unit, err);
  } else {
    CLSEQ(unit, "delete", err);
  }
}

// Whether the file under `name` is still the one claimed as it was
// claimed: of the size it had then (nothing written since; a claim of
// unknown size never is) and the same file (not one that another run put
// in its place).
bool as_claimed(const DataUnits::Claim& c, const std::string& name) {
  if (c.size < 0) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(name, ec);
  return !ec && static_cast<int64_t>(size) == c.size && unitio::identity_of(name) == c.file;
}

// The final version of row i as the binder claimed it, grown since: the
// same file (not one another run put under the name), written to.
bool prepared_since_claim(const DataUnits& du, int32_t i) {
  for (const DataUnits::Claim& c : du.CLAIMS) {
    if (c.version != 2 || c.row != i || c.size < 0) continue;
    const std::string name = AFN(i, 2).trimmed();
    std::error_code ec;
    const auto size = std::filesystem::file_size(name, ec);
    return !ec && static_cast<int64_t>(size) != c.size && unitio::identity_of(name) == c.file;
  }
  return false;
}

// Removes a file of the run's by its name, saying so when it could not
// (another live run's file, EBUSY, is that run's and stays without a word).
// True when it was removed.
bool remove_or_say(const std::string& name) {
  const int32_t st = unitio::remove_file(name);
  if (st != 0 && st != EBUSY && unitio::exists(name)) say_not_deleted(name, st);
  return st == 0;
}

// A file that holds no more than a Header Array file's first byte.
bool marker_only(const std::string& name) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(name, ec);
  return !ec && size <= 1;
}

// A new file of row i that holds no more than the binder wrote (its
// creation information): claimed as version 1, still in state "d" and as
// it was when the binder closed it.
bool unwritten_new_file(const DataUnits& du, int32_t i) {
  if (!is(AFS, i, 1, "d") || AFN(i, 1).blank()) return false;
  for (const DataUnits::Claim& c : du.CLAIMS) {
    if (c.version != 1 || c.row != i || c.size < 0) continue;
    return as_claimed(c, AFN(i, 1).trimmed());
  }
  return false;
}

// Deletes such a file by its name, naming it; its state becomes "n".  (The
// caller found it as claimed, untouched since: no open is needed to know
// it, and one made at a failed run's end, short of file handles say, had
// repeated the run's failure for a file that had opened well.)
void delete_unwritten_new_file(int32_t i, Chr err) {
  const std::string name = AFN(i, 1).trimmed();
  if (!remove_or_say(name)) return;
  KQTO1(R"(\n ()" + std::string(kUnwritten) + R"( '%t'.))", name, 0, err);
  err.blank_out();
  AFS(i, 1).assign("n");
}

}  // namespace

void ZVCDF(CChr phase, int32_t NUMFL, DataUnits& du, const PhaseState& ps, Chr err) {
  static constexpr const char* kWho = "ZVCDF";
  if (du.LFNORD != 0) {
    CLSEQ(du.RDUN, "keep", err);
    if (failed(err, kWho)) return;
    AFS(du.LFNORD, du.LFVORD).assign(step_version(du.LFVORD) ? "d" : "k");
    du.LFNORD = 0;
  }
  if (du.LFNOWR != 0) {
    if (du.LFFOWR.trimmed() == "h") {
      CLNWHF(du.WRUN, "keep", err);
    } else {
      CLSEQ(du.WRUN, "keep", err);
    }
    if (failed(err, kWho)) return;
    AFS(du.LFNOWR, du.LFVOWR).assign(step_version(du.LFVOWR) ? "d" : "k");
    du.LFNOWR = 0;
    du.LFFOWR = " ";
  }
  const std::string p = phase.trimmed();
  if (p == "e" && !ps.autoacc) return;
  if (p != "c" && p != "u" && p != "e") return internal_error("E-Unexpected PHASE", kWho, err);
  const char ph = p[0];

  int32_t last = NUMFL;
  const int32_t r = du.LFVORD;
  if ((ps.EXTIF || text_data(NUMFL)) &&
      ((ph == 'u' && (r == 3 || r == 4) && ps.stepversions) || (ph == 'c' && (r == 8 || r == 9)) ||
       ph == 'e')) {
    TSTLEI(NUMFL + 1, MMNFL, "E 1 430", err);
    if (failed(err, kWho)) return;
    last = NUMFL + 1;
  }
  for (int32_t k = 1; k <= last; ++k) {
    const bool logical = k <= NUMFL;
    if (logical && !(FLSM(k) != 0 && old_or_wuv(k) && is(FLFM, k, "h"))) continue;
    const int32_t v = obsolete_version(ph, k, logical, du, ps);
    if (v == 0) continue;
    if (v == 2 && !logical && AFN(k, 2).blank()) continue;
    ZVCFN(MMNFL, AFN, k, v, err);
    if (failed(err, kWho)) return;
    bool ok = false;
    OPFLPN(du.WRUN, AFN(k, v), "wro", "unformatted", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) return error_return("E-Unable to open file", kWho, err);
    if (v == 2 && logical && ph == 'e' && !ps.accepted) {
      Text<4> found;
      cut_back(du.WRUN, found, err);
      if (isfatal(err)) return;
      CLSEQ(du.WRUN, "keep", err);
      if (failed(err, kWho)) return;
      KQTOG("t", 0, R"([ZVCDF. Repositioned final updated file number %i after %t.])", R"(\x)",
            R"(\x)", found, " ", " ", k, 0, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
      continue;
    }
    CLSEQ(du.WRUN, "delete", err);
    if (failed(err, kWho)) return;
    AFS(k, v).assign("n");
    bool echo = false;
    KQEFO(echo, err);
    if (echo) {
      KQTO("      ... and has now been deleted.", err);
      if (failed(err, kWho)) return;
    }
  }
}

void ZVCDFE(int32_t NUMFL, DataUnits& du, const ExitState& xs, Chr err) {
  static constexpr const char* kWho = "ZVCDFE";
  std::string kept = err.str();
  if (err.first() != 'E') {
    // Without a fatal error in progress the closing still runs, but the
    // run that ends here must not look like a success.
    internal_error("E-Expect fatal error", kWho, err);
    kept = err.str();
  }
  err.blank_out();
  KQSEFO(false);
  const int32_t n = std::min(NUMFL + 1, MMNFL);

  if (!xs.extrapolating) {
    if (du.LFNORD > 0) {
      if (is(AFS, du.LFNORD, du.LFVORD, "r")) {
        const int32_t v = du.LFVORD;
        const bool keep = v == 1 || ((v == 8 || v == 9) && !updated(du.LFNORD));
        CLSEQ(du.RDUN, keep ? "keep" : "delete", err);
        du.LFNORD = 0;
      } else {
        internal_error("E-Inconsistent LFNORD", kWho, err);
      }
      err.blank_out();
    }
    if (du.LFNOWR > 0) {
      if (is(AFS, du.LFNOWR, du.LFVOWR, "w")) {
        if (du.LFVOWR <= 2) {
          keep_retained(du.WRUN, err);
        } else {
          CLSEQ(du.WRUN, "delete", err);
        }
        du.LFNOWR = 0;
        du.LFFOWR = " ";
      } else {
        internal_error("E-Inconsistent LFNOWR", kWho, err);
      }
      err.blank_out();
    }
  } else if (du.LFNOWR > 0 && du.LFVOWR == 1 && is(AFS, du.LFNOWR, 1, "w")) {
    // With extrapolation the write unit stays open for the versions of the
    // solutions, but a new file the run's writes were filling there (its
    // REPORT file, say) may be cut short as well: it is kept with the same
    // word as without extrapolation (it had been kept silently).
    keep_retained(du.WRUN, err);
    du.LFNOWR = 0;
    du.LFFOWR = " ";
    err.blank_out();
  }
  // The files that hold data are opened on a unit of their own, so that a
  // file still open on a data unit (with extrapolation) stays as it is.
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (isfatal(err)) unit = 0;
  err.blank_out();
  // A new file that none of the model's writes reached holds nothing of
  // use and would stand, empty, under the name the user gave the run's
  // output: it goes, with extrapolation or without.
  for (int32_t i = 1; i <= std::min(NUMFL, MMNFL); ++i) {
    if (unwritten_new_file(du, i)) delete_unwritten_new_file(i, err);
    err.blank_out();
  }
  const int32_t versions_all[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const int32_t versions_x[] = {1, 2, 5, 6, 7, 8, 9};
  for (int32_t i = 1; i <= n; ++i) {
    const bool logical = i <= NUMFL;
    const int32_t* vs = xs.extrapolating ? versions_x : versions_all;
    const int32_t nv = xs.extrapolating ? 7 : 9;
    for (int32_t j = 0; j < nv; ++j) {
      const int32_t v = vs[j];
      const std::string st = AFS(i, v).trimmed();
      // (A new file, version 1, is no solution's: a written one is kept
      // and named with or without extrapolation.)
      if (xs.extrapolating && v != 1 && (st == "r" || st == "w")) {
        const int32_t xu = xs.XUN[v == 5 ? 0 : v == 6 ? 1 : v == 7 ? 2 : 3];
        if (xu > 0) CLSEQ(xu, "delete", err);
        err.blank_out();
        continue;
      }
      // Without extrapolation a single solution's update writes the final
      // version 2 straight, switching the write unit between it and other
      // versions; one closed so ("k") when the run failed may be cut short
      // as well as the one open on the unit, and so may one the update's
      // preparation (ZVOCUF) gave its creation record and left in its
      // state: each is kept with the same word, not silently.
      // With extrapolation under automatic accuracy the final version is
      // written at the end of each last subinterval and set back when that
      // subinterval is redone: a failed run leaves it holding the data of a
      // rejected subinterval, or its marker alone.  It is kept with the same
      // word, or removed when nothing is in it.
      const bool switched_final =
          logical && v == 2 && (st == "k" || (st == "n" && prepared_since_claim(du, i)));
      if (switched_final && xs.extrapolating && marker_only(AFN(i, 2).trimmed())) {
        unitio::remove_file(AFN(i, 2).trimmed());
        continue;
      }
      // A new file the write unit left for another (closed "k") when the
      // run failed may lack the writes still to come: named as well (it had
      // been left cut short without a word).
      const bool switched_new = logical && v == 1 && st == "k" && is(FLTYP, i, "new");
      if (st != "d" && !switched_final && !switched_new) continue;
      bool text = false;
      if (logical) {
        text = xs.extrapolating && v >= 3 ? false : !is(FLFM, i, "h");
      } else {
        if (!xs.EXTIF) {
          internal_error("E-EXTIF error", kWho, err);
          err.blank_out();
          continue;
        }
        text = v == 2;
      }
      if (unit > 0) keep_or_delete(unit, i, v, text, err);
      err.blank_out();
    }
  }
  if (unit > 0) KQUNIT("end", unit, err);
  err.blank_out();
  remove_intermediate_versions(du);
  remove_unwritten_updates(du);
  err.assign(kept);
}

void remove_intermediate_versions(const DataUnits& du) {
  for (const DataUnits::Claim& c : du.CLAIMS) {
    if (c.version < 3 || c.version > 9 || c.row < 1 || c.row > MMNFL) continue;
    const std::string name = AFN(c.row, c.version).trimmed();
    if (name.empty() || !unitio::exists(name)) continue;
    // Only a file the run made: one of the name made by another run of the
    // job (refused or not) is that run's, locked or not yet.
    if (!unitio::made_by_this_run(name) && unitio::marks_all_kept()) continue;
    // Nor another output the run made and keeps under the name, however
    // spelt (its Set/Variable Information file, say): the version was
    // refused it.
    if (kept_output_at(name) != nullptr) continue;
    remove_or_say(name);
  }
}

void remove_unwritten_updates(DataUnits& du) {
  for (const DataUnits::Claim& c : du.CLAIMS) {
    if (c.version != 2) continue;
    const int32_t k = c.row;
    if (k < 1 || k > MMNFL || !is(AFS, k, 2, "n") || AFN(k, 2).blank()) continue;
    // A file that has grown since it was claimed holds something a writer
    // put there: it is not this routine's to remove.  A claim whose size
    // is unknown (-1) is never removed: nothing proves the file is empty.
    // Nor is a file of the name that is not the one claimed (another run
    // of the same job replaced it).
    const std::string name = AFN(k, 2).trimmed();
    if (as_claimed(c, name)) remove_or_say(name);
  }
  du.CLAIMS.clear();
  remove_fi_claim(du);
}

void remove_fi_claim(DataUnits& du) {
  if (du.FICLAIM.empty()) return;
  // (One of the name that is not the file made, or that holds something,
  // is not the claim's to remove.)
  if (as_claimed(DataUnits::Claim(0, 0, 2, du.FIFILE), du.FICLAIM)) remove_or_say(du.FICLAIM);
  du.FICLAIM.clear();
  du.FIFILE = {};
}

}  // namespace qm
