// Component texts of variables, component numbers split into argument
// positions, and signed integers read from text.
#include "closure/component_names.hpp"

#include <string>

#include "runctl/errors.hpp"
#include "runctl/number_text.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// The longest argument list of a variable.
constexpr int32_t kMaxArgs = 7;
// The buffers of the variable name, an element name and the argument part.
constexpr int32_t kNameBuf = 20;
// KQATC2 insists that the entries of stel are at least this long before it copies one into a
// buffer of this size.
constexpr int32_t kElementBuf = 12;
// Seven unquoted names of 12 characters, six one-character separators and the parentheses take 84
// + 6 + 2 = 92 characters. A longer argument part ends in KQATC2's "E-CHAR too short".
constexpr int32_t kArgBuf = 100;

void internal(CChr code, CChr routine, Chr err) {
  err.assign(code);
  KQPGER(0, err);
  PERETM(routine, err);
}

}  // namespace

// Splits by division, last argument first, because its step is the largest. With sizes 2 and 3,
// component 5 gives r = 4: the second argument has p = 2, so q = 2 and position 3, leaving r = 0
// and position 1 for the first.
void KQCNTA(int32_t cmpno, int32_t k, int32_t /*cap*/, const int32_t* sizes, int32_t* positions,
            Chr err) {
  // Without arguments there is nothing to split: cmpno goes unchecked and positions stays
  // untouched.
  if (k <= 0) return;
  // Products of set sizes are counted only up to kBeyond: every component
  // number lies below it, and seven large sets would overflow even 64 bits.
  constexpr int64_t kBeyond = int64_t{INT32_MAX} + 1;
  auto times = [](int64_t a, int32_t s) {
    const int64_t v = a * (s > 0 ? s : 0);  // at most 2^31 * (2^31 - 1)
    return v < kBeyond ? v : kBeyond;
  };
  // A component outside 1 .. the variable's size (or an empty set) cannot
  // be split.
  int64_t total = 1;
  for (int32_t i = 0; i < k; ++i) total = times(total, sizes[i]);
  if (cmpno < 1 || cmpno > total) {
    internal("E-CMPNO too small", "KQCNTA", err);
    return;
  }
  int64_t r = static_cast<int64_t>(cmpno) - 1;
  for (int32_t i = k; i >= 1; --i) {
    int64_t p = 1;
    // p is the product of the sizes before argument i. It cannot be 0, as total would then have
    // been 0 and cmpno refused. Where it is capped, r is smaller than p and the position is 1, as
    // it must be.
    for (int32_t j = 1; j < i; ++j) p = times(p, sizes[j - 1]);
    const int64_t q = r / p;
    positions[i - 1] = static_cast<int32_t>(q + 1);
    r -= q * p;
  }
}

// Collects the argument part in out and copies it to text only at the end, so an error return
// leaves text and len as they were.
void KQATC2(int32_t k, int32_t cap, const int32_t* positions, const int32_t* sets, int32_t capsets,
            const CharArray& stelst, const int32_t* ssz, int32_t capel, const CharArray& stel,
            CChr separator, int32_t quote, Chr text, int32_t& len, Chr err) {
  TSTLEI(k, cap, "E 1 110", err);
  if (failed(err, "KQATC2")) return;
  TSTLEI(kElementBuf, stel.len(), "E 1 120", err);
  if (failed(err, "KQATC2")) return;
  const int32_t room = text.len();
  std::string out;
  // Adds a piece whole or not at all; false means that it would pass the end of text.
  auto put = [&](const std::string& piece) {
    if (static_cast<int64_t>(out.size()) + static_cast<int64_t>(piece.size()) > room) return false;
    out += piece;
    return true;
  };
  auto too_short = [&]() {
    error_return("E-CHAR too short", "KQATC2", err);
  };
  if (k >= 2 && !put("(")) return too_short();
  for (int32_t i = 1; i <= k; ++i) {
    const int32_t t = sets[i - 1];
    const int32_t p = positions[i - 1];
    if (t < 1 || t > capsets || t > stelst.size()) {
      internal("E-Argument set out of range", "KQATC2", err);
      return;
    }
    std::string piece;
    if (stelst(t).first() == 'k') {
      // The names of set t follow those of every "k" set numbered below it.
      int64_t index = p;
      // If sets 1 and 3 are "k" sets, set 1 has size 3 and set 2 is not "k", position 2 of set 3
      // is entry 2 + 3 = 5 of stel.
      for (int32_t s = 1; s < t; ++s) {
        if (stelst(s).first() == 'k') index += ssz[s - 1];
      }
      if (p < 1 || p > ssz[t - 1] || index > capel || index > stel.size()) {
        internal("E-Element position out of range", "KQATC2", err);
        return;
      }
      const Text<kElementBuf> name(stel(index));
      const std::string trimmed = name.sub(1, ZPSLL(name)).str();
      piece = quote != 0 ? "\"" + trimmed + "\"" : trimmed;
    } else {
      // Eleven characters hold any 32-bit integer with its sign.
      Text<11> digits;
      int32_t n = 0;
      KQPITC(p, digits, n, err);
      if (failed(err, "KQATC2")) return;
      piece = digits.sub(1, n).str();
    }
    if (!put(piece)) return too_short();
    if (i < k && !put(separator.str())) return too_short();
  }
  if (k >= 2 && !put(")")) return too_short();
  text.assign(out);
  len = static_cast<int32_t>(out.size());
}

