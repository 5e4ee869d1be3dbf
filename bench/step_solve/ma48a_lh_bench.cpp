// Times the analysis MA48A (and the factorisation MA48B JOB 1 after it) of
// the LHS in a debug file "model.lh", with a given LA, and prints checksums
// of everything they leave (A, IRN, JCN, KEEP, IW, INFO, RINFO over their
// whole lengths; then A, IRN, KEEP, INFO, RINFO after MA48B), so that two
// builds can be compared bit for bit on the model's own matrices.
//
//   ma48a_lh_bench model.lh LA [factorise] [save=FILE | load=FILE]
//
// LA is the length of A, IRN and JCN (the program passes its store MMNZ);
// 0 means 4 NE.  With "factorise" MA48B JOB 1 follows (when MA48A
// succeeded).  "save=FILE" writes what MA48B needs of the analysis (IRN and
// JCN up to NE, KEEP, INFO, RINFO) to FILE; "load=FILE" reads it instead of
// running MA48A, so that the factorisation of a large matrix can be timed
// again and again.  CPU times are those of the process (all its threads),
// wall times from the steady clock.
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
#include "sparse/ma48_factorise.hpp"
#include "sparse/ma50_analyse.hpp"

using namespace qm;
using namespace qm::lhbench;

namespace {

template <class T, class Al>
bool dump(std::FILE* f, std::vector<T, Al>& v, size_t n, bool write) {
  return (write ? std::fwrite(v.data(), sizeof(T), n, f) : std::fread(v.data(), sizeof(T), n, f)) == n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s model.lh LA [factorise] [save=FILE | load=FILE]\n", argv[0]);
    return 2;
  }
  modellh::ModelLh m;
  if (!read_lh(argv[1], m)) return 1;
  const int32_t n = m.n, ne = static_cast<int32_t>(m.val.size());
  const int32_t la = la_of(argv[2], ne);
  bool factorise = false;
  std::string save, load;
  for (int k = 3; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "factorise") factorise = true;
    if (a.rfind("save=", 0) == 0) save = a.substr(5);
    if (a.rfind("load=", 0) == 0) load = a.substr(5);
  }

  Ma48aArrays x(m, la);
  std::vector<float>& cntl = x.cntl;
  auto& A = x.A;
  std::vector<int32_t>&icntl = x.icntl, &info = x.info;
  auto &IRN = x.IRN, &JCN = x.JCN, &KEEP = x.KEEP, &IW = x.IW;
  float& rinfo = x.rinfo;
  const double t0 = cpu_ms(), w0 = wall_ms();
  const size_t nes = static_cast<size_t>(ne);
  if (!load.empty()) {
    std::FILE* f = std::fopen(load.c_str(), "rb");
    if (f == nullptr || !dump(f, IRN, nes, false) || !dump(f, JCN, nes, false) ||
        !dump(f, KEEP, KEEP.size(), false) || !dump(f, info, info.size(), false) ||
        std::fread(&rinfo, sizeof rinfo, 1, f) != 1) {
      std::fprintf(stderr, "cannot read %s\n", load.c_str());
      return 1;
    }
    std::fclose(f);
  } else {
    MA48A(n, n, ne, 1, la, av(A), av(IRN), av(JCN), av(KEEP), av(cntl), av(icntl), av(IW), av(info), rinfo);
  }
  const double ta = cpu_ms() - t0, wa = wall_ms() - w0;
  if (!save.empty()) {
    std::FILE* f = std::fopen(save.c_str(), "wb");
    if (f == nullptr || !dump(f, IRN, nes, true) || !dump(f, JCN, nes, true) ||
        !dump(f, KEEP, KEEP.size(), true) || !dump(f, info, info.size(), true) ||
        std::fwrite(&rinfo, sizeof rinfo, 1, f) != 1 || std::fclose(f) != 0) {
      std::fprintf(stderr, "cannot write %s\n", save.c_str());
      return 1;
    }
  }
  const uint64_t sum = x.checksum();
  std::printf("N %d NE %d LA %d\nMA48A cpu ms %.1f wall ms %.1f%s\nINFO", n, ne, la, ta, wa,
              load.empty() ? "" : " (loaded)");
  for (int k = 0; k < 12; ++k) std::printf(" %d", info[static_cast<size_t>(k)]);
  std::printf("\nRINFO %.6e\nchecksum MA48A %016llx\n", static_cast<double>(rinfo),
              static_cast<unsigned long long>(sum));
  if (info[0] == -3 && load.empty()) {
    const Ma50Shortage& sh = ma50_shortage();
    std::printf("short: rows left %d, columns left %d, store bound %lld\n", sh.rows_left, sh.cols_left,
                static_cast<long long>(ma48_shortage().store));
  }
  {
    const Ma48KeepOffsets o = ma48_keep_offsets(n, n, 1);
    const int32_t nb = KEEP[static_cast<size_t>(o.KBLOCK + 3 - 1)];
    if (info[0] >= 0 && nb >= 1 && nb <= n) {
      const Ma48KeepOffsets ob = ma48_keep_offsets(n, n, nb);
      int32_t tri = 0, big = 0, bignp = 0;
      for (int32_t b = 1; b <= nb; ++b) {
        const int32_t ord = KEEP[static_cast<size_t>(ob.NBLOCK + 3 * b - 1)];
        const int32_t mb = KEEP[static_cast<size_t>(ob.MBLOCK + 3 * b - 1)];
        if (mb < 0) {
          tri += ord;
        } else if (ord > big) {
          big = ord;
          bignp = mb;
        }
      }
      std::printf("blocks %d, in triangular blocks %d, largest other block %d with NP %d (full part %d)\n", nb,
                  tri, big, bignp, big - bignp);
    }
  }
  if (!factorise || info[0] < 0) return 0;
  std::copy(m.val.begin(), m.val.end(), A.begin());
  std::vector<float> rwork(static_cast<size_t>(n));
  std::vector<int32_t> iwb(static_cast<size_t>(ma48b_iw_length(n, n))), binfo(20, 0);
  const double t1 = cpu_ms(), w1 = wall_ms();
  MA48B(n, n, ne, 1, la, av(A), av(IRN), Arr<int32_t>(JCN.data(), ne), av(KEEP), av(cntl), av(icntl), av(rwork),
        av(iwb), av(binfo), rinfo);
  const double tb = cpu_ms() - t1, wb = wall_ms() - w1;
  Hash hb;
  hb.vec(A);
  hb.vec(IRN);
  hb.vec(KEEP);
  hb.vec(binfo);
  hb.bytes(&rinfo, sizeof rinfo);
  // The factors alone: the entries in block order and each block's factor
  // layout (columns, full block, its rows and interchanges), as MA48C and
  // MA48B JOB 2 read them.
  Hash hf;
  {
    auto K = [&](int64_t i) { return KEEP[static_cast<size_t>(i - 1)]; };
    const int32_t nb = K(ma48_keep_offsets(n, n, 1).KBLOCK + 3);
    const Ma48KeepOffsets o = ma48_keep_offsets(n, n, nb);
    const int64_t nep = K(o.IPTRO + n + 1) - 1;
    auto span = [&](int64_t from, int64_t to, bool values) {
      if (to < from) return;
      if (values) hf.bytes(A.data() + (from - 1), static_cast<size_t>(to - from + 1) * 4);
      else hf.bytes(IRN.data() + (from - 1), static_cast<size_t>(to - from + 1) * 4);
    };
    span(1, nep, true);
    span(1, nep, false);
    int32_t j1 = 1;
    for (int32_t b = 1; b <= nb && binfo[0] >= 0; ++b) {
      const int32_t nc = K(o.NBLOCK + 3 * b), np = K(o.MBLOCK + 3 * b);
      if (np >= 0) {
        const int64_t area = nep + (b == 1 ? 1 : K(o.KBLOCK + 3 * b)) - 1;
        const int64_t fb = area + K(o.IPTRL + j1 + nc - 1) + 1;
        const int64_t fr = IRN[static_cast<size_t>(area + 1)], fc = nc - np;
        span(area + 1, fb - 1, true);
        span(area + 1, fb - 1, false);
        span(fb, fb + fr * fc - 1, true);
        span(fb, fb + fr + fc - 1, false);
      }
      j1 += nc;
    }
    hf.vec(KEEP);
    hf.vec(binfo);
    hf.bytes(&rinfo, sizeof rinfo);
  }
  std::printf("MA48B cpu ms %.1f wall ms %.1f\nINFO", tb, wb);
  for (int k = 0; k < 6; ++k) std::printf(" %d", binfo[static_cast<size_t>(k)]);
  std::printf("\nchecksum MA48B %016llx (factors %016llx)\n", static_cast<unsigned long long>(hb.h),
              static_cast<unsigned long long>(hf.h));
  return 0;
}
