// Times the preparation of one solve (ZVPRS) with two subtotals on the
// columns and rows of the condensed system of the instance generator's data
// bases: a later solve of a step (letters, shock vector, LHS map, cleared
// right-hand sides, needed flags, the shock and subtotal work files read
// again) and the first solve of pass 1 with three multi-step solutions.
// Counts the allocations made while it runs (there must be none).
//
//   step_preparation_bench [case ...]     default: bench-m bench-l
//
// The closure: every third condensed variable exogenous, every second of
// those shocked whole, the others of them partly (odd components); the
// subtotals sum over the shocked variables of even and of odd position.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "closure/step_preparation.hpp"
#include "file_output.hpp"
#include "files/blocked_records.hpp"
#include "files/record_layout.hpp"
#include "model/catalogue.hpp"
#include "synthetic_data.hpp"

namespace {
// Measures ZVPRS on generated cases and prints a table row for each. make_case derives the sizes
// and the closure from the catalogue and a generated data base; main writes shocks and subtotals
// to two work files, allocates the arrays, fills one argument block and calls ZVPRS through the
// same lambda for both kinds of solve. The replaced operator new counts in this variable, and its
// growth over the timed calls is the last column. Set-up and one untimed call come before the
// count is read, so their allocations stay out of it.
int64_t g_allocations = 0;
}  // namespace

// Replaces the global operator, so allocations by standard containers count too. malloc(0) may
// return null, which would look like a failure here, so a request for 0 bytes asks for 1. As the
// memory comes from malloc, both deletes use free.
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace qm;

