// ZPSST, element lists and intertemporal elements: "(" names and ranges
// such as c1 - c10 ")" stored on the element-name scratch file as they are
// read, and the intertemporal elements "(" p[o1] [- p[o2]] ")" checked
// into the statement description.
#include <algorithm>
#include <string>

#include "data/direct_text_records.hpp"
#include "extras/element_index_checks.hpp"
#include "extras/set_checker_state.hpp"
#include "model/shared_tables.hpp"
#include "runctl/number_text.hpp"
#include "runctl/words.hpp"

namespace qm::setcheck {

namespace {

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// An empty text gives false. list_state uses this to take operator tokens made of letters, such as
// x or UNION, as element names, while "-" or "," stay operators.
bool all_letters(CChr s) {
  for (int32_t i = 1; i <= s.len(); ++i) {
    const char ch = s.at(i);
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) return false;
  }
  return s.len() > 0;
}

// An empty text passes, so expand_range first refuses a range in which either name ends at the
// common stem.
bool all_digits(CChr s) {
  for (int32_t i = 1; i <= s.len(); ++i)
    if (!is_digit(s.at(i))) return false;
  return true;
}

// A range's name for value v: the stem and v, padded with zeros to width
// digits when width is above 0.
Text<12> generated(CChr stem, int64_t v, int32_t width) {
  // With stem c and width 2 the value 9 gives c09; with width 0 it gives c9. The result is never
  // longer than the last name of the range, so it fits in 12 characters.
  std::string digits = std::to_string(v);
  if (width > 0 && static_cast<int32_t>(digits.size()) < width)
    digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return Text<12>(CChr(stem.str() + digits));
}

// Stores the name as the next element, after the duplicate test against
// the set's earlier names.
bool store_name(SetCheck& c, const Text<12>& name, int32_t namelen) {
  // The set's records are base + 1 to base + count. nelnm is not raised here, so base is the same
  // for each name of the statement.
  const int32_t base = c.nelnm();
  Text<12> rec;
  for (int32_t r = base + 1; r <= base + c.count; ++r) {
    ZPGTRC(ZPXCOM::EL2UN, r, rec, c.err);
    if (isfatal(c.err)) return false;
    bool same = false;
    ICCHEQ(rec, name, same, c.err);
    if (!same) continue;
    // A duplicate is an error in the statement, not a failed call: after the report the name is
    // stored all the same and reading goes on, so that later errors are found too.
    if (!(c.semantic_at(c.start) &&
          c.say(" This name has been used for an earlier element of this set.")))
      return false;
    break;
  }
  if (!c.names_fit(int64_t{c.count} + 1, c.start)) return false;
  ++c.count;
  ZPPTRC(ZPXCOM::EL2UN, base + c.count, name, c.err);
  if (isfatal(c.err)) return false;
  // Kept as the left end of a range, in case the next token is "-".
  c.prev = name;
  c.prevlen = namelen;
  return true;
}

bool range_fault(SetCheck& c, CChr t1, CChr t2 = R"(\x)") {
  return c.semantic_at(c.rangepos) && c.say(t1, t2);
}

// Expands prev - name into the names between them.
bool expand_range(SetCheck& c, const Text<12>& name, int32_t namelen) {
  const Text<12>& p = c.prev;
  // The stem is found in two steps: the longest common beginning, then any digits at its end given
  // back to the numbers. For c10 - c19 the common beginning is c1, but the stem must be c, or the
  // numbers would be read as 0 and 9.
  const int32_t shorter = std::min(c.prevlen, namelen);
  int32_t stem = 0;
  while (stem < shorter && p.at(stem + 1) == name.at(stem + 1)) ++stem;
  if (stem == 0) return range_fault(c, " Element names before and after this have no common stem.");
  while (stem > 0 && is_digit(p.at(stem))) --stem;
  // Refuses c - c5, where one name is all stem. From here on both digit parts hold at least one
  // character, which the d1.at(1) and d2.at(1) tests below rely on.
  if (stem == c.prevlen || stem == namelen)
    return range_fault(c, " Expected at least one digit after common stem in names",
                       " before and after this.");
  const CChr d1 = p.sub(stem + 1, c.prevlen);
  const CChr d2 = name.sub(stem + 1, namelen);
  // Refuses names with text behind the number, such as a1b - a2b.
  if (!all_digits(d1) || !all_digits(d2))
    return range_fault(c, " Expected digits only after common stem in names",
                       " before and after this.");
  bool big1 = false, big2 = false;
  const int64_t n1 = digits_value(d1, big1);
  const int64_t n2 = digits_value(d2, big2);
  // digits_value caps a value beyond 32 bits, so the range may not be worked out from it. Past
  // this test n1 and n2 both fit int32_t, which the casts for KQPITC need.
  if (big1 || big2) {
    return c.semantic_at(c.rangepos) &&
           c.say(" The number after the common stem is too large.",
                 R"(\n  (The largest allowed is 2147483647.))");
  }
  const int32_t w1 = d1.len(), w2 = d2.len();
  // Equal numbers are refused too, so an accepted range adds at least one name.
  if (n1 >= n2)
    return range_fault(c, " After the common stem, expected first integer to be less",
                       " than the second.");
  const CChr stemtext = p.sub(1, stem);
  // Digit parts of unequal length are accepted only when neither is padded with zeros: c8 - c11
  // passes, and so does c0 - c10, where the single 0 is no padding. c01 - c100, c1 - c010 and c001
  // - c10 are refused, since the width of the names between would be unclear.
  if (w2 < w1 || (w2 > w1 && ((d1.at(1) == '0' && w1 > 1) || d2.at(1) == '0'))) {
    Text<12> t1, t2;
    int32_t l1 = 0, l2 = 0;
    KQPITC(static_cast<int32_t>(n1), t1, l1, c.err);
    if (isfatal(c.err)) return false;
    KQPITC(static_cast<int32_t>(n2), t2, l2, c.err);
    if (isfatal(c.err)) return false;
    const std::string s = stemtext.str();
    std::string line = "   Expected '" + s + t1.sub(1, l1).str() + " - " + s +
                       t2.sub(1, l2).str() + "'";
    // The second suggestion pads the first number to the length of the second. For c01 - c100 the
    // line offers 'c1 - c100' or 'c001 - c100'.
    if (l1 < l2) {
      line += " or '" + s + std::string(static_cast<size_t>(l2 - l1), '0') +
              t1.sub(1, l1).str() + " - " + s + t2.sub(1, l2).str() + "'";
    }
    if (line.size() > 75) line.resize(75);
    return c.semantic_at(c.rangepos) &&
           c.say(" Digits before and after the common stem do not match.", R"(\n%t)", R"(\x)",
                 line);
  }
  // Equal lengths keep their zeros: c08 - c11 gives c09, c10, c11. Unequal lengths mean no
  // padding: c8 - c11 gives c9, c10, c11. The first name is already stored, so the range needs
  // room for n2 - n1 more; if they do not fit, the range is dropped whole but the statement is
  // read on.
  const int32_t width = w1 == w2 ? w1 : 0;
  // Nothing of a range too large for the tables is written.
  if (!c.names_fit(int64_t{c.count} + (n2 - n1), c.rangepos)) return !isfatal(c.err);

  // Earlier names (but the range's first) that the range would repeat.
  const int32_t base = c.nelnm();
  Text<12> rec;
  // This search comes before the writing loop, so that it meets only names stored before the range
  // was expanded.
  for (int32_t r = base + 1; r <= base + c.count - 1; ++r) {
    ZPGTRC(ZPXCOM::EL2UN, r, rec, c.err);
    if (isfatal(c.err)) return false;
    bool same = false;
    ICCHEQ(rec.sub(1, stem), stemtext, same, c.err);
    if (!same) continue;
    bool ok = false;
    int32_t v = 0;
    KQCTIP(rec.sub(stem + 1, 12), ok, v, c.err);
    if (isfatal(c.err)) return false;
    if (!ok || v < n1 + 1 || v > n2) continue;
    if (!(c.semantic_at(c.rangepos) &&
          c.say(" '%s' has been used for an earlier element of this set.", R"(\x)", R"(\x)",
                generated(stemtext, v, width).trimmed())))
      return false;
  }
  // Starts behind n1, whose name store_name has already written: c1 - c10 adds nine records. The
  // 64-bit counter can step past an n2 of 2147483647 and end the loop.
  for (int64_t v = n1 + 1; v <= n2; ++v) {
    ++c.count;
    ZPPTRC(ZPXCOM::EL2UN, base + c.count, generated(stemtext, v, width), c.err);
    if (isfatal(c.err)) return false;
  }
  return true;
}

// The element-name checks and the name stored or a range expanded.
bool element_name(SetCheck& c) {
  // The checks here report and go on; false is returned only when the report itself failed.
  bool letter = false;
  KQISLT(c.tok(), letter, c.err);
  if (!letter &&
      !(c.syntax_at(c.start) && c.say(" Set element names must begin with a letter.")))
    return false;
  if (c.len > 12 &&
      !(c.semantic_at(c.start) && c.say(" Set element names are restricted to %i characters.",
                                        R"(\x)", R"(\x)", " ", " ", 12)))
    return false;
  // A name that is too long is cut to 12 characters, and namelen is limited to match, so that the
  // stem search stays inside the stored text.
  const Text<12> name = c.tok();
  const int32_t namelen = std::min(c.len, int32_t{12});
  if (!c.range) return store_name(c, name, namelen);
  c.range = false;
  return expand_range(c, name, namelen);
}

}  // namespace

