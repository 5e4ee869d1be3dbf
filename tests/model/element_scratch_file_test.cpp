// The element names of the sets with fixed elements through the scratch
// file: their places in STEL, the file's name (from the Command file or a
// temporary one, never a user's existing file), its removal, and the
// failures in the "BFE " block.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "auxiliary_fixture.hpp"
#include "model/element_scratch_file.hpp"
#include "support/file_bytes.hpp"

namespace qm::modeltest {
namespace {

namespace fs = std::filesystem;

class ElementScratchFile : public AuxiliaryTest {
protected:
  void TearDown() override {
    if (stun != 0 && unitio::connected(stun)) records::close(stun);
    if (elun != 0 && unitio::connected(elun)) unitio::close(elun);
    AuxiliaryTest::TearDown();
  }
  // An Auxiliary Statement file of a "BFE " block (after another block)
  // holding the names, and the set tables: status and size of each set.
  void prepare(const std::vector<std::string>& names, const std::string& status,
               const std::vector<int32_t>& sizes) {
    Records r = {"XSVN", "    abcd", "BFE "};
    for (const std::string& n : names) r.push_back("    " + (n + std::string(12, ' ')).substr(0, 12));
    r.push_back("BCBC");
    write_records("names.axs", r);
    KQUNIT("new", stun, err);
    ASSERT_EQ(records::open(stun, "names.axs", unitio::Access::read), 0);
    const int32_t n = static_cast<int32_t>(status.size());
    ALLST("p", n + 2, err);
    ASSERT_FALSE(isfatal(err));
    JVINC5::NUMST = n;
    for (int32_t s = 1; s <= n; ++s) {
      JVINC5::STELST(s).assign(std::string(1, status[static_cast<size_t>(s - 1)]));
      JVINC5::SZUB(s) = sizes[static_cast<size_t>(s - 1)];
      JVINC5::ELAD(s) = 99;  // whatever the Table file said
    }
  }
  void stage() {
    ZVRFE(stun, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STELST, JVINC5::ELAD, JVINC5::SZUB, neluse,
          elun, err);
  }
  void back() { ZVTEM(neluse, elun, err); }
  static std::vector<std::string> files() {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(".")) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  int32_t stun = 0, elun = 0, neluse = -1;
};

TEST_F(ElementScratchFile, FixedSetsLieOneAfterAnotherFromPlaceOne) {
  KQBAS1::CMDFIL = "Run.CMF";
  prepare({"a1", "a2", "a3", "c1", "c2"}, "fuffu", {3, 4, 0, 2, 7});
  stage();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(neluse, 5);
  const std::vector<int32_t> elad = {1, 0, 4, 4, 0};  // the empty set 3 too
  for (int32_t s = 1; s <= 5; ++s) EXPECT_EQ(JVINC5::ELAD(s), elad[static_cast<size_t>(s - 1)]) << s;
  // The scratch file bears the Command file's name, 12 bytes per name.
  ASSERT_TRUE(fs::exists("Run.el2"));
  unitio::flush(elun);
  EXPECT_EQ(fs::file_size("Run.el2"), 60u);
  EXPECT_FALSE(JVINC3::STEL.allocated()) << "no names in memory until they come back";
  back();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(JVINC3::MMEL, 5);
  const std::vector<std::string> names = {"a1", "a2", "a3", "c1", "c2"};
  for (int32_t k = 1; k <= 5; ++k) EXPECT_EQ(JVINC3::STEL(k).trimmed(), names[static_cast<size_t>(k - 1)]);
  EXPECT_FALSE(fs::exists("Run.el2"));
  EXPECT_EQ(elun, 0);
}

TEST_F(ElementScratchFile, AUsersFileIsNeverTouched) {
  KQBAS1::CMDFIL = "run.cmf";
  {
    std::ofstream f("run.el2", std::ios::binary);
    f << "a user's own file\n";
  }
  prepare({"x"}, "f", {1});
  stage();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(fs::exists("kqxx1.el2")) << "a temporary name instead";
  // (And said: a file a killed run left is found so.)
  EXPECT_TRUE(out.find("(File 'run.el2' is there already and is left as it is: this run's\n"
                       "    work file of that name is 'kqxx1.el2'.)") != std::string::npos)
      << out;
  back();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(JVINC3::STEL(1).trimmed(), "x");
  EXPECT_EQ(testsupport::slurp("run.el2"), "a user's own file\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"names.axs", "qm4471.axs", "qm4471.axt", "run.el2"}));
  EXPECT_FALSE(fs::exists("kqxx1.el2"));
}

TEST_F(ElementScratchFile, OtherCommandFileNamesGiveATemporaryName) {
  for (const char* cmf : {"run.txt", ".cmf", ""}) {
    SCOPED_TRACE(cmf);
    reset_shared_tables();
    if (stun != 0) {
      records::close(stun);
      KQUNIT("end", stun, err);
    }
    KQBAS1::CMDFIL = cmf;
    prepare({}, "uu", {3, 4});
    stage();
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    EXPECT_TRUE(fs::exists("kqxx1.el2"));
    EXPECT_EQ(neluse, 0);
    back();
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    EXPECT_EQ(JVINC3::MMEL, 1) << "the allocator's minimum";
    EXPECT_FALSE(fs::exists("kqxx1.el2"));
  }
}

TEST_F(ElementScratchFile, FailuresInTheBlockKeepTheFile) {
  KQBAS1::CMDFIL = "bad.cmf";
  prepare({"a1"}, "f", {2});  // the block ends after one name: the next is a header
  stage();
  EXPECT_EQ(err.trimmed(), "E--READ ERROR");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRFE )")) << out;
  EXPECT_TRUE(fs::exists("bad.el2"));
  unitio::close(elun, true);

  reset_shared_tables();
  records::close(stun);
  KQUNIT("end", stun, err);
  err.blank_out();
  out.clear();
  KQBAS1::CMDFIL = "neg.cmf";
  prepare({"a1"}, "ff", {1, -3});
  stage();
  EXPECT_EQ(err.trimmed(), "E-Damaged Auxiliary Table file");
  EXPECT_TRUE(printed("'SZUB'")) << out;
  unitio::close(elun, true);
}

TEST_F(ElementScratchFile, EndOfFileInTheBlock) {
  Records r = {"BFE ", "    only-one    "};
  write_records("short.axs", r);
  KQUNIT("new", stun, err);
  ASSERT_EQ(records::open(stun, "short.axs", unitio::Access::read), 0);
  ALLST("p", 1, err);
  JVINC5::NUMST = 1;
  JVINC5::STELST(1).assign("f");
  JVINC5::SZUB(1) = 2;
  stage();
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("a read statement from unit number")) << out;
  unitio::close(elun, true);
}

}  // namespace
}  // namespace qm::modeltest
