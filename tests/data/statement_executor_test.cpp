// The statement executor on small tables made here: two sets and a subset,
// a Header Array data file, READ, WRITE and DISPLAY records written as the
// Auxiliary Statement file holds them, called as the statement adapter
// calls ZVSCRS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auxiliary_statements.hpp"
#include "data/statement_executor.hpp"
#include "data_fixture.hpp"
#include "file_output.hpp"
#include "files/creation_info.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_read.hpp"
#include "files/ha_real_write.hpp"
#include "model/coefficient_memory.hpp"
#include "runctl/work_arrays.hpp"

namespace qm::datatest {
namespace {

using instance::RecordBytes;

// The fields of a statement record that the tests vary.
struct Stmt {
  // The defaults make up a plain READ of the whole real array VDFA(COM,REG) from file 1, so a test
  // sets just the fields it is about. A new default here changes what every test built on Stmt{}
  // asks for.
  std::string action = "rd";
  int32_t group = 1;
  // Letter 's' takes the whole array and needs no argument record. With 'c' an argument is fixed
  // at one element, and with 'S' an argument runs over a subset; both need argrecord filled in.
  char actp = 's';
  // Positive for a coefficient. For a statement about a set it is minus the set's number, so -1
  // goes with COM and -2 with REG.
  int32_t csno = 1;
  std::vector<int32_t> sets{1, 2};
  // File numbers 1 to 3 are the rows of the model's files; the tests use 0 for a statement with no
  // file of its own and -1 for the terminal.
  int32_t flno = 1, nwflno = 0;
  char form = 'h';
  std::string header = "VDFA", header2 = "XVDF";
  // Letter 'r' is a real coefficient, 'i' an integer one and 's' a set.
  char cstp = 'r';
  int32_t wkflag = 0;
  std::string name = "VDFA";
  int32_t updmod = 0;
  char stage = 'y';
  std::string order = "row";
  int32_t readno = 1;
  char hasv = 'n';
  std::string longname;              // WRITE
  std::vector<int32_t> argrecord;    // ACTP "c" / "S", after the tag
  // mapping ("wm")
  char mapkind = 'c';
  std::string mapname = "MAP";
  int32_t from = 1, to = 2;
};

// Builds the records of one statement in the order the executor reads them: action and group, the
// mapping for "wm", the statement itself, the long name for actions other than "rd" and "ds", and
// the arguments when ACTP is not 's'. A record left out or moved would make the following reads
// take the wrong one.
std::vector<RecordBytes> records_of(const Stmt& s) {
  std::vector<RecordBytes> v;
  RecordBytes a;
  a.tag().text(s.action, 2).i32(s.group);
  v.push_back(a);
  if (s.action == "wm") {
    RecordBytes m;
    m.tag().ch(s.mapkind).i32(0).text(s.mapname, 12).i32(s.from).i32(s.to);
    v.push_back(m);
  }
  RecordBytes r;
  // The number of sets goes before the set numbers, so the reader can tell where this variable
  // part ends and the file number begins.
  r.tag().ch(s.actp).i32(s.csno).i32(static_cast<int32_t>(s.sets.size()));
  for (int32_t k : s.sets) r.i32(k);
  r.i32(s.flno).i32(s.nwflno).ch(s.form).text(s.header, 4).text(s.header2, 4);
  // The length written here has to match the text of the separate long-name record below, since
  // both come from s.longname.
  r.i32(static_cast<int32_t>(s.longname.size())).ch(s.cstp).i32(s.wkflag).i32(7);
  r.text(s.name, 12).i32(s.updmod).ch(s.stage).text(s.order, 3).ch(' ').i32(s.readno);
  r.ch(s.hasv).i32(9).text("Display label", 80);
  v.push_back(r);
  // Writes get this record even when the long name is empty. It then holds just the tag, and the
  // length of 0 in the statement record says so.
  if (s.action != "rd" && s.action != "ds") {
    RecordBytes l;
    l.tag().text(s.longname, s.longname.size());
    v.push_back(l);
  }
  if (s.actp != 's') {
    RecordBytes e;
    e.tag();
    for (int32_t x : s.argrecord) e.i32(x);
    v.push_back(e);
  }
  return v;
}

class StatementExecutor : public DataFilesTest {
protected:
  // Fills the global tables that a model run would have filled, then makes the files, then sets
  // the run's words. The order matters: tables are allocated before they are indexed, and the file
  // names are in place before the statements look for them.
  void SetUp() override {
    DataFilesTest::SetUp();
    ALLST("p", 3, err);
    ALLSS("p", 1, err);
    ALLEL("p", 8, err);
    ALLSSM("p", 2, err);
    ALLIG(4, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    using namespace JVINC5;
    NUMST = 3;
    NUMSS = 1;
    NUMIG = 4;
    // Each set owns a run of consecutive names in this one list: COM has places 1 to 3, REG 4 to 5
    // and SUB 6 to 7. The subset therefore repeats c1 and c3 instead of pointing into COM.
    const char* names[] = {"c1", "c2", "c3", "r1", "r2", "c1", "c3"};
    for (int32_t k = 1; k <= 7; ++k) JVINC3::STEL(k).assign(names[k - 1]);
    const char* sn[] = {"COM", "REG", "SUB"};
    const int32_t sz[] = {3, 2, 2}, ad[] = {1, 4, 6};
    for (int32_t s = 1; s <= 3; ++s) {
      STNM(s).assign(sn[s - 1]);
      SSZ(s) = SZUB(s) = sz[s - 1];
      ELAD(s) = ad[s - 1];
      STELST(s).assign("k");
      STLB(s).assign(std::string("the set ") + sn[s - 1]);
      STELHD(s).assign(std::string("S") + sn[s - 1]);
    }
    // The map of the one subset starts at place 1 and has two entries, so the next start is 3. The
    // entries say that element 1 of SUB is element 1 of COM (c1) and element 2 is element 3 (c3).
    SSMPST(1) = 1;
    SSMPST(2) = 3;
    JVINC6::SSMP(1) = 1;
    JVINC6::SSMP(2) = 3;
    for (int32_t g = 1; g <= 4; ++g) {
      // Group 1 is the READ group and groups 2 to 4 are WRITE groups, which is why the write tests
      // set group = 2. DOIG "y" lets a group be carried out.
      IGTP(g).assign(g == 1 ? "rd" : "wr");
      DOIG(g).assign("y");
    }
    model_files({{"DATA"}, {"OUT"}, {"TEXT", "new", "t"}});
    AFN(1, 1).assign("data.har");
    AFN(2, 1).assign("out.har");
    AFN(3, 1).assign("out.txt");
    // Row 4 is one past the three files of the model, and is where the extra data go. The tests of
    // updated data and of later subintervals recognise that file by the number 4.
    AFN(4, 1).assign("extra.har");
    ALLRCM("p", 6, err);
    ALLICM("p", 6, err);
    ALLUCM("p", 6, err);
    ASSERT_FALSE(isfatal(err));
    // The data file: VDFA(COM,REG) 3x2, a subset array 2x2, an integer 3x2.
    int32_t u = unit();
    bool ok = false;
    OPFLPN(u, "data.har", "new", "header", ok, err);
    ASSERT_TRUE(ok);
    WRCREF(u, "<test>", "header", err);
    const Dims7 d{3, 2, 1, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1}, e2{2, 2, 1, 1, 1, 1, 1};
    PUT7R(u, "VDFA", vdfa, d, one, d, "Domestic values on file", 7500, false, err);
    PUT7R(u, "VSUB", vsub, e2, one, e2, "Subset values", 7500, false, err);
    // Stored with the first index running fastest, so column 1 is 1 2 3 and column 2 is 4 5 6.
    const int32_t iv[] = {1, 2, 3, 4, 5, 6};
    PUTIM(u, "IMAT", iv, 3, 2, 3, 2, "Integers", err);
    CLNWHF(u, "keep", err);
    KQUNIT("end", u, err);
    make_ha("out.har");
    make_ha("extra.har");
    spit("out.txt", "");
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    units.RDUN = unit();
    units.WRUN = unit();
    // Version 1 in both directions matches the second index of the AFN names set above.
    units.LFVORD = 1;
    units.LFVOWR = 1;
    // Read tables: READ 1 of VDFA(COM,REG) from file 1.
    rdcoef.assign(12, 1);
    rdfile.assign(12, 1);
    rdargs.allocate({Dim(12), Dim(7)});
    // Arguments 1 and 2 are the sets COM and REG, and 0 marks the places not used. A WRITE must
    // match these to count as having the same arguments as the READ.
    for (int32_t k = 1; k <= 12; ++k)
      for (int32_t j = 1; j <= 7; ++j) rdargs(k, j) = j <= 2 ? j : 0;
    rdletter.allocate(1, {Dim(12)});
    rdlong.allocate(70, {Dim(12)});
    rdorder.allocate(1, {Dim(12)});
    for (int32_t k = 1; k <= 12; ++k) rdletter(k).assign("y");
    labels.allocate(80, {Dim(2)});
    labels(1).assign("Value of domestic flows");
    run.numfl = 3;
    run.du = &units;
    run.reads = StatementReads{12, rdcoef.data(), &rdargs, rdfile.data(), &rdletter, &rdlong, &rdorder};
    run.ncoef = 2;
    run.labels = &labels;
    // A value that none of the data files hold, so a cell the statement left alone shows up as -1
    // in the comparisons.
    fill(-1.0f);
    // Drops what the set-up printed, so that printed() sees the text of the statement under test.
    out.clear();
  }
  // These arrays are globals and outlive the fixture. Memory and recorded sizes are cleared
  // together, so the next SetUp allocates from an empty state and no size speaks of memory already
  // given back.
  void TearDown() override {
    JVINC4::RCMEM.deallocate();
    JVINC4::ICMEM.deallocate();
    JVINC7::UCMEM.deallocate();
    JVINC4::DRCMEM = JVINC4::DICMEM = JVINC7::DUCMEM = 0;
    DataFilesTest::TearDown();
  }
  void fill(float x) {
    for (int32_t k = 1; k <= 6; ++k) JVINC4::RCMEM(k) = x;
  }
  std::vector<float> rcmem() const { return {JVINC4::RCMEM.data(), JVINC4::RCMEM.data() + 6}; }

  // Writes the statements' records and carries each out as the adapter does.
  void execute(const std::vector<Stmt>& v) {
    std::vector<RecordBytes> recs;
    for (const Stmt& s : v)
      for (const RecordBytes& r : records_of(s)) recs.push_back(r);
    int32_t u = 0;
    instance::open_new_record_file("stmts.bin", u, err);
    for (const RecordBytes& r : recs)
      ASSERT_EQ(records::write(u, r.bytes().data(), static_cast<int64_t>(r.bytes().size())), 0);
    instance::close_record_file(u, err);
    ASSERT_FALSE(isfatal(err));
    const int32_t su = unit();
    ASSERT_EQ(records::open(su, "stmts.bin", unitio::Access::read), 0);
    for (size_t k = 0; k < v.size() && !isfatal(err); ++k) ZVSCRS("zv", 1, su, run, err);
    records::close(su);
    KQUNIT("end", const_cast<int32_t&>(su), err);
  }
  // Blanks the error first, so a test can go on after a refusal it expected. The units and the
  // run's words are kept from call to call: a second WRITE to the same file goes on in the file
  // already open.
  void one(const Stmt& s) {
    err.blank_out();
    execute({s});
  }
  // The long name of the real array at header on out.har (after the write
  // unit is closed).
  std::string written_long_name(const std::string& header, const Dims7& n) {
    if (unitio::connected(units.WRUN)) CLNWHF(units.WRUN, "keep", err);
    // With the unit closed no file is current for writing; leaving the old number would make the
    // next WRITE take the file as still open.
    units.LFNOWR = 0;
    const int32_t u = unit();
    bool ok = false;
    OPFLPN(u, "out.har", "old", "header", ok, err);
    std::vector<float> a(64);
    Text<70> ln;
    float w[1];
    FGTR7C(u, header, a.data(), n, Dims7{1, 1, 1, 1, 1, 1, 1}, n, false, ln, 1, w, 1, err);
    records::close(u);
    return isfatal(err) ? "(" + err.trimmed() + ")" : ln.trimmed();
  }

  // In memory order the COM index runs fastest: cells 1 to 3 belong to r1 and cells 4 to 6 to r2.
  const float vdfa[6] = {1, 2, 3, 4, 5, 6};
  const float vsub[4] = {10, 20, 30, 40};
  DataUnits units;
  StatementRun run;
  std::vector<int32_t> rdcoef, rdfile;
  Array<int32_t> rdargs;
  CharArray rdletter, rdlong, rdorder, labels;
};

TEST_F(StatementExecutor, AWholeReadFillsTheFrontAndKeepsItsLongName) {
  run.report = true;
  one(Stmt{});
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(run.copyback, 1);
  EXPECT_EQ(rcmem(), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(rdlong(1).trimmed(), "Domestic values on file");
  EXPECT_TRUE(printed("Reading 'VDFA'"));
  EXPECT_EQ(units.LFNORD, 1);
}

// Whether a READ is carried out: (preliminary, first step of the first
// pass, step, subinterval, stage letter, HASV, DOIG) -> copy-back switch.
TEST_F(StatementExecutor, WhenAReadIsCarriedOut) {
  struct Case { bool prelim, first; int32_t step, subint; char stage, hasv; const char* doig; int32_t expect; };
  // The rows change one condition at a time. For example, stage 'n' gives 0 in the preliminary
  // pass and at step 1 of subinterval 1, but 1 at step 1 of subinterval 2; at step 2 a READ with
  // stage 'y' runs with HASV 'y' and not with 'n'. DOIG "n" gives 0 even where the stage and HASV
  // would let the READ run.
  const Case cases[] = {
      {true, true, 0, 1, 'y', 'n', "y", 1},  {true, true, 0, 1, 'n', 'n', "y", 0},
      {false, true, 1, 1, 'n', 'n', "y", 0}, {false, true, 1, 1, 'y', 'n', "y", 1},
      {false, true, 1, 2, 'n', 'n', "y", 1}, {false, false, 2, 1, 'y', 'n', "y", 0},
      {false, false, 2, 1, 'y', 'y', "y", 1}, {true, true, 0, 1, 'y', 'y', "n", 0},
      {false, true, 1, 1, 'y', 'y', "n", 0},
  };
  for (const Case& c : cases) {
    run.prelim = c.prelim;
    run.firststep = c.first;
    run.step = c.step;
    run.subint = c.subint;
    JVINC5::DOIG(1).assign(c.doig);
    Stmt s;
    s.stage = c.stage;
    s.hasv = c.hasv;
    // Subinterval 2 reads the extra-data file under the second header: a
    // Header Array file here, so the statement's own header.
    one(s);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(run.copyback, c.expect) << c.prelim << c.step << c.subint << c.stage << c.hasv << c.doig;
  }
}

TEST_F(StatementExecutor, ALaterStepReadTakesTheUpdateMemoryAndReadsNoFile) {
  run.firststep = false;
  run.step = 2;
  // Values of 101 to 106 differ from both the file's 1 to 6 and the fill of -1, so the result
  // shows which source was used.
  for (int32_t k = 1; k <= 6; ++k) JVINC7::UCMEM(k) = 100.0f + k;
  Stmt s;
  s.hasv = 'y';
  s.header = "NONE";   // no such header: a file read would fail
  one(s);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(rcmem(), (std::vector<float>{101, 102, 103, 104, 105, 106}));
  // Still 0: no file was made current for reading.
  EXPECT_EQ(units.LFNORD, 0);
}

TEST_F(StatementExecutor, AReadOfOneElementFillsOnlyItsSlice) {
  int32_t u = unit();
  bool ok = false;
  OPFLPN(u, "slice.har", "new", "header", ok, err);
  WRCREF(u, "<test>", "header", err);
  const float v[3] = {7, 8, 9};
  const Dims7 d{3, 1, 1, 1, 1, 1, 1}, one1{1, 1, 1, 1, 1, 1, 1};
  PUT7R(u, "VDFA", v, d, one1, d, "slice", 7500, false, err);
  CLNWHF(u, "keep", err);
  JVINC5::AFN(1, 1).assign("slice.har");
  Stmt s;
  s.actp = 'c';
  // One number for each argument comes first: 0 leaves COM ranging and 2 fixes REG at its second
  // element, r2.
  s.argrecord = {0, 2, 0};
  one(s);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  // Fixing r2 skips one column of three cells, so 7 8 9 land in cells 4 to 6 and the r1 column
  // keeps its -1.
  EXPECT_EQ(rcmem(), (std::vector<float>{-1, -1, -1, 7, 8, 9}));
}

TEST_F(StatementExecutor, AReadOverASubsetScattersAndASizeMismatchStops) {
  Stmt s;
  s.actp = 'S';
  s.header = "VSUB";
  // fixed 0 0, ranged SUB REG, map lengths 1 0, total 1, entry subset 1, clear
  s.argrecord = {0, 0, 3, 2, 1, 0, 1, 1, 0};
  one(s);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  // The subset map sends rows 1 and 2 of the file to rows 1 and 3 of COM. Column 1 (10, 20) fills
  // cells 1 and 3, and column 2 (30, 40) fills cells 3+1 and 3+3. Cells 2 and 5 belong to c2,
  // which is not in SUB, and stay at -1.
  EXPECT_EQ(rcmem(), (std::vector<float>{10, -1, 20, 30, -1, 40}));
  // The statement still ranges over SUB and REG, so it expects 2 x 2 and must stop at the larger
  // array.
  s.header = "VDFA";   // 3 x 2 on the file
  one(s);
  EXPECT_EQ(err.trimmed(), "E-Size mismatch");
}

TEST_F(StatementExecutor, MapTotalsAbove60AreRefused) {
  run.prelim = true;   // the records are read; nothing is carried out
  Stmt s;
  s.action = "ds";
  s.actp = 'S';
  s.sets = {1};
  // Builds the argument record for one argument: not fixed, ranging over set 1, a map length of
  // minus the total, the total, that many entries of 1, and the closing 0. The length and the
  // total have to agree with the number of entries that follow.
  auto rec = [](int32_t total) {
    std::vector<int32_t> r{0, 1, -total, total};
    for (int32_t k = 0; k < total; ++k) r.push_back(1);
    r.push_back(0);
    return r;
  };
  // 60 is the last total accepted and 61 the first refused, so the two calls pin the limit from
  // both sides. The check is met while the records are read, which is why it shows in the
  // preliminary pass too.
  s.argrecord = rec(60);
  one(s);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  s.argrecord = rec(61);
  one(s);
  EXPECT_EQ(err.trimmed(), "E-MXMPSK too small");
}

TEST_F(StatementExecutor, LongNamesOfWrites) {
  // READ 1 stored its long name; a WRITE of VDFA with the same arguments
  // and a blank long name reuses it.
  one(Stmt{});
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  Stmt w;
  w.action = "wr";
  w.group = 2;
  w.flno = 2;
  w.header = "W001";
  one(w);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(run.wrflag, 1);
  EXPECT_EQ(run.group, 2);
  // One argument fixed: the default from the name, arguments and label.
  w.header = "W002";
  // With REG fixed at r2 the arguments no longer match READ 1, so its stored long name must not be
  // reused.
  w.actp = 'c';
  w.argrecord = {0, 2, 0};
  one(w);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  // No matching READ (the letter is not "y"), ACTP "s": the label.
  rdletter(1).assign("n");
  w.header = "W003";
  w.actp = 's';
  w.argrecord.clear();
  one(w);
  w.header = "W004";
  // This special text asks for a blank long name. An empty string would not do, because it asks
  // for the default.
  w.longname = " % Blank long name %";
  one(w);
  w.header = "W005";
  w.longname = "Given";
  one(w);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  // W002 was written with REG fixed, so it holds one column and is read back as 3 x 1; the others
  // hold the full 3 x 2.
  const Dims7 n{3, 2, 1, 1, 1, 1, 1}, n1{3, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(written_long_name("W001", n), "Domestic values on file");
  EXPECT_EQ(written_long_name("W002", n1), R"(VDFA(COM:"r2") Value of domestic flows)");
  EXPECT_EQ(written_long_name("W003", n), "Value of domestic flows");
  EXPECT_EQ(written_long_name("W004", n), "");
  EXPECT_EQ(written_long_name("W005", n), "Given");
}

TEST_F(StatementExecutor, WritesAndDisplaysRunOnceUnlessEveryStep) {
  Stmt w;
  w.action = "wr";
  w.group = 2;
  w.flno = 2;
  w.header = "W001";
  run.prelim = true;
  // Even with writes asked for at every step, the preliminary pass carries none out, so the
  // copy-back switch stays 0.
  run.wr_every = true;
  one(w);
  EXPECT_EQ(run.copyback, 0);
  run.prelim = false;
  run.firststep = false;
  run.step = 2;
  one(w);   // to a Header Array file at step 2: skipped
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  // Still 0, so the skipped WRITE did not even open its file.
  EXPECT_EQ(units.LFNOWR, 0);
  w.flno = -1;
  w.form = 't';
  run.tworder = "col";
  for (int32_t k = 1; k <= 6; ++k) JVINC4::RCMEM(k) = static_cast<float>(k);
  out.clear();
  one(w);   // to the terminal: carried out
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(printed("Values of VDFA")) << out;
  Stmt d;
  d.action = "ds";
  // The switches for writes and displays are separate. At step 2 the display is passed over with
  // dsp_every off and carried out once it is on, while wr_every stays off.
  run.wr_every = false;
  one(d);
  EXPECT_EQ(run.copyback, 0);
  run.dsp_every = true;
  one(d);
  EXPECT_EQ(run.copyback, 1);
}

TEST_F(StatementExecutor, UpdatedDataWritesGoToTheExtraDataRow) {
  Stmt w;
  w.action = "wr";
  w.group = 2;
  w.flno = 3;
  w.form = 't';
  w.updmod = 1;
  w.stage = 'f';
  w.header = "XVDF";
  w.hasv = 'y';
  for (int32_t k = 1; k <= 6; ++k) JVINC7::UCMEM(k) = 50.0f + k;
  one(w);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  // The statement names file 3, but updated data are sent to row 4, one past the model's three
  // files.
  EXPECT_EQ(units.LFNOWR, 4);
  // The write just done differs from the next in this field alone, so the refusal comes from a
  // nonzero NWFLNO.
  w.nwflno = 2;
  one(w);
  EXPECT_EQ(err.trimmed(), "E-Unexpected NWFLNO");
}

// An updated-data write of a statement that is not a data statement (stage
// "n") is passed over at the final step unless updated formula(initial)
// data are saved; the final step is the last step of the pass (the run's
// words' step = nsteps or, from the update groups, their own flag) in the
// last subinterval.  Before the last subinterval the write goes on at every
// step: the update after extrapolation and the next subinterval read it.
TEST_F(StatementExecutor, UpdatedDataWritesOfTheFinalStep) {
  // A finalstep of -1 leaves the question to step = nsteps, while 0 and 1 answer it directly. So
  // {1, 1, 2, 1, 1, false} counts as final at step 1 of 2 and is passed over, and {0, 2, 2, 1, 1,
  // false} is written although step equals nsteps.
  struct Case {
    int32_t finalstep, step, nsteps, subint, nsubint;
    bool save_fi, written;
  } cases[] = {{-1, 2, 2, 1, 1, false, false}, {-1, 1, 2, 1, 1, false, true},
               {-1, 2, 2, 1, 1, true, true},   {1, 1, 2, 1, 1, false, false},
               {0, 2, 2, 1, 1, false, true},   {1, 2, 2, 1, 1, true, true},
               {1, 2, 2, 1, 2, false, true},   {-1, 2, 2, 2, 3, false, true},
               {1, 2, 2, 3, 3, false, false},  {-1, 2, 2, 2, 2, false, false}};
  char tag = '0';
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.finalstep << " " << c.step << " " << c.subint << "/"
                                    << c.nsubint << " " << c.save_fi);
    ++tag;  // a header of its own for every write to the file
    // Closing the unit and setting LFNOWR back to 0 before each case makes the check at the end
    // speak of this case alone; a 4 left from an earlier write would hide a skipped one.
    if (unitio::connected(units.WRUN)) CLNWHF(units.WRUN, "keep", err);
    units.LFNOWR = 0;
    err.blank_out();
    Stmt w;
    w.action = "wr";
    w.group = 2;
    w.flno = 3;
    w.form = 't';
    w.updmod = 1;
    w.stage = 'n';
    w.header = std::string("XVD") + tag;
    w.hasv = 'y';
    run.finalstep = c.finalstep;
    run.step = c.step;
    run.nsteps = c.nsteps;
    run.subint = c.subint;
    run.nsubint = c.nsubint;
    run.save_fi = c.save_fi;
    one(w);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    EXPECT_EQ(units.LFNOWR, c.written ? 4 : 0);
  }
  run.subint = run.nsubint = 1;
}

TEST_F(StatementExecutor, RefusedStatements) {
  struct Case { Stmt s; const char* code; };
  std::vector<Case> cases;
  // Two sets would be accepted for an integer coefficient; the third makes this one refused.
  Stmt i3;
  i3.cstp = 'i';
  i3.sets = {1, 2, 3};
  cases.push_back({i3, "E-Int coeffs must have dim at most 2 here"});
  Stmt ds;
  ds.action = "ds";
  ds.cstp = 's';
  ds.csno = -1;
  cases.push_back({ds, "E-Unexpected when CSTP=s"});
  Stmt all;
  all.action = "wr";
  all.cstp = 'S';
  all.csno = -1;
  all.flno = 3;
  all.form = 't';
  all.sets = {};
  cases.push_back({all, "E-Problem when CSTP=S"});
  Stmt bad;
  bad.action = "xx";
  cases.push_back({bad, "E-Unexpected IGTYPE"});
  // Asks for an integer coefficient to go through work memory, although the header and its shape
  // are good, so the work flag is what gets it refused.
  Stmt work;
  work.cstp = 'i';
  work.wkflag = 1;
  work.header = "IMAT";
  cases.push_back({work, "E-Integers should be in memory"});
  for (const Case& c : cases) {
    one(c.s);
    EXPECT_EQ(err.trimmed(), c.code);
    // A refusal has to leave no work array allocated, since the statements follow each other in
    // one process and the next one may need to allocate it.
    EXPECT_EQ(KQRWK::RWORK.allocated(), false) << c.code;
  }
}

TEST_F(StatementExecutor, IntegerReadsAndAGFormReadThatReadsNothing) {
  for (int32_t k = 1; k <= 6; ++k) JVINC4::ICMEM(k) = -1;
  Stmt s;
  s.cstp = 'i';
  s.header = "IMAT";
  one(s);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(std::vector<int32_t>(JVINC4::ICMEM.data(), JVINC4::ICMEM.data() + 6),
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  Stmt g;
  // With this form the READ counts as carried out, so the copy-back switch is 1, yet the memory
  // keeps its fill of -1 and there is no error.
  g.form = 'g';
  g.flno = 3;
  one(g);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(run.copyback, 1);
  EXPECT_EQ(rcmem(), (std::vector<float>(6, -1.0f)));
}

TEST_F(StatementExecutor, SetsAndMappingsOnAHeaderArrayFile) {
  Stmt set;
  set.action = "wr";
  set.group = 2;
  set.cstp = 's';
  set.csno = -1;
  set.flno = 2;
  set.sets = {};
  set.header = "SCOM";
  set.name = "COM";
  one(set);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  Stmt map;
  map.action = "wm";
  map.group = 2;
  map.cstp = 'i';
  map.csno = 2;
  map.flno = 2;
  map.sets = {1};
  map.header = "MAPC";
  map.name = "MAP";
  // COM elements 1, 2 and 3 go to REG elements 2, 1 and 2. With the default mapkind 'c' the file
  // gets the names of those elements, hence r2, r1, r2 below.
  JVINC4::ICMEM(1) = 2;
  JVINC4::ICMEM(2) = 1;
  JVINC4::ICMEM(3) = 2;
  one(map);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  // The set and the mapping were written through the same open unit; it must be closed before the
  // file is opened again for reading.
  CLNWHF(units.WRUN, "keep", err);
  const int32_t u = unit();
  bool ok = false;
  OPFLPN(u, "out.har", "old", "header", ok, err);
  CharArray names(12, {3});
  Text<70> ln;
  GETCVC(u, "SCOM", names, 3, 1, 3, 12, ln, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(ln.trimmed(), "Set COM the set COM");
  // Reuses names and ln, so the set's long name has to be checked before this call overwrites it.
  GETCVC(u, "MAPC", names, 3, 1, 3, 12, ln, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(names(1).trimmed() + names(2).trimmed() + names(3).trimmed(), "r2r1r2");
  EXPECT_EQ(ln.trimmed(), "Mapping MAP from COM(3) to REG(2)");
}

TEST_F(StatementExecutor, TheCheckCodeMakesEveryYesFatal) {
  Text<4> c;
  statement_check_code("yyyy", c);
  // The first three letters turn from y into f, while the fourth keeps its y. Letters other than y
  // pass through unchanged, as the second call shows.
  EXPECT_EQ(c.str(), "fffy");
  statement_check_code("crfn", c);
  EXPECT_EQ(c.str(), "crfn");
}

}  // namespace
}  // namespace qm::datatest

namespace qm::datatest {
namespace {

TEST_F(StatementExecutor, TerminalDataOfThePreliminaryStepAreSaved) {
  int32_t td = unit();
  bool ok = false;
  OPFLPN(td, "terminal.har", "new", "header", ok, err);
  ASSERT_TRUE(ok);
  WRCREF(td, "<test>", "header", err);
  run.tdunit = td;
  run.prelim = true;
  std::vector<std::string> typed{"1 2 3", "4 5 6"};
  size_t next = 0;
  // Hands out the typed lines in turn and then answers "0", still returning true, so a read that
  // asks for more gets a number and not an end of input. The lambda holds typed and next by
  // reference.
  platform::set_terminal_source([&](std::string& line) {
    line = next < typed.size() ? typed[next++] : "0";
    return true;
  });
  Stmt s;
  s.flno = -1;
  s.form = 't';
  s.sets = {1};
  // The last entry of the read tables, which have 12. The number also gives the saved array its
  // header: 12 becomes "0012".
  s.readno = 12;
  one(s);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(JVINC4::RCMEM(1), 1.0f);
  EXPECT_EQ(JVINC4::RCMEM(3), 3.0f);
  EXPECT_EQ(rdorder(12).str(), "c");   // the order the terminal read left
  // The saved terminal data are complete on file only after this close, and the file is opened
  // again just below.
  CLNWHF(td, "keep", err);
  const int32_t u = unit();
  OPFLPN(u, "terminal.har", "old", "header", ok, err);
  std::vector<float> a(3);
  Text<70> ln;
  float w[1];
  const Dims7 n{3, 1, 1, 1, 1, 1, 1};
  FGTR7C(u, "0012", a.data(), n, Dims7{1, 1, 1, 1, 1, 1, 1}, n, false, ln, 1, w, 1, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(ln.trimmed(), "Read number 0012 from terminal");
  EXPECT_EQ(a, (std::vector<float>{1, 2, 3}));
}

}  // namespace
}  // namespace qm::datatest

namespace qm::datatest {
namespace {

// A text READ (here a FORMULA(INITIAL) READ with no file of its own) at
// the first step of subinterval 2 reads the extra-data file under its
// second header; a mapping of another kind goes as an integer matrix.
TEST_F(StatementExecutor, ReadsOfLaterSubintervalsTakeTheExtraDataFile) {
  int32_t u = unit();
  bool ok = false;
  // Replaces the empty extra.har of the set-up with one that holds the second header, XVDF. The
  // values 11 to 16 cannot be mistaken for those of data.har.
  OPFLPN(u, "extra.har", "new", "header", ok, err);
  WRCREF(u, "<test>", "header", err);
  const float v[6] = {11, 12, 13, 14, 15, 16};
  const Dims7 d{3, 2, 1, 1, 1, 1, 1}, one1{1, 1, 1, 1, 1, 1, 1};
  PUT7R(u, "XVDF", v, d, one1, d, "carried", 7500, false, err);
  CLNWHF(u, "keep", err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  run.subint = 2;
  run.nsubint = 2;
  Stmt s;
  // No file of its own, and a stage letter that would keep the READ from running at step 1 of the
  // first subinterval. Subinterval 2 is what makes it run, and row 4 is what it reads.
  s.flno = 0;
  s.form = 't';
  s.stage = 'n';
  one(s);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(run.copyback, 1);
  EXPECT_EQ(units.LFNORD, 4);
  EXPECT_EQ(rcmem(), (std::vector<float>{11, 12, 13, 14, 15, 16}));
}

TEST_F(StatementExecutor, AMappingOfAnotherKindIsAnIntegerMatrix) {
  Stmt map;
  map.action = "wm";
  // This kind stores the element numbers themselves: 2 1 2 comes back as integers, where kind 'c'
  // gives r2 r1 r2. The long name is the same for both.
  map.mapkind = 'i';
  map.group = 2;
  map.cstp = 'i';
  map.csno = 2;
  map.flno = 2;
  map.sets = {1};
  map.header = "MAPI";
  map.name = "MAP";
  const int32_t m[3] = {2, 1, 2};
  for (int32_t k = 1; k <= 3; ++k) JVINC4::ICMEM(k) = m[k - 1];
  one(map);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  CLNWHF(units.WRUN, "keep", err);
  const int32_t u = unit();
  bool ok = false;
  OPFLPN(u, "out.har", "old", "header", ok, err);
  int32_t got[3] = {};
  Text<70> ln;
  GETIMC(u, "MAPI", got, 3, 1, 3, 1, ln, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(std::vector<int32_t>(got, got + 3), (std::vector<int32_t>{2, 1, 2}));
  EXPECT_EQ(ln.trimmed(), "Mapping MAP from COM(3) to REG(2)");
}

}  // namespace
}  // namespace qm::datatest

namespace qm::datatest {
namespace {

TEST_F(StatementExecutor, ASetOnATextFileHasItsHeadingAndOnTheGFormNone) {
  Stmt set;
  set.action = "wr";
  set.group = 2;
  set.cstp = 's';
  set.csno = -2;
  set.flno = 3;
  set.form = 't';
  set.sets = {};
  set.name = "REG";
  run.report = true;
  one(set);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(printed("Writing elements of set 'REG'"));
  // A text file is closed directly, without CLNWHF, which the tests use for Header Array files.
  // LFNOWR goes back to 0 so the next WRITE opens the file again.
  records::close(units.WRUN);
  units.LFNOWR = 0;
  const std::string t = slurp("out.txt");
  EXPECT_NE(t.find("! Elements of the set 'REG'"), std::string::npos) << t;
  EXPECT_NE(t.find("! -------------------------"), std::string::npos) << t;
  EXPECT_NE(t.find("r2"), std::string::npos) << t;
  // Emptied so that the second check cannot find the heading left by the first write.
  spit("out.txt", "");
  JVINC5::AFS(3, 1).blank_out();
  set.form = 'g';
  one(set);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  records::close(units.WRUN);
  const std::string g = slurp("out.txt");
  EXPECT_EQ(g.find("Elements of the set"), std::string::npos) << g;
  EXPECT_NE(g.find("r2"), std::string::npos) << g;
}

TEST_F(StatementExecutor, ADisplayOverASubsetShowsTheSubsetSizes) {
  for (int32_t k = 1; k <= 6; ++k) JVINC4::RCMEM(k) = static_cast<float>(k);
  Stmt d;
  d.action = "ds";
  d.actp = 'S';
  // The same argument record as in the test of a READ over a subset: SUB ranges in place of COM,
  // and REG is taken whole.
  d.argrecord = {0, 0, 3, 2, 1, 0, 1, 1, 0};
  one(d);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(printed("'VDFA(COM,REG)'. This part is of size 2x2.")) << out;
  // Rows follow the subset: c1 shows cells 1 and 4 and c3 cells 3 and 6. Row 2 of the display is
  // the third element of COM, so the values have to go through the subset map.
  EXPECT_TRUE(printed("1 c1               1.00      4.00")) << out;
  EXPECT_TRUE(printed("2 c3               3.00      6.00")) << out;
}

}  // namespace
}  // namespace qm::datatest

namespace qm::datatest {
namespace {

// The end of the file in its own words, the file named; not the read-error
// lines after them as well.
TEST_F(StatementExecutor, AStatementFileThatEndsEarlyIsTheEndOfTheFile) {
  int32_t u = 0;
  instance::open_new_record_file("short.bin", u, err);
  RecordBytes a;
  // Just the action record is written. It is complete in itself, so the end of the file is met
  // when the executor asks for the statement record that should follow.
  a.tag().text("rd", 2).i32(1);
  ASSERT_EQ(records::write(u, a.bytes().data(), static_cast<int64_t>(a.bytes().size())), 0);
  instance::close_record_file(u, err);
  const int32_t su = unit();
  ASSERT_EQ(records::open(su, "short.bin", unitio::Access::read), 0);
  err.blank_out();
  ZVSCRS("zv", 1, su, run, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("**STOP since end of file reached during")) << out;
  EXPECT_TRUE(printed("(This file ends before a record it must hold (cut short or damaged):")) << out;
  EXPECT_TRUE(printed("short.bin")) << out;
  EXPECT_FALSE(printed("IOSTAT")) << out;
  EXPECT_FALSE(printed("READ ERROR")) << out;
  // Nothing was carried out, so the caller must not be told to copy anything back.
  EXPECT_EQ(run.copyback, 0);
}

}  // namespace
}  // namespace qm::datatest
