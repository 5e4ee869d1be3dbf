// The coefficient and variable plans and the memory report (see
// memory_plan.hpp).
#include "data/memory_plan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {
namespace {

constexpr int32_t kMaxArgs = 7;

bool too_large(int64_t total) { return total > std::numeric_limits<int32_t>::max(); }

// An assertion that 1 <= value <= limit (64-bit value).
bool in_range(int64_t value, int32_t limit, CChr code, CChr who, Chr err) {
  // One upper-bound assertion has to catch both ends, so a value below 1 becomes limit + 1:
  // position 0 in a list of 50 is tested as 51 and fails.
  const int32_t v = value < 1 ? limit + 1 : static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
  TSTLEI(v < 1 ? INT32_MAX : v, limit, code, err);
  return !failed(err, who);
}

// The size of object i over its list (product of SSZ, 1 without
// arguments), each argument's size given to dims when it is not null;
// -1 after a failure.
int64_t object_size(int32_t i, const Array<int32_t>& counts, const Array<int32_t>& starts,
                    int32_t listlen, const Array<int32_t>& list, int32_t MMNST,
                    const Array<int32_t>& SSZ, Array<int32_t>* dims, CChr who, Chr err) {
  int64_t size = 1;
  const int32_t n = counts(i);
  if (n < 0 || n > kMaxArgs) {
    // A negative count is reported as 8, since it would pass a plain test against 7.
    TSTLEI(n < 0 ? kMaxArgs + 1 : n, kMaxArgs, "E 1 120", err);
    failed(err, who);
    return -1;
  }
  for (int32_t k = 1; k <= n; ++k) {
    // Added in 64 bits, so a large start cannot wrap round to a position that looks valid.
    const int64_t at = int64_t{starts(i)} + k - 1;
    if (!in_range(at, listlen, "E 1 120", who, err)) return -1;
    const int32_t s = list(static_cast<int32_t>(at));
    if (!in_range(s, MMNST, "E 1 130", who, err)) return -1;
    // The size is stored as it stands, even when negative, whereas the product takes a negative
    // size as 0: sizes 4 and -1 give dims 4 and -1 but size 0.
    if (dims != nullptr) (*dims)(i, k) = SSZ(s);
    size *= std::max(SSZ(s), 0);
    size = std::min<int64_t>(size, int64_t{1} << 40);
  }
  return size;
}

// The whole trimmed text must be the one letter and case counts, so "B" does not match 'b'.
bool letter_is(const CharArray& a, int32_t i, char c) {
  const std::string t = a(i).trimmed();
  return t.size() == 1 && t[0] == c;
}

bool known_kind(CChr kind) {
  const std::string k = kind.trimmed();
  return k == "zv" || k == "jv";
}

}  // namespace

// Coefficients are placed in number order, with one running total per memory: sizes 6 real, 4
// integer and 5 real get positions 1, 1 and 7, leaving TPRCM 11 and TPICM 4. planned is set before
// any check, so err alone tells whether the plan is complete.
void ZVAPR1(CChr /*kind*/, bool /*prelim*/, bool& planned, bool plan, int32_t& TPRCM,
            int32_t& TPICM, bool subsets, int32_t inuse, int32_t /*MMNSS*/, int32_t NUMSS,
            Array<int32_t>& SSMPST, int32_t capcoef, int32_t ncoef, Array<int32_t>& CSPS,
            const Array<int32_t>& CNIN, const Array<int32_t>& CSTNST, const CharArray& CSTP,
            Array<int32_t>& CSDM, int32_t capcstn, const Array<int32_t>& CSTN, int32_t MMNST,
            int32_t NUMST, const Array<int32_t>& SSZ, Array<int32_t>& SZUB, Chr err) {
  static constexpr const char* kWho = "ZVAPR1";
  planned = true;
  if (plan) {
    TPRCM = 0;
    TPICM = 0;
    if (ncoef > 0 && !in_range(ncoef, capcoef, "E 1 110", kWho, err)) return;
    int64_t real = 0, integer = 0;
    for (int32_t c = 1; c <= ncoef; ++c) {
      // Sized before the -1 test, because CSDM is also filled for coefficients that take no room.
      const int64_t size = object_size(c, CNIN, CSTNST, capcstn, CSTN, MMNST, SSZ, &CSDM, kWho, err);
      if (size < 0) return;
      if (CSPS(c) == -1) {
        // The mark is used up here: a second planning call on the same CSPS would find 0 and give
        // the coefficient room.
        CSPS(c) = 0;
        continue;
      }
      int64_t* total = nullptr;
      if (letter_is(CSTP, c, 'r')) total = &real;
      if (letter_is(CSTP, c, 'i')) total = &integer;
      if (total == nullptr) return internal_error("E-Unexpected CSTP", kWho, err);
      if (too_large(*total + size)) return error_return("E-Memory total too large", kWho, err);
      CSPS(c) = static_cast<int32_t>(*total + 1);
      *total += size;
      // Updated inside the loop, so an error at a later coefficient leaves totals that cover those
      // already placed.
      TPRCM = static_cast<int32_t>(real);
      TPICM = static_cast<int32_t>(integer);
    }
    if (NUMST > 0 && !in_range(NUMST, MMNST, "E 1 130", kWho, err)) return;
    for (int32_t s = 1; s <= NUMST; ++s) SZUB(s) = SSZ(s);
  }
  if (subsets) {
    if (!in_range(int64_t{NUMSS} + 1, static_cast<int32_t>(SSMPST.size()), "E 1 140", kWho, err))
      return;
    SSMPST(NUMSS + 1) = inuse + 1;
  }
}

