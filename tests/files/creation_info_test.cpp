/*
 * Checks the creation information that is written into header array, binary, text and print files,
 * and the time stamps and history lines kept beside it. The tests usually write through the
 * routines, compare the file with records or lines built by hand, then read it back and look for
 * the report in the captured output. The fixture holds the clock at one moment so that the time
 * text can be compared exactly. Several tests also read on after the report, because a reader must
 * leave the file behind the creation information, or at its start when there is none.
 */
#include "files/creation_info.hpp"

#include <gtest/gtest.h>

#include "files/file_position.hpp"
#include "files/open_sequential.hpp"
#include "ha_test_support.hpp"
#include "runctl/platform.hpp"
#include "runctl/startup.hpp"

using namespace qm;
using namespace qm::filestest;
using namespace qm::recbytes;

namespace {

// Shorter than the 70-character fields it is stored in, so expected records pad it while the
// report shows it unpadded.
const char* const kIdent = "ZVPROG  test program of the creation records";
// Must agree with the clock value set in SetUp; changing one without the other breaks the
// comparisons of the time.
const std::string kWhen = "at 14:05:09 on 07-MAR-2005";

// Fixes the clock around each test and offers openers for binary and text units, together with the
// check of the printed report.
class CreationInfo : public HaTest {
protected:
  void SetUp() override {
    HaTest::SetUp();
    platform::set_clock(platform::DateTime{2005, 3, 7, 14, 5, 9, 0});
  }
  void TearDown() override {
    // The clock setting lies outside the fixture object, so without this reset later tests in the
    // same process would still see the fixed time. It is undone before the base class is torn
    // down, the reverse of SetUp.
    platform::reset_clock();
    HaTest::TearDown();
  }
  int32_t binary(const std::string& name, unitio::Access access) {
    const int32_t u = unit();
    EXPECT_EQ(records::open(u, name, access), 0);
    return u;
  }
  int32_t text(const std::string& name, unitio::Access access) {
    const int32_t u = unit();
    EXPECT_EQ(unitio::open(u, name, access, unitio::Form::formatted), 0);
    return u;
  }
  // The three report lines of a file with creation information.
  void expect_report(const std::string& when, const std::string& ident) {
    // A blank time and date is one blank in the report.
    const std::string w = when.empty() ? " " : when;
    // The lines are searched for in the output captured so far, so a test that expects a second
    // report clears out first; otherwise the earlier one would satisfy the check.
    EXPECT_TRUE(printed(" !  This file was created " + w + " by the program\n")) << out;
    EXPECT_TRUE(printed(" !    " + ident + "\n")) << out;
    EXPECT_TRUE(printed(" !  which accesses some of the routines in the KORVANE software release\n")) << out;
    EXPECT_TRUE(printed(" !    " + std::string(kReleaseText) + "\n")) << out;
  }
};

}  // namespace

