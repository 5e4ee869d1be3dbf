// Labels in fixed-width fields and size texts.
#include "text/size_texts.hpp"

#include "runctl/errors.hpp"
#include "runctl/number_text.hpp"
#include "runctl/words.hpp"

namespace qm {

void KQPTCS(CChr alignment, CChr text, Chr field, Chr err) {
  const int32_t w = field.len();
  if (w <= 2) {
    internal_error("E-WIDTH too small", "KQPTCS", err);
    return;
  }
  const int32_t n = ZPSLL(text);
  const CChr label = text.len() == 0 ? CChr(" ") : text.sub(1, n);
  if (n > w) {
    field.sub(1, w - 2).assign(label);
    field.sub(w - 1, w).assign("..");
    return;
  }
  if (eq(alignment, "l")) {
    field.assign(label);
  } else if (eq(alignment, "r")) {
    field.blank_out();
    field.sub(w - n + 1, w).assign(label);
  } else if (eq(alignment, "c")) {
    field.blank_out();
    const int32_t before = (w - n) / 2;
    field.sub(before + 1, before + n).assign(label);
  } else {
    internal_error("E-Unexpected POSCH", "KQPTCS", err);
  }
}

void KQCXSZ(int32_t& count, const int32_t size[7], Chr text, int32_t& length, Chr err) {
  if (count < 0) {
    count = 0;
    for (int32_t k = 7; k >= 1; --k) {
      if (size[k - 1] == 0 || size[k - 1] > 1) {
        count = k;
        break;
      }
    }
  }
  if (count == 0) {
    text.assign("1");
    length = 1;
    count = 1;
    return;
  }
  const int32_t last = count < 7 ? count : 7;
  int32_t used = 0;
  for (int32_t k = 1; k <= last; ++k) {
    if (k > 1) {
      if (used >= text.len()) {
        // No room for the "x": the number after it cannot fit either, and
        // the integer-to-text routine reports that.
        VText none(0);
        int32_t l = 0;
        KQPITC(size[k - 1], none, l, err);
        if (failed(err, "KQCXSZ")) return;
      }
      text.at(++used) = 'x';
    }
    // The digits go into a field of the room left, so that a number that
    // does not fit fails in the integer-to-text routine; only the digits
    // are copied, the rest of the caller's field stays as it was.
    VText digits(text.len() - used);
    int32_t l = 0;
    KQPITC(size[k - 1], digits, l, err);
    if (failed(err, "KQCXSZ")) return;
    text.sub(used + 1, used + l).assign(digits.ref().sub(1, l));
    used += l;
  }
  length = used;
}

void KQCXSZ(int32_t& count, int32_t size1, int32_t size2, int32_t size3, int32_t size4,
            int32_t size5, int32_t size6, int32_t size7, Chr text, int32_t& length, Chr err) {
  const int32_t size[7] = {size1, size2, size3, size4, size5, size6, size7};
  KQCXSZ(count, size, text, length, err);
}

}  // namespace qm
