/*
 * Checks the path from a binary file with plain 4-byte record lengths to one with a leading FD
 * marker and length fields of one to four bytes. KQLAHTBF only tests the layout, KQCVBF makes a
 * temporary copy and hands back its name, and KQTCLF is the copier, here also driven directly.
 * Names of live copies stand in KQLAYM::COPIES until the unit is closed or converted_copies_remove
 * is called. Build code, switches and limits are state of the whole run, so within a test the
 * order of the calls matters.
 */
#include "files/layout_conversion.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files_fixture.hpp"

using namespace qm;
using namespace qm::filestest;

namespace {

// Since 11 is odd, 256 successive bytes are all different, so a shifted or lost byte shows in a
// comparison. Seed 1 gives 5, 16, 27; another seed gives a record of the same size other contents.
std::string payload(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 11 + static_cast<size_t>(seed) * 5) & 0xFF);
  return s;
}

// The bytes the record layer writes for these records.
std::string marked_file(const std::vector<std::string>& recs) {
  // The reference file is removed before returning, so it does not turn up in a later files()
  // listing. Unit 90 is named directly instead of being borrowed, and must be free at the call.
  const std::string n = "marked_reference.tmp";
  records::open(90, n, unitio::Access::create);
  for (const auto& r : recs) records::write(90, r.data(), static_cast<int64_t>(r.size()));
  records::close(90);
  std::string b = slurp(n);
  std::remove(n.c_str());
  return b;
}

// Twelve bytes: length 4 with its low byte first, the data, length 4 again. The explicit count of
// 4 is needed because a literal with zero bytes would otherwise end at the first of them.
const std::string kPlainHeader = std::string("\x04\0\0\0", 4) + "ABCD" + std::string("\x04\0\0\0", 4);

class Conversion : public FilesTest {};

}  // namespace

