// Switching a data unit from the file open on it to another file.
#include <cstdint>

#include "data/data_units.hpp"
#include "files/file_position.hpp"
#include "files/ha_header_list.hpp"
#include "files/open_sequential.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

// Trailing blanks do not count, and a blank name equals nothing, not even another blank one.
bool same_file_name(CChr a, CChr b, bool casesensitive) {
  const int32_t la = a.len_trim(), lb = b.len_trim();
  if (la == 0 || la != lb) return false;
  if (casesensitive) return a.sub(1, la).view() == b.sub(1, lb).view();
  // An error from ICCHEQ stays in this local text and does not reach the caller.
  ErrText e;
  bool equal = false;
  ICCHEQ(a.sub(1, la), b.sub(1, lb), equal, e);
  return equal;
}

// Exact equality is ruled out first, so names that pass the second test differ in case alone:
// "Data.har" and "data.har" give the note, two equal names do not.
void say_names_differ_in_case(CChr a, CChr b, Chr err) {
  const int32_t la = a.len_trim(), lb = b.len_trim();
  if (la == lb && a.sub(1, la).view() == b.sub(1, lb).view()) return;
  if (!same_file_name(a, b, false)) return;
  KQTO2(R"( (The names \b'%t'\b and \b'%t'\b differ only in case:)",
        R"(\n  file names are compared without regard to case.))", a.sub(1, la), b.sub(1, lb), 0, 0, err);
}

// Closes what the unit holds, opens the wanted file and records it in lfno, lfver and AFS. The
// arguments are checked first, so a refused call leaves the open file alone.
void ZVCOFL(CChr name, int32_t unit, int32_t& lfno, int32_t& lfver, CChr openform, CChr use,
            CChr form, int32_t want, int32_t version, int32_t MMNFL, CharArray& AFS, int32_t recl,
            Chr err) {
  constexpr const char* kWho = "ZVCOFL";
  const bool reading = eq(use, "r");
  if (!reading && ne(use, "w")) return internal_error("E-Unexpected type", kWho, err);
  const bool header = eq(form, "h");
  if (!header && ne(form, "t")) return internal_error("E-Unexpected form", kWho, err);
  if (want < 1 || want > MMNFL || version < 1 || version > 9) {
    return internal_error("E-Unexpected LFNO", kWho, err);
  }

  if (lfno != 0) {
    // openform belongs to the file being closed, form to the one about to be opened.
    if (!reading && eq(openform, "h")) {
      CLNWHF(unit, "keep", err);
    } else {
      CLSEQ(unit, "keep", err);
    }
    if (failed(err, kWho)) return;
    if (lfno >= 1 && lfno <= MMNFL && lfver >= 1 && lfver <= 9) AFS(lfno, lfver).assign("k");
    // Cleared before the open, so that if it fails the next call does not close the unit a second
    // time.
    lfno = 0;
    lfver = 0;
  }

  const CChr status = reading ? CChr("OLD") : CChr("WRO");
  bool ok = false;
  if (header) {
    OPFLPN(unit, name, status, "HEADER", ok, err);
  } else {
    int32_t used = 0;
    OPSFPN(unit, name, status, "formatted", recl, used, ok, err);
    if (failed(err, kWho)) return;
    if (ok && used != recl) return internal_error("E-ACREC differs from RECL", kWho, err);
  }
  if (failed(err, kWho)) return;
  if (!ok) {
    err.assign("E-New file not opened");
    PERET(kWho);
    return;
  }
  // Recorded as soon as the file is open: if the move to its end fails below, the next call still
  // knows to close it.
  lfno = want;
  lfver = version;
  AFS(want, version).assign(use);

  // Output goes after what the file already holds, so a file opened for writing is first moved to
  // its end.
  if (!reading) {
    bool found = false;
    ENDSEQ(unit, header ? CChr("header") : CChr("formatted"), found, err);
    if (failed(err, kWho)) return;
    if (!found) {
      err.assign("E-Could not go to end of file");
      PERET(kWho);
      return;
    }
  }
}

}  // namespace qm
