/*
 * Checks the reading, printing and writing of model information on marked binary files. Input
 * files are built from record lists with marked_file and read by RMODEL, which searches for the
 * MODL header and takes the record after it. Output of WRLSL4 is closed, split into records again
 * and compared with expected bytes. TMODEL only prints, so its lines are compared as text.
 */
#include "files/model_identifier.hpp"

#include <gtest/gtest.h>

#include "ha_test_support.hpp"

using namespace qm;
using namespace qm::filestest;
using namespace qm::recbytes;

namespace {

class ModelIdentifier : public HaTest {
protected:
  // Uses EXPECT because ASSERT cannot stand in a function that returns a value, so a failed open
  // is reported and the test goes on. The caller closes the unit where the file is needed again.
  int32_t binary(const std::string& name, unitio::Access access) {
    const int32_t u = unit();
    EXPECT_EQ(records::open(u, name, access), 0);
    return u;
  }
  // The record is 36 bytes: a tag of 4, the name padded to 8, a 4-byte version and the identifier
  // padded to 20.
  std::string identifier_record(const std::string& name, int32_t version, const std::string& id,
                                const std::string& tag = "    ") {
    return tag + pad(name, 8) + i32(version) + pad(id, 20);
  }
};

}  // namespace

TEST_F(ModelIdentifier, ReadsTheBlockAfterOtherBlocks) {
  spit("eq.bin", marked_file({"HEAD", "    other data", "MODL", identifier_record("QM4471", 3, "ABC"),
                              "NEXT", "    more"}));
  const int32_t u = binary("eq.bin", unitio::Access::read);
  // Stand after the block, so that the search has to rewind once.
  char h[4];
  // Reading 0 bytes still passes a whole record. Five such reads go past "NEXT", leaving only the
  // last record ahead.
  for (int i = 0; i < 5; ++i) records::read(u, h, 0);
  Text<8> name;
  Text<20> id;
  Text<4> work;
  int32_t version = 0;
  RMODEL(u, name, version, id, work, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(name.trimmed(), "QM4471");
  EXPECT_EQ(version, 3);
  EXPECT_EQ(id.trimmed(), "ABC");
  EXPECT_EQ(work.str(), "    ");
  // RMODEL leaves the file just behind the identifier record, so reading can go on with the next
  // block.
  ASSERT_EQ(records::read(u, h, 4), 0);
  EXPECT_EQ(std::string(h, 4), "NEXT");
}

TEST_F(ModelIdentifier, ReadFailures) {
  struct Case {
    std::vector<std::string> recs;
    const char* code;
    const char* line;
  };
  // In turn: no MODL header, a header with nothing after it, and a record of 12 bytes where 36 are
  // due. The first has no line of its own to look for.
  const Case cases[] = {
      {{"HEAD", "    x"}, "E--TYPE: 5", nullptr},
      {{"MODL"}, "E--END OF FILE DURING READ", "**STOP since end of file reached during"},
      {{"MODL", "    QM4471  "}, "E--READ ERROR", "**STOP since error during read from unit number"},
  };
  for (const Case& c : cases) {
    ErrText e;
    out.clear();
    spit("bad.bin", marked_file(c.recs));
    const int32_t u = binary("bad.bin", unitio::Access::read);
    Text<8> name;
    Text<20> id;
    Text<4> work;
    // A value no file here holds, to show that a failed read does not touch the caller's version.
    int32_t version = -5;
    RMODEL(u, name, version, id, work, e);
    EXPECT_EQ(e.trimmed(), c.code);
    EXPECT_EQ(version, -5);
    if (c.line != nullptr) {
      EXPECT_TRUE(printed(c.line)) << out;
    }
    EXPECT_TRUE(printed("ROUTINE: RMODEL")) << out;
    records::close(u);
  }
  // A work field of another length.
  const int32_t u = binary("bad.bin", unitio::Access::read);
  Text<8> name;
  Text<20> id;
  Text<5> work;
  int32_t version = 0;
  // bad.bin still holds the short record of the last case. Getting the argument error instead of
  // the read error shows that the work field's length is checked before the file is read.
  RMODEL(u, name, version, id, work, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
}

TEST_F(ModelIdentifier, PrintsTheModelIdentity) {
  TMODEL(0, "QM4471", 3, "ABC", err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(lines(), (std::vector<std::string>{"  ", "  THE UNDERLYING MODEL IS 'QM4471'.", "   VERSION NUMBER IS 3",
                                               "    IDENTIFIER IS 'ABC'"}));
  TMODEL(-1, "QM4471", 3, "ABC", err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
}

TEST_F(ModelIdentifier, LevelsBlockByteForByte) {
  const int32_t u = binary("sol.bin", unitio::Access::create);
  // A record written beforehand shows that the block is added at the current position, not at the
  // start of the file.
  records::write(u, "PREV", 4);
  CharArray flags(1, {3});
  flags(1).assign("y");
  flags(2).assign("n");
  flags(3).assign("y");
  const float results[4] = {1.5f, -2.0f, 0.0f, 9.0f};
  const float before[2] = {10.0f, 20.0f};
  const float after[2] = {11.0f, 21.0f};
  // Counts are smaller than the arrays: 2 of 3 flags and 3 of 4 results, so the last "y" and 9.0
  // must not appear in the file.
  WRLSL4(u, 2, flags, 4, 3, results, 2, 2, before, after, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  records::close(u);
  EXPECT_EQ(split_records(slurp("sol.bin")),
            (std::vector<std::string>{"PREV", "LV61", "LVOK", block(1, 2, 2, "yn"), "LINS",
                                      block(1, 3, 3, f32(1.5f) + f32(-2.0f) + f32(0.0f)), "LEVB",
                                      block(1, 2, 2, f32(10.0f) + f32(20.0f)), "LEVA",
                                      block(1, 2, 2, f32(11.0f) + f32(21.0f))}));

  // No values at all: the five headers, each but the first with an empty record.
  const int32_t v = binary("empty.bin", unitio::Access::create);
  WRLSL4(v, 0, flags, 4, 0, results, 2, 0, before, after, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  records::close(v);
  EXPECT_EQ(split_records(slurp("empty.bin")),
            (std::vector<std::string>{"LV61", "LVOK", block(1, 0, 0, ""), "LINS", block(1, 0, 0, ""), "LEVB",
                                      block(1, 0, 0, ""), "LEVA", block(1, 0, 0, "")}));
}

TEST_F(ModelIdentifier, ALevelsBlockOnAReadOnlyFileIsAWriteError) {
  // A file with no records is enough, as it only has to exist for the read-only open to succeed
  // and the first write to fail.
  spit("ro.bin", marked_file({}));
  const int32_t u = binary("ro.bin", unitio::Access::read);
  CharArray flags(1, {1});
  const float r[1] = {0.0f};
  WRLSL4(u, 1, flags, 1, 1, r, 1, 1, r, r, err);
  EXPECT_EQ(err.trimmed(), "E-WRITE ERROR");
  EXPECT_TRUE(printed("ROUTINE: WRLSL4"));
}
