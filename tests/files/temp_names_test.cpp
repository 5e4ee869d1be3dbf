#include "files/temp_names.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "files_fixture.hpp"

using namespace qm;
using namespace qm::filestest;

namespace {

class TempNames : public FilesTest {
protected:
  static std::string short_name(int i) {
    std::string root = "kqxxx";
    const std::string d = std::to_string(i);
    root.replace(root.size() - d.size(), d.size(), d);
    return root + ".bcv";
  }
};

}  // namespace

TEST_F(TempNames, ShortNamesInTheCurrentDirectory) {
  Text<30> name;
  KQTMPN(".bcv", name, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(name.trimmed(), "kqxx1.bcv");
  EXPECT_TRUE(files().empty());  // only a name: no file is made

  for (int i = 1; i <= 11; ++i) spit(short_name(i), "");
  KQTMPN(".bcv", name, err);
  EXPECT_EQ(name.trimmed(), "kqx12.bcv");
  // A name to pass over, compared without regard to case.
  KQTMN2(".bcv", "KQX12.BCV", name, err);
  EXPECT_EQ(name.trimmed(), "kqx13.bcv");

  for (int i = 12; i <= 99; ++i) spit(short_name(i), "");
  KQTMPN(".bcv", name, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(name.trimmed(), "kqxxx.bcv");
  // When the last resort is a user's file too, no name is given.
  spit("kqxxx.bcv", "a user's file");
  KQTMPN(".bcv", name, err);
  EXPECT_EQ(err.trimmed(), "E-Cannot find new temporary file name");
  EXPECT_EQ(slurp("kqxxx.bcv"), "a user's file");
}

// A symbolic link whose target is not there takes its name too: the new
// file's open would have removed the user's link.
TEST_F(TempNames, ADanglingLinkIsPassedOver) {
  ASSERT_EQ(::symlink("nowhere/a", "kqxx1.bcv"), 0);
  Text<30> name;
  KQTMPN(".bcv", name, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(name.trimmed(), "kqxx2.bcv");
  char target[64] = {};
  EXPECT_EQ(::readlink("kqxx1.bcv", target, sizeof target - 1), 9);
  EXPECT_STREQ(target, "nowhere/a");
}

TEST_F(TempNames, FullNamesInTheDirectoryOfTemporaryFiles) {
  Text<512> name;
  KQLAHTMN(".tmg", name, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(name.trimmed(), dir + "/g0070001.tmg");
  EXPECT_TRUE(files().empty());  // created and removed again

  // Existing names are passed over and never touched.
  spit("g0070001.tmg", "old");
  spit("g0070002.tmg", "older");
  KQLAHTMN(".tmg", name, err);
  EXPECT_EQ(name.trimmed(), dir + "/g0070003.tmg");
  EXPECT_EQ(slurp("g0070001.tmg"), "old");
  EXPECT_EQ(slurp("g0070002.tmg"), "older");

  // TEMP unset or blank: the current directory; a separator at its end is
  // not doubled.
  ::unsetenv("TEMP");
  KQRCONM::number(49) = 45;
  KQLAHTMN(".tmg", name, err);
  EXPECT_EQ(name.trimmed(), "./g0450001.tmg");
  ::setenv("TEMP", "   ", 1);
  KQLAHTMN(".tmg", name, err);
  EXPECT_EQ(name.trimmed(), "./g0450001.tmg");
  ::setenv("TEMP", (dir + "/").c_str(), 1);
  KQLAHTMN(".tmg", name, err);
  EXPECT_EQ(name.trimmed(), dir + "/g0450001.tmg");
  EXPECT_FALSE(isfatal(err));
}

TEST_F(TempNames, FullNameFailures) {
  Text<512> name;
  KQRCONM::number(49) = -1;
  KQLAHTMN(".tmg", name, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected DAYNO");

  err.blank_out();
  KQRCONM::number(49) = 7;
  ::setenv("TEMP", (dir + "/no/such/dir").c_str(), 1);
  KQLAHTMN(".tmg", name, err);
  EXPECT_EQ(err.trimmed(), "E-FILE OPEN error");
  EXPECT_TRUE(printed("** FILE OPEN error  (IOSTAT value is 2.)"));
  // (The file, the folder's source and the system's reason said too.)
  // (A long name stands on a line of its own, or is broken where the
  // message reaches the terminal's width.)
  EXPECT_NE(testsupport::squeezed(out).find(testsupport::squeezed("(The temporary file '" + dir +
                                                                  "/no/such/dir/g0070001.tmg' could not be made.)")),
            std::string::npos)
      << out;
  EXPECT_TRUE(printed("(Its folder is the one the environment variable TEMP names.)"));
  EXPECT_TRUE(printed("No such file or directory"));

  // A TEMP too long for the name's field: named whole (it had been cut to
  // 512 characters, naming another folder), the limit the program's own.
  err.blank_out();
  out.clear();
  const std::string deep = dir + "/" + std::string(600, 'q');
  ::setenv("TEMP", deep.c_str(), 1);
  KQLAHTMN(".tmg", name, err);
  EXPECT_EQ(err.trimmed(), "E-FILE OPEN error");
  EXPECT_NE(testsupport::squeezed(out).find(testsupport::squeezed("'" + deep + "/g0070001.tmg' could not be made.)")),
            std::string::npos)
      << out;
  EXPECT_TRUE(printed_unbroken("(Its name would be longer than the 512 characters a name may have here.)")) << out;
  EXPECT_FALSE(printed("File name too long")) << out;

  // A field too short for the name gives no cut name.
  err.blank_out();
  ::setenv("TEMP", dir.c_str(), 1);
  Text<10> tiny;
  KQLAHTMN(".tmg", tiny, err);
  EXPECT_EQ(err.trimmed(), "E-FILE OPEN error");
  EXPECT_TRUE(files().empty());
}
