// The text-REPORT variant of the instance: REPORT is a text data file in
// the Auxiliary Table file, in the write statements of the Auxiliary
// Statement file and in the Command files; the standard instance is left
// as it was.
#include <cstring>

#include "auxiliary_statements.hpp"
#include "auxiliary_table.hpp"
#include "command_files.hpp"
#include "instance_fixture.hpp"
#include "model_tables.hpp"
#include "support/record_reads.hpp"

namespace qm::instancetest {
namespace {

// The file kind, text order and separator of each WRITE statement of the
// statement block, in file order.
struct WriteFields {
  int32_t file = 0;
  std::string kind, order, separator;
};

std::vector<WriteFields> write_fields(const std::vector<std::string>& records) {
  std::vector<WriteFields> v;
  bool in = false;
  for (size_t k = 0; k + 1 < records.size(); ++k) {
    const std::string& r = records[k];
    if (r.size() == 4 && r != "    ") {
      in = r == "BCBC";
      continue;
    }
    if (!in || r.size() < 6 || r.substr(4, 2) != "wr") continue;
    const std::string& s = records[k + 1];
    size_t at = 4 + 1 + 4;  // tag, action letter, coefficient
    auto i32 = [&]() {
      int32_t x = 0;
      if (at + 4 <= s.size()) std::memcpy(&x, s.data() + at, 4);
      at += 4;
      return x;
    };
    const int32_t narg = i32();
    at += 4 * static_cast<size_t>(narg);
    WriteFields w;
    w.file = i32();
    i32();  // the second file
    w.kind = s.substr(at, 1);
    at += 1 + 4 + 4 + 4 + 1 + 4 + 4 + 12 + 4 + 1;  // to the text order
    w.order = s.substr(at, 3);
    w.separator = s.substr(at + 3, 1);
    v.push_back(w);
  }
  return v;
}

class TextReportVariantTest : public InstanceTest {
protected:
  void TearDown() override {
    instance::set_report_form('h');
    InstanceTest::TearDown();
  }
  // FLFM and the write statements of a freshly written pair of files.
  void write_and_read(std::vector<std::string>& flfm, std::vector<WriteFields>& writes) {
    // The files of an earlier pair are read no more: they are made again.
    for (int32_t u : open_units) {
      ErrText e;
      CLFILE(u, "keep", e);
    }
    open_units.clear();
    instance::write_auxiliary_table("qm4471.axt", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    instance::write_auxiliary_statements("qm4471.axs", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    int32_t slen = 0;
    flfm = strings(open_old("qm4471.axt", "header"), "FLFM", slen);
    writes = write_fields(testsupport::remaining_records(open_old("qm4471.axs", "unformatted")));
  }
};

TEST_F(TextReportVariantTest, ReportIsATextFileOnlyInTheVariant) {
  std::vector<std::string> flfm;
  std::vector<WriteFields> writes;
  write_and_read(flfm, writes);
  EXPECT_EQ(flfm, (std::vector<std::string>{"h", "h", "h"}));
  ASSERT_EQ(writes.size(), 3u);
  for (const auto& w : writes) {
    EXPECT_EQ(w.file, 3);
    EXPECT_EQ(w.kind, "h");
    EXPECT_EQ(w.order, "   ");
  }
  EXPECT_NE(instance::check_command_file("tiny", "", "tiny-check").find(
                "file REPORT = tiny-check-report.har ;"),
            std::string::npos);

  instance::set_report_form('t');
  write_and_read(flfm, writes);
  EXPECT_EQ(flfm, (std::vector<std::string>{"h", "h", "t"}));
  ASSERT_EQ(writes.size(), 3u);
  for (const auto& w : writes) {
    EXPECT_EQ(w.file, 3);
    EXPECT_EQ(w.kind, "t");
    EXPECT_EQ(w.order, "row");
    EXPECT_EQ(w.separator, " ");
  }
  EXPECT_NE(instance::check_command_file("tiny", "", "tiny-check").find(
                "file REPORT = tiny-check-report.txt ;"),
            std::string::npos);
  EXPECT_NE(instance::simulation_command_file("tiny", "", "tiny-sim").find(
                "file REPORT = tiny-sim-report.txt ;"),
            std::string::npos);
}

}  // namespace
}  // namespace qm::instancetest
