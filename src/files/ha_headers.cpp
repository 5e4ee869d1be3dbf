// Header Array files: searches by header, the description of the array at a
// header, header lists and the checks of a header and long name.
#include "files/ha_headers.hpp"

#include <cstring>
#include <limits>
#include <string>

#include "files/blocked_records.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/ha_second_record.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/platform.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// The leading bytes of the next record into work: 0, -1 at the end of the
// file, or the read-error status (a record shorter than the work field is
// a read error, as a read past the end of a record is).
int32_t lead_bytes(int32_t unit, Chr work) { return records::read(unit, work.data(), work.len()); }

// The lengths count too, so a text and its blank-padded form differ here, as do upper and lower
// case.
bool same_bytes(CChr a, CChr b) {
  return a.len() == b.len() && std::memcmp(a.data(), b.data(), static_cast<size_t>(a.len())) == 0;
}

// The search loop of POSFIL and PSFILS: found, or not found with the file
// at its end; st receives a read-error status (> 0), 0 otherwise.
void exact_search(int32_t unit, CChr header, Chr work, bool& found, int32_t& st, CChr routine,
                  Chr err) {
  found = false;
  st = 0;
  // The first pass runs from the current position to the end, the second over the whole file from
  // the start. A header behind the current position is thus found on the second pass, while one
  // ahead is found without a rewind, which makes reading arrays in file order cheap.
  int pass = 1;
  for (;;) {
    const int32_t s = lead_bytes(unit, work);
    if (s > 0) {
      st = s;
      return;
    }
    if (s == -1) {
      if (pass == 2) return;
      KQREW(unit, err);
      if (failed(err, routine)) return;
      pass = 2;
      continue;
    }
    // On a match the header record has already been read, so the caller's next read gets the
    // record after it.
    if (same_bytes(work, header)) {
      found = true;
      return;
    }
  }
}

// The origin lines after a failed check.
bool stopped(CChr routine, Chr err) {
  // Adds the routine's origin lines and tells the caller to leave; a warning in err does not stop
  // it.
  if (!isfatal(err)) return false;
  PERETM(routine, err);
  return true;
}

// Replaces whatever err held. It returns nothing, so void routines can write "return fail(...)" as
// one step.
void fail(CChr code, CChr routine, Chr err) {
  err.assign(code);
  PERETM(routine, err);
}

// The order used for sorting headers: blank has rank 1, the digits 2 to 11, then A 12, a 13, B 14
// and so on to z 63.
constexpr const char* kAlphabet = " 0123456789AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz";

int32_t rank_of(char c) {
  // Characters outside the alphabet all share rank 64, behind z. STHDAN has to separate such ties
  // by their bytes.
  const char* p = c == '\0' ? nullptr : std::strchr(kAlphabet, c);
  return p ? static_cast<int32_t>(p - kAlphabet) + 1 : 64;
}

}  // namespace

// --- searches ----------------------------------------------------------------

void POSFIL(int32_t unit, CChr header, Chr work, Chr err) {
  // The length of work sets how many bytes are read from each record, and same_bytes never matches
  // texts of unequal length, so a mismatch would make the search fail for certain.
  TSTEQI(work.len(), header.len(), "E 1 110", err);
  if (stopped("POSFIL", err)) return;
  bool found = false;
  int32_t st = 0;
  exact_search(unit, header, work, found, st, "POSFIL", err);
  if (isfatal(err)) return;
  if (st > 0) {
    KQTOWE("t", 0, "x", "Header is: " + header.str());
    KQRERR(unit, st, err);
    PERETM("POSFIL", err);
    return;
  }
  if (found) return;
  KQTO2(" ?? while searching unit number %i,", R"(\n  unable to find header '%s'.)", header, " ",
        unit, 0, err);
  if (failed(err, "POSFIL")) return;
  KQTUN(unit);
  fail("E--TYPE: 5", "POSFIL", err);
}