// State 4 expects a name, state 5 the ",", "-" or ")" behind it. Both lead to state 20 once the
// list is closed.
Step list_state(SetCheck& c) {
  const char k = c.kind.first();
  if (c.state == 4) {
    // A number is let through so that element_name can report the missing letter instead of a bare
    // syntax error.
    if (k == 'n' || k == 'd' || (k == 'o' && all_letters(c.tok()))) {
      if (!element_name(c)) return Step::stop;
      c.state = 5;
      return Step::go;
    }
    // "( )" defines an empty set. After a comma or "-" the count is above 0, so a ")" there is a
    // syntax error.
    if (c.is_op(")") && c.count == 0) {
      JVINC5::SZUB(c.row) = 0;
      c.state = 20;
      return Step::go;
    }
    return Step::syntax;
  }
  if (c.is_op(",")) {
    c.range = false;
    c.state = 4;
    return Step::go;
  }
  if (c.is_op(")")) {
    JVINC5::SZUB(c.row) = c.count;
    c.state = 20;
    return Step::go;
  }
  if (c.is_op("-")) {
    c.range = true;
    // Faults of the range as a whole are reported at the "-", not at the second name.
    c.rangepos = c.start;
    c.state = 4;
    return Step::go;
  }
  return Step::syntax;
}

