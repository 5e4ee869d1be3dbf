// Times one sweep of the statement groups 2 to 5 (M00002 .. M00005, the
// executor statements passed over) on the instance generator's data bases,
// and the heaviest formula routines alone; counts the allocations made
// while the formulas run (there must be none).
//
//   formula_sweep_bench [case ...]     default: bench-m bench-l bench-xl
//
// Prints one table row per case (times in milliseconds, best of five).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "model/coefficient_storage.hpp"
#include "model/formulas/formulas.hpp"
#include "model/formulas/sweep.hpp"
#include "model/generated/model_arrays.hpp"
#include "model/shared_tables.hpp"
#include "synthetic_data.hpp"

namespace {
// Raised by the replaced operator new below; main takes the difference across the five timed
// sweeps.
int64_t g_allocations = 0;
}  // namespace

// Replaces the global operator, which the default array form also calls. Zero bytes become one,
// since a null from malloc(0) would be mistaken for exhausted memory.
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// Both forms return to free what malloc gave, so they must change together with operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace qm;

namespace {

using Clock = std::chrono::steady_clock;

// Gives the shortest of n runs in milliseconds; n must be at least 1, or the starting value 1e300
// comes back.
template <class F>
double best_of(int n, F f) {
  double best = 1e300;
  for (int k = 0; k < n; ++k) {
    const auto t = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t).count());
  }
  return best;
}

// A group's formulas and ZERODIVIDE statements, its executor statements
// passed over (the data are set up in memory; no statement file).
void formulas_of(CChr group, std::span<const GroupStep> steps, SweepContext& ctx, Chr err) {
  // Each step is passed on as a span of one, which allows executor steps to be dropped anywhere in
  // the group.
  for (const GroupStep& s : steps) {
    if (s.kind == GroupStep::executor) continue;
    run_group(group, std::span<const GroupStep>(&s, 1), ctx, err);
    if (isfatal(err)) return;
  }
}
// These four wrappers share one signature, so the sweep in main can loop over them as function
// pointers.
void G2(SweepContext& ctx, Chr err) { formulas_of("M00002", group02_steps(), ctx, err); }
void G3(SweepContext& ctx, Chr err) { formulas_of("M00003", group03_steps(), ctx, err); }
void G4(SweepContext& ctx, Chr err) { formulas_of("M00004", group04_steps(), ctx, err); }
void G5(SweepContext& ctx, Chr err) { formulas_of("M00005", group05_steps(), ctx, err); }

