// The update after extrapolation of a text data file: the BUDX program run
// over the Header Array files of the multi-step solutions, writing the
// final updated text file (comment lines, the arrays in their READ's
// order, labels, record length) or, before the last subinterval, the
// Header Array data of the EX89 file; and the failures of the text file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cfenv>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "budx_program_records.hpp"
#include "data_file_reads.hpp"
#include "driver/extrapolated_update.hpp"
#include "files/files_fixture.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_read.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/work_vector_reads.hpp"
#include "model/shared_tables.hpp"
#include "runctl/close_sequential.hpp"
#include "text/integer_matrices.hpp"
#include "text/real_arrays.hpp"

namespace qm {
namespace {

using budxtest::Rec;
using budxtest::write_budx_program;
using drivertest::TextReader;

namespace fs = std::filesystem;

constexpr int32_t kBig = 3000;  // the size of set BIG


// One "wr" action (kind "s": the whole array over its sets).
struct Write {
  std::string name, header;
  std::vector<int32_t> sets;
  char type = 'r';
  bool updated = false;
  int32_t readno = 1;
  int32_t flno = 1;          // the write's logical file (record length)
  std::string orderword = "   ";
  char origin = 'y';
};
Write write_of(const std::string& name, const std::string& header, std::vector<int32_t> sets,
               char type, bool updated, int32_t readno, int32_t flno = 1,
               const std::string& orderword = "   ", char origin = 'y') {
  Write w;
  w.name = name;
  w.header = header;
  w.sets = std::move(sets);
  w.type = type;
  w.updated = updated;
  w.readno = readno;
  w.flno = flno;
  w.orderword = orderword;
  w.origin = origin;
  return w;
}

class BudxTextTest : public filestest::FilesTest {
protected:
  void SetUp() override {
    FilesTest::SetUp();
    std::feclearexcept(FE_ALL_EXCEPT);
    // Sets: 1 COM (c1, c2), 2 IND (i1, i2, i3), 3 BIG (names not known).
    JVINC5::MMNST = 3;
    JVINC5::SSZ = Array<int32_t>{Dim(3)};
    JVINC5::SSZ(1) = 2;
    JVINC5::SSZ(2) = 3;
    JVINC5::SSZ(3) = kBig;
    JVINC5::ELAD = Array<int32_t>{Dim(3)};
    JVINC5::ELAD(1) = 1;
    JVINC5::ELAD(2) = 3;
    JVINC5::ELAD(3) = 0;
    JVINC5::STNM = CharArray(12, {Dim(3)});
    JVINC5::STNM(1).assign("COM");
    JVINC5::STNM(2).assign("IND");
    JVINC5::STNM(3).assign("BIG");
    JVINC5::STELST = CharArray(1, {Dim(3)});
    JVINC5::STELST(1).assign("k");
    JVINC5::STELST(2).assign("k");
    JVINC5::STELST(3).assign("n");
    JVINC3::MMEL = 5;
    JVINC3::STEL = CharArray(12, {Dim(5)});
    const char* el[] = {"c1", "c2", "i1", "i2", "i3"};
    for (int32_t k = 1; k <= 5; ++k) JVINC3::STEL(k).assign(el[k - 1]);
    // Files: 1 TEXTDATA (a text data file), 2 the extra logical file.
    JVINC5::MMNFL = 2;
    JVINC5::AFN = CharArray(512, {Dim(2), Dim(9)});
    JVINC5::AFS = CharArray(1, {Dim(2), Dim(9)});
    JVINC5::FLUDST = CharArray(1, {Dim(2)});
    JVINC5::FLUDST(1).assign("y");
    JVINC5::FLLNAM = CharArray(20, {Dim(2)});
    JVINC5::FLLNAM(1).assign("TEXTDATA");
    JVINC5::FLUDH1 = CharArray(4, {Dim(2)});
    JVINC5::FLRLS = Array<int32_t>{Dim(2)};
    JVINC5::FLRLS(1) = 120;
    for (int32_t f = 1; f <= 2; ++f)
      for (int32_t v = 1; v <= 9; ++v)
        JVINC5::AFN(f, v).assign(dir + "/f" + std::to_string(f) + "v" + std::to_string(v));
    // Coefficients: FLOW(COM,IND), SHARE(IND), NUM(COM,IND) integer,
    // WIDE(COM,BIG), WIDEN(COM,BIG) integer.
    const char* names[] = {"FLOW", "SHARE", "NUM", "WIDE", "WIDEN"};
    cs.NUMCS = 5;
    for (int32_t k = 1; k <= 5; ++k) cs.CSNM(k).assign(names[k - 1]);
    for (int32_t b = 0; b < 4; ++b) r.UXUN[b] = unit();
    r.AXSUN = unit();
    r.cs = &cs;
    r.RDTXOR = &rdtxor;
    r.RDLNM = &rdlnm;
    r.NUMFL = 1;
    r.NMSOL = 3;
    r.MSTSL[0] = 2;
    r.MSTSL[1] = 4;
    r.MSTSL[2] = 6;
    r.METHOD = "euler";
    r.IDLINE = "text update test program";
    r.opts = &opts;
    r.ndebg = 200;
    r.DEBG = Arr<int32_t>(debg.data(), 200);
    udcnt.assign(18, 0);
    udfig.assign(21, 0);
    // The orders the READ statements found: FLOW row, SHARE column, NUM
    // and the wide arrays spreadsheet.
    rdtxor(1).assign("r");
    rdtxor(2).assign("c");
    rdtxor(3).assign("s");
    rdtxor(4).assign("s");
  }

