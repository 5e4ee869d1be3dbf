// Times the six equation groups of one step (M00006 .. M00011 over the 185
// general-submatrix records) on the instance generator's data bases after
// the formulas, in reduced mode under the standard closure, against the
// analysis and factorisation of the step's left-hand side with MA48; counts
// the allocations made while the groups run (there must be none).
//
//   equation_groups_bench [case ...]     default: bench-m bench-l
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
#include <unistd.h>
#include <vector>

#include "file_output.hpp"
#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "general_submatrices.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_storage.hpp"
#include "model/equations/M00006.hpp"
#include "model/equations/M00007.hpp"
#include "model/equations/M00008.hpp"
#include "model/equations/M00009.hpp"
#include "model/equations/M00010.hpp"
#include "model/equations/M00011.hpp"
#include "model/formulas/formulas.hpp"
#include "model/formulas/sweep.hpp"
#include "model/generated/model_arrays.hpp"
#include "model/shared_tables.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"
#include "synthetic_data.hpp"

namespace {
// Both replaced allocation operators below feed this one counter, and main reads it before and
// after the timed runs and keeps the difference. Memory taken straight from malloc is not counted.
int64_t g_allocations = 0;
}  // namespace

// This replaces the global operator for the whole program, and the default array form calls it
// too, so the allocations of vectors and strings are counted. A request for zero bytes is raised
// to one because malloc(0) may return null, which would be taken for a failure here.
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// The blocks come from malloc, so both the plain and the sized form have to end in free; leaving
// one of them to the library could pair malloc with another deallocator.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace qm;