namespace {

bool stem_word(SetCheck& c) {
  if (c.len > 6 && !(c.syntax_at(c.start) && c.say(" Intertemporal element stem names are ",
                                                   "restricted to %i characters.", R"(\x)",
                                                   " ", " ", 6)))
    return false;
  if (c.firstel) {
    c.stem1 = c.tok();
    return true;
  }
  // The second stem serves only this comparison; the description gets stem1.
  c.stem2 = c.tok();
  bool same = false;
  ICCHEQ(c.stem1, c.stem2, same, c.err);
  if (isfatal(c.err)) return false;
  if (!same)
    return c.semantic_at(c.start) && c.say(" Intertemporal elements stems are different.");
  return true;
}

bool offset_coefficient(SetCheck& c) {
  bool found = false;
  Text<1> kind;
  int32_t pos = 0;
  ZPSMCV(c.tok(), found, kind, pos, c.t.cs->NUMCS, c.t.cs->CSNM, c.t.vc->NUMVC, c.t.vc->VCNM,
         c.err);
  if (isfatal(c.err)) return false;
  // A refused name leaves the coefficient word of this element as it was.
  if (!found || kind.first() != 'c') {
    return c.semantic_at(c.start) &&
           c.say(found ? " Variables are not expected here." : " Unknown coefficient.");
  }
  (c.firstel ? c.d.startcoef : c.d.endcoef) = pos;
  (c.firstel ? c.d.startint : c.d.endint) = 0;
  return coefficient_kind_checks(c, pos);
}

bool offset_integer(SetCheck& c) {
  bool big = false;
  // The value is at most 2147483647 when big is off, so either sign fits int32_t.
  const int64_t v = digits_value(c.tok(), big);
  if (big) return too_large(c, c.start, "offset");
  (c.firstel ? c.d.startint : c.d.endint) = static_cast<int32_t>(v * c.sign);
  // Coefficient 0 marks a purely numeric offset: p[-2] gives 0 and -2, while p[N + 3] keeps N's
  // position and adds 3.
  if (!c.coefseen) (c.firstel ? c.d.startcoef : c.d.endcoef) = 0;
  return true;
}

// The end checks at the ")" of an intertemporal element.
bool intertemporal_end(SetCheck& c) {
  SetDescription& d = c.d;
  const int32_t size = JVINC5::SZUB(c.row);
  if (ZPXCOM::STMTOK) {
    // No second element was read, so p[3] is treated as p[3] - p[3], a set of one.
    if (c.firstel) {
      d.endcoef = d.startcoef;
      d.endint = d.startint;
    }
    if (d.eltsrc.first() == 'f') {
      // With the same coefficient at both ends its value cancels: p[N] - p[N + 3] has 4 elements
      // whatever N is. Two numeric offsets both carry 0 and are covered as well. The count is
      // taken in 64 bits because the offsets may lie up to 4294967294 apart.
      if (d.startcoef == d.endcoef) {
        const int64_t n = int64_t{d.endint} - d.startint + 1;
        if (n != size && !(c.semantic_at(c.start) &&
                           c.say(" Number of elements %t does not agree with set size %i ",
                                 "specified.", R"(\x)", std::to_string(n), " ", size)))
          return false;
      } else if (!(c.semantic_at(c.start) &&
                   c.say(" Set size fixed but not a fixed number of elements.",
                         R"(\n  [ Use 'MAXIMUM SIZE', not 'SIZE'. ])"))) {
        return false;
      }
    }
  }
  if (d.eltsrc.first() != 'f') {
    // The ends differ in their coefficient, as in p[0] - p[N], so the number of elements is not
    // known yet. A start offset that was refused also lands here.
    if (d.startcoef < 0 || d.startcoef != d.endcoef) {
      d.eltsrc = "i";
    } else {
      d.eltsrc = "f";
      if (ZPXCOM::STMTOK) {
        const int64_t n = int64_t{d.endint} - d.startint + 1;
        // Without a stated size the count becomes the set's size. With MAXIMUM SIZE a fixed count
        // must equal the stated number exactly.
        if (JVINC5::STTP(c.row).first() == 'i' && !c.maxflag) {
          if (n > INT32_MAX) {
            if (!(c.semantic_at(c.start) &&
                  c.say(" The set would have %t elements.",
                        R"(\n  (The largest size allowed is 2147483647.))", R"(\x)",
                        std::to_string(n))))
              return false;
          } else {
            JVINC5::SZUB(c.row) = static_cast<int32_t>(n);
          }
        } else if (n != size &&
                   !(c.semantic_at(c.start) &&
                     c.say(" The fixed number %t of elements does not agree with the",
                           R"(\n  MAXIMUM SIZE %i specified. )",
                           "[ Use just 'SIZE', not 'MAXIMUM SIZE'. ]", std::to_string(n), " ",
                           size))) {
          return false;
        }
      }
    }
  }
  if (ZPXCOM::STMTOK) {
    JVINC5::STELST(c.row).assign("i");
    d.stem = c.stem1;
  }
  return true;
}

}  // namespace

