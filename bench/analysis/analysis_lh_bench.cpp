// Times the analysis MA48A of the LHS in a debug file "model.lh" with a
// given LA and given ways of the pivot analysis, and prints the checksum of
// everything it leaves (A, IRN, JCN, KEEP, IW, INFO, RINFO over their whole
// lengths: the same sum as bench/step_solve/ma48a_lh_bench), so that the
// ways and the builds can be compared bit for bit on the model's matrices.
//
//   analysis_lh_bench model.lh LA [threads=T] [held=auto|never|always]
//                     [rows=auto|never|always] [vectors=0|1] [share=S] [front=auto|never|always]
//                     [fdens=D] [repeat=R]
//
// share: the density from which the updates are held back; fdens: the
// density from which the dense copy is taken (Ma50Ways).
//
// LA is the length of A, IRN and JCN (0: 4 NE).  Prints, for each of R
// runs, the wall time and the CPU time of the process (all threads).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "lh_bench_tools.hpp"
#include "model_lh.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma50_analyse.hpp"

using namespace qm;
using namespace qm::lhbench;

namespace {

Ma50Ways::Force force_of(const std::string& v) {
  if (v == "never") return Ma50Ways::Force::never;
  if (v == "always") return Ma50Ways::Force::always;
  return Ma50Ways::Force::automatic;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s model.lh LA [threads=T] [held=..] [rows=..] [vectors=0|1] [repeat=R]\n",
                 argv[0]);
    return 2;
  }
  int32_t repeat = 1;
  for (int k = 3; k < argc; ++k) {
    const std::string a = argv[k];
    const size_t eq = a.find('=');
    const std::string key = a.substr(0, eq), val = eq == std::string::npos ? "" : a.substr(eq + 1);
    if (key == "threads") ma50_ways().threads = std::atoi(val.c_str());
    if (key == "held") ma50_ways().held = force_of(val);
    if (key == "rows") ma50_ways().by_rows = force_of(val);
    if (key == "vectors") ma50_ways().vectors = val != "0";
    if (key == "share") ma50_ways().held_share = std::atof(val.c_str());
    if (key == "front") ma50_ways().front = force_of(val);
    if (key == "fdens") ma50_ways().front_density = std::atof(val.c_str());
    if (key == "compact") ma50_ways().front_compact = std::atoi(val.c_str());
    if (key == "compact_mb") ma50_ways().front_compact_bytes = std::atoll(val.c_str()) << 20;
    if (key == "repeat") repeat = std::max(1, std::atoi(val.c_str()));
  }
  modellh::ModelLh m;
  if (!read_lh(argv[1], m)) return 1;
  const int32_t n = m.n, ne = static_cast<int32_t>(m.val.size());
  const int32_t la = la_of(argv[2], ne);
  std::printf("N %d NE %d LA %d threads %d\n", n, ne, la, ma50_ways().threads);
  for (int32_t r = 0; r < repeat; ++r) {
    Ma48aArrays x(m, la);
    ma50_stats() = Ma50Stats{};
    const double w0 = wall_ms(), c0 = cpu_ms();
    MA48A(n, n, ne, 1, la, av(x.A), av(x.IRN), av(x.JCN), av(x.KEEP), av(x.cntl), av(x.icntl), av(x.IW), av(x.info),
          x.rinfo);
    const double w = wall_ms() - w0, c = cpu_ms() - c0;
    const std::vector<int32_t>& info = x.info;
    std::printf("MA48A wall ms %.1f cpu ms %.1f INFO", w, c);
    for (int k = 0; k < 9; ++k) std::printf(" %d", info[static_cast<size_t>(k)]);
    std::printf(" RINFO %.6e checksum %016llx\n", static_cast<double>(x.rinfo),
                static_cast<unsigned long long>(x.checksum()));
    const Ma50Stats& st = ma50_stats();
    std::printf("  pivot steps %lld, through the rows %lld, columns at once %lld, held back %lld (from %d rows left, "
                "%.1f MB)\n",
                static_cast<long long>(st.steps), static_cast<long long>(st.by_rows),
                static_cast<long long>(st.at_once), static_cast<long long>(st.held), st.held_rows,
                static_cast<double>(st.held_bytes) / 1e6);
    std::printf("  held back: %.4g multiply-adds; %lld steps with a pivot row of nearly every column left, "
                "%.4g multiply-adds; %lld steps with the dense copy, laid out again %lld times\n",
                static_cast<double>(st.held_work), static_cast<long long>(st.front_steps),
                static_cast<double>(st.front_work), static_cast<long long>(st.copied),
                static_cast<long long>(st.compactions));
  }
  return 0;
}
