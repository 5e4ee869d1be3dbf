// Character arrays on Header Array files: writing, reading and their data
// records.
#include "files/ha_char_arrays.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/ha_array_common.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_second_record.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

using haarray::assert_eq;
using haarray::assert_le;
using haarray::clamp32;
using haarray::stopped;

namespace {

// The checks of XMPWCB, made before anything is written.
void check_strings(int32_t vsize, int32_t fieldlen, int32_t start, int32_t n, int32_t slen,
                   int32_t limit, Chr err) {
  // The order matters: each check returns on failure, and the later ones rely on what the earlier
  // ones have established.
  TSTLEI(1, start, "E 1 110", err);
  if (stopped("XMPWCB", err)) return;
  // Together with the check before it this needs a vector of at least one field, even when no
  // strings are to be written.
  TSTLEI(start, vsize, "E 1 120", err);
  if (stopped("XMPWCB", err)) return;
  TSTLEI(0, n, "E 1 130", err);
  if (stopped("XMPWCB", err)) return;
  // The last position used, computed in 64 bits so that a large start and n cannot overflow. Start
  // 5 with 6 strings needs position 10; start 1 with no strings gives 0 and passes.
  assert_le(int64_t{start} + n - 1, vsize, "E 1 140", err);
  if (stopped("XMPWCB", err)) return;
  TSTLEI(1, slen, "E 1 142", err);
  if (stopped("XMPWCB", err)) return;
  // With slen at least 1, this also makes fieldlen at least 1, so the division below is never by
  // zero.
  TSTLEI(slen, fieldlen, "E 1 145", err);
  if (stopped("XMPWCB", err)) return;
  // One record must have room for at least one field. A limit of 100 with fields of 12 gives 96 /
  // 12 = 8, while fields of 100 give 0 and are refused; XMPWCB would otherwise divide by that 0.
  assert_le(1, (int64_t{limit} - 4) / fieldlen, "E 1 150", err);
  if (stopped("XMPWCB", err)) return;
}

// The lines of a failed character read that name the header.
void unable_line(CChr header, Chr err) {
  KQTO1(R"(\n  ** Unable to read character data with header '%s'.)", header, 0, err);
}

void echo(CChr header, int32_t n, int32_t slen, CChr what, Chr err) {
  if (haarray::system_header(header, err)) return;
  if (!haarray::echo_wanted(err)) return;
  // Reading the echo setting can itself fail, so err is looked at again before the line is
  // written.
  if (isfatal(err)) return;
  KQTO2("  (%i character strings, each of length %i", what, header, " ", n, slen, err);
}

}  // namespace

// Cuts the strings into records of at most m each. Every record carries the tag, the number of
// records to come counting itself, the total number of strings, its own count and then the
// characters. The reader depends on this layout and on the count-down. A write that fails ends the
// routine with the records before it already written.
void XMPWCB(int32_t unit, int32_t vsize, const CharArray& strings, int32_t start,
            int32_t nstrings, int32_t slen, int32_t limit, CChr tag, Chr err) {
  haarray::check_vector(strings, vsize);
  const int32_t fieldlen = strings.len();
  check_strings(vsize, fieldlen, start, nstrings, slen, limit, err);
  if (isfatal(err)) return;
  // The strings per record follow from the field length of the array, not from slen, so shorter
  // strings give shorter records rather than more strings in each.
  const int64_t m = (int64_t{limit} - 4) / fieldlen;
  // Rounded up: 20 strings at 8 per record give (20 + 7) / 8 = 3 records, holding 8, 8 and 4 with
  // 3, 2 and 1 to come. No strings still make one record, with a count of 0.
  int64_t tocome = nstrings == 0 ? 1 : (int64_t{nstrings} + m - 1) / m;
  int64_t left = nstrings;
  int64_t pos = start;
  std::vector<char> buf;
  // The test stands at the end of the loop so that the single record of an empty array is written;
  // its data pointer is then null with a length of 0.
  do {
    const int64_t count = std::min(left, m);
    const char* data = nullptr;
    if (count > 0) {
      if (slen == fieldlen) {
        data = haarray::field(strings, pos);  // the fields are the record's strings
      } else {
        // Only the first slen characters of each field go to the file, so they are packed together
        // here. Passing the fields directly would write the rest of each field as well.
        buf.resize(static_cast<size_t>(count * slen));
        for (int64_t i = 0; i < count; ++i)
          std::memcpy(buf.data() + i * slen, haarray::field(strings, pos + i), static_cast<size_t>(slen));
        data = buf.data();
      }
    }
    const int32_t head[3] = {static_cast<int32_t>(tocome), nstrings, static_cast<int32_t>(count)};
    const int32_t st = records::write(unit, {{tag.data(), tag.len()}, {head, 12}, {data, count * slen}});
    if (st != 0) {
      KQWERR(unit, st, err);
      PERETM("XMPWCB", err);
      return;
    }
    left -= count;
    pos += count;
    --tocome;
  } while (left > 0);
  // The number of records was worked out before the loop and has to agree with the number the loop
  // wrote.
  assert_eq(tocome, 0, "E 4 210", err);
  if (stopped("XMPWCB", err)) return;
}

