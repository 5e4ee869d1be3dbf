// The program and its Auxiliary files, tried as a new user would: the
// built program beside the files of its build, and a copy of it in a
// folder of its own, alone or beside files that are missing, cut short or
// of another version.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "auxiliary_statements.hpp"
#include "auxiliary_table.hpp"
#include "command_files.hpp"
#include "file_output.hpp"
#include "files/record_layout.hpp"
#include "run_process.hpp"

namespace {

using namespace qm::drivertest;
namespace fs = std::filesystem;

// The program's copy in the work directory, and the generator's files
// beside it (the Statement file as records, changed before writing).
class CopyBeside : public ::testing::Test {
protected:
  void SetUp() override {
    qm::instance::output_setup(err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
    exe = (w.path() / "qm4471").string();
    fs::copy_file(QM4471_EXE, exe);
  }
  std::string file(const char* suffix) const { return (w.path() / ("qm4471" + std::string(suffix))).string(); }
  void write_table(const std::set<std::string>& omit = {}) {
    qm::instance::write_auxiliary_table(file(".axt"), err, omit);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  }
  void write_statements(const std::vector<std::string>& records) {
    int32_t u = 0;
    qm::instance::open_new_record_file(file(".axs"), u, err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
    for (const std::string& r : records) {
      ASSERT_EQ(qm::records::write(u, r.data(), static_cast<int64_t>(r.size())), 0);
    }
    qm::instance::close_record_file(u, err);
    ASSERT_FALSE(qm::isfatal(err)) << err.trimmed();
  }
  static std::vector<std::string> statement_records() {
    std::vector<std::string> v;
    for (const auto& r : qm::instance::auxiliary_statement_records())
      v.emplace_back(r.bytes().begin(), r.bytes().end());
    return v;
  }
  static size_t block_at(const std::vector<std::string>& v, const std::string& header) {
    for (size_t k = 0; k < v.size(); ++k)
      if (v[k] == header) return k;
    return v.size();
  }
  // The run ends with the code, its origin lines and status 1.
  static void expect_stop(const Result& r, const std::string& code) {
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "   (" + code + ")\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "   (ERROR RETURN FROM ROUTINE: Main Program)\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)\n")) << r.out;
  }

  Workdir w;
  std::string exe;
  qm::ErrText err;
};

TEST(AuxiliaryFilesRun, TheBuiltProgramFindsItsFilesBesideIt) {
  Workdir w;
  w.write("run.cmf", no_simulation_cmf());
  const Result r = run(w, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string stem = fs::path(QM4471_EXE).replace_extension("").string();
  EXPECT_TRUE(contains(unbroken(r.out), "(Opened existing file '" + stem + ".axs'.)")) << r.out;
  EXPECT_TRUE(contains(unbroken(r.out), "(Opened existing file '" + stem + ".axt'.)")) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The program has completed without error.)\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "ERROR RETURN"));
}

TEST_F(CopyBeside, AloneInAFolder) {
  const Result r = run(w, {}, exe, "\n");
  expect_stop(r, "E-Unable to open an essential file");
  EXPECT_TRUE(contains(r.out, "**UNABLE TO OPEN FILE")) << r.out;
  EXPECT_TRUE(contains(unbroken(r.out), file(".axs"))) << r.out;
  EXPECT_TRUE(contains(r.out, "(ERROR RETURN FROM ROUTINE: ZVOAXF)"));
}

TEST_F(CopyBeside, BesideGeneratedFilesPasses) {
  write_table();
  write_statements(statement_records());
  w.write("run.cmf", no_simulation_cmf());
  const Result r = run(w, {"-cmf", "run.cmf"}, exe);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(unbroken(r.out), "(Opened existing file '" + file(".axs") + "'.)")) << r.out;
}

