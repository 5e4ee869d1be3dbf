// Creation information, time stamps and history of files.
#include "files/creation_info.hpp"

#include <string>

#include "files/file_position.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "runctl/clock.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// Width of each creation field, shared by the writers and readers here. It fixes the length of the
// unformatted record and the element length of XXCR and XXCD, so changing it breaks the match with
// files already written.
constexpr int32_t kField = 70;
constexpr const char* kCreationName = "CREATION INFORMATION";

enum class Kind { header, formatted, unformatted, print, other };

// Tries each known word through ICCEQ2. An unmatched word gives Kind::other, which both callers
// turn into an error before they touch the unit.
Kind kind_of(CChr kind, Chr err) {
  struct Known {
    const char* word;
    Kind kind;
  };
  static const Known known[] = {{"header", Kind::header},
                                {"formatted", Kind::formatted},
                                {"unformatted", Kind::unformatted},
                                {"print", Kind::print}};
  for (const Known& k : known) {
    bool same = false;
    ICCEQ2(kind, k.word, same, err);
    if (same) return k.kind;
  }
  return Kind::other;
}

// The three fields of the creation information.
struct Creation {
  Text<kField> ident, release, when;
};

// The three lines and the code of a failed read inside the creation
// records.
void creation_error(CChr kind, int32_t status, Chr err) {
  // The message calls report into a local text, so err is set only by the closing error_return.
  ErrText own;
  KQTO(R"(\n **ERROR reading Creation Information from this file.)", own);
  KQTO1(R"~(    (FILE TYPE IS '%t'.))~", kind, 0, own);
  KQTO1(R"~( (IOSTAT value is %i.))~", " ", status, own);
  error_return("E--ERROR READING CREATION INFORMATION", "RCREPW", err);
}

// "unformatted": the CREI records.  have is set when they are there.
void read_binary(int32_t unit, CChr kind, Creation& c, bool& have, Chr err) {
  char first[4];
  // Only the first four bytes are asked for: the marker stands in a record of its own, so it can
  // be tested before choosing a form for the record after it.
  int32_t st = records::read(unit, first, 4);
  if (st != 0 || CChr(first, 4).view() != "CREI") {
    // No creation information (a read error or an empty file included).
    records::rewind(unit);
    // have stays false and err is left alone, so the caller sees a file without creation
    // information rather than a failure.
    return;
  }
  char tag[4];
  // One record is scattered over four buffers, 4 + 3 * 70 = 214 bytes. An older record holds 4 + 2
  // * 70 = 144 and so cannot fill them, which shows as a positive status.
  st = records::read(unit, {{tag, 4}, {c.ident.data(), kField}, {c.release.data(), kField},
                            {c.when.data(), kField}});
  if (st > 0) {
    // The older form of the record, without the time and date.
    c = Creation{};
    // The failed read has already used the data record, so the unit goes back to the start and
    // passes the marker again before the shorter read. A negative status, such as end of file,
    // skips this retry and is reported below.
    st = records::rewind(unit);
    if (st == 0) st = records::read(unit, first, 4);
    if (st != 0) {
      creation_error(kind, st, err);
      return;
    }
    if (CChr(first, 4).view() != "CREI") {
      internal_error("E-Expected CREI", "RCREPW", err);
      return;
    }
    st = records::read(unit, {{tag, 4}, {c.ident.data(), kField}, {c.release.data(), kField}});
  }
  if (st != 0) {
    creation_error(kind, st, err);
    return;
  }
  // WRCREF writes four blanks in front of the fields; another tag means the record is not the
  // expected one, and have stays false.
  TSTEQC(CChr(tag, 4), "    ", "E 3 210", err);
  if (isfatal(err)) {
    PERETM("RCREPW", err);
    return;
  }
  have = true;
}

// "formatted": the lines CREI, identification and release.
void read_text(int32_t unit, CChr kind, Creation& c, bool& have, Chr err) {
  std::string line;
  int32_t st = unitio::read_line(unit, line);
  // Comparing the first four characters lets trailing blanks pass, and a line shorter than four
  // simply differs. The rewind then gives the caller the file from its start.
  if (st != 0 || line.substr(0, 4) != "CREI") {
    KQREW(unit, err);
    failed(err, "RCREPW");
    return;
  }
  // The order must match the lines WRCREF writes. This form stores no time and date, so c.when
  // keeps its initial value.
  for (Text<kField>* f : {&c.ident, &c.release}) {
    st = unitio::read_line(unit, line);
    if (st != 0) {
      creation_error(kind, st, err);
      return;
    }
    *f = line;
  }
  have = true;
}