namespace {

// XMRCBD's reading; expected >= 0: the number of strings the array must
// hold, a first record that says otherwise ending the read there.
void read_string_blocks(int32_t unit, int32_t vsize, CChr sizename, CharArray& strings, int32_t start,
                        int32_t slen, int32_t expected, int32_t& nread, CChr tag, Chr tagbuf, Chr err) {
  haarray::check_vector(strings, vsize);
  TSTLEI(1, start, "E 1 110", err);
  if (stopped("XMRCBD", err)) return;
  // The tag is read straight into tagbuf, so a buffer of another length would shift the three
  // integers and the strings that follow it.
  TSTEQI(tag.len(), tagbuf.len(), "E 1 130", err);
  if (stopped("XMRCBD", err)) return;
  TSTLEI(1, slen, "E 1 140", err);
  if (stopped("XMRCBD", err)) return;
  const int32_t fieldlen = strings.len();
  // A string longer than a field would run over into the next one when it is copied. With a vector
  // size of 0 nothing is stored, so the lengths need not fit.
  if (vsize > 0 && slen > fieldlen) {
    KQTO(R"(\n  **STOP because of attempt to read)", err);
    if (failed(err, "XMRCBD")) return;
    KQTO1("  more characters from unit %i", " ", unit, err);
    if (failed(err, "XMRCBD")) return;
    KQTO("   than there is room for in the receiving", err);
    if (failed(err, "XMRCBD")) return;
    KQTO("    character variables.", err);
    if (failed(err, "XMRCBD")) return;
    KQTO1("    LENTOREAD = %i", " ", slen, err);
    if (failed(err, "XMRCBD")) return;
    KQTO1("    LEN(ARR(1)) = %i", " ", fieldlen, err);
    if (failed(err, "XMRCBD")) return;
    return error_return("E-ATTEMPT TO READ TOO MANY CHARACTERS", "XMRCBD", err);
  }

  // The bytes before the strings: the tag and three 4-byte integers, 16 for a tag of four. A
  // record must then be lead + count x slen bytes long: 3 strings of 12 need 52. A shorter record
  // is reported as short, a longer one as badly framed.
  const int64_t lead = int64_t{tagbuf.len()} + 12;
  bool first = true;
  int64_t total = 0;
  int64_t pos = start;
  int32_t previous = 0;
  std::vector<char> buf;
  for (;;) {
    // The strings that can be stored: those up to the vector size; the
    // others of the record are passed over unread.
    const int64_t room = std::max<int64_t>(0, int64_t{vsize} - pos + 1);
    int64_t len = 0;
    int32_t st = records::next_length(unit, len);
    int32_t head[3] = {0, 0, 0};  // to come, N, count
    int64_t take = 0;
    // A record that cannot hold its own lead is refused before it is read; the subtraction below
    // would otherwise go negative.
    if (st == 0 && len < lead) st = records::kShortRecord;
    if (st == 0) {
      // The amount read comes from the record's real length and the room left, not from the count
      // inside it, so a false count cannot set the size of the buffer. With 52 bytes, a lead of 16
      // and strings of 12, this gives 3, or fewer when less room is left.
      take = std::min((len - lead) / slen, room);
      buf.resize(static_cast<size_t>(take * slen));
      st = records::read(unit, {{tagbuf.data(), tagbuf.len()}, {head, 12}, {buf.data(), take * slen}});
    }
    if (st != 0) return blocked_read_failure(unit, st, "XMRCBD", err);
    const int32_t tocome = head[0];
    const int32_t n = head[1];
    const int32_t count = head[2];
    TSTLEI(0, count, "E 1 210", err);
    if (stopped("XMRCBD", err)) return;
    TSTLEI(count, n, "E 1 220", err);
    if (stopped("XMRCBD", err)) return;
    TSTEQC(tagbuf, tag, "E 2 225", err);
    if (stopped("XMRCBD", err)) return;
    // The first record sets where the count-down starts; each later one must be exactly one lower,
    // which shows a lost, repeated or misplaced record.
    if (!first) {
      TSTEQI(tocome, previous - 1, "E 2 230", err);
      if (stopped("XMRCBD", err)) return;
    }
    // The record must hold exactly the strings its count says.
    if (lead + int64_t{count} * slen != len)
      return blocked_read_failure(unit, len < lead + int64_t{count} * slen ? records::kShortRecord : records::kBadFrame,
                                  "XMRCBD", err);
    if (first) {
      nread = n;
      // (A count the file's own structure contradicts is damage, for the
      // caller to tell, not a vector too small.)
      if (expected >= 0 && n != expected) return;
      // Judged on the first record, before a string is copied, from the total the file announces.
      // The last position is formed in 64 bits and clamped for the report.
      file_needs_more(clamp32(int64_t{start} + n - 1), vsize, sizename, "INCPAR", err);
      if (failed(err, "XMRCBD")) return;
    }
    // Every record repeats the total, and all of them must agree with the first.
    TSTEQI(n, nread, "E 4 250", err);
    if (stopped("XMRCBD", err)) return;
    // The copy is held to what was really read into the buffer, which may be less than the
    // record's count when the vector has no more room.
    const int64_t stored = std::min<int64_t>(count, take);
    for (int64_t i = 0; i < stored; ++i)
      std::memcpy(haarray::field(strings, pos + i), buf.data() + i * slen, static_cast<size_t>(slen));
    first = false;
    total += count;
    // The position moves by the full count even when fewer strings were stored, so that the room
    // worked out for the next record falls to 0 rather than reopening.
    pos += count;
    previous = tocome;
    // A record with 1 to come is the last, so the file is left standing after the array's data. A
    // value of 0 or less ends the loop as well.
    if (tocome <= 1) break;
  }
  // The counts of the single records must add up to the announced total: for 20 strings, 8 + 8 +
  // 4.
  assert_eq(total, nread, "E 4 260", err);
  if (stopped("XMRCBD", err)) return;
}

}  // namespace

