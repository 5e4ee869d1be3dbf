// The refusal of damaged saved files and the checks of a blocked array's
// declared size (see saved_file_checks.hpp).
#include "files/saved_file_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "files/blocked_records.hpp"
#include "files/file_names.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

void damaged_file(int32_t unit, CChr kind, const std::string& what, CChr routine, Chr err) {
  const std::string head = kind.blank() ? "This file" : "The " + kind.trimmed() + " file";
  KQTO1(R"(\n \%\% %t)", head + " is damaged:", 0, err);
  if (failed(err, routine)) return;
  KQTO1("%t", " " + what + ".", 0, err);
  if (failed(err, routine)) return;
  // The file name is looked up under a separate error string, so whatever KQIEFN leaves in it is
  // dropped and err still ends as "E-Damaged file".
  ErrText own;
  KQIEFN(0, unit, "The damaged file is", own);
  error_return("E-Damaged file", routine, err);
}

bool values_finite(int32_t unit, CChr kind, const std::string& what, const float* a, int64_t n,
                   CChr routine, Chr err) {
  // The scan stops at the first bad value and reports it one-based: a bad a[172] is shown as value
  // 173. With n = 0 the result is true.
  for (int64_t k = 0; k < n; ++k) {
    const float v = a[k];
    if (std::isfinite(v)) continue;
    const char* shown = non_finite_word(v);
    damaged_file(unit, kind,
                 "value " + std::to_string(k + 1) + " of its " + what + " is " + shown + ", not a number",
                 routine, err);
    return false;
  }
  return true;
}

void name_refused_file(int32_t unit, CChr err) {
  if (!isfatal(err) || err.trimmed() == "E-Damaged file") return;
  // A separate error string keeps the refusal already held in err unchanged for the caller.
  ErrText own;
  KQIEFN(0, unit, "The file refused is", own);
}

int32_t peek_blocked_head(int32_t unit, int32_t taglen, BlockedHead& head) {
  const int64_t at = unitio::tell(unit);
  const int64_t size = unitio::size_of(unit);
  if (at < 0 || size < 0) return EBADF;
  char tag[8];
  int32_t words[3] = {0, 0, 0};  // to come, total, count
  // The tag buffer holds 8 bytes, so the length is bounded before the read stores into it. The
  // read then asks for taglen + 12 bytes, which is 16 for a 4-byte tag.
  if (taglen < 0 || taglen > 8) return EINVAL;
  const int32_t st = records::read(unit, {{tag, taglen}, {words, 12}});
  // The seek comes before the test of st, so that a failed read also puts the unit back where it
  // was.
  const int32_t back = unitio::seek(unit, at);
  if (st != 0) return st;
  if (back != 0) return back;
  head.total = words[1];
  // This counts from the start of the record, so it includes length fields and the head itself. It
  // is an upper bound on the room for values, not the exact room.
  head.bytes_left = size - at;
  return 0;
}

bool blocked_array_fits(int32_t unit, CChr kind, CChr what, int32_t elembytes, int64_t capacity,
                        CChr capname, int32_t& total, CChr routine, Chr err) {
  BlockedHead h;
  const int32_t st = peek_blocked_head(unit, 4, h);
  if (st != 0) {
    blocked_read_failure(unit, st, routine, err);
    return false;
  }
  total = h.total;
  // The product is formed in 64 bits because a damaged count can be huge: 1000000000 values of 4
  // bytes would overflow 32 bits.
  if (h.total < 0 || int64_t{h.total} * elembytes > h.bytes_left) {
    damaged_file(unit, kind,
                 "the array '" + what.trimmed() + "' declares " + std::to_string(h.total) +
                     " values, which the " + std::to_string(h.bytes_left) +
                     " bytes left in the file cannot hold",
                 routine, err);
    return false;
  }
  // Capacity is tested after damage, so that an impossible count is not reported as a need for a
  // larger array.
  if (h.total > capacity) {
    file_needs_more(h.total, static_cast<int32_t>(std::min<int64_t>(capacity, INT32_MAX)), capname,
                    routine, err);
    return false;
  }
  return true;
}

}  // namespace qm
