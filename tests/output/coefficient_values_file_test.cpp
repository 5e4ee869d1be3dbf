// ZVWACV: the SLC and CVL files, the temporary UDC files and the table part
// of the UDC and AVC files.
#include <filesystem>

#include "files/ha_real_read.hpp"
#include "files/work_vector_reads.hpp"
#include "files/ha_matrices.hpp"
#include "model/coefficient_memory.hpp"
#include "output/coefficient_values_file.hpp"
#include "output_fixture.hpp"
#include "slc_model_fixture.hpp"

namespace qm::outtest {
namespace {

namespace fs = std::filesystem;

// Drives ZVWACV, one routine that writes several kinds of coefficient file chosen by a word such
// as "slc", "udctmp" or "top". The fixture supplies a small model, the units and open flags in f,
// and the end-of-run flags in g, which the routine updates. The tests then list the headers of the
// finished file or read arrays back from it. Coefficient memory is shared by the whole program, so
// it is reset before and after each test.
class SlcFile : public OutputTest {
protected:
  SlcModel mdl;
  RunFiles f;
  EndOfRunFlags g;

  void SetUp() override {
    // The base fixture is set up first and, in TearDown, taken down last.
    OutputTest::SetUp();
    reset_coefficient_memory();
  }
  void TearDown() override {
    reset_coefficient_memory();
    OutputTest::TearDown();
  }
  // Fixes the arguments that no test varies. A numcp above 0 stands for a model with
  // complementarities.
  void write(const char* filekind, int32_t unit, int32_t pass, int32_t ksint, bool echo,
             int32_t numcp = 0) {
    ZVWACV("zv", "w", filekind, unit, pass, ksint, mdl.c, mdl.t, mdl.x, mdl.SSZ, f, g, 8000, echo,
           numcp, false, err);
  }
};

std::vector<std::string> table_headers() {
  std::vector<std::string> h{"VRNO", "SZUB", "SSZ ", "SIST", "STNM", "STTP", "ELST", "STLB",
                             "ELAD", "STEL", "SSMP", "SSIO", "SSMS"};
  // The number is padded to three digits, since a header has exactly four characters: S009, then
  // S010.
  for (int32_t s = 1; s <= 12; ++s) h.push_back(s < 10 ? "S00" + std::to_string(s) : "S0" + std::to_string(s));
  for (const char* x : {"SSLS", "SSBS", "RDTX", "RDLN", "LCNH", "CSNM", "CSNI", "CSSN", "CSLB",
                        "CSTP", "CSMD", "CSMC"})
    h.push_back(x);
  return h;
}

TEST_F(SlcFile, TheSlcFileHoldsTheTablesAndTheCoefficients) {
  f.SLCUN = new_file("run.slc", "header");
  f.SLCOPN = true;
  // With SYSCOF off, coefficient 8, which the system adds, is left out of the file.
  f.SYSCOF = false;
  write("slc", 0, 1, 1, true);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(g.SLCDON);
  EXPECT_FALSE(f.SLCOPN);
  EXPECT_TRUE(printed("(Writing the Solution Coefficients (SLC) file.)"));
  close(f.SLCUN);
  std::vector<std::string> want = table_headers();
  // The tables come first and the coefficients after them, each under its own number as header.
  for (const char* x : {"0001", "0002", "0003", "0004", "0005", "0007"}) want.push_back(x);
  EXPECT_EQ(headers_of("run.slc"), want);
  // Values read back at the current sizes.
  const int32_t u = old_file("run.slc", "header");
  // Coefficient 4 over (IND, MAR, COM): sizes 3, 1, 2 below upper bounds
  // 3, 2, 3, its values in the order of its own array.
  std::vector<float> v(18, 0.0f);
  // The vector has room for the upper bounds, 3 * 2 * 3 = 18, but sizes reports what was stored.
  int32_t sizes[7] = {};
  Text<70> ln;
  GTRVAD(u, "0004", v.data(), 18, "work", 1, sizes, 7, ln, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(std::vector<int32_t>(sizes, sizes + 3), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(ln.trimmed(), "COEF4");
  // The current sizes give 3 * 1 * 2 = 6 values, packed together with no gaps for the unused
  // places up to the bounds.
  EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 6), (std::vector<float>{41, 42, 43, 44, 45, 46}));
  GTRVAD(u, "0001", v.data(), 18, "work", 1, sizes, 7, ln, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 2), (std::vector<float>{11, 12}));
  int32_t lcnh = 0;
  GETISC(u, "LCNH", &lcnh, 1, 1, 1, 1, 1, 1, ln, err);
  EXPECT_EQ(lcnh, 7);
  std::vector<int32_t> map(1, 0);
  GETISC(u, "S012", map.data(), 1, 1, 1, 1, 1, 1, ln, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // The map of set 12 has one entry: its single element is element 2 of COM.
  EXPECT_EQ(map[0], 2);
  EXPECT_EQ(ln.str(), Text<70>("0    12      3      1 SUB          subset of COM").str());
  close(u);
}

TEST_F(SlcFile, SystemCoefficientsAndComplementarities) {
  f.SLCUN = new_file("run.slc", "header");
  f.SLCOPN = true;
  f.SYSCOF = true;
  // The last argument, 2 complementarities, is what keeps the file open; compare the test above,
  // where SLCOPN ends false.
  write("slc", 0, 1, 1, false, 2);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(g.SLCDON);
  EXPECT_TRUE(f.SLCOPN);  // left open for the complementarity summary
  EXPECT_FALSE(printed("Writing the Solution"));
  // The routine has not finished this file, so its end is marked here before the headers are
  // listed.
  records::endfile(f.SLCUN);
  const auto h = headers_of("run.slc");
  EXPECT_EQ(h.back(), "0008");
}

TEST_F(SlcFile, TheCvlFileIsReportedClosedAndComplete) {
  f.SLCUN = new_file("run.cvl", "header");
  // A CVL file uses the same kind "slc" and the same unit SLCUN. CVLFLG alone turns the messages
  // and the flags to those of the CVL file.
  f.CVLFLG = f.CVLOPN = true;
  write("slc", 0, 1, 1, true);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(g.CVLDON);
  EXPECT_FALSE(f.CVLOPN);
  EXPECT_TRUE(printed("CVL (Coefficient Values) file [for Pellucora] is"));
  EXPECT_TRUE(printed("(Writing the Coefficient Values (CVL) file.)"));
}

TEST_F(SlcFile, TemporaryUdcFilesHoldCoefficientsAloneAndEchoIsAllowedLater) {
  // The temporary name is built from this one: the ending UDC gives way to uc6.
  f.UDCNAME = "run.UDC";
  write("udctmp", 0, 2, 2, true);
  // Pass and subinterval are both 2, and the echo still prints its message.
  ASSERT_TRUE(err.blank()) << err.trimmed();
  ASSERT_TRUE(fs::exists("run.uc6"));
  EXPECT_TRUE(printed("(Writing Coefficient values to temporary UDC file.)"));
  // (The system-initiated coefficient 8 is not asked for.)
  EXPECT_EQ(headers_of("run.uc6"), (std::vector<std::string>{"0001", "0002", "0003", "0004", "0005", "0007"}));
}

TEST_F(SlcFile, TheTopPartIsWrittenInTheFirstSubintervalOnly) {
  const int32_t u = new_file("run.udc", "header");
  write("top", u, 1, 1, false);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const int32_t u2 = new_file("late.udc", "header");
  // In subinterval 3 the call succeeds but writes nothing, so the second file ends up empty.
  write("top", u2, 1, 3, true);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  records::endfile(u);
  records::endfile(u2);
  EXPECT_EQ(headers_of("run.udc"), table_headers());
  EXPECT_TRUE(headers_of("late.udc").empty());
}

TEST_F(SlcFile, FaultsOfTheCaller) {
  f.SLCUN = new_file("run.slc", "header");
  f.SLCOPN = true;
  // An SLC file may only be written in the first subinterval; 2 is refused.
  write("slc", 0, 1, 2, true);
  EXPECT_EQ(err.trimmed(), "E-Expect KSINT=1");
  err.blank_out();
  write("xyz", 0, 1, 1, false);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTTP: xyz");
  err.blank_out();
  // Index 1 is coefficient 2. Its entry in csow now disagrees with the rest of the model, which
  // the routine reports instead of writing.
  mdl.csow[1] = 1;
  write("slc", 0, 1, 1, false);
  EXPECT_EQ(err.trimmed(), "E-CSCALC,CSOW mismatch");
}

}  // namespace
}  // namespace qm::outtest
