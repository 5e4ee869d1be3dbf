// Arrays of up to seven dimensions, indexed as the program's tables are:
// from a lower bound (1 unless said otherwise), first index fastest
// (column-major), offsets in 64 bits.
//
//   Arr<T>     a view of storage somebody owns (an argument "by reference")
//   Array<T>   owning storage; allocate() / deallocate() like the tables'
//              allocators, view() for passing it on
//   CharArray  an owning array of fixed-length texts; element access gives a Chr
//
//   Array<float> a;  a.allocate({10, 3});     // a(1..10, 1..3)
//   Array<float> c;  c.allocate({{1, n}, {0, m}});  // c(1..n, 0..m)
//   a(2, 3) = 1.0f;  Arr<float> v = a.view();  v(2, 3) += 1.0f;
//
// With QM_CHECKED every index is checked against its bounds and a violation
// aborts with the place named (it is a fault of the program, never of input:
// input is checked before it is used as an index).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "runctl/fixtext.hpp"
#include "runctl/memory_limit.hpp"
#include "runctl/zeroed_buffer.hpp"

namespace qm {

// Bounds of one dimension.
struct Dim {
  int64_t lo = 1;
  int64_t hi = 0;
  Dim() = default;
  Dim(int64_t extent) : lo(1), hi(extent) {}  // NOLINT: 1..extent
  Dim(int64_t l, int64_t h) : lo(l), hi(h) {}
  int64_t extent() const { return hi >= lo ? hi - lo + 1 : 0; }
};

[[noreturn]] void array_index_fault(int dim, int64_t index, int64_t lo, int64_t hi);

// The shape of an array: rank, bounds and strides.
class Shape {
public:
  Shape() = default;
  Shape(std::initializer_list<Dim> dims) { set(dims.begin(), static_cast<int>(dims.size())); }
  Shape(const Dim* dims, int rank) { set(dims, rank); }

  int rank() const { return rank_; }
  int64_t lo(int d) const { return lo_[d - 1]; }
  int64_t hi(int d) const { return lo_[d - 1] + ext_[d - 1] - 1; }
  int64_t extent(int d) const { return d <= rank_ ? ext_[d - 1] : 1; }
  int64_t size() const { return size_; }

  template <class... I>
  int64_t offset(I... idx) const {
    static_assert(sizeof...(I) >= 1 && sizeof...(I) <= 7, "1 to 7 indices");
    const int64_t ix[] = {static_cast<int64_t>(idx)...};
    constexpr int n = static_cast<int>(sizeof...(I));
    int64_t off = 0;
    for (int d = 0; d < n; ++d) {
      const int64_t i = ix[d] - lo_[d];
#ifdef QM_CHECKED
      if (i < 0 || i >= (d < rank_ ? ext_[d] : 1)) array_index_fault(d + 1, ix[d], lo_[d], lo_[d] + (d < rank_ ? ext_[d] : 1) - 1);
#endif
      off += i * stride_[d];
    }
    return off;
  }

private:
  void set(const Dim* dims, int rank) {
    if (rank < 0 || rank > 7) array_index_fault(0, rank, 0, 7);
    rank_ = rank;
    int64_t s = 1;
    for (int d = 0; d < 7; ++d) {
      lo_[d] = d < rank ? dims[d].lo : 1;
      ext_[d] = d < rank ? dims[d].extent() : 1;
      stride_[d] = s;
      s *= ext_[d];
    }
    size_ = rank == 0 ? 0 : s;
  }

  int rank_ = 0;
  std::array<int64_t, 7> lo_{1, 1, 1, 1, 1, 1, 1};
  std::array<int64_t, 7> ext_{1, 1, 1, 1, 1, 1, 1};
  std::array<int64_t, 7> stride_{1, 1, 1, 1, 1, 1, 1};
  int64_t size_ = 0;
};

template <class T>
class Arr {
public:
  Arr() = default;
  Arr(T* p, Shape s) : p_(p), s_(s) {}
  // A 1-dimensional view of n elements from p, indexed 1..n.
  Arr(T* p, int64_t n) : p_(p), s_({Dim(n)}) {}