void XMRCBD(int32_t unit, int32_t vsize, CChr sizename, CharArray& strings, int32_t start,
            int32_t slen, int32_t& nread, CChr tag, Chr tagbuf, Chr err) {
  // The -1 switches off the comparison with an expected number, so any total that fits the vector
  // is accepted.
  read_string_blocks(unit, vsize, sizename, strings, start, slen, -1, nread, tag, tagbuf, err);
}

// A return without an error does not by itself mean the strings were read: when the file's number
// differs from expected, the data are left unread beyond the first record. Compare nread with
// expected before using the array. A negative expected makes this the same as XMRCBD.
void XMRCBE(int32_t unit, int32_t vsize, CChr sizename, CharArray& strings, int32_t start,
            int32_t slen, int32_t expected, int32_t& nread, CChr tag, Chr tagbuf, Chr err) {
  read_string_blocks(unit, vsize, sizename, strings, start, slen, expected, nread, tag, tagbuf, err);
}

void PUTCV(int32_t unit, CChr header, const CharArray& strings, int32_t vsize, int32_t start,
           int32_t nstrings, int32_t slen, CChr longname, Chr err) {
  int32_t maxrec = 0;
  // The same limit serves the checks made below and the writing in XMPWCB, so what passes here
  // also passes when XMPWCB repeats the checks.
  KQBNF1("mmrlch", maxrec, err);
  if (failed(err, "PUTCV")) return;
  Text<70> name;
  CKHLN(header, longname, name, err);
  if (failed(err, "PUTCV")) return;
  TSTLEI(1, slen, "E 1 110", err);
  if (stopped("PUTCV", err)) return;
  TSTLEI(slen, strings.len(), "E 1 120", err);
  if (stopped("PUTCV", err)) return;
  // The checks of the data records come before the first record is
  // written, so that a refused array leaves nothing of itself on the file.
  haarray::check_vector(strings, vsize);
  check_strings(vsize, strings.len(), start, nstrings, slen, maxrec, err);
  if (failed(err, "PUTCV")) return;
  // The number of strings comes first and their length second; GETCVC takes them from the second
  // record in the same order.
  const int32_t dims[2] = {nstrings, slen};
  if (!haarray::write_head(unit, header, "1C", name, 2, dims, "PUTCV", err)) return;
  XMPWCB(unit, vsize, strings, start, nstrings, slen, maxrec, "    ", err);
  if (failed(err, "PUTCV")) return;
  echo(header, nstrings, slen, " written. Header '%s')", err);
  if (failed(err, "PUTCV")) return;
}