  void TearDown() override {
    JVINC5::SSZ = Array<int32_t>();
    JVINC5::ELAD = Array<int32_t>();
    JVINC5::STNM = CharArray();
    JVINC5::STELST = CharArray();
    JVINC5::AFN = CharArray();
    JVINC5::AFS = CharArray();
    JVINC5::FLUDST = CharArray();
    JVINC5::FLLNAM = CharArray();
    JVINC5::FLUDH1 = CharArray();
    JVINC5::FLRLS = Array<int32_t>();
    JVINC3::STEL = CharArray();
    JVINC5::MMNST = 0;
    JVINC5::MMNFL = 0;
    JVINC3::MMEL = 0;
    FilesTest::TearDown();
  }

  // The values of solution b (1..3).
  static float flow(int32_t b, int32_t i) {
    return 10.0f + 0.37f * static_cast<float>(i * b) + 0.013f * static_cast<float>(b * b);
  }
  static float share(int32_t b, int32_t i) { return 0.5f + 0.1f * static_cast<float>(i) + 0.001f * b; }
  // FLOW extrapolated from the three solutions (Euler 2, 4, 6).
  static float flow3(int32_t i) {
    return static_cast<float>(0.5 * double(flow(1, i)) - 4.0 * double(flow(2, i)) +
                              4.5 * double(flow(3, i)));
  }

