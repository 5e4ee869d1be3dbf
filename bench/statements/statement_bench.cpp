// Time and peak memory of the instance's data READs and check WRITEs
// through ZVSCRS, as the statement adapter calls it, for the cases
// bench-m, bench-l and bench-xl (check-on-read "fffn").  Run by hand:
//   cmake -DQM_BENCH_STATEMENTS=ON ... && build/bench/statements/statement_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "auxiliary_statements.hpp"
#include "data/statement_executor.hpp"
#include "data_files.hpp"
#include "files/creation_info.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_headers.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "synthetic_data.hpp"

namespace qm {
namespace {

// Builds a complete case in global tables and files, then times passes over its statements.
// prepare generates the data, writes the input files and fills the JVINC tables by hand; sweep
// reads statements from the auxiliary file and has ZVSCRS carry them out; BM_Statements repeats
// sweep in a temporary directory, with the reset between passes untimed. Tables and file units
// belong to the whole process, so a case starts by clearing them and ends by closing the units.
// Terminal text goes into this string, which keeps it out of the benchmark's own output.
std::string g_sink;

int32_t new_unit(Chr err) {
  int32_t u = 0;
  KQUNIT("new", u, err);
  return u;
}

void new_ha(const std::string& name, Chr err) {
  const int32_t u = new_unit(err);
  bool ok = false;
  OPFLPN(u, name, "new", "header", ok, err);
  WRCREF(u, "<bench>", "header", err);
  CLNWHF(u, "keep", err);
  int32_t v = u;
  KQUNIT("end", v, err);
}

// run holds raw pointers into the other members (units, rdargs, rdcoef and more), so after prepare
// a Case must stay where it is and its vectors must not grow.
struct Case {
  instance::DataBase db;
  DataUnits units;
  StatementRun run;
  std::vector<int32_t> rdcoef, rdfile;
  Array<int32_t> rdargs;
  CharArray rdletter, rdlong, rdorder, labels;
  int32_t su = 0;
};

// The tables of the case as the set group and the memory plan leave them.
bool prepare(const std::string& name, Case& c, Chr err) {
  // The tables outlive a benchmark run, and the library may call the function several times for
  // one case, so what an earlier call left is dropped before anything is allocated.
  reset_coefficient_tables();
  reset_shared_tables();
  JVINC4::RCMEM.deallocate();
  JVINC4::ICMEM.deallocate();
  JVINC7::UCMEM.deallocate();
  JVINC4::DRCMEM = JVINC4::DICMEM = JVINC7::DUCMEM = 0;
  for (int32_t u = 1; u <= 99; ++u) records::close(u);
  int32_t u0 = 0;
  KQUNIT("begin", u0, err);
  instance::CaseDef cd;
  if (!instance::preset_case(name, cd) || !instance::generate(cd, c.db).empty()) return false;
  instance::write_data_base(c.db, ".", err);
  instance::write_auxiliary_statements("qm4471.axs", err);
  const int32_t nsets = static_cast<int32_t>(catalogue::sets().size());
  int32_t total = 0;
  // c.db.size is indexed by set number from 1, while catalogue::sets() counts from 0, hence the s
  // - 1 below.
  for (int32_t s = 1; s <= nsets; ++s) total += c.db.size[static_cast<size_t>(s)];
  ALLST("p", nsets, err);
  ALLSS("p", 10, err);
  ALLEL("p", total, err);
  ALLSSM("p", 1, err);
  int32_t ngroups = 0;
  // The group tables are as long as the highest group number, not the number of active groups;
  // numbers without an active group keep the blank type given below.
  for (const catalogue::Group& g : catalogue::active_groups()) ngroups = std::max(ngroups, g.number);
  ALLIG(ngroups, err);
  ALLFL(5, err);
  if (isfatal(err)) return false;
  JVINC5::NUMST = nsets;
  JVINC5::NUMIG = ngroups;
  for (int32_t g = 1; g <= ngroups; ++g) {
    JVINC5::IGTP(g).assign("  ");
    JVINC5::DOIG(g).assign("y");
  }
  for (const catalogue::Group& g : catalogue::active_groups()) JVINC5::IGTP(g.number).assign(g.type);
  // The elements of all sets lie one after another in STEL, and ELAD keeps each set's first
  // position: sizes 3 and 5 give ELAD 1 and 4 and leave at = 9.
  int32_t at = 1;
  for (int32_t s = 1; s <= nsets; ++s) {
    JVINC5::STNM(s).assign(catalogue::sets()[static_cast<size_t>(s - 1)].name);
    JVINC5::STLB(s).assign(catalogue::sets()[static_cast<size_t>(s - 1)].label);
    JVINC5::STELST(s).assign("k");
    JVINC5::SSZ(s) = JVINC5::SZUB(s) = c.db.size[static_cast<size_t>(s)];
    JVINC5::ELAD(s) = at;
    for (const std::string& e : c.db.names[static_cast<size_t>(s)]) JVINC3::STEL(at++).assign(e);
  }
  for (int32_t i = 1; i <= 5; ++i) {
    JVINC5::FLFM(i).assign("h");
    JVINC5::FLRLS(i) = 0;
    for (int32_t v = 1; v <= 9; ++v) JVINC5::AFS(i, v).blank_out();
  }
  JVINC5::AFN(1, 1).assign(instance::sets_file_name(name));
  JVINC5::AFN(2, 1).assign(instance::data_file_name(name));
  // Must be the name that BM_Statements creates anew before each pass.
  JVINC5::AFN(3, 1).assign("report.har");
  JVINC5::AFN(4, 1).assign("extra.har");
  for (int32_t k = 1; k <= 137; ++k) SSAL1C(k, JVINC5::MMNST, JVINC5::SSZ, err);
  ALLRCM("p", 1, err);
  ALLICM("p", 1, err);
  ALLUCM("p", 1, err);
  const auto& reads = catalogue::reads();
  const int32_t nr = static_cast<int32_t>(reads.size());
  c.rdargs.allocate({Dim(nr), Dim(7)});
  c.rdletter.allocate(1, {Dim(nr)});
  c.rdlong.allocate(70, {Dim(nr)});
  c.rdorder.allocate(1, {Dim(nr)});
  for (int32_t k = 1; k <= nr; ++k) {
    const catalogue::ReadDef& d = reads[static_cast<size_t>(k - 1)];
    c.rdcoef.push_back(d.coef);
    c.rdfile.push_back(d.file);
    const auto& sets = catalogue::coefficients()[static_cast<size_t>(d.coef - 1)].sets;
    // Places beyond the coefficient's sets are 0: sets 4 and 9 give 4, 9, 0, 0, 0, 0, 0.
    for (int32_t j = 1; j <= 7; ++j)
      c.rdargs(k, j) = j <= static_cast<int32_t>(sets.size()) ? sets[static_cast<size_t>(j - 1)] : 0;
    c.rdletter(k).assign(std::string(1, d.rdin));
  }
  c.labels.allocate(80, {Dim(137)});
  for (int32_t k = 1; k <= 137; ++k) c.labels(k).assign(catalogue::coefficient_label(k));
  c.units.RDUN = new_unit(err);
  c.units.WRUN = new_unit(err);
  c.units.LFVORD = c.units.LFVOWR = 1;
  c.run.numfl = 3;
  c.run.du = &c.units;
  // The data() pointers are taken after the last push_back, which could have moved the vectors'
  // storage.
  c.run.reads = StatementReads{nr, c.rdcoef.data(), &c.rdargs, c.rdfile.data(), &c.rdletter, &c.rdlong,
                           &c.rdorder};
  c.run.ncoef = 137;
  c.run.labels = &c.labels;
  c.run.check = "fffn";
  c.su = new_unit(err);
  records::open(c.su, "qm4471.axs", unitio::Access::read);
  return !isfatal(err);
}

// One pass over the 38 statements, as the adapter carries them out.
void sweep(Case& c, Chr err) {
  Text<4> work;
  // Positioning at each call lets a pass start from the same statement, although the previous one
  // left the file further on.
  POSFIL(c.su, "BCBC", work, err);
  for (int k = 0; k < 40; ++k) records::skip(c.su);
  const size_t n = catalogue::reads().size() + catalogue::shows().size();
  for (size_t k = 0; k < n && !isfatal(err); ++k) {
    Text<2> act;
    Text<1> actp, cstp, hasv;
    int32_t csno = 0, updmod = 0;
    ZVR3TI(c.su, act, csno, actp, updmod, cstp, hasv, err);
    // The least length asked for is 1, also where SSCSZ gives 0. The calls below read DRCMEM and
    // RCMEM.data() afresh, so they see the table as this call leaves it.
    ALLRCM("?", std::max(1, SSCSZ(csno, err)), err);
    if (!eq(act, "rd") || !eq(actp, "s"))
      SSCTRI(JVINC5::MMNST, JVINC5::SSZ, csno, JVINC4::DRCMEM, JVINC4::RCMEM.data(), 0, nullptr, err);
    ZVSCRS("zv", 1, c.su, c.run, err);
    if (eq(act, "rd") && c.run.copyback == 1)
      SSRITC(JVINC5::MMNST, JVINC5::SSZ, csno, JVINC4::DRCMEM, JVINC4::RCMEM.data(), 0, nullptr, err);
  }
}

// Reports the time of a pass and three counters. After a failed set-up the loop over state runs
// zero times, so control still reaches the clean-up at the end.
void BM_Statements(benchmark::State& state, const char* name) {
  ErrText err;
  run_control_initial_state("ZVPROG", 32000, err);
  platform::set_terminal_sink(&g_sink);
  const std::string dir = std::filesystem::temp_directory_path() / ("qm_stmt_bench_" + std::string(name));
  std::filesystem::create_directories(dir);
  const auto home = std::filesystem::current_path();
  // The case's files have relative names, so the process works in this directory; it goes back to
  // home before the directory is removed.
  std::filesystem::current_path(dir);
  Case c;
  if (!prepare(name, c, err)) {
    state.SkipWithError(("set-up failed: " + err.trimmed()).c_str());
  }
  int64_t values = 0;
  for (int32_t coef : catalogue::data_coefficients()) values += SSCSZ(coef, err);
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh REPORT file for each pass (a header is written once).
    if (c.units.LFNOWR != 0) CLNWHF(c.units.WRUN, "keep", err);
    c.units.LFNOWR = 0;
    c.units.LFNORD = 0;
    records::close(c.units.RDUN);
    new_ha("report.har", err);
    g_sink.clear();
    state.ResumeTiming();
    sweep(c, err);
    if (isfatal(err)) {
      state.SkipWithError(err.trimmed().c_str());
      break;
    }
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["values_read"] = static_cast<double>(values);
  // Linux gives ru_maxrss in KiB, so 524288 becomes 512. It is the peak of the whole process and
  // never falls: a case run after a larger one shows the larger one's peak.
  state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
  state.counters["DRCMEM"] = JVINC4::DRCMEM;
  for (int32_t u = 1; u <= 99; ++u) records::close(u);
  platform::set_terminal_sink(nullptr);
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}

BENCHMARK_CAPTURE(BM_Statements, bench_m, "bench-m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Statements, bench_l, "bench-l")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Statements, bench_xl, "bench-xl")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm

BENCHMARK_MAIN();
