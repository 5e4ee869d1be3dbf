// Header Array files whose arrays' chunk boxes overlap or leave values out,
// in whole runs of the tiny data base: a file of shocks (a real array, a
// real matrix) and the data base itself.  The count of values is right in
// each, so only the boxes tell: a value no box holds would have kept what
// the reader's array held before (a shock read earlier, or 0).  Each is
// refused with the reader's message naming the header and the file, exit
// status 1, and neither a Solution file nor an updated data base is left.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "files/record_bytes.hpp"
#include "run_process.hpp"

namespace {

using namespace qm::drivertest;
using qm::recbytes::f32;
using qm::recbytes::i32;

// The seven sizes of an array as 4-byte integers.
std::string sizes(const std::vector<int32_t>& n) {
  std::string s;
  for (size_t k = 0; k < 7; ++k) s += i32(k < n.size() ? n[k] : 1);
  return s;
}

// A box of a one-dimensional array: positions lo ... hi, the other
// dimensions 1 ... 1.
std::string box(int32_t lo, int32_t hi) {
  std::string s = i32(lo) + i32(hi);
  for (int k = 1; k < 7; ++k) s += i32(1) + i32(1);
  return s;
}

// The dimension record and chunk records of a one-dimensional array of
// `size` values, one chunk per box (lo, hi) holding `values` in turn.
std::vector<std::string> chunks(int32_t size, const std::vector<std::pair<int32_t, int32_t>>& boxes,
                                const std::vector<float>& values) {
  const int32_t nrec = 1 + 2 * static_cast<int32_t>(boxes.size());
  std::vector<std::string> recs = {"    " + i32(nrec) + i32(7) + sizes({size})};
  int32_t tocome = nrec - 1;
  size_t v = 0;
  for (const auto& [lo, hi] : boxes) {
    recs.push_back("    " + i32(tocome--) + box(lo, hi));
    std::string r = "    " + i32(tocome--);
    for (int32_t p = lo; p <= hi; ++p) r += f32(values.at(v++));
    recs.push_back(r);
  }
  return recs;
}

// A shock file: the real array "DUP" of 2 values in the chunks given.
std::string shock_array(const std::vector<std::pair<int32_t, int32_t>>& boxes, const std::vector<float>& values) {
  std::vector<std::string> recs = {"DUP ", qm::recbytes::second("RL", "shocks", {2, 1, 1, 1, 1, 1, 1})};
  for (const std::string& r : chunks(2, boxes, values)) recs.push_back(r);
  return qm::recbytes::marked_file(recs);
}

// A shock file: the real matrix "DUP" of 2 rows and 1 column whose two
// records both hold the box of row 1.
std::string shock_matrix() {
  std::vector<std::string> recs = {"DUP ", qm::recbytes::second("2R", "shocks", {2, 1})};
  for (int32_t tocome : {2, 1})
    recs.push_back("    " + i32(tocome) + i32(2) + i32(1) + i32(1) + i32(1) + i32(1) + i32(1) + f32(6.0f + tocome));
  return qm::recbytes::marked_file(recs);
}

// The tiny data base with the values of "D003" (2 of them, one chunk) in
// two chunks that both hold position 1.
std::string data_base_d003_twice() {
  const std::string d = QM_EXAMPLES_DIR;
  std::vector<std::string> recs = qm::recbytes::split_records(slurp(d + "/tiny-data.har"));
  size_t k = 0;
  while (k < recs.size() && recs[k] != "D003") ++k;
  size_t end = k + 1;
  while (end < recs.size() && recs[end].size() != 4) ++end;
  // The last three records of the array: its dimensions, its box, its values.
  if (end >= recs.size() || end < k + 4 || recs[end - 3] != "    " + i32(3) + i32(7) + sizes({2}) ||
      recs[end - 2] != "    " + i32(2) + box(1, 2) || recs[end - 1].size() != 16) {
    ADD_FAILURE() << "the tiny data base's D003 is not one chunk of 2 values";
    return "";
  }
  float v[2] = {0, 0};
  std::memcpy(v, recs[end - 1].data() + 8, 8);
  const std::vector<std::string> twice = chunks(2, {{1, 1}, {1, 1}}, {v[0], v[1]});
  recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(end - 3), recs.begin() + static_cast<std::ptrdiff_t>(end));
  recs.insert(recs.begin() + static_cast<std::ptrdiff_t>(end - 3), twice.begin(), twice.end());
  return qm::recbytes::marked_file(recs);
}

std::string cmf(const std::string& data, const std::string& shock) {
  const std::string d = QM_EXAMPLES_DIR;
  return "file SETDEFS = " + d + "/tiny-sets.har ;\nfile BASEDATA = " + data +
         " ;\nfile REPORT = report.har ;\nupdated file BASEDATA = upd.har ;\nsolution file = sim ;\n"
         "verbal description = boxes ;\nmethod = johansen ;\n" +
         kStandardClosure + "rest endogenous ;\nshock tm = 1 2 3 4 ;\n" + shock + "\n";
}

TEST(DamagedBoxes, ArraysWhoseBoxesDoNotCoverThemAreRefusedNamingTheFileAndHeader) {
  const std::string tiny = std::string(QM_EXAMPLES_DIR) + "/tiny-data.har";
  struct Case {
    const char* name;
    const char* file;  // the file written in the run's folder
    std::string bytes;
    std::string data;   // the data base the run reads
    const char* shock;  // the shock of pop
    const char* message;  // nullptr: the run completes
  };
  const Case cases[] = {
      {"shocks in two chunks", "dup.har", shock_array({{1, 1}, {2, 2}}, {7.0f, 8.0f}), tiny,
       R"(shock pop = file dup.har header "DUP" ;)", nullptr},
      {"shocks whose chunks both hold position 1", "dup.har", shock_array({{1, 1}, {1, 1}}, {7.0f, 8.0f}), tiny,
       R"(shock pop = file dup.har header "DUP" ;)",
       "The boxes of the real array at header 'DUP' overlap: a value of it is in two of them."},
      {"a matrix of shocks whose records both hold row 1", "dup2r.har", shock_matrix(), tiny,
       R"(shock pop = file dup2r.har header "DUP" ;)",
       "The boxes of the real matrix at header 'DUP' leave 1 of its 2 values out."},
      {"a data base whose D003 chunks both hold position 1", "data.har", data_base_d003_twice(), "data.har",
       "shock pop = uniform 1 ;",
       "The boxes of the real array at header 'D003' overlap: a value of it is in two of them."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workdir w;
    w.write(c.file, c.bytes);
    w.write("boxes.cmf", cmf(c.data, c.shock));
    const Result r = run(w, {"-cmf", "boxes.cmf"});
    if (!c.message) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(w.has("sim.sl4"));
      EXPECT_TRUE(w.has("upd.har"));
      continue;
    }
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(squeezed(r.out), squeezed(c.message))) << r.out;
    EXPECT_TRUE(contains(squeezed(r.out), squeezed("This file has a damaged record (its length or contents are not "
                                                   "as written): '" + std::string(c.file) + "'.")))
        << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    EXPECT_TRUE(contains(r.out, "(The program terminated with an error.)")) << r.out;
    EXPECT_FALSE(w.has("sim.sl4"));
    EXPECT_FALSE(w.has("upd.har"));
    // The damaged file stays as it was.
    EXPECT_EQ(w.read(c.file), c.bytes);
  }
}

}  // namespace
