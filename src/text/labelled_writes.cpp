// ZVWRIG, ZVWSE, ZVWSEG, ZVWASE, ZVHWCT: labelled text output of WRITE
// statements.
#include "text/labelled_writes.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

#include "files/ha_char_arrays.hpp"
#include "files/ha_header_list.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/words.hpp"
#include "text/index_texts.hpp"
#include "text/mapping_texts.hpp"
#include "text/size_texts.hpp"

namespace qm {
namespace {

// Writes coefficients and sets, labelled with their element names, to GAMS text files, text data
// files and Header Array files. Lines laid out here go through put to the message formatter, while
// character arrays are handed to PUTCV or TXWCAR. Set numbers, kinds and name ranges are checked
// before names are read, because elem indexes the shared name table without a test of its own. A
// failed write ends the routine at once, so a block can be left partly written.
void put(int32_t unit, CChr templ, const std::string& text, Chr err) {
  KQTOG("u", unit, templ, R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
}

// The Fortran field E20.12 of a value: [-]0.dddddddddddd E+xx,
// right-justified in 20 characters.
std::string e20_12(float value) {
  std::string s;
  if (!std::isfinite(value)) {
    s = non_finite_word(value);
  } else if (value == 0.0f) {
    s = std::string(std::signbit(value) ? "-" : "") + "0.000000000000E+00";
  } else {
    char buf[64];
    // Eleven decimals after the leading digit give the 12 digits of the field, and moving the
    // point one place left raises the exponent by one. For 1.5 the buffer holds 1.50000000000e+00,
    // the digits become 150000000000 and the result is 0.150000000000E+01.
    std::snprintf(buf, sizeof buf, "%.11e", std::fabs(static_cast<double>(value)));
    const std::string e(buf);
    const size_t epos = e.find('e');
    std::string digits;
    for (size_t i = 0; i < epos; ++i)
      if (e[i] != '.') digits += e[i];
    const int32_t e10 = std::stoi(e.substr(epos + 1)) + 1;
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", e10 < 0 ? '-' : '+', e10 < 0 ? -e10 : e10);
    s = std::string(value < 0 ? "-" : "") + "0." + digits + ex;
  }
  return std::string(20 - std::min<size_t>(s.size(), 20), ' ') + s;
}

// The range test must come first, because kinds is indexed by s.
bool known(const SetLabels& t, int32_t s) { return s >= 1 && s <= t.nsets && eq((*t.kinds)(s), "k"); }

// The element names of set s lie in the element-name table.
bool names_inside(const SetLabels& t, const int32_t* ssz, int32_t s) {
  // An empty set passes whatever its first element is, since none of its names is read. The sum is
  // taken in 64 bits so that a large start plus a large size cannot overflow.
  const int32_t n = ssz[s - 1];
  return n <= 0 || (t.firstelem[s - 1] >= 1 && int64_t{t.firstelem[s - 1]} + n - 1 <= t.nnames);
}

// Set `set` is one whose elements can be written: a set of the tables,
// with known elements that lie in the element-name table (false: err says
// which, as an internal error of who).
bool writable_set(const SetLabels& t, const int32_t* ssz, int32_t set, const char* who, Chr err) {
  if (set < 1 || set > t.nsets) {
    internal_error("E-Bad set or element number", who, err);
    return false;
  }
  if (!known(t, set)) {
    internal_error("E-Unexpected STELST " + (*t.kinds)(set).str(), who, err);
    return false;
  }
  if (!names_inside(t, ssz, set)) {
    internal_error("E-Bad set or element number", who, err);
    return false;
  }
  return true;
}

// p counts from 1 within the set: with a first element of 5, its second name is entry 6 of the
// table. The caller must have checked s and p.
std::string elem(const SetLabels& t, int32_t s, int32_t p) {
  return (*t.names)(int64_t{t.firstelem[s - 1]} + p - 1).trimmed();
}

}  // namespace

void ZVWRIG(int32_t unit, CChr dattp, int32_t ndim, const int32_t D[7], const float* rv,
            const int32_t* iv, CChr name, const int32_t sets[7], const int32_t* ssz,
            const SetLabels& tables, bool echo, CChr descr, Chr err) {
  static constexpr const char* kWho = "ZVWRIG";
  const bool real = eq(dattp, "r");
  if (!real && !eq(dattp, "i")) {
    internal_error("E-Unexpected DATTP", kWho, err);
    return;
  }
  if (ndim < 0 || ndim > 7) {
    internal_error("E-Unexpected NDIM", kWho, err);
    return;
  }
  // Dimensions beyond ndim keep size 1, so the loops below can run over all seven, and a scalar is
  // an array of one element.
  int32_t n[7] = {1, 1, 1, 1, 1, 1, 1};
  for (int32_t k = 0; k < ndim; ++k) {
    const int32_t s = sets[k];
    if (s < 1 || s > tables.nsets) {
      internal_error("E-SETNO problem", kWho, err);
      return;
    }
    if (!eq((*tables.kinds)(s), "k")) {
      internal_error("E-The elements of one of the sets have not been specified", kWho, err);
      return;
    }
    n[k] = ssz[s - 1];
    // A set may be smaller than the declared extent but not larger, as its index would then run
    // into the values of the next dimension.
    if (n[k] < 0 || n[k] > D[k] || !names_inside(tables, ssz, s)) {
      internal_error("E-Sizes of the sets not as expected", kWho, err);
      return;
    }
  }

  // The header line.
  std::string head = ndim > 0 ? "PARAMETER " : "SCALAR ";
  head += CChr(name).sub(1, ZPSLL(name)).trimmed().substr(0, 10);
  if (ndim > 0) {
    head += "(";
    for (int32_t k = 0; k < ndim; ++k)
      head += " " + (*tables.setnames)(sets[k]).trimmed() + (k + 1 < ndim ? "," : "");
    head += ")";
  }
  head += " " + CChr(descr).trimmed() + " /";
  put(unit, R"(\n%t\n)", head, err);
  if (failed(err, kWho)) return;

  // The values, first index fastest.
  int64_t stride[7];
  int64_t s = 1;
  // Offsets follow the declared extents, not the set sizes. With extents 3 and 4 the strides are 1
  // and 3, so element (2,3) is at offset 1 + 2*3 = 7.
  for (int32_t k = 0; k < 7; ++k) {
    stride[k] = s;
    s *= D[k];
  }
  // When one of the sets is empty the loop is skipped, and the block has its header and closing
  // line but no value, not even a zero.
  bool any = true;
  for (int32_t k = 0; k < 7; ++k) any = any && n[k] > 0;
  bool written = false;
  int32_t idx[7] = {1, 1, 1, 1, 1, 1, 1};
  while (any) {
    int64_t at = 0;
    bool last = true;
    for (int32_t k = 0; k < 7; ++k) {
      at += int64_t{idx[k] - 1} * stride[k];
      last = last && idx[k] == n[k];
    }
    const float v = real ? rv[at] : static_cast<float>(iv[at]);
    // Zeros are left out, but a zero at the last position is written if no line came before it. An
    // all-zero 2 by 3 array gives one line, for element (2,3).
    if (v != 0.0f || (!written && last)) {
      std::string line;
      for (int32_t k = 0; k < ndim; ++k)
        line += std::string(k > 0 ? "." : "") + "\"" + elem(tables, sets[k], idx[k]) + "\"";
      line += ndim > 0 ? "  " : " ";
      line += e20_12(v);
      put(unit, "%t", line, err);
      if (failed(err, kWho)) return;
      written = true;
    }
    // Steps the indices with carry: for sizes 2 and 3, (2,1) is followed by (1,2). When all seven
    // have wrapped round, k is 7 and the walk ends.
    int32_t k = 0;
    while (k < 7 && idx[k] == n[k]) idx[k++] = 1;
    if (k == 7) break;
    ++idx[k];
  }
  put(unit, R"(\n%t)", "/;", err);
  if (failed(err, kWho)) return;
  if (echo) {
    RPRWHS("w", "r", ndim, n, false, " ", 78, err);
    if (failed(err, kWho)) return;
  }
}

void ZVWSEG(int32_t unit, int32_t set, const int32_t* ssz, const SetLabels& tables, Chr err) {
  static constexpr const char* kWho = "ZVWSEG";
  if (!writable_set(tables, ssz, set, kWho, err)) return;
  put(unit, R"(\n%t\n)", "SET " + (*tables.setnames)(set).trimmed() + " /", err);
  if (failed(err, kWho)) return;
  for (int32_t p = 1; p <= ssz[set - 1]; ++p) {
    put(unit, "%t", elem(tables, set, p), err);
    if (failed(err, kWho)) return;
  }
  put(unit, R"(\n%t)", "/;", err);
  if (failed(err, kWho)) return;
}

void ZVWSE(CChr flform, int32_t unit, int32_t set, const int32_t* ssz, const SetLabels& tables,
           CChr header, CChr longname, Chr err) {
  static constexpr const char* kWho = "ZVWSE";
  // The set is checked before the form, so a bad set is the error reported even when flform is
  // wrong too.
  if (!writable_set(tables, ssz, set, kWho, err)) return;
  const int32_t first = tables.firstelem[set - 1];
  const int32_t n = ssz[set - 1];
  if (eq(flform, "h")) {
    PUTCV(unit, header, *tables.names, tables.nnames, first, n, 12, longname, err);
  } else if (eq(flform, "t")) {
    TXWCAR(unit, *tables.names, tables.nnames, first, n, 12, err);
  } else if (eq(flform, "g")) {
    ZVWSEG(unit, set, ssz, tables, err);
  } else {
    internal_error("E-Unexpected FLFORM", kWho, err);
    return;
  }
  if (failed(err, kWho)) return;
}

void ZVWASE(CChr flform, int32_t unit, int32_t last, int32_t numst, const int32_t* ssz,
            const SetLabels& tables, const CharArray& stlb, const CharArray& stelhd, Chr err) {
  static constexpr const char* kWho = "ZVWASE";
  if (last < 0 || last > numst || numst > tables.nsets) {
    internal_error("E-Bad set or element number", kWho, err);
    return;
  }
  if (last == 0) {
    KQTO(R"(\n (Writing all sets with known elements.))", err);
  } else {
    KQTO1(R"( \n(Writing all sets with known elements up to set '%t'.))", (*tables.setnames)(last),
          0, err);
  }
  if (failed(err, kWho)) return;
  const int32_t L = last == 0 ? numst : last;
  if (!eq(flform, "h")) {
    internal_error("E-Unexpected FLFORM", kWho, err);
    return;
  }
  for (int32_t s = 1; s <= L; ++s) {
    if (!known(tables, s)) continue;
    if (!names_inside(tables, ssz, s)) {
      internal_error("E-Bad set or element number", kWho, err);
      return;
    }
    Text<4> header;
    // The set whose STELHD entry supplied the header, so that the clash loop does not compare that
    // entry with itself. It is 0 for a numbered header, which is compared with every entry of the
    // range.
    int32_t own = 0;
    int64_t c = s;
    // Sets header as a side effect. It returns false once the number needs more than four digits,
    // which also bounds the clash loop.
    auto number = [&](int64_t v) {
      if (v > 9999) return false;
      char buf[16];
      std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(v));
      header = buf;
      return true;
    };
    if (!stelhd(s).blank()) {
      header = stelhd(s);
      own = s;
    } else if (!number(c)) {
      KQIWER(EOVERFLOW, err);
      PERETM(kWho, err);
      return;
    }
    for (;;) {
      bool clash = false;
      for (int32_t k = 1; k <= L && !clash; ++k) {
        if (k == own) continue;
        ICCHEQ(header, stelhd(k), clash, err);
        if (failed(err, kWho)) return;
      }
      if (!clash) break;
      // Steps of numst keep the numbers made for different sets apart, as s never exceeds numst.
      // With numst 20, set 3 moves from 0003 to 0023, then 0043. A clashing header of its own is
      // replaced by 0023 directly, since c is still 3. If sets 3 and 5 share a header, both lose
      // it.
      c += numst;
      own = 0;
      if (!number(c)) {
        KQIWER(EOVERFLOW, err);
        PERETM(kWho, err);
        return;
      }
    }
    const Text<70> longname("Set " + (*tables.setnames)(s).str() + " " + stlb(s).str());
    KQTO1(R"( (Set '%t'))", (*tables.setnames)(s), 0, err);
    if (failed(err, kWho)) return;
    PUTCV(unit, header, *tables.names, tables.nnames, tables.firstelem[s - 1], ssz[s - 1], 12,
          longname, err);
    if (failed(err, kWho)) return;
  }
}

void ZVHWCT(int32_t unit, CChr name, int32_t ndim, const int32_t D[7], const int32_t sets[7],
            const int32_t codes[7], const SetLabels& tables, Chr err) {
  static constexpr const char* kWho = "ZVHWCT";
  const std::string dashes = " !" + std::string(126, '-');
  const std::string nm = CChr(name).sub(1, ZPSLL(name)).trimmed();
  Text<128> t(" ! Values of " + nm);
  // Last column used in t, counted from the 13 characters before the name. It also fixes the
  // length of the underline, which leaves out the size or the scalar note: COEF(COM,REG) gives 13
  // + 4 + 9 = 26.
  int32_t p = 13 + static_cast<int32_t>(nm.size());
  std::string sizetext;
  bool own_line = false;
  if (ndim < 1) {
    t.sub(p + 1, 128).assign("  (a single number)");
  } else {
    int32_t len = 0;
    KQSESZ(std::min(ndim, 7), sets, codes, tables.nsets, *tables.setnames, *tables.kinds,
           tables.firstelem, tables.nnames, *tables.names, t.sub(p + 1, 128), len, err);
    if (failed(err, kWho)) return;
    p += len;
    Text<100> st;
    int32_t sl = 0, count = std::min(ndim, 7);
    KQCXSZ(count, D, st, sl, err);
    if (failed(err, kWho)) return;
    sizetext = st.sub(1, sl).str();
    // The words before the size take 20 characters. With p 26 and size text 3x4 the line ends at
    // column 49 and stays whole; once p + sl passes 58 the size gets its own line.
    if (p + 20 + sl <= 78) t.sub(p + 1, 128).assign(" - an array of size " + sizetext);
    else own_line = true;
  }
  KQTOG("u", unit, R"(\n !\n%t\n%t\n !)", R"(\x)", R"(\x)", t, dashes.substr(0, static_cast<size_t>(p)),
        " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, kWho)) return;
  if (own_line) {
    put(unit, R"(%t\n !)", " ! This array is of size " + sizetext, err);
    if (failed(err, kWho)) return;
  }
}

}  // namespace qm
