// Moves between a set-shaped block and its subsets.
#include "data/subset_moves.hpp"

#include <algorithm>
#include <vector>

#include "runctl/errors.hpp"

namespace qm {

namespace {

// The carried positions of every dimension, one table after another
// (static: the statement executor calls this in every sweep).
std::vector<int32_t>& scratch() {
  static std::vector<int32_t> table;
  return table;
}

// Each dimension is resolved on its own into a table of big positions; the copy then only adds up
// one table entry per dimension. This keeps the step chains out of the copy loop and lets every
// refusal come before the first value moves.
template <int K, class T>
void move(CChr dir, int32_t room, CChr name, T* small, const std::array<int32_t, K>& N,
          const std::array<int32_t, K>& E, T* big, const std::array<int32_t, K>& B,
          const Array<int32_t>& SSMP, const std::array<int32_t, K>& C, const int32_t* steps,
          int32_t nsteps, const Array<int32_t>& offset, CChr who, Chr err) {
  // Taken in 64 bits because a product of 32-bit sizes can pass INT32_MAX; a negative size counts
  // as zero.
  int64_t need = 1;
  for (int k = 0; k < K; ++k) need *= std::max(N[k], 0);
  if (room < need) {
    if (ne(dir, "f") || eq(name, "?")) return error_return("E-DSVECT problem", who, err);
    INCPAR(static_cast<int32_t>(std::min<int64_t>(need, INT32_MAX)), room, name, err);
    if (failed(err, who)) return;
  }
  for (int k = 0; k < K; ++k)
    if (int64_t{E[k]} < int64_t{N[k]} + B[k] - 1) return error_return("E-BS,N,BD problem", who, err);
  for (int k = 0; k < K; ++k)
    if (B[k] > 1 && N[k] > 1) return error_return("E-BS,N problem", who, err);
  const bool to_big = eq(dir, "t");
  if (!to_big && ne(dir, "f")) return error_return("E-ACT problem", who, err);
  // An empty block still goes through the checks above. From here on each N(k) is at least 1,
  // which the index stepping at the end relies on.
  if (need == 0) return;

  // Carry every index of every dimension through its steps, and check the
  // big element it reaches, before anything moves.
  std::vector<int32_t>& pos = scratch();
  int64_t total = 0;
  for (int k = 0; k < K; ++k) total += N[k];
  // The table only grows, so entries past total may be left from an earlier call; base and N keep
  // the reads off them.
  if (static_cast<int64_t>(pos.size()) < total) pos.resize(static_cast<size_t>(total));
  std::array<int64_t, K> base{};
  int64_t at = 0, s = 0;
  for (int k = 0; k < K; ++k) {
    base[k] = at;
    const int64_t count = C[k] < 0 ? -int64_t{C[k]} : C[k];
    if (s + count > nsteps) return error_return("E-Subset step out of range", who, err);
    for (int32_t i = 1; i <= N[k]; ++i) {
      int64_t p = i;
      for (int64_t j = 1; j <= count; ++j) {
        const int64_t m = steps[s + j - 1];
        if (C[k] > 0) {
          if (m + p < 1 || m + p > SSMP.size())
            return error_return("E-Subset step out of range", who, err);
          p = SSMP(static_cast<int32_t>(m + p));
        } else {
          // p is not tested after an offset is added; the next map step or the test on q bounds
          // it. An offset of 3 takes p = 2 to 5.
          if (m < 1 || m > offset.size()) return error_return("E-Subset step out of range", who, err);
          p += offset(static_cast<int32_t>(m));
        }
      }
      const int64_t q = int64_t{B[k]} + p - 1;
      if (q < 1 || q > E[k]) return error_return("E-BS,N,BD problem", who, err);
      pos[static_cast<size_t>(at++)] = static_cast<int32_t>(q);
    }
    s += count;
  }

  // The small array in storage order, the first index fastest.
  std::array<int64_t, K> stride{};
  stride[0] = 1;
  // Extents 10 and 5 give strides 1 and 10, so positions 3 and 2 reach b = 2 * 1 + 1 * 10 = 12,
  // counted from zero.
  for (int k = 1; k < K; ++k) stride[k] = stride[k - 1] * E[k - 1];
  std::array<int32_t, K> i{};
  i.fill(1);
  for (int64_t v = 0; v < need; ++v) {
    int64_t b = 0;
    for (int k = 0; k < K; ++k) b += (int64_t{pos[static_cast<size_t>(base[k] + i[k] - 1)]} - 1) * stride[k];
    if (to_big) {
      // Positions are not tested for repeats: if two small elements reach one big element, the
      // later in storage order stays.
      big[b] = small[v];
    } else {
      small[v] = big[b];
    }
    // Advances i like an odometer, in step with v: N = (2, 3) runs (1,1), (2,1), (1,2), (2,2) and
    // so on.
    for (int k = 0; k < K; ++k) {
      if (i[k] < N[k]) {
        ++i[k];
        break;
      }
      i[k] = 1;
    }
  }
}

}  // namespace

// Dimensions the data do not use need size 1, since a single size of zero makes the whole block
// empty.
void ZVTRSS(CChr dir, int32_t room, CChr name, float* small, const Dims7& N, const Dims7& E,
            float* big, const Dims7& B, const Array<int32_t>& SSMP, const Dims7& C,
            const int32_t* steps, int32_t nsteps, const Array<int32_t>& offset, Chr err) {
  move<7>(dir, room, name, small, N, E, big, B, SSMP, C, steps, nsteps, offset, "ZVTRSS", err);
}

void ZVTISS(CChr dir, int32_t room, CChr name, int32_t* small, const Dims2& N, const Dims2& E,
            int32_t* big, const Dims2& B, const Array<int32_t>& SSMP, const Dims2& C,
            const int32_t* steps, int32_t nsteps, const Array<int32_t>& offset, Chr err) {
  move<2>(dir, room, name, small, N, E, big, B, SSMP, C, steps, nsteps, offset, "ZVTISS", err);
}

}  // namespace qm