namespace {

using Clock = std::chrono::steady_clock;

// Returns the smallest of n times in milliseconds. The callable is taken by value, so a lambda
// must capture by reference for its effects to reach the caller. With n of 0 nothing runs and the
// result stays 1e300.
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

// The result is built from the vector's present pointer and length and owns nothing. After an
// assign or resize that moves the storage it must be made again, as Step::store does.
template <class T>
Arr<T> av(std::vector<T>& v) {
  return Arr<T>(v.data(), static_cast<int64_t>(v.size()));
}

// Hands the steps to run_group one at a time, so that the executor steps between them can be left
// out while the order of the others is kept. The same ctx goes through all the calls, and the
// first fatal error ends the group.
void formulas_of(CChr group, std::span<const GroupStep> steps, SweepContext& ctx, Chr err) {
  for (const GroupStep& s : steps) {
    if (s.kind == GroupStep::executor) continue;
    run_group(group, std::span<const GroupStep>(&s, 1), ctx, err);
    if (isfatal(err)) return;
  }
}

// The case's data in the coefficient tables, then the formulas of groups
// 2 to 5 (as bench/formulas does).
bool set_up(const std::string& name, Chr err) {
  instance::CaseDef c;
  instance::DataBase db;
  if (!instance::preset_case(name, c) || !instance::generate(c, db).empty()) return false;
  // Set-up runs once per case in the same process, so the tables of the case before are cleared
  // before anything is allocated for this one.
  reset_coefficient_tables();
  reset_shared_tables();
  int32_t nmap = 0;
  // The ten maps lie end to end in one table, so its length is the sum of theirs; the allocation
  // below asks for at least one entry even when all of them are empty.
  for (int32_t s = 1; s <= 10; ++s) nmap += static_cast<int32_t>(db.map[static_cast<size_t>(s)].size());
  ALLST("p", 10, err);
  ALLSS("p", 10, err);
  ALLIG(600, err);
  ALLSSM("p", std::max(1, nmap), err);
  if (isfatal(err)) return false;
  // The set sizes have to be in place before SSAL1C, which is given SSZ, and before Step::build,
  // which multiplies them into variable and equation sizes.
  for (int32_t s = 1; s <= 10; ++s) JVINC5::SSZ(s) = db.size[static_cast<size_t>(s)];
  int32_t next = 1;
  for (int32_t s = 1; s <= 10; ++s) {
    // The start of a map is recorded before its entries are written. Maps of lengths 0, 3 and 2
    // get the starts 1, 1 and 4, so an empty map shares its start with the next one.
    JVINC5::SSMPST(s) = next;
    for (int32_t p : db.map[static_cast<size_t>(s)]) JVINC6::SSMP(next++) = p;
  }
  for (int32_t n = 1; n <= JVINC5::MMNIG; ++n) JVINC5::DOIG(n).assign("y");
  for (int32_t k = 1; k <= 137; ++k) SSAL1C(k, JVINC5::MMNST, JVINC5::SSZ, err);
  if (isfatal(err)) return false;
  for (int32_t k = 1; k <= 34; ++k) {
    // The generated values are indexed from 1 and kCoefficients from 0, hence the k - 1 below. A
    // coefficient without generated values keeps what the reset and the allocation left.
    const std::vector<float>& v = db.values[static_cast<size_t>(k)];
    const auto& st = model_arrays::kCoefficients[k - 1];
    if (v.empty()) continue;
    // A coefficient is either a scalar, known by its non-null pointer, or an array. An array is
    // filled only when both lengths agree, which keeps the copy inside the allocated storage.
    if (st.scalar != nullptr) {
      *st.scalar = v[0];
    } else if (st.array->size() == static_cast<int64_t>(v.size())) {
      std::copy(v.begin(), v.end(), st.array->data());
    }
  }
  SweepContext ctx;
  // The groups run in rising order on one context, and each is entered only while err is not
  // fatal.
  formulas_of("M00002", group02_steps(), ctx, err);
  if (!isfatal(err)) formulas_of("M00003", group03_steps(), ctx, err);
  if (!isfatal(err)) formulas_of("M00004", group04_steps(), ctx, err);
  if (!isfatal(err)) formulas_of("M00005", group05_steps(), ctx, err);
  return !isfatal(err);
}

// The number of elements is the product of the set sizes. An empty list gives 1, so a variable or
// equation without sets still takes one column or row.
int32_t size_of(const std::vector<int32_t>& sets) {
  int32_t n = 1;
  for (int32_t s : sets) n *= JVINC5::SSZ(s);
  return n;
}
// Looks up element x, counted from 1, of map m. With a start of 4 and x = 2 it reads SSMP(5).
// There is no range check, so x must not exceed the length of the map.
int32_t map(int32_t m, int32_t x) { return JVINC6::SSMP(JVINC5::SSMPST(m) + x - 1); }

// The tables of the six groups for one step.
struct Step {
  // These vectors and the arrays below own the storage that the views in `a` refer to, so they
  // must live, and stay where they are, as long as `a` is in use.
  std::vector<int32_t> varsz, coloff, rowoff;
  std::vector<char> needed;
  std::vector<float> ent, ea;
  std::vector<int32_t> icn, adr, lrw, er, ec;
  Array<float> xshock, xshoc2, xshoc3, cumcol, mstsol;
  Array<int32_t> lhsmap;
  Array<char> shenv;
  equations::EquationArgs a;
  int32_t nrow = 0, ncol = 0, nendo = 0;