namespace {

using Clock = std::chrono::steady_clock;

// Returns the shortest of n runs in milliseconds. n must be at least 1; with 0 the start value
// 1e300 comes back.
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

// exoc, endc and shkc hold one count per condensed variable. The lists hold component numbers from
// 1, just for variables taken in part; a count equal to the size means the whole variable and has
// no list entries. A variable is exogenous or endogenous as a whole here, so exol stays empty
// until main pads it.
struct Case {
  std::vector<int32_t> sizes, exoc, endc, shkc, exol, shkl;
  std::vector<char> types, vcst;
  CharArray names{15, {1}};
  int32_t ncol = 0, nrow = 0;
  std::vector<std::vector<int32_t>> subc;  // per subtotal: counts
  std::vector<std::vector<int32_t>> subl;  // and list
  std::vector<float> shocks;
};

bool make_case(const std::string& name, Case& k) {
  instance::CaseDef c;
  instance::DataBase db;
  if (!instance::preset_case(name, c) || !instance::generate(c, db).empty()) return false;
  // The product of the set sizes, so 3 and 4 give 12; without sets the result is 1.
  auto comps = [&](const std::vector<int32_t>& sets) {
    int64_t n = 1;
    for (int32_t s : sets) n *= db.size[static_cast<size_t>(s)];
    return static_cast<int32_t>(n);
  };
  for (const catalogue::Variable& v : catalogue::variables()) {
    // vcst covers the whole catalogue, sizes and types only the condensed variables, so NUMVC and
    // NVAR can differ.
    k.vcst.push_back(v.status);
    if (v.status != 'c') continue;
    k.sizes.push_back(comps(v.sets));
    k.types.push_back(v.type == 'p' ? 'p' : 'c');
  }
  for (const catalogue::Equation& e : catalogue::equations())
    if (e.status == 'c') k.nrow += comps(e.sets);
  const int32_t nv = static_cast<int32_t>(k.sizes.size());
  k.names.allocate(15, {nv});
  k.subc.assign(2, std::vector<int32_t>(static_cast<size_t>(nv), 0));
  k.subl.assign(2, {});
  for (int32_t v = 0; v < nv; ++v) {
    const int32_t s = k.sizes[static_cast<size_t>(v)];
    k.names(v + 1).assign("v" + std::to_string(v + 1));
    k.ncol += s;
    // v counts from 0: variables 0 and 6 are shocked whole, 3 and 9 in part, 1 and 2 are
    // endogenous.
    const bool exo = v % 3 == 0;
    k.exoc.push_back(exo ? s : 0);
    k.endc.push_back(exo ? 0 : s);
    int32_t shocked = 0;
    if (exo && v % 2 == 0) {
      shocked = s;
    } else if (exo) {
      // For s = 5 the list gets 1, 3 and 5, and shocked is 3.
      for (int32_t j = 1; j <= s; j += 2) k.shkl.push_back(j);
      shocked = (s + 1) / 2;
      // With s = 1 the odd components are the whole variable, so its entry is taken off again:
      // whole variables have none.
      if (shocked == s) k.shkl.resize(k.shkl.size() - static_cast<size_t>(shocked));
    }
    k.shkc.push_back(shocked);
    // The values run from 1 to 7 and start again, so no shock is zero.
    for (int32_t j = 0; j < shocked; ++j) k.shocks.push_back(1.0f + static_cast<float>(j % 7));
    if (shocked > 0) {
      // t is 0 for v = 0, 6, 12 and 1 for v = 3, 9, 15. The first group is shocked whole, so
      // subl[0] stays empty and its subtotal is written with list length 0.
      const size_t t = static_cast<size_t>((v / 3) % 2);
      k.subc[t][static_cast<size_t>(v)] = shocked;
      if (shocked < s)
        for (int32_t j = 1; j <= s; j += 2) k.subl[t].push_back(j);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ErrText err;
  instance::output_setup(err);
  std::vector<std::string> cases(argv + 1, argv + argc);
  if (cases.empty()) cases = {"bench-m", "bench-l"};
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm_prep_bench";
  std::filesystem::create_directories(dir);
  std::printf("| case | columns | rows | later solve (ms) | ns per column and solution column | "
              "first solve, 3 solutions (ms) | allocations |\n|---|---|---|---|---|---|---|\n");
  for (const std::string& name : cases) {
    Case k;
    if (!make_case(name, k)) {
      std::printf("%s: cannot set up\n", name.c_str());
      return 1;
    }
    const int32_t swk = 91, sbt = 92;
    records::open(swk, (dir / "b.swk").string(), unitio::Access::create);
    records::open(sbt, (dir / "b.sbt").string(), unitio::Access::create);
    const int32_t nv = static_cast<int32_t>(k.sizes.size());
    const int32_t tsh = static_cast<int32_t>(k.shocks.size());
    records::write(swk, "SHOC", 4);
    WR1R1B(swk, tsh, k.shocks.data(), 1, tsh, 8000, "    ", err);
    for (int32_t s = 1; s <= 2; ++s) {
      const Text<77> d("subtotal " + std::to_string(s));
      const int32_t t = static_cast<int32_t>(k.subl[static_cast<size_t>(s - 1)].size());
      records::write(sbt, {{"    ", 4}, {&s, 4}});
      records::write(sbt, {{"    ", 4}, {d.data(), 77}});
      records::write(sbt, {{"    ", 4}, {&t, 4}});
      WR1I1B(sbt, nv, k.subc[static_cast<size_t>(s - 1)].data(), 1, nv, 8000, "    ", err);
      WR1I1B(sbt, std::max(t, 1), k.subl[static_cast<size_t>(s - 1)].data(), 1, t, 8000, "    ",
             err);
    }
    // The lists are passed as views of one common length, so exol and shkl are padded with zeros
    // to the longest; the 1 keeps the length above zero when all are empty.
    const int32_t mmlist = static_cast<int32_t>(std::max<size_t>(
        {k.shkl.size(), k.subl[0].size(), k.subl[1].size(), k.exol.size(), size_t{1}}));
    k.exol.resize(static_cast<size_t>(mmlist), 0);
    k.shkl.resize(static_cast<size_t>(mmlist), 0);
    Array<float> shock{{std::max(tsh, 1)}}, x1{{k.ncol}}, x2{{k.ncol}}, x3{{k.ncol}};
    // The bounds 0 to 2 give one column more than the two subtotals, and the last bound of mstsol
    // matches NMSOL = 3 below.
    Array<float> cumcol{{1, k.nrow}, {0, 2}}, mstsol{{1, k.nrow}, {0, 2}, {1, 3}};
    Array<char> shenv{{1, k.ncol}, {0, 2}}, needed{{static_cast<int64_t>(k.vcst.size())}};
    Array<int32_t> lhsmap{{k.ncol}}, sblist{{mmlist}}, subcounts{{nv}};
    int32_t mstsl[3] = {2, 4, 6}, debg[200] = {}, tshock = 0, tsubli = 0;
    Text<77> desc;
    // The block holds views and pointers to locals of this loop pass, which must outlive the calls
    // of run.
    StepPrepArgs a;
    a.NROW = k.nrow;
    a.NCOL = k.ncol;
    a.swkunit = swk;
    a.nsteps = 2;
    a.MSTSL = Arr<const int32_t>(mstsl, 3);
    a.METHOD = "euler";
    a.NVAR = nv;
    a.sizes = Arr<const int32_t>(k.sizes.data(), nv);
    a.types = Arr<const char>(k.types.data(), nv);
    a.names = &k.names;
    a.MMLIST = mmlist;
    a.exocounts = Arr<const int32_t>(k.exoc.data(), nv);
    a.EXLST = Arr<const int32_t>(k.exol.data(), mmlist);
    a.endcounts = Arr<const int32_t>(k.endc.data(), nv);
    a.shkcounts = Arr<const int32_t>(k.shkc.data(), nv);
    a.SHLST = Arr<const int32_t>(k.shkl.data(), mmlist);
    a.MMSHK = std::max(tsh, 1);
    a.TSHOCK = &tshock;
    a.SHOCK = shock.view();
    a.MMNROW = k.nrow;
    a.CUMCOL = cumcol.view();
    a.MBNCOL = k.nrow;
    a.MSTSOL = mstsol.view();
    a.MMNCOL = k.ncol;
    a.SHENV = shenv.view();
    a.XSHOCK = x1.view();
    a.LHSMAP = lhsmap.view();
    a.XSHOC2 = x2.view();
    a.XSHOC3 = x3.view();
    a.NUMVC = static_cast<int32_t>(k.vcst.size());
    a.VCST = Arr<const char>(k.vcst.data(), a.NUMVC);
    a.needed = needed.view();
    a.DEBG = Arr<const int32_t>(debg, 200);
    a.MMSBT = 2;
    a.NSUBTO = 2;
    a.sbtunit = sbt;
    a.SBLIST = sblist.view();
    a.subcounts = subcounts.view();
    a.desc = desc.ref();
    a.TSUBLI = &tsubli;
    a.reduced = 1;
    auto run = [&] {
      ZVPRS(a, err);
      if (isfatal(err)) {
        std::printf("%s: %s\n", name.c_str(), err.trimmed().c_str());
        std::exit(1);
      }
    };
    // This first call is neither timed nor counted, so one-time work in it does not enter the
    // figures.
    a.solve = a.step = 2;
    run();
    const int64_t before = g_allocations;
    const double later = best_of(5, run);
    // The same block is used again with only solve, step and NMSOL changed.
    a.solve = a.step = 1;
    a.NMSOL = 3;
    const double first = best_of(5, run);
    // Read before the printing, so the figure covers just the ten timed calls.
    const int64_t allocs = g_allocations - before;
    // The factor 1e6 turns ms into ns, shared over three solution columns: 0.3 ms with 100000
    // columns gives 1.00.
    std::printf("| %s | %d | %d | %.3f | %.2f | %.3f | %lld |\n", name.c_str(), k.ncol, k.nrow,
                later, later * 1e6 / (3.0 * k.ncol), first, static_cast<long long>(allocs));
    records::close(swk, true);
    records::close(sbt, true);
  }
  return 0;
}
