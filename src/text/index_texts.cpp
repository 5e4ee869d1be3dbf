// Index texts of arrays from the set tables.
#include "text/index_texts.hpp"

#include <string>

#include "runctl/errors.hpp"
#include "runctl/number_text.hpp"
#include "runctl/words.hpp"

namespace qm {

// Builds the index text from left to right in the caller's buffer. Each dimension's item is first
// made as a string, chosen by the sign of its code and then by the set tables, and is copied only
// if it fits together with the character that follows it. After each copy length stands on the
// last character written, which is where the next item continues. KQSESZ forwards to KQSES2 with a
// comma.
void KQSES2(int32_t ndim, CChr separator, const int32_t sets[7], const int32_t codes[7],
            int32_t nsets, const CharArray& setnames, const CharArray& kinds,
            const int32_t* firstelem, int32_t nelements, const CharArray& elements, Chr text,
            int32_t& length, Chr err) {
  if (ndim < 1 || ndim > 7) {
    internal_error("E-Unexpected NDIM", "KQSES2", err);
    return;
  }
  text.blank_out();
  if (text.len() >= 1) text.at(1) = '(';
  length = 1;
  // Numbers the negative codes, not the dimensions: codes -1, 4, -1 give (%1,4,%2).
  int32_t negatives = 0;
  bool too_short = text.len() < 1;
  for (int32_t k = 1; k <= ndim; ++k) {
    const int32_t s = sets[k - 1];
    const int32_t p = codes[k - 1];
    std::string item;
    if (p < 0) {
      ++negatives;
      Text<12> digits;
      int32_t l = 0;
      KQPITC(negatives, digits, l, err);
      if (failed(err, "KQSES2")) return;
      item = "%" + digits.sub(1, l).str();
    } else {
      // Guards the table lookups below: kinds(s) is evaluated only when s is in range.
      const bool known_set = s >= 1 && s <= nsets;
      if (p == 0 && !known_set) {
        internal_error("E-Bad set or element number", "KQSES2", err);
        return;
      }
      if (p == 0) {
        const CChr name = setnames(s);
        item = name.sub(1, ZPSLL(name)).str();
      } else if (known_set && eq(kinds(s), "k")) {
        // With firstelem 5 and p 3 the name is at 5 + 3 - 1 = 7. The sum is 64-bit, so a large p
        // cannot wrap round and pass the check.
        const int64_t at = int64_t{firstelem[s - 1]} + p - 1;
        if (firstelem[s - 1] < 1 || at > nelements) {
          internal_error("E-Bad set or element number", "KQSES2", err);
          return;
        }
        const CChr name = elements(at);
        item = "\"" + name.sub(1, ZPSLL(name)).str() + "\"";
      } else {
        Text<12> digits;
        int32_t l = 0;
        KQPITC(p, digits, l, err);
        if (failed(err, "KQSES2")) return;
        item = digits.sub(1, l).str();
      }
    }
    const int64_t n = static_cast<int64_t>(item.size());
    // With length 1 and the item COM, 1 + 3 + 1 = 5 characters are needed. The loop goes on after
    // a misfit, so bad set numbers in later dimensions are still found.
    if (int64_t{length} + n + 1 > text.len()) {
      too_short = true;
      continue;
    }
    text.sub(length + 1, length + static_cast<int32_t>(n)).assign(item);
    length += static_cast<int32_t>(n) + 1;
    text.at(length) = k < ndim ? separator.at(1) : ')';
  }
  if (too_short) internal_error("E-SECH too small", "KQSES2", err);
}

void KQSESZ(int32_t ndim, const int32_t sets[7], const int32_t codes[7], int32_t nsets,
            const CharArray& setnames, const CharArray& kinds, const int32_t* firstelem,
            int32_t nelements, const CharArray& elements, Chr text, int32_t& length, Chr err) {
  KQSES2(ndim, ",", sets, codes, nsets, setnames, kinds, firstelem, nelements, elements, text,
         length, err);
  failed(err, "KQSESZ");
}

}  // namespace qm
