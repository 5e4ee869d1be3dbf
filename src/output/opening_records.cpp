// The opening records of the Solution, SLC or CVL, UDC and AVC files and
// the heading of the Extrapolation Accuracy file.
//
//   file      records, in the order written
//   Solution  "CREI"; "XXTD"; text blocks "NCVR", "ZPFL", "STFL"; "XXTT";
//             "TSFN" (when the Auxiliary Table file has it); "CMDF" and
//             "CMFN" (with a Command file)
//   SLC       "XXCR", "XXCD"; "XXTD"; "XXTT"; "TSFN"; "CMFN"
//   CVL       "XXTD"; "XXCR", "XXCD"; "ZPFL"; "XXTT"; "TSFN"; "CMDF"; "CMFN"
//   UDC, AVC  "XXCR", "XXCD"; "XXTD"; "XXTT"; "TSFN"; "CMFN"
//
// The creation records and the CVL file's stamp are written as each file
// is opened; the rest here, in one group, once the coefficient files are
// open.  The XXTD stamp is taken once, when the Solution (or CVL) file is
// opened, and the same text goes into every file.
#include <string>

#include "files/blocked_records.hpp"
#include "files/creation_info.hpp"
#include "files/file_names.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_headers.hpp"
#include "files/open_sequential.hpp"
#include "files/saved_file_checks.hpp"
#include "files/text_blocks.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "output/run_files.hpp"
#include "runctl/clock.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"

