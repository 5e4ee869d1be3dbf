// Entries "name(args)" of the choices made once the closure is set, in a
// simulation of the bundled tiny data base: the Solution file's
// cumulatively-retained endogenous components, a subtotal's shocked
// components and a shock to one element.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "run_process.hpp"

namespace {

using namespace qm::drivertest;

std::string command_file(const std::string& shock, const std::string& extra,
                         const std::string& method = "method = johansen ;\n") {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + d +
         "/tiny-data.har ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\n"
         "solution file = sim ;\nverbal description = chosen by arguments ;\n" +
         method +
         kStandardClosure +
         "rest endogenous ;\n" +
         shock + extra;
}

// The data of the records of a file in the marked layout (marker byte,
// then records: leading length field, data, trailing field).
std::vector<std::string> records_of(const std::string& f) {
  std::vector<std::string> out;
  size_t p = 1;
  auto field = [&](size_t at, size_t& n) {
    n = static_cast<unsigned char>(f[at]) & 3u;
    uint64_t v = 0;
    for (size_t i = 0; i <= n; ++i) v |= uint64_t{static_cast<unsigned char>(f[at + i])} << (8 * i);
    return v >> 2;
  };
  while (p < f.size()) {
    size_t n = 0;
    const uint64_t len = field(p, n);
    const size_t data = p + n + 1;
    if (data + len > f.size()) break;
    out.push_back(f.substr(data, len));
    const uint64_t t = len + n + 1;
    const size_t nt = t < 64 ? 0 : t < 16384 ? 1 : t < 4194304 ? 2 : 3;
    p = data + len + nt + 1;
  }
  return out;
}

// The values of a record of blocked integers [tag, to come, total, count,
// values].
std::vector<int32_t> blocked_ints(const std::string& r) {
  std::vector<int32_t> v;
  if (r.size() < 16) return v;
  int32_t count = 0;
  std::memcpy(&count, r.data() + 12, 4);
  for (int32_t i = 0; i < count && 16 + 4 * (i + 1) <= static_cast<int32_t>(r.size()); ++i) {
    int32_t x = 0;
    std::memcpy(&x, r.data() + 16 + 4 * i, 4);
    v.push_back(x);
  }
  return v;
}

// The records that follow the first record whose data is `header`.
std::vector<std::string> after(const std::vector<std::string>& recs, const std::string& header,
                               size_t n) {
  for (size_t i = 0; i < recs.size(); ++i)
    if (recs[i] == header) {
      std::vector<std::string> v;
      for (size_t k = i + 1; k < recs.size() && v.size() < n; ++k) v.push_back(recs[k]);
      return v;
    }
  return {};
}

int32_t sum(const std::vector<int32_t>& v) {
  int32_t s = 0;
  for (int32_t x : v) s += x;
  return s;
}

TEST(RetainedChoiceRun, ArgumentEntriesChooseTheRetainedAndTheSubtotalComponents) {
  Workdir w;
  w.write("sim.cmf", command_file("shock pop = uniform 1 ;\n",
                                  "cumulatively-retained endogenous qo(WARE,AREA) qxs ;\n"
                                  "subtotal pop(\"zone01\") = first area ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(contains(r.out, "Cannot process")) << r.out;
  // qo's wares (OUTPUT: fres01 bild01 ware01 ware02 tres01) in both areas.
  EXPECT_TRUE(contains(r.out, "  (The following components of 'qo' have been chosen to be\n"
                              "  cumulatively-retained endogenous :\n  3-4, 8-9"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "be cumulatively-retained endogenous is 12.")) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The following components of 'pop' have been chosen to be "
                              "summed over :\n  1\n"))
      << r.out;
  ASSERT_TRUE(w.has("sim.sl4")) << r.out;
  const std::vector<std::string> recs = records_of(w.read("sim.sl4"));
  // "CMND": the counts of the reported variables, then the list.
  const std::vector<std::string> cmnd = after(recs, "CMND", 2);
  ASSERT_EQ(cmnd.size(), 2u);
  const std::vector<int32_t> counts = blocked_ints(cmnd[0]);
  ASSERT_GE(counts.size(), 3u);
  EXPECT_EQ(counts[0], 4);  // qo
  EXPECT_EQ(counts[2], 8);  // qxs
  EXPECT_EQ(sum(counts), 12);
  const std::vector<int32_t> list = blocked_ints(cmnd[1]);
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + 4), (std::vector<int32_t>{3, 4, 8, 9}));
  // The subtotal: its description, then its counts (one component of pop).
  bool found = false;
  for (size_t i = 0; i + 1 < recs.size(); ++i) {
    if (recs[i].rfind("    first area", 0) != 0) continue;
    found = true;
    EXPECT_EQ(sum(blocked_ints(recs[i + 1])), 1);
    const std::vector<int32_t> sub = blocked_ints(recs[i + 2]);
    EXPECT_EQ(sub, std::vector<int32_t>{1});
  }
  EXPECT_TRUE(found);
}

// The XAC-retained choice of an extrapolated run reads the same entries,
// and the run ends keeping its Extrapolation Accuracy file.
TEST(RetainedChoiceRun, AnArgumentEntryChoosesTheXacRetainedComponents) {
  Workdir w;
  w.write("sim.cmf", command_file("shock pop = uniform 1 ;\n", "XAC-retained qo(WARE,AREA) ;\n",
                                  "method = euler ;\nsteps = 2 4 6 ;\n"
                                  "extrapolation accuracy file = yes ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_FALSE(contains(r.out, "Cannot process")) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The following components of 'qo' have been chosen to be "
                              "XAC-retained :\n  3-4, 8-9\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "be XAC-retained is 4.")) << r.out;
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(w.has("sim.xac")) << r.out;
}

// An element argument of a shock: the names read at run time are found.
TEST(RetainedChoiceRun, AShockToOneElementIsFound) {
  Workdir w;
  w.write("sim.cmf", command_file("shock pop(\"zone02\") = 1 ;\n", ""));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(contains(r.out, "This is not an element of the required set")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The program has completed without error.)")) << r.out;
}

// An element not in the argument's set is reported by the argument check,
// whose error ends the run without the internal-error banner.
TEST(RetainedChoiceRun, AnUnknownElementIsReported) {
  Workdir w;
  w.write("sim.cmf", command_file("shock pop = uniform 1 ;\n",
                                  "cumulatively-retained endogenous qo(\"ware01\",\"zone09\") ;\n"));
  const Result r = run(w, {"-cmf", "sim.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "Argument number 2 of variable 'qo' is '\"zone09\"'.")) << r.out;
  EXPECT_TRUE(contains(r.out, "This is not an element of the required set 'AREA'.")) << r.out;
  EXPECT_TRUE(contains(r.out, "(E-Unexpected input in non-recovery mode)")) << r.out;
  EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
}

}  // namespace
