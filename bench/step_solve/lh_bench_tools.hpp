// What the benchmarks of a model's "model.lh" share: the wall and process
// CPU clocks, an array view of a vector, the reading of the file, the
// arrays of an analysis, and the checksum (FNV-1a over the bytes of whole
// arrays) whose sums the analysis and factorisation benchmarks print, so
// that builds and ways can be compared bit for bit.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "model_lh.hpp"
#include "runctl/array7.hpp"
#include "runctl/large_pages.hpp"
#include "sparse/ma48.hpp"

namespace qm::lhbench {

inline double wall_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

struct Hash {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T, class A>
  void vec(const std::vector<T, A>& v) {
    bytes(v.data(), v.size() * sizeof(T));
  }
};

template <class T, class A>
Arr<T> av(std::vector<T, A>& v) {
  return Arr<T>(v.data(), static_cast<int64_t>(v.size()));
}

// Reads the model.lh at path into m; false, with what is wrong on stderr,
// when it cannot.
inline bool read_lh(const char* path, modellh::ModelLh& m) {
  const std::string why = modellh::read_model_lh(path, m);
  if (why.empty()) return true;
  std::fprintf(stderr, "%s: %s\n", path, why.c_str());
  return false;
}

// The length LA from its argument: 0 or less gives 4 NE.
inline int32_t la_of(const char* arg, int32_t ne) {
  const int64_t la = std::atoll(arg);
  return static_cast<int32_t>(la > 0 ? la : 4 * int64_t{ne});
}

// The arrays of an analysis MA48A of the matrix m in a store of length la
// (the entries in its first NE places, the controls of MA48I), and the
// checksum of everything the analysis leaves in them.
struct Ma48aArrays {
  // The files and the work arrays in large pages, as the program's tables
  // have them.
  std::vector<float> cntl;
  large_vector<float> A;
  std::vector<int32_t> icntl;
  large_vector<int32_t> IRN, JCN, KEEP, IW;
  std::vector<int32_t> info;
  float rinfo = 0.0f;

  Ma48aArrays(const modellh::ModelLh& m, int32_t la)
      : cntl(5), A(static_cast<size_t>(la), 0.0f), icntl(9), IRN(static_cast<size_t>(la), 0),
        JCN(static_cast<size_t>(la), 0),
        KEEP(static_cast<size_t>(ma48_keep_length_max(m.n, m.n, false)), 0),
        IW(static_cast<size_t>(ma48a_iw_length(m.n, m.n)), 0), info(20, 0) {
    std::copy(m.val.begin(), m.val.end(), A.begin());
    std::copy(m.row.begin(), m.row.end(), IRN.begin());
    std::copy(m.col.begin(), m.col.end(), JCN.begin());
    MA48I(av(cntl), av(icntl));
  }

  uint64_t checksum() const {
    Hash h;
    h.vec(A);
    h.vec(IRN);
    h.vec(JCN);
    h.vec(KEEP);
    h.vec(IW);
    h.vec(info);
    h.bytes(&rinfo, sizeof rinfo);
    return h.h;
  }
};

}  // namespace qm::lhbench
