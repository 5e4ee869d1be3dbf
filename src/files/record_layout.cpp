#include "files/record_layout.hpp"

#include <map>

namespace qm::records {
namespace {

// What the layer knows of a unit between calls: the direction of the last
// transfer (a stream must be repositioned between reading and writing) and
// the end of the file as left by this layer's last write (so that a write
// at that place need not ask the file system whether anything follows).
enum class Last { none, read, write };
struct State {
  Last last = Last::none;
  int64_t end = -1;
};

std::map<int32_t, State>& states() {
  static std::map<int32_t, State> t;
  return t;
}

State& state(int32_t unit) { return states()[unit]; }

// A read of the file that must find all n bytes: a file ending on the way
// is a record cut short (unitio::kEndInside), not the end of the file.
int32_t read_inside(int32_t unit, void* p, int64_t n) {
  const int32_t st = unitio::read_bytes(unit, p, n);
  return st == -1 ? unitio::kEndInside : st;
}

// Prepares a transfer in the direction `dir` at the current position.
int32_t turn(int32_t unit, State& s, Last dir, int64_t& pos) {
  pos = unitio::tell(unit);
  if (pos < 0) return unitio::connected(unit) ? EIO : EBADF;
  if (s.last != dir) {
    // A change of direction (or a first transfer) goes through a seek.
    const int32_t st = unitio::seek(unit, pos);
    if (st != 0) return st;
  }
  s.last = dir;
  return 0;
}

// At position 0 (the start of the file) step over the marker.
int32_t over_marker(int32_t unit, int64_t& pos) {
  if (pos != 0) return 0;
  unsigned char b = 0;
  const int32_t st = unitio::read_bytes(unit, &b, 1);
  if (st != 0) return st;  // -1: an empty file has no records
  if (b != kMarker) return kBadFrame;
  pos = 1;
  return 0;
}

// A leading field: -1 when the file ends before it, kEndInside when it ends
// inside.
int32_t read_lead(int32_t unit, int64_t& len, int& n) {
  unsigned char b[4] = {0, 0, 0, 0};
  int32_t st = unitio::read_bytes(unit, b, 1);
  if (st != 0) return st;
  n = b[0] & 3;
  if (n > 0) {
    st = read_inside(unit, b + 1, n);
    if (st != 0) return st;
  }
  int64_t v = b[0] >> 2;
  for (int i = 1; i <= n; ++i) v += static_cast<int64_t>(b[i]) << (8 * i - 2);
  len = v;
  return 0;
}

// A trailing field, which must hold exactly `total` in its canonical size.
int32_t read_trail(int32_t unit, int64_t total) {
  const int x = extra_bytes(total);
  if (x < 0) return kBadFrame;
  const int s = x + 1;
  unsigned char b[4] = {0, 0, 0, 0};
  const int32_t st = read_inside(unit, b, s);
  if (st != 0) return st;
  if ((b[s - 1] & 3) != x) return kBadFrame;
  int64_t v = 0;
  for (int i = 0; i < s; ++i) v |= static_cast<int64_t>(b[s - 1 - i]) << (8 * i);
  return (v >> 2) == total ? 0 : kBadFrame;
}

// Reads one record into the pieces.  strict: the pieces must not ask for
// more than the record holds.  len receives the record's length.
int32_t read_core(int32_t unit, const Piece* pieces, size_t np, bool strict, int64_t& len) {
  int64_t want = 0;
  for (size_t i = 0; i < np; ++i) {
    if (pieces[i].n < 0) return EINVAL;
    want += pieces[i].n;
  }
  State& s = state(unit);
  int64_t pos = 0;
  int32_t st = turn(unit, s, Last::read, pos);
  if (st != 0) return st;
  st = over_marker(unit, pos);
  if (st != 0) return st;
  int n = 0;
  st = read_lead(unit, len, n);
  if (st != 0) return st;
  const int64_t data = pos + n + 1;
  const bool shorter = want > len;
  int64_t take = shorter ? len : want;
  if (shorter && strict) take = 0;
  // Fill the pieces, never more than the record holds.
  int64_t done = 0;
  for (size_t i = 0; i < np && done < take; ++i) {
    const int64_t k = pieces[i].n < take - done ? pieces[i].n : take - done;
    if (k > 0) {
      st = read_inside(unit, pieces[i].p, k);
      if (st != 0) return st;
    }
    done += k;
  }
  // Step over what is left of the data without reading it.
  if (done != len) {
    st = unitio::seek(unit, data + len);
    if (st != 0) return st;
  }
  st = read_trail(unit, len + n + 1);
  if (st != 0) return st;
  return shorter && strict ? kShortRecord : 0;
}

int32_t write_core(int32_t unit, const CPiece* pieces, size_t np) {
  int64_t len = 0;
  for (size_t i = 0; i < np; ++i) {
    if (pieces[i].n < 0) return EINVAL;
    len += pieces[i].n;
    if (len > kMaxRecord) return kTooLong;
  }
  State& s = state(unit);
  int64_t pos = 0;
  int32_t st = turn(unit, s, Last::write, pos);
  if (st != 0) return st;
  const int64_t known_end = s.end;
  s.end = -1;
  if (pos == 0) {
    st = unitio::write_bytes(unit, &kMarker, 1);
    if (st != 0) return st;
    pos = 1;
  }
  bool at_end = known_end == pos;
  if (!at_end) {
    const int64_t size = unitio::size_of(unit);
    if (size < 0) return EIO;
    at_end = pos >= size;
  }
  unsigned char lead[4], trail[4];
  const int nl = encode_field(len, false, lead);
  const int nt = encode_field(len + nl, true, trail);
  if (nl == 0 || nt == 0) return kTooLong;
  st = unitio::write_bytes(unit, lead, nl);
  for (size_t i = 0; st == 0 && i < np; ++i) st = unitio::write_bytes(unit, pieces[i].p, pieces[i].n);
  if (st == 0) st = unitio::write_bytes(unit, trail, nt);
  if (st != 0) return st;
  if (!at_end) {
    st = unitio::truncate_here(unit);
    if (st != 0) return st;
  }
  s.end = pos + nl + len + nt;
  return 0;
}

}  // namespace

int extra_bytes(int64_t v) {
  if (v < 0 || v > kMaxFieldValue) return -1;
  if (v < 64) return 0;
  if (v < 16384) return 1;
  if (v < 4194304) return 2;
  return 3;
}

int encode_field(int64_t v, bool reverse, unsigned char out[4]) {
  const int n = extra_bytes(v);
  if (n < 0) return 0;
  const uint32_t w = static_cast<uint32_t>(4 * v + n);
  for (int i = 0; i <= n; ++i) {
    const unsigned char b = static_cast<unsigned char>((w >> (8 * i)) & 0xFF);
    out[reverse ? n - i : i] = b;
  }
  return n + 1;
}

int32_t open(int32_t unit, const std::string& name, unitio::Access access) {
  int32_t st = unitio::open(unit, name, access, unitio::Form::unformatted);
  if (st != 0) return st;
  State s;
  if (access == unitio::Access::create || access == unitio::Access::create_excl) {
    st = unitio::write_bytes(unit, &kMarker, 1);
    if (st != 0) {
      unitio::close(unit, true);
      return st;
    }
    s.last = Last::write;
    s.end = 1;
  }
  states()[unit] = s;
  return 0;
}

int32_t close(int32_t unit, bool remove) {
  states().erase(unit);
  return unitio::close(unit, remove);
}

int32_t write(int32_t unit, const void* p, int64_t n) {
  const CPiece one{p, n};
  return write_core(unit, &one, 1);
}

int32_t write(int32_t unit, std::initializer_list<CPiece> pieces) {
  return write_core(unit, pieces.begin(), pieces.size());
}

int32_t read(int32_t unit, void* p, int64_t n) {
  const Piece one{p, n};
  int64_t len = 0;
  return read_core(unit, &one, 1, true, len);
}

int32_t read(int32_t unit, std::initializer_list<Piece> pieces) {
  int64_t len = 0;
  return read_core(unit, pieces.begin(), pieces.size(), true, len);
}

int32_t read_some(int32_t unit, void* p, int64_t cap, int64_t& len) {
  const Piece one{p, cap};
  len = 0;
  return read_core(unit, &one, 1, false, len);
}

int32_t skip(int32_t unit) {
  int64_t len = 0;
  return read_core(unit, nullptr, 0, true, len);
}

int32_t next_length(int32_t unit, int64_t& len) {
  State& s = state(unit);
  int64_t pos = 0;
  int32_t st = turn(unit, s, Last::read, pos);
  if (st != 0) return st;
  st = over_marker(unit, pos);
  if (st != 0) return st;
  int n = 0;
  int64_t v = 0;
  st = read_lead(unit, v, n);
  const int32_t back = unitio::seek(unit, pos);
  if (st != 0) return st;
  if (back != 0) return back;
  len = v;
  return 0;
}

int32_t backspace(int32_t unit) {
  State& s = state(unit);
  const int64_t pos = unitio::tell(unit);
  if (pos < 0) return unitio::connected(unit) ? EIO : EBADF;
  if (pos <= 1) return 0;  // at the start of the file
  s.last = Last::read;  // every step below begins with a seek
  unsigned char b[4] = {0, 0, 0, 0};
  int32_t st = unitio::seek(unit, pos - 1);
  if (st == 0) st = read_inside(unit, b, 1);
  if (st != 0) return st;
  const int sz = (b[0] & 3) + 1;
  if (pos - sz < 1) return kBadFrame;
  st = unitio::seek(unit, pos - sz);
  if (st == 0) st = read_inside(unit, b, sz);
  if (st != 0) return st;
  int64_t v = 0;
  for (int i = 0; i < sz; ++i) v |= static_cast<int64_t>(b[sz - 1 - i]) << (8 * i);
  const int64_t total = v >> 2;  // data bytes and leading field
  if (extra_bytes(total) != sz - 1 || total < 1) return kBadFrame;
  const int64_t start = pos - sz - total;
  if (start < 1) return kBadFrame;
  st = unitio::seek(unit, start);
  if (st != 0) return st;
  int64_t len = 0;
  int n = 0;
  st = read_lead(unit, len, n);
  if (st != 0) return st == -1 ? unitio::kEndInside : st;
  if (len + n + 1 != total) return kBadFrame;
  return unitio::seek(unit, start);
}

int32_t rewind(int32_t unit) {
  State& s = state(unit);
  const int32_t st = unitio::seek(unit, 0);
  s.last = Last::none;
  return st;
}

int32_t endfile(int32_t unit) {
  State& s = state(unit);
  int64_t pos = 0;
  int32_t st = turn(unit, s, Last::write, pos);
  if (st != 0) return st;
  s.end = -1;
  if (pos == 0) {
    st = unitio::write_bytes(unit, &kMarker, 1);
    if (st != 0) return st;
    pos = 1;
  }
  st = unitio::truncate_here(unit);
  if (st != 0) return st;
  s.end = pos;
  return 0;
}

}  // namespace qm::records
