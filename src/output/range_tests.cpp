// ZVCUV and ZVSAD (see the header).
#include "output/range_tests.hpp"

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// What belongs to one kind of values.
struct KindFacts {
  const char* line;      // report line: name, relation, bound
  const char* warning;   // warning code
  const char* redo;      // redo message, nullptr for none
  // Points into the caller's RunOptions, so counts carry over from one call of ZVCUV to the next;
  // limit is a copy.
  int32_t* count;
  int32_t limit;
  bool warn_only;        // a failure is only a warning under the settings
};

// Fills f for kind 's', 'u' or 'e' and returns false, leaving f alone, for any other letter.
// Whether a failure only warns depends on the kind: with RTUPD 'e' a bad updated value warns while
// a bad extrapolated one counts in full, and with 'u' it is the reverse.
bool kind_facts(char kind, const AccuracyOptions& acc, RunOptions& c, KindFacts& f) {
  const char u = acc.RTUPD.first();
  switch (kind) {
    case 's':
      f = {R"(\n \%\% Test that initial values of %t %t %t fails)", "W-Initial value out of range",
           nullptr, &c.RWCNTI, c.RWMAXI, acc.RTINI.first() == 'w'};
      return true;
    case 'u':
      f = {R"(\n \%\% Test that updated values of %t %t %t fails)", "W-Updated value out of range",
           R"( Redoing this subinterval.\n)", &c.RWCNTU, c.RWMAXU, u == 'w' || u == 'e'};
      return true;
    case 'e':
      f = {R"(\n \%\% Test that extrapolated values of %t %t %t fails)",
           "W-Extrapolated value out of range", R"( (Will redo this subinterval.))", &c.RWCNTE,
           c.RWMAXE, u == 'w' || u == 'u'};
      return true;
    default:
      return false;
  }
}

enum class Rel { ge, le, gt, lt };

// The relation is the one the value must satisfy, so a value equal to the bound passes GE and LE
// but fails GT and LT.
bool fails(Rel r, float v, float b) {
  switch (r) {
    case Rel::ge: return v < b;
    case Rel::gt: return v <= b;
    case Rel::le: return v > b;
    case Rel::lt: return v >= b;
  }
  return false;
}

}  // namespace

// Tests each element within the extents E of an array declared with D. inrange is only ever set to
// false here, so the caller must set it beforehand; accept is set on every path that ends without
// an error, and an empty array is accepted.
void ZVCUV(CChr relation, CChr bound, CChr name, CChr kind, const Dims7& D, const float* values,
           const Dims7& E, int32_t nargs, const Dims7& S, const SetNameTables& sets,
           int32_t ndebg, Arr<int32_t> DEBG, double sublen, const AccuracyOptions& acc,
           RunOptions& counts, bool& inrange, bool& accept, Chr err) {
  bool ok = false;
  float b = 0.0f;
  KQCHTR(bound, ok, b, err);
  if (failed(err, "ZVCUV")) return;
  if (!ok) {
    internal_error("E-Not a real", "ZVCUV", err);
    return;
  }
  Rel rel;
  if (eq(relation.sub(1, 2), "GE")) rel = Rel::ge;
  else if (eq(relation.sub(1, 2), "LE")) rel = Rel::le;
  else if (eq(relation.sub(1, 2), "GT")) rel = Rel::gt;
  else if (eq(relation.sub(1, 2), "LT")) rel = Rel::lt;
  else {
    internal_error("E-Unexpected OP", "ZVCUV", err);
    return;
  }
  KindFacts f{};
  const char k = kind.first();
  if (!kind_facts(k, acc, counts, f)) {
    internal_error("E-Unexpected KIND", "ZVCUV", err);
    return;
  }
  // The extents tested lie inside the declared ones.
  for (int d = 0; d < 7; ++d) {
    TSTLEI(E[d], D[d] > 0 ? D[d] : 1, "E 1 110", err);
    if (failed(err, "ZVCUV")) return;
  }
  const bool dbg76 = ndebg >= 76 && DEBG(76) != 0;
  const bool aut = acc.AUTACC;

  bool first = true;
  bool anyfail = false;
  // First index fastest: with D = 3, 4, 1, ... the strides are 1, 3, 12, ..., so element (2,3)
  // lies at offset 1 + 2*3 = 7.
  int64_t stride[7];
  int64_t s = 1;
  for (int d = 0; d < 7; ++d) {
    stride[d] = s;
    s *= D[d] > 0 ? D[d] : 1;
  }
  bool empty = false;  // an extent of 0 or less leaves nothing to visit
  for (int d = 0; d < 7; ++d) empty = empty || E[d] <= 0;
  if (!empty) {
    Dims7 i{1, 1, 1, 1, 1, 1, 1};
    for (;;) {
      int64_t off = 0;
      for (int d = 0; d < 7; ++d) off += (i[d] - 1) * stride[d];
      const float v = values[off];
      if (fails(rel, v, b)) {
        anyfail = true;
        bool report = false;
        // Each failing initial value is counted, but of the other kinds only the first in a call,
        // unless DEBG(76) is on. The limit on reports and the warning code apply only without
        // automatic accuracy.
        if (k == 's' || first || dbg76) {
          ++*f.count;
          if (!aut) {
            err.assign(f.warning);
            report = *f.count <= f.limit;
          }
        }
        if (!aut) report = report || dbg76;
        else report = k == 's' || first || dbg76;
        if (report) {
          KQTOG("t", 0, f.line, R"(\x)", R"(\x)", name, relation, bound, 0, 0, 0.0f, 0.0f, err);
          if (failed(err, "ZVCUV")) return;
          KQTOG("t", 0, R"( (Value is %r))", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, v, 0.0f, err);
          if (failed(err, "ZVCUV")) return;
          ZVSAD(nargs, name, i, S, sets, err);
          if (failed(err, "ZVCUV")) return;
        }
        first = false;
      }
      // Next element, first index fastest.
      int d = 0;
      // Steps like an odometer: indexes at their extent go back to 1 and the next one rises. With
      // E = 2, 2, 1, ... the order is (1,1), (2,1), (1,2), (2,2); then d reaches 7 and the loop
      // ends.
      while (d < 7 && i[d] == E[d]) {
        i[d] = 1;
        ++d;
      }
      if (d == 7) break;
      ++i[d];
    }
  }
  if (!anyfail) {
    accept = true;
    return;
  }
  // Without automatic accuracy the values are still accepted and inrange alone carries the
  // failure; under it they are rejected.
  if (!f.warn_only) {
    inrange = false;
    accept = !aut;
  } else {
    accept = true;
  }
  // At the minimum length the rejection just made is overruled, while inrange stays false. This
  // must come before the redo message, which depends on the final accept.
  if (aut && k != 's' && static_cast<float>(sublen) <= acc.MINSUB && acc.MINFAI.first() == 'c') {
    accept = true;
    KQTO(R"((But continuing since subinterval length is minimum.))", err);
    if (failed(err, "ZVCUV")) return;
  }
  if (!accept && f.redo != nullptr) {
    KQTO(f.redo, err);
    if (failed(err, "ZVCUV")) return;
  }
}

