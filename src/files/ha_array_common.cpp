// Shared pieces of the Header Array array writers and readers.
#include "files/ha_array_common.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm::haarray {

bool write_head(int32_t unit, CChr header, CChr type, CChr longname70, int32_t ndim,
                const int32_t* dims, CChr routine, Chr err) {
  // The copies have exactly 2 and 70 characters behind their data pointers, whatever the lengths
  // of the arguments, so the fixed byte counts in the second record cannot read past them.
  Text<2> t(type);
  Text<70> name(longname70);
  int32_t st = records::write(unit, header.data(), header.len());
  if (st == 0) {
    // Written only when the header record succeeded. Its length is 84 + 4 x ndim bytes: a
    // two-dimensional array gives 92. The maximum with 0 keeps a negative ndim from giving a
    // negative byte count; ndim itself is still written as it stands.
    st = records::write(unit, {{"    ", 4},
                               {t.data(), 2},
                               {"FULL", 4},
                               {name.data(), 70},
                               {&ndim, 4},
                               {dims, 4 * static_cast<int64_t>(std::max(ndim, 0))}});
  }
  if (st == 0) return true;
  KQWERR(unit, st, err);
  PERETM(routine, err);
  return false;
}

bool system_header(CChr header, Chr err) {
  bool xx = false;
  ICCHEQ(header.sub(1, 2), "XX", xx, err);
  return xx && header.len() >= 2;
}

bool echo_wanted(Chr err) {
  Text<5> word;
  KQEHA(word, err);
  return eq(word, "on") || eq(word, "local");
}

// The fields lie end to end without terminators: with fields of 12 characters, field 3 starts at
// byte 24. Callers may therefore use the pointer to field i as the start of a run of consecutive
// fields.
char* field(CharArray& a, int64_t i) {
  if (i < 1 || i > a.size()) array_index_fault(1, i, 1, a.size());
  return a.data() + (i - 1) * a.len();
}

const char* field(const CharArray& a, int64_t i) {
  if (i < 1 || i > a.size()) array_index_fault(1, i, 1, a.size());
  return a.data() + (i - 1) * a.len();
}

void check_vector(const CharArray& a, int64_t size) {
  if (size > a.size()) array_index_fault(1, size, 1, a.size());
}

void wrong_type_report(DataKind expected, CChr type, CChr header, Chr err) {
  struct Line {
    DataKind expected, found;
    const char* text;
  };
  static constexpr Line lines[] = {
      {DataKind::character, DataKind::real, R"(\n Expected character data, found real data)"},
      {DataKind::character, DataKind::integer, R"(\n Expected character data, found integer data)"},
      {DataKind::integer, DataKind::real, R"(\n Expected integer data, found real data)"},
      {DataKind::integer, DataKind::character, R"(\n Expected integer data, found character data)"},
      {DataKind::real, DataKind::integer, R"(\n Expected real data, found integer data)"},
      {DataKind::real, DataKind::character, R"(\n Expected real data, found character data)"},
  };
  bool known = true;
  // The real codes share this starting value, so they need no branch of their own; a code outside
  // the known ones clears known instead.
  DataKind found = DataKind::real;
  if (eq(type, "1C")) {
    found = DataKind::character;
  } else if (eq(type, "2I")) {
    found = DataKind::integer;
  } else if (!(eq(type, "2R") || eq(type, "RL") || eq(type, "RE"))) {
    known = false;
  }
  // This general text stays when no table entry matches, which covers an unknown code and also a
  // found kind equal to the expected one.
  const char* text = R"(\n Unexpected data type and storage method)";
  for (const Line& l : lines) {
    if (known && l.expected == expected && l.found == found) text = l.text;
  }
  KQTO(text, err);
  if (isfatal(err)) return;
  KQTO1("  at header '%s'.", header, 0, err);
}

void bad_boxes_report(CChr kind, CChr header, bool overlap, int64_t leftout, int64_t size, Chr err) {
  const std::string k = kind.trimmed();
  // Picks the article by the first letter: "integer matrix" gives "an integer matrix on the file",
  // "real array" gives "a real array on the file".
  const std::string a = !k.empty() && std::string("aeiou").find(k.front()) != std::string::npos ? "an " : "a ";
  const std::string what =
      header.blank() ? a + k + " on the file" : "the " + k + " at header '" + header.trimmed() + "'";
  if (overlap) {
    KQTO2(R"(\n The boxes of %t overlap:)", " a value of it is in two of them.", what, " ", 0, 0, err);
  } else {
    KQTO2(R"(\n The boxes of %t leave)", " %i of its %i values out.", what, " ", clamp32(leftout), clamp32(size),
          err);
  }
}

int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void assert_le(int64_t value, int64_t limit, CChr code, Chr err) {
  if (value <= limit) return;
  TSTLEI(clamp32(value), clamp32(limit), code, err);
  // Clamping can make a false relation look true. With value 3000000000 and limit 2147483647 both
  // arguments become 2147483647, TSTLEI finds nothing wrong, and the failure has to be raised here
  // under the same code.
  if (!isfatal(err)) DCDEV(code, err);  // the clamped values hid the failure
}

void assert_eq(int64_t a, int64_t b, CChr code, Chr err) {
  if (a == b) return;
  TSTEQI(clamp32(a), clamp32(b), code, err);
  // Two different values beyond the 4-byte range clamp to the same number, as 3000000000 and
  // 4000000000 do, so a difference TSTEQI could not see is raised here.
  if (!isfatal(err)) DCDEV(code, err);
}

bool stopped(CChr routine, Chr err) {
  if (!isfatal(err)) return false;
  PERETM(routine, err);
  return true;
}

}  // namespace qm::haarray
