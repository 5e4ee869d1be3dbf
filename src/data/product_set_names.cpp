// Product-set element names.
#include "data/product_set_names.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/direct_text_records.hpp"
#include "runctl/errors.hpp"

namespace qm {

namespace {

constexpr const char* kWho = "ZVELPR";

// The names of one set, from memory or from the scratch file.
bool read_names(int32_t unit, const CharArray& STEL, int32_t start, int32_t size,
                std::vector<std::string>& names, Chr err) {
  names.clear();
  for (int32_t k = 0; k < size; ++k) {
    Text<12> name;
    if (unit == 0) {
      name = STEL(start + k);
    } else {
      ZPGTRC(unit, start + k, name, err);
      if (failed(err, kWho)) return false;
    }
    // Trimming here matters because longest() measures these strings, and padding would count
    // towards the 12-character budget.
    names.push_back(name.trimmed());
  }
  return true;
}

// Used for comparisons only. The stored names keep the case that part() gave them.
std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// One part of a product name, cut to its limit.
std::string part(const std::string& name, bool abbreviated, char setletter, int32_t number,
                 size_t limit) {
  std::string p = name;
  if (abbreviated) {
    const std::string tag =
        std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(setletter)))) +
        std::to_string(number);
    // The comparison ignores case, so a tag is never doubled: with set letter r and element 3,
    // "r3abc" becomes "R3abc" while "wheat" becomes "R3wheat".
    if (name.size() >= tag.size() && upper(name.substr(0, tag.size())) == upper(tag)) {
      p = tag + name.substr(tag.size());
    } else {
      p = tag + name;
    }
    if (p.size() > 12) p.resize(12);
    while (!p.empty() && p.back() == ' ') p.pop_back();
  }
  if (p.size() > limit) p.resize(limit);
  return p;
}

size_t longest(const std::vector<std::string>& names) {
  size_t l = 0;
  for (const std::string& n : names) l = std::max(l, n.size());
  return l;
}

}  // namespace

// Both lists are read whole before any product is stored, since the limits depend on the longest
// name of each set. A failed read or a failed range check returns before distinct is set, so test
// err first.
void ZVELPR(int32_t unit, CharArray& STEL, CChr name1, CChr name2, int32_t start1,
            int32_t start2, int32_t startp, int32_t size1, int32_t size2, bool& distinct,
            Chr el1, Chr el2, int32_t& pos1, int32_t& pos2, Chr err) {
  std::vector<std::string> a, b;
  if (!read_names(unit, STEL, start1, size1, a, err)) return;
  if (!read_names(unit, STEL, start2, size2, b, err)) return;
  if (unit == 0 && size1 > 0 && size2 > 0) {
    // The sum is done in 64 bits and clamped, so that large sizes cannot wrap round and pass the
    // check. Sets of 3 and 4 elements with startp 101 end at 112.
    const int64_t last = int64_t{startp} + int64_t{size1} * size2 - 1;
    TSTLEI(static_cast<int32_t>(std::min<int64_t>(last, INT32_MAX)),
           static_cast<int32_t>(STEL.size()), "E 1 110", err);
    if (failed(err, kWho)) return;
  }
  const size_t la = longest(a), lb = longest(b);
  size_t lima = la, limb = lb;
  bool abba = false, abbb = false;
  // A sum of at most 11 leaves room for the underscore.
  if (la + lb < 12) {
  } else if (la < 6) {
    // For example, la 4 and lb 10 give limb 7, and 4 + 1 + 7 fills the 12 characters exactly.
    limb = 11 - la;
    abbb = true;
  } else if (lb < 6) {
    lima = 11 - lb;
    abba = true;
  } else {
    lima = 6;
    limb = 5;
    abba = abbb = true;
  }

  distinct = true;
  // The names made so far, in upper case, for the search of a repeat (the
  // same outcome as comparing each new name with all earlier ones).
  std::unordered_set<std::string> made;
  made.reserve(static_cast<size_t>(std::max(0, size1)) * std::max(0, size2));
  int32_t k = 0;
  for (int32_t j = 1; j <= size2; ++j) {
    const std::string pb = part(b[static_cast<size_t>(j - 1)], abbb, name2.first(), j, limb);
    for (int32_t i = 1; i <= size1; ++i) {
      ++k;
      const std::string pa = part(a[static_cast<size_t>(i - 1)], abba, name1.first(), i, lima);
      const std::string product = pa + "_" + pb;
      // Whole names can repeat too: "a" with "b_c" and "a_b" with "c" both give "a_b_c". Only the
      // first repeat is reported, because a false distinct skips the later insertions; without a
      // repeat, el1, el2, pos1 and pos2 stay untouched.
      if (distinct && !made.insert(upper(product)).second) {
        distinct = false;
        el1.assign(a[static_cast<size_t>(i - 1)]);
        el2.assign(b[static_cast<size_t>(j - 1)]);
        pos1 = i;
        pos2 = j;
        // The search is over, so its memory is released while the remaining names are still
        // stored.
        std::unordered_set<std::string>().swap(made);
      }
      if (unit == 0) {
        STEL(startp + k - 1).assign(product);
      } else {
        Text<12> rec(product);
        ZPPTRC(unit, startp + k - 1, rec, err);
        if (failed(err, kWho)) return;
      }
    }
  }
}

}  // namespace qm