namespace qm::setup {

namespace {

constexpr const char* kWho = "ZVONDF";

// The text block at header of the Auxiliary Table file copied unchanged
// (a block that is not there is left out).
void copy_block(FileStep& s, int32_t unit, CChr header, Chr err) {
  bool found = false;
  int32_t nlines = 0;
  KQDT4B("4bto4b", s.in.AXTUN, unit, 0, header, found, nlines, err);
  if (failed(err, kWho)) return;
}

// "XXTT": the stamp under "DTXT" of the Auxiliary Table file.
void translator_stamp(FileStep& s, int32_t unit, Chr err) {
  bool found = false;
  Text<40> stamp;
  Text<70> longname;
  RDTMDT(s.in.AXTUN, "unformatted", "DTXT", found, stamp, longname, err);
  if (failed(err, kWho)) return;
  if (!found) {
    // The readers of the file found the stamp (its header in another case
    // of letters, which they take alike, is no "DTXT" of the file's own).
    damaged_file(s.in.AXTUN, "Auxiliary Table", "its creation stamp (array 'DTXT') is not there", kWho, err);
    return;
  }
  WRTMDT(unit, "unformatted", stamp, "XXTT", "when ZEPLA created MIN,AXT/JVT files", err);
  if (failed(err, kWho)) return;
}

// The Header Array echo is switched off while "TSFN" and "CMFN" are
// written, then given its setting back.
struct QuietEcho {
  Text<5> saved;
  bool on(Chr err) {
    KQEHA(saved, err);
    if (failed(err, kWho)) return false;
    KQSEHA("off", err);
    return !failed(err, kWho);
  }
  void off(Chr err) {
    KQSEHA(saved, err);
    if (failed(err, kWho)) return;
  }
};

// "TSFN", unchanged, when the Auxiliary Table file has it.
void tsfn_record(FileStep& s, int32_t unit, Chr err) {
  QuietEcho q;
  if (!q.on(err)) return;
  Text<4> work;
  bool found = false;
  PSFILS(s.in.AXTUN, "TSFN", work, found, err);
  if (failed(err, kWho)) return;
  if (found) {
    CharArray strings(256, {2});
    int32_t n = 0, slen = 0;
    Text<70> longname;
    GETCVN(s.in.AXTUN, "TSFN", strings, 2, 1, n, slen, longname, err);
    if (failed(err, kWho)) return;
    CharArray out(slen > 0 ? slen : 1, {2});
    for (int32_t i = 1; i <= n; ++i) out(i).assign(strings(i).sub(1, slen));
    PUTCV(unit, "TSFN", out, 2, 1, n, slen, longname, err);
    if (failed(err, kWho)) return;
  }
  q.off(err);
}

// "CMFN": the first 256 characters of the Command file's name, with a
// Command file.
void cmfn_record(FileStep& s, int32_t unit, Chr err) {
  if (!s.cmf) return;
  QuietEcho q;
  if (!q.on(err)) return;
  CharArray name(256, {1});
  name(1).assign(KQBAS1::CMDFIL.sub(1, 256));
  PUTCV(unit, "CMFN", name, 1, 1, 1, 256, "Name of the Command file", err);
  if (failed(err, kWho)) return;
  q.off(err);
}

// "CMDF": the lines of the Command file, reopened; left out without a
// message when it cannot be reopened.
void command_file_block(FileStep& s, int32_t unit, Chr err) {
  if (!s.cmf) return;
  int32_t u = 0;
  Text<6> desc = "XCMFUN";
  KQUNI2("new", u, desc, err);
  if (failed(err, kWho)) return;
  bool ok = false;
  int32_t reclused = 0;
  OPSEQ2(u, KQBAS1::CMDFIL, "old", "formatted", 0, reclused, ok, true, err);
  if (failed(err, kWho)) return;
  if (ok) {
    bool found = false;
    int32_t nlines = 0;
    KQDT4B("tto4b", u, unit, 0, "CMDF", found, nlines, err);
    if (failed(err, kWho)) return;
    CLSEQ(u, "keep", err);
    if (failed(err, kWho)) return;
  }
  KQUNIT("end", u, err);
  if (failed(err, kWho)) return;
}

void stamp(FileStep& s, int32_t unit, CChr comment, Chr err) {
  WRTMDT(unit, "unformatted", s.stamp, "XXTD", comment, err);
  if (failed(err, kWho)) return;
}

// One line of a text file; a failed write is reported for the unit.
void line(int32_t unit, const std::string& text, Chr err) {
  const int32_t st = unitio::write_line(unit, text);
  if (st == 0) return;
  KQWERR(unit, st, err);
  PERETM(kWho, err);
}

}  // namespace

void solution_first_records(FileStep& s, Chr err) {
  const int32_t u = s.f.SLNUN;
  WRCREF(u, s.in.IDLINE, "unformatted", err);
  if (failed(err, kWho)) return;
  KQTDC(s.stamp, err);
  if (failed(err, kWho)) return;
  s.stamped = true;
  stamp(s, u, "when SL4 and SLC files created", err);
}

void opening_records_group(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  // The records after the creation information and the XXTD stamp.
  enum Rec { ncvr, zpfl, stfl, xxtd, xxtt, tsfn, cmdf, cmfn };
  auto write = [&](int32_t u, Rec r, CChr comment) {
    switch (r) {
      case ncvr: copy_block(s, u, "NCVR", err); break;
      case zpfl: copy_block(s, u, "ZPFL", err); break;
      case stfl: copy_block(s, u, "STFL", err); break;
      case xxtd: stamp(s, u, comment, err); break;
      case xxtt: translator_stamp(s, u, err); break;
      case tsfn: tsfn_record(s, u, err); break;
      case cmdf: command_file_block(s, u, err); break;
      case cmfn: cmfn_record(s, u, err); break;
    }
    return !isfatal(err);
  };
  if (f.SLNOPN) {
    for (Rec r : {ncvr, zpfl, stfl, xxtt, tsfn, cmdf, cmfn}) {
      if (r == zpfl && !s.in.DOSIM) continue;
      if (!write(f.SLNUN, r, " ")) return;
    }
  }
  if (f.SLCOPN) {
    for (Rec r : {xxtd, xxtt, tsfn, cmfn}) {
      if (!write(f.SLCUN, r, "when SL4 and SLC files created")) return;
    }
  }
  if (f.CVLOPN) {
    for (Rec r : {zpfl, xxtt, tsfn, cmdf, cmfn}) {
      if ((r == zpfl || r == cmdf) && s.in.DOSIM) continue;
      if (!write(f.SLCUN, r, " ")) return;
    }
  }
  if (f.UDCOPN) {
    for (Rec r : {xxtd, xxtt, tsfn, cmfn}) {
      if (!write(f.UDCUN, r, "when SL4 and UDC files created")) return;
    }
  }
  if (f.AVCOPN) {
    for (Rec r : {xxtd, xxtt, tsfn, cmfn}) {
      if (!write(f.AVCUN, r, "when SL4 and AVC files created")) return;
    }
  }
}

void xac_heading(FileStep& s, Chr err) {
  const int32_t u = s.f.SLXUN;
  const MethodSettings& m = s.m;
  if (m.EXTRAP) {
    line(u, "", err);
    if (isfatal(err)) return;
    line(u, " Results shown in the extrapolation part of this file are", err);
    if (isfatal(err)) return;
    std::string list = "  ";
    for (int32_t k = 0; k < m.NSOL; ++k) {
      if (k > 0) list += ",  ";
      list += std::to_string(m.MSTSL[k]) + "-step";
    }
    line(u, list + "  and extrapolated results.", err);
    if (isfatal(err)) return;
  }
  if (s.in.NDEBG >= 1 && s.in.DEBG(1) != 0) {
    line(u, "", err);
    if (isfatal(err)) return;
    line(u,
         m.EXTRAP ? std::string(" (Partial results from each step are also shown here.)")
                  : " (Partial results from each of the " + std::to_string(m.MSTSL[0]) +
                        " steps are shown here.)",
         err);
    if (isfatal(err)) return;
  }
  KQIEFN(u, u, "This Extrapolation Accuracy file is", err);
  if (failed(err, kWho)) return;
  WRCREF(u, s.in.IDLINE, "print", err);
  if (failed(err, kWho)) return;
}

}  // namespace qm::setup