// Reads an array whose number and length of strings the caller already knows. The header is found,
// the second record is checked against those two values, and only then are the data records read.
// The order is fixed, since each step reads on from where the one before left the unit.
void GETCVC(int32_t unit, CChr header, CharArray& strings, int32_t vsize, int32_t start,
            int32_t nstrings, int32_t slen, Chr longname, Chr err) {
  TSTLEI(0, nstrings, "E 1 110", err);
  if (stopped("GETCVC", err)) return;
  TSTLEI(1, slen, "E 1 120", err);
  if (stopped("GETCVC", err)) return;
  const int32_t fieldlen = strings.len();
  // Tested before the file is touched. With no strings to read the field length does not matter.
  if (nstrings > 0 && slen > fieldlen) {
    unable_line(header, err);
    if (failed(err, "GETCVC")) return;
    KQTO1("  The length of the strings to be read is specified as %i%s", " but", slen, err);
    if (failed(err, "GETCVC")) return;
    KQTO("   you are attempting to read them into memory as ", err);
    if (failed(err, "GETCVC")) return;
    KQTO1("    substrings of an array of strings of length %i.", " ", fieldlen, err);
    if (failed(err, "GETCVC")) return;
    return error_return("E-LENGTH ERROR IN SUBROUTINE GETCVC", "GETCVC", err);
  }
  if (header.len() != 4) return error_return("E-UNEXPECTED HEADER LENGTH", "GETCVC", err);
  bool found = false;
  PS4BFS(unit, header, found, err);
  if (failed(err, "GETCVC")) return;
  if (!found) {
    KQTO1(R"(\n There is no header '%s' on the file.)", header, 0, err);
    if (failed(err, "GETCVC")) return;
    return error_return("E-HEADER NOT FOUND", "GETCVC", err);
  }
  Text<2> type;
  Text<4> storage;
  int32_t ndim = 0;
  int32_t dims[7] = {0, 0, 0, 0, 0, 0, 0};
  RDR2HA(unit, type, storage, 7, ndim, dims, longname, err);
  if (failed(err, "GETCVC")) return;
  if (ne(type, "1C")) {
    haarray::wrong_type_report(haarray::DataKind::character, type, header, err);
    if (failed(err, "GETCVC")) return;
    return error_return("E-Unexpected data type and storage method", "GETCVC", err);
  }
  if (ne(storage, "FULL")) return error_return("E-UNEXPECTED STORAGE METHOD", "GETCVC", err);
  // The second record's own numbers must make sense before they are compared with the caller's: a
  // count may be 0, but a string length must be at least 1.
  const int32_t nfile = dims[0];
  const int32_t sfile = dims[1];
  TSTLEI(0, nfile, "E 3 340", err);
  if (stopped("GETCVC", err)) return;
  TSTLEI(1, sfile, "E 3 350", err);
  if (stopped("GETCVC", err)) return;
  if (nfile != nstrings) {
    unable_line(header, err);
    if (failed(err, "GETCVC")) return;
    KQTO(R"(\n  ** Unexpected number of strings.)", err);
    if (failed(err, "GETCVC")) return;
    KQTO2("  Array on file contains %i strings but", R"(\n   number of strings specified is %i.)", " ",
          " ", nfile, nstrings, err);
    if (failed(err, "GETCVC")) return;
    return error_return("E-UNEXPECTED NUMBER OF STRINGS", "GETCVC", err);
  }
  if (sfile != slen) {
    unable_line(header, err);
    if (failed(err, "GETCVC")) return;
    KQTO2("  The strings on the file have length %i but",
          R"(\n   the length of the strings was specified as %i.)", " ", " ", sfile, slen, err);
    if (failed(err, "GETCVC")) return;
    return error_return("E-UNEXPECTED LENGTH OF STRINGS", "GETCVC", err);
  }
  // The last position the strings would take, in 64 bits against overflow. Start 5 with 10 strings
  // needs 14, so a vector of 12 is refused and the message names 14 as the least size.
  const int64_t last = int64_t{start} + nfile - 1;
  if (last > vsize) {
    unable_line(header, err);
    if (failed(err, "GETCVC")) return;
    KQTO1(R"(\n Insufficient memory has been allocated to read these\n%s)", "  character strings, because",
          0, err);
    if (failed(err, "GETCVC")) return;
    KQTO1(R"(    (i) there are %i strings on the file but\n%s)",
          "   (ii) you are attempting to read them into a character", nfile, err);
    if (failed(err, "GETCVC")) return;
    KQTO2("        vector of total size %i,", R"(\n        starting in position %i.)", " ", " ", vsize,
          start, err);
    if (failed(err, "GETCVC")) return;
    KQTO(R"(\n This can only be remedied by increasing the size of the)", err);
    if (failed(err, "GETCVC")) return;
    KQTO1("  vector in (ii) to at least %i.", " ", clamp32(last), err);
    if (failed(err, "GETCVC")) return;
    KQTO1(R"(   (You may be able to do this by increasing one or more\n%s)",
          "    parameter values, as declared in the main program.)", 0, err);
    if (failed(err, "GETCVC")) return;
    return error_return("E-INSUFFICIENT MEMORY TO READ DATA", "GETCVC", err);
  }
  const Text<40> sizename(" DIMARR in call to subroutine GETCVC");
  // Four characters, to match the four blanks passed as the tag; XMRCBD refuses buffers of another
  // length.
  Text<4> tagbuf;
  int32_t nread = 0;
  XMRCBD(unit, vsize, sizename, strings, start, sfile, nread, "    ", tagbuf, err);
  if (failed(err, "GETCVC")) return;
  // The second record and the data records each state the number of strings, and the two must
  // agree.
  TSTEQI(nread, nfile, "E 3 510", err);
  if (stopped("GETCVC", err)) return;
  echo(header, nread, slen, " read. Header '%s')", err);
  if (failed(err, "GETCVC")) return;
}

void GETCVN(int32_t unit, CChr header, CharArray& strings, int32_t vsize, int32_t start,
            int32_t& nstrings, int32_t& slen, Chr longname, Chr err) {
  Text<2> type;
  bool found = false;
  FNDARR(unit, header, type, nstrings, slen, longname, found, err);
  if (failed(err, "GETCVN")) return;
  if (!found) {
    KQTO1(R"(\n There is no header '%s' on the file.)", header, 0, err);
    if (failed(err, "GETCVN")) return;
    return error_return("E-HEADER NOT FOUND", "GETCVN", err);
  }
  // GETCVC looks the header up again and reads with the number and length FNDARR gave, so the size
  // of the vector remains for the caller to get right. The type is not looked at here; GETCVC
  // refuses an array that is not character data.
  GETCVC(unit, header, strings, vsize, start, nstrings, slen, longname, err);
  if (failed(err, "GETCVN")) return;
}

}  // namespace qm
