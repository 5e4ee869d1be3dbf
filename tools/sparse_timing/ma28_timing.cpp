// Times MA28AX (analyse and factorise) on seeded matrices of a few sizes:
// the permuted five-point convection-diffusion stencil and random sparse
// matrices with a zero-free diagonal.  For each case it prints the order,
// the entries, the wall time of the call that succeeded, the factor size
// and a checksum of the results (so that two builds can be compared).
//
//   ma28_timing [room=R] [case ...]
//       cases: stencil50 stencil100 stencil200 random2500 random10000
//       random40000 (default: all but stencil200 and random40000)
//       room: LICN = R x NZ and LIRN = R/2 x NZ at the first attempt
//       (default 8)
//
// When the arrays are too short the call is repeated with one and a half
// times the sizes the routine reports; each attempt is listed, and the
// summary line gives the time of the last (successful) call and the total
// of all attempts.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma30.hpp"
#include "test_matrices.hpp"

using namespace qm;

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

struct Result {
  double seconds = 0, total = 0;
  int32_t iflag = 0, lufill = 0, licn = 0, lirn = 0, attempts = 0;
  uint64_t sum = 0;
};

Result run(const testmat::Coo& m, double room, std::string& sink) {
  Result r;
  const int32_t n = m.n, nz = m.ne();
  int64_t licn = static_cast<int64_t>(room * nz), lirn = static_cast<int64_t>(room / 2 * nz);
  for (int attempt = 1; attempt <= 12; ++attempt) {
    reset_ma28_words();
    std::vector<float> a(static_cast<size_t>(licn)), w(static_cast<size_t>(n) + 2);
    std::vector<int32_t> icn(static_cast<size_t>(licn)), irn(static_cast<size_t>(lirn));
    std::vector<int32_t> ikeep(5 * static_cast<size_t>(n)), iw(8 * static_cast<size_t>(n));
    for (int32_t k = 0; k < nz; ++k) {
      a[static_cast<size_t>(k)] = m.val[static_cast<size_t>(k)];
      irn[static_cast<size_t>(k)] = m.row[static_cast<size_t>(k)];
      icn[static_cast<size_t>(k)] = m.col[static_cast<size_t>(k)];
    }
    ErrText err;
    int32_t iflag = 0;
    sink.clear();
    const auto t0 = std::chrono::steady_clock::now();
    MA28AX(n, nz, Arr<float>(a.data(), licn), static_cast<int32_t>(licn),
           Arr<int32_t>(irn.data(), lirn), static_cast<int32_t>(lirn),
           Arr<int32_t>(icn.data(), licn), 0.1f, Arr<int32_t>(ikeep.data(), 5 * n),
           Arr<int32_t>(iw.data(), 8 * n), Arr<float>(w.data(), n), iflag, err);
    const auto t1 = std::chrono::steady_clock::now();
    r.seconds = std::chrono::duration<double>(t1 - t0).count();
    r.total += r.seconds;
    r.iflag = iflag;
    r.licn = static_cast<int32_t>(licn);
    r.lirn = static_cast<int32_t>(lirn);
    r.attempts = attempt;
    std::printf("    attempt %d: LICN %" PRId64 " LIRN %" PRId64 " IFLAG %d  %.3f s\n", attempt,
                licn, lirn, iflag, r.seconds);
    if (iflag <= -3 && iflag >= -7) {
      licn = std::max<int64_t>(MA28F::MINICN, licn) * 3 / 2;
      lirn = std::max<int64_t>(MA28F::MINIRN, lirn) * 3 / 2;
      continue;
    }
    const int32_t lu = MA28LU::LUPOS(2);
    r.lufill = lu - MA28LU::LUPOS(1) + 1;
    uint64_t h = 0;
    for (int32_t k = 0; k < lu && iflag >= 0; ++k) {
      h = mix(h, bits(a[static_cast<size_t>(k)]));
      h = mix(h, static_cast<uint32_t>(icn[static_cast<size_t>(k)]));
    }
    for (int32_t v : ikeep) h = mix(h, static_cast<uint32_t>(v));
    for (int32_t v : {MA28F::MINIRN, MA28F::MINICN, MA28F::IRNCP, MA28F::ICNCP, MA28F::RANKST,
                      iflag})
      h = mix(h, static_cast<uint32_t>(v));
    h = mix(h, bits(w[0]));
    r.sum = h;
    break;
  }
  return r;
}

testmat::Coo make(const std::string& name) {
  auto num = [&](size_t from) { return std::stoi(name.substr(from)); };
  if (name.rfind("stencil", 0) == 0) {
    const int32_t g = num(7);
    testmat::Coo m = testmat::convection_diffusion_2d(g, g);
    testmat::permute(m, 4471);
    return m;
  }
  if (name.rfind("random", 0) == 0) {
    const int32_t n = num(6);
    // About two entries per row off the diagonal.
    testmat::Coo m = testmat::random_sparse(n, n, 2.0 / n, 4471 + static_cast<uint64_t>(n), true);
    testmat::permute(m, 17);
    return m;
  }
  std::fprintf(stderr, "unknown case %s\n", name.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> cases;
  double room = 8.0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("room=", 0) == 0)
      room = std::stod(a.substr(5));
    else
      cases.push_back(a);
  }
  if (cases.empty()) cases = {"stencil50", "stencil100", "random2500", "random10000"};
  ErrText e;
  run_control_initial_state("ZVPROG", 32000, e);
  std::string sink;
  platform::set_terminal_sink(&sink);
  for (const auto& name : cases) {
    const testmat::Coo m = make(name);
    std::printf("%s: N %d, NZ %d\n", name.c_str(), m.n, m.ne());
    std::fflush(stdout);
    const Result r = run(m, room, sink);
    std::printf("  %-12s N %6d NZ %7d  IFLAG %3d  factors %9d  last %9.3f s  all %d: %9.3f s"
                "  checksum %016" PRIx64 "\n",
                name.c_str(), m.n, m.ne(), r.iflag, r.lufill, r.seconds, r.attempts, r.total,
                r.sum);
    std::fflush(stdout);
  }
  platform::set_terminal_sink(nullptr);
  return 0;
}
