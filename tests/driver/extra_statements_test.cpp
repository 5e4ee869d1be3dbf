// The extra statements of a pass: EXS files written with the project's own
// record writer, carried out action by action, with the closure and shock
// points after each.  A counting phase set records where the set-up hooks
// are called (the statement markers at that moment); a scripted action set
// stands in for the READ/WRITE/DISPLAY executor where only its answer
// matters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../files/files_fixture.hpp"
#include "driver/pass_extras.hpp"
#include "driver/phases.hpp"
#include "extras/exs_records.hpp"
#include "files/creation_info.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "includes/run_words.hpp"
#include "model/coefficient_memory.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "output/bcv_file.hpp"
#include "output/set_tables_fixture.hpp"
#include "small_environment.hpp"

namespace qm {
namespace {

// The set-up hooks of the phases, counted: each call notes the markers.
struct CountingPhases {
  bool CLSTOP = false;
  bool stop_at_closure = false;  // the closure asks to end the run
  int32_t columns = 0;           // what the subtotal set-up reports
  std::vector<std::string> calls;
  std::string at(const RunState& s, const std::string& what) {
    return what + "@" + s.CURSKD.trimmed() + "," + std::to_string(s.CURSNO);
  }
  void set_up_closure(RunState& s, Chr) {
    calls.push_back(at(s, "closure"));
    set_up_closure_step();
    CLSTOP = stop_at_closure;
  }
  void set_up_shocks(RunState& s, Chr) { calls.push_back(at(s, "shocks")); }
  void set_up_subtotals(RunState& s, int32_t& n, Chr) {
    calls.push_back(at(s, "subtotals"));
    n = columns;
  }
  // The closure point's own steps, in order with the closure.
  std::vector<std::string> steps;
  void condensed_layout(RunState&, Chr) { steps.push_back("layout"); }
  void information_file(CChr kind, Chr) { steps.push_back(kind.trimmed()); }
  void equations_file_columns(RunState&, Chr) { steps.push_back("columns"); }
  void set_up_closure_step() { steps.push_back("closure"); }
};

// The real executors, with a "3t" action whose body is one record of two
// integers: the write flag and the group.
struct ScriptedActions {
  ExsActions real;
  int32_t statements = 0;
  void set(RunState& s, int32_t& setno, Chr err) { real.set(s, setno, err); }
  void subset_or_transfer(RunState& s, CChr code, int32_t& ssno, Chr err) {
    real.subset_or_transfer(s, code, ssno, err);
  }
  void statement(RunState&, bool& write, int32_t& number, Chr err) {
    ++statements;
    int32_t v[2] = {0, 0};
    if (records::read(real.x.EXSUN, v, sizeof v) != 0) err.assign("E-test record");
    write = v[0] == 1;
    number = v[1];
  }
};

class ExtraStatements : public filestest::FilesTest {
protected:
  RunState s;
  PassExtras x;
  CountingPhases p;
  int32_t nssmp = 0;
  int32_t exsun = 0;
  DataUnits du;
  TransferFiles files;
  TransferStatements transfers;