// Writes one line for each of the nargs indexes, none when nargs is 0. A blank name leaves out the
// coefficient.
void ZVSAD(int32_t nargs, CChr name, const Dims7& I, const Dims7& S, const SetNameTables& sets,
           Chr err) {
  Text<60> coef;
  const int32_t l = ZPSLL(name);
  if (!name.blank()) coef = " of coefficient '" + name.sub(1, l).str() + "'";
  TSTLEI(nargs, 7, "E 1 110", err);
  if (failed(err, "ZVSAD")) return;
  for (int32_t a = 1; a <= nargs; ++a) {
    const int32_t set = S[a - 1];
    if ((*sets.STELST)(set).first() == 'k') {
      // Both the index and the table count from 1: with ELAD(set) = 11, index 3 reads entry 13.
      const CChr elem = (*sets.STEL)(sets.ELAD(set) + I[a - 1] - 1);
      KQTO2(R"( (quantifier number %i%t is '%t'))", R"(\x)", coef, elem, a, 0, err);
    } else {
      KQTO2(R"( (quantifier number %i%t is element number %i of set '%t'))", R"(\x)", coef,
            (*sets.STNM)(set), a, I[a - 1], err);
    }
    if (failed(err, "ZVSAD")) return;
  }
}

// Speaks only when a simulation will test no value for the RTUPD setting, and gives the first
// reason that holds. With 'e' or 'b', the missing final update is looked at before the number of
// solutions.
void say_range_tests_not_made(const AccuracyOptions& acc, bool simulates, bool final_updates,
                              int32_t solutions, int32_t subintervals, Chr err) {
  if (!simulates) return;
  const char rt = acc.RTUPD.first();
  const char* why = nullptr;
  if (rt == 'u') {
    why = R"(only extrapolated values are (use "extrapolated" or "both").)";
  } else if (rt == 'e' || rt == 'b') {
    // (Under NUD only the last subinterval's update is left out: with
    // several, the others are tested.)
    if (!final_updates && subintervals <= 1) why = "this run does not do the final updates (NUD).";
    else if (solutions < 2) why = "only extrapolated values are, and this run has a single solution.";
  }
  if (why == nullptr) return;
  KQTO1(R"(\n (No value will be range tested:\n  %t))", why, 0, err);
  if (failed(err, "say_range_tests_not_made")) return;
}

}  // namespace qm
