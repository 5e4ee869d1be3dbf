/*
 * Writes and reads fixed-length text records by record number on real files in the scratch
 * directory, then compares the file's bytes or the reported error. The fixture opens a
 * direct-access unit with a given record length; ZPPTRC and ZPGTRC work on that unit and report
 * through the shared err and the captured terminal.
 */
#include "data/direct_text_records.hpp"

#include <gtest/gtest.h>

#include "../files/files_fixture.hpp"

using namespace qm;
using namespace qm::filestest;

namespace {

class DirectTextRecords : public FilesTest {
protected:
  int32_t open_direct(const std::string& name, unitio::Access access, int32_t recl) {
    const int32_t u = unit();
    EXPECT_EQ(unitio::open(u, name, access, unitio::Form::direct, recl), 0);
    return u;
  }
};

}  // namespace

TEST_F(DirectTextRecords, WriteAndReadRecordsByNumber) {
  const int32_t u = open_direct("lines.da", unitio::Access::create, 8);
  // Record 2 goes in before record 1, so the place in the file must come from the number and not
  // from the order of the calls.
  ZPPTRC(u, 2, "second", err);
  ZPPTRC(u, 1, "first   ", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  Text<8> t;
  ZPGTRC(u, 2, t, err);
  EXPECT_TRUE(err.blank());
  // The field shorter than the record leaves the rest of the record zero.
  EXPECT_EQ(t.str(), std::string("second") + std::string(2, '\0'));
  Text<5> part;
  ZPGTRC(u, 1, part, err);
  EXPECT_EQ(part.str(), "first");
  unitio::close(u);
  EXPECT_EQ(slurp("lines.da"), std::string("first   second") + std::string(2, '\0'));
}

TEST_F(DirectTextRecords, ReadBeyondTheEndIsAReadError) {
  const int32_t u = open_direct("short.da", unitio::Access::create, 4);
  ZPPTRC(u, 1, "abcd", err);
  Text<4> t;
  // With 4-byte records, record 3 would start at byte 9 of a file that holds only 4 bytes.
  ZPGTRC(u, 3, t, err);
  EXPECT_EQ(err.trimmed(), "E-Read error");
  EXPECT_TRUE(printed("[Attempting to read record number 3 of direct access file.]")) << out;
  EXPECT_TRUE(printed("ROUTINE: ZPGTRC"));
}

TEST_F(DirectTextRecords, WriteToAReadOnlyFileIsAWriteError) {
  spit("ro.da", "abcdabcd");
  const int32_t u = open_direct("ro.da", unitio::Access::read, 4);
  ZPPTRC(u, 2, "wxyz", err);
  EXPECT_EQ(err.trimmed(), "E-WRITE ERROR");
  EXPECT_TRUE(printed("[Attempting to write record number 2 of direct access file.]")) << out;
  EXPECT_TRUE(printed("ROUTINE: ZPPTRC"));
  EXPECT_EQ(slurp("ro.da"), "abcdabcd");
}
