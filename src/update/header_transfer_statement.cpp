/*
 * Carries out one header transfer statement: ZVTRHD reads its record from the action file, checks
 * the two file numbers, and copies one header or a filtered set from the source to a new or an
 * updated file. The source and a new target go through the units recorded in du, which switch_unit
 * repoints and which stay switched on return; an updated target gets a unit of its own for the
 * call. A failing step leaves its report in err and ends the call.
 */
#include "update/header_transfer_statement.hpp"

#include <algorithm>
#include <string>

#include "data/file_name_entries.hpp"
#include "files/file_position.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_headers.hpp"
#include "files/header_transfer.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "ZVTRHD";

// One record of the action file; false after a reported failure.
bool read_record(int32_t unit, std::initializer_list<records::Piece> pieces, Chr err) {
  const int32_t st = records::read(unit, pieces);
  if (st == 0) return true;
  if (st == -1) {
    KQEOFE(unit, err);
  } else {
    KQRERR(unit, st, err);
  }
  PERETM(kWho, err);
  return false;
}

// ICCHEQ writes any message to the local w, which is dropped, so a comparison never stops the
// transfer.
bool same_header(CChr a, CChr b) {
  bool e = false;
  ErrText w;
  ICCHEQ(a, b, e, w);
  return e;
}

// Whether the list names header h for file f.
bool named(int32_t n, const CharArray* heads, Arr<const int32_t> files, int32_t f, CChr h) {
  // The file number is tested first, blank entries never match, and n = 0 gives false without
  // touching the list.
  for (int32_t i = 1; i <= n; ++i)
    if (files(i) == f && !(*heads)(i).blank() && same_header((*heads)(i), h)) return true;
  return false;
}

// Opens version `col` of logical file `lf` on a data unit through ZVCOFL.
void switch_unit(TransferFiles& fl, DataUnits& du, bool write, int32_t lf, int32_t col, Chr err) {
  ZVCFN(fl.MMNFL, *fl.AFN, lf, col, err);
  if (failed(err, kWho)) return;
  if (write) {
    // The form passed is that of the file the unit held before the switch, "h" when the file
    // number is 0; LFFOWR takes the new file's form only after ZVCOFL succeeds.
    const CChr form = du.LFNOWR > 0 ? CChr(du.LFFOWR) : CChr("h");
    ZVCOFL((*fl.AFN)(lf, col), du.WRUN, du.LFNOWR, du.LFVOWR, form, "w", "h", lf, col, fl.MMNFL,
           *fl.AFS, 0, err);
    if (failed(err, kWho)) return;
    du.LFFOWR = (*fl.FLFM)(lf);
  } else {
    const CChr form = du.LFNORD > 0 ? (*fl.FLFM)(du.LFNORD) : CChr("h");
    ZVCOFL((*fl.AFN)(lf, col), du.RDUN, du.LFNORD, du.LFVORD, form, "r", "h", lf, col, fl.MMNFL,
           *fl.AFS, 0, err);
    if (failed(err, kWho)) return;
  }
}

}  // namespace