TEST_F(CopyBeside, StatementFileCutAfterTheSecondBpnfRecord) {
  write_table();
  auto v = statement_records();
  const size_t bpnf = block_at(v, "BPNF");
  ASSERT_LT(bpnf, v.size());
  v.resize(bpnf + 3);
  write_statements(v);
  const Result r = run(w, {}, exe, "\n");
  expect_stop(r, "E--END OF FILE DURING READ");
  EXPECT_TRUE(contains(r.out, "\n   **STOP since end of file reached during\n     a read statement from unit number "))
      << r.out;
}

// The Statement file cut inside a record, in its middle or within its last
// bytes: the end of the file, whichever record it is, never a read error.
TEST_F(CopyBeside, StatementFileCutInsideARecord) {
  write_table();
  const auto v = statement_records();
  // Where record k begins: the size of a file of the records before it.
  auto start_of = [&](size_t k) {
    write_statements(std::vector<std::string>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k)));
    return static_cast<uintmax_t>(fs::file_size(file(".axs")));
  };
  const size_t xsvn = block_at(v, "XSVN"), benf = block_at(v, "BENF"), jven = block_at(v, "JVEN"),
               bpnf = block_at(v, "BPNF");
  ASSERT_LT(bpnf + 6, v.size());
  const struct {
    const char* what;
    size_t record;
  } records[] = {
      {"XSVN header", xsvn},       {"version", xsvn + 1},     {"BENF record 1", benf + 1},
      {"BENF record 3", benf + 3}, {"JVEN record", jven + 1}, {"BPNF record 2", bpnf + 2},
      {"BPNF text", bpnf + 4},     {"BPNF stamp", bpnf + 5},
  };
  for (const auto& rec : records) {
    const uintmax_t from = start_of(rec.record), to = start_of(rec.record + 1);
    for (const uintmax_t cut : {(from + to) / 2, to - 1}) {
      SCOPED_TRACE(std::string(rec.what) + " cut at " + std::to_string(cut));
      write_statements(v);
      fs::resize_file(file(".axs"), cut);
      const Result r = run(w, {}, exe, "\n");
      expect_stop(r, "E--END OF FILE DURING READ");
      EXPECT_TRUE(contains(r.out, "\n   **STOP since end of file reached during\n     a read statement from unit number "))
          << r.out;
      EXPECT_FALSE(contains(r.out, "IOSTAT")) << r.out;
      EXPECT_FALSE(contains(r.out, "READ ERROR")) << r.out;
    }
  }
}

// The same beyond the head blocks, in the statement records that the
// simulation reads as it goes (sets, subsets, reads, formulas, the
// submatrices of the equations, the final update): a record cut in its
// middle ends the run with the end-of-file report.
TEST_F(CopyBeside, StatementFileCutInsideALaterRecord) {
  write_table();
  const auto v = statement_records();
  const size_t first = block_at(v, "BPNF") + 6;
  ASSERT_LT(first, v.size());
  w.write("sim.cmf", qm::instance::simulation_command_file("tiny", std::string(QM_EXAMPLES_DIR) + "/", "sim"));
  // About forty records, evenly spread, the last one among them.
  const size_t step = std::max<size_t>(1, (v.size() - first) / 40);
  std::vector<size_t> cut;
  for (size_t k = first; k < v.size(); k += step) cut.push_back(k);
  if (cut.back() != v.size() - 1) cut.push_back(v.size() - 1);
  for (const size_t k : cut) {
    write_statements(std::vector<std::string>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k)));
    const uintmax_t from = fs::file_size(file(".axs"));
    write_statements(v);
    // The middle of the record's bytes (or its trailing length field).
    fs::resize_file(file(".axs"), from + 1 + v[k].size() / 2);
    SCOPED_TRACE("record " + std::to_string(k) + " of " + std::to_string(v.size()));
    const Result r = run(w, {"-cmf", "sim.cmf"}, exe);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "\n   **STOP since end of file reached during\n     a read statement from unit number "))
        << r.out;
    EXPECT_FALSE(contains(r.out, "IOSTAT value is 10001")) << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    EXPECT_FALSE(w.has("sim.sl4")) << r.out;
  }
}