bool set_up(const std::string& name, Chr err) {
  instance::CaseDef c;
  instance::DataBase db;
  if (!instance::preset_case(name, c) || !instance::generate(c, db).empty()) return false;
  // Clears what the previous case left, because all cases run in one process.
  reset_coefficient_tables();
  reset_shared_tables();
  int32_t nmap = 0;
  for (int32_t s = 1; s <= 10; ++s) nmap += static_cast<int32_t>(db.map[static_cast<size_t>(s)].size());
  ALLST("p", 10, err);
  ALLSS("p", 10, err);
  ALLIG(600, err);
  ALLSSM("p", std::max(1, nmap), err);
  if (isfatal(err)) return false;
  // The sizes must be known before SSAL1C is called with them.
  for (int32_t s = 1; s <= 10; ++s) JVINC5::SSZ(s) = db.size[static_cast<size_t>(s)];
  int32_t next = 1;
  for (int32_t s = 1; s <= 10; ++s) {
    // The maps are stored one after another, each start being the next free position: lengths 2, 0
    // and 4 give the starts 1, 3 and 3.
    JVINC5::SSMPST(s) = next;
    for (int32_t p : db.map[static_cast<size_t>(s)]) JVINC6::SSMP(next++) = p;
  }
  for (int32_t n = 1; n <= JVINC5::MMNIG; ++n) JVINC5::DOIG(n).assign("y");
  for (int32_t c = 1; c <= 137; ++c) SSAL1C(c, JVINC5::MMNST, JVINC5::SSZ, err);
  if (isfatal(err)) return false;
  for (int32_t c = 1; c <= 34; ++c) {
    const std::vector<float>& v = db.values[static_cast<size_t>(c)];
    // The table of coefficients counts from 0 and the generated values from 1. Empty value lists
    // are skipped, and an array is copied only if its length matches.
    const auto& st = model_arrays::kCoefficients[c - 1];
    if (v.empty()) continue;
    if (st.scalar != nullptr) {
      *st.scalar = v[0];
    } else if (st.array->size() == static_cast<int64_t>(v.size())) {
      std::copy(v.begin(), v.end(), st.array->data());
    }
  }
  std::printf("%-9s sets 1..10:", name.c_str());
  for (int32_t s = 1; s <= 10; ++s) std::printf(" %d", JVINC5::SSZ(s));
  std::printf("\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ErrText err;
  instance::output_setup(err);
  std::vector<std::string> cases(argv + 1, argv + argc);
  if (cases.empty()) cases = {"bench-m", "bench-l", "bench-xl"};
  std::vector<std::string> rows;
  for (const std::string& name : cases) {
    if (!set_up(name, err)) {
      std::printf("%s: cannot set up (%s)\n", name.c_str(), err.trimmed().c_str());
      return 1;
    }
    SweepContext ctx;
    // A fatal error inside a sweep ends the program at once, so a time is never reported for a
    // sweep that broke off.
    auto sweep = [&] {
      for (auto g : {G2, G3, G4, G5}) {
        g(ctx, err);
        if (isfatal(err)) {
          std::printf("%s: %s\n", name.c_str(), err.trimmed().c_str());
          std::exit(1);
        }
      }
    };
    // The first sweep is neither timed nor counted, which keeps first-use allocations and cold
    // caches out of the figures.
    sweep();  // warm
    const int64_t before = g_allocations;
    const double all = best_of(5, sweep);
    const int64_t allocs = g_allocations - before;
    // The single routines are timed after the sweeps and so work on the data these have left.
    const auto t = current_set_tables();
    const double s46 = best_of(5, [&] { S00046(t, false, 'y', 0.0f, 0.0f, err); });
    const double s53 = best_of(5, [&] { S00053(t, 'y', err); });
    const double s42 = best_of(5, [&] { S00042(t, false, 'y', 0.0f, 0.0f, err); });
    const double s48 = best_of(5, [&] { S00048(t, false, 'y', 0.0f, 0.0f, err); });
    // Held as doubles so that the products of four sizes below cannot overflow 32 bits: sizes 400
    // and 200 already give 400 * 200 * 200 * 200 = 3.2e9.
    const double n1 = JVINC5::SSZ(1), n2 = JVINC5::SSZ(2), n5 = JVINC5::SSZ(5), n6 = JVINC5::SSZ(6);
    char line[400];
    // Each time is divided by the product of the four set sizes given for its routine. For S00046
    // with n1 = 10 and n2 = 20 that is 20000 terms, so 0.05 ms is 2.5 ns per term.
    std::snprintf(line, sizeof line,
                  "| %s | %.2f | %.3f (%.2f ns/op) | %.3f (%.2f) | %.3f (%.2f) | %.3f (%.2f) | %lld |",
                  name.c_str(), all, s46, 1e6 * s46 / (n2 * n1 * n1 * n1), s53,
                  1e6 * s53 / (n2 * n2 * n1 * n2), s42, 1e6 * s42 / (n6 * n5 * n1 * n6), s48,
                  1e6 * s48 / (n6 * n5 * n1 * n5), static_cast<long long>(allocs));
    // Rows are kept until the end, so that the table is not broken up by the lines set_up prints.
    rows.emplace_back(line);
  }
  std::printf("\n| case | sweep of groups 2-5 (ms) | S00046 ms (ns per term) | S00053 | S00042 | S00048 | allocations in 5 sweeps |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const std::string& r : rows) std::printf("%s\n", r.c_str());
  return 0;
}
