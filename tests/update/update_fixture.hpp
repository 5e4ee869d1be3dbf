// The fixture of the tests of the backsolve, update and extrapolation
// routines: the files fixture (run state, unit pool, terminal captured,
// scratch directory) with the clock fixed, and the name tables that
// KQAPSC needs for a few small result variables.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#include "files/ha_test_support.hpp"
#include "runctl/platform.hpp"
#include "update/result_tables.hpp"

namespace qm::updatetest {

class UpdateTest : public filestest::HaTest {
protected:
  void SetUp() override {
    HaTest::SetUp();
    platform::DateTime t;
    t.year = 2005;
    t.month = 3;
    t.day = 31;
    t.hour = 7;
    t.minute = 4;
    t.second = 30;
    platform::set_clock(t);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  void TearDown() override {
    platform::reset_clock();
    HaTest::TearDown();
  }
  int32_t count_printed(const std::string& piece) const {
    int32_t n = 0;
    for (size_t at = out.find(piece); at != std::string::npos; at = out.find(piece, at + 1)) ++n;
    return n;
  }
};

// Result variables for messages: names and argument sets, over sets whose
// element names are known.
struct NameTables {
  CharArray names{15, {8}};
  std::vector<int32_t> nargs, argsets;
  CharArray stelst{1, {4}};
  std::vector<int32_t> ssz;
  CharArray stel{12, {16}};
  int32_t nel = 0;

  // A set of the given element names.
  void set(std::vector<std::string> elements) {
    ssz.push_back(static_cast<int32_t>(elements.size()));
    stelst(static_cast<int32_t>(ssz.size())).assign("k");
    for (const auto& e : elements) stel(++nel).assign(e);
  }
  void variable(const std::string& name, std::vector<int32_t> sets) {
    nargs.push_back(static_cast<int32_t>(sets.size()));
    names(static_cast<int32_t>(nargs.size())).assign(name);
    for (int32_t s : sets) argsets.push_back(s);
  }
  ResultNames view() const {
    ResultNames r;
    r.capargc = 8;
    r.numvar = static_cast<int32_t>(nargs.size());
    r.names = &names;
    r.nargs = nargs.data();
    r.capargs = static_cast<int32_t>(argsets.size());
    r.argsets = argsets.data();
    r.capsets = static_cast<int32_t>(ssz.size());
    r.stelst = &stelst;
    r.ssz = ssz.data();
    r.capel = 16;
    r.stel = &stel;
    return r;
  }
};

// A 1-based view of a vector.
template <class T>
Arr<const T> in(const std::vector<T>& v) {
  return Arr<const T>(v.data(), static_cast<int64_t>(v.size()));
}
template <class T>
Arr<T> io(std::vector<T>& v) {
  return Arr<T>(v.data(), static_cast<int64_t>(v.size()));
}

}  // namespace qm::updatetest
