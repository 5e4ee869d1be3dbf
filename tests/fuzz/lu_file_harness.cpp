// The harness of the LU file's readers: the family and length of the
// factors (FXRNLU), which size the equation store, the factors themselves
// (FXRLU) into a store of that size, and then a solve with them (MA48C with
// refinement and the error estimate, which also solves with the transpose;
// MA28C), so that any factors the readers let through are shown to be
// safe for the solve to index with.
#include <algorithm>
#include <string>
#include <vector>

#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "fuzz_harnesses.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "saved_files.hpp"
#include "solve/lu_file.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_solve.hpp"

namespace qm::fuzz {

namespace {

enum Reader { kLength, kRead, kSolve48, kSolve28, kReaders };

const std::vector<const char*> kNames = {"FXRNLU", "FXRLU", "MA48C (factors of the file)",
                                         "MA28C (factors of the file)"};

// The order N of the LHS and its number of entries NZ, from the MA48 seed
// (KEEP holds 6N + 2 + 3 NB values, NB = KEEP(6N + 5), NZ = KEEP(6N + 2) - 1).
int32_t N = 0, NZ = 0;

void learn_order(const Bytes& lu) {
  std::vector<Bytes> recs;
  bool marked = true;
  if (!split_records(lu, recs, marked)) return;
  for (size_t k = 0; k + 4 < recs.size(); ++k) {
    if (recs[k] != "MA48") continue;
    const Bytes& keep = recs[k + 4];  // NF, A, IRN, then KEEP (one record each here)
    auto at = [&](int64_t i) {        // KEEP(i)
      int32_t v = 0;
      const size_t p = 16 + 4 * static_cast<size_t>(i - 1);
      if (p + 4 <= keep.size()) std::copy_n(keep.data() + p, 4, reinterpret_cast<char*>(&v));
      return v;
    };
    const int64_t total = (static_cast<int64_t>(keep.size()) - 16) / 4;
    for (int32_t n = 1; 6 * int64_t{n} + 5 <= total; ++n) {
      if (total == 6 * int64_t{n} + 2 + 3 * int64_t{at(6 * n + 5)}) {
        N = n;
        NZ = at(6 * n + 2) - 1;
        return;
      }
    }
  }
}

std::vector<Bytes> seeds() {
  const SavedFiles& s = saved_files();
  if (!s.made) return {};
  learn_order(s.lu4);
  if (N < 1) return {};
  return {s.lu4, s.lu4_ma28};
}

template <class T>
Arr<T> av(std::vector<T>& v) {
  return Arr<T>(v.data(), static_cast<int64_t>(v.size()));
}

void target(const std::string& path, Reached& r) {
  ErrText err;
  int32_t u = 0;
  KQUNIT("new", u, err);
  bool ok = false;
  OPFLPN(u, path, "old", "unformatted", ok, err);
  if (!ok || isfatal(err)) return;
  int32_t family = 0, length = 0;
  FXRNLU(u, N, NZ, family, length, err);
  if (isfatal(err)) return;
  r.mark(kLength);
  // The store as the step solve makes it: room for the factors' length.
  const int32_t cap = std::max({length, 2 * NZ, 1}) + N;
  std::vector<float> A(static_cast<size_t>(cap)), RSCAL(static_cast<size_t>(N)), CSCAL(static_cast<size_t>(N));
  std::vector<int32_t> IRN(static_cast<size_t>(cap)), ICN(static_cast<size_t>(cap)),
      KEEP(static_cast<size_t>(10 * N + 7));
  LuArrays x;
  x.A = av(A);
  x.IRN = av(IRN);
  x.ICN = av(ICN);
  x.KEEP = av(KEEP);
  x.RSCAL = av(RSCAL);
  x.CSCAL = av(CSCAL);
  x.MMNZ1 = x.MMNZ48 = cap;
  x.DKEEP1 = 10 * N + 7;
  x.MMNROW = N;
  int32_t scaled = 0;
  FXRLU(u, "all", N, MA28LU::LUPOS, x, cap, NZ, family, scaled, err);
  if (isfatal(err)) return;
  r.mark(kRead);
  std::vector<float> rhs(static_cast<size_t>(N), 1.0f), sol(static_cast<size_t>(N));
  if (family == 1) {
    std::vector<float> cntl(5), error(3), wrk(static_cast<size_t>(ma48c_wrk_length(N, N, 4)));
    std::vector<int32_t> icntl(9), iw(static_cast<size_t>(N)), info(20);
    MA48I(av(cntl), av(icntl));
    MA48C(N, N, false, 4, cap, x.A, x.IRN, x.KEEP, av(cntl), av(icntl), av(rhs), av(sol), av(error), av(wrk),
          av(iw), av(info));
    r.mark(kSolve48);
  } else {
    std::vector<float> w(static_cast<size_t>(N));
    MA28C(N, Arr<const float>(A.data(), cap), cap, Arr<const int32_t>(ICN.data(), cap),
          Arr<int32_t>(KEEP.data(), 5 * int64_t{N}), av(rhs), av(w), 1);
    r.mark(kSolve28);
  }
}

}  // namespace

Harness lu_file_harness() { return {"lu-file", Shape::records, kNames, seeds, target, true}; }

}  // namespace qm::fuzz