// Runs the same search as POSFIL, but a missing header is an ordinary answer here: found is false
// and no error is raised.
void PSFILS(int32_t unit, CChr header, Chr work, bool& found, Chr err) {
  found = false;
  TSTEQI(work.len(), header.len(), "E 1 110", err);
  if (stopped("PSFILS", err)) return;
  int32_t st = 0;
  exact_search(unit, header, work, found, st, "PSFILS", err);
  if (isfatal(err)) return;
  if (st > 0) {
    KQTOWE("t", 0, "x", "Header is: " + header.str());
    KQRERR(unit, st, err);
    PERETM("PSFILS", err);
  }
}

void PSFIL2(int32_t unit, CChr header, Chr work, bool caseblind, bool report, bool& found,
            Chr headerfound, Chr err) {
  headerfound.blank_out();
  found = false;
  const char* wrong = nullptr;
  if (header.len() != work.len()) {
    wrong = "E-LENCH problem";
  } else if (header.len() > 256) {
    // The case-blind comparison works on copies of 256 characters; a longer header would be
    // compared by its beginning alone.
    wrong = "E-LENCH too large";
  }
  if (wrong) {
    internal_error(wrong, "PSFIL2", err);
    return;
  }
  Text<256> wanted(header), seen;
  ZPTRCS(wanted, "UPPER", err);
  if (failed(err, "PSFIL2")) return;
  int pass = 1;
  for (;;) {
    const int32_t st = lead_bytes(unit, work);
    if (st > 0) {
      KQRERR(unit, st, err);
      PERETM("PSFIL2", err);
      return;
    }
    if (st == -1) {
      if (pass == 2) break;
      KQREW(unit, err);
      if (failed(err, "PSFIL2")) return;
      pass = 2;
      continue;
    }
    bool match = false;
    if (caseblind) {
      // The upper-case form is made in a copy, so work keeps the bytes as read and headerfound
      // receives the header as the file spells it.
      seen = work;
      ZPTRCS(seen, "UPPER", err);
      if (failed(err, "PSFIL2")) return;
      match = eq(seen, wanted);
    } else {
      match = same_bytes(work, header);
    }
    if (match) {
      found = true;
      headerfound.assign(work);
      return;
    }
  }
  // Without report a missing header is told through found alone, and the file stays at its end.
  if (!report) return;
  KQTO2(R"(\n \%\% while searching unit number %i,)", R"( unable to find header "%s".\n)", header,
        " ", unit, 0, err);
  if (failed(err, "PSFIL2")) return;
  // (The file by its name: the unit's number tells a modeller nothing.)
  ErrText own;
  // Trouble in showing the file name goes into own and is dropped, so the caller still gets the
  // not-found error.
  KQIEFN(0, unit, "The file searched is", own);
  fail("E-header \"" + header.str() + "\" not found", "PSFIL2", err);
}

void PS4BFS(int32_t unit, CChr header, bool& found, Chr err) {
  found = false;
  if (header.len() != 4) return fail("E-HEADER HAS WRONG LENGTH", "PS4BFS", err);
  // A blank header would match the first data record with a blank tag and pass it off as the start
  // of an array.
  if (header.blank()) return fail("E-INVALID HEADER: ALL BLANKS", "PS4BFS", err);
  Text<4> rec;
  int pass = 1;
  for (;;) {
    const int32_t st = lead_bytes(unit, rec);
    if (st > 0) {
      KQRERR(unit, st, err);
      PERETM("PS4BFS", err);
      return;
    }
    if (st == -1) {
      // Rewinds after both passes: the first time to search from the start, the second time to
      // leave the file there when the header is missing. The searches above leave it at the end
      // instead.
      KQREW(unit, err);
      if (failed(err, "PS4BFS")) return;
      if (pass == 2) return;
      pass = 2;
      continue;
    }
    bool same = false;
    ICCHEQ(rec, header, same, err);
    if (failed(err, "PS4BFS")) return;
    if (same) {
      found = true;
      return;
    }
  }
}

