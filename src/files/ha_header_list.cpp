// Header lists and duplicate headers, the closing of new Header Array
// files, the keeper of the duplicate-header policy and the read/write echo.
#include "files/ha_header_list.hpp"

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>

#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"
#include "text/size_texts.hpp"

namespace qm {
namespace {

// Hands out a reference into the run-control string, so an assignment through p16 or p18 in KQDPHS
// changes the stored policy or flag at once, with no later step to write it back.
char& position(int32_t p) { return KQRCONM::KQRCON.at(p); }

// An internal error of KQDPHS: the code unless a fatal error is in
// progress, then the banner and the origin lines.
void keeper_failure(CChr code, Chr err) {
  // A fatal code already in err names the earlier cause, so it stays and the new complaint is
  // dropped.
  if (isfatal(err)) return;
  internal_error(code, "KQDPHS", err);
}

bool policy_letter(char c) { return c == 'd' || c == 'k' || c == 'w' || c == 'i'; }

// The status word handed to the close: "keep" and "delete" in any case
// become the lower-case words the close takes.
std::string close_word(CChr status, Chr err) {
  bool same = false;
  ICCEQ2(status, "delete", same, err);
  if (same) return "delete";
  ICCEQ2(status, "keep", same, err);
  if (same) return "keep";
  // Any other word goes on unchanged and unreported. CLNWHF then treats it like "keep" and checks
  // for duplicates, since "delete" alone skips that check.
  return status.str();
}

void say(CChr line) { KQTOWE("t", 0, "x", line); }

}  // namespace

void KQDPHS(CChr action, Chr policy, Chr occurred, int32_t unit, Chr err) {
  char& p16 = position(16);
  char& p18 = position(18);
  // A text of any length but one becomes '\0', which matches no branch below and so ends in the
  // unexpected-action error.
  const char a = action.len() == 1 ? action.first() : '\0';
  if (a == 's') {
    const char p = policy.first();
    if (policy.len() == 1 && policy_letter(p)) {
      p16 = p;
    } else {
      // The fallback is stored before the error is raised, so the string holds a valid letter
      // either way. The call still goes on to clear the file name and set the flag.
      p16 = 'd';
      keeper_failure("E-Unexpected DUPFAT value to set", err);
    }
    KQDPHSM::FIRST.blank_out();
    const char o = occurred.first();
    if (occurred.len() == 1 && (o == 'y' || o == 'n')) {
      p18 = o;
    } else if (!(occurred.len() == 1 && o == ' ')) {
      p18 = 'n';
      keeper_failure("E-Unexpected DUPOCC value to set", err);
    }
    return;
  }
  if (a == 'o') {
    p18 = occurred.first();
    // A name already held is left alone, so later files with duplicates do not replace the first
    // one.
    if (KQDPHSM::FIRST.blank() && unitio::connected(unit)) {
      const std::string name = unitio::name_of(unit);
      if (!CChr(name).blank()) KQDPHSM::FIRST = name;
    }
    // Set before the fatal return below, because CLNWHF needs the letter together with the error
    // to choose between keeping and deleting the file.
    policy.assign(CChr(&p16, 1));
    if (p16 == 'd' || p16 == 'k') {
      // A fatal code the caller brought along is not replaced, so a caller that must recognise
      // "E-Duplicate headers" has to come with a clear err, as CLNWHF does with its own.
      if (isfatal(err)) return;
      error_return("E-Duplicate headers", "KQDPHS", err);
    }
    return;
  }
  if (a == '?') {
    // A bad stored letter is reset to its default, so that the next query
    // does not fail again.
    if (!policy_letter(p16)) {
      p16 = 'd';
      keeper_failure("E-Unexpected value in KQRCON(16:16)", err);
    }
    if (p18 != 'y' && p18 != 'n') {
      p18 = 'n';
      keeper_failure("E-Unexpected value in KQRCON(18:18)", err);
    }
    policy.assign(CChr(&p16, 1));
    occurred.assign(CChr(&p18, 1));
    return;
  }
  if (a == 'm') {
    // Under "d" or "k" the duplicates were already raised as a fatal error by action "o", so a
    // closing warning would repeat them.
    if (p18 != 'y' || p16 == 'd' || p16 == 'k') return;
    say(" ");
    say("%%WARNING. There have been duplicate headers on at least one file.");
    if (!KQDPHSM::FIRST.blank()) {
      say("First such file is");
      say(KQDPHSM::FIRST.trimmed());
    }
    say("See the LOG file (if is one) for details.");
    say(" ");
    KQWRN("in", 1);
    // An earlier warning or error in err takes precedence over this one.
    if (err.blank()) err.assign("W-Have been duplicate headers");
    return;
  }
  keeper_failure("E-Unexpected ACTION=" + action.str(), err);
}

// Compares the headers in pairs. With ABCD, EFGH, abcd, the pass for 1 finds 3 and prints
// positions 1 and 3, and the pass for 2 finds nothing. The last header needs no pass of its own,
// as it can match only an earlier one.
void DUPHD(int32_t /*capacity*/, int32_t count, const CharArray& headers, bool& nodup, Chr err) {
  nodup = true;
  if (count <= 1) return;
  // This flag guards the general warning, printed once for the whole list; first_here guards the
  // heading and first line of each group.
  bool any = false;
  for (int32_t i = 1; i < count; ++i) {
    const CChr hi = headers(i);
    bool reported = false;
    for (int32_t j = 1; j < i && !reported; ++j) {
      ICCHEQ(headers(j), hi, reported, err);
      if (failed(err, "DUPHD")) return;
    }
    if (reported) continue;  // its group was reported with its first member
    bool first_here = true;
    for (int32_t j = i + 1; j <= count; ++j) {
      bool same = false;
      ICCHEQ(hi, headers(j), same, err);
      if (failed(err, "DUPHD")) return;
      if (!same) continue;
      if (!any) {
        KQTO2(R"(\n \%\%WARNING.   This Header Array file contains two or more)",
              R"(\n  different arrays with headers which are identical (apart)", " ", " ", 0, 0, err);
        if (failed(err, "DUPHD")) return;
        KQTO2("   from possible differences between upper and lower case", R"(\n    letters).)", " ",
              " ", 0, 0, err);
        if (failed(err, "DUPHD")) return;
        KQTO2(R"(\n NOTE that a Header Array file should not contain two such)",
              R"(\n  headers because results of reading data from such a file)", " ", " ", 0, 0, err);
        if (failed(err, "DUPHD")) return;
        KQTO2("   are unpredictable.", R"(\n\n Details of such duplicate headers are displayed below.)",
              " ", " ", 0, 0, err);
        if (failed(err, "DUPHD")) return;
        KQWRN("in", 1);
        err.assign("W-Duplicate headers");
        nodup = false;
        any = true;
      }
      if (first_here) {
        KQTO1(R"(\n\n **** Below are details %s)", "of two (or more) identical headers. ***", 0, err);
        if (failed(err, "DUPHD")) return;
        KQTO(R"(\n   POSITION ON FILE        HEADER\n)", err);
        if (failed(err, "DUPHD")) return;
        KQTO1("       %i                  %s", hi, i, err);
        if (failed(err, "DUPHD")) return;
        first_here = false;
      }
      KQTO1("       %i                  %s", headers(j), j, err);
      if (failed(err, "DUPHD")) return;
    }
  }
  if (!any) return;
  KQTO(R"(**** END OF WARNING about duplicate headers.  ********\n)", err);
  if (failed(err, "DUPHD")) return;
}

void LISTHD(int32_t unit, int32_t capacity, CChr capname, CharArray& headers, int32_t& count,
            Chr err) {
  if (headers.len() != 4) {
    error_return("E-UNEXPECTED HEADER LENGTH", "LISTHD", err);
    return;
  }
  count = 0;
  KQREW(unit, err);
  if (failed(err, "LISTHD")) return;
  Text<4> rec;
  for (;;) {
    // Four characters are enough to tell a header record from a data record, and each read moves
    // on by one whole record.
    const int32_t st = records::read(unit, rec.data(), 4);
    if (st == -1) break;
    if (st != 0) {
      KQTO2(R"(\n  ** ERROR during read from unit number %i.)", R"~(\n     (IOSTAT value is %i.))~", " ",
            " ", unit, st, err);
      if (failed(err, "LISTHD")) return;
      error_return("E--READ ERROR", "LISTHD", err);
      return;
    }
    if (rec.blank()) continue;  // a data record
    ++count;
    // The bound is the smaller of the stated capacity and the real size of the array, and it is
    // tested before the store below, so no header is written past the end.
    file_needs_more(count, std::min(capacity, static_cast<int32_t>(headers.size())), capname, "INCPAR", err);
    if (failed(err, "LISTHD")) return;
    headers(count).assign(rec);
  }
  KQREW(unit, err);
  if (failed(err, "LISTHD")) return;
  bool nodup = true;
  // Must come before the sort, since DUPHD prints places in the list as positions on the file.
  DUPHD(capacity, count, headers, nodup, err);
  if (failed(err, "LISTHD")) return;
  if (!nodup) {
    Text<1> policy;
    Text<1> occurred("y");
    KQDPHS("o", policy, occurred, unit, err);
    // Under a fatal policy the list is handed back unsorted, still in file order.
    if (failed(err, "LISTHD")) return;
  }
  STHDAN(capacity, headers, count, err);
  if (failed(err, "LISTHD")) return;
}

void CLNWHF(int32_t unit, CChr status, Chr err) {
  const std::string word = close_word(status, err);
  if (word == "delete") {
    CLSEQ(unit, word, err);
    if (failed(err, "CLNWHF")) return;
    return;
  }
  CharArray headers;
  int32_t count = 0;
  try {
    // One field is enough for the counting pass, which stores nothing, but its length must be 4
    // because LSTHD2 checks that even when it only counts.
    headers.allocate(4, {1});
  } catch (const std::bad_alloc&) {
    KQAERR(ENOMEM, err);
    PERETM("CLNWHF", err);
    return;
  }
  LSTHD2(unit, true, 1, "MMHEAD", headers, count, err);
  if (failed(err, "CLNWHF")) return;
  // A file without headers still gets one field, so the array is never allocated with size 0.
  const int32_t capacity = std::max(count, 1);
  try {
    headers.allocate(4, {capacity});
  } catch (const std::bad_alloc&) {
    KQAERR(ENOMEM, err);
    PERETM("CLNWHF", err);
    return;
  }
  // The second pass rewinds and reads the same records again, now storing them in an array of
  // exactly the size counted.
  LSTHD2(unit, false, capacity, "MMHEAD", headers, count, err);
  if (failed(err, "CLNWHF")) return;
  bool nodup = true;
  DUPHD(capacity, count, headers, nodup, err);
  if (failed(err, "CLNWHF")) return;
  headers.deallocate();
  if (nodup) {
    CLSEQ(unit, word, err);
    if (failed(err, "CLNWHF")) return;
    return;
  }
  KQIEFN(0, unit, "Headers above are on file", err);
  if (failed(err, "CLNWHF")) return;
  // At this point err holds "W-Duplicate headers" from DUPHD. A separate code lets the policy's
  // answer be tested by itself and leaves that warning in place when the policy is "w" or "i".
  ErrText own;
  Text<1> policy;
  Text<1> occurred("y");
  KQDPHS("o", policy, occurred, unit, own);
  if (eq(own, "E-Duplicate headers")) {
    err.assign(own);
    if (eq(policy, "k")) {
      say("This new Header Array file kept despite the above errors.");
      CLSEQ(unit, "keep", err);
    } else {
      say("This new Header Array file deleted because of the above errors.");
      CLSEQ(unit, "delete", err);
    }
    PERET("CLNWHF");
    return;
  }
  if (isfatal(own)) {
    if (!isfatal(err)) err.assign(own);
    PERET("CLNWHF");
    return;
  }
  CLSEQ(unit, word, err);
  if (failed(err, "CLNWHF")) return;
}

void RPRWHS(CChr action, CChr kind, int32_t ndim, const int32_t* sizes, bool hgiven, CChr header,
            int32_t maxlen, Chr err) {
  Text<5> word;
  KQEHA(word, err);
  if (failed(err, "RPRWHS")) return;
  // With the echo off the arguments are not looked at, so a wrong action or kind shows up only in
  // a run with the echo on.
  if (eq(word, "off")) return;
  if (action.len() != 1 || kind.len() != 1 || (hgiven && header.len() != 4)) {
    internal_error("E-length error", "RPRWHS", err);
    return;
  }
  const char* act = eq(action, "r") ? "(Read " : eq(action, "w") ? "(Written " : nullptr;
  const char* what = eq(kind, "r") ? "real array, size " : eq(kind, "i") ? "integer array, size " : nullptr;
  if (!act || !what) {
    internal_error("E-ACT or TYPE incorrect", "RPRWHS", err);
    return;
  }
  // Has to precede the copy below, which would run past the seven elements of size for a larger
  // ndim.
  TSTLEI(ndim, 7, "E 1 110", err);
  if (isfatal(err)) {
    PERETM("RPRWHS", err);
    return;
  }
  Text<200> line;
  std::string start = std::string(act) + what;
  line = start;
  int32_t size[7] = {1, 1, 1, 1, 1, 1, 1};
  for (int32_t k = 0; k < ndim; ++k) size[k] = sizes[k];
  int32_t count = -1, length = 0;
  // The sizes go directly behind the opening words. "(Read real array, size " has 23 characters,
  // so the size text starts at 24; for 3x4x5 its length is 5 and the line so far ends at 28.
  const int32_t at = static_cast<int32_t>(start.size());
  KQCXSZ(count, size, line.sub(at + 1, line.len()), length, err);
  if (failed(err, "RPRWHS")) return;
  std::string text = line.sub(1, at + length).str();
  if (hgiven) text += ", header '" + header.str() + "'";
  text += ".)";
  // A line longer than the limit goes out in pieces, each broken after the
  // last blank, comma or "x" that keeps it within the limit.
  const size_t limit = static_cast<size_t>(std::max(maxlen, 20));
  while (text.size() > limit) {
    // Searching from limit - 1, counted from 0, keeps the piece within the limit: for 80 the last
    // character it may take is number 80.
    size_t cut = text.find_last_of(" ,x", limit - 1);
    // Each remainder starts with an added blank. A break at that blank would remove one character
    // and put one back, and the loop would never end; a hard cut always shortens the text.
    if (cut == std::string::npos || cut == 0) cut = limit - 1;
    KQTO1("%t", text.substr(0, cut + 1), 0, err);
    if (failed(err, "RPRWHS")) return;
    text = " " + text.substr(cut + 1);
  }
  KQTO1("%t", text, 0, err);
  if (failed(err, "RPRWHS")) return;
}

}  // namespace qm
