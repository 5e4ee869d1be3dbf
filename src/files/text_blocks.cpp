// Text blocks in binary files.
#include "files/text_blocks.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/direct_text_records.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

using textblocks::kMaxLine;

constexpr char kBlanks[4] = {' ', ' ', ' ', ' '};

enum class Act { dto4b, tto4b, b4to4b, b4tod, b4tot };

// A failed read of the source unit: the end-of-file or the read-error
// report, then the origin lines.
void read_failure(int32_t unit, int32_t status, Chr err) {
  if (status == -1) {
    KQEOFE(unit, err);
  } else {
    KQRERR(unit, status, err);
  }
  PERETM("KQDT4B", err);
}

void write_failure(int32_t unit, int32_t status, Chr err) {
  KQWERR(unit, status, err);
  PERETM("KQDT4B", err);
}

// The next line of the source of a writing action into the blanked buffer:
// record i of the direct file ("dto4b") or the next line of the text file
// ("tto4b").  For "tto4b" eof is set at the end of the file (no error);
// say_cut: tell of a line cut to the buffer.
void next_line(Act act, int32_t unit, int32_t i, int32_t reclen, bool say_cut, Chr buf, bool& eof, Chr err) {
  buf.blank_out();
  eof = false;
  if (act == Act::dto4b) {
    ZPGTRC(unit, i, buf.sub(1, reclen), err);
    return;
  }
  std::string line;
  const int32_t st = unitio::read_line(unit, line);
  if (st == -1) {
    eof = true;
    return;
  }
  if (st != 0) {
    read_failure(unit, st, err);
    return;
  }
  // A line longer than the buffer keeps its first characters, as many as
  // a block's line can hold (trailing blanks beyond do not count).  The
  // Command file's copy is such a block, and its lines may be longer (500
  // characters, more with a comment at the end): the run goes on with the
  // copy as complete as a block allows, and the cut is said once, in the
  // pass that writes the line.
  const size_t last = line.find_last_not_of(' ');
  size_t used = last == std::string::npos ? 0 : last + 1;
  if (used > static_cast<size_t>(kMaxLine)) {
    used = kMaxLine;
    if (say_cut) {
      KQTO2(R"(\n (Line %i of file \b'%t' is longer than a text block's lines:)",
            R"( only its first %i characters are kept in the copy.))", unitio::name_of(unit), " ", i, kMaxLine,
            err);
      if (failed(err, "KQDT4B")) return;
    }
  }
  std::memcpy(buf.data(), line.data(), used);
}

// "dto4b" and "tto4b": two passes over the source, then the block.
void write_block(Act act, int32_t src, int32_t dst, int32_t reclen, CChr header, int32_t& nlines,
                 Chr err) {
  Text<kMaxLine> buf;
  bool eof = false;
  if (act == Act::tto4b) {
    KQREW(src, err);
    if (failed(err, "KQDT4B")) return;
  }
  // Pass 1: the line length.  A "dto4b" of no lines reads nothing.
  int32_t width = 1;
  int32_t count = 0;
  const int32_t want = act == Act::dto4b ? std::max(nlines, 0) : 0;
  for (int32_t i = 1;; ++i) {
    if (act == Act::dto4b && i > want) break;
    next_line(act, src, i, reclen, false, buf, eof, err);
    if (failed(err, "KQDT4B")) return;
    if (eof) break;
    width = std::max(width, buf.len_trim());
    ++count;
  }
  if (act == Act::tto4b) {
    nlines = count;
    KQREW(src, err);
    if (failed(err, "KQDT4B")) return;
  }
  // Pass 2: the header, the count record and the lines.
  int32_t st = records::write(dst, header.data(), header.len());
  if (st == 0) {
    st = records::write(dst, {{kBlanks, 4}, {&count, 4}, {&width, 4}});
  }
  if (st != 0) {
    write_failure(dst, st, err);
    return;
  }
  for (int32_t i = 1; i <= count; ++i) {
    next_line(act, src, i, reclen, true, buf, eof, err);
    if (failed(err, "KQDT4B")) return;
    if (eof) {
      // The text file ended before the lines counted in pass 1.
      read_failure(src, -1, err);
      return;
    }
    st = records::write(dst, {{kBlanks, 4}, {buf.data(), width}});
    if (st != 0) {
      write_failure(dst, st, err);
      return;
    }
  }
}