Step intertemporal_state(SetCheck& c) {
  const char k = c.kind.first();
  switch (c.state) {
    case 31:
      if (k != 'n') return Step::syntax;
      if (!stem_word(c)) return Step::stop;
      c.state = 32;
      return Step::go;
    case 32:
      if (!c.is_op("[")) return Step::syntax;
      // Cleared at each "[", so that nothing of the first element's offset carries over into the
      // second.
      c.coefseen = c.intseen = c.leadminus = false;
      c.sign = 1;
      c.state = 33;
      return Step::go;
    case 33:
      // A coefficient must come first in the offset and without a minus: p[-N] and p[3 + N] are
      // syntax errors.
      if (k == 'n' && !c.coefseen && !c.leadminus) {
        if (!offset_coefficient(c)) return Step::stop;
        c.coefseen = true;
        c.state = 34;
        return Step::go;
      }
      if (k == 'd' && !c.intseen) {
        if (!offset_integer(c)) return Step::stop;
        c.intseen = true;
        c.state = 34;
        return Step::go;
      }
      if (c.is_op("-") && !c.leadminus) {
        c.leadminus = true;
        c.sign = -1;
        return Step::go;
      }
      return Step::syntax;
    case 34:
      if (c.is_op("]")) {
        c.state = 35;
        return Step::go;
      }
      // Once an integer is read only "]" may follow, so a sign here always stands behind a
      // coefficient, as in p[N - 3].
      if ((c.is_op("+") || c.is_op("-")) && !c.intseen) {
        c.sign = c.is_op("+") ? 1 : -1;
        c.state = 33;
        return Step::go;
      }
      return Step::syntax;
    default:  // 35
      if (c.is_op(")")) {
        if (!intertemporal_end(c)) return Step::stop;
        c.state = 20;
        return Step::go;
      }
      // firstel goes off here, which sends the next offset to the end words and makes a third
      // element a syntax error.
      if (c.is_op("-") && c.firstel) {
        c.firstel = false;
        c.state = 31;
        return Step::go;
      }
      return Step::syntax;
  }
}

}  // namespace qm::setcheck