// "header": the arrays XXCR and XXCD.
void read_header_file(int32_t unit, Creation& c, bool& have, Chr err) {
  Text<2> type;
  Text<kField> longname;
  int32_t n = 0, len = 0;
  bool found = false;
  FNDARR(unit, "XXCR", type, n, len, longname, found, err);
  if (failed(err, "RCREPW")) return;
  if (!found) {
    KQREW(unit, err);
    failed(err, "RCREPW");
    return;
  }
  CharArray cr(kField, {2});
  GETCVC(unit, "XXCR", cr, 2, 1, 2, kField, longname, err);
  if (failed(err, "RCREPW")) return;
  c.ident = cr(1);
  c.release = cr(2);
  // Set before XXCD is looked for: identification and release are enough, and a file lacking the
  // time array still counts as having creation information.
  have = true;
  FNDARR(unit, "XXCD", type, n, len, longname, found, err);
  if (failed(err, "RCREPW")) return;
  if (!found) return;
  CharArray cd(kField, {1});
  GETCVC(unit, "XXCD", cd, 1, 1, 1, kField, longname, err);
  if (failed(err, "RCREPW")) return;
  c.when = cd(1);
}

}  // namespace

void WRCREF(int32_t unit, CChr ident, CChr kind, Chr err) {
  const Kind k = kind_of(kind, err);
  if (k == Kind::other) {
    error_return("E-UNEXPECTED FILE TYPE", "WRCREF", err);
    return;
  }
  Creation c;
  c.ident = ident;
  RELINF(c.release, err);
  if (failed(err, "WRCREF")) return;
  KQTDC(c.when, err);
  if (failed(err, "WRCREF")) return;
  switch (k) {
    case Kind::header: {
      CharArray cr(kField, {2});
      cr(1).assign(c.ident);
      cr(2).assign(c.release);
      PUTCV(unit, "XXCR", cr, 2, 1, 2, kField, kCreationName, err);
      if (failed(err, "WRCREF")) return;
      CharArray cd(kField, {1});
      cd(1).assign(c.when);
      PUTCV(unit, "XXCD", cd, 1, 1, 1, kField, kCreationName, err);
      failed(err, "WRCREF");
      return;
    }
    case Kind::formatted: {
      // The order is the one read_text expects. The first failed write ends the loop, so later
      // lines are not written after a gap.
      for (CChr line : {CChr("CREI"), CChr(c.ident), CChr(c.release)}) {
        const int32_t st = unitio::write_line(unit, line.view());
        if (st != 0) {
          KQWERR(unit, st, err);
          PERETM("WRCREF", err);
          return;
        }
      }
      return;
    }
    case Kind::unformatted: {
      // The marker goes out as a separate record because read_binary tests it alone. The data
      // record is written only if this one succeeded.
      int32_t st = records::write(unit, "CREI", 4);
      if (st == 0) {
        st = records::write(unit, {{"    ", 4}, {c.ident.data(), kField}, {c.release.data(), kField},
                                   {c.when.data(), kField}});
      }
      if (st != 0) {
        KQWERR(unit, st, err);
        PERETM("WRCREF", err);
      }
      return;
    }
    default:
      // Only Kind::print gets here, since Kind::other was refused at the top.
      KQTOG("f", unit, R"(\n ! This file was created %t by the program)",
            R"(\n !  %t\n ! which accesses some of the routines in)",
            R"( the KORVANE software release\n !  %t\n)", c.when, c.ident, c.release, 0, 0, 0.0f,
            0.0f, err);
      failed(err, "WRCREF");
      return;
  }
}

