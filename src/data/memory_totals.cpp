// Coefficient memory totals and Data Work record counts.
#include "data/memory_totals.hpp"

#include <algorithm>
#include <limits>

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"

namespace qm {

namespace {

// The size of object i (product of its sets' current sizes, 1 without
// arguments) in 64 bits; -1 after a failed assertion.
int64_t object_size(int32_t i, int32_t declared, const Array<int32_t>& counts,
                    const Array<int32_t>& starts, int32_t listlen, const Array<int32_t>& list,
                    int32_t nsets, const Array<int32_t>& SSZ, CChr who, Chr err) {
  TSTLEI(i, declared, "E 1 110", err);
  if (failed(err, who)) return -1;
  int64_t size = 1;
  for (int32_t k = 1; k <= counts(i); ++k) {
    const int64_t at = int64_t{starts(i)} + k - 1;
    // A position below 1 is tested as listlen + 1, so the one upper-bound assertion catches both
    // ends; the set number is treated alike.
    TSTLEI(at < 1 ? listlen + 1 : static_cast<int32_t>(std::min<int64_t>(at, INT32_MAX)), listlen,
           "E 1 120", err);
    if (failed(err, who)) return -1;
    const int32_t s = list(static_cast<int32_t>(at));
    TSTLEI(s < 1 ? nsets + 1 : s, nsets, "E 1 130", err);
    if (failed(err, who)) return -1;
    size *= std::max(SSZ(s), 0);
    size = std::min<int64_t>(size, int64_t{1} << 40);
  }
  return size;
}

bool too_large(int64_t total) { return total > std::numeric_limits<int32_t>::max(); }

}  // namespace

// object_size serves here as a check: once it has passed, size_of reads the list and SSZ with no
// test of its own. With 180 values to a record, sizes 10, 50 and 3 keep argument 1 whole and split
// argument 2 into 3 pieces, so the result is 3 * 3 + 1 = 10.
int32_t ZVCSMR(int32_t coef, int32_t declared, const Array<int32_t>& counts,
               const Array<int32_t>& starts, int32_t listlen, const Array<int32_t>& list,
               int32_t nsets, const Array<int32_t>& SSZ, Chr err) {
  constexpr const char* kWho = "ZVCSMR";
  if (object_size(coef, declared, counts, starts, listlen, list, nsets, SSZ, kWho, err) < 0)
    return 0;
  int32_t mmrdr = 0;
  KQBNF1("mmrdr", mmrdr, err);
  if (failed(err, kWho)) return 0;
  const int64_t cap = mmrdr - 20;
  const int32_t m = counts(coef);
  const auto size_of = [&](int32_t k) {
    return int64_t{std::max(SSZ(list(starts(coef) + k - 1)), 0)};
  };
  int64_t product = 1;
  int32_t whole = 0;
  // After a size of 0 the product stays 0 and the later arguments fit as well, so the division
  // below is not reached with a zero product.
  while (whole < m && product * size_of(whole + 1) <= cap) {
    product *= size_of(whole + 1);
    ++whole;
  }
  if (whole == m) return 2;
  const int64_t fit = cap / product;  // indices of argument whole + 1 in one record
  // Rounded up, because a partly filled record is still a record: 50 indices at 18 per record give
  // 3.
  int64_t pieces = (size_of(whole + 1) + fit - 1) / fit;
  // Clipping after each factor keeps the next product of two 4-byte values within 64 bits. A later
  // size of 0 leaves no pieces, and the result is then 1.
  for (int32_t k = whole + 2; k <= m; ++k) pieces = std::min<int64_t>(pieces * size_of(k), INT32_MAX);
  return static_cast<int32_t>(std::min<int64_t>(pieces + 1, INT32_MAX));
}

// The work goes in stages, and what one has stored in plan stays when a later one fails. The
// totals must be formed before the records are assigned, since they read dwork as a flag, which
// the second pass overwrites with record numbers.
void ZVAPR3(CChr /*kind*/, bool& planned, bool assign, const CoefficientPlanTables& c,
            const VariablePlanTables& v, int32_t nsets, const Array<int32_t>& SSZ,
            const ReadPlanTables& r, bool work, bool buffers, bool shared, int32_t bstart,
            MemoryPlan& plan, Arr<int32_t> DEBG, Chr err) {
  constexpr const char* kWho = "ZVAPR3";
  if (!work) return;
  const auto csize = [&](int32_t i) {
    return object_size(i, c.declared, c.counts, c.starts, c.listlen, c.list, nsets, SSZ, kWho, err);
  };
  const auto vsize = [&](int32_t i) {
    return object_size(i, v.declared, v.counts, v.starts, v.listlen, v.list, nsets, SSZ, kWho, err);
  };

  int64_t real = 0, integer = 0, update = 0, results = 0;
  for (int32_t i = 1; i <= c.n; ++i) {
    const int64_t s = csize(i);
    if (s < 0) return;
    if (c.memflag(i) > 0) {
      const char t = c.type(i).first();
      if (t == 'r') {
        real += s;
      } else if (t == 'i') {
        integer += s;
      } else {
        return internal_error("E-Unexpected CSTP", kWho, err);
      }
    }
    // Update sizes 6, 4 and 9 give 19, or 9 when shared.
    if (c.dwork(i) > 0) update = shared ? std::max(update, s) : update + s;
  }
  for (int32_t i = 1; i <= v.n; ++i) {
    const int64_t s = vsize(i);
    if (s < 0) return;
    const char st = v.status(i).first();
    if (st == 'c' || st == 'b' || st == 'B') results += s;
  }
  const int64_t mem = real + integer + update + results;
  // None of the four parts is negative, so one test of the sum covers each cast below.
  if (too_large(mem)) return error_return("E-Memory total too large", kWho, err);
  plan.TPRCM = static_cast<int32_t>(real);
  plan.TPICM = static_cast<int32_t>(integer);
  plan.TPUCM = static_cast<int32_t>(update);
  plan.XSMRES = static_cast<int32_t>(results);
  plan.TMEM = static_cast<int32_t>(mem);

  if (DEBG(97) != 0) {
    KQTO2(" DRCMEM=%i, DICMEM=%i", R"(\x)", " ", " ", plan.TPRCM, plan.TPICM, err);
    if (failed(err, kWho)) return;
    KQTO2(" DUCMEM=%i, DSMRES=%i", R"(\x)", " ", " ", plan.TPUCM, plan.XSMRES, err);
    if (failed(err, kWho)) return;
    KQTO1(" TMEM=%i", " ", plan.TMEM, err);
    if (failed(err, kWho)) return;
  }
  bool report = false;
  int32_t runit = 0;
  KQRPT(report, runit, err);
  if (failed(err, kWho)) return;
  if (report) {
    const struct {
      const char* text;
      int32_t value;
    } lines[] = {{"TPRCM = %i", plan.TPRCM}, {"TPICM = %i", plan.TPICM}, {"TPUCM = %i", plan.TPUCM},
                 {"XSMRES = %i", plan.XSMRES}, {"TMEM = %i", plan.TMEM}};
    for (const auto& l : lines) {
      KQTOG("f", runit, l.text, R"(\x)", R"(\x)", " ", " ", " ", l.value, 0, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
    }
  }
  if (!assign) return;
  // Set ahead of the loop, so it stays true when a later step fails.
  planned = true;

  // Data Work records, coefficient after coefficient.
  int64_t next = 1, update2 = 0, largest = 0;
  for (int32_t i = 1; i <= c.n; ++i) {
    if (c.dwork(i) == 0) continue;
    if (too_large(next)) return error_return("E-Memory total too large", kWho, err);
    // A coefficient needing 2 records starts at 1 and the next one at 3. Although c is const,
    // dwork is a reference, so the caller's array is changed.
    c.dwork(i) = static_cast<int32_t>(next);
    next += ZVCSMR(i, c.declared, c.counts, c.starts, c.listlen, c.list, nsets, SSZ, err);
    if (failed(err, kWho)) return;
    const int64_t s = csize(i);
    if (s < 0) return;
    update2 = shared ? std::max(update2, s) : update2 + s;
    largest = std::max(largest, s);
  }
  plan.MAXUD = static_cast<int32_t>(std::min<int64_t>(largest, INT32_MAX));
  // The first pass took entries above 0 and this one takes those other than 0, so a negative entry
  // can make the two counts differ and is then stopped here.
  TSTEQI(static_cast<int32_t>(std::min<int64_t>(update2, INT32_MAX)), plan.TPUCM, "E 1 110", err);
  if (failed(err, kWho)) return;

  // Results: condensed and backsolved ("c", "b"), all kept, and "b" after
  // the given start.
  int64_t ncb = 0, all = 0, nb = bstart;
  for (int32_t i = 1; i <= v.n; ++i) {
    const int64_t s = vsize(i);
    if (s < 0) return;
    const char st = v.status(i).first();
    // Sizes 5 for a "c", 3 for a "b" and 2 for a "B", with bstart 1, give NCB 8, XSMRES 10 and NB
    // 4.
    if (st == 'c' || st == 'b') {
      ncb += s;
      all += s;
    } else if (st == 'B') {
      all += s;
    }
    if (st == 'b') nb += s;
  }
  // ncb and all add up variables that the first pass already held to the limit; nb also contains
  // bstart and needs its own test.
  if (too_large(nb)) return error_return("E-Memory total too large", kWho, err);
  plan.NCB = static_cast<int32_t>(ncb);
  plan.XSMRES = static_cast<int32_t>(all);
  plan.NB = static_cast<int32_t>(nb);

  if (!buffers) return;
  int64_t rbuf = 1, ibuf = 1;
  for (int32_t k = 1; k <= r.n; ++k) {
    const int32_t f = r.file(k);
    // A READ without a logical file skips the "y" test and is counted.
    if (f > 0) {
      TSTLEI(f, r.nfiles, "E 1 150", err);
      if (failed(err, kWho)) return;
      if (r.buffered(f).first() != 'y') continue;
    }
    const int32_t co = r.coef(k);
    TSTLEI(co < 1 ? c.n + 1 : co, c.n, "E 1 140", err);
    if (failed(err, kWho)) return;
    const int64_t s = csize(co);
    if (s < 0) return;
    const char t = c.type(co).first();
    if (t == 'r') rbuf = std::max(rbuf, 3 * s);
    if (t == 'i') ibuf = std::max(ibuf, 2 * s);
  }
  if (too_large(rbuf) || too_large(ibuf)) return error_return("E-Memory total too large", kWho, err);
  plan.RDBUF = static_cast<int32_t>(rbuf);
  plan.IDBUF = static_cast<int32_t>(ibuf);
}

}  // namespace qm
