// The header transfer: an array read whole and written again.
#include "files/header_transfer.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "files/checked_sizes.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_read.hpp"
#include "files/ha_real_write.hpp"
#include "files/ha_second_record.hpp"
#include "files/set_element_records.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/work_arrays.hpp"

namespace qm {

namespace {

// Length of the coefficient, set and element names in copy_real, and the bytes reckoned for one
// element name when the element list is checked against the file size.
constexpr int32_t kName = 12;
// Work-array lengths are int32_t, so a count has to stay below this bound.
constexpr int64_t kMaxLength = std::numeric_limits<int32_t>::max();

// Whether an array of `count` entries of `entry` bytes each can be on the
// source file at all (its values must be there) and its work array, one
// entry longer, be allocated.  The refusal otherwise.  count and entry come
// from the file's sizes: their product is checked.
bool plausible(int32_t src, CChr header, int64_t count, int64_t entry, Chr err) {
  const int64_t filesize = unitio::size_of(src);
  int64_t bytes = 0;
  // The strict bound on count leaves room for the one extra entry: a count of 2147483646 still
  // gives a length of 2147483647. The bytes are compared with the size of the whole file, so this
  // is a coarse limit: a 3 by 4 matrix of reals needs 48 bytes and passes in a file of 48 bytes or
  // more.
  if (count >= 0 && count < kMaxLength && checked::mul(count, entry, bytes) && bytes <= filesize) return true;
  KQTO2(R"(\n The sizes of the array at header '%s' ask for more data)",
        R"( than the file holds: the array cannot be copied.)", header, " ", 0, 0, err);
  // Writing the message can itself fail; that error then stands and no second one is added.
  // Callers simply return on false, since err has been dealt with here.
  if (failed(err, "KQTRHD")) return false;
  error_return("E-Array sizes beyond the file", "KQTRHD", err);
  return false;
}

// "2I" and "2R".
template <class T, class Write>
void copy_matrix(int32_t src, int32_t dst, CChr header, CChr stored, const int32_t* d, CChr longname,
                 bool real, Write write, Chr err) {
  // A matrix uses the first two sizes. When they give no product, n carries kBeyond into plausible
  // instead of a half-made number.
  int64_t n = checked::kBeyond;
  if (!checked::product(d, 2, n)) n = checked::kBeyond;
  if (!plausible(src, header, n, 4, err)) return;
  // A reference to the shared length that belongs to the chosen work array, so the assignment sets
  // that variable before the allocation is asked for.
  int32_t& length = real ? KQRWK::DRWORK : KQIWK::DIWORK;
  length = static_cast<int32_t>(n + 1);
  if (real) {
    KQARW(length, err);
  } else {
    KQAIW(length, err);
  }
  if (failed(err, "KQTRHD")) return;
  T* work = nullptr;
  // The pointer is taken after the allocation, because an earlier one could refer to storage the
  // array no longer has. The choice is made at compile time: the two arrays differ in element
  // type, and the wrong one would not convert to T*.
  if constexpr (std::is_same_v<T, float>) {
    work = KQRWK::RWORK.data();
  } else {
    work = KQIWK::IWORK.data();
  }
  int32_t nrow = -1, ncol = -1;
  Text<4> tagbuf;
  if constexpr (std::is_same_v<T, float>) {
    XR2R1B(src, length, work, 1, nrow, ncol, "    ", tagbuf, header, err);
  } else {
    XR2I1B(src, length, work, 1, nrow, ncol, "    ", tagbuf, header, err);
  }
  if (failed(err, "KQTRHD")) return;
  TSTEQI(nrow, d[0], real ? "E 3 310" : "E 3 110", err);
  // Skipped when the row count was already wrong, so that the first mismatch is the one reported.
  if (!isfatal(err)) TSTEQI(ncol, d[1], real ? "E 3 320" : "E 3 120", err);
  if (isfatal(err)) {
    PERETM("KQTRHD", err);
    return;
  }
  write(dst, stored, work, length, 1, d[0], d[1], longname, err);
  if (failed(err, "KQTRHD")) return;
  if (real) {
    KQDRW(err);
  } else {
    KQDIW(err);
  }
  failed(err, "KQTRHD");
}

// "1C".
void copy_strings(int32_t src, int32_t dst, CChr header, CChr stored, const int32_t* d, CChr longname,
                  Chr err) {
  const int32_t maxlen = KQCWK::kFieldLen;
  // The fields of CWORK have the fixed length kFieldLen; a longer string would not fit in one.
  if (d[1] > maxlen) {
    KQTO2(R"(\n \%\% This routine cannot handle strings of length %i.)",
          R"(\n  [Maximum length is %i at present.])", " ", " ", d[1], maxlen, err);
    if (failed(err, "KQTRHD")) return;
    internal_error("E-Cannot handle strings of length " + std::to_string(d[1]), "KQTRHD", err);
    return;
  }
  // A negative string length counts as 0 bytes here. Ten strings of length 12 ask for 120 bytes.
  if (!plausible(src, header, d[0], std::max(d[1], 0), err)) return;
  KQCWK::DCWORK = d[0] + 1;
  KQACW(KQCWK::DCWORK, err);
  if (failed(err, "KQTRHD")) return;
  int32_t nread = 0;
  Text<4> tagbuf;
  XMRCBD(src, KQCWK::DCWORK, "DCWORK", KQCWK::CWORK, 1, d[1], nread, "    ", tagbuf, err);
  if (failed(err, "KQTRHD")) return;
  // The number of strings actually read must agree with the second record, whose sizes the copy is
  // written with.
  TSTEQI(nread, d[0], "E 3 520", err);
  if (isfatal(err)) {
    PERETM("KQTRHD", err);
    return;
  }
  PUTCV(dst, stored, KQCWK::CWORK, KQCWK::DCWORK, 1, d[0], d[1], longname, err);
  if (failed(err, "KQTRHD")) return;
  KQDCW(err);
  failed(err, "KQTRHD");
}

// "RL" and "RE".
void copy_real(int32_t src, int32_t dst, CChr header, CChr stored, bool re, int32_t ndim,
               const int32_t* d, CChr longname, Chr err) {
  if (ndim != 7) {
    // Arrays of these types are written with seven sizes; the value
    // reader cannot read others.
    internal_error("E-Not implemented", "KQTRHD", err);
    return;
  }
  Dims7 n{};
  for (int k = 0; k < 7; ++k) {
    // Zero is allowed and makes the array empty; a negative size is fatal.
    TSTLEI(0, d[k], "E 3 360", err);
    if (isfatal(err)) {
      PERETM("KQTRHD", err);
      return;
    }
    n[k] = d[k];
  }
  // The cap turns a volume that is too large into kMaxLength, a count that plausible refuses, so
  // the cast to int32_t further down stays in range.
  const int64_t count = std::min(realblock::volume(n), kMaxLength);

  // The set and element information.
  bool complete = false, elnames = false;
  int32_t acdim = 0, nblocks = 0, nsingle = 0, elcount = 0, blocksread = 0;
  Text<kName> coef;
  CharArray setnames(kName, {7}), stelst(1, {7}), singles(kName, {7});
  std::array<int32_t, 7> owners{}, setsizes{}, elpos{}, blocksizes{};
  // The first of two reading steps: it yields elcount, which the element list must be sized by
  // before RDHSEB can fill it. For "RL" both steps are skipped and the set fields stay empty.
  if (re) {
    RDHSET(src, n, true, complete, acdim, coef, nblocks, nsingle, singles, elnames, 7, setnames,
           owners.data(), stelst, setsizes.data(), elcount, err);
    if (failed(err, "KQTRHD")) return;
    if (!elnames) elcount = 0;
    if (!plausible(src, header, elcount, kName, err)) return;
  }
  CharArray elist;
  try {
    // One entry more than needed, so that the list has storage even when elcount is 0.
    elist.allocate(kName, {int64_t{elcount} + 1});
  } catch (const std::bad_alloc&) {
    KQAERR(workarrays::kNoMemory, err);
    PERETM("KQTRHD", err);
    return;
  } catch (const std::length_error&) {
    // A length the container cannot represent is reported in the same way as memory running out.
    KQAERR(workarrays::kNoMemory, err);
    PERETM("KQTRHD", err);
    return;
  }
  if (re) {
    RDHSEB(src, n, true, acdim, nblocks, nsingle, singles, elnames, 7, setnames, owners.data(),
           stelst, setsizes.data(), elpos.data(), blocksread, blocksizes.data(), elcount + 1,
           "MMEL", elist, elcount, err);
    if (failed(err, "KQTRHD")) return;
  }

  // The values.
  if (!plausible(src, header, count, 4, err)) return;
  KQRWK::DRWORK = static_cast<int32_t>(count + 1);
  KQARW(KQRWK::DRWORK, err);
  if (failed(err, "KQTRHD")) return;
  // The sizes in n are known to be 0 or more, so an entry that still holds -1 after the read
  // cannot pass the comparison below.
  Dims7 found{-1, -1, -1, -1, -1, -1, -1};
  RD7RB1(src, "    ", KQRWK::DRWORK, KQRWK::RWORK.data(), 1, found, header, err);
  if (failed(err, "KQTRHD")) return;
  // The value records must hold the array of the second record: the copy
  // is written with the sizes of the second record.
  for (int k = 0; k < 7; ++k) {
    TSTEQI(found[k], n[k], "E 3 610", err);
    if (isfatal(err)) {
      PERETM("KQTRHD", err);
      return;
    }
  }
  int32_t limit = 0;
  KQBNF1("mmrlr", limit, err);
  if (failed(err, "KQTRHD")) return;
  Dims7 ext{}, first{1, 1, 1, 1, 1, 1, 1};
  // The extents of the array in memory are kept at 1 or more, while n keeps the true sizes. Sizes
  // 3, 0, 1, 1, 1, 1, 1 give extents 3, 1, 1, 1, 1, 1, 1, and the writer still learns from n that
  // the array is empty.
  for (int k = 0; k < 7; ++k) ext[k] = std::max(n[k], 1);
  if (re) {
    PUT7RE(dst, stored, KQRWK::RWORK.data(), ext, first, n, true, complete, acdim, coef, elnames, 7,
           setnames, stelst, setsizes.data(), elpos.data(), elcount + 1, elist, longname, limit,
           true, err);
  } else {
    PUT7R(dst, header, KQRWK::RWORK.data(), ext, first, n, longname, limit, true, err);
  }
  if (failed(err, "KQTRHD")) return;
  KQDRW(err);
  failed(err, "KQTRHD");
}

}  // namespace

void KQTRHD(CChr header, int32_t src, int32_t dst, Chr err) {
  // A header of another length would match the leading bytes of other
  // headers.
  if (header.len() != 4) {
    error_return("E-UNEXPECTED HEADER LENGTH", "KQTRHD", err);
    return;
  }
  Text<4> work, stored;
  bool found = false;
  // Finds the array and yields the header as stored in the file, which most of the writers below
  // use. This must precede RDR2HA, which reads from the position reached here.
  PSFIL2(src, header, work, true, true, found, stored, err);
  if (failed(err, "KQTRHD")) return;
  Text<2> type;
  Text<4> storage;
  Text<70> longname;
  int32_t ndim = 0;
  // Sizes that RDR2HA leaves untouched count as 1, which does not change a product of sizes.
  int32_t d[7] = {1, 1, 1, 1, 1, 1, 1};
  RDR2HA(src, type, storage, 7, ndim, d, longname, err);
  if (failed(err, "KQTRHD")) return;
  if (eq(type, "2I")) {
    copy_matrix<int32_t>(src, dst, header, stored, d, longname, false, PUTIV, err);
  } else if (eq(type, "2R")) {
    copy_matrix<float>(src, dst, header, stored, d, longname, true, PUTRV, err);
  } else if (eq(type, "1C")) {
    copy_strings(src, dst, header, stored, d, longname, err);
  } else if (eq(type, "RL") || eq(type, "RE")) {
    copy_real(src, dst, header, stored, eq(type, "RE"), ndim, d, longname, err);
  } else {
    internal_error("E-unexpectedDTYPE", "KQTRHD", err);
  }
}

}  // namespace qm
