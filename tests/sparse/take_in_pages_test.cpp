// Taking in the pages of large tables on the worker threads: every page of
// the spans and no other, nothing on one thread, nothing changed in what
// the tables hold; and the analysis on threads, which takes in its files'
// pages ahead of them, leaves what it leaves on one thread with at most
// its stretch ahead of pages more.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

#include "result_hash.hpp"
#include "sparse/ma48.hpp"
#include "sparse/ma50_analyse.hpp"
#include "sparse/take_in_pages.hpp"
#include "test_matrices.hpp"

namespace qm {
namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

// Fresh memory of the system's, none of it taken in yet.
struct Fresh {
  explicit Fresh(size_t n) : bytes(n) {
    void* q = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    p = q == MAP_FAILED ? nullptr : static_cast<char*>(q);
  }
  ~Fresh() {
    if (p != nullptr) munmap(p, bytes);
  }
  // Whether each page is in memory.
  std::vector<bool> resident() const {
    std::vector<unsigned char> v((bytes + kPage - 1) / kPage);
    EXPECT_EQ(mincore(p, bytes, v.data()), 0);
    std::vector<bool> r(v.size());
    for (size_t k = 0; k < v.size(); ++k) r[k] = (v[k] & 1) != 0;
    return r;
  }
  size_t count_resident() const {
    size_t c = 0;
    for (bool b : resident()) c += b ? 1 : 0;
    return c;
  }
  char* p = nullptr;
  size_t bytes;
};

TEST(TakeInPages, TakesInEveryPageOfTheSpansAndNoOther) {
  constexpr size_t kMb = size_t{1} << 20;
  Fresh f(48 * kMb);
  ASSERT_NE(f.p, nullptr);
  // Pages written before keep what they hold.
  std::memset(f.p + 5 * kMb, 0x5a, 3 * kPage);
  // Spans starting and ending inside pages and inside large pages, one of
  // them shorter than a large page and crossing no boundary of one, one
  // ending on a large page boundary.
  struct Case {
    size_t from, bytes;
  };
  const Case cases[] = {{3 * kMb + 100, 9 * kMb + 5000}, {20 * kMb + 7, 300000}, {30 * kMb - 1, 2}, {34 * kMb + 4096, 6 * kMb - 4096}};
  pages::Span spans[4];
  for (int i = 0; i < 4; ++i) spans[i] = {f.p + cases[i].from, cases[i].bytes};
  pages::take_in(spans, 4, 4);
  const std::vector<bool> r = f.resident();
  for (size_t k = 0; k < r.size(); ++k) {
    bool in = k >= 5 * kMb / kPage && k < 5 * kMb / kPage + 3;
    for (const Case& c : cases) in = in || (k >= c.from / kPage && k <= (c.from + c.bytes - 1) / kPage);
    EXPECT_EQ(r[k], in) << "page " << k;
  }
  for (size_t b = 0; b < 3 * kPage; ++b) ASSERT_EQ(static_cast<unsigned char>(f.p[5 * kMb + b]), 0x5a);
  for (const Case& c : cases)
    for (size_t b = 0; b < c.bytes; b += 997) {
      const size_t at = c.from + b;
      if (at < 5 * kMb || at >= 5 * kMb + 3 * kPage) {
        ASSERT_EQ(f.p[at], 0) << at;
      }
    }
}

TEST(TakeInPages, TakesInNothingOnOneThreadOrForLittle) {
  Fresh f(size_t{16} << 20);
  ASSERT_NE(f.p, nullptr);
  pages::take_in(f.p, f.bytes, 1);
  EXPECT_EQ(f.count_resident(), 0u);
  pages::take_in(f.p, pages::kTakeInMin - 1, 8);
  EXPECT_EQ(f.count_resident(), 0u);
  pages::take_in(f.p, pages::kTakeInMin, 8);
  EXPECT_EQ(f.count_resident(), pages::kTakeInMin / kPage);
}

TEST(TakeInPages, AssignTakenInAssignsAsAssignDoes) {
  for (int32_t threads : {1, 4}) {
    std::vector<float> v(10, 3.0f);
    pages::assign_taken_in(v, size_t{3} << 20, -0.0f, threads);
    ASSERT_EQ(v.size(), size_t{3} << 20);
    for (float x : v) ASSERT_TRUE(x == 0.0f && std::signbit(x));
    pages::assign_taken_in(v, 5, 1.5f, threads);
    EXPECT_EQ(v, std::vector<float>(5, 1.5f));
  }
}

// The analysis of a 3-D grid (much fill-in) in a store of fresh memory
// sixteen times as large as its files come to use; what it leaves, and the
// pages of A in memory after it.
struct Analysed {
  uint64_t sum = 0;
  size_t resident = 0;
};
Analysed analyse_in_fresh_store(int32_t threads) {
  const testmat::Coo a = testmat::grid_3d(14, 14, 14, true);
  const int32_t n = a.n, ne = a.ne(), la = 4 << 20;
  Ma50Ways w;
  w.threads = threads;
  ma50_ways() = w;
  Fresh fa(sizeof(float) * la), firn(sizeof(int32_t) * la), fjcn(sizeof(int32_t) * la);
  float* const A = reinterpret_cast<float*>(fa.p);
  int32_t* const IRN = reinterpret_cast<int32_t*>(firn.p);
  int32_t* const JCN = reinterpret_cast<int32_t*>(fjcn.p);
  std::copy(a.val.begin(), a.val.end(), A);
  std::copy(a.row.begin(), a.row.end(), IRN);
  std::copy(a.col.begin(), a.col.end(), JCN);
  std::vector<float> cntl(5);
  std::vector<int32_t> icntl(9), info(20);
  MA48I(Arr<float>(cntl.data(), 5), Arr<int32_t>(icntl.data(), 9));
  std::vector<int32_t> KEEP(static_cast<size_t>(ma48_keep_length_max(n, n, false)));
  std::vector<int32_t> IW(static_cast<size_t>(ma48a_iw_length(n, n)));
  float rinfo = 0.0f;
  MA48A(n, n, ne, 1, la, Arr<float>(A, la), Arr<int32_t>(IRN, la), Arr<int32_t>(JCN, la),
        Arr<int32_t>(KEEP.data(), static_cast<int64_t>(KEEP.size())), Arr<float>(cntl.data(), 5),
        Arr<int32_t>(icntl.data(), 9), Arr<int32_t>(IW.data(), static_cast<int64_t>(IW.size())),
        Arr<int32_t>(info.data(), 20), rinfo);
  ma50_ways() = Ma50Ways{};
  EXPECT_EQ(info[0], 0);
  Analysed r;
  r.resident = fa.count_resident();  // (before the checksum reads the rest)
  testmat::ResultHash h;
  h.bytes(A, sizeof(float) * static_cast<size_t>(la));
  h.bytes(IRN, sizeof(int32_t) * static_cast<size_t>(la));
  h.bytes(JCN, sizeof(int32_t) * static_cast<size_t>(la));
  h.vec(KEEP);
  h.vec(info);
  r.sum = h.h;
  return r;
}

TEST(TakeInPages, TheAnalysisOnThreadsTakesInItsFilesAheadAndLeavesTheSame) {
  const Analysed one = analyse_in_fresh_store(1), four = analyse_in_fresh_store(4);
  EXPECT_EQ(four.sum, one.sum);
  // (The whole store would be 4,096 pages of A.  Its sixteenth, taken in
  // ahead a half at a time, is at least half a million slots, 512 pages, so
  // at least 256 are taken in past the file's end; large pages may round
  // each end by 512.)
  EXPECT_LT(one.resident, size_t{1000});
  EXPECT_GE(four.resident, one.resident + 256 - 2);
  EXPECT_LE(four.resident, one.resident + 512 + 2 * 512 + 2);
}

}  // namespace
}  // namespace qm