// --- arrays at a header ----------------------------------------------------------

void HAHMD1(int32_t unit, CChr header, int32_t& size, Chr err) {
  if (header.len() != 4) return fail("E-UNEXPECTED HEADER LENGTH", "HAHMD1", err);
  bool found = false;
  PS4BFS(unit, header, found, err);
  if (failed(err, "HAHMD1")) return;
  if (!found) {
    KQTO1(R"(\n There is no header '%s' on the file.)", header, 0, err);
    if (failed(err, "HAHMD1")) return;
    return fail("E-HEADER NOT FOUND", "HAHMD1", err);
  }
  Text<2> type;
  Text<4> storage;
  Text<70> longname;
  int32_t ndim = 0;
  int32_t dims[7] = {0, 0, 0, 0, 0, 0, 0};
  RDR2HA(unit, type, storage, 7, ndim, dims, longname, err);
  if (failed(err, "HAHMD1")) return;
  // The size is checked before it is handed on: a dimension below 0 or a
  // product beyond a 4-byte integer is a damaged second record.
  int64_t product = 1;
  bool sound = true;
  // For strings the size is their number, not the count of characters: 12 strings of length 8 give
  // 12, not 96.
  if (eq(type, "1C")) {
    product = dims[0];
  } else {
    // The product is held in 64 bits and tested after each factor, so it cannot overflow before
    // the loop stops. Dimensions 50000 and 50000 give 2500000000, above 2147483647, and are
    // refused.
    for (int32_t i = 0; i < ndim && sound; ++i) {
      if (dims[i] < 0) sound = false;
      product *= dims[i];
      if (product > std::numeric_limits<int32_t>::max()) sound = false;
    }
  }
  if (!sound) return fail("E-UNEXPECTED SIZE OF DATA", "HAHMD1", err);
  size = static_cast<int32_t>(product);
  // Steps back over the second record and the header record, so that the next read gets the header
  // again.
  KQBSP(unit, 2, err);
  if (failed(err, "HAHMD1")) return;
}

void FNDARR(int32_t unit, CChr header, Chr type, int32_t& dim1, int32_t& dim2, Chr longname,
            bool& found, Chr err) {
  found = false;
  if (header.len() != 4) return fail("E-UNEXPECTED HEADER LENGTH", "FNDARR", err);
  if (header.blank()) return fail("E-HEADER CANNOT BE ALL BLANKS", "FNDARR", err);
  PS4BFS(unit, header, found, err);
  if (failed(err, "FNDARR")) return;
  // A missing header is no error here; type, the two dimensions and longname keep what the caller
  // had in them.
  if (!found) return;
  Text<4> storage;
  int32_t ndim = 0;
  int32_t dims[7] = {0, 0, 0, 0, 0, 0, 0};
  RDR2HA(unit, type, storage, 7, ndim, dims, longname, err);
  if (failed(err, "FNDARR")) return;
  const bool strings = eq(type, "1C");
  // From here on found is already true, even when one of these checks fails, so a caller must look
  // at err before relying on found.
  if (!strings && ne(type, "2I") && ne(type, "2R")) return fail("E-UNEXPECTED DATA TYPE", "FNDARR", err);
  if (ne(storage, "FULL")) return fail("E-UNEXPECTED STORAGE METHOD", "FNDARR", err);
  dim1 = dims[0];
  dim2 = dims[1];
  // An array may have no elements, but strings must have a length of at least 1. Both dimensions
  // are already set when this check fails.
  if (dim1 < 0 || dim2 < (strings ? 1 : 0)) return fail("E-UNEXPECTED SIZE OF DATA", "FNDARR", err);
  // As in HAHMD1, the file is left in front of the header record.
  KQBSP(unit, 2, err);
  if (failed(err, "FNDARR")) return;
}

