// The extra statements of a user's Command file against the model's own
// tables, as the instance's Auxiliary files give them: the bundled check
// run with three faulty extra statements added.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../model/auxiliary_fixture.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "command_files.hpp"
#include "exs_reader.hpp"
#include "extras/extra_pass.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "runctl/close_sequential.hpp"

namespace qm::modeltest {
namespace {

// Runs the pass over extra statements, ZVPEAC, against the tables of a complete model instance.
// Each test loads the tables with spare room, stores the bundled check's Command file with extra
// statements added at its end, and calls the pass. It then compares the table counts with those
// from before, and reads back the actions the pass wrote to the EXS file or searches the terminal
// output for messages. Loading comes first because the statements are checked against the model's
// own files, sets and coefficients.
class InstanceExtrasTest : public AuxiliaryTest {
protected:
  // The tables as the main program loads them, with room for a few extra
  // writes and transfers.
  void load_with_room() {
    open_files();
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    // The header record is read first, since several of the sizes below come from it or from the
    // counts now in JVINC5. The tables must have their final size, spare rows included, before the
    // two reads that follow the allocations.
    ZVRAXS(axsun, kAxsVersion, head, cpaprq, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    ALLIG(JVINC5::NUMIG + 100, err);
    // The lower bound of 1 keeps the length positive for a model that has no such entries.
    ALLRIG(std::max(1, head.csri_length()) + 100, err);
    ALLST("p", JVINC5::NUMST + 50, err);
    ALLSS("p", JVINC5::NUMSS + 50, err);
    ALLWR(JVINC5::NUMWR + 10, err);
    ALLTR(JVINC5::NUMTR + 10, err);
    // Three spare file rows, which limits how many extra FILE statements a test may add.
    ALLFL(head.files() + 3, err);
    ZVALCP("p", std::max(1, JVCOMP::NUMCP), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    ZVRXT1(axtun, "zv", stamp, head, tables, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    // Continues on the unit that ZVRXT1 has just read from, so the two calls cannot change places.
    ZVRXT2(axtun, "zv", head.has_equations(), head.multi_step(), head, tables, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  }
  // The Command file stored as the Command-file reader stores it.
  void store_command_file(const std::string& text) {
    {
      // The inner block ends the stream's life, which flushes and closes the file before it is
      // opened again for reading below.
      std::ofstream f("model.cmf", std::ios::binary | std::ios::trunc);
      f << text;
    }
    // The first pass only counts, with a store of the smallest size; the second stores the text in
    // arrays sized from those counts. The file is closed at the end of each pass and opened
    // afresh, so both read it from its beginning.
    for (int pass = 0; pass < 2; ++pass) {
      int32_t u = 0;
      KQUNIT("new", u, err);
      bool ok = false;
      OPFLPN(u, "model.cmf", "old", "formatted", ok, err);
      ASSERT_TRUE(ok);
      if (pass == 0) {
        KQALCM("p", 1, 1, err);
      } else {
        // After the counting pass CMST(1) holds the number of characters, not a statement's start.
        // Both counts are copied first because CMST belongs to the store that KQALCM is about to
        // resize.
        const int32_t n = KQCM::NCM, c = KQCM::CMST(1);
        KQALCM("d", n, c, err);
      }
      ASSERT_FALSE(isfatal(err));
      ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
             KQCM::CMEN.view(), KQCM::NCM, pass == 0, ZVDEBG::kSize, ZVDEBG::table(), err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
      CLSEQ(u, "keep", err);
      ASSERT_FALSE(isfatal(err));
    }
  }
};

// Each statement is wrong in its own way: the first repeats a header that the model already writes
// to REPORT, the second has its old and new files the wrong way round, and the third names an
// unknown coefficient. The pass goes on after each error and stops once at the end, so all the
// messages appear, in statement order.
TEST_F(InstanceExtrasTest, CheckRunWithFaultyExtraStatements) {
  load_with_room();
  store_command_file(instance::check_command_file("tiny", "", "tiny-check") +
                     "xwrite COMPDEM to file REPORT header \"r081\" ;\n"
                     "xtransfer \"D001\" from file REPORT to file BASEDATA ;\n"
                     "xwrite NOSUCH to terminal ;\n");
  KQBAS1::CMDFIL = "model.cmf";
  out.clear();
  int32_t exsun = 0, hasxtr = 0, nelnm = 0, numdsp = 0, ncsrus = 0;
  // Starts from the model's own file count; the pass takes it by reference and raises it for extra
  // files.
  int32_t numfl = head.files();
  bool exsopn = false;
  ZVPEAC(exsun, exsopn, hasxtr, true, numfl, nelnm, numdsp, ncsrus, tables, 0, err);
  EXPECT_EQ(err.trimmed(), R"(E-Errors found in "extra" statements on Command file)") << out;
  EXPECT_TRUE(shown(" A previous WRITE statement writes to the\n"
                    "  same header \"r081\" on this file 'REPORT'.\n"))
      << out;
  EXPECT_TRUE(printed(" Header 'r081' has already been used on the WRITE file with")) << out;
  EXPECT_TRUE(shown(" Old file required here.\n")) << out;
  const size_t old_at = out.find(" Old file required here.");
  const size_t new_at = out.find(" New file required here.");
  const size_t unknown = out.find(" Unknown coefficient.");
  const size_t stop = out.find("%% Stopping because errors have been found in");
  ASSERT_NE(new_at, std::string::npos) << out;
  ASSERT_NE(unknown, std::string::npos) << out;
  ASSERT_NE(stop, std::string::npos) << out;
  // The order of the messages is checked by their first positions in the output, from the header
  // clash to the closing stop message.
  EXPECT_LT(out.find("REPORT'."), old_at);
  EXPECT_LT(old_at, new_at);
  EXPECT_LT(new_at, unknown);
  EXPECT_LT(unknown, stop);
  // No action is announced to the run when the pass has failed.
  EXPECT_EQ(hasxtr, 0);
  // The scratch file may be open even after a failed pass. A separate ErrText keeps the result of
  // closing apart from err.
  if (exsopn) {
    ErrText e;
    CLSEQ(exsun, "delete", e);
  }
}

// The four sound statements of the end-to-end check become their actions,
// in statement order, against the instance's own tables.
TEST_F(InstanceExtrasTest, CheckRunWithSoundExtraStatementsWritesTheirActions) {
  load_with_room();
  store_command_file(instance::check_command_file("tiny", "", "tiny-check") +
                     "xwrite COMPDEM to file REPORT header \"XCMP\" ;\n"
                     "xdisplay PROFITS ;\n"
                     "xwrite SURPLUS to terminal ;\n"
                     "xtransfer \"MP04\" from file SETDEFS to file REPORT ;\n");
  KQBAS1::CMDFIL = "model.cmf";
  out.clear();
  int32_t exsun = 0, hasxtr = 0, nelnm = 0, numdsp = 0, ncsrus = 0;
  int32_t numfl = head.files();
  // The counts before the pass; the rows added for the extra statements start at numwr + 1 and
  // numtr + 1.
  const int32_t numwr = JVINC5::NUMWR, numtr = JVINC5::NUMTR;
  bool exsopn = false;
  ZVPEAC(exsun, exsopn, hasxtr, true, numfl, nelnm, numdsp, ncsrus, tables, 0, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(hasxtr, 1);
  // Two of the four statements are writes. The display also yields a "3t" action below but takes
  // no row in the write table.
  EXPECT_EQ(JVINC5::NUMWR, numwr + 2);
  EXPECT_EQ(JVINC5::NUMTR, numtr + 1);
  EXPECT_EQ(JVINC5::WRHD(numwr + 1).str(), "XCMP");
  // The write to the terminal has no file row and is marked with -1.
  EXPECT_EQ(JVINC5::WRFLN(numwr + 2), -1);
  extrastest::ExsReader r(exsun);
  std::vector<std::string> a;
  // Stops at the closing "dn" record, or at an empty string if that record never comes, so the
  // loop ends in both cases.
  for (std::string x = r.next(); !x.empty(); x = r.next()) {
    a.push_back(x);
    if (x == "dn") break;
  }
  // Four actions and the closing record; fatal to the test because the lines below index a[0] to
  // a[4].
  ASSERT_EQ(a.size(), 5u) << out;
  EXPECT_EQ(a[0].substr(0, 8), "3t | wr,");
  EXPECT_NE(a[0].find(",h,XCMP,XCMP,"), std::string::npos) << a[0];
  EXPECT_NE(a[0].find(",COMPDEM,"), std::string::npos) << a[0];
  EXPECT_EQ(a[1].substr(0, 8), "3t | ds,");
  EXPECT_NE(a[1].find(",PROFITS,"), std::string::npos) << a[1];
  EXPECT_NE(a[2].find(",-1,-1,t,"), std::string::npos) << a[2];
  EXPECT_EQ(a[3].substr(0, 10), "tr | MP04,");
  EXPECT_EQ(a[4], "dn");
  if (exsopn) {
    ErrText e;
    CLSEQ(exsun, "delete", e);
  }
}

// All six kinds of extra statement against the instance's own tables: the
// file, set and subset entered, and every action in statement order.
TEST_F(InstanceExtrasTest, CheckRunWithAllSixKindsWritesTheirActions) {
  // Eight statements give eight actions, but not one each. The file statement writes none, while
  // NONFREE = RESOURCE - RESFREE writes "st" and then "ss" for the subset it implies.
  load_with_room();
  store_command_file(instance::check_command_file("tiny", "", "tiny-check") +
                     "xfile (new) XOUT \"example-extra.har\" ;\n"
                     "xset ZONE2 (zone02) ;\n"
                     "xsubset ZONE2 is subset of AREA ;\n"
                     "xset NONFREE = RESOURCE - RESFREE ;\n"
                     "xwrite (all,r,ZONE2) SAVE(r) to file XOUT header \"XSAV\" ;\n"
                     "xwrite (set) ZONE2 to file XOUT header \"XZ2\" ;\n"
                     "xdisplay (all,j,NONFREE)(all,r,AREA) EVOA(j,r) ;\n"
                     "xtransfer \"MP04\" from file SETDEFS to file XOUT ;\n");
  KQBAS1::CMDFIL = "model.cmf";
  out.clear();
  // The element-name scratch file, as the main program opens it (the
  // instance's sets have no element names yet during the pass).
  int32_t el2 = 0;
  KQUNIT("new", el2, err);
  ASSERT_EQ(unitio::open(el2, "model.el2", unitio::Access::create, unitio::Form::direct, 12), 0);
  // Closes the unit on the way out of the test, including the early return of a failed ASSERT.
  struct CloseEl2 {
    int32_t u;
    ~CloseEl2() {
      if (unitio::connected(u)) unitio::close(u, true);
    }
  } close_el2{el2};
  int32_t exsun = 0, hasxtr = 0, nelnm = 0, numdsp = 0, ncsrus = 0;
  int32_t numfl = head.files();
  const int32_t numfl0 = numfl, numst = JVINC5::NUMST, numss = JVINC5::NUMSS;
  // The entry one past the last subset holds the start of the next free map, so its growth gives
  // the space taken by the new maps.
  const int32_t mapend = JVINC5::SSMPST(numss + 1);
  bool exsopn = false;
  ZVPEAC(exsun, exsopn, hasxtr, true, numfl, nelnm, numdsp, ncsrus, tables, el2, err);
  // Built after the pass because it copies exsun and exsopn, which the pass sets, and before the
  // first ASSERT that could leave the test.
  struct CloseExs {
    int32_t u;
    bool open;
    ~CloseExs() {
      ErrText e;
      if (open) CLSEQ(u, "delete", e);
    }
  } close_exs{exsun, exsopn};
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(hasxtr, 1);
  // Must hold before numfl is used as the row of the new file below.
  ASSERT_EQ(numfl, numfl0 + 1);
  EXPECT_EQ(JVINC5::FLLNAM(numfl).trimmed(), "XOUT");
  EXPECT_EQ(JVINC5::FLANAM(numfl).trimmed(), "example-extra.har");
  EXPECT_EQ(JVINC5::FLSM(numfl), 1);
  EXPECT_EQ(JVINC5::NUMST, numst + 2);
  // One subset comes from the xsubset statement, the other is implied by the set difference.
  EXPECT_EQ(JVINC5::NUMSS, numss + 2);
  EXPECT_EQ(JVINC5::SSENHD(numss + 1).trimmed(), "");  // by elements, checked as the run reads AREA's
  // Each new subset's map is as long as the subset itself, so the free position moves by the sizes
  // of ZONE2 and NONFREE.
  EXPECT_EQ(JVINC5::SSMPST(JVINC5::NUMSS + 1),
            mapend + JVINC5::SZUB(numst + 1) + JVINC5::SZUB(numst + 2));
  extrastest::ExsReader r(exsun);
  std::string codes;
  for (std::string x = r.next(); !x.empty(); x = r.next()) {
    codes += x.substr(0, 2) + " ";
    if (x == "dn") break;
  }
  EXPECT_EQ(codes, "st ss st ss 3t 3t 3t tr dn ") << out;
}

// FILE statements alone write no action: the run never reads the EXS file.
TEST_F(InstanceExtrasTest, FileStatementsAloneWriteNoAction) {
  // Both files enter the tables, so numfl rises by two, yet hasxtr stays 0 because entering a file
  // leaves nothing for the run to carry out. The spreadsheet qualifier is stored as the output
  // order "sso".
  load_with_room();
  store_command_file(instance::check_command_file("tiny", "", "tiny-check") +
                     "xfile (new) XOUT \"example-extra.har\" ;\n"
                     "xfile (new, text, spreadsheet) XTXT ;\n");
  KQBAS1::CMDFIL = "model.cmf";
  out.clear();
  int32_t exsun = 0, hasxtr = 0, nelnm = 0, numdsp = 0, ncsrus = 0;
  int32_t numfl = head.files();
  const int32_t numfl0 = numfl;
  bool exsopn = false;
  ZVPEAC(exsun, exsopn, hasxtr, true, numfl, nelnm, numdsp, ncsrus, tables, 0, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(hasxtr, 0);
  EXPECT_EQ(numfl, numfl0 + 2);
  EXPECT_EQ(JVINC5::FLTOO(numfl).str(), "sso");
  if (exsopn) {
    ErrText e;
    CLSEQ(exsun, "delete", e);
  }
}

}  // namespace
}  // namespace qm::modeltest
