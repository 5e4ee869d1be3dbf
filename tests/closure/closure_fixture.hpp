// Shared fixtures of the closure tests: a started run in a scratch
// directory with the terminal captured, binary files on pool units, and
// component lists that keep their own storage.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/line_output.hpp"
#include "support/text_lines.hpp"

namespace qm::closuretest {

using testsupport::contains;
using testsupport::split_lines;

// A component list with its own storage: counts(1..nvar), t, list(1..cap).
struct List {
  std::vector<int32_t> counts;
  int32_t t = 0;
  std::vector<int32_t> list;
  List(int32_t nvar, int32_t cap) : counts(static_cast<size_t>(nvar), 0), list(static_cast<size_t>(cap), 0) {}
  int32_t cap() const { return static_cast<int32_t>(list.size()); }
  Arr<int32_t> c() { return Arr<int32_t>(counts.data(), static_cast<int64_t>(counts.size())); }
  Arr<int32_t> l() { return Arr<int32_t>(list.data(), static_cast<int64_t>(list.size())); }
  Arr<const int32_t> cc() const { return Arr<const int32_t>(counts.data(), static_cast<int64_t>(counts.size())); }
  Arr<const int32_t> cl() const { return Arr<const int32_t>(list.data(), static_cast<int64_t>(list.size())); }
  // The entries in use.
  std::vector<int32_t> used() const { return std::vector<int32_t>(list.begin(), list.begin() + t); }
};

// Views of vectors: cview for the inputs, view for what a routine fills.
inline Arr<const int32_t> cview(const std::vector<int32_t>& v) {
  return Arr<const int32_t>(v.data(), static_cast<int64_t>(v.size()));
}
inline Arr<int32_t> view(std::vector<int32_t>& v) {
  return Arr<int32_t>(v.data(), static_cast<int64_t>(v.size()));
}

// A list that follows the invariants from the chosen components of each
// variable (chosen[i] holds component numbers in increasing order).
inline List make_list(const std::vector<int32_t>& sizes, const std::vector<std::vector<int32_t>>& chosen,
                      int32_t cap) {
  List l(static_cast<int32_t>(sizes.size()), cap);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int32_t n = static_cast<int32_t>(chosen[i].size());
    l.counts[i] = n;
    if (n == 0 || n == sizes[i]) continue;
    for (int32_t k : chosen[i]) l.list[static_cast<size_t>(l.t++)] = k;
  }
  return l;
}

// Names of variables as a CharArray of 15-character names.
inline CharArray names15(const std::vector<std::string>& names) {
  CharArray a(15, {static_cast<int64_t>(names.size())});
  for (size_t i = 0; i < names.size(); ++i) a(static_cast<int64_t>(i + 1)).assign(names[i]);
  return a;
}

// Names of sets as a CharArray of 12-character names.
inline CharArray names12(const std::vector<std::string>& names) {
  CharArray a(12, {static_cast<int64_t>(names.size())});
  for (size_t i = 0; i < names.size(); ++i) a(static_cast<int64_t>(i + 1)).assign(names[i]);
  return a;
}

// One letter per character of text, as a CharArray of 1-character letters.
inline CharArray letters1(const std::string& text) {
  CharArray a(1, {static_cast<int64_t>(text.size() > 0 ? text.size() : 1)});
  for (size_t i = 0; i < text.size(); ++i) a(static_cast<int64_t>(i + 1)).at(1) = text[i];
  return a;
}

// A started run (scratch directory, terminal captured, fixed clock).
class ClosureTest : public ::testing::Test {
protected:
  void TearDown() override {
    for (int32_t u : units_) records::close(u);
  }
  // A pool unit connected to a record file.
  int32_t binary(const std::string& name, unitio::Access access) {
    int32_t u = 0;
    ErrText e;
    KQUNIT("new", u, e);
    EXPECT_EQ(records::open(u, name, access), 0) << name;
    units_.push_back(u);
    return u;
  }
  void close(int32_t u) { records::close(u); }
  std::string& out() { return run_.screen.out; }
  std::string& con2() { return run_.screen.con2; }
  std::vector<std::string> lines() const { return run_.screen.lines(); }
  bool printed(const std::string& piece) { return contains(out(), piece); }
  bool banner() { return contains(out(), "A fatal error has occurred while running this program."); }
  std::string file(const std::string& name) const { return run_.dir.read(name); }
  int32_t warnings() {
    int32_t n = 0;
    KQWRN("hm", n);
    return n;
  }

  coretest::StartedRun run_;
  ErrText err;

private:
  std::vector<int32_t> units_;
};

}  // namespace qm::closuretest
