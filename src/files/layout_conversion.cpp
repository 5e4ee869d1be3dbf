/*
 * Reads a binary file as a bare stream of bytes to test which of two record layouts it has, or to
 * copy it record by record into the other. copy_layout does this work: it checks the start of the
 * input, then compares the length before each record with the one after it while writing the copy.
 * KQLAHTBF uses it as a test alone, while KQLAHCVB tests first and then converts into a temporary
 * file. KQCVBF puts the run-control setting in front of that conversion. Copies made this way are
 * entered in the shared list COPIES, and releasing an entry also removes its file.
 */
#include "files/layout_conversion.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/record_layout.hpp"
#include "files/temp_names.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

using namespace KQLAYM;

// The mode strings are translated once, at the start of copy_layout; bad stands for an unknown
// string and is refused before a unit is taken.
enum class Rd { check_marked, read_marked, check_plain, read_plain, bad };
enum class Wr { none, marked, plain, bad };

// The stream ended inside a leading field (status of the helpers below).
constexpr int32_t kCut = -2;

int32_t byte_in(int32_t unit, unsigned char& b) { return unitio::read_bytes(unit, &b, 1); }

// A leading field of the marked layout, byte by byte: 0; -1 when the
// stream is at its end before the field; kCut when it ends inside; above 0
// a read error.
int32_t marked_field(int32_t unit, int64_t& len, int& n) {
  unsigned char b = 0;
  int32_t st = byte_in(unit, b);
  // Status -1 is passed on unchanged here, because an end before the first byte is a proper end of
  // the file. From the second byte on it becomes kCut.
  if (st != 0) return st;
  // The low two bits of the first byte tell how many bytes follow; the rest of the field holds
  // four times the length, lowest byte first. Bytes 0x91 0x01 give n = 1 and value = 144 + 256 =
  // 400, so len = 100. With three further bytes the largest length is 2^30 - 1.
  n = b & 3;
  int64_t value = b & ~3;
  for (int i = 1; i <= n; ++i) {
    unsigned char c = 0;
    st = byte_in(unit, c);
    if (st == -1) return kCut;
    if (st != 0) return st;
    value += static_cast<int64_t>(c) << (8 * i);
  }
  len = value / 4;
  return 0;
}

// The 4-byte length of the plain layout (little-endian, signed).
int32_t plain_field(int32_t unit, int64_t& len) {
  unsigned char b[4] = {0, 0, 0, 0};
  int32_t st = byte_in(unit, b[0]);
  if (st != 0) return st;
  for (int i = 1; i < 4; ++i) {
    st = byte_in(unit, b[i]);
    if (st == -1) return kCut;
    if (st != 0) return st;
  }
  // The bytes are taken as a signed number, so a stored FF FF FF FF becomes -1; copy_layout turns
  // such lengths away when reading records.
  int32_t v = 0;
  std::memcpy(&v, b, 4);
  len = v;
  return 0;
}

Rd read_mode(CChr m) {
  if (eq(m, kCheckMarked)) return Rd::check_marked;
  if (eq(m, kReadMarked)) return Rd::read_marked;
  if (eq(m, kCheckPlain)) return Rd::check_plain;
  if (eq(m, kReadPlain)) return Rd::read_plain;
  return Rd::bad;
}

Wr write_mode(CChr m) {
  if (eq(m, kWriteMarked)) return Wr::marked;
  if (eq(m, kWritePlain)) return Wr::plain;
  // A blank mode is valid and means that no output file is made.
  if (m.blank()) return Wr::none;
  return Wr::bad;
}

// The layout of the running build: 0 marked, 1 plain, -1 unknown.
int build_layout(Chr err) {
  // Callers test err before they use the result, since KQCCMP can fail.
  Text<8> build;
  KQCCMP(build, err);
  if (eq(build, KQRCONM::kNameThis) || eq(build, KQRCONM::kNameOldMarked)) return 0;
  if (eq(build, KQRCONM::kNamePlain)) return 1;
  return -1;
}

void hint_lines() {
  KQTOWE("t", 0, "x", " ");
  KQTOWE("t", 0, "x", std::string(" ?? Is the file being read in fact a ") + kNameMarked + " file");
  KQTOWE("t", 0, "x", std::string("  rather than a ") + kNamePlain + " file ??");
  KQTOWE("t", 0, "x", " ");
}

