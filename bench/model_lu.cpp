// The LU of a model's own left-hand side, one package per call:
//
//   model_lu FILE ours LA       MA48A then MA48B JOB 1, as the step solve
//                               calls them (the controls of MA48I, pivot
//                               threshold 0.1, LA the store; 0: 4 NE, grown
//                               by the reported need until both succeed,
//                               the failed tries untimed); threads from
//                               QM_THREADS
//   model_lu FILE ours LA R     the same with MA48B done R times in all on
//                               the analysis' output (warm memory), the
//                               least time printed
//   model_lu FILE umfpack       umfpack_dl_symbolic + umfpack_dl_numeric
//   model_lu FILE klu           klu_l_analyze + klu_l_factor
//
// FILE is the debug file "model.lh" of a run (debug option 101).  Prints one
// line of "key=value" words: the wall seconds of the analysis and of the
// factorisation, the factor entries, and for ours the store used, INFO and a
// checksum of the factors (the same bits at any number of threads).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "model_lh.hpp"
#include "ma48_entries.hpp"
#include "model_lu.hpp"
#include "runctl/zeroed_buffer.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"
#include "sparse/work_threads.hpp"

namespace modellu {
namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A 1-based view of a std::vector or a ZeroedBuffer.
template <class Buffer>
auto av(Buffer& v) {
  return qm::Arr<std::remove_pointer_t<decltype(v.data())>>(v.data(), static_cast<int64_t>(v.size()));
}

// FNV-1a over bytes.
uint64_t hash(const void* p, size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= 1099511628211ull;
  }
  return h;
}

void run_ours(const Matrix& a, int64_t la, int repeats) {
  const int32_t n = a.n, ne = static_cast<int32_t>(a.val.size());
  if (la <= 0) la = 4 * int64_t{ne};
  // A, IRN and JCN are the step solve's store: zeroed pages from the system
  // with the large-page advice, as the program's tables get them.
  std::vector<float> cntl(5), rwork(static_cast<size_t>(n));
  std::vector<int32_t> icntl(9), info(20);
  qm::ZeroedBuffer<float> A;
  qm::ZeroedBuffer<int32_t> IRN, JCN;
  qm::MA48I(av(cntl), av(icntl));
  cntl[1] = 0.1f;  // the pivot threshold U of a run
  // The work arrays too, as the program's tables.
  qm::ZeroedBuffer<int32_t> KEEP(static_cast<size_t>(qm::ma48_keep_length_max(n, n, false)));
  qm::ZeroedBuffer<int32_t> IW(static_cast<size_t>(qm::ma48a_iw_length(n, n)));
  qm::ZeroedBuffer<int32_t> IWB(static_cast<size_t>(qm::ma48b_iw_length(n, n)));
  float rinfo = 0.0f;
  int tries = 0;
  double ta = 0, tb = 0;
  for (;;) {
    ++tries;
    // The last try's buffers go first, so that a retry never holds both.
    A = qm::ZeroedBuffer<float>();
    IRN = qm::ZeroedBuffer<int32_t>();
    JCN = qm::ZeroedBuffer<int32_t>();
    A = qm::ZeroedBuffer<float>(static_cast<size_t>(la));
    IRN = qm::ZeroedBuffer<int32_t>(static_cast<size_t>(la));
    JCN = qm::ZeroedBuffer<int32_t>(static_cast<size_t>(la));
    std::copy(a.val.begin(), a.val.end(), A.data());
    std::copy(a.row.begin(), a.row.end(), IRN.data());
    std::copy(a.col.begin(), a.col.end(), JCN.data());
    const double t0 = now();
    qm::MA48A(n, n, ne, 1, static_cast<int32_t>(la), av(A), av(IRN), av(JCN), av(KEEP), av(cntl),
              av(icntl), av(IW), av(info), rinfo);
    ta = now() - t0;
    if (info[0] == -3) {
      la = std::max<int64_t>(info[2], la * 3 / 2);
      continue;
    }
    if (info[0] < 0) break;
    // MA48B on the matrix's values (its factors overwrite them): its wall seconds.
    const auto factorise = [&] {
      std::copy(a.val.begin(), a.val.end(), A.data());
      const double t1 = now();
      qm::MA48B(n, n, ne, 1, static_cast<int32_t>(la), av(A), av(IRN), qm::Arr<int32_t>(JCN.data(), ne),
                av(KEEP), av(cntl), av(icntl), av(rwork), av(IWB), av(info), rinfo);
      return now() - t1;
    };
    tb = factorise();
    if (info[0] == -3) {
      la = std::max<int64_t>(info[3], la + 1);
      continue;
    }
    for (int r = 1; r < repeats && info[0] >= 0; ++r) tb = std::min(tb, factorise());
    break;
  }
  uint64_t h = hash(A.data(), A.size() * sizeof(float));
  h = hash(IRN.data(), IRN.size() * sizeof(int32_t), h);
  h = hash(KEEP.data(), KEEP.size() * sizeof(int32_t), h);
  std::printf("package=ours threads=%d analyse=%.3f factorise=%.3f entries=%lld la=%lld tries=%d "
              "info1=%d info4=%d rank=%d ops=%.4g checksum=%016llx\n",
              qm::workers::count(), ta, tb,
              info[0] >= 0 ? static_cast<long long>(bench::ma48_entries(n, KEEP, IRN.data())) : -1LL,
              static_cast<long long>(la), tries, info[0], info[3], info[4], static_cast<double>(rinfo),
              static_cast<unsigned long long>(h));
}

void print(const char* package, const Run& r) {
  std::printf("package=%s analyse=%.3f factorise=%.3f entries=%lld flops=%.4g%s%s\n", package, r.analyse,
              r.factorise, static_cast<long long>(r.factor_entries), r.flops, r.note.empty() ? "" : " note=",
              r.note.c_str());
}

}  // namespace
}  // namespace modellu

int main(int argc, char** argv) {
  using namespace modellu;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s model.lh ours|umfpack|klu [LA [REPEATS]]\n", argv[0]);
    return 2;
  }
  qm::modellh::ModelLh lh;
  const std::string why = qm::modellh::read_model_lh(argv[1], lh);
  if (!why.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
    return 1;
  }
  Matrix a;
  a.n = lh.n;
  a.val = std::move(lh.val);
  a.row = std::move(lh.row);
  a.col = std::move(lh.col);
  const std::string package = argv[2];
  if (package == "ours") {
    run_ours(a, argc > 3 ? std::atoll(argv[3]) : 0, argc > 4 ? std::max(1, std::atoi(argv[4])) : 1);
    return 0;
  }
  // By columns, rows ascending (the file has no duplicates: the equations
  // sum repeated columns of a row).
  const size_t ne = a.val.size();
  std::vector<size_t> order(ne);
  for (size_t k = 0; k < ne; ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    return a.col[x] != a.col[y] ? a.col[x] < a.col[y] : a.row[x] < a.row[y];
  });
  a.colptr.assign(static_cast<size_t>(a.n) + 1, 0);
  a.rowind.resize(ne);
  a.dval.resize(ne);
  for (size_t k = 0; k < ne; ++k) {
    ++a.colptr[static_cast<size_t>(a.col[order[k]])];
    a.rowind[k] = a.row[order[k]] - 1;
    a.dval[k] = a.val[order[k]];
  }
  for (int32_t j = 1; j <= a.n; ++j) a.colptr[static_cast<size_t>(j)] += a.colptr[static_cast<size_t>(j - 1)];
  if (package == "umfpack") print("umfpack", run_umfpack(a));
  else if (package == "klu") print("klu", run_klu(a));
  else return 2;
  return 0;
}