  void SetUp() override {
    FilesTest::SetUp();
    reset_shared_tables();
    reset_coefficient_memory();
    ALLST("p", 4, err);
    ALLSS("p", 4, err);
    ALLSSM("p", 1, err);
    ALLICM("p", 1, err);
    ALLRCM("p", 1, err);
    ALLTR(1, err);
    ALLWR(1, err);
    ALLFL(2, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    JVINC5::NUMST = 2;
    for (int32_t k = 1; k <= 2; ++k) {
      JVINC5::SSZ(k) = JVINC5::SZUB(k) = 2;
      JVINC5::STTP(k).assign("n");
    }
    exsun = unit();
    ASSERT_EQ(records::open(exsun, "model.exs", unitio::Access::create), 0);
    x.HASXTR = true;
    x.EXSUN = exsun;
    x.du = &du;
    static ReadTables rd;
    bind_transfer_tables(rd, files, transfers);
    x.files = &files;
    x.transfers = &transfers;
    x.DOWR = false;  // transfers read their record and do nothing
    // The first pass of a simulation with equations.
    s.DOEQ = s.DOSIM = true;
    s.FSTPAS = s.KS1MS1 = true;
    s.KSINTA = s.KSINT = s.KSTEPA = s.KMSTSL = 1;
  }
  void TearDown() override {
    records::close(exsun, true);
    if (cmfunit != 0 && unitio::connected(cmfunit)) unitio::close(cmfunit);
    small.close_units();
    drivertest::clear_command_store();
    reset_simulation_tables();
    reset_shared_tables();
    reset_coefficient_memory();
    KQSFPR(true);
    FilesTest::TearDown();
  }

  // The program's closure and shock phases over small tables (the two sets
  // of the fixture), with the Command file text.
  void small_environment(MainPhases& phases, const std::string& cmf) {
    small.build(nullptr, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    phases.env = &small.env;
    std::FILE* f = std::fopen("t.cmf", "w");
    ASSERT_NE(f, nullptr);
    std::fputs(cmf.c_str(), f);
    std::fclose(f);
    drivertest::load_command_file("t.cmf", cmfunit, err);
    out.clear();
  }
  drivertest::SmallEnvironment small;
  int32_t cmfunit = 0;

  void header(const char* code) { ASSERT_TRUE(write_exs_action(exsun, code, "TEST", err)); }
  // An extra SET n (a set of listed elements, no coefficients).
  void set_action(int32_t n) {
    header("st");
    ExsRecord r;
    r.i(n).c("XSET" + std::to_string(n), 12).i(2).c("n", 1).c("l", 1).c("k", 1).i(0).c(" ", 4);
    r.i(0).i(0).i(0).i(0).i(0).c(" ", 6).c(" ", 1).i(0).i(0).i(0);
    ASSERT_EQ(r.size(), 74);
    ASSERT_TRUE(write_exs(exsun, r, "TEST", err));
  }
  void transfer_action() {
    header("tr");
    ExsRecord r;
    r.c("MP04", 4).i(1).i(2);
    ASSERT_TRUE(write_exs(exsun, r, "TEST", err));
  }
  // A "3t" action of the scripted executor.
  void statement_action(bool write, int32_t group) {
    header("3t");
    const int32_t v[2] = {write ? 1 : 0, group};
    ASSERT_EQ(records::write(exsun, v, sizeof v), 0);
  }
  // Sets BIG (a, b, c), SMALL (c, a), NONE (empty), their names in STEL.
  static constexpr const char* kSetNames[] = {"BIG", "SMALL", "NONE"};
  void three_sets() {
    ALLEL("p", 5, err);
    JVINC5::NUMST = 3;
    const int32_t sizes[] = {3, 2, 0};
    for (int32_t k = 1; k <= 3; ++k) {
      JVINC5::STNM(k).assign(kSetNames[k - 1]);
      JVINC5::SSZ(k) = JVINC5::SZUB(k) = sizes[k - 1];
      JVINC5::STTP(k).assign("n");
      JVINC5::STELST(k).assign("k");
    }
    JVINC5::ELAD(1) = 1;
    JVINC5::ELAD(2) = 4;
    JVINC5::ELAD(3) = 6;
    const char* elements[] = {"a", "b", "c", "c", "a"};
    for (int32_t e = 1; e <= 5; ++e) JVINC3::STEL(e).assign(elements[e - 1]);
  }
  // The "ss" action of subset ss: set small in BIG by names (kind "e").
  void subset_action(int32_t ss, int32_t small) {
    header("ss");
    ExsRecord k;
    k.i(ss).c("n", 1).i(small).c("e", 1);
    ASSERT_TRUE(write_exs(exsun, k, "TEST", err));
    ExsRecord r;
    r.i(ss).i(small).i(1).c("e", 1).i(0).c(" ", 4).c(kSetNames[small - 1], 12).c("BIG", 12);
    ASSERT_EQ(r.size(), 49);
    ASSERT_TRUE(write_exs(exsun, r, "TEST", err));
  }
  void done() { header("dn"); }
  void finish() { ASSERT_EQ(records::rewind(exsun), 0); }

  void run_scripted(ScriptedActions& a) {
    finish();
    extra_statements(s, p, a, x, err);
  }
  // The real executors (a "3t" action: the scripted one).
  void run_real() {
    ScriptedActions a{ExsActions{x, nullptr, nssmp}};
    run_scripted(a);
  }
  std::string calls() const {
    std::string t;
    for (const std::string& c : p.calls) t += c + " ";
    return t;
  }
};

// The last SET statement of the run is the extra SET 2: the closure is set
// up right after its action, before the transfer that follows is read; the
// shock point that the same set reaches follows at once.
TEST_F(ExtraStatements, ClosureAndShocksRightAfterTheLastExtraSet) {
  s.LSTSKD = "st";
  s.LSTSNO = 2;
  s.LSTWKD = "st";
  s.LSTWNO = 2;
  set_action(1);
  set_action(2);
  transfer_action();
  done();
  run_real();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(calls(), "closure@st,2 shocks@st,2 ");
  EXPECT_TRUE(s.SZENDN);
  EXPECT_TRUE(s.SHDONE);
  EXPECT_FALSE(s.ENDRUN);
  EXPECT_EQ(s.CURSKD.trimmed(), "??") << "the transfer leaves the markers as before it";
  EXPECT_EQ(s.CURSNO, -4);
}

// Without a memory plan or a matching marker, nothing is set up; with the
// memory plan the closure comes at the first test, right after the model's
// statement groups ("1", 0), before any action.
TEST_F(ExtraStatements, TheMemoryPlanTakesTheClosureBeforeAnyAction) {
  s.LSTSKD = "st";
  s.LSTSNO = 9;
  s.LSTWKD = "wr";
  s.LSTWNO = 99;
  set_action(1);
  done();
  run_real();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(calls(), "");
  EXPECT_FALSE(s.SZENDN);

  s.MEMPLN = true;
  run_real();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(calls(), "closure@1,0 ");
  // Once a run: a later pass sets up nothing again.
  run_real();
  EXPECT_EQ(calls(), "closure@1,0 ");
}

// The shocks need WRITE 5: they are read after the first "3t" action that
// is a WRITE numbered at least 5, not after a display or an earlier write.
TEST_F(ExtraStatements, ShocksAfterTheFirstWriteAtTheShockPoint) {
  s.SZENDN = true;
  s.LSTWKD = "wr";
  s.LSTWNO = 5;
  statement_action(false, 6);
  statement_action(true, 4);
  statement_action(true, 7);
  statement_action(true, 8);
  done();
  ScriptedActions a{ExsActions{x, nullptr, nssmp}};
  run_scripted(a);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(calls(), "shocks@wr,7 ");
  EXPECT_EQ(a.statements, 4);
  EXPECT_EQ(s.CURSKD.trimmed(), "??") << "set before each action header is read, \"dn\" too";
}

// A "rate%" shock: the shocks come at the first test, right after the
// model's statement groups, whatever the shock point says.
TEST_F(ExtraStatements, ARateShockTakesTheShocksBeforeAnyAction) {
  s.SZENDN = true;
  s.LSTWKD = "wr";
  s.LSTWNO = 5;
  x.HASRSH = true;
  statement_action(true, 7);
  done();
  ScriptedActions a{ExsActions{x, nullptr, nssmp}};
  run_scripted(a);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(calls(), "shocks@1,0 ");
}

// Subtotals after the shocks: their count reported; a count that differs
// is an internal error; in an approximate complementarity run followed by
// the accurate run they are dropped.
TEST_F(ExtraStatements, SubtotalsAfterTheShocks) {
  s.SZENDN = true;
  s.NSUBTO = 2;
  p.columns = 2;
  done();
  run_real();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(calls(), "shocks@1,0 subtotals@1,0 ");
  EXPECT_TRUE(printed(" (Number of subtotal columns is 2.)")) << out;

  s.SHDONE = false;
  p.calls.clear();
  p.columns = 3;
  run_real();
  EXPECT_EQ(err.trimmed(), "E - Inconsistent NSUBTO");
  EXPECT_TRUE(s.OWNERR);
  EXPECT_TRUE(printed("A fatal error has occurred while running this program.")) << out;

  err = " ";
  s.SHDONE = false;
  p.calls.clear();
  s.CPAPPR = true;
  run_real();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(calls(), "shocks@1,0 ");
  EXPECT_EQ(s.NSUBTO, 0);
}

// A closure that ends the run: no shocks, no further action read.
TEST_F(ExtraStatements, AClosureThatEndsTheRunStopsTheActions) {
  s.LSTSKD = "st";
  s.LSTSNO = 1;
  s.LSTWKD = "wr";
  s.LSTWNO = 3;
  p.stop_at_closure = true;
  set_action(1);
  statement_action(true, 3);
  done();
  ScriptedActions a{ExsActions{x, nullptr, nssmp}};
  run_scripted(a);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(s.ENDRUN);
  EXPECT_EQ(calls(), "closure@st,1 ");
  EXPECT_EQ(a.statements, 0);
  // Building equations only, the run goes on.
  p.calls.clear();
  s.SZENDN = s.ENDRUN = false;
  s.EQONLY = true;
  s.DOSIM = false;
  p.CLSTOP = false;
  ScriptedActions b{ExsActions{x, nullptr, nssmp}};
  run_scripted(b);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_FALSE(s.ENDRUN);
  EXPECT_EQ(b.statements, 1);
}

// The steps of the closure point by run: the layout always, the
// Set/Variable Information file when asked, the closure and the Closure
// Information file only in a run that simulates or has closure
// statements; a closure that ends the run writes no Closure Information
// file.
TEST_F(ExtraStatements, TheClosurePointLaysOutWritesTheFilesAndSetsUpTheClosure) {
  struct Case {
    bool dosim, hascls, svi, cif, stop, eqonly;
    const char* steps;
  };
  const Case cases[] = {
      {true, false, true, true, false, false, "layout svi closure cli"},
      {true, false, false, true, true, false, "layout closure"},
      {false, false, true, true, false, false, "layout svi"},
      {false, true, false, true, false, false, "layout closure cli"},
      {false, false, false, false, false, false, "layout"},
      // Only the Equations file, no closure statements: its columns.
      {false, false, false, false, false, true, "layout columns"},
      {false, true, false, false, false, true, "layout closure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    s.SZENDN = s.ENDRUN = false;
    s.DOEQ = true;
    s.DOSIM = c.dosim;
    s.EQONLY = c.eqonly;
    s.MEMPLN = true;
    x.HASCLS = c.hascls;
    x.SVION = c.svi;
    x.CIFON = c.cif;
    x.HASXTR = false;
    p.stop_at_closure = c.stop;
    p.CLSTOP = false;
    p.steps.clear();
    closure_point(s, p, x, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    std::string t;
    for (const std::string& step : p.steps) t += (t.empty() ? "" : " ") + step;
    EXPECT_EQ(t, c.steps);
    EXPECT_TRUE(s.SZENDN);
    EXPECT_EQ(s.ENDRUN, c.stop);
  }
}

// An extra TRANSFER in the first pass, through the transfer tables bound
// over the shared file, WRITE and transfer tables.
TEST_F(ExtraStatements, AnExtraTransferInTheFirstPass) {
  const char* names[] = {"BASE", "REPORT"};
  const char* actual[] = {"base.har", "report.har"};
  const char* types[] = {"old", "new"};
  for (int32_t f = 1; f <= 2; ++f) {
    JVINC5::FLLNAM(f).assign(names[f - 1]);
    JVINC5::FLFM(f).assign("h");
    JVINC5::FLTYP(f).assign(types[f - 1]);
    JVINC5::AFN(f, 1).assign(actual[f - 1]);
    const int32_t u = unit();
    bool ok = false;
    OPFLPN(u, actual[f - 1], "new", "header", ok, err);
    ASSERT_TRUE(ok);
    WRCREF(u, "<qm4471 test>", "header", err);
    int32_t v = 7;
    PUTIM(u, f == 1 ? "MP04" : "XCMP", &v, 1, 1, 1, 1, "an array", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    unitio::close(u);
  }
  KQUNIT("new", du.RDUN, err);
  KQUNIT("new", du.WRUN, err);
  static ReadTables rd;
  bind_transfer_tables(rd, files, transfers);
  x.DOWR = true;
  s.ECHO1 = true;
  s.SZENDN = s.SHDONE = true;
  transfer_action();
  done();
  run_real();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_TRUE(printed(R"(Transferring "MP04" from file 'BASE' to file 'REPORT')")) << out;
  if (unitio::connected(du.WRUN)) unitio::close(du.WRUN);
  if (unitio::connected(du.RDUN)) unitio::close(du.RDUN);
  const int32_t u = unit();
  bool ok = false;
  OPFLPN(u, "report.har", "old", "header", ok, err);
  ASSERT_TRUE(ok);
  CharArray h(4, {20});
  int32_t n = 0;
  LSTHD2(u, false, 20, "H", h, n, err);
  unitio::close(u);
  std::vector<std::string> heads;
  for (int32_t i = 1; i <= n; ++i) heads.push_back(h(i).str());
  EXPECT_EQ(heads, (std::vector<std::string>{"XXCR", "XXCD", "XCMP", "MP04"}));
}

// The preliminary step reserves the maps of extra subsets by names or
// numbers before ZVDEAC builds them: each after the places in use, an empty
// one still one place.
TEST_F(ExtraStatements, ThePreliminaryStepReservesTheSubsetMaps) {
  three_sets();
  JVINC5::NUMSS = 2;
  nssmp = 4;  // places the model's own subsets hold
  subset_action(1, 2);
  subset_action(2, 3);
  done();
  s.PRELIM = true;
  s.FSTPAS = false;
  run_words::PRELST = true;
  struct Restore {
    ~Restore() { run_words::PRELST = false; }
  } restore;
  run_real();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(JVINC5::SSMPST(1), 5);
  EXPECT_EQ(JVINC5::SSMPST(2), 7);
  EXPECT_EQ(nssmp, 6);
  EXPECT_GE(JVINC6::DSSMP, 7) << "room for one place of the empty subset";
  EXPECT_EQ(JVINC6::SSMP(5), 3);
  EXPECT_EQ(JVINC6::SSMP(6), 1);
  EXPECT_EQ(calls(), "") << "no closure in the preliminary step";
}

// A SUBSET statement last among the SET and SUBSET statements: its action
// marks the markers with its subset's number, so the closure and the
// shocks that wait for it are set up right after it, and not after the
// subset before it.
TEST_F(ExtraStatements, ClosureAndShocksRightAfterTheLastExtraSubset) {
  // SMALL a subset of BIG twice over, the maps reserved (the preliminary
  // step's work).
  three_sets();
  ALLSSM("d", 4, err);
  JVINC5::NUMSS = 2;
  JVINC5::SSMPST(1) = 1;
  JVINC5::SSMPST(2) = 3;
  subset_action(1, 2);
  transfer_action();
  subset_action(2, 2);
  done();
  s.LSTSKD = s.LSTWKD = "ss";
  s.LSTSNO = s.LSTWNO = 2;
  run_real();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(calls(), "closure@ss,2 shocks@ss,2 ");
  EXPECT_TRUE(s.SZENDN);
  EXPECT_TRUE(s.SHDONE);
}

// The failures of the file: an unknown code, no "dn", a short header, a
// "3t" action without a statement run.
TEST_F(ExtraStatements, AnUnknownActionCode) {
  set_action(1);
  header("zz");
  done();
  run_real();
  EXPECT_EQ(err.trimmed(), "E-Unexpected ACTP on extra (EXS) file");
  EXPECT_TRUE(s.OWNERR);
  EXPECT_TRUE(printed("A fatal error has occurred while running this program.")) << out;
}

TEST_F(ExtraStatements, AFileWithoutItsEndRecord) {
  set_action(1);
  run_real();
  EXPECT_EQ(err.trimmed(), "E-END OF FILE DURING READ");
  EXPECT_TRUE(s.OWNERR);
  EXPECT_TRUE(printed("  **STOP since end of file reached during\n"
                      "   a read statement from the extra statement file.\n"))
      << out;
  EXPECT_FALSE(printed("A fatal error has occurred")) << "no banner";
}

TEST_F(ExtraStatements, ReadErrorsOfTheActionHeader) {
  ASSERT_EQ(records::write(exsun, "    ", 4), 0);  // a header cut short
  run_real();
  EXPECT_EQ(err.trimmed(), "E-READ ERROR");
  EXPECT_TRUE(printed(" **STOP since error during read from extra")) << out;
  EXPECT_TRUE(printed("(IOSTAT value is " + std::to_string(records::kShortRecord) + ".)")) << out;
  // Any status other than 0 and -1 is a read error, including a negative
  // one the record layer does not give.
  for (int32_t st : {-2, -77, 5}) {
    err = " ";
    out.clear();
    RunState t;
    exs_read_failure(t, st, err);
    EXPECT_EQ(err.trimmed(), "E-READ ERROR") << st;
    EXPECT_TRUE(t.OWNERR);
    EXPECT_TRUE(printed("(IOSTAT value is " + std::to_string(st) + ".)")) << out;
  }
}

TEST_F(ExtraStatements, AStatementActionNeedsTheStatementRun) {
  s.SZENDN = s.SHDONE = true;
  header("3t");
  done();
  finish();
  ExsActions a{x, nullptr, nssmp};
  extra_statements(s, p, a, x, err);
  EXPECT_EQ(err.trimmed(), "E-Statement run not set up");
  EXPECT_TRUE(s.OWNERR);
}

// Without extra statements the points are tested once, the file is not
// touched.
TEST_F(ExtraStatements, NoExtraStatements) {
  x.HASXTR = false;
  s.MEMPLN = true;
  run_real();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(calls(), "closure@1,0 shocks@1,0 ");
}

// The first-pass checks after the extra statements.
TEST_F(ExtraStatements, FirstPassChecks) {
  first_pass_checks(s, false, err);
  EXPECT_EQ(err.trimmed(), "E-Expect SZENDN  true");
  err = " ";
  s.SZENDN = true;
  first_pass_checks(s, false, err);
  EXPECT_EQ(err.trimmed(), "E-Expect SHDONE true");
  err = " ";
  first_pass_checks(s, true, err);
  EXPECT_FALSE(isfatal(err)) << "the closure ended the run: no shocks expected";
  s.FSTPAS = false;
  s.SZENDN = false;
  first_pass_checks(s, false, err);
  EXPECT_FALSE(isfatal(err));
}

// The program's phase: a run from existing Equations and BCV files whose
// memory plan is made sets up its closure in the first pass and, without a
// simulation, ends there.
TEST_F(ExtraStatements, AStartFromExistingFilesWithoutASimulationEndsAfterTheClosure) {
  MainPhases phases;
  phases.extras = &x;
  small_environment(phases, "exogenous x ;\nrest endogenous ;\n");
  x.HASCLS = true;
  s.OLDEQF = true;
  s.DOSIM = false;
  s.MEMPLN = true;
  s.MMNZAN = 3;
  phases.bcv_start(s, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_FALSE(s.RDFORM);
  EXPECT_EQ(s.MMNZAN, 1);
  EXPECT_TRUE(s.SZENDN);
  EXPECT_TRUE(s.ENDRUN);
  EXPECT_FALSE(s.SHDONE);
  EXPECT_TRUE(phases.CLSTOP);
  EXPECT_TRUE(printed("CHOICE OF ECONOMIC ENVIRONMENT")) << out;
  EXPECT_TRUE(printed("(Completed specifying a closure.)")) << out;
}

// The set information of an existing BCV file: the sizes become the
// bounds, the subset maps and element names land in the shared tables, the
// element names grow as the file needs.
TEST_F(ExtraStatements, TheSetsOfAnExistingBcvFile) {
  static outtest::Tables w;
  int32_t u = unit();
  bool ok = false;
  OPFLPN(u, "old.bcv", "new", "header", ok, err);
  ASSERT_TRUE(ok);
  int32_t cunit = 0;
  ZVRWCV("w", "b", u, 0, 1, false, static_cast<const BcvTables&>(w.t), cunit, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  ALLST("d", 3, err);
  ALLSS("d", 1, err);
  ALLSSM("d", 1, err);
  ALLEL("p", 2, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  JVINC5::NUMST = 3;
  JVINC5::NUMSS = 1;
  x.BCVUN = u;
  read_bcv_sets(s, x, nssmp, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(nssmp, 2);
  EXPECT_GE(JVINC6::DSSMP, 2);
  EXPECT_EQ(JVINC6::SSMP(2), 2);
  EXPECT_EQ(JVINC5::SSMPST(1), 1);
  EXPECT_EQ(JVINC5::SSLTSN(1), 3);
  for (int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(JVINC5::SSZ(k), w.ssz[k - 1]) << k;
    EXPECT_EQ(JVINC5::SZUB(k), w.ssz[k - 1]) << k;
  }
  EXPECT_EQ(JVINC5::STNM(3).trimmed(), "SUB");
  EXPECT_EQ(JVINC5::STELST(2).trimmed(), "u");
  EXPECT_GE(JVINC3::MMEL, 5);
  EXPECT_EQ(JVINC5::ELAD(3), 3) << "after the two places of set 1, its size";
  EXPECT_EQ(JVINC3::STEL(2).trimmed(), "c2");
  EXPECT_EQ(JVINC3::STEL(4).trimmed(), "c2");

  // A model with fewer subsets than the file.
  JVINC5::NUMSS = 0;
  read_bcv_sets(s, x, nssmp, err);
  EXPECT_EQ(err.trimmed(), "E-Incompatible BCV file");
  unitio::close(u);
}

// The program's phase after the statement groups: the extra statements up
// to "dn", the first-pass checks, the CPU report; without its words it is
// an internal error.
TEST_F(ExtraStatements, ThePhaseAfterTheStatementGroups) {
  MainPhases phases;
  phases.extras = &x;
  x.du = nullptr;
  s.DOEQ = s.DOSIM = false;
  s.CPUREP = true;
  set_action(1);
  done();
  finish();
  phases.extras_levels(s, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(s.CURSKD.trimmed(), "??");
  EXPECT_TRUE(printed("[CPU for reads, formulas etc is ")) << out;
  // A simulation's first pass whose closure was never set up: its last
  // SET statement never came, nor the shock point, which is never before
  // the closure.
  s.DOEQ = s.DOSIM = true;
  s.LSTSKD = "st";
  s.LSTSNO = 9;
  s.LSTWKD = "st";
  s.LSTWNO = 9;
  finish();
  phases.extras_levels(s, err);
  EXPECT_EQ(err.trimmed(), "E-Expect SZENDN  true");

  err = " ";
  MainPhases bare;
  bare.extras_levels(s, err);
  EXPECT_EQ(err.trimmed(), "E-Pass words not set up");
  EXPECT_TRUE(s.OWNERR);
}

// Levels of the first pass on in-memory tables: a constant and a variable
// without levels; the approximate complementarity run keeps its own copy.
TEST_F(ExtraStatements, LevelsOfTheFirstPass) {
  static VariableTables vc;
  vc.NUMVC = 3;
  const char* st[] = {"c", "s", "b"};
  for (int32_t v = 1; v <= 3; ++v) {
    vc.VCST(v).assign(st[v - 1]);
    vc.VNIN(v) = 1;
    vc.VSTNST(v) = v;
    vc.VSTN(v) = 1;  // set 1, two elements
  }
  vc.VCLV(1) = -1;
  vc.VCLC(1).assign("250.0");
  vc.VCLV(2) = -1;
  vc.VCLV(3) = 0;
  x.vc = &vc;
  x.LEVCAL = true;
  JVINC5::LEVRES.allocate({Dim(4), Dim(3)});
  JVINC5::LEVOK.allocate(1, {Dim(4)});
  pass_levels(s, x, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC5::TLVAL, 2);
  EXPECT_EQ(x.LVFLAG(1).trimmed(), "y");
  EXPECT_EQ(x.LVFLAG(2).trimmed(), "n");
  ASSERT_GE(JVINC5::MMLVAL, 2);
  EXPECT_EQ(JVINC5::PRELEV(1), 250.0f);
  EXPECT_EQ(JVINC5::PRELEV(2), 250.0f);
  EXPECT_EQ(JVINC5::LEVRES(3, 1), 1.0e10f);
  EXPECT_EQ(JVINC5::LEVOK(4).trimmed(), "n");

  // Not the first pass: nothing; the approximate run's first pass of a
  // cycle: PRELVI only.
  s.KSTEPA = 2;
  JVINC5::PRELEV(1) = -1.0f;
  pass_levels(s, x, err);
  EXPECT_EQ(JVINC5::PRELEV(1), -1.0f);
  s.KSTEPA = 1;
  s.KMSTSL = 2;
  s.CPAPPR = true;
  pass_levels(s, x, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC5::PRELEV(1), -1.0f);
  EXPECT_EQ(JVINC5::PRELVI(1), 250.0f);

  // Results arrays smaller than the reported components.
  JVINC5::LEVRES.allocate({Dim(3), Dim(3)});
  s.KMSTSL = 1;
  pass_levels(s, x, err);
  EXPECT_EQ(err.trimmed(), "E-MBNCOL too small for the levels");
}

// The CPU report of the stage.
TEST_F(ExtraStatements, TheCpuReportOfTheReads) {
  x.du = nullptr;
  s.CPUREP = true;
  s.CPUNOW = -1000.0f;
  end_of_pass_reads(s, x, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(printed("[CPU for reads, formulas etc is ")) << out;
}

}  // namespace
}  // namespace qm