// The copier.  created: the output file was made by this call (so that a
// caller may remove a copy that failed without touching anybody's file).
void copy_layout(CChr rdmode, CChr inname, CChr wrmode, CChr outname, bool quiet, bool& done,
                 bool& ok, bool& created, Chr err) {
  // Set before anything can go wrong, so that an early return never leaves old values with the
  // caller.
  done = false;
  ok = false;
  created = false;
  Text<80> reason;
  const Rd rd = read_mode(rdmode);
  if (rd == Rd::bad) {
    internal_error("E-Unexpected RDFLTP", "KQTCLF", err);
    return;
  }
  const Wr wr = write_mode(wrmode);
  if (wr == Wr::bad) {
    internal_error("E-Unexpected WRFLTP", "KQTCLF", err);
    return;
  }
  const bool in_marked = rd == Rd::check_marked || rd == Rd::read_marked;
  const bool check = rd == Rd::check_marked || rd == Rd::check_plain;
  const std::string not_expected = std::string("This is not a ") + (in_marked ? kNameMarked : kNamePlain) + " file";

  int32_t uin = 0, uout = 0;
  KQUNIT("new", uin, err);
  if (failed(err, "KQTCLF")) return;
  KQUNIT("new", uout, err);
  if (failed(err, "KQTCLF")) return;
  const std::string in = inname.trimmed(), out = outname.trimmed();

  // The loop runs once and serves as a way out: break leads to the common closing steps below,
  // with ok telling the outcome, while return is used where err reports a failure.
  do {
    int32_t st = unitio::open(uin, in, unitio::Access::read, unitio::Form::unformatted);
    if (st != 0) {
      if (!quiet) {
        KQTO1(R"(Unable to open old file \b%t)", inname, 0, err);
        if (failed(err, "KQTCLF")) return;
      }
      break;
    }
    // The size is kept for the bounds tests, which compare each length with the bytes that are
    // left.
    const int64_t in_size = unitio::size_of(uin);
    if (wr != Wr::none) {
      // The output is made new; a file of that name is never replaced.
      if (unitio::exists(out)) {
        if (!quiet) {
          KQTO1(R"(Unable to delete existing version of file \b%t)", outname, 0, err);
          if (failed(err, "KQTCLF")) return;
        }
        break;
      }
      // Exclusive creation fails if the file has appeared since the test above, so even then
      // nothing is overwritten.
      st = unitio::open(uout, out, unitio::Access::create_excl, unitio::Form::unformatted);
      if (st != 0) {
        if (!quiet) {
          KQTO1(R"(Unable to open new file \b%t)", outname, 0, err);
          if (failed(err, "KQTCLF")) return;
        }
        break;
      }
      // Set as soon as the file exists, so that the caller learns of it even when a later step
      // returns with an error.
      created = true;
      // The marker has to be the first byte of a marked file, ahead of any record.
      if (wr == Wr::marked) {
        st = unitio::write_bytes(uout, &records::kMarker, 1);
        if (st != 0) {
          KQWERR(uout, st, err);
          PERETM("KQTCLF", err);
          return;
        }
      }
    }

    // The start of the input.
    unsigned char first = 0;
    // An input without a single byte ends here with ok still false.
    st = byte_in(uin, first);
    if (st != 0) break;
    // In a plain file the first byte is the low byte of the first length, so a match with the
    // marker proves nothing there; it only decides whether hint_lines is shown after a failure.
    const bool first_fd = first == records::kMarker;
    if (in_marked) {
      if (!first_fd) {
        reason = not_expected;
        break;
      }
    } else {
      // The byte just read belongs to the first length of a plain file and must be read again. In
      // a marked file it was the marker, and reading simply goes on after it.
      st = unitio::rewind(uin);
      if (st != 0) {
        KQTO2(R"(\n Error rewinding unit %i. IOSTAT=%i.)", R"(\x)", " ", " ", uin, st, err);
        if (failed(err, "KQTCLF")) return;
        error_return("E-Rewind error", "KQTCLF", err);
        return;
      }
    }

    // The number of extra bytes in the leading field of the copy, kept until the trailing field is
    // written.
    int32_t out_n = 0;
    for (;;) {
      int64_t len = 0;
      int n = 0;
      st = in_marked ? marked_field(uin, len, n) : plain_field(uin, len);
      if (st == -1) {  // the input ends before a record begins
        ok = true;
        break;
      }
      if (st == kCut) {  // the input ends inside a leading field
        reason = not_expected;
        break;
      }
      if (st != 0) {
        KQRERR(uin, st, err);
        PERETM("KQTCLF", err);
        return;
      }
      // A check looks no further than the first leading field. The reason is set in either case
      // but is printed only when ok is false.
      if (check) {
        ok = len == 4;
        reason = not_expected;
        break;
      }
      if (len < 0) {  // a plain length with its sign bit set
        reason = not_expected;
        break;
      }
      // The record must lie inside the file before a buffer is taken for it.
      const int64_t here = unitio::tell(uin);
      // Written as a subtraction so that a huge length cannot overflow. With 100 bytes in the file
      // and 24 read, a length of 80 is refused because 76 are left.
      if (here < 0 || len > in_size - here) {
        if (!quiet && rd == Rd::read_plain && first_fd) hint_lines();
        KQEOFE(uin, err);
        PERETM("KQTCLF", err);
        return;
      }

      if (wr == Wr::marked) {
        // The marked layout has an upper limit on its records that a plain length can exceed, so
        // this is tested before the cast and before the field is written.
        if (len > records::kMaxRecord) {
          error_return("E-Record too long for the marked layout", "KQTCLF", err);
          return;
        }
        WR_LSE(uout, "s", static_cast<int32_t>(len), out_n, err);
        if (failed(err, "KQTCLF")) return;
      } else if (wr == Wr::plain) {
        const int32_t l32 = static_cast<int32_t>(len);
        st = unitio::write_bytes(uout, &l32, 4);
        if (st != 0) {
          KQWERR(uout, st, err);
          PERETM("KQTCLF", err);
          return;
        }
      }

      // No buffer is asked for when the record is empty: malloc(0) may return null, which would
      // look like memory running out.
      void* buf = len > 0 ? std::malloc(static_cast<size_t>(len)) : nullptr;
      if (len > 0 && buf == nullptr) {
        KQAERR(ENOMEM, err);
        if (!quiet && rd == Rd::read_plain && first_fd) hint_lines();
        PERETM("KQTCLF", err);
        return;
      }
      st = len > 0 ? unitio::read_bytes(uin, buf, len) : 0;
      if (st != 0) {
        std::free(buf);
        if (st == -1) {
          KQEOFE(uin, err);
        } else {
          KQRERR(uin, st, err);
        }
        PERETM("KQTCLF", err);
        return;
      }
      // st is 0 on arrival and stays 0 when nothing is written, so the test below sees write
      // errors only. The buffer is freed before that test, on both outcomes.
      if (wr != Wr::none && len > 0) st = unitio::write_bytes(uout, buf, len);
      std::free(buf);
      if (st != 0) {
        KQWERR(uout, st, err);
        PERETM("KQTCLF", err);
        return;
      }

      // The trailing field.
      if (in_marked) {
        // The trailing field counts the data and the leading field together. A record of 100 bytes
        // has a leading field of 2 bytes, so total is 102.
        const int64_t total = len + n + 1;
        const int x = records::extra_bytes(total);
        if (x < 0) {
          reason = not_expected;
          break;
        }
        const int s = x + 1;
        // The field takes s bytes, and they must still lie inside the file.
        if (s > in_size - unitio::tell(uin)) {
          KQEOFE(uin, err);
          PERETM("KQTCLF", err);
          return;
        }
        unsigned char t[4] = {0, 0, 0, 0};
        st = unitio::read_bytes(uin, t, s);
        if (st != 0) {
          KQRERR(uin, st, err);
          PERETM("KQTCLF", err);
          return;
        }
        // The trailing field is stored in reverse, so its last byte carries the two count bits.
        // For a total of 102 the bytes are 0x01 0x99: 152 + 256 = 408, and 408 / 4 = 102.
        int64_t value = t[s - 1] & ~3;
        for (int i = 1; i < s; ++i) value += static_cast<int64_t>(t[s - 1 - i]) << (8 * i);
        // Both the number of bytes and the value must agree; otherwise the input is taken as not
        // being in this layout.
        if ((t[s - 1] & 3) + 1 != s || value / 4 != total) {
          reason = not_expected;
          break;
        }
      } else {
        if (4 > in_size - unitio::tell(uin)) {
          KQEOFE(uin, err);
          PERETM("KQTCLF", err);
          return;
        }
        int32_t t32 = 0;
        st = unitio::read_bytes(uin, &t32, 4);
        if (st != 0) {
          KQRERR(uin, st, err);
          PERETM("KQTCLF", err);
          return;
        }
        // A plain trailing length repeats the data length alone and does not count the length
        // fields.
        if (t32 != len) {
          reason = not_expected;
          break;
        }
      }
      if (wr == Wr::marked) {
        int32_t x = 0;
        // Counts the leading field as written to the copy, hence out_n and not n. A record of 4
        // bytes after a field of 1 byte gives 5.
        WR_LSE(uout, "e", static_cast<int32_t>(len) + out_n + 1, x, err);
        if (failed(err, "KQTCLF")) return;
      } else if (wr == Wr::plain) {
        const int32_t l32 = static_cast<int32_t>(len);
        st = unitio::write_bytes(uout, &l32, 4);
        if (st != 0) {
          KQWERR(uout, st, err);
          PERETM("KQTCLF", err);
          return;
        }
      }
    }
  } while (false);

  // Also reached when a file could not be opened or the layout was wrong: done means only that no
  // error was raised, and ok must be read with it.
  done = true;
  if (!ok && !quiet) {
    KQTO1(R"(\n %t.\n)", reason, 0, err);
    if (failed(err, "KQTCLF")) return;
  }
  unitio::close(uin);
  // The copy's last bytes reach the disk only as it is closed: a close that
  // fails is a failed write, and the copy is no good.
  const int32_t closed = unitio::close(uout);
  if (closed != 0) {
    done = false;
    ok = false;
    KQWERR(uout, closed, err);
    PERETM("KQTCLF", err);
    return;
  }
  // The unit numbers are given back only after both files have been closed.
  KQUNIT("end", uin, err);
  if (failed(err, "KQTCLF")) return;
  KQUNIT("end", uout, err);
  if (failed(err, "KQTCLF")) return;
}

}  // namespace

