// Times the analysis MA48A of the LHS in a debug file "model.lh" with a
// given LA and given ways of the pivot analysis, and prints the checksum of
// everything it leaves (A, IRN, JCN, KEEP, IW, INFO, RINFO over their whole
// lengths: the same sum as bench/step_solve/ma48a_lh_bench), so that the
// ways and the builds can be compared bit for bit on the model's matrices.
//
//   analysis_lh_bench model.lh LA [threads=T] [held=auto|never|always]
//                     [rows=auto|never|always] [vectors=0|1] [share=S] [repeat=R]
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
    if (key == "repeat") repeat = std::max(1, std::atoi(val.c_str()));
  }
  modellh::ModelLh m;
  const std::string why = modellh::read_model_lh(argv[1], m);
  if (!why.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
    return 1;
  }
  const int32_t n = m.n, ne = static_cast<int32_t>(m.val.size());
  int64_t la64 = std::atoll(argv[2]);
  if (la64 <= 0) la64 = 4 * int64_t{ne};
  const int32_t la = static_cast<int32_t>(la64);
  std::printf("N %d NE %d LA %d threads %d\n", n, ne, la, ma50_ways().threads);
  for (int32_t r = 0; r < repeat; ++r) {
    std::vector<float> cntl(5), A(static_cast<size_t>(la), 0.0f);
    std::vector<int32_t> icntl(9), IRN(static_cast<size_t>(la), 0), JCN(static_cast<size_t>(la), 0);
    std::copy(m.val.begin(), m.val.end(), A.begin());
    std::copy(m.row.begin(), m.row.end(), IRN.begin());
    std::copy(m.col.begin(), m.col.end(), JCN.begin());
    std::vector<int32_t> KEEP(static_cast<size_t>(ma48_keep_length_max(n, n, false)), 0);
    std::vector<int32_t> IW(static_cast<size_t>(ma48a_iw_length(n, n)), 0), info(20, 0);
    MA48I(av(cntl), av(icntl));
    float rinfo = 0.0f;
    ma50_stats() = Ma50Stats{};
    const double w0 = wall_ms(), c0 = cpu_ms();
    MA48A(n, n, ne, 1, la, av(A), av(IRN), av(JCN), av(KEEP), av(cntl), av(icntl), av(IW), av(info), rinfo);
    const double w = wall_ms() - w0, c = cpu_ms() - c0;
    Hash h;
    h.vec(A);
    h.vec(IRN);
    h.vec(JCN);
    h.vec(KEEP);
    h.vec(IW);
    h.vec(info);
    h.bytes(&rinfo, sizeof rinfo);
    std::printf("MA48A wall ms %.1f cpu ms %.1f INFO", w, c);
    for (int k = 0; k < 9; ++k) std::printf(" %d", info[static_cast<size_t>(k)]);
    std::printf(" RINFO %.6e checksum %016llx\n", static_cast<double>(rinfo), static_cast<unsigned long long>(h.h));
    const Ma50Stats& st = ma50_stats();
    std::printf("  pivot steps %lld, through the rows %lld, held back %lld (from %d rows left, %.1f MB)\n",
                static_cast<long long>(st.steps), static_cast<long long>(st.by_rows), static_cast<long long>(st.held),
                st.held_rows, static_cast<double>(st.held_bytes) / 1e6);
  }
  return 0;
}