  // The Header Array files of the multi-step solutions of file f; with
  // final, also the final file (a Header Array file that exists before the
  // update, for the Header Array case).
  void solution_files(bool final = false) {
    for (int32_t b = 1; b <= 3; ++b) {
      const int32_t u = unit();
      bool ok = false;
      OPFLPN(u, JVINC5::AFN(1, b + 4), "new", "header", ok, err);
      ASSERT_TRUE(ok) << err.trimmed() << out;
      float fl[6], sh[3];
      for (int32_t i = 0; i < 6; ++i) fl[i] = flow(b, i);
      for (int32_t i = 0; i < 3; ++i) sh[i] = share(b, i);
      PUTRV(u, "F001", fl, 6, 1, 2, 3, "flows", err);
      PUTRV(u, "S002", sh, 3, 1, 3, 1, "shares", err);
      int32_t num[6] = {1, -2, 30, 4, 5, 600};
      PUTIM(u, "N003", num, 2, 3, 2, 3, "numbers", err);
      std::vector<float> wide(2 * kBig);
      std::vector<int32_t> widen(2 * kBig);
      for (int32_t i = 0; i < 2 * kBig; ++i) {
        wide[static_cast<size_t>(i)] = 1.0f + 0.001f * static_cast<float>(i);
        widen[static_cast<size_t>(i)] = i;
      }
      PUTRV(u, "W004", wide.data(), 2 * kBig, 1, 2, kBig, "wide", err);
      PUTIM(u, "W005", widen.data(), 2, kBig, 2, kBig, "wide integers", err);
      CharArray elems(12, {Dim(3)});
      elems(1).assign("j1");
      elems(2).assign("j2");
      elems(3).assign("j3");
      PUTCV(u, "ELEM", elems, 3, 1, 3, 12, "names", err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed();
      CLSEQ(u, "keep", err);
      int32_t uu = u;
      KQUNIT("end", uu, err);
    }
    if (!final) return;
    const int32_t u = unit();
    bool ok = false;
    OPFLPN(u, JVINC5::AFN(1, 2), "new", "header", ok, err);
    ASSERT_TRUE(ok);
    CLSEQ(u, "keep", err);
    int32_t uu = u;
    KQUNIT("end", uu, err);
  }

  void wr(const Write& a) {
    prog.push_back(Rec().t("wr", 2));
    Rec w;
    const int32_t nind = static_cast<int32_t>(a.sets.size());
    w.t("s", 1).i(0).i(nind);
    for (int32_t s : a.sets) w.i(s);
    w.i(a.flno).i(0).t("h", 1).t(a.header, 4).t("    ", 4).i(0).t(std::string(1, a.type), 1);
    w.i(0).i(1).t(a.name, 12).i(0).t(std::string(1, a.origin), 1).t(a.orderword, 3).t(" ", 1);
    w.i(a.readno).t(a.updated ? "y" : "n", 1).i(1).t("", 80);
    prog.push_back(w);
    prog.push_back(Rec());
  }
  void sf(char kind) {
    prog.push_back(Rec().t("sf", 2));
    prog.push_back(Rec().i(1).i(1).t(std::string(1, kind), 1));
  }
  void ef() {
    prog.push_back(Rec().t("ef", 2));
    prog.push_back(Rec().t("d", 1));
  }
  static Write flow_write() { return write_of("FLOW", "F001", {1, 2}, 'r', true, 1); }
  static Write share_write() { return write_of("SHARE", "S002", {2}, 'r', false, 2); }
  static Write num_write() { return write_of("NUM", "N003", {1, 2}, 'i', false, 3); }
  // FLOW, SHARE and NUM of file 1 in a section of the given kind.
  void usual(char kind) {
    prog.push_back(Rec().t("st", 2));
    sf(kind);
    wr(flow_write());
    wr(share_write());
    wr(num_write());
    ef();
    prog.push_back(Rec().t("dn", 2));
  }
  void run() {
    write_budx_program(r.AXSUN, dir + "/prog.axs", prog);
    ZVUDEX(r, rqfig, Arr<int32_t>(udcnt.data(), 18), Arr<int32_t>(udfig.data(), Shape({Dim(0, 20)})),
           updok, sicont, err);
    records::close(r.AXSUN);
  }

  // The real array at header on the Header Array file `name`.
  std::vector<float> read_ha(const std::string& name, const char* header) {
    return drivertest::read_real_array(unit(), name, header);
  }

  std::vector<std::string> text_lines(const std::string& name) const {
    return testsupport::split_lines(testsupport::slurp(name));
  }
  static bool has_line(const std::vector<std::string>& lines, const std::string& piece) {
    for (const std::string& l : lines)
      if (l.find(piece) != std::string::npos) return true;
    return false;
  }
  static std::string dump(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "[" + l + "]\n";
    return s;
  }

  UdexRun r;
  CoefficientTables cs;
  CharArray rdtxor{1, {Dim(34)}}, rdlnm{70, {Dim(34)}};
  RunOptions opts;
  std::vector<int32_t> debg = std::vector<int32_t>(200, 0), udcnt, udfig;
  std::vector<Rec> prog;
  int32_t rqfig = 4;
  bool updok = true, sicont = false;
};

TEST_F(BudxTextTest, FinalTextFileHoldsTheCommentsAndTheExtrapolatedArrays) {
  // The Header Array case first: its values are those the text file must
  // hold.
  solution_files(true);
  usual('h');
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  const std::vector<float> haflow = read_ha(dir + "/f1v2", "F001");
  const std::vector<float> hashare = read_ha(dir + "/f1v2", "S002");
  ASSERT_EQ(haflow.size(), 6u);
  fs::remove(dir + "/f1v2");

  solution_files();
  prog.clear();
  usual('t');
  out.clear();
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  const std::string name = dir + "/f1v2";
  const std::vector<std::string> lines = text_lines(name);
  EXPECT_EQ(JVINC5::AFS(1, 2).trimmed(), "k");
  // The creation lines and the history, then each array's comment block.
  EXPECT_TRUE(has_line(lines, "text update test program")) << dump(lines);
  EXPECT_TRUE(has_line(lines, " !  This file contains updated data obtained via a")) << dump(lines);
  EXPECT_TRUE(has_line(lines, " ! Values of FLOW(COM,IND) - an array of size 2x3")) << dump(lines);
  EXPECT_TRUE(has_line(lines, " ! Values of SHARE(IND) - an array of size 3")) << dump(lines);
  EXPECT_TRUE(has_line(lines, " ! Values of NUM(COM,IND) - an array of size 2x3")) << dump(lines);
  // Element labels (the option "no element labels" is off).
  EXPECT_TRUE(has_line(lines, "c1")) << dump(lines);

  TextReader rd(name);
  Dims7 sizes;
  std::string order;
  const std::vector<float> f = rd.real(sizes, order);
  EXPECT_EQ(order, "row");
  EXPECT_EQ(sizes, (Dims7{2, 3, 1, 1, 1, 1, 1}));
  ASSERT_EQ(f.size(), 6u);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(f[static_cast<size_t>(i)], haflow[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(f[static_cast<size_t>(i)], flow3(i)) << i;
  }
  const std::vector<float> s = rd.real(sizes, order);  // a vector: one line, either order
  EXPECT_EQ(s, hashare);
  const std::vector<int32_t> n = rd.integer(2, 3, order);
  EXPECT_EQ(order, "sso");
  EXPECT_EQ(n, (std::vector<int32_t>{1, -2, 30, 4, 5, 600}));
  // FLOW's six values were judged and counted; the section's summary.
  int32_t counted = 0;
  for (int32_t x : udfig) counted += x;
  EXPECT_EQ(counted, 6);
  EXPECT_TRUE(printed("NEXT SUMMARY IS FOR UPDATED DATA FROM LOGICAL FILE TEXTDATA"));
  // Without SUP the solutions' files go.
  for (int32_t b = 5; b <= 7; ++b) EXPECT_FALSE(fs::exists(dir + "/f1v" + std::to_string(b)));
  // Nothing was written to an EX89 file.
  EXPECT_FALSE(fs::exists(dir + "/f2v8"));
}

TEST_F(BudxTextTest, NoElementLabelsLeavesTheLabelsOut) {
  solution_files();
  prog.push_back(Rec().t("st", 2));
  sf('t');
  wr(flow_write());
  ef();
  prog.push_back(Rec().t("dn", 2));
  opts.NOELAB = true;
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  const std::vector<std::string> lines = text_lines(dir + "/f1v2");
  EXPECT_TRUE(has_line(lines, " ! Values of FLOW(COM,IND)")) << dump(lines);
  EXPECT_FALSE(has_line(lines, "c1")) << dump(lines);
  TextReader rd(dir + "/f1v2");
  Dims7 sizes;
  std::string order;
  const std::vector<float> f = rd.real(sizes, order);
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f[5], flow3(5));
}

TEST_F(BudxTextTest, OneSolutionStillReadsItsFileAndWritesTheTextFile) {
  solution_files();
  usual('t');
  r.NMSOL = 1;
  r.MSTSL[0] = 1;
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  TextReader rd(dir + "/f1v2");
  Dims7 sizes;
  std::string order;
  const std::vector<float> f = rd.real(sizes, order);
  ASSERT_EQ(f.size(), 6u);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(f[static_cast<size_t>(i)], flow(1, i)) << i;
  EXPECT_TRUE(has_line(text_lines(dir + "/f1v2"), "Johansen")) << out;
  EXPECT_FALSE(printed("Beginning the update"));
}

TEST_F(BudxTextTest, SupLastKeepsTheLastSolutionsFile) {
  solution_files();
  usual('t');
  r.SUPOPT = "l";
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_FALSE(fs::exists(dir + "/f1v5"));
  EXPECT_FALSE(fs::exists(dir + "/f1v6"));
  EXPECT_TRUE(fs::exists(dir + "/f1v7"));
  EXPECT_EQ(JVINC5::AFS(1, 7).trimmed(), "k");
  EXPECT_EQ(JVINC5::AFS(1, 6).trimmed(), "d");
}

// Before the last subinterval the text data file's arrays go, as Header
// Array data, to the end of the EX89 file of the extra logical file.
TEST_F(BudxTextTest, BeforeTheLastSubintervalTheArraysGoToTheEx89File) {
  r.NMSOL = 2;
  r.METHOD = "gragg";
  r.NSUBIN = 3;
  const int32_t slots[] = {8, 9};
  for (int32_t k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    r.KSINT = k;
    solution_files();
    prog.clear();
    usual('t');
    run();
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    const int32_t slot = slots[k - 1];
    const std::string ex89 = dir + "/f2v" + std::to_string(slot);
    const std::vector<float> f = read_ha(ex89, "F001");
    ASSERT_EQ(f.size(), 6u);
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(f[static_cast<size_t>(i)],
                static_cast<float>((16.0 * double(flow(2, i)) - 4.0 * double(flow(1, i))) / 12.0))
          << i;
    }
    EXPECT_EQ(read_ha(ex89, "S002").size(), 3u);
    EXPECT_EQ(JVINC5::AFS(2, slot).trimmed(), "k");
    EXPECT_FALSE(fs::exists(dir + "/f1v" + std::to_string(slot)));
    EXPECT_FALSE(fs::exists(dir + "/f1v2"));
  }
}

TEST_F(BudxTextTest, MissingEx89FileCannotBeReopened) {
  solution_files();
  usual('t');
  r.NMSOL = 2;
  r.NSUBIN = 2;
  r.PREP89 = false;  // no "st" preparation: the EX89 file does not exist
  run();
  EXPECT_EQ(err.trimmed(), "E-EX89 file not reopened");
  EXPECT_TRUE(printed("E-EX89 file not reopened"));
}

// The order of a written array: its READ's letter, the write record's
// order word otherwise, row order after an origin "f"; a spreadsheet takes
// the record length of the write's logical file.
TEST_F(BudxTextTest, OrderAndRecordLengthOfTheWrittenArray) {
  struct Case {
    const char* what;
    const char* letter;
    const char* orderword;
    char origin;
    int32_t flno;
    const char* order;   // found on reading back; "" an error
    const char* error;
    size_t perline;      // values on the longest values line (0: not checked)
  };
  const Case cases[] = {
      {"READ letter c", "c", "row", 'y', 1, "col", "", 0},
      {"no letter: the order word", " ", "col", 'y', 1, "col", "", 0},
      {"origin f: row order", "c", "col", 'f', 1, "row", "", 0},
      {"spreadsheet of the file's record length", "s", "   ", 'y', 1, "sso", "", 7},
      {"spreadsheet of no file", "s", "   ", 'y', -1, "sso", "", 1},
      {"spreadsheet of another file", "s", "   ", 'y', 2, "", "E--TYPE: 1  POSITION: 123", 0},
      {"spreadsheet of a bad file number", "s", "   ", 'y', 0, "", "E-Unexpected FLNO", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    err = " ";
    out.clear();
    solution_files();
    fs::remove(dir + "/f1v2");
    prog.clear();
    rdtxor(4).assign(c.letter);
    prog.push_back(Rec().t("st", 2));
    sf('t');
    wr(write_of("WIDE", "W004", {1, 3}, 'r', false, 4, c.flno, c.orderword, c.origin));
    ef();
    prog.push_back(Rec().t("dn", 2));
    run();
    if (*c.error) {
      EXPECT_EQ(err.trimmed(), c.error);
      for (int32_t b = 0; b < 4; ++b) records::close(r.UXUN[b]);  // as the error exit would
      continue;
    }
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    {
      TextReader rd(dir + "/f1v2");
      Dims7 sizes;
      std::string order;
      const std::vector<float> v = rd.real(sizes, order);
      EXPECT_EQ(order, c.order);
      EXPECT_EQ(sizes, (Dims7{2, kBig, 1, 1, 1, 1, 1}));
      ASSERT_EQ(v.size(), static_cast<size_t>(2 * kBig));
      EXPECT_EQ(v[1], 1.001f);
      EXPECT_EQ(v.back(), 1.0f + 0.001f * static_cast<float>(2 * kBig - 1));
    }
    if (c.perline > 0) {
      // Record length 120: (120 - 1) / 16 values of 15 characters and a
      // comma; none: one a line.
      size_t most = 0;
      for (const std::string& l : text_lines(dir + "/f1v2")) {
        if (l.find('!') != std::string::npos || l.find(';') != std::string::npos) continue;
        most = std::max(most, static_cast<size_t>(std::count(l.begin(), l.end(), ',')));
      }
      EXPECT_EQ(most, c.perline);
    }
  }
}

TEST_F(BudxTextTest, TextFileThatCannotBeCreatedStops) {
  solution_files();
  usual('t');
  JVINC5::AFN(1, 2).assign(dir + "/no such folder/updated.txt");
  run();
  EXPECT_EQ(err.trimmed(), "E-New text file not opened");
  EXPECT_TRUE(printed("E-New text file not opened"));  // the origin lines show the code
  EXPECT_FALSE(fs::exists(dir + "/no such folder"));
}

// A write that fails half way (the file may grow no further) ends with
// the writer's message and the routine's own error.
TEST_F(BudxTextTest, FailedWriteOfAnArrayStops) {
  struct Case {
    const char* what;
    Write w;
    const char* error;
    const char* message;
  };
  const Case cases[] = {
      {"real", write_of("WIDE", "W004", {1, 3}, 'r', false, 4), "E-Stop because of RWR7TX error",
       "Error writing data to a text file."},
      {"integer", write_of("WIDEN", "W005", {1, 3}, 'i', false, 4), "E-Stop because of RWI2TX error",
       "Error writing integer data to text file in spreadsheet form."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    err = " ";
    out.clear();
    solution_files();
    prog.clear();
    prog.push_back(Rec().t("st", 2));
    sf('t');
    wr(c.w);
    ef();
    prog.push_back(Rec().t("dn", 2));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 8192;
    auto* handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    run();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(err.trimmed(), c.error) << out;
    EXPECT_TRUE(printed(c.message)) << out;
    EXPECT_TRUE(printed(c.error)) << out;  // the origin lines show the code
    // The error exit would close the files left open.
    for (int32_t b = 0; b < 4; ++b) records::close(r.UXUN[b]);
  }
}

// Set records have no place in a final text file: "el" still takes the
// element names, the text file holds only text.
TEST_F(BudxTextTest, SetRecordsAreNotWrittenToTheTextFile) {
  solution_files();
  prog.push_back(Rec().t("st", 2));
  sf('t');
  prog.push_back(Rec().t("el", 2));
  prog.push_back(Rec().i(2).t("ELEM", 4));
  wr(share_write());
  ef();
  prog.push_back(Rec().t("dn", 2));
  run();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(JVINC3::STEL(4).trimmed(), "j2");
  const std::string text = testsupport::slurp(dir + "/f1v2");
  EXPECT_EQ(text.find('\0'), std::string::npos);
  EXPECT_EQ(text.find("ELEM"), std::string::npos);
  TextReader rd(dir + "/f1v2");
  Dims7 sizes;
  std::string order;
  EXPECT_EQ(rd.real(sizes, order).size(), 3u);
}

}  // namespace
}  // namespace qm