void KQTCLF(CChr rdmode, CChr inname, CChr wrmode, CChr outname, bool quiet, bool& done,
            bool& ok, Chr err) {
  bool created = false;
  copy_layout(rdmode, inname, wrmode, outname, quiet, done, ok, created, err);
}

void GET_RL(int32_t unit, int32_t& length, int32_t& extra, bool& eof, Chr err) {
  eof = false;
  length = -1;
  extra = -1;
  int64_t len = 0;
  int n = 0;
  const int32_t st = marked_field(unit, len, n);
  // An end before the field and an end inside it are both reported as eof, with length and extra
  // left at -1.
  if (st == -1 || st == kCut) {
    eof = true;
    return;
  }
  if (st != 0) {
    KQRERR(unit, st, err);
    return;
  }
  length = static_cast<int32_t>(len);
  extra = n;
}

void WR_LSE(int32_t unit, CChr action, int32_t value, int32_t& extra, Chr err) {
  bool reverse = false;
  if (eq(action, "s")) {
    reverse = false;
  } else if (eq(action, "e")) {
    reverse = true;
  } else {
    internal_error("E-Unexpected ACTION", "WR_LSE", err);
    return;
  }
  unsigned char b[4];
  // k is the number of bytes the field takes, from which extra follows: a field of one byte gives
  // 0.
  const int k = records::encode_field(value, reverse, b);
  if (k == 0) {  // outside 0 to 2^30 - 1: no field holds it
    internal_error("E-Unexpected VALUE", "WR_LSE", err);
    return;
  }
  extra = k - 1;
  for (int i = 0; i < k; ++i) {
    const int32_t st = unitio::write_bytes(unit, &b[i], 1);
    if (st != 0) {
      KQWERR(unit, st, err);
      PERETM("WR_LSE", err);
      return;
    }
  }
}