TEST_F(Conversion, LayoutTestRefusesAPlainFileWithCode21) {
  spit("data.har", kPlainHeader);
  int32_t code = 0;
  KQLAHTBF("data.har", code, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(code, 21);
  // The check reads, it does not change the file, and leaves no unit taken.
  EXPECT_EQ(hex(slurp("data.har")), "04 00 00 00 41 42 43 44 04 00 00 00");
  EXPECT_EQ(out, "");

  // Files that are not taken for plain files keep the code as it was.
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The literals are split after \x10 because a hex escape takes in every hex digit that follows,
  // and A to D are such digits.
  const Case others[] = {
      {"marked header file", std::string("\xFD\x10", 2) + "ABCD\x14"},
      {"plain file whose first record is not 4 bytes", plain("ABCDE")},
      {"empty file", ""},
      {"file of 3 bytes", std::string("\x04\0\0", 3)},
  };
  for (const Case& c : others) {
    spit("other.har", c.bytes);
    // Starting from 5 tells a code left alone from one set to 0 or to 21.
    code = 5;
    KQLAHTBF("other.har", code, err);
    EXPECT_FALSE(isfatal(err)) << c.what;
    EXPECT_EQ(code, 5) << c.what;
  }
  code = 5;
  KQLAHTBF("missing.har", code, err);
  EXPECT_EQ(code, 5);
  EXPECT_FALSE(isfatal(err));
  // Position 10 "n": no test at all.
  KQSTLF(false);
  code = 0;
  KQLAHTBF("data.har", code, err);
  EXPECT_EQ(code, 0);
}

TEST_F(Conversion, ConvertsAPlainHeaderFileIntoAMarkedTemporaryCopy) {
  spit("data.har", kPlainHeader);
  bool converted = false;
  Text<512> conv;
  KQCVBF("data.har", converted, conv, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  ASSERT_TRUE(converted);
  EXPECT_EQ(conv.trimmed(), dir + "/g0070001.tmg");
  EXPECT_EQ(hex(slurp(conv.trimmed())), "FD 10 41 42 43 44 14");
  EXPECT_EQ(hex(slurp("data.har")), hex(kPlainHeader));  // the original is untouched
  // Position 12 "Y" (the starting value): the progress note names both files.
  EXPECT_TRUE(printed("[Converted PLAIN file"));
  EXPECT_TRUE(printed("\"data.har\""));
  EXPECT_TRUE(printed("g0070001.tmg\".]"));
  ASSERT_EQ(KQLAYM::COPIES.size(), 1u);

  // The copy is opened in place of the file and removed when it is closed.
  const int32_t u = unit();
  ASSERT_EQ(records::open(u, conv.trimmed(), unitio::Access::read), 0);
  char h[4];
  ASSERT_EQ(records::read(u, h, 4), 0);
  EXPECT_EQ(std::string(h, 4), "ABCD");
  // "keep" does not save the file here: a name listed in COPIES is deleted at the close whatever
  // the status word says.
  CLFILE(u, "keep", err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_FALSE(unitio::exists(conv.trimmed()));
  EXPECT_TRUE(KQLAYM::COPIES.empty());

  // "y": converted without the note; "n": no copy.
  out.clear();
  // The first switch turns conversion on, the second the note. This copy is never opened, so no
  // close would remove it and converted_copies_remove has to.
  KQSCLF(true, false);
  KQCVBF("data.har", converted, conv, err);
  EXPECT_TRUE(converted);
  EXPECT_EQ(out, "");
  converted_copies_remove();
  EXPECT_FALSE(unitio::exists(conv.trimmed()));
  KQSCLF(false, true);
  KQCVBF("data.har", converted, conv, err);
  EXPECT_FALSE(converted);
  // With no conversion the given name comes back, so a caller can open conv in either case.
  EXPECT_EQ(conv.trimmed(), "data.har");
  EXPECT_EQ(files(), std::vector<std::string>{"data.har"});
}

TEST_F(Conversion, ManyRecordsConvertToTheBytesTheRecordLayerWrites) {
  std::vector<std::string> recs = {"ABCD"};
  int seed = 0;
  // The sizes sit around the points where a length field grows. 63 is the last to fit in one byte,
  // 16383 (255 * 64 + 63) the last in two, and 70000 needs three. Size 0 gives a record with no
  // data at all.
  for (size_t n : {0, 1, 59, 60, 63, 64, 92, 255, 16379, 16383, 16384, 32000, 70000})
    recs.push_back(payload(n, ++seed));
  std::string file;
  for (const auto& r : recs) file += plain(r);
  spit("big.har", file);
  bool converted = false;
  Text<512> conv;
  KQCVBF("big.har", converted, conv, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  ASSERT_TRUE(converted);
  EXPECT_EQ(slurp(conv.trimmed()), marked_file(recs));

  // And back again: a plain copy of the marked copy is the original.
  bool done = false, ok = false;
  KQTCLF(KQLAYM::kReadMarked, conv, KQLAYM::kWritePlain, "back.har", true, done, ok, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(done && ok);
  EXPECT_EQ(slurp("back.har"), file);
}

TEST_F(Conversion, TheCopierOnMarkerOnlyFilesAndWrongLayouts) {
  // done says that the copier came to a verdict, ok that the verdict was good. A wrong layout
  // gives done true and ok false with no fatal error; err is kept for wrong mode words and
  // failures such as a write error.
  bool done = false, ok = false;
  spit("empty.mk", "\xFD");
  KQTCLF(KQLAYM::kReadMarked, "empty.mk", KQLAYM::kWriteMarked, "copy1", true, done, ok, err);
  EXPECT_TRUE(done && ok);
  EXPECT_EQ(hex(slurp("copy1")), "FD");
  KQTCLF(KQLAYM::kReadMarked, "empty.mk", KQLAYM::kWritePlain, "copy2", true, done, ok, err);
  EXPECT_TRUE(done && ok);
  // The plain layout has no marker, so a file without records becomes a file of no bytes.
  EXPECT_EQ(slurp("copy2"), "");
  // A check mode reads the input through and writes nothing, hence the blank output mode and name.
  KQTCLF(KQLAYM::kCheckMarked, "empty.mk", " ", " ", true, done, ok, err);
  EXPECT_TRUE(done && ok);

  // A marked file under the plain check: FD 10 41 42 is no length of 4.
  spit("head.mk", std::string("\xFD\x10", 2) + "ABCD\x14");
  KQTCLF(KQLAYM::kCheckPlain, "head.mk", " ", " ", true, done, ok, err);
  EXPECT_TRUE(done);
  EXPECT_FALSE(ok);

  struct Case {
    const char* what;
    const char* mode;
    std::string bytes;
    const char* reason;
  };
  // Most cases hold a good part before the damage. In the last one the first record is complete,
  // then 01 announces one more length byte and the file ends, which counts as a wrong layout, not
  // as a read error.
  const Case cases[] = {
      {"marked trailer of the wrong size", KQLAYM::kReadMarked, std::string("\xFD\x10", 2) + "ABCD" + std::string("\x01\x14", 2), "This is not a MARKED file."},
      {"marked trailer of the wrong value", KQLAYM::kReadMarked, std::string("\xFD\x10", 2) + "ABCD\x18", "This is not a MARKED file."},
      {"no marker", KQLAYM::kReadMarked, kPlainHeader, "This is not a MARKED file."},
      {"plain trailer differs", KQLAYM::kReadPlain, std::string("\x04\0\0\0", 4) + "ABCD" + std::string("\x05\0\0\0", 4), "This is not a PLAIN file."},
      {"plain length negative", KQLAYM::kReadPlain, std::string("\xFF\xFF\xFF\xFF", 4) + "ABCD", "This is not a PLAIN file."},
      {"input ends inside a plain length", KQLAYM::kReadPlain, kPlainHeader + std::string("\x04\0", 2), "This is not a PLAIN file."},
      {"input ends inside a marked length", KQLAYM::kReadMarked, std::string("\xFD\x10", 2) + "ABCD\x14\x01", "This is not a MARKED file."},
  };
  for (const Case& c : cases) {
    spit("in.bin", c.bytes);
    // The copier refuses an output name that exists, so a file left by the case before would make
    // this one fail for the wrong reason.
    std::remove("out.bin");
    out.clear();
    KQTCLF(c.mode, "in.bin", c.mode == KQLAYM::kReadMarked ? KQLAYM::kWritePlain : KQLAYM::kWriteMarked, "out.bin",
           false, done, ok, err);
    EXPECT_FALSE(isfatal(err)) << c.what << ": " << err.trimmed();
    EXPECT_TRUE(done) << c.what;
    EXPECT_FALSE(ok) << c.what;
    EXPECT_TRUE(printed(c.reason)) << c.what << "\n" << out;
  }
  // Units borrowed by the copier are back in the pool.
  int32_t u = 0;
  // This test borrows no unit itself, so getting number 1 shows that the copier gave back its
  // units after the failed copies too.
  KQUNIT("new", u, err);
  EXPECT_EQ(u, 1);
}

TEST_F(Conversion, TheCopierNeverReplacesAnExistingFile) {
  spit("in.bin", kPlainHeader);
  spit("mine.txt", "user data");
  bool done = false, ok = false;
  KQTCLF(KQLAYM::kReadPlain, "in.bin", KQLAYM::kWriteMarked, "mine.txt", false, done, ok, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_TRUE(done);
  EXPECT_FALSE(ok);
  EXPECT_EQ(slurp("mine.txt"), "user data");
  EXPECT_TRUE(printed("Unable to delete existing version of file"));
  out.clear();
  KQTCLF(KQLAYM::kReadPlain, "nosuch.bin", KQLAYM::kWriteMarked, "x.bin", false, done, ok, err);
  EXPECT_TRUE(done);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(printed("Unable to open old file"));

  // A temporary name that a user's file already holds is passed over.
  spit("g0070001.tmg", "keep me");
  bool converted = false;
  Text<512> conv;
  KQCVBF("in.bin", converted, conv, err);
  ASSERT_TRUE(converted);
  EXPECT_EQ(conv.trimmed(), dir + "/g0070002.tmg");
  EXPECT_EQ(slurp("g0070001.tmg"), "keep me");
}

TEST_F(Conversion, DamagedPlainFilesGiveErrorsAndLeaveNoCopy) {
  // The second record's trailer lies: no conversion, no error, no copy.
  spit("bad.har", kPlainHeader + le32(3) + "xyz" + le32(4));
  // Set to true beforehand, so that false afterwards must come from the call.
  bool converted = true;
  Text<512> conv;
  KQCVBF("bad.har", converted, conv, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_FALSE(converted);
  EXPECT_EQ(conv.trimmed(), "bad.har");
  EXPECT_EQ(files(), std::vector<std::string>{"bad.har"});

  // Length fields that claim more bytes than the file holds: the end-of-file
  // report, no buffer of that size, and the partial copy goes at the stop.
  for (int32_t lie : {100, 0x7FFFFFFF}) {
    spit("cut.har", kPlainHeader + le32(lie) + "0123456789");
    // The error text of the first round would otherwise still be there in the second.
    err.blank_out();
    KQCVBF("cut.har", converted, conv, err);
    EXPECT_TRUE(isfatal(err)) << lie;
    EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ") << lie;
    EXPECT_FALSE(converted);
    // Unlike the lying trailer above, a fatal end of file leaves the partial copy listed, and the
    // cleanup call removes it.
    EXPECT_EQ(KQLAYM::COPIES.size(), 1u);
    converted_copies_remove();
    EXPECT_EQ(files(), (std::vector<std::string>{"bad.har", "cut.har"}));
  }
}

TEST_F(Conversion, ACopyThatCannotBeFinishedOnDiskIsNoConversion) {
  // The copy's bytes wait in the stream's buffer until it is closed; a file
  // size limit makes that last write fail.  The copy must not be taken.
  const std::string big = payload(500, 3);
  // Written before the limit is set, because these 520 bytes would themselves exceed it.
  spit("big.har", kPlainHeader + le32(500) + big + le32(500));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered; an ordinary process could not raise a lowered hard limit
  // again.
  small.rlim_cur = 100;
  // The signal's default action ends the process. When it is ignored, the write fails with an
  // error that the copier can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool converted = true;
  Text<512> conv;
  KQCVBF("big.har", converted, conv, err);
  // Limit and signal handling are put back before the checks, so that nothing written from here on
  // is cut off.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(err.trimmed(), "E-WRITE ERROR") << out;
  EXPECT_FALSE(converted);
  EXPECT_EQ(conv.trimmed(), "big.har");
  EXPECT_TRUE(printed("KQTCLF")) << out;
  converted_copies_remove();
  EXPECT_EQ(files(), std::vector<std::string>{"big.har"});
}

TEST_F(Conversion, UnknownBuildAndShortNameFields) {
  spit("data.har", kPlainHeader);
  // KQCVBF takes an unknown build as no reason to convert and stays silent, while KQLAHTBF makes
  // it a fatal error.
  KQRCONM::KQRCON.sub(27, 28).assign("??");
  bool converted = true;
  Text<512> conv;
  KQCVBF("data.har", converted, conv, err);
  EXPECT_FALSE(isfatal(err));
  EXPECT_FALSE(converted);
  int32_t code = 0;
  KQLAHTBF("data.har", code, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected CMPILE");
  EXPECT_EQ(code, 0);

  err.blank_out();
  Text<4> shortname;
  KQCVBF("data.har", converted, shortname, err);
  EXPECT_EQ(err.trimmed(), "E-CONVNM not long enough");

  err.blank_out();
  bool done = true, ok = true;
  KQTCLF("xx", "data.har", " ", " ", true, done, ok, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected RDFLTP");
  EXPECT_FALSE(done);
  err.blank_out();
  KQTCLF(KQLAYM::kCheckPlain, "data.har", "zz", " ", true, done, ok, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected WRFLTP");
}

TEST_F(Conversion, LengthFieldsOnAByteStream) {
  const int32_t u = unit();
  ASSERT_EQ(unitio::open(u, "fields.bin", unitio::Access::create, unitio::Form::unformatted), 0);
  struct Case {
    int32_t value;
    const char* action;
    int32_t extra;
  };
  // The first byte of a start field holds the length modulo 64 times 4, plus the number of extra
  // bytes; those hold the length divided by 64, low byte first. 32000 is 500 * 64, so it gives 02
  // F4 01. An end field has the bytes in reverse: 32003 leaves 3, and 3 * 4 + 2 is 0E, giving 01
  // F4 0E.
  const Case cases[] = {{4, "s", 0}, {64, "e", 1}, {32000, "s", 2}, {32003, "e", 2}, {4194304, "s", 3}};
  for (const Case& c : cases) {
    int32_t x = -1;
    WR_LSE(u, c.action, c.value, x, err);
    ASSERT_FALSE(isfatal(err));
    EXPECT_EQ(x, c.extra);
  }
  int32_t x = 0;
  WR_LSE(u, "x", 4, x, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTION");
  unitio::close(u);
  EXPECT_EQ(hex(slurp("fields.bin")), "10 01 01 02 F4 01 01 F4 0E 03 00 00 01");

  spit("fields.bin", std::string("\x10\x02\xF4\x01\x03\x00\x00\x01\x01", 9));
  err.blank_out();
  ASSERT_EQ(unitio::open(u, "fields.bin", unitio::Access::read, unitio::Form::unformatted), 0);
  int32_t len = 0, extra = 0;
  bool eof = true;
  const int32_t expect[][2] = {{4, 0}, {32000, 2}, {4194304, 3}};
  for (const auto& e : expect) {
    GET_RL(u, len, extra, eof, err);
    EXPECT_FALSE(eof);
    EXPECT_EQ(len, e[0]);
    EXPECT_EQ(extra, e[1]);
  }
  GET_RL(u, len, extra, eof, err);  // 01: one extra byte that is not there
  EXPECT_TRUE(eof);
  EXPECT_EQ(len, -1);
  // Now not even a first byte is left, and extra is -1 as well. Both ends are told by eof alone,
  // without a fatal error.
  GET_RL(u, len, extra, eof, err);
  EXPECT_TRUE(eof);
  EXPECT_EQ(extra, -1);
  EXPECT_FALSE(isfatal(err));
}

TEST(LogicalWords, LowestByteDecides) {
  // 256 is hex 100 with a lowest byte of 0, so it becomes 0 although the word is not zero; -1 and
  // 255 both end in FF and become 1.
  const int32_t t[] = {1, -1, 255}, f[] = {0, 256};
  for (int32_t v : t) {
    int32_t w = v;
    KQCLOG(w);
    EXPECT_EQ(w, 1) << v;
  }
  for (int32_t v : f) {
    int32_t w = v;
    KQCLOG(w);
    EXPECT_EQ(w, 0) << v;
  }
}