// "4bto4b", "4btod" and "4btot".
void read_block(Act act, int32_t src, int32_t dst, int32_t reclen, CChr header, bool& found,
                int32_t& nlines, Chr err) {
  if (act == Act::b4to4b) {
    KQREW(src, err);
    if (failed(err, "KQDT4B")) return;
  }
  Text<4> work;
  PSFILS(src, header, work, found, err);
  if (failed(err, "KQDT4B")) return;
  if (!found) return;
  char tag[4];
  int32_t n = 0, width = 0;
  int32_t st = records::read(src, {{tag, 4}, {&n, 4}, {&width, 4}});
  if (st != 0) {
    read_failure(src, st, err);
    return;
  }
  nlines = n;
  if (act == Act::b4tod && width > reclen) {
    internal_error("E-LLDAF,MAXL problem", "KQDT4B", err);
    return;
  }
  if (width > kMaxLine) {
    internal_error("E-MMLINE is too small", "KQDT4B", err);
    return;
  }
  if (width < 0) {
    // Only a damaged file holds a negative line length.
    KQTO1(R"(\n The text block at header '%s' has a negative line length.)", header, 0, err);
    if (failed(err, "KQDT4B")) return;
    read_failure(src, records::kBadFrame, err);
    return;
  }
  if (act == Act::b4to4b) {
    st = records::write(dst, header.data(), header.len());
    if (st == 0) st = records::write(dst, {{kBlanks, 4}, {&n, 4}, {&width, 4}});
    if (st != 0) {
      write_failure(dst, st, err);
      return;
    }
  }
  Text<kMaxLine> buf;
  for (int32_t i = 1; i <= n; ++i) {
    buf.blank_out();
    st = records::read(src, {{tag, 4}, {buf.data(), width}});
    if (st != 0) {
      read_failure(src, st, err);
      return;
    }
    switch (act) {
      case Act::b4to4b:
        st = records::write(dst, {{kBlanks, 4}, {buf.data(), width}});
        if (st != 0) {
          write_failure(dst, st, err);
          return;
        }
        break;
      case Act::b4tod:
        ZPPTRC(dst, i, buf.sub(1, reclen), err);
        if (failed(err, "KQDT4B")) return;
        break;
      default:
        st = unitio::write_line(dst, std::string(buf.data(), static_cast<size_t>(buf.len_trim())));
        if (st != 0) {
          write_failure(dst, st, err);
          return;
        }
        break;
    }
  }
}

}  // namespace

void KQDT4B(CChr action, int32_t unit1, int32_t unit2, int32_t reclen, CChr header, bool& found,
            int32_t& nlines, Chr err) {
  Act act;
  if (eq(action, "dto4b")) {
    act = Act::dto4b;
  } else if (eq(action, "tto4b")) {
    act = Act::tto4b;
  } else if (eq(action, "4bto4b")) {
    act = Act::b4to4b;
  } else if (eq(action, "4btod")) {
    act = Act::b4tod;
  } else if (eq(action, "4btot")) {
    act = Act::b4tot;
  } else {
    internal_error("E-Unexpected ACTION", "KQDT4B", err);
    return;
  }
  if ((act == Act::dto4b || act == Act::b4tod) && reclen > kMaxLine) {
    internal_error("E-MMLINE is too small", "KQDT4B", err);
    return;
  }
  if (header.len() != 4) {
    internal_error("E-HEADER problem", "KQDT4B", err);
    return;
  }
  switch (act) {
    case Act::dto4b:
    case Act::tto4b:
      write_block(act, unit1, unit2, reclen, header, nlines, err);
      break;
    case Act::b4to4b:
      read_block(act, unit1, unit2, reclen, header, found, nlines, err);
      break;
    default:
      read_block(act, unit2, unit1, reclen, header, found, nlines, err);
      break;
  }
}

}  // namespace qm