void KQLAHTBF(CChr name, int32_t& code, Chr err) {
  bool check = false;
  KQTLF(check, err);
  if (failed(err, "KQLAHTBF")) return;
  if (!check) return;
  const int layout = build_layout(err);
  if (failed(err, "KQLAHTBF")) return;
  if (layout < 0) {
    internal_error("E-Unexpected CMPILE", "KQLAHTBF", err);
    return;
  }
  bool done = false, ok = false;
  // Asks for the layout the running build does not use. The check is quiet, because a file in the
  // build's own layout is the normal case and fails this test.
  KQTCLF(layout == 0 ? kCheckPlain : kCheckMarked, name, " ", " ", true, done, ok, err);
  if (failed(err, "KQLAHTBF")) return;
  if (done && ok) code = layout == 0 ? 21 : 22;
}

void KQCVBF(CChr name, bool& converted, Chr convname, Chr err) {
  converted = false;
  // The name itself is the default answer, so the caller can use convname on the paths that make
  // no copy.
  convname.assign(name);
  if (convname.len() < name.len()) {
    internal_error("E-CONVNM not long enough", "KQCVBF", err);
    return;
  }
  const int layout = build_layout(err);
  if (failed(err, "KQCVBF")) return;
  // An unknown build layout just means no conversion here, whereas KQLAHTBF and KQLAHCVB treat it
  // as an internal error.
  if (layout < 0) return;
  bool convert = false, report = false;
  KQCLF(convert, report, err);
  if (failed(err, "KQCVBF")) return;
  if (!convert) return;
  KQLAHCVB(name, report, converted, convname, err);
  if (failed(err, "KQCVBF")) return;
}