// The sums are kept in locals and reach rows, cols and largest after the last check, so an error
// leaves those three as they were; VCDM may by then be partly filled.
void ZVAPR2(CChr /*kind*/, bool /*prelim*/, bool& planned, bool plan, int32_t capvar,
            int32_t nvar, const Array<int32_t>& VNIN, const Array<int32_t>& VSTNST,
            Array<int32_t>& VCDM, const CharArray& VCST, int32_t capvstn,
            const Array<int32_t>& VSTN, int32_t MMNST, const Array<int32_t>& SSZ, int32_t capeq,
            int32_t neq, const Array<int32_t>& ENIN, const Array<int32_t>& ESTNST,
            const CharArray& EQST, int32_t capestn, const Array<int32_t>& ESTN, bool eqswitch,
            int32_t& rows, int32_t& cols, int32_t& largest, Chr err) {
  static constexpr const char* kWho = "ZVAPR2";
  planned = true;
  if (!plan || !eqswitch) return;
  if (nvar > 0 && !in_range(nvar, capvar, "E 1 110", kWho, err)) return;
  if (neq > 0 && !in_range(neq, capeq, "E 1 110", kWho, err)) return;
  int64_t ncol = 0, nrow = 0, big = 1;
  for (int32_t v = 1; v <= nvar; ++v) {
    const int64_t size = object_size(v, VNIN, VSTNST, capvstn, VSTN, MMNST, SSZ, &VCDM, kWho, err);
    if (size < 0) return;
    // Status "c" counts towards the columns and the largest size, "b" towards the largest size
    // alone: a "c" of 5 and a "b" of 8 give cols 5 and largest 8.
    if (letter_is(VCST, v, 'c')) ncol += size;
    if (letter_is(VCST, v, 'c') || letter_is(VCST, v, 'b')) big = std::max(big, size);
  }
  for (int32_t e = 1; e <= neq; ++e) {
    const int64_t size = object_size(e, ENIN, ESTNST, capestn, ESTN, MMNST, SSZ, nullptr, kWho, err);
    if (size < 0) return;
    if (letter_is(EQST, e, 'c')) nrow += size;
  }
  if (too_large(ncol) || too_large(nrow) || too_large(big))
    return error_return("E-Memory total too large", kWho, err);
  rows = static_cast<int32_t>(nrow);
  cols = static_cast<int32_t>(ncol);
  largest = static_cast<int32_t>(big);
}

// width follows the branch taken, because it also sets how many asterisks replace a figure that
// does not fit. NaN fails both comparisons and ends as ten asterisks.
std::string memory_figure(float mb) {
  char b[64];
  int width = 10;
  if (mb < 10.0f) {
    width = 5;
    std::snprintf(b, sizeof b, "%5.2f", static_cast<double>(mb));
  } else {
    std::snprintf(b, sizeof b, "%6.1f", static_cast<double>(mb));
    // Just below 9999.99 the one decimal may round up to 10000.0, which
    // does not fit six characters: such a figure takes the wide field
    // instead of printing as asterisks.
    if (mb < 9999.99f && std::strlen(b) <= 6) {
      width = 6;
    } else {
      std::snprintf(b, sizeof b, "%10.1f", static_cast<double>(mb));
    }
  }
  std::string s = b;
  // A figure wider than its field shows as asterisks, as a formatted write
  // of a fixed field does.
  if (static_cast<int>(s.size()) > width || !std::isfinite(mb)) s.assign(static_cast<size_t>(width), '*');
  return s;
}

