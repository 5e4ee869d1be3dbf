// Partial indexes, the order of terminal input and matrix headings.
#include "text/array_headings.hpp"

#include <string>

#include "runctl/answer_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"
#include "text/index_texts.hpp"

namespace qm {

namespace {

// Builds the text that goes with matrices in text data files. TXSMHD writes the heading comment,
// taking its index text from KQCPSZ when there are no set labels and from KQSES2 when there are,
// while TXORTR settles row or column order for terminal input. Errors travel in err, and a failed
// step returns before the next one begins.
constexpr int32_t kHeadingWidth = 78;  // the "+" fill ends here
constexpr int32_t kSplitAt = 72;       // a longer heading takes two lines

void put_comment(int32_t unit, const std::string& line, Chr err) {
  // The line goes in as the argument of %t and not as the format, since headings hold percent
  // signs of their own, such as %1.
  KQTOG("u", unit, "%t", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
}

}  // namespace

void KQCPSZ(int32_t ndim, const int32_t index[7], const int32_t count[7], Chr text,
            int32_t& length, Chr err) {
  if (ndim < 1 || ndim > 7) {
    internal_error("E-Expected ACDIM at least 1", "KQCPSZ", err);
    return;
  }
  std::string s = "(";
  int32_t negatives = 0;
  for (int32_t k = 1; k <= ndim; ++k) {
    if (k > 1) s += ", ";
    const int64_t i = index[k - 1];
    const int64_t n = count[k - 1];
    if (i < 0) {
      // Numbered by order of appearance, not by dimension: index {-1, 5, -1} with counts of 1
      // gives "(%1, 5, %2)". The count of such a dimension is not looked at, so a negative one is
      // no error here.
      s += "%" + std::to_string(++negatives);
    } else if (n < 0) {
      internal_error("E-Unexpected N value, ", "KQCPSZ", err);
      return;
    } else if (n == 1) {
      s += std::to_string(i);
    } else if (n == 0) {
      s += "0";
    } else {
      // The sum is done in 64 bits, so an index near the 32-bit limit does not overflow; index 3
      // with count 4 gives "3-6".
      s += std::to_string(i) + "-" + std::to_string(i + n - 1);
    }
  }
  s += ")";
  // Tested before anything is stored, so text and length keep their old values on this error.
  if (static_cast<int64_t>(s.size()) > text.len()) {
    internal_error("E-CHAR not long enough", "KQCPSZ", err);
    return;
  }
  text.assign(s);
  length = static_cast<int32_t>(s.size());
}

void TXORTR(int32_t nshown, Chr order, Chr err) {
  if (nshown <= 1) {
    order.assign("col");
    return;
  }
  KQTO2(R"(\n Are you going to input the data in row order [R] %s)",
        "                       or in column order     [c] ?", "  (the default)", " ", 0, 0, err);
  if (failed(err, "TXORTR")) return;
  Text<1> answer;
  ANSCK(answer, "rc ", err);
  if (failed(err, "TXORTR")) return;
  order.assign(answer.at(1) == 'c' ? "col" : "row");
}

void TXSMHD(int32_t unit, int32_t ndecl, bool setlabels, CChr coefname, CChr separator,
            const int32_t sets[7], const int32_t current[7], int32_t dim1, int32_t dim2,
            const Dims7& shown, int32_t nsets, const CharArray& setnames, const CharArray& kinds,
            const int32_t* firstelem, int32_t nnames, const CharArray& names, Chr err) {
  // Held to 1 ... 7, so the dimension check in KQCPSZ cannot fail from here and the seven-entry
  // arrays are not overrun.
  const int32_t nd = ndecl < 1 ? 1 : (ndecl > 7 ? 7 : ndecl);
  int32_t index[7], count[7];
  for (int32_t k = 0; k < 7; ++k) {
    index[k] = current[k];
    count[k] = 1;
  }
  // A negative index is what makes KQCPSZ write a "%" item; a dim1 or dim2 outside 1 ... 7 marks
  // nothing.
  if (dim1 >= 1 && dim1 <= 7) index[dim1 - 1] = -1;
  if (dim2 >= 1 && dim2 <= 7) index[dim2 - 1] = -1;
  std::string first, second;
  static Text<128> text;
  int32_t length = 0;
  if (!setlabels) {
    KQCPSZ(nd, index, count, text, length, err);
    if (failed(err, "TXSMHD")) return;
    first = " ! The " + text.sub(1, length).str() + " submatrix";
    second = " with %1=1-" + std::to_string(shown[0]) + ", %2=1-" + std::to_string(shown[1]) + ".";
  } else {
    int32_t setno[7];
    for (int32_t k = 0; k < 7; ++k) setno[k] = sets[k] > 0 ? sets[k] : 0;
    KQSES2(nd, separator, setno, index, nsets, setnames, kinds, firstelem, nnames, names, text,
           length, err);
    if (failed(err, "TXSMHD")) return;
    auto set_name = [&](int32_t dim) {
      if (dim < 1 || dim > 7) return std::string();
      const int32_t s = sets[dim - 1];
      if (s < 1 || s > nsets) return std::string();
      return setnames(s).trimmed();
    };
    first = " ! The matrix " + coefname.trimmed() + text.sub(1, length).str();
    second = " with %1 in " + set_name(dim1) + " and %2 in " + set_name(dim2) + ".";
  }
  std::string last = first + second;
  if (static_cast<int32_t>(last.size()) > kSplitAt) {
    put_comment(unit, first, err);
    if (failed(err, "TXSMHD")) return;
    last = " ! " + second.substr(1);
  }
  // Counts the blank added before the fill: a line of 50 characters gives 51, then 27 plus signs,
  // 78 in all. From 77 characters on nothing is added.
  const int32_t used = static_cast<int32_t>(last.size()) + 1;
  if (used < kHeadingWidth) {
    last += " " + std::string(static_cast<size_t>(kHeadingWidth - used), '+');
  }
  put_comment(unit, last, err);
  failed(err, "TXSMHD");
}

}  // namespace qm
