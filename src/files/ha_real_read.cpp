// Real arrays of up to seven dimensions: the value records, the size
// comparison and whole arrays at a header.
#include "files/ha_real_read.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/box_coverage.hpp"
#include "files/checked_sizes.hpp"
#include "files/file_names.hpp"
#include "files/ha_array_common.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_second_record.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "files/set_element_records.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "text/size_texts.hpp"

namespace qm {

using realblock::Box;

namespace {

constexpr int32_t kMaxPrefix = 200;
const Dims7 kOnes{1, 1, 1, 1, 1, 1, 1};

// A failed read of a value record: in a sequential file as every reader
// of records reports it, in a direct file the read-error lines with the
// record number.
void read_failure(int32_t unit, int32_t st, bool direct, int64_t rec, CChr routine, Chr err) {
  // A sequential file reports as the other readers of records do: its end,
  // and a file that ends inside a record (cut short, a killed run's
  // output) as that, naming it.
  if (!direct) return blocked_read_failure(unit, st, routine, err);
  KQTO2(R"(\n  **STOP since error during read from unit number %i.)", R"~(\n     (IOSTAT value is %i.))~", " ",
        " ", unit, st, err);
  if (failed(err, routine)) return;
  KQTO1(" Reading record number %i.", " ", haarray::clamp32(rec), err);
  if (failed(err, routine)) return;
  error_return("E--READ ERROR", routine, err);
}

// Seven integers right-aligned in fields of 7 characters.
std::string seven(const Dims7& v) {
  std::string s;
  char f[16];
  for (int32_t x : v) {
    std::snprintf(f, sizeof f, "%7d", static_cast<int>(x));
    s += f;
  }
  return s;
}

// Where the values of a block go: base[offset(dt, st, position)].
struct Target {
  float* base = nullptr;
  Dims7 dt{};
  Dims7 st{};
};

// Stores the values of a box read from a file (count values at from).
void scatter(const Target& t, const Box& box, const float* from) {
  realblock::runs(box, t.dt, t.st, [&](int64_t off, int64_t len) {
    std::memcpy(t.base + off, from, static_cast<size_t>(len) * 4);
    from += len;
  });
}

// A record of an array that no writer of this system makes: the file is
// damaged (not the program), so the explanation and the file's name, then
// the code without the banner.
void damaged_record(int32_t unit, CChr what, CChr code, CChr routine, Chr err) {
  KQTO1(R"(\n The %t of a real array on the file is damaged.)", what, 0, err);
  if (failed(err, routine)) return;
  ErrText own;
  KQIEFN(0, unit, "The damaged file is", own);
  error_return(code, routine, err);
}

// The dimension record: nrec and the seven sizes; false after a failure.
// The number of dimensions is checked by the caller (dim receives it).
bool read_dimensions(int32_t unit, bool direct, CChr prefix, int64_t rec, int32_t& nrec,
                     int32_t& dim, Dims7& n, CChr routine, Chr err) {
  int32_t head[9] = {0, 0, 1, 1, 1, 1, 1, 1, 1};
  int32_t st = 0;
  if (direct) {
    st = rec < 1 || rec > INT32_MAX ? EINVAL : unitio::read_direct(unit, static_cast<int32_t>(rec), head, 36);
    if (st != 0) {
      read_failure(unit, st, true, rec, routine, err);
      return false;
    }
  } else {
    const int64_t lead = int64_t{prefix.len()} + 8;
    int64_t len = 0;
    st = records::next_length(unit, len);
    if (st == 0 && len < lead) st = records::kShortRecord;
    Text<kMaxPrefix> tag;
    const Chr tagbuf = tag.sub(1, prefix.len());
    if (st == 0) {
      const int64_t held = std::min<int64_t>((len - lead) / 4, 7);
      st = records::read(unit, {{tagbuf.data(), tagbuf.len()}, {head, 8}, {head + 2, 4 * held}});
    }
    if (st != 0) {
      read_failure(unit, st, false, rec, routine, err);
      return false;
    }
    if (ne(tagbuf, prefix)) {
      error_return("E-Expected blanks not found", routine, err);
      return false;
    }
    // A dimension record of seven sizes that does not hold them.
    if (head[1] == 7 && len != lead + 28) {
      read_failure(unit, len < lead + 28 ? records::kShortRecord : records::kBadFrame, false, rec, routine, err);
      return false;
    }
  }
  nrec = head[0];
  dim = head[1];
  if (dim < 1 || dim > 7) {
    damaged_record(unit, "dimension record", "E-DIM out of range", routine, err);
    return false;
  }
  // A damaged dimension record: no count of records, negative sizes.
  bool sound = nrec >= 1;
  for (int k = 0; k < dim; ++k) sound = sound && head[2 + k] >= 0;
  if (!sound) {
    read_failure(unit, records::kBadFrame, direct, rec, routine, err);
    return false;
  }
  for (int k = 0; k < 7; ++k) n[k] = k < dim ? head[2 + k] : 1;
  return true;
}

// Boxes that do not cover the block exactly once: what is wrong with them,
// naming the array by its header when the caller knows it, then the lines
// of a damaged record, which name the file.
void bad_boxes(int32_t unit, bool direct, int64_t rec, CChr header, bool overlap, int64_t leftout, int64_t size,
               CChr routine, Chr err) {
  haarray::bad_boxes_report("real array", header, overlap, leftout, size, err);
  if (failed(err, routine)) return;
  read_failure(unit, records::kBadFrame, direct, rec, routine, err);
}

// The chunk records of an array of sizes n with nrec records, into t.  The
// boxes must cover the block exactly once: a box that overlaps an earlier
// one, or a block left partly uncovered, is refused (the values of the
// block would otherwise stay what the caller's array held).
void read_chunks(int32_t unit, bool direct, CChr prefix, int64_t rec, int32_t nrec, const Dims7& n,
                 const Target& t, CChr header, CChr routine, Chr err) {
  const int64_t want = realblock::volume(n);
  BoxCoverage covered(want);
  Text<kMaxPrefix> tag;
  const Chr tagbuf = tag.sub(1, direct ? 0 : prefix.len());
  const int64_t taglen = tagbuf.len();
  std::vector<float> buf;
  std::vector<char> drec;
  int32_t count = nrec;
  // An array whose block has no chunk (NREC 1) has nothing after its
  // dimension record.
  while (count >= 2) {
    int32_t head[15];  // to come and the box
    Box box;
    int64_t len = 0;
    int32_t st = 0;
    if (direct) {
      drec.resize(static_cast<size_t>(std::max(unitio::record_length(unit), 60)));
      st = rec > INT32_MAX ? EINVAL
                           : unitio::read_direct(unit, static_cast<int32_t>(rec), drec.data(),
                                                 unitio::record_length(unit));
      if (st != 0) return read_failure(unit, st, true, rec, routine, err);
      std::memcpy(head, drec.data(), 60);
    } else {
      st = records::next_length(unit, len);
      if (st == 0 && len != taglen + 60) st = len < taglen + 60 ? records::kShortRecord : records::kBadFrame;
      if (st == 0) st = records::read(unit, {{tagbuf.data(), taglen}, {head, 60}});
      if (st != 0) return read_failure(unit, st, false, rec, routine, err);
    }
    if (head[0] != count - 1 || (!direct && head[0] < 2))
      return damaged_record(unit, "count of records", "E-NREC not as expected", routine, err);
    count = head[0];
    if (!direct && ne(tagbuf, prefix))
      return error_return("E-Expected blanks not found", routine, err);
    for (int k = 0; k < 7; ++k) {
      box.lo[k] = head[1 + 2 * k];
      box.hi[k] = head[2 + 2 * k];
    }
    // The box must lie inside the block.
    const int64_t vol = realblock::box_inside(box, n) ? realblock::volume(box) : -1;
    if (vol < 0) return read_failure(unit, records::kBadFrame, direct, rec, routine, err);
    // Nor may it hold a value that an earlier box held.
    bool fresh = true;
    if (vol > 0 && realblock::contiguous(box, n)) {
      fresh = covered.mark(realblock::offset(n, kOnes, box.lo), vol);
    } else if (vol > 0) {
      realblock::runs(box, n, kOnes, [&](int64_t off, int64_t len) { fresh = covered.mark(off, len) && fresh; });
    }
    if (!fresh) return bad_boxes(unit, direct, rec, header, true, 0, want, routine, err);
    if (direct) {
      if (60 + 4 * vol > static_cast<int64_t>(drec.size()))
        return read_failure(unit, records::kBadFrame, true, rec, routine, err);
      if (vol > 0) scatter(t, box, reinterpret_cast<const float*>(drec.data() + 60));
      ++rec;
    } else {
      int32_t tocome = 0;
      st = records::next_length(unit, len);
      if (st == 0 && len != taglen + 4 + 4 * vol) st = len < taglen + 4 + 4 * vol ? records::kShortRecord : records::kBadFrame;
      if (st == 0) {
        // Straight into the block when the box is one stretch of it.
        float* into = nullptr;
        if (vol > 0 && realblock::contiguous(box, t.dt)) {
          into = t.base + realblock::offset(t.dt, t.st, box.lo);
        } else {
          buf.resize(static_cast<size_t>(vol));
          into = buf.data();
        }
        st = records::read(unit, {{tagbuf.data(), taglen}, {&tocome, 4}, {into, 4 * vol}});
        if (st == 0 && vol > 0 && into == buf.data()) scatter(t, box, buf.data());
      }
      if (st != 0) return read_failure(unit, st, false, rec, routine, err);
      if (tocome != count - 1) return damaged_record(unit, "count of records", "E-NREC not as expected", routine, err);
      count = tocome;
      if (ne(tagbuf, prefix)) return error_return("E-Expected blanks not found", routine, err);
    }
  }
  // The boxes must have covered the block.
  if (covered.marked() != want)
    return bad_boxes(unit, direct, rec, header, false, want - covered.marked(), want, routine, err);
}

// The sizes as a text of KQCXSZ; false after a failure.
bool size_text(int32_t count, const int32_t size[7], Chr text, int32_t& length, Chr err) {
  KQCXSZ(count, size, text, length, err);
  return !failed(err, "KQCHMD");
}

}  // namespace

void RD7RM(int32_t unit, CChr access, CChr prefix, int32_t recno, const Dims7& d, float* a,
           const Dims7& s, Dims7& n, Chr err) {
  RD7RM(unit, access, prefix, recno, d, a, s, n, " ", err);
}

void RD7RM(int32_t unit, CChr access, CChr prefix, int32_t recno, const Dims7& d, float* a,
           const Dims7& s, Dims7& n, CChr header, Chr err) {
  const bool seq = eq(access, "seq");
  if (!seq && !eq(access, "dir")) return error_return("E-Unexpected access type", "RD7RM", err);
  if (seq && prefix.len() > kMaxPrefix) return internal_error("E-Blanks too long", "RD7RM", err);
  int64_t rec = recno;
  int32_t nrec = 0, dim = 0;
  Dims7 found = kOnes;
  if (!read_dimensions(unit, !seq, prefix, rec, nrec, dim, found, "RD7RM", err)) return;
  if (dim != 7) return damaged_record(unit, "dimension record", "E-Unexpected value of DIM", "RD7RM", err);
  n = found;
  ++rec;
  if (!realblock::inside(d, s, n)) {
    KQTO(R"(\n Not enough room in array to read data.)", err);
    if (failed(err, "RD7RM")) return;
    KQTO1(" Start at positions: %t.", seven(s), 0, err);
    if (failed(err, "RD7RM")) return;
    KQTO1(" Data size is: %t.", seven(n), 0, err);
    if (failed(err, "RD7RM")) return;
    KQTO1(" Array size is: %t.", seven(d), 0, err);
    if (failed(err, "RD7RM")) return;
    return error_return("E-Not enough room in array", "RD7RM", err);
  }
  Target t;
  t.base = a;
  t.dt = d;
  t.st = s;
  read_chunks(unit, !seq, prefix, rec, nrec, n, t, header, "RD7RM", err);
}

void RD7RB1(int32_t unit, CChr prefix, int32_t worksize, float* work, int32_t first, Dims7& n,
            Chr err) {
  RD7RB1(unit, prefix, worksize, work, first, n, " ", err);
}

void RD7RB1(int32_t unit, CChr prefix, int32_t worksize, float* work, int32_t first, Dims7& n,
            CChr header, Chr err) {
  if (prefix.len() > kMaxPrefix) return internal_error("E-Blanks too long", "RD7RB1", err);
  int32_t nrec = 0, dim = 0;
  Dims7 found = kOnes;
  if (!read_dimensions(unit, false, prefix, 0, nrec, dim, found, "RD7RB1", err)) return;
  if (dim != 7) {
    // Fewer than seven sizes are not read here: an error, so that no caller
    // goes on with sizes and values that were never read.
    KQTO(" Not yet implemented.", err);
    if (failed(err, "RD7RB1")) return;
    return error_return("E-Not implemented", "RD7RB1", err);
  }
  n = found;
  if (!checked::fits(first, realblock::volume(n), worksize)) {
    KQTO(R"(\n Not enough room in array to read data.)", err);
    if (failed(err, "RD7RB1")) return;
    KQTO1(" Start at position %i.", " ", first, err);
    if (failed(err, "RD7RB1")) return;
    KQTO1(" Data size is: %t", seven(n), 0, err);
    if (failed(err, "RD7RB1")) return;
    KQTO1(" Array size is %i.", " ", worksize, err);
    if (failed(err, "RD7RB1")) return;
    return error_return("E-Not enough room in array", "RD7RB1", err);
  }
  Target t;
  t.base = work + (first - 1);
  t.dt = n;
  t.st = kOnes;
  read_chunks(unit, false, prefix, 0, nrec, n, t, header, "RD7RB1", err);
}

void KQCHMD(const Dims7& expected, int32_t nfound, const int32_t* found, bool& match, bool& exact,
            Chr err) {
  const int32_t nf = std::clamp(nfound, 0, 7);
  exact = true;
  for (int32_t k = 0; k < 7; ++k) exact = exact && expected[k] == (k < nf ? found[k] : 1);
  if (exact) {
    match = true;
    return;
  }
  // A negative size read from a file matches nothing and has no text of
  // sizes: it is shown alone (the file is damaged).
  for (int32_t k = 0; k < nf; ++k) {
    if (found[k] >= 0) continue;
    match = false;
    KQTO1(R"(\n Found data of the negative size %i on the file.)", " ", found[k], err);
    (void)failed(err, "KQCHMD");
    return;
  }
  std::vector<int32_t> big_e, big_f;
  bool none_e = false, none_f = false;  // a size of 0 (or below): no values
  for (int32_t k = 0; k < 7; ++k) {
    if (expected[k] > 1) big_e.push_back(expected[k]);
    none_e = none_e || expected[k] <= 0;
  }
  for (int32_t k = 0; k < nf; ++k) {
    if (found[k] > 1) big_f.push_back(found[k]);
    none_f = none_f || found[k] <= 0;
  }
  // Sizes of 1 may be added or dropped; the values must be the same in
  // number (a size 0 on one side only is no match).  With the same sizes
  // above 1 that is the same emptiness on both sides, which needs no
  // product of sizes that may come from a damaged file.
  match = big_e == big_f && none_e == none_f;
  if (match) return;
  // The expected sizes other than 1 (a 0 shows), the found sizes all.
  int32_t shown[7] = {1, 1, 1, 1, 1, 1, 1};
  int32_t count = 0;
  for (int32_t k = 0; k < 7; ++k)
    if (expected[k] != 1) shown[count++] = expected[k];
  int32_t foundall[7] = {1, 1, 1, 1, 1, 1, 1};
  for (int32_t k = 0; k < nf; ++k) foundall[k] = found[k];
  // Room for seven sizes of ten digits: the found sizes come from the file.
  Text<80> etext, ftext;
  int32_t elen = 0, flen = 0;
  if (!size_text(count, shown, etext, elen, err)) return;
  if (!size_text(nf, foundall, ftext, flen, err)) return;
  KQTO2(R"(\n Expecting data of size %s but found data of size %s)", " on the file.", etext.sub(1, elen),
        ftext.sub(1, flen), 0, 0, err);
  if (failed(err, "KQCHMD")) return;
}

void FGR7CE(int32_t unit, CChr header, float* a, const Dims7& d, const Dims7& s, const Dims7& n,
            bool echo, Chr longname, bool readflag, bool& complete, int32_t& acdim, Chr coefname,
            bool& elnames, int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
            int32_t* setsizes, int32_t* elpos, int32_t elcap, CChr capname, CharArray& elist,
            int32_t worksize, float* work, int32_t workfirst, Chr err) {
  if (header.len() != 4) return error_return("E-UNEXPECTED HEADER LENGTH", "FGR7CE", err);
  bool found = false;
  PS4BFS(unit, header, found, err);
  if (failed(err, "FGR7CE")) return;
  if (!found) {
    KQTO1(R"(\n There is no header '%s' on the file.)", header, 0, err);
    if (failed(err, "FGR7CE")) return;
    return error_return("E-HEADER NOT FOUND", "FGR7CE", err);
  }
  Text<2> type;
  Text<4> storage;
  int32_t ndim = 0;
  Dims7 fs = kOnes;
  RDR2HA(unit, type, storage, 7, ndim, fs.data(), longname, err);
  if (failed(err, "FGR7CE")) return;
  const bool matrix = eq(type, "2R");
  if (matrix && ndim == 2) ndim = 7;  // rows, columns, then sizes of 1
  if (eq(type, "2I") || eq(type, "1C")) {
    haarray::wrong_type_report(haarray::DataKind::real, type, header, err);
    if (failed(err, "FGR7CE")) return;
    return error_return("E-Unexpected data type and storage method", "FGR7CE", err);
  }
  if (ndim != 7) {
    // Real arrays of fewer sizes are not read here: the file's form, not a
    // fault of the program.
    KQTO1(R"(\n The real array at header '%s' has fewer than seven dimensions.)", header, 0, err);
    if (failed(err, "FGR7CE")) return;
    return error_return("E-Not implemented", "FGR7CE", err);
  }
  // A negative size is no size: the array's second record is damaged.
  for (int k = 0; k < 7; ++k) {
    if (fs[k] >= 0) continue;
    return damaged_file(unit, " ",
                        "the array at header '" + header.str() + "' has the size " + std::to_string(fs[k]) +
                            " in dimension " + std::to_string(k + 1),
                        "FGR7CE", err);
  }
  bool match = false, exact = false;
  KQCHMD(n, 7, fs.data(), match, exact, err);
  if (failed(err, "FGR7CE")) return;
  if (!match) {
    KQTO1(" Amount of data at header '%s' is not as expected.", header, 0, err);
    if (failed(err, "FGR7CE")) return;
    return error_return("E-Unexpected amount of data", "FGR7CE", err);
  }
  bool straight = exact;
  if (matrix)
    for (int k = 2; k < 7; ++k) straight = straight && s[k] == 1;
  if (!realblock::inside(d, s, n)) {
    KQTO1(R"(\n  ** Unable to read array with header '%s'.)", header, 0, err);
    if (failed(err, "FGR7CE")) return;
    KQTO1(" because insufficient memory has been allocated %s", "to read this array.", 0, err);
    if (failed(err, "FGR7CE")) return;
    return error_return("E-INSUFFICIENT MEMORY TO READ DATA", "FGR7CE", err);
  }
  complete = false;
  acdim = 0;
  coefname.blank_out();
  elnames = false;
  if (eq(type, "RE")) {
    int32_t blocksread = 0, elcount = 0;
    std::vector<int32_t> blocksizes(static_cast<size_t>(std::max(setsize, 1)), 0);
    RDHASE(unit, fs, readflag, complete, acdim, coefname, elnames, setsize, setnames, owners, stelst,
           setsizes, elpos, blocksread, blocksizes.data(), elcap, capname, elist, elcount, err);
    if (failed(err, "FGR7CE")) return;
  }
  const int64_t values = realblock::volume(fs);
  if (!straight && !checked::fits(workfirst, values, worksize)) {
    KQTO(R"(\n Must increase dimension of WORK array.)", err);
    if (failed(err, "FGR7CE")) return;
    return error_return("E-DWORK too small", "FGR7CE", err);
  }
  Dims7 got = kOnes;
  if (!matrix) {
    if (straight) {
      RD7RM(unit, "seq", "    ", 0, d, a, s, got, header, err);
    } else {
      RD7RB1(unit, "    ", worksize, work, workfirst, got, header, err);
    }
    if (failed(err, "FGR7CE")) return;
  } else {
    Text<4> tagbuf;
    if (values == 0) {
      // An empty matrix: its one record is read into a place of its own
      // (the caller's array may have no element to start at).
      float none[1] = {0.0f};
      XR2R1B(unit, 1, none, 1, got[0], got[1], "    ", tagbuf, header, err);
    } else if (straight) {
      XR2R2B(unit, d[0], d[1], a, s[0], s[1], got[0], got[1], "    ", tagbuf, header, err);
    } else {
      XR2R1B(unit, worksize, work, workfirst, got[0], got[1], "    ", tagbuf, header, err);
    }
    if (failed(err, "FGR7CE")) return;
  }
  if (got != fs) return internal_error("E-Size mismatch", "FGR7CE", err);
  if (!straight && values > 0) {
    // The work vector holds the values in column-major order of the found
    // sizes, which is that of the expected sizes.
    Box box;
    for (int k = 0; k < 7; ++k) box.hi[k] = n[k];
    const float* from = work + (workfirst - 1);
    realblock::runs(box, d, s, [&](int64_t off, int64_t len) {
      std::memcpy(a + off, from, static_cast<size_t>(len) * 4);
      from += len;
    });
  }
  if (echo) {
    RPRWHS("r", "r", 7, fs.data(), true, header, 78, err);
    if (failed(err, "FGR7CE")) return;
  }
}

void FGTR7C(int32_t unit, CChr header, float* a, const Dims7& d, const Dims7& s, const Dims7& n,
            bool echo, Chr longname, int32_t worksize, float* work, int32_t workfirst, Chr err) {
  bool complete = false, elnames = false;
  int32_t acdim = 0;
  Text<12> coefname;
  CharArray setnames(12, {1}), stelst(1, {1}), elist(12, {1});
  int32_t owners[1] = {0}, setsizes[1] = {0}, elpos[1] = {0};
  FGR7CE(unit, header, a, d, s, n, echo, longname, false, complete, acdim, coefname, elnames, 1, setnames,
         owners, stelst, setsizes, elpos, 1, " ", elist, worksize, work, workfirst, err);
  if (failed(err, "FGTR7C")) return;
}

}  // namespace qm