// r and i count values and c counts bytes; bi and br turn the first two into bytes at the end. The
// terms are added in single precision, where regrouping can change the rounding, so merging the
// separate additions may alter the estimate.
void ZVMEM1(const SimulationMemoryInputs& in, CChr kind, Arr<const int32_t> /*DEBG*/,
            int64_t& bytes, Chr err) {
  static constexpr const char* kWho = "ZVMEM1";
  if (!known_kind(kind)) return internal_error("E-Unexpected CALLER", kWho, err);
  int32_t br = 0, bi = 0;
  KQBNF1("chprl", br, err);
  if (failed(err, kWho)) return;
  KQBNF1("chpi", bi, err);
  if (failed(err, kWho)) return;
  // The three accumulators are single precision, as the estimate always was.
  const float k = static_cast<float>(in.NSUBTO) + 1.0f;
  const float ncol = static_cast<float>(in.NCOL), nrow = static_cast<float>(in.NROW);
  const float maxv = static_cast<float>(in.MAXV), ncb = static_cast<float>(in.NCB);
  float r = static_cast<float>(in.TPRCM);
  float i = static_cast<float>(in.TPICM);
  float c = 0.0f;
  if (in.eqswitch) {
    i += 2.0f * ncol;
    // k is the number of solution columns: NSUBTO 2 makes it 3, and 100 condensed columns then add
    // 200 + 300 real values.
    r += 2.0f * ncol + k * ncol;
    c += 5.0f * ncol;
    i += 10.0f * nrow;
    r += 8.0f * nrow + k * nrow;
    i += 3.0f * maxv;
    r += maxv;
    i += 5.0f * ncol;
  }
  const bool sim = in.multistep || in.shocks;
  if (sim) r += ncol - nrow + maxv + 1.0f;
  if (in.multistep) r += static_cast<float>(in.TPUCM);
  if (sim) {
    r += static_cast<float>(in.XSMRES);
    // The results count twice for "zv" and once for "jv".
    if (kind.trimmed() == "zv") r += static_cast<float>(in.XSMRES);
    r += static_cast<float>(in.RDR);
    i += static_cast<float>(in.RDI);
    r += 11.0f * ncb + 4.0f * ncb * k;
    i += 2.0f * ncb;
    c += 4.0f * ncb;
    // The larger of the two is added, not both: NROW 100 and NRB 700 add 700, not 1200.
    r += std::max(5.0f * nrow, static_cast<float>(in.NRB));
  }
  const std::string method = in.method.trimmed();
  if ((method == "gragg" || method == "midpt") && in.multistep) r += static_cast<float>(in.NDW);
  const float total = static_cast<float>(bi) * i + static_cast<float>(br) * r + c;
  // The cap lies below the int64_t maximum of about 9.22e18, because converting a float beyond
  // that range is undefined. bytes is set before the message, so a printing error does not lose
  // it.
  bytes = static_cast<int64_t>(std::trunc(std::min(total, 9.0e18f)));
  const float mb = total / 1048576.0f;
  KQTOG("t", 0, R"(\n Memory required for coefficient and sim-related)",
        R"(\n  arrays (ZVMEM1 part) in this program is)", R"(\n   approximately %t MB (megabytes).)",
        memory_figure(mb), " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, kWho)) return;
  if (in.equations) {
    KQTO("  [This does NOT include memory related to MMNZ,MMNZ1.]", err);
    if (failed(err, kWho)) return;
  }
}

void ZVMEM2(const FixedMemoryCounts& n, CChr kind, Arr<const int32_t> /*DEBG*/, int64_t& bytes,
            Chr err) {
  static constexpr const char* kWho = "ZVMEM2";
  if (!known_kind(kind)) return internal_error("E-Unexpected CALLER", kWho, err);
  int32_t bi = 0, br = 0;
  KQBNF1("chpi", bi, err);
  if (failed(err, kWho)) return;
  KQBNF1("chprl", br, err);
  if (failed(err, kWho)) return;
  int64_t i = 0, c = 0;
  // No real values are counted in this part, so br * r adds nothing to the sum.
  const int64_t r = 0;
  // ints and chars are the room one entry takes, a character counting as one byte: NUMCS 10 gives
  // 160 integers and 960 characters.
  auto add = [&](int64_t items, int64_t ints, int64_t chars) {
    i += items * ints;
    c += items * chars;
  };
  add(n.NCSMV, 1, 0);
  add(int64_t{n.NUMIG} + n.NEXIG, 1, 3);
  add(int64_t{n.NCSRIG} + 2 * int64_t{n.NEXST} + n.NEXWR + n.NEXDS, 1, 0);
  add(int64_t{n.NUMST} + n.NEXST, 8, 104);
  add(int64_t{n.NUMSS} + n.NEXSS, 4, 0);
  add(n.NUMCS, 16, 96);
  add(n.NCSTN, 1, 0);
  add(int64_t{n.NUMWR} + n.NEXWR, 1, 4);
  add(n.NUMRD, 10, 72);
  // The 3 is added whatever the file counts are, so with none there are still 6 integers and 3693
  // characters.
  add(int64_t{n.NUMFL} + n.NEXFL + 3, 2, 1231);
  if (n.equations) {
    add(n.NUMVC, 14, 114);
    add(n.NVSTN, 1, 0);
    add(n.NUMEQ, 4, 102);
    add(n.NESTN, 1, 0);
    add(n.NCVTP, 7, 31);
  }
  if (n.multistep) {
    add(n.NBVTP, 7, 17);
    add(118, 1, 0);
    add(175, 1, 0);
  }
  bytes = bi * i + br * r + c;
  // The message takes a 4-byte integer, so the printed figure stops at 2147483647 while bytes
  // keeps the full value.
  const int32_t shown = static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX));
  KQTO2(R"(\n Memory required for arrays whose size is \n%s)",
        R"(\n  (the ZVMEM2 part) in this program is %i bytes.)",
        "   determined by the ZEPLA file and condensation", " ", shown, 0, err);
  if (failed(err, kWho)) return;
  if (n.equations) {
    KQTO("  [This does NOT include memory related to MMNZ,MMNZ1.]", err);
    if (failed(err, kWho)) return;
  }
}

}  // namespace qm
