// WRMPTX and TXWCAR: set mappings and character arrays in text files.
#include "text/mapping_texts.hpp"

#include <algorithm>
#include <string>

#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"

namespace qm {
namespace {

// Writes set mappings and character arrays as text, starting with the count and type of the data.
// WRMPTX gives each mapped value a line with a comment that tells which element maps to which,
// using element numbers where a set's names are not known. TXWCAR writes a range of strings at a
// fixed length, by separate paths for the terminal and for files. Both check their arguments
// before the first line goes out.
void put_line(int32_t unit, const std::string& text, Chr err) {
  KQTOG("u", unit, "%t", R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
}

// text placed from column `col` (1-based) of line, blanks before it.
void place(std::string& line, size_t col, const std::string& text) {
  // A line that already reaches the column is not cut; the text follows it directly, as after the
  // 11 characters of -2147483648 when col is 11.
  if (line.size() < col - 1) line.resize(col - 1, ' ');
  line += text;
}

}  // namespace

void WRMPTX(CChr wrtp, int32_t unit, CChr name, int32_t icap, const int32_t* icmem,
            int32_t offset, int32_t domain, int32_t codomain, const int32_t* ssz,
            const SetLabels& sets, Chr err) {
  static constexpr const char* kWho = "WRMPTX";
  const bool integers = eq(wrtp, "i");
  if (!integers && !eq(wrtp, "c")) {
    internal_error("E-Unexpected WRTP", kWho, err);
    return;
  }
  if (domain < 1 || domain > sets.nsets || codomain < 1 || codomain > sets.nsets) {
    internal_error("E-Bad set or element number", kWho, err);
    return;
  }
  const int32_t n1 = ssz[domain - 1];
  const int32_t n2 = ssz[codomain - 1];
  // False has two causes: a set of another kind, or names outside the table. The test after the
  // two calls tells them apart and makes the second an error.
  auto named = [&](int32_t s, int32_t n) {
    if (!eq((*sets.kinds)(s), "k")) return false;
    // The set's names must lie in the element-name table.
    return n <= 0 || (sets.firstelem[s - 1] >= 1 && int64_t{sets.firstelem[s - 1]} + n - 1 <= sets.nnames);
  };
  const bool dnames = named(domain, n1);
  const bool cnames = named(codomain, n2);
  if ((!dnames && eq((*sets.kinds)(domain), "k")) || (!cnames && eq((*sets.kinds)(codomain), "k"))) {
    internal_error("E-Bad set or element number", kWho, err);
    return;
  }
  // In this form the codomain names are the data themselves, so element numbers cannot replace
  // them as they can in a comment.
  if (!integers && !cnames) {
    internal_error("E-Unexpected CODESK for WRTP c", kWho, err);
    return;
  }
  // offset counts from zero: offset 10 with 5 elements reads icmem[10] to icmem[14] and needs an
  // icap of at least 15. An empty domain passes and gives just the heading lines.
  if (n1 < 0 || offset < 0 || int64_t{offset} + n1 > icap) {
    internal_error("E-Mapping outside ICMEM", kWho, err);
    return;
  }
  const std::string s1 = std::to_string(n1), s2 = std::to_string(n2);
  const std::string dname = (*sets.setnames)(domain).trimmed();
  const std::string cname = (*sets.setnames)(codomain).trimmed();
  // Neither lookup checks its index, so delem may be called only when dnames holds, and celem only
  // when cnames holds and the value is in range.
  auto delem = [&](int32_t i) { return (*sets.names)(sets.firstelem[domain - 1] + i - 1).str(); };
  auto celem = [&](int32_t v) { return (*sets.names)(sets.firstelem[codomain - 1] + v - 1).str(); };
  const std::string longname = CChr(Text<70>("Mapping " + CChr(name).trimmed() + " from " + dname +
                                             "(" + s1 + ") to " + cname + "(" + s2 + ")"))
                                   .trimmed();
  const std::string outside = "! %% Value not in the required range 1 to " + s2;

  put_line(unit, " " + s1 + (integers ? " integer longname" : " strings length 12 longname"), err);
  if (failed(err, kWho)) return;
  KQTOG("u", unit, R"( "%t" ;)", R"(\x)", R"(\x)", longname, " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, kWho)) return;

  for (int32_t i = 1; i <= n1; ++i) {
    const int32_t v = icmem[offset + i - 1];
    // A value out of range does not stop the write: its number is written as it stands, with a
    // comment giving the allowed range. For an empty codomain that is every value.
    const bool inrange = v >= 1 && v <= n2;
    std::string line;
    if (integers) {
      Text<12> digits;
      int32_t l = 0;
      KQPITC(v, digits, l, err);
      if (failed(err, kWho)) return;
      line = digits.sub(1, l).str();
      std::string c;
      if (!inrange) c = outside;
      else if (!dnames && !cnames)
        c = "! Element number " + std::to_string(i) + " of set " + dname + " maps to element number " +
            std::to_string(v) + " of set " + cname;
      else if (dnames && !cnames)
        c = "! " + delem(i) + " maps to element number " + std::to_string(v) + " of set " + cname;
      else if (!dnames)
        c = "! Element number " + std::to_string(i) + " of set " + dname + " maps to " + celem(v);
      else
        c = "! " + delem(i) + " maps to " + celem(v);
      place(line, 11, c);
    } else {
      std::string c;
      if (inrange) {
        line = celem(v);
        c = dnames ? "! " + delem(i) + " maps to " + celem(v)
                   : "! Element number " + std::to_string(i) + " of set " + dname + " maps to " +
                         celem(v);
      } else {
        line = std::to_string(v);
        c = outside;
      }
      place(line, 16, c);
    }
    put_line(unit, line, err);
    if (failed(err, kWho)) return;
  }
}

void TXWCAR(int32_t unit, const CharArray& strings, int32_t cap, int32_t first, int32_t count,
            int32_t length, Chr err) {
  static constexpr const char* kWho = "TXWCAR";
  // Each row requires value <= limit and carries the code for its failure. In the last row, first
  // 95 with count 10 ends at 104 and breaks a cap of 100, while count 6 ends at 100 and passes.
  const struct {
    int64_t value, limit;
    const char* code;
  } checks[] = {{1, length, "E 1 110"},
                {length, strings.len(), "E 1 120"},
                {length, 2048, "E 1 130"},
                {1, first, "E 1 140"},
                {0, count, "E 1 150"},
                {int64_t{first} + count - 1, cap, "E 1 160"}};
  for (const auto& c : checks) {
    const int32_t v = static_cast<int32_t>(std::min<int64_t>(c.value, INT32_MAX));
    const int32_t l = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(c.limit, INT32_MAX), INT32_MIN));
    TSTLEI(v, l, c.code, err);
    if (isfatal(err)) {
      PERETM(kWho, err);
      return;
    }
  }
  // cap is the caller's figure, so the range is also tested against the array's own size. An empty
  // range reads nothing and is exempt.
  if (count > 0 && int64_t{first} + count - 1 > strings.size()) {
    internal_error("E-Strings outside their array", kWho, err);
    return;
  }
  KQTOG("u", unit, R"( %i strings length %i ;)", R"(\x)", R"(\x)", " ", " ", " ", count, length,
        0.0f, 0.0f, err);
  if (failed(err, kWho)) return;
  for (int32_t k = 0; k < count; ++k) {
    const std::string s = strings(static_cast<int64_t>(first) + k).sub(1, length).str();
    if (unit == 0) {
      KQTOG("u", unit, "%s", R"(\x)", R"(\x)", s, " ", " ", 0, 0, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
      continue;
    }
    // In a file the string is written whole, trailing blanks kept (the
    // line writers of the formatter drop them).
    const int32_t status = unitio::write_line(unit, s);
    // The failure comes back as a status and not through err, so it must be turned into an error
    // here.
    if (status != 0) {
      KQWERR(unit, status, err);
      PERETM(kWho, err);
      return;
    }
  }
}

}  // namespace qm
