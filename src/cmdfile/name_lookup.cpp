// The name lookup in a list of names.
#include "cmdfile/name_lookup.hpp"

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr int32_t kMaxNameLen = 200;

// Folds the letters A to Z alone, whatever the locale; other characters must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// When nothing matches, index keeps the value it came with, so callers must test found first.
void GICFD(CChr name, int32_t cap, const char* list, int32_t entrylen, int32_t first,
           int32_t count, bool& found, int32_t& index, Chr err) {
  found = false;
  TSTLEI(1, first, "E 1 110", err);
  if (failed(err, "GICFD")) return;
  // Summed in 64 bits so that a large first and count cannot wrap round and pass the test against
  // cap.
  const int64_t lastwanted = static_cast<int64_t>(first) + count - 1;
  TSTLEI(lastwanted > INT32_MAX ? INT32_MAX : static_cast<int32_t>(lastwanted), cap, "E 1 120",
         err);
  if (failed(err, "GICFD")) return;
  // The range tests come first, so an empty search with first = 0 is still reported.
  if (count < 1) return;
  const int32_t l = ZPSLL(name);
  // Leaves before the length limit is tested: a name of 250 characters sought among entries of 12
  // is simply not found.
  if (l > entrylen) return;
  if (l > kMaxNameLen) {
    KQTO2(R"(\n Must increase parameter MMLEN )", "declared locally in subroutine '%t'.", "GICFD",
          " ", 0, 0, err);
    if (failed(err, "GICFD")) return;
    INCPAR(l, kMaxNameLen, "MMLEN", err);
    if (failed(err, "GICFD")) return;
    return;
  }
  for (int32_t i = first; i <= first + count - 1; ++i) {
    const CChr entry(list + static_cast<int64_t>(i - 1) * entrylen, entrylen);
    bool equal = true;
    for (int32_t k = l + 1; k <= entrylen && equal; ++k) equal = entry.at(k) == ' ';
    if (!equal) continue;
    if (l == 0) {
      found = true;
      index = i;
      return;
    }
    // A blank here means a shorter entry: "LAN" is passed over for "LAND" without comparing
    // letters.
    if (entry.at(l) == ' ') continue;
    for (int32_t k = 1; k <= l && equal; ++k) equal = lower(entry.at(k)) == lower(name.at(k));
    if (equal) {
      found = true;
      index = i;
      return;
    }
  }
}

void GICFD(CChr name, int32_t cap, const CharArray& list, int32_t first, int32_t count,
           bool& found, int32_t& index, Chr err) {
  // The list is never read beyond its own entries, whatever cap says.
  const int32_t have = list.size() < cap ? static_cast<int32_t>(list.size()) : cap;
  GICFD(name, have, list.data(), list.len(), first, count, found, index, err);
}

}  // namespace qm
