// Direct-access files: record lengths from the contents of a record, "new"
// over an existing file, failed opens and their explanation, and records
// read back by number.
#include <gtest/gtest.h>

#include <cerrno>

#include "files/direct_files.hpp"
#include "files/file_position.hpp"
#include "files/unit_io.hpp"
#include "files_fixture.hpp"

namespace qm {
namespace {

using filestest::FilesTest;
using filestest::slurp;
using filestest::spit;

class DirectFiles : public FilesTest {
protected:
  // Set by the open itself and checked apart from err, because an open that fails leaves err
  // without a fatal error and only turns this false.
  bool ok = false;
};

TEST_F(DirectFiles, RecordLengthsFromTheContentsOfARecord) {
  struct Case {
    const char* form;
    int32_t chars, ints, reals, recl;
  };
  // An unformatted length is the characters plus 4 bytes for each integer and real: 0 + 4 * (3 +
  // 2) = 20, and 4 + 4 + 4 = 12. A formatted length is the characters alone, so 80 stays 80
  // whatever the other two counts say.
  for (const Case& c : {Case{"unformatted", 12, 0, 0, 12}, Case{"Unformatted", 0, 3, 2, 20},
                        Case{"FORMATTED", 80, 5, 7, 80}, Case{"unformatted", 4, 1, 1, 12}}) {
    const int32_t u = unit();
    OPDPFN(u, "work.dat", "new", c.form, c.chars, c.ints, c.reals, ok, err);
    ASSERT_FALSE(isfatal(err)) << out;
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(unitio::record_length(u), c.recl) << c.form << c.chars;
    // Deleting the file lets the next case open "work.dat" as new with nothing there to replace.
    CLFILE(u, "delete", err);
  }
}

TEST_F(DirectFiles, RecordsAreReadBackByNumber) {
  const int32_t u = unit();
  OPDPFN(u, "work.dat", "NEW", "unformatted", 4, 1, 0, ok, err);
  ASSERT_TRUE(ok);
  // Records are 4 + 4 * 1 = 8 bytes long, so record 3 takes bytes 16 to 23 and can be written
  // before record 1. The file then ends at byte 24 although record 2 was never written.
  ASSERT_EQ(unitio::write_direct(u, 3, "CCCCxxxx", 8), 0);
  ASSERT_EQ(unitio::write_direct(u, 1, "AAAAyyyy", 8), 0);
  CLFILE(u, "keep", err);
  OPDPFN(u, "work.dat", "Old", "unformatted", 4, 1, 0, ok, err);
  ASSERT_TRUE(ok) << out;
  char rec[8];
  ASSERT_EQ(unitio::read_direct(u, 3, rec, 8), 0);
  EXPECT_EQ(std::string(rec, 8), "CCCCxxxx");
  EXPECT_EQ(slurp("work.dat").size(), 24u);
}

TEST_F(DirectFiles, NewOverAnExistingFileStartsEmpty) {
  spit("work.dat", std::string(100, 'z'));
  const int32_t u = unit();
  OPDPFN(u, "work.dat", "new", "unformatted", 10, 0, 0, ok, err);
  ASSERT_TRUE(ok) << out;
  EXPECT_TRUE(printed("(Existing file 'work.dat' has been deleted.)")) << out;
  EXPECT_TRUE(printed("(Opened new file 'work.dat'.)")) << out;
  CLFILE(u, "keep", err);
  EXPECT_EQ(slurp("work.dat"), "");

  // The deletion message of the first open would otherwise still be in out and fail the last
  // check.
  out.clear();
  OPDPFN(u, "fresh.dat", "new", "unformatted", 10, 0, 0, ok, err);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(printed("has been deleted")) << out;
}

TEST_F(DirectFiles, AMissingOldFileIsExplained) {
  const int32_t u = unit();
  OPDPFN(u, "missing.dat", "old", "unformatted", 10, 0, 0, ok, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_FALSE(ok);
  EXPECT_FALSE(unitio::connected(u));
  const size_t status = out.find("(IOSTAT value is " + std::to_string(ENOENT) + ".)");
  const size_t unable = out.find("**UNABLE TO OPEN FILE 'missing.dat'.");
  // Both positions must be found before they are compared: npos is the largest size_t, so a
  // missing second message would pass as coming later.
  ASSERT_NE(status, std::string::npos) << out;
  ASSERT_NE(unable, std::string::npos) << out;
  EXPECT_LT(status, unable);
  EXPECT_TRUE(printed("because this is not a legal file name, or")) << out;
  EXPECT_TRUE(printed("for one of several other reasons.")) << out;
}

TEST_F(DirectFiles, BadWordsAndBadLengths) {
  const int32_t u = unit();
  OPDPFN(u, "w.dat", "wro", "unformatted", 10, 0, 0, ok, err);
  EXPECT_EQ(err.trimmed(), "E-UNEXPECTED STATUS OR TYPE");
  err.blank_out();
  OPDIR(u, "w.dat", "new", "direct", 10, 0, 0, ok, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected STATUS or FORM");
  // A record of no bytes (or of a length beyond 4-byte range) fails the open.
  for (const int32_t chars : {0, -8}) {
    err.blank_out();
    out.clear();
    OPDPFN(u, "w.dat", "new", "unformatted", chars, 0, 0, ok, err);
    ASSERT_FALSE(isfatal(err)) << out;
    EXPECT_FALSE(ok);
    EXPECT_TRUE(printed("(IOSTAT value is " + std::to_string(EINVAL) + ".)")) << out;
  }
  // 4 * (2^30 + 2^30) is 2^33 bytes, far over the int32_t limit; the same sum in 32 bits would
  // wrap to 0.
  OPDPFN(u, "w.dat", "new", "unformatted", 0, 1 << 30, 1 << 30, ok, err);
  EXPECT_FALSE(ok);
  out.clear();
  // A name of blanks fails with the status of a missing file, even when a new file is asked for.
  OPDPFN(u, "  ", "new", "unformatted", 8, 0, 0, ok, err);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(printed("(IOSTAT value is " + std::to_string(ENOENT) + ".)")) << out;
  EXPECT_FALSE(unitio::connected(u));
}

}  // namespace
}  // namespace qm
