#include "files/text_blocks.hpp"

#include <gtest/gtest.h>

#include "data/direct_text_records.hpp"
#include "files_fixture.hpp"

using namespace qm;
using namespace qm::filestest;

namespace {

// One record of the marked layout for data of fewer than 63 bytes (one-byte
// length fields), written out independently of the record layer.
std::string marked(const std::string& data) {
  const size_t l = data.size();
  return std::string(1, static_cast<char>(4 * l)) + data + std::string(1, static_cast<char>(4 * (l + 1)));
}

std::string count_record(int32_t n, int32_t w) { return marked("    " + le32(n) + le32(w)); }

class TextBlocks : public FilesTest {
protected:
  int32_t text_file(const std::string& name, unitio::Access access) {
    const int32_t u = unit();
    EXPECT_EQ(unitio::open(u, name, access, unitio::Form::formatted), 0);
    return u;
  }
  int32_t record_file(const std::string& name, unitio::Access access) {
    const int32_t u = unit();
    EXPECT_EQ(records::open(u, name, access), 0);
    return u;
  }
  int32_t direct_file(const std::string& name, unitio::Access access, int32_t recl) {
    const int32_t u = unit();
    EXPECT_EQ(unitio::open(u, name, access, unitio::Form::direct, recl), 0);
    return u;
  }
  // tto4b of a text file into a new binary file; the lines counted.
  int32_t text_to_block(const std::string& text, const std::string& bin, CChr header) {
    spit("in.txt", text);
    const int32_t t = text_file("in.txt", unitio::Access::read);
    const int32_t b = record_file(bin, unitio::Access::create);
    bool found = false;
    int32_t n = -7;
    KQDT4B("tto4b", t, b, 0, header, found, n, err);
    unitio::close(t);
    records::close(b);
    return n;
  }
  // 4btot of the block at header into a new text file; its contents.
  std::string block_to_text(const std::string& bin, CChr header, bool& found, int32_t& n) {
    const int32_t b = record_file(bin, unitio::Access::read);
    const int32_t t = text_file("back.txt", unitio::Access::create);
    KQDT4B("4btot", t, b, 0, header, found, n, err);
    unitio::close(t);
    records::close(b);
    return slurp("back.txt");
  }
};

}  // namespace

TEST_F(TextBlocks, TextFileIntoABlockByteForByteAndBack) {
  EXPECT_EQ(text_to_block("abc\n\nabcdef\n", "blk.bin", "CMDF"), 3);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(hex(slurp("blk.bin")),
            hex("\xFD" + marked("CMDF") + count_record(3, 6) + marked("    abc   ") +
                marked("          ") + marked("    abcdef")));
  bool found = false;
  int32_t n = 0;
  EXPECT_EQ(block_to_text("blk.bin", "CMDF", found, n), "abc\n\nabcdef\n");
  EXPECT_TRUE(found);
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(err.blank());
}

TEST_F(TextBlocks, BlankLinesGiveWidthOneAndAnEmptyFileAnEmptyBlock) {
  EXPECT_EQ(text_to_block("\n   \n", "blank.bin", "BLNK"), 2);
  EXPECT_EQ(slurp("blank.bin"), "\xFD" + marked("BLNK") + count_record(2, 1) + marked("     ") +
                                    marked("     "));
  bool found = false;
  int32_t n = 0;
  EXPECT_EQ(block_to_text("blank.bin", "BLNK", found, n), "\n\n");

  // An empty text file is an empty block and comes back as an empty file.
  EXPECT_EQ(text_to_block("", "empty.bin", "EMPT"), 0);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(slurp("empty.bin"), "\xFD" + marked("EMPT") + count_record(0, 1));
  EXPECT_EQ(block_to_text("empty.bin", "EMPT", found, n), "");
  EXPECT_TRUE(found);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(err.blank());
}