void RCREPW(int32_t unit, CChr kind, bool report, int32_t reportunit, Chr err) {
  const Kind k = kind_of(kind, err);
  if (k == Kind::print) {
    internal_error("E-Print file creation read error", "RCREPW", err);
    return;
  }
  if (k == Kind::other) {
    error_return("E-UNEXPECTED FILE TYPE", "RCREPW", err);
    return;
  }
  KQREW(unit, err);
  if (failed(err, "RCREPW")) return;
  Creation c;
  bool have = false;
  switch (k) {
    case Kind::header:
      // For a header file the records are needed only for the report, so without one the unit is
      // just left rewound. The other two kinds are read even when report is false, because the
      // read also moves the unit past the creation records.
      if (!report) return;
      read_header_file(unit, c, have, err);
      break;
    case Kind::unformatted:
      read_binary(unit, kind, c, have, err);
      break;
    default:
      read_text(unit, kind, c, have, err);
      break;
  }
  // The fatal test comes first, so a failed read is not also reported as a file without creation
  // information.
  if (isfatal(err) || !report) return;
  if (!have) {
    KQTOG("u", reportunit, R"(\n !  (There is no CREATION information on this file.)\n)", R"(\x)",
          R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  } else {
    KQTOG("u", reportunit, R"(\n !  This file was created %t by the program\n !    %t)",
          R"(\n !  which accesses some of the routines in the )",
          R"(KORVANE software release\n !    %t\n)", c.when, c.ident, c.release, 0, 0, 0.0f, 0.0f,
          err);
  }
  failed(err, "RCREPW");
}

void WRTMDT(int32_t unit, CChr form, CChr stamp, CChr header, CChr longname, Chr err) {
  if (stamp.len() != 40) {
    internal_error("E-Unexpected TMDATE length", "WRTMDT", err);
    return;
  }
  if (eq(form, "unformatted")) {
    CharArray s(40, {1});
    s(1).assign(stamp);
    PUTCV(unit, header, s, 1, 1, 1, 40, longname, err);
    failed(err, "WRTMDT");
    return;
  }
  if (eq(form, "formatted")) {
    // The header line must come first, since RDTMDT takes the line after it as the stamp. The long
    // name is not stored in this form.
    for (CChr line : {header, stamp}) {
      const int32_t st = unitio::write_line(unit, line.view());
      if (st != 0) {
        KQWERR(unit, st, err);
        PERETM("WRTMDT", err);
        return;
      }
    }
    return;
  }
  internal_error("E-Unexpected FILTYP", "WRTMDT", err);
}

void RDTMDT(int32_t unit, CChr form, CChr header, bool& found, Chr stamp, Chr longname, Chr err) {
  if (stamp.len() != 40) {
    internal_error("E-Unexpected TMDATE length", "RDTMDT", err);
    return;
  }
  // Placeholders go in before the search, so both texts are defined on the returns where nothing
  // is found.
  stamp.assign("??");
  longname.assign("?");
  if (eq(form, "unformatted")) {
    Text<4> work;
    PSFILS(unit, header, work, found, err);
    if (failed(err, "RDTMDT")) return;
    if (!found) return;
    CharArray s(40, {1});
    Text<kField> name;
    GETCVC(unit, header, s, 1, 1, 1, 40, name, err);
    if (failed(err, "RDTMDT")) return;
    stamp.assign(s(1));
    longname.assign(name);
    return;
  }
  if (!eq(form, "formatted")) {
    internal_error("E-Unexpected FILTYP", "RDTMDT", err);
    return;
  }
  // Lines are compared through an 80-character text, so a header must be shorter than that.
  if (header.len() >= 80) {
    internal_error("E-TEMPLN too short", "RDTMDT", err);
    return;
  }
  KQREW(unit, err);
  if (failed(err, "RDTMDT")) return;
  found = false;
  std::string line;
  for (;;) {
    int32_t st = unitio::read_line(unit, line);
    // End of file during the search is the normal way of not finding a stamp: found stays false
    // and err is not set.
    if (st == -1) return;
    if (st != 0) {
      KQRERR(unit, st, err);
      PERETM("RDTMDT", err);
      return;
    }
    const Text<80> l(line);
    if (!eq(l, header)) continue;
    found = true;
    st = unitio::read_line(unit, line);
    if (st == -1) {
      KQEOFE(unit, err);
      PERETM("RDTMDT", err);
      return;
    }
    if (st != 0) {
      KQRERR(unit, st, err);
      PERETM("RDTMDT", err);
      return;
    }
    // longname keeps "?", as the text form holds none.
    stamp.assign(line);
    return;
  }
}

void WRHIST(int32_t unit, int32_t capacity, const CharArray& lines, int32_t nlines, Chr err) {
  // The length must agree with the 60 passed to PUTCV below, which writes nlines elements starting
  // from the first.
  if (lines.len() != 60) {
    error_return("E-UNEXPECTED LENGTH OF HISTORY RECORDS", "WRHIST", err);
    return;
  }
  PUTCV(unit, "XXHS", lines, capacity, 1, nlines, 60, "HISTORY OF THIS HEADER ARRAY FILE", err);
  failed(err, "WRHIST");
}

}  // namespace qm