void ZVTRHD(CChr kind, int32_t actunit, bool newflag, bool updflag, bool firststep, bool report,
            bool accnext, DataUnits& du, TransferFiles& fl, Arr<int32_t> nupd,
            const TransferStatements& st, Chr err) {
  // 1. The action record(s).
  if (eq(kind, "zv")) {
    // Kind "zv" has an extra leading record whose code must be "tr"; other kinds start directly at
    // the record below.
    char skip4[4], code[2];
    if (!read_record(actunit, {{skip4, 4}, {code, 2}}, err)) return;
    if (code[0] != 't' || code[1] != 'r') {
      internal_error("E-Expected TR", kWho, err);
      return;
    }
  }
  char unused[4];
  Text<4> trhead;
  int32_t fln1 = 0, fln2 = 0;
  // Read before the tests on step and flags, so a statement that does nothing now still moves the
  // action file past its records.
  if (!read_record(actunit, {{unused, 4}, {trhead.data(), 4}, {&fln1, 4}, {&fln2, 4}}, err)) return;
  // 2. The files.
  const int64_t nfiles = fl.FLFM->size();
  if (fln1 <= 0 || fln1 > nfiles) {
    internal_error("E-FLN1 problem", kWho, err);
    return;
  }
  // A negative second number must mirror the first: with fln1 = 3, -3 means the updated version of
  // file 3, while -4 is rejected.
  if (!((fln2 > 0 && fln2 <= nfiles) || fln2 == -fln1)) {
    internal_error("E-FLN2 problem", kWho, err);
    return;
  }
  const bool updated = fln2 < 0;
  // 3. Whether to act now.
  if (!firststep || accnext) return;
  // A transfer to an updated file waits for updflag, one to a new file for newflag.
  if (updated ? !updflag : !newflag) return;
  // 4. Forms and types.
  if ((*fl.FLFM)(fln1).first() != 'h') {
    internal_error("E-FLFM(FLN1) problem", kWho, err);
    return;
  }
  if (!updated) {
    if ((*fl.FLFM)(fln2).first() != 'h') {
      internal_error("E-FLFM(FLN2) problem", kWho, err);
      return;
    }
    if (!eq((*fl.FLTYP)(fln2), "new")) {
      internal_error("E-FLTYP(FLN2) problem", kWho, err);
      return;
    }
  }
  if (!eq((*fl.FLTYP)(fln1), "old")) {
    internal_error("E-FLTYP(FLN1) problem", kWho, err);
    return;
  }
  const bool unread = eq(trhead, " % r"), unwritten = eq(trhead, " % w");
  // 5. The report line.
  if (report) {
    const CChr from = (*fl.FLNAME)(fln1);
    if (updated) {
      if (unread) {
        KQTO1("Transferring unread from file '%t' to updated file", from, 0, err);
      } else {
        KQTO2(R"(Transferring "%t" from file '%t' to updated file)", R"(\x)", trhead, from, 0, 0, err);
      }
    } else {
      const CChr to = (*fl.FLNAME)(fln2);
      if (unread) {
        KQTO2("Transferring unread from file '%t' to file '%t'", R"(\x)", from, to, 0, 0, err);
      } else if (unwritten) {
        KQTO2("Transferring unwritten from file '%t' to file '%t'", R"(\x)", from, to, 0, 0, err);
      } else if (trhead.blank()) {
        internal_error("E-TRHEAD is blank", kWho, err);
        return;
      } else {
        KQTOG("t", 0, R"(Transferring "%t" from file '%t' to file '%t')", R"(\x)", R"(\x)", trhead,
              from, to, 0, 0, 0.0f, 0.0f, err);
      }
    }
    if (failed(err, kWho)) return;
  }
  // 6. The source.
  if (du.LFNORD != fln1) {
    switch_unit(fl, du, false, fln1, fl.rdcol, err);
    if (isfatal(err)) return;
  }
  // 7. The target.
  int32_t target = du.WRUN;
  // The updated file is opened on a fresh unit and positioned by ENDSEQ, leaving du's write unit
  // alone. A failed open leaves found false, so it ends in the same error as a failed positioning.
  if (updated) {
    KQUNIT("new", target, err);
    if (failed(err, kWho)) return;
    bool ok = false;
    OPFLPN(target, (*fl.AFN)(fln1, fl.updcol), "WRO", "HEADER", ok, err);
    if (failed(err, kWho)) return;
    bool found = false;
    if (ok) {
      ENDSEQ(target, "header", found, err);
      if (failed(err, kWho)) return;
    }
    if (!found) {
      error_return("E-ENDSEQ failed", kWho, err);
      return;
    }
  } else if (du.LFNOWR != fln2) {
    switch_unit(fl, du, true, fln2, fl.newcol, err);
    if (isfatal(err)) return;
    target = du.WRUN;
  }
  // 8. The copies.
  const int32_t to = updated ? -fln1 : fln2;
  if ((!unread && !unwritten) || (updated && !unread)) {
    KQTRHD(trhead, du.RDUN, target, err);
    if (failed(err, kWho)) return;
    if (updated) ++nupd(fln1);
  } else {
    CharArray heads(4, {1});
    int32_t count = 0;
    // The first call obtains the count, the second fills the list sized from it; max keeps one
    // element when the file has no headers.
    LSTHD2(du.RDUN, true, 1, "MMHEAD", heads, count, err);
    if (failed(err, kWho)) return;
    heads.allocate(4, {std::max(count, 1)});
    LSTHD2(du.RDUN, false, std::max(count, 1), "MMHEAD", heads, count, err);
    if (failed(err, kWho)) return;
    for (int32_t i = 1; i <= count; ++i) {
      const CChr h = heads(i);
      if (same_header(h.sub(1, 2), "XX")) continue;
      // An unread transfer leaves out headers that one of these three lists names for the source
      // file.
      if (unread && (named(st.NRD, st.RDHD, st.RDFL, fln1, h) || named(st.NST, st.STHD, st.STFL, fln1, h) ||
                     named(st.NSS, st.SSHD, st.SSFL, fln1, h)))
        continue;
      // This list is consulted just for a new target, under its own file number.
      if (!updated && named(st.NWR, st.WRHD, st.WRFL, fln2, h)) continue;
      // Headers with a transfer statement of their own to this target are left out, so they aren't
      // copied twice. For an updated file 3 the list entry to match is -3.
      if (named(st.NTR, st.TRHD, st.TRTO, to, h)) continue;
      KQTRHD(h, du.RDUN, target, err);
      if (failed(err, kWho)) return;
      if (updated) ++nupd(fln1);
    }
  }
  // 9. Close the target.
  CLNWHF(target, "keep", err);
  if (failed(err, kWho)) return;
  if (updated) {
    KQUNIT("end", target, err);
    if (failed(err, kWho)) return;
  } else {
    // The target was just closed, so 0 marks the write unit as holding no file before switch_unit
    // opens fln2 on it again for later writes.
    du.LFNOWR = 0;
    switch_unit(fl, du, true, fln2, fl.newcol, err);
    if (isfatal(err)) return;
  }
}

}  // namespace qm