TEST_F(CopyBeside, StatementFileOfAnotherVersion) {
  write_table();
  auto v = statement_records();
  v[block_at(v, "XSVN") + 1].replace(4, 4, std::string("\x34\0\0\0", 4));  // 52
  write_statements(v);
  const Result r = run(w, {}, exe, "\n");
  expect_stop(r, "E-Incompatible Auxiliary files");
  EXPECT_TRUE(contains(r.out, "This AXS/JVS file must have been written by an old version of ZEPLA."));
}

// A count of logical files just below 2^30 would size the file tables at
// some hundred gigabytes: it disagrees with the Table file's list of files
// and is refused before anything is allocated.
TEST_F(CopyBeside, StatementFileCountThatTheTableFileDoesNotHold) {
  write_table();
  auto v = statement_records();
  v[block_at(v, "BPNF") + 2].replace(4 + 4 * 3, 4, std::string("\xff\xff\xff\x3f", 4));  // position 4
  write_statements(v);
  const Result r = run(w, {}, exe, "\n");
  expect_stop(r, "E-Bad count on Auxiliary Statement file");
  EXPECT_TRUE(contains(r.out, "position 4, holds the count 1073741823,")) << r.out;
  EXPECT_TRUE(contains(r.out, "but the array 'FLUS' of the Auxiliary Table file holds 4 entries.")) << r.out;
  EXPECT_FALSE(contains(r.out, "Insufficient memory")) << r.out;
}

// A SUBSET statement's record naming another small set than the Table
// file's subset: its map was laid out for that set and the rest left 0,
// which the formulas then indexed with (a heap corrupted after "completed
// without error", exit 134).  Refused as a damaged file, named.
TEST_F(CopyBeside, StatementFileSubsetOfOtherSetsIsRefused) {
  write_table();
  auto v = statement_records();
  size_t k = 0;
  while (k + 1 < v.size() && !(v[k].size() == 10 && v[k].compare(4, 2, "ss") == 0 && v[k + 1].size() == 49)) ++k;
  ASSERT_LT(k + 1, v.size()) << "no subset record";
  std::string& rec = v[k + 1];
  const int32_t small = static_cast<unsigned char>(rec[8]);
  ASSERT_NE(small, 7);
  rec[8] = 7;  // RESTIED, a set of the model but not this subset's
  write_statements(v);
  w.write("sim.cmf", qm::instance::simulation_command_file("tiny", std::string(QM_EXAMPLES_DIR) + "/", "sim"));
  const Result r = run(w, {"-cmf", "sim.cmf"}, exe);
  expect_stop(r, "E-Damaged file");
  EXPECT_TRUE(contains(r.out, "%% The Auxiliary Statement file is damaged:")) << r.out;
  EXPECT_TRUE(contains(r.out, "makes set 7 a subset of set")) << r.out;
  EXPECT_TRUE(contains(r.out, "(The damaged file is '" + file(".axs") + "'.)")) << r.out;
  EXPECT_FALSE(w.has("sim.sl4"));
}

TEST_F(CopyBeside, TableFileWithoutCoefficientNames) {
  write_table({"CSNM"});
  write_statements(statement_records());
  const Result r = run(w, {}, exe, "\n");
  expect_stop(r, "E-HEADER NOT FOUND");
  EXPECT_TRUE(contains(r.out, "\n  There is no header 'CSNM' on the file.\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "(ERROR RETURN FROM ROUTINE: ZVRXT1)"));
}

TEST_F(CopyBeside, TableFileOfAnotherTranslation) {
  write_table({"DTXT"});
  write_statements(statement_records());
  const Result r = run(w, {}, exe, "\n");
  expect_stop(r, "E-HEADER NOT FOUND");
  EXPECT_TRUE(contains(r.out, "There is no header 'DTXT' on the file.")) << r.out;
  EXPECT_TRUE(contains(r.out, "(ERROR RETURN FROM ROUTINE: ZVCAXD)"));
}

}  // namespace