void KQCTA2(int32_t vcno, int32_t cmpno, int32_t capargc, int32_t numvar, const CharArray& names,
            const int32_t* nargs, int32_t capargs, const int32_t* argsets, int32_t capsets,
            const CharArray& stelst, const int32_t* ssz, int32_t capel, const CharArray& stel,
            CChr separator, int32_t quote, Chr text, int32_t& len, Chr err) {
  if (vcno < 1 || vcno > numvar || vcno > capargc || vcno > names.size()) {
    internal("E-VCNO out of range", "KQCTA2", err);
    return;
  }
  const int32_t k = nargs[vcno - 1];
  int32_t offset = 0;
  INTTOT(capargc, vcno - 1, nargs, offset, err);
  if (failed(err, "KQCTA2")) return;
  // Must come before the loop below, whose three local arrays have kMaxArgs entries.
  TSTLEI(k, kMaxArgs, "E 1 110", err);
  if (failed(err, "KQCTA2")) return;
  // The sum is taken in 64 bits so that a large offset cannot wrap round and pass the test.
  if (k < 0 || offset < 0 || static_cast<int64_t>(offset) + k > capargs) {
    internal("E-Argument list out of range", "KQCTA2", err);
    return;
  }
  int32_t sets[kMaxArgs] = {};
  int32_t sizes[kMaxArgs] = {};
  int32_t positions[kMaxArgs] = {};
  for (int32_t i = 0; i < k; ++i) {
    sets[i] = argsets[offset + i];
    if (sets[i] < 1 || sets[i] > capsets) {
      internal("E-Argument set out of range", "KQCTA2", err);
      return;
    }
    sizes[i] = ssz[sets[i] - 1];
  }
  // For k = 0 this returns at once, so any cmpno is accepted for a variable without arguments and
  // the text is the bare name.
  KQCNTA(cmpno, k, kMaxArgs, sizes, positions, err);
  if (failed(err, "KQCTA2")) return;
  Text<kArgBuf> args;
  int32_t t = 0;
  KQATC2(k, kMaxArgs, positions, sets, capsets, stelst, ssz, capel, stel, separator, quote, args,
         t, err);
  if (failed(err, "KQCTA2")) return;
  const Text<kNameBuf> name(names(vcno));
  const int32_t l = ZPSLL(name);
  std::string out;
  int64_t full = 0;
  if (k == 0) {
    text.assign(name);
    len = l < text.len() ? l : text.len();
    return;
  }
  out = name.sub(1, l).str();
  // KQATC2 leaves out the parentheses for a single argument, so they are added here.
  if (k == 1) {
    out += "(" + args.sub(1, t).str() + ")";
  } else {
    out += args.sub(1, t).str();
  }
  full = static_cast<int64_t>(out.size());
  text.assign(out);
  // x("food","north") has 17 characters; in a text of 10 it is cut and len is 10.
  len = static_cast<int32_t>(full < text.len() ? full : text.len());
}

void KQCTAI(CChr text, bool& ok, int32_t& value, Chr err) {
  ok = false;
  if (text.len() >= 1 && text.first() == '-') {
    if (text.len() == 1) return;
    // Read into a local, so that value keeps its old contents unless the whole text is accepted.
    int32_t v = 0;
    bool digits = false;
    KQCTIP(text.sub(2, text.len()), digits, v, err);
    if (failed(err, "KQCTAI")) return;
    if (!digits) return;
    value = -v;
    ok = true;
    return;
  }
  int32_t v = 0;
  bool digits = false;
  KQCTIP(text, digits, v, err);
  if (failed(err, "KQCTAI")) return;
  if (!digits) return;
  value = v;
  ok = true;
}

}  // namespace qm