TEST_F(CreationInfo, NewHeaderArrayFileBeginsWithItsCreationArrays) {
  const int32_t u = new_file("new.har");
  // Drops what making the file may have printed, so the check below sees the output of WRCREF
  // alone.
  out.clear();
  // The kind is given in capitals here and in small letters elsewhere; both are accepted.
  WRCREF(u, kIdent, "HEADER", err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_TRUE(out.empty()) << out;  // system arrays are not echoed
  // Two arrays of three records: the header, a description with type and dimensions, and the data.
  // XXCR holds two strings of 70, the program's identification and the release, and XXCD holds the
  // time as one string.
  const std::vector<std::string> expected{
      "XXCR",
      second("1C", "CREATION INFORMATION", {2, 70}),
      block(1, 2, 2, pad(kIdent, 70) + pad(kReleaseText, 70)),
      "XXCD",
      second("1C", "CREATION INFORMATION", {1, 70}),
      block(1, 1, 1, pad(kWhen, 70))};
  EXPECT_EQ(records_of(u), expected);

  // Read back with the report.
  RCREPW(u, "header", true, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  expect_report(kWhen, kIdent);
}

TEST_F(CreationInfo, OpeningAFileWithoutCreationInformationSaysSo) {
  // An ordinary array as the first one, so the opener finds no creation header where it would have
  // to stand.
  spit("plain.har", marked_file(strings_array("ABCD", "names", {"a", "b"}, 12)));
  const int32_t u = unit();
  bool ok = false;
  OPFLPN(u, "plain.har", "old", "header", ok, err);
  ASSERT_TRUE(ok) << out;
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(printed(" !  (There is no CREATION information on this file.)")) << out;
  // The file stands at its start.
  char h[4];
  ASSERT_EQ(records::read(u, h, 4), 0);
  EXPECT_EQ(std::string(h, 4), "ABCD");

  // A file made with creation information reports it when it is opened.
  out.clear();
  const int32_t w = new_file("made.har");
  WRCREF(w, kIdent, "header", err);
  // Closed with "keep" so that the file stays and can be opened again on another unit.
  CLFILE(w, "keep", err);
  const int32_t r = unit();
  OPFLPN(r, "made.har", "old", "header", ok, err);
  ASSERT_TRUE(ok) << out;
  expect_report(kWhen, kIdent);
}

TEST_F(CreationInfo, BinaryFilesBothFormsAndNone) {
  // The current form: written, read, the file left after it.
  int32_t u = binary("cur.bin", unitio::Access::create);
  WRCREF(u, kIdent, "unformatted", err);
  records::write(u, "NEXT", 4);
  ASSERT_TRUE(err.blank());
  records::close(u);
  // The mark CREI stands in a record of its own. The second record is four blanks and three fields
  // of 70, together 214 characters.
  EXPECT_EQ(slurp("cur.bin"),
            marked_file({"CREI", "    " + pad(kIdent, 70) + pad(kReleaseText, 70) + pad(kWhen, 70), "NEXT"}));
  u = binary("cur.bin", unitio::Access::read);
  RCREPW(u, "unformatted", true, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  expect_report(kWhen, kIdent);
  char h[4];
  ASSERT_EQ(records::read(u, h, 4), 0);
  EXPECT_EQ(std::string(h, 4), "NEXT");

  // The older form without the time and date.
  out.clear();
  // Here the second record ends after 4 + 70 + 70 = 144 characters. The reader must take this
  // shorter form as valid and report a blank in place of the time.
  spit("old.bin", marked_file({"CREI", "    " + pad(kIdent, 70) + pad(kReleaseText, 70), "NEXT"}));
  u = binary("old.bin", unitio::Access::read);
  RCREPW(u, "Unformatted", true, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  expect_report("", kIdent);
  ASSERT_EQ(records::read(u, h, 4), 0);
  EXPECT_EQ(std::string(h, 4), "NEXT");

  // No creation information: another first record, an empty file.
  for (const std::string& bytes : {marked_file({"DATA", "    rest"}), marked_file({})}) {
    out.clear();
    spit("none.bin", bytes);
    u = binary("none.bin", unitio::Access::read);
    RCREPW(u, "unformatted", true, 0, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    EXPECT_TRUE(printed("(There is no CREATION information on this file.)")) << out;
    // A file without records is one byte long, so a read from its start gives -1. The other file
    // has a first record to return, which proves that the reader went back after looking at it.
    EXPECT_EQ(records::read(u, h, 4), bytes.size() > 1 ? 0 : -1);  // back at the start
    records::close(u);
  }
}

TEST_F(CreationInfo, DamagedBinaryCreationRecords) {
  struct Case {
    std::vector<std::string> recs;
    const char* code;
  };
  // The first row lacks the second record and the next has one too short for its fields; both
  // count as unreadable information. The third has the full length but the wrong four leading
  // characters, which gives a code of its own.
  const Case cases[] = {
      {{"CREI"}, "E--ERROR READING CREATION INFORMATION"},
      {{"CREI", "    short"}, "E--ERROR READING CREATION INFORMATION"},
      {{"CREI", "xxxx" + pad(kIdent, 70) + pad(kReleaseText, 70) + pad(kWhen, 70)}, "E--TYPE: 3  POSITION: 210"},
  };
  for (const Case& c : cases) {
    ErrText e;
    out.clear();
    spit("bad.bin", marked_file(c.recs));
    const int32_t u = binary("bad.bin", unitio::Access::read);
    RCREPW(u, "unformatted", false, 0, e);
    EXPECT_EQ(e.trimmed(), c.code);
    // Compares two truth values: the message must appear for the unreadable rows and must be
    // absent for the wrong leading characters.
    EXPECT_EQ(printed("**ERROR reading Creation Information from this file."),
              std::string(c.code) == "E--ERROR READING CREATION INFORMATION") << out;
    EXPECT_TRUE(printed("ROUTINE: RCREPW"));
    records::close(u);
  }
}

TEST_F(CreationInfo, TextFiles) {
  int32_t u = text("made.txt", unitio::Access::create);
  WRCREF(u, kIdent, "formatted", err);
  unitio::write_line(u, "data line");
  unitio::close(u);
  // The text form has the mark and two padded lines but no time, which is why the report below is
  // expected with a blank one.
  EXPECT_EQ(slurp("made.txt"), "CREI\n" + pad(kIdent, 70) + "\n" + pad(kReleaseText, 70) + "\ndata line\n");
  u = text("made.txt", unitio::Access::read);
  RCREPW(u, "formatted", true, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  expect_report("", kIdent);
  std::string line;
  unitio::read_line(u, line);
  EXPECT_EQ(line, "data line");
  unitio::close(u);

  // The first line is the mark without its last letter, so a comparison of fewer than four
  // characters would wrongly accept it.
  spit("plain.txt", "CRE\nmore\n");
  u = text("plain.txt", unitio::Access::read);
  out.clear();
  RCREPW(u, "formatted", true, 0, err);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(printed("(There is no CREATION information on this file.)"));
  unitio::read_line(u, line);
  EXPECT_EQ(line, "CRE");  // rewound
  unitio::close(u);

  // Once the mark is found the two lines after it are required. A file ending before the second is
  // an error, not a file without creation information.
  spit("cut.txt", "CREI\nonly the identification\n");
  u = text("cut.txt", unitio::Access::read);
  RCREPW(u, "formatted", false, 0, err);
  EXPECT_EQ(err.trimmed(), "E--ERROR READING CREATION INFORMATION");
}

TEST_F(CreationInfo, PrintFilesGetCommentLines) {
  const int32_t u = text("out.prn", unitio::Access::create);
  WRCREF(u, kIdent, "print", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  unitio::close(u);
  std::vector<std::string> got;
  for (const std::string& l : split_lines(slurp("out.prn")))
    if (!l.empty() && l != " ") got.push_back(l);
  EXPECT_EQ(got, (std::vector<std::string>{
                     " ! This file was created " + kWhen + " by the program", " !  " + std::string(kIdent),
                     " ! which accesses some of the routines in the KORVANE software release",
                     " !  " + std::string(kReleaseText)}));
}

TEST_F(CreationInfo, WrongKinds) {
  // One unit serves the three refused calls. The file is read at the end to show that none of them
  // wrote a record.
  const int32_t u = binary("k.bin", unitio::Access::create);
  struct Case {
    bool write;
    const char* kind;
    const char* code;
  };
  for (const Case& c : {Case{true, "text", "E-UNEXPECTED FILE TYPE"}, Case{false, "text", "E-UNEXPECTED FILE TYPE"},
                        Case{false, "PRINT", "E-Print file creation read error"}}) {
    ErrText e;
    if (c.write) {
      WRCREF(u, kIdent, c.kind, e);
    } else {
      RCREPW(u, c.kind, true, 0, e);
    }
    EXPECT_EQ(e.trimmed(), c.code) << c.kind;
  }
  records::close(u);
  EXPECT_EQ(slurp("k.bin"), "\xFD");
}

TEST_F(CreationInfo, TimeStampsInBinaryAndTextFiles) {
  const std::string stamp = pad("at 10:00:00 on 01-JAN-2026 by ZVPROG", 40);
  const int32_t u = new_file("stamps.har");
  WRTMDT(u, "unformatted", stamp, "XXTD", "when SL4 and SLC files created", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // In a binary file the stamp is a header array of its own, with the given description and one
  // string of 40.
  EXPECT_EQ(records_of(u), (std::vector<std::string>{"XXTD", second("1C", "when SL4 and SLC files created", {1, 40}),
                                                      block(1, 1, 1, stamp)}));
  Text<40> got;
  Text<70> name;
  bool found = false;
  RDTMDT(u, "unformatted", "XXTD", found, got, name, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(found);
  EXPECT_EQ(got.str(), stamp);
  EXPECT_EQ(name.trimmed(), "when SL4 and SLC files created");
  // The search is exact: other case, another header.
  for (const char* h : {"xxtd", "XXTT"}) {
    RDTMDT(u, "unformatted", h, found, got, name, err);
    EXPECT_TRUE(err.blank());
    EXPECT_FALSE(found);
    // got and name still held the stamp found before, so a search without success must overwrite
    // them with these placeholders.
    EXPECT_EQ(got.trimmed(), "??");
    EXPECT_EQ(name.trimmed(), "?");
  }

  const int32_t t = text("stamps.txt", unitio::Access::create);
  WRTMDT(t, "formatted", stamp, "XXTD", "unused", err);
  unitio::close(t);
  // The first line merely begins with the wanted header and must be passed over, as must the line
  // after it. A match by prefix would return "not this" as the stamp.
  spit("search.txt", "XXTDX\nnot this\n" + slurp("stamps.txt"));
  const int32_t r = text("search.txt", unitio::Access::read);
  RDTMDT(r, "formatted", "XXTD", found, got, name, err);
  ASSERT_TRUE(err.blank());
  EXPECT_TRUE(found);
  EXPECT_EQ(got.str(), stamp);
  // The text form does not keep the description, so the name is unknown even though the stamp was
  // found.
  EXPECT_EQ(name.trimmed(), "?");

  // The header is there but the stamp line behind it is missing. That is an end-of-file error,
  // unlike a header not found, which leaves err blank.
  spit("end.txt", "XXTD\n");
  const int32_t e = text("end.txt", unitio::Access::read);
  RDTMDT(e, "formatted", "XXTD", found, got, name, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
}

TEST_F(CreationInfo, TimeStampArgumentChecks) {
  const int32_t u = binary("x.bin", unitio::Access::create);
  // One character short of the 40 that a stamp needs; both the writer and the reader must refuse
  // it.
  Text<39> shortstamp;
  Text<40> stamp;
  Text<70> name;
  bool found = false;
  struct Case {
    int what;
    const char* code;
  };
  // The kind is compared exactly here: "Unformatted" with a capital is refused, though RCREPW
  // accepts it. The last row searches a text file for a header of 80 characters, which is too long
  // for the search.
  for (const Case& c : {Case{0, "E-Unexpected TMDATE length"}, Case{1, "E-Unexpected TMDATE length"},
                        Case{2, "E-Unexpected FILTYP"}, Case{3, "E-Unexpected FILTYP"},
                        Case{4, "E-TEMPLN too short"}}) {
    ErrText e;
    switch (c.what) {
      case 0: WRTMDT(u, "unformatted", shortstamp, "XXTD", "n", e); break;
      case 1: RDTMDT(u, "unformatted", "XXTD", found, shortstamp, name, e); break;
      case 2: WRTMDT(u, "Unformatted", stamp, "XXTD", "n", e); break;
      case 3: RDTMDT(u, "binary", "XXTD", found, stamp, name, e); break;
      default: RDTMDT(u, "formatted", std::string(80, 'H'), found, stamp, name, e); break;
    }
    EXPECT_EQ(e.trimmed(), c.code) << c.what;
  }
}

TEST_F(CreationInfo, HistoryArray) {
  const int32_t u = new_file("hist.har");
  CharArray lines(60, {3});
  lines(1).assign("updated from base data");
  lines(2).assign("with the shocks of run 2");
  // Two of the three lines are in use, so the array is written with dimensions 2 by 60 and the
  // unused third line stays out.
  WRHIST(u, 3, lines, 2, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(records_of(u), (std::vector<std::string>{
                               "XXHS", second("1C", "HISTORY OF THIS HEADER ARRAY FILE", {2, 60}),
                               block(1, 2, 2, pad("updated from base data", 60) + pad("with the shocks of run 2", 60))}));
  // History lines must be exactly 60 wide; the 70 used for creation strings is refused.
  CharArray wrong(70, {1});
  WRHIST(u, 1, wrong, 1, err);
  EXPECT_EQ(err.trimmed(), "E-UNEXPECTED LENGTH OF HISTORY RECORDS");
}