void RHMD1(int32_t unit, bool tagged, int32_t& size, Chr err) {
  Text<4> tag;
  int32_t head[2] = {0, 0};  // to come, total
  int32_t st = tagged ? records::read(unit, {{tag.data(), 4}, {head, 8}}) : records::read(unit, head, 8);
  // A total below 0 is no size: the record is damaged.
  if (st == 0 && head[1] < 0) st = records::kBadFrame;
  if (st != 0) {
    blocked_read_failure(unit, st, "RHMD1", err);
    return;
  }
  size = head[1];
  // The first field counts the present record as well: an array on three records carries 3, 2, 1.
  // A value of 1 means there is nothing left to skip.
  if (head[0] <= 1) return;
  // The records still to come form a run of their own, from one less down to 1.
  if (tagged) {
    Text<4> work;
    SKARB(unit, 1, "    ", work, err);
  } else {
    SKAR(unit, 1, err);
  }
  if (failed(err, "RHMD1")) return;
}

void RHMD1H(int32_t unit, CChr header, int32_t& size, Chr err) {
  // The "Header is" line goes straight to the terminal, not into the log.
  const std::string note = " Header is " + header.str();
  Text<4> work;
  // This search takes the header exactly as spelled, while HAHMD1 ignores case.
  POSFIL(unit, header, work, err);
  if (isfatal(err)) {
    platform::terminal_write(note);
    PERET("RHMD1H");
    return;
  }
  // The record straight after the header is read as the first data record, so this routine suits
  // arrays without a second record describing them; HAHMD1 reads that description instead.
  RHMD1(unit, true, size, err);
  if (isfatal(err)) {
    platform::terminal_write(note);
    PERET("RHMD1H");
    return;
  }
}

// --- lists and checks ------------------------------------------------------------

void LSTHD2(int32_t unit, bool countonly, int32_t capacity, CChr capname, CharArray& headers,
            int32_t& count, Chr err) {
  if (headers.len() != 4) {
    internal_error("E-UNEXPECTED HEADER LENGTH", "LSTHD2", err);
    return;
  }
  count = 0;
  KQREW(unit, err);
  if (failed(err, "LSTHD2")) return;
  Text<4> rec;
  for (;;) {
    const int32_t st = lead_bytes(unit, rec);
    if (st > 0) {
      KQRERR(unit, st, err);
      PERETM("LSTHD2", err);
      return;
    }
    if (st == -1) {
      KQREW(unit, err);
      if (failed(err, "LSTHD2")) return;
      return;
    }
    if (rec.blank()) continue;  // a data record
    // Repeated headers are counted each time they occur, which lets CLNWHF hand the full list to
    // DUPHD.
    ++count;
    if (countonly) continue;
    // The capacity given is the sole bound here; unlike LISTHD, the real size of the array is not
    // consulted, so the caller must not state more fields than it has.
    file_needs_more(count, capacity, capname, "INCPAR", err);
    if (failed(err, "LSTHD2")) return;
    headers(count).assign(rec);
  }
}

