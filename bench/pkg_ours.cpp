// The program's own sparse routines: the MA48 family (analysis MA48A,
// factorisation MA48B JOB 1, refactorisation MA48B JOB 2, solve MA48C JOB 1,
// or JOB 3 with iterative refinement) and the MA28 family (MA28AX analyses
// and factorises in one call, MA28BX refactorises, MA28C solves).
//
// Storage is sized by an untimed first run (the routines report what they
// need), so that the timed runs never fail for room, as a caller that
// knows its sizes from an earlier step would run them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bench.hpp"
#include "ma48_entries.hpp"
#include "runctl/errstr.hpp"
#include "sparse/ma28.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma48_factorise.hpp"
#include "sparse/ma48_solve.hpp"

namespace bench {

namespace {

// The view owns nothing and points at the vector's present storage. It is therefore made afresh at
// each call, as alloc may have moved the arrays in between.
template <class T>
qm::Arr<T> av(std::vector<T>& v) {
  return qm::Arr<T>(v.data(), static_cast<int64_t>(v.size()));
}

}  // namespace

// Finds a sufficient store by untimed tries, then times analysis, factorisation, refactorisation
// and solve in that order. Each stage works on what the one before left in A, IRN, JCN and KEEP,
// so the stages cannot be reordered. A negative INFO(1) ends the run with a note.
Result run_ma48(const Csc& a, int reps, bool refine) {
  Result r;
  r.package = refine ? "MA48 (solve with refinement)" : "MA48";
  const int32_t n = a.n, ne = a.nnz();
  std::vector<float> cntl(5);
  std::vector<int32_t> icntl(9);
  qm::MA48I(av(cntl), av(icntl));
  std::vector<int32_t> KEEP(static_cast<size_t>(qm::ma48_keep_length_max(n, n, false)));
  std::vector<int32_t> IW(static_cast<size_t>(qm::ma48a_iw_length(n, n)));
  std::vector<int32_t> info(20);
  float rinfo = 0;
  std::vector<float> A;
  std::vector<int32_t> IRN, JCN;
  int64_t la = 3 * int64_t{ne};
  // Fills only the first ne places of each array; the rest of the la places is room for the
  // routines to work in.
  auto load = [&]() {
    std::copy(a.v1.begin(), a.v1.end(), A.begin());
    std::copy(a.row1.begin(), a.row1.end(), IRN.begin());
    std::copy(a.col1.begin(), a.col1.end(), JCN.begin());
  };
  // Must be called after every change of la, since the routines are told la as the length of A and
  // IRN.
  auto alloc = [&]() {
    A.assign(static_cast<size_t>(la), 0.0f);
    IRN.assign(static_cast<size_t>(la), 0);
    JCN.assign(static_cast<size_t>(la), 0);
  };
  auto analyse = [&]() {
    // The triplets are put back before each analysis, so that every repetition starts from the
    // same input; the copying is part of the measured time.
    load();
    qm::MA48A(n, n, ne, 1, static_cast<int32_t>(la), av(A), av(IRN), av(JCN), av(KEEP), av(cntl),
              av(icntl), av(IW), av(info), rinfo);
  };
  std::vector<float> rwork(static_cast<size_t>(n));
  std::vector<int32_t> iwb(static_cast<size_t>(qm::ma48b_iw_length(n, n)));
  std::vector<int32_t> irn0;
  // Only the values are copied in again. The indices in IRN and JCN and the contents of KEEP must
  // still be those of the analysis, so no load may come between the two.
  auto factorise = [&](int32_t job, const std::vector<float>& v) {
    std::copy(v.begin(), v.end(), A.begin());
    qm::MA48B(n, n, ne, job, static_cast<int32_t>(la), av(A), av(IRN),
              qm::Arr<int32_t>(JCN.data(), ne), av(KEEP), av(cntl), av(icntl), av(rwork), av(iwb),
              av(info), rinfo);
  };
  // Sizes from an untimed run.
  for (int k = 0; k < 30; ++k) {
    alloc();
    analyse();
    if (info[0] == -3) {
      // Grows by half or to the reported need, whichever is larger: from la = 3000, a need of 4000
      // gives 4500 and a need of 6000 gives 6000.
      la = std::max<int64_t>(info[2], la * 3 / 2);
      continue;
    }
    if (info[0] < 0) {
      r.note = "analysis failed " + std::to_string(info[0]);
      return r;
    }
    factorise(1, a.v1);
    if (info[0] == -3) {
      // The factorisation reports its need in INFO(4), not in INFO(3) as the analysis does. The
      // next try starts again from the analysis.
      la = std::max<int64_t>(info[3], la * 3 / 2);
      continue;
    }
    break;
  }
  if (info[0] < 0) {
    r.note = "factorisation failed " + std::to_string(info[0]);
    return r;
  }
  // The analysis with twice the storage (fewer compressions of its work
  // files), then with the storage the factorisation is run with.
  const int64_t la_used = la + la / 10;
  // With la = 1000 from the tries, la_used is 1100: the first analysis gets 2200 places, and the
  // second, whose output is factorised, gets 1100.
  la = 2 * la_used;
  alloc();
  r.analyse2 = best_of(reps, [&]() { analyse(); });
  r.compressions2 = info[1];
  la = la_used;
  alloc();
  r.analyse = best_of(reps, [&]() { analyse(); });
  r.compressions = info[1];
  irn0.assign(IRN.begin(), IRN.begin() + ne);
  const std::vector<int32_t> keep0 = KEEP;
  r.factorise = best_of(reps, [&]() {
    KEEP = keep0;  // a zero triangular diagonal would change KEEP
    factorise(1, a.v1);
  });
  if (info[0] < 0) {
    r.note = "factorisation failed " + std::to_string(info[0]);
    return r;
  }
  // JOB 2 depends on the JOB 1 factorisation just done and takes the second set of values. From
  // here on A holds the factors of v2, and these are what the solve uses.
  r.refactorise = best_of(std::max(reps, 3), [&]() { factorise(2, a.v2); });
  if (info[0] < 0) {
    r.note = "refactorisation failed " + std::to_string(info[0]);
    return r;
  }
  r.factor_entries = ma48_entries(n, KEEP, IRN.data());
  const std::vector<double> b = right_hand_side(a);
  const int32_t job = refine ? 3 : 1;
  std::vector<float> rhs(static_cast<size_t>(n)), x(static_cast<size_t>(n)), err(3);
  std::vector<float> wrk(static_cast<size_t>(qm::ma48c_wrk_length(n, n, job)));
  std::vector<int32_t> iwc(static_cast<size_t>(n)), infoc(20);
  r.solve = best_of(std::max(reps, 5), [&]() {
    // The double right-hand side is rounded to single precision here, within the timed part.
    for (int32_t i = 0; i < n; ++i) rhs[static_cast<size_t>(i)] = static_cast<float>(b[static_cast<size_t>(i)]);
    qm::MA48C(n, n, false, job, static_cast<int32_t>(la), av(A), av(IRN), av(KEEP), av(cntl), av(icntl),
              av(rhs), av(x), av(err), av(wrk), av(iwc), av(infoc));
  });
  // The solve has its own information array, so its outcome does not mix with that of the
  // factorisation.
  if (infoc[0] != 0) r.note = "solve INFO(1) " + std::to_string(infoc[0]);
  r.backward_error = backward_error(a, std::vector<double>(x.begin(), x.end()), b);
  return r;
}

// Sizes the two stores by untimed tries, then times MA28AX, MA28BX and MA28C. As analysis and
// factorisation are one call, their joint time goes into analyse and r.factorise is not set.
Result run_ma28(const Csc& a, int reps) {
  Result r;
  r.package = "MA28";
  const int32_t n = a.n, nz = a.nnz();
  // MA28 keeps control words and results outside its argument list, such as the MINICN and MINIRN
  // read below, so they are reset before the first call.
  qm::reset_ma28_words();
  qm::ErrText err;
  int64_t licn = 4 * int64_t{nz}, lirn = 3 * int64_t{nz};
  std::vector<float> A, W(static_cast<size_t>(n));
  std::vector<int32_t> ICN, IRN, IKEEP(static_cast<size_t>(5) * n), IW(static_cast<size_t>(8) * n);
  int32_t iflag = 0;
  auto factorise = [&]() {
    std::copy(a.v1.begin(), a.v1.end(), A.begin());
    std::copy(a.row1.begin(), a.row1.end(), IRN.begin());
    std::copy(a.col1.begin(), a.col1.end(), ICN.begin());
    qm::MA28AX(n, nz, av(A), static_cast<int32_t>(licn), av(IRN), static_cast<int32_t>(lirn), av(ICN),
               0.1f, av(IKEEP), av(IW), av(W), iflag, err);
  };
  for (int k = 0; k < 30; ++k) {
    A.assign(static_cast<size_t>(licn), 0.0f);
    ICN.assign(static_cast<size_t>(licn), 0);
    IRN.assign(static_cast<size_t>(lirn), 0);
    factorise();
    // These codes are handled as lack of room; any other negative code leaves the loop and is
    // reported below.
    if (iflag >= -7 && iflag <= -3) {
      // Both stores grow at every retry, whichever was short. With licn = 4000 and MINICN = 5600
      // the new licn is max(6000, 7000) = 7000.
      licn = std::max<int64_t>(licn * 3 / 2, int64_t{qm::MA28F::MINICN} * 5 / 4);
      lirn = std::max<int64_t>(lirn * 3 / 2, int64_t{qm::MA28F::MINIRN} * 5 / 4);
      continue;
    }
    break;
  }
  if (iflag < 0) {
    r.note = "factorisation failed " + std::to_string(iflag);
    return r;
  }
  r.analyse = best_of(reps, factorise);  // analysis and factorisation together
  std::vector<int32_t> IW5(static_cast<size_t>(5) * n);
  r.refactorise = best_of(std::max(reps, 3), [&]() {
    // Only the values are renewed: ICN and IKEEP still carry the structure and pivot order from
    // the last MA28AX, while the original row and column indices are passed read-only.
    std::copy(a.v2.begin(), a.v2.end(), A.begin());
    qm::MA28BX(n, nz, av(A), static_cast<int32_t>(licn), qm::Arr<const int32_t>(a.row1.data(), nz),
               qm::Arr<const int32_t>(a.col1.data(), nz), av(ICN), qm::Arr<const int32_t>(IKEEP.data(), 5 * int64_t{n}),
               av(IW5), av(W), iflag, err);
  });
  if (iflag < 0) {
    r.note = "refactorisation failed " + std::to_string(iflag);
    return r;
  }
  int64_t entries = 0;
  for (int32_t k = 0; k < n; ++k) entries += IKEEP[static_cast<size_t>(k)];
  // The fifth block of n words holds the row lengths outside the diagonal blocks, and a negative
  // first word means there are none. For n = 3, lengths 2, 3, 1 give 6 entries; a fifth block of
  // 1, 0, 0 makes it 7.
  if (IKEEP[static_cast<size_t>(4) * n] >= 0)
    for (int32_t k = 0; k < n; ++k) entries += IKEEP[static_cast<size_t>(4) * n + k];
  r.factor_entries = entries;
  const std::vector<double> b = right_hand_side(a);
  std::vector<float> rhs(static_cast<size_t>(n));
  r.solve = best_of(std::max(reps, 5), [&]() {
    // MA28C writes the solution over rhs, so each repetition must begin by refilling it; otherwise
    // it would solve for the previous answer.
    for (int32_t i = 0; i < n; ++i) rhs[static_cast<size_t>(i)] = static_cast<float>(b[static_cast<size_t>(i)]);
    qm::MA28C(n, qm::Arr<const float>(A.data(), licn), static_cast<int32_t>(licn),
              qm::Arr<const int32_t>(ICN.data(), licn), av(IKEEP), av(rhs), av(W), 1);
  });
  r.backward_error = backward_error(a, std::vector<double>(rhs.begin(), rhs.end()), b);
  // A positive flag is a warning, so the results are kept and only the note mentions it.
  if (iflag > 0) r.note = "small pivot ratio flagged";
  return r;
}

}  // namespace bench