void KQLAHCVB(CChr name, bool report, bool& converted, Chr convname, Chr err) {
  converted = false;
  convname.assign(name);
  if (convname.len() < name.len()) {
    internal_error("E-CONVNM not long enough", "KQLAHCVB", err);
    return;
  }
  const int layout = build_layout(err);
  if (failed(err, "KQLAHCVB")) return;
  if (layout < 0) {
    internal_error("E-Unexpected CMPILE", "KQLAHCVB", err);
    return;
  }
  const bool marked = layout == 0;
  bool done = false, ok = false;
  // The test comes first so that no temporary file is made for an input that needs no conversion.
  KQTCLF(marked ? kCheckPlain : kCheckMarked, name, " ", " ", true, done, ok, err);
  if (failed(err, "KQLAHCVB")) return;
  if (!(done && ok)) return;  // not a file of the other layout

  Text<512> temp;
  KQLAHTMN(".tmg", temp, err);
  if (failed(err, "KQLAHCVB")) return;
  const std::string copy = temp.trimmed();
  bool created = false;
  copy_layout(marked ? kReadPlain : kReadMarked, name, marked ? kWriteMarked : kWritePlain, temp, true,
              done, ok, created, err);
  // A copy this call made is listed at once, so that it is removed in any
  // case: when its file is closed, when it failed, or at the end of the run.
  if (created) converted_copy_add(copy);
  if (failed(err, "KQLAHCVB")) return;
  if (!(done && ok)) {
    // The copy is unusable, so its file and its entry in the list go at once; convname still holds
    // the original name.
    if (created) converted_copy_release(copy);
    return;
  }
  // A cut-off name would point to another file, so the copy is given up if its name does not fit.
  if (static_cast<int32_t>(copy.size()) > convname.len()) {
    converted_copy_release(copy);
    internal_error("E-CONVNM not long enough", "KQLAHCVB", err);
    return;
  }
  converted = true;
  convname.assign(copy);
  if (report) {
    const char* from = marked ? kNamePlain : kNameMarked;
    const char* to = marked ? kNameMarked : kNamePlain;
    const std::string note = std::string("[Converted ") + from + R"( file \b"%t" to )" + to + R"( file \b"%t".])";
    KQTO2(note, R"(\x)", name, copy, 0, 0, err);
    if (failed(err, "KQLAHCVB")) return;
  }
}

void KQCLOG(int32_t& flag) {
  unsigned char low = 0;
  // Takes the first byte in memory and ignores the other three. In little-endian order 255 gives
  // 1, while 256 has a zero first byte and gives 0.
  std::memcpy(&low, &flag, 1);
  flag = low != 0 ? 1 : 0;
}

void converted_copy_add(const std::string& name) {
  auto& c = KQLAYM::COPIES;
  // A name is entered once, so that one release is enough to clear it.
  if (std::find(c.begin(), c.end(), name) == c.end()) c.push_back(name);
}

bool converted_copy_release(const std::string& file) {
  const std::string name = file;  // the argument may be an entry of the list
  auto& c = KQLAYM::COPIES;
  const auto it = std::find(c.begin(), c.end(), name);
  if (it == c.end()) return false;
  c.erase(it);
  const int32_t unit = unitio::unit_of(name);
  // A copy that is still open on a unit is closed before its file is removed.
  if (unit >= 0) records::close(unit);
  unitio::remove_file(name);
  return true;
}

// Each release erases one entry, so the loop comes to an end.
void converted_copies_remove() {
  while (!KQLAYM::COPIES.empty()) converted_copy_release(KQLAYM::COPIES.back());
}

}  // namespace qm