  // Lays out the rows and columns, allocates the work storage and sets the closure. It expects a
  // fresh Step, because nrow and ncol are added up from their initial zeros, and the set sizes
  // must already be loaded.
  void build(int32_t aux, int32_t spill) {
    const auto& vars = catalogue::variables();
    const auto& eqs = catalogue::equations();
    varsz.assign(vars.size(), 0);
    coloff.assign(vars.size(), 0);
    rowoff.assign(eqs.size(), 0);
    // This becomes the largest size among the variables of status 'c' or 'b', and at least 1; the
    // four work vectors below are given this length.
    int32_t mco = 1;
    for (size_t v = 0; v < vars.size(); ++v) {
      varsz[v] = size_of(vars[v].sets);
      // The offset is the number of columns before the variable, so element k sits in column
      // offset + k. Sizes 3, 4 and 2 with statuses c, b, c give the offsets 0, 3, 3 and ncol = 5:
      // the middle variable takes no column.
      coloff[v] = ncol;
      if (vars[v].status == 'c') ncol += varsz[v];
      if (vars[v].status == 'c' || vars[v].status == 'b') mco = std::max(mco, varsz[v]);
    }
    for (size_t e = 0; e < eqs.size(); ++e) {
      rowoff[e] = nrow;
      if (eqs[e].status == 'c') nrow += size_of(eqs[e].sets);
    }
    needed.assign(vars.size(), 'y');
    a.sets = current_set_tables();
    a.nvar = static_cast<int32_t>(vars.size());
    a.neq = static_cast<int32_t>(eqs.size());
    a.VARSZ = Arr<const int32_t>(varsz.data(), a.nvar);
    a.needed = Arr<const char>(needed.data(), a.nvar);
    a.EQROFF = Arr<const int32_t>(rowoff.data(), a.neq);
    a.VCOFF = Arr<const int32_t>(coloff.data(), a.nvar);
    a.MCO = mco;
    ent.assign(static_cast<size_t>(mco), 0.0f);
    icn.assign(static_cast<size_t>(mco), 0);
    adr.assign(static_cast<size_t>(mco), 0);
    lrw.assign(static_cast<size_t>(mco), 0);
    a.ENT = av(ent);
    a.ICN = av(icn);
    a.ADR = av(adr);
    a.LRW = av(lrw);
    a.aux_unit = aux;
    // One entry is enough for the first pass, which only has to find the count; main calls store
    // again with the true number.
    store(1, spill);
    xshock.allocate({ncol});
    xshoc2.allocate({ncol});
    xshoc3.allocate({ncol});
    lhsmap.allocate({ncol});
    // The second dimension runs from 0 to 0, which is why these tables are addressed with a
    // trailing 0, as in shenv(c, 0).
    shenv.allocate({{1, ncol}, {0, 0}});
    cumcol.allocate({{1, nrow}, {0, 0}});
    mstsol.allocate({{1, nrow}, {0, 0}, {1, 3}});
    a.ctx.XSHOCK = xshock.view();
    a.ctx.XSHOC2 = xshoc2.view();
    a.ctx.XSHOC3 = xshoc3.view();
    a.ctx.LHSMAP = lhsmap.view();
    a.ctx.SHENV = shenv.view();
    a.ctx.CUMCOL = cumcol.view();
    a.ctx.MSTSOL = mstsol.view();
    // The closure comes last because it writes through the column offsets into the arrays
    // allocated above.
    close();
  }
  // The views are made after the assigns, since these may move the storage. Calling this again
  // replaces the whole store, and earlier entries are lost.
  void store(int32_t mmnz, int32_t spill) {
    ea.assign(static_cast<size_t>(mmnz), 0.0f);
    er.assign(static_cast<size_t>(mmnz), 0);
    ec.assign(static_cast<size_t>(mmnz), 0);
    a.store = EquationStore{mmnz, av(ea), av(er), av(ec), spill};
  }
  // The standard closure (docs/INSTANCE.md section 11), v059 shocked by 1.
  void close() {
    // Every column starts as 'n' without a shock; the lines below then overwrite the exceptions.
    shenv.fill('n');
    xshock.fill(0.0f);
    // The list holds variable numbers counted from 1, hence v - 1 for the tables. All elements of
    // each listed variable become 'x'.
    for (int32_t v : {33, 115, 116, 117, 92, 93, 118, 81, 90, 91, 82, 77, 80, 112, 114, 79, 78, 59})
      for (int32_t k = 1; k <= varsz[static_cast<size_t>(v - 1)]; ++k) shenv(coloff[static_cast<size_t>(v - 1)] + k, 0) = 'x';
    const int32_t n3 = JVINC5::SSZ(3);
    for (int32_t r = 1; r <= JVINC5::SSZ(1); ++r) {
      // Only some elements of the first variable are set. Its first index runs fastest, so
      // position i for r lies at i + n3 * (r - 1): with n3 = 10, i = 4 and r = 2 that is element
      // 14. Map 5 is applied first and its result is looked up in map 2.
      for (int32_t k = 1; k <= JVINC5::SSZ(6); ++k) shenv(coloff[0] + map(2, map(5, k)) + n3 * (r - 1), 0) = 'x';
      for (int32_t k = 1; k <= JVINC5::SSZ(9); ++k) shenv(coloff[0] + map(6, k) + n3 * (r - 1), 0) = 'x';
    }
    // Variable 59 is also in the list above, so this must follow that loop, or the 's' would be
    // overwritten by 'x'.
    shenv(coloff[58] + 1, 0) = 's';
    xshock(coloff[58] + 1) = 1.0f;
    nendo = 0;
    // Only the 'n' columns get a number, in column order, and the others get 0. The states n, x,
    // n, s give 1, 0, 2, 0 and nendo = 2, which main uses as the order of the matrix.
    for (int32_t c = 1; c <= ncol; ++c) lhsmap(c) = shenv(c, 0) == 'n' ? ++nendo : 0;
    a.ctx.reduced = true;
  }
  // The six groups from the first record.
  void groups(Chr err) {
    // Rewinding the unit, clearing cumcol and zeroing the entry count make each call repeat the
    // same work, so that it can be timed again and again and its count compared.
    KQREW(a.aux_unit, err);
    cumcol.fill(0.0f);
    a.EQNZ = 0;
    for (auto g : {equations::M00006, equations::M00007, equations::M00008, equations::M00009,
                   equations::M00010, equations::M00011}) {
      g(a, err);
      if (isfatal(err)) return;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  ErrText err;
  instance::output_setup(err);
  std::vector<std::string> cases(argv + 1, argv + argc);
  if (cases.empty()) cases = {"bench-m", "bench-l"};
  // The 185 description pairs of BEQS, without the block header.
  const std::string dir = "/tmp/qm-eqbench-" + std::to_string(getpid());
  const std::string path = dir + ".axs", spillpath = dir + ".e2k";
  {
    std::vector<instance::RecordBytes> recs;
    instance::general_submatrix_records(recs);
    int32_t u = 0;
    instance::open_new_record_file(path, u, err);
    for (size_t k = 1; k < recs.size() && !isfatal(err); ++k) {
      const std::vector<char> b = recs[k].bytes();
      if (records::write(u, b.data(), static_cast<int64_t>(b.size())) != 0) err = "E-WRITE ERROR";
    }
    instance::close_record_file(u, err);
  }
  int32_t aux = 0, spill = 0;
  KQUNIT("new", aux, err);
  KQUNIT("new", spill, err);
  if (isfatal(err) || records::open(aux, path, unitio::Access::read) != 0 ||
      records::open(spill, spillpath, unitio::Access::create) != 0) {
    std::printf("cannot open the scratch files (%s)\n", err.trimmed().c_str());
    return 1;
  }
  std::vector<std::string> rows;
  for (const std::string& name : cases) {
    if (!set_up(name, err)) {
      std::printf("%s: cannot set up (%s)\n", name.c_str(), err.trimmed().c_str());
      return 1;
    }
    // A new Step for each case, since the set sizes have changed and the offsets must be counted
    // from zero.
    Step st;
    st.build(aux, spill);
    st.groups(err);  // counts the entries (the rest spilled)
    if (isfatal(err)) {
      std::printf("%s: %s\n", name.c_str(), err.trimmed().c_str());
      return 1;
    }
    // The first pass gives the count, and the store is then made exactly that long. The second
    // pass fills it before timing starts, so allocations made on first use fall outside the
    // counted runs.
    const int32_t nz = st.a.EQNZ;
    st.store(nz, spill);
    st.groups(err);  // warm
    const int64_t before = g_allocations;
    const double groups = best_of(5, [&] { st.groups(err); });
    const int64_t allocs = g_allocations - before;
    // A timed pass that ends with another count than the first one stops the program, because the
    // store was sized by that count.
    if (isfatal(err) || st.a.EQNZ != nz) {
      std::printf("%s: %s (%d entries)\n", name.c_str(), err.trimmed().c_str(), st.a.EQNZ);
      return 1;
    }
    // The step's factorisation: MA48A and MA48B (JOB 1) of the LHS, for
    // the cases of up to 50 000 rows (the analysis of a larger one takes
    // minutes).
    char line[400];
    if (st.nrow > 50000) {
      // Milliseconds become nanoseconds per entry: 2.5 ms for 500000 entries is 1e6 * 2.5 / 500000
      // = 5 ns.
      std::snprintf(line, sizeof line, "| %s | %d | %d | %.2f | %.1f | - | - | - | %lld |", name.c_str(), st.nrow, nz,
                    groups, 1e6 * groups / nz, static_cast<long long>(allocs));
      rows.emplace_back(line);
      std::printf("%s\n", line);
      continue;
    }
    const int32_t n = st.nendo;
    std::vector<float> cntl(5), A;
    std::vector<int32_t> icntl(9), IRN, JCN, KEEP, IW, info(20, 0), binfo(20, 0);
    MA48I(av(cntl), av(icntl));
    float rinfo = 0.0f;
    int32_t la = 0;
    auto analyse = [&] {
      // The storage starts at QM_BENCH_LA or four times the entries and grows while INFO(1) is -3.
      // From 4000 the next try takes 6000, or INFO(3) if that is larger.
      for (int64_t size = std::getenv("QM_BENCH_LA") ? std::atoll(std::getenv("QM_BENCH_LA")) : 4 * int64_t{nz};;) {
        la = static_cast<int32_t>(size);
        // MA48A rearranges A, IRN and JCN in place, so every try loads the entries afresh before
        // the arrays are stretched to la.
        A.assign(st.ea.begin(), st.ea.end());
        IRN.assign(st.er.begin(), st.er.end());
        JCN.assign(st.ec.begin(), st.ec.end());
        A.resize(static_cast<size_t>(la));
        IRN.resize(static_cast<size_t>(la));
        JCN.resize(static_cast<size_t>(la));
        KEEP.assign(static_cast<size_t>(ma48_keep_length_max(n, n, false)), 0);
        IW.assign(static_cast<size_t>(ma48a_iw_length(n, n)), 0);
        const auto t0 = Clock::now();
        MA48A(n, n, nz, 1, la, av(A), av(IRN), av(JCN), av(KEEP), av(cntl), av(icntl), av(IW), av(info), rinfo);
        if (std::getenv("QM_BENCH_INFO")) std::fprintf(stderr, "%.1f ms la %d info %d %d %d %d %d %d\n", std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), la, info[0], info[1], info[2], info[3], info[4], info[5]);
        if (info[0] != -3) break;
        size = std::max<int64_t>(info[2], size + size / 2);
      }
    };
    // Runs once, and the time covers the copying and any tries with too little storage. It also
    // leaves la, IRN, JCN and KEEP as the factorisation needs them.
    const double tana = best_of(1, analyse);
    // The factorisation writes over IRN, so the row indices left by the analysis are saved here
    // and put back before each further run.
    std::vector<int32_t> irn0(IRN.begin(), IRN.begin() + nz);
    std::vector<float> rwork(static_cast<size_t>(n));
    std::vector<int32_t> iwb(static_cast<size_t>(ma48b_iw_length(n, n)));
    auto factorise = [&] {
      // The values go back in their original order, not in the order the analysis left; MA48B
      // places them through KEEP.
      std::copy(st.ea.begin(), st.ea.end(), A.begin());
      MA48B(n, n, nz, 1, la, av(A), av(IRN), Arr<int32_t>(JCN.data(), nz), av(KEEP), av(cntl), av(icntl),
            av(rwork), av(iwb), av(binfo), rinfo);
    };
    factorise();
    // Too little storage is answered with the length in INFO(4) and a quarter more, 8000 becoming
    // 10000. This is settled before timing, so the measured runs use the final la.
    while (binfo[0] == -3) {
      la = binfo[3] + binfo[3] / 4;
      A.assign(static_cast<size_t>(la), 0.0f);
      IRN.assign(static_cast<size_t>(la), 0);
      std::copy(irn0.begin(), irn0.end(), IRN.begin());
      factorise();
    }
    const double tfac = best_of(3, [&] {
      // Restoring the indices is part of each timed run.
      std::copy(irn0.begin(), irn0.end(), IRN.begin());
      factorise();
    });
    std::snprintf(line, sizeof line, "| %s | %d | %d | %.2f | %.1f | %.1f | %.1f | %d | %lld |", name.c_str(), st.nrow, nz,
                  groups, 1e6 * groups / nz, tana, tfac, binfo[4], static_cast<long long>(allocs));
    rows.emplace_back(line);
    std::printf("%s\n", line);
  }
  records::close(aux);
  records::close(spill);
  std::remove(path.c_str());
  std::remove(spillpath.c_str());
  std::printf("\n| case | rows | LHS entries | six groups (ms) | ns per entry | MA48A (ms) | MA48B (ms) | rank | allocations in 5 runs |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  for (const std::string& r : rows) std::printf("%s\n", r.c_str());
  return 0;
}