TEST_F(TextBlocks, BlockIsFoundAmongOtherBlocksAndCopiedToAnotherFile) {
  // A file holding a first block, an unrelated record pair and the block.
  const int32_t b = record_file("src.bin", unitio::Access::create);
  records::write(b, "FRST", 4);
  int32_t zero = 0, one = 1;
  records::write(b, {{"    ", 4}, {&zero, 4}, {&one, 4}});
  records::write(b, "OTHR", 4);
  records::write(b, "    some data", 13);
  spit("in.txt", "line one\n  line two\n");
  const int32_t t = text_file("in.txt", unitio::Access::read);
  bool found = false;
  int32_t n = 0;
  KQDT4B("tto4b", t, b, 0, "TEXT", found, n, err);
  ASSERT_TRUE(err.blank());
  unitio::close(t);
  records::rewind(b);

  const int32_t d = record_file("dst.bin", unitio::Access::create);
  n = 0;
  KQDT4B("4bto4b", b, d, 0, "TEXT", found, n, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(found);
  EXPECT_EQ(n, 2);
  records::close(d);
  EXPECT_EQ(slurp("dst.bin"), "\xFD" + marked("TEXT") + count_record(2, 10) +
                                  marked("    line one  ") + marked("      line two"));

  // A header the source does not hold: found false, nothing written, no error.
  const int32_t d2 = record_file("dst2.bin", unitio::Access::create);
  KQDT4B("4bto4b", b, d2, 0, "NONE", found, n, err);
  EXPECT_FALSE(found);
  EXPECT_TRUE(err.blank());
  records::close(d2);
  EXPECT_EQ(slurp("dst2.bin"), "\xFD");
}

TEST_F(TextBlocks, DirectFileIntoABlockAndBack) {
  const int32_t da = direct_file("lines.da", unitio::Access::create, 80);
  ZPPTRC(da, 1, std::string(60, 'x') + std::string(20, ' '), err);
  ZPPTRC(da, 2, "short line" + std::string(70, ' '), err);
  ASSERT_TRUE(err.blank());
  const int32_t b = record_file("d.bin", unitio::Access::create);
  bool found = false;
  int32_t n = 2;
  KQDT4B("dto4b", da, b, 80, "DLIN", found, n, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  unitio::close(da);
  records::rewind(b);

  // Back into a direct file of 80-character records: each line and 20 blanks.
  const int32_t da2 = direct_file("back.da", unitio::Access::create, 80);
  n = 0;
  KQDT4B("4btod", da2, b, 80, "DLIN", found, n, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(found);
  EXPECT_EQ(n, 2);
  unitio::close(da2);
  EXPECT_EQ(slurp("back.da"), std::string(60, 'x') + std::string(20, ' ') + "short line" +
                                  std::string(70, ' '));

  // A record length shorter than the block's line length is refused.
  records::rewind(b);
  const int32_t da3 = direct_file("narrow.da", unitio::Access::create, 50);
  KQDT4B("4btod", da3, b, 50, "DLIN", found, n, err);
  EXPECT_EQ(err.trimmed(), "E-LLDAF,MAXL problem");
  EXPECT_TRUE(printed("A fatal error has occurred"));
}

TEST_F(TextBlocks, NoLinesFromADirectFileIsAnEmptyBlock) {
  const int32_t da = direct_file("none.da", unitio::Access::create, 10);
  const int32_t b = record_file("none.bin", unitio::Access::create);
  bool found = false;
  for (int32_t n : {0, -3}) {
    KQDT4B("dto4b", da, b, 10, "NONE", found, n, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
  }
  records::close(b);
  EXPECT_EQ(slurp("none.bin"), "\xFD" + marked("NONE") + count_record(0, 1) + marked("NONE") +
                                   count_record(0, 1));
}

TEST_F(TextBlocks, ArgumentChecksComeBeforeAnyReadOrWrite) {
  struct Case {
    const char* action;
    int32_t reclen;
    std::string header;
    const char* code;
  };
  const Case cases[] = {
      {"ttob", 0, "HEAD", "E-Unexpected ACTION"},
      {"TTO4B", 0, "HEAD", "E-Unexpected ACTION"},
      {"dto4b", 257, "HEAD", "E-MMLINE is too small"},
      {"4btod", 300, "HEAD", "E-MMLINE is too small"},
      {"tto4b", 0, "HEAD5", "E-HEADER problem"},
      {"4btot", 0, "HEA", "E-HEADER problem"},
  };
  spit("in.txt", "a line\n");
  const int32_t t = text_file("in.txt", unitio::Access::read);
  const int32_t b = record_file("x.bin", unitio::Access::create);
  for (const Case& c : cases) {
    ErrText e;
    bool found = false;
    int32_t n = 1;
    KQDT4B(c.action, t, b, c.reclen, c.header, found, n, e);
    EXPECT_EQ(e.trimmed(), c.code) << c.action;
  }
  records::close(b);
  EXPECT_EQ(slurp("x.bin"), "\xFD");
}

TEST_F(TextBlocks, DamagedBlocksAndOverlongLines) {
  // A count record that promises more lines than the file holds.
  spit("short.bin", "\xFD" + marked("TEXT") + count_record(3, 4) + marked("    abcd"));
  bool found = false;
  int32_t n = 0;
  block_to_text("short.bin", "TEXT", found, n);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_EQ(slurp("back.txt"), "abcd\n");  // the lines before stay written

  // A line record shorter than the line length: a read error.
  err.blank_out();
  spit("cut.bin", "\xFD" + marked("TEXT") + count_record(1, 8) + marked("    abcd"));
  block_to_text("cut.bin", "TEXT", found, n);
  EXPECT_EQ(err.trimmed(), "E-Read error");

  // A line length above the buffer.
  err.blank_out();
  spit("wide.bin", "\xFD" + marked("TEXT") + count_record(1, 300) + marked("    abcd"));
  block_to_text("wide.bin", "TEXT", found, n);
  EXPECT_EQ(err.trimmed(), "E-MMLINE is too small");

  // A text line longer than a block's lines (a Command file may hold lines
  // of 500 characters) keeps its first 256, said once; the lines after it
  // are whole.
  err.blank_out();
  const std::string lng = std::string(250, 'y') + "123456" + "789" + std::string(240, 'x');
  EXPECT_EQ(text_to_block("ok\n" + lng + "\nnext\n", "long.bin", "LONG"), 3);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed("(Line 2 of file")) << out;
  EXPECT_TRUE(printed("'in.txt' is longer than a text block's lines:")) << out;
  EXPECT_TRUE(printed_unbroken("only its first 256 characters are kept in the copy.)")) << out;
  EXPECT_EQ(out.find("(Line 2 of file"), out.rfind("(Line 2 of file")) << out;
  EXPECT_EQ(block_to_text("long.bin", "LONG", found, n), "ok\n" + lng.substr(0, 256) + "\nnext\n");
  // Exactly 256 characters (and trailing blanks beyond) are kept.
  err.blank_out();
  EXPECT_EQ(text_to_block(std::string(256, 'z') + "     \n", "full.bin", "FULL"), 1);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(block_to_text("full.bin", "FULL", found, n), std::string(256, 'z') + "\n");
}