  template <class... I>
  T& operator()(I... idx) const { return p_[s_.offset(idx...)]; }

  T* data() const { return p_; }
  const Shape& shape() const { return s_; }
  int64_t size() const { return s_.size(); }
  int64_t extent(int d) const { return s_.extent(d); }
  // Pointer to the element at the given indices (for passing a tail of a
  // column on, as the program passes A(i, j) to a routine that takes a vector).
  template <class... I>
  T* at(I... idx) const { return p_ + s_.offset(idx...); }

private:
  T* p_ = nullptr;
  Shape s_;
};

template <class T>
class Array {
public:
  Array() = default;
  Array(std::initializer_list<Dim> dims) { allocate(dims); }

  void allocate(std::initializer_list<Dim> dims) { allocate(Shape(dims)); }
  // Refused with std::bad_alloc, the array unchanged, when the machine
  // cannot give the storage (runctl/memory_limit.hpp): before anything is
  // allocated or touched.
  void allocate(const Shape& s) {
    memory::Ticket t(memory::bytes_of(s.size(), sizeof(T)));
    v_ = ZeroedBuffer<T>(static_cast<size_t>(s.size()));
    t_ = std::move(t);
    s_ = s;
    allocated_ = true;
  }
  void deallocate() {
    v_ = ZeroedBuffer<T>();
    t_ = memory::Ticket();
    s_ = Shape();
    allocated_ = false;
  }
  bool allocated() const { return allocated_; }

  template <class... I>
  T& operator()(I... idx) { return v_[static_cast<size_t>(s_.offset(idx...))]; }
  template <class... I>
  const T& operator()(I... idx) const { return v_[static_cast<size_t>(s_.offset(idx...))]; }

  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  int64_t size() const { return s_.size(); }
  int64_t extent(int d) const { return s_.extent(d); }
  const Shape& shape() const { return s_; }
  void fill(const T& x) { std::fill(v_.data(), v_.data() + v_.size(), x); }
  Arr<T> view() { return Arr<T>(v_.data(), s_); }

private:
  memory::Ticket t_;  // the bytes of v_, counted before v_ is made
  ZeroedBuffer<T> v_;
  Shape s_;
  bool allocated_ = false;
};

// An array of fixed-length texts, stored contiguously (element after element,
// each `len` bytes), as character tables are kept in the program's files.
class CharArray {
public:
  CharArray() = default;
  CharArray(int32_t len, std::initializer_list<Dim> dims) { allocate(len, dims); }

  void allocate(int32_t len, std::initializer_list<Dim> dims) { allocate(len, Shape(dims)); }
  // Refused like Array::allocate.
  void allocate(int32_t len, const Shape& s) {
    const int32_t l = len < 0 ? 0 : len;
    memory::Ticket t(memory::bytes_of(s.size(), l));
    v_.assign(static_cast<size_t>(s.size() * l), ' ');
    t_ = std::move(t);
    len_ = l;
    s_ = s;
    allocated_ = true;
  }
  void deallocate() {
    std::vector<char>().swap(v_);
    t_ = memory::Ticket();
    s_ = Shape();
    allocated_ = false;
  }
  bool allocated() const { return allocated_; }

  template <class... I>
  Chr operator()(I... idx) { return Chr(v_.data() + s_.offset(idx...) * len_, len_); }
  template <class... I>
  CChr operator()(I... idx) const { return CChr(v_.data() + s_.offset(idx...) * len_, len_); }

  int32_t len() const { return len_; }
  int64_t size() const { return s_.size(); }
  int64_t extent(int d) const { return s_.extent(d); }
  const Shape& shape() const { return s_; }
  char* data() { return v_.data(); }
  const char* data() const { return v_.data(); }

private:
  memory::Ticket t_;  // the bytes of v_, counted before v_ is made
  std::vector<char> v_;
  Shape s_;
  int32_t len_ = 0;
  bool allocated_ = false;
};

}  // namespace qm