void CKHLN(CChr header, CChr longname, Chr checked, Chr err) {
  if (header.len() != 4) {
    KQTO1(R"(\n Headers on Header Array files must have exactly %i%s)", " characters,", 4, err);
    if (failed(err, "CKHLN")) return;
    KQTO2("  but, in one call to subroutine '%t', the", R"(\n   header '%t' has %i characters.)",
          "CKHLN", header, header.len(), 0, err);
    if (failed(err, "CKHLN")) return;
    return fail("E-UNEXPECTED HEADER LENGTH", "CKHLN", err);
  }
  if (header.blank()) {
    KQTO1("  ** ERROR in subroutine '%t'.", "CKHLN", 0, err);
    if (failed(err, "CKHLN")) return;
    KQTO1(R"(   When called in that subroutine, the variable HEADER%s\n)",
          "    contained only blank characters.", 0, err);
    if (failed(err, "CKHLN")) return;
    KQTO("   This is not a valid header.", err);
    if (failed(err, "CKHLN")) return;
    return fail("E-INVALID HEADER", "CKHLN", err);
  }
  if (checked.len() != 70) {
    KQTO1(R"(\n Long names on Header Array files must have exactly %i%s)", " characters,", 70, err);
    if (failed(err, "CKHLN")) return;
    KQTO2("  but, in one call to subroutine '%t', the", R"(\n   long name NDNAME has %i characters.)",
          "CKHLN", " ", checked.len(), 0, err);
    if (failed(err, "CKHLN")) return;
    return fail("E-UNEXPECTED LONG NAME LENGTH", "CKHLN", err);
  }
  checked.assign(longname);
  // The length of the text decides, not its content: a name of 75 characters brings the warning
  // even if the last five are blank. A shorter name passes without comment.
  if (longname.len() <= 70) return;
  KQTO(R"(\n  \%\%WARNING **)", err);
  if (failed(err, "CKHLN")) return;
  KQTO1(R"(\n Long names on Header Array files must have exactly %i%s)", " characters,", 70, err);
  if (failed(err, "CKHLN")) return;
  KQTO2("  but, in one call to subroutine '%t', the", R"(\n   long name has %i characters.)", "CKHLN",
        " ", longname.len(), 0, err);
  if (failed(err, "CKHLN")) return;
  KQTO1(R"( It has been truncated to:\n   '%t'.)", checked, 0, err);
  if (failed(err, "CKHLN")) return;
  KQTO("  ** END OF WARNING **", err);
  if (failed(err, "CKHLN")) return;
  KQWRN("in", 1);
  err.assign("W-Long name truncated");
}

void STHDAN(int32_t /*capacity*/, CharArray& headers, int32_t count, Chr err) {
  if (headers.len() != 4) return fail("E-UNEXPECTED HEADER LENGTH", "STHDAN", err);
  if (count <= 1) return;
  for (int32_t i = 2; i <= count; ++i) {
    // A copy is needed because the shift below overwrites field i before the header is put in its
    // place.
    const Text<4> moving(headers(i));
    // Four ranks of at most 64 give at most 17850624, so these values are positive and compare
    // correctly as signed integers.
    const int32_t v = ANVAL(moving);
    int32_t j = 1;
    for (; j < i; ++j) {
      const CChr there = headers(j);
      const int32_t w = ANVAL(there);
      if (v < w) break;
      if (v == w) {
        // Equal values mean equal ranks in all four places, so the two headers can differ only in
        // characters outside the alphabet. The moving one goes first if none of its bytes is
        // greater: "AB1#" goes before "AB1%".
        bool notgreater = true;
        for (int32_t k = 1; k <= 4; ++k)
          if (static_cast<unsigned char>(moving.at(k)) > static_cast<unsigned char>(there.at(k)))
            notgreater = false;
        if (notgreater) break;
      }
    }
    if (j == i) continue;
    // Runs from the top down, so each field is copied before it is overwritten.
    for (int32_t k = i; k > j; --k) headers(k).assign(headers(k - 1));
    headers(j).assign(moving);
  }
}

// Reads the text as a number in base 65 with the last character as the lowest digit. Ranks run
// from 1 to 64, so a later character never outweighs an earlier one: "AB" is 12 * 65 + 14 = 794,
// "Ab" 795 and "aA" 857.
int32_t ANVAL(CChr text) {
  // Four-byte arithmetic as the program's own integers have (a text of more
  // than four characters wraps around, without undefined behaviour).
  uint32_t sum = 0, mult = 1;
  for (int32_t i = text.len(); i >= 1; --i) {
    sum += static_cast<uint32_t>(rank_of(text.at(i))) * mult;
    mult *= 65u;
  }
  return static_cast<int32_t>(sum);
}

}  // namespace qm
