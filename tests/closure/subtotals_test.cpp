// Subtotals: the count of the statements, their definitions in the
// subtotal work file (only shocked components), the file's name, and the
// copy of a definition into the Solution file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "closure/subtotals.hpp"
#include "closure_fixture.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "runctl/run_control.hpp"
#include "support/record_reads.hpp"

namespace qm {
namespace {

using closuretest::names15;

// The command store is global and outlives a test, so statements left by one test would be counted
// by the next. The three counts are zeroed together with the arrays, since a count left standing
// would describe arrays that are gone.
void clear_store() {
  KQCM::CMCH.deallocate();
  KQCM::CMST.deallocate();
  KQCM::CMEN.deallocate();
  KQCM::NCM = 0;
  KQCM::MMCM = 0;
  KQCM::MMCMCH = 0;
}

// Copies the four bytes out instead of casting the pointer, because an integer in a record need
// not lie on an aligned address. The position counts bytes from 0, and a four-byte tag comes first
// in the tagged records, so their first integer is at 4. The record must reach at least to pos +
// 4; this is not checked here.
int32_t int_at(const std::string& rec, size_t pos) {
  int32_t v = 0;
  std::memcpy(&v, rec.data() + pos, 4);
  return v;
}

// Variables a (1 component), xb (3), c (4).  Exogenous: a, all of xb,
// components 2 and 4 of c.  Shocked: all of xb and component 4 of c.
class Subtotals : public ::testing::Test {
protected:
  // The debug switches and the run's state flags are global too, so they are put back to off
  // before each test. KQSCMF is turned on again by load_cmf once a file has been read.
  void SetUp() override {
    clear_store();
    for (int32_t& d : ZVDEBG::DEBG) d = 0;
    KQSCMF(false);
    KQSREC(false);
    err.blank_out();
  }
  void TearDown() override {
    // A unit still 0 was never asked for. The connected test covers a unit that was given a number
    // but whose file failed to open, as in the test with the missing directory.
    for (int32_t u : {cmf, sbt, sln})
      if (u != 0 && unitio::connected(u)) unitio::close(u);
    clear_store();
  }
  void load_cmf(const std::string& text) {
    clear_store();
    // A test may load a second text, which is written under the same name; the unit of the first
    // file is closed before that.
    if (cmf != 0 && unitio::connected(cmf)) unitio::close(cmf);
    run.dir.write("t.cmf", text);
    KQUNIT("new", cmf, err);
    bool ok = false;
    OPFLPN(cmf, run.dir.path() + "/t.cmf", "old", "formatted", ok, err);
    ASSERT_TRUE(ok);
    KQALCM("p", 1, 1, err);
    // First of two passes, over arrays of one entry. It leaves the sizes, which KQALCM then takes
    // from NCM and CMST(1) to allocate the real arrays; the second pass, with false, fills them.
    // The order of these four calls cannot be changed.
    ZVRCMF(cmf, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
    ZVRCMF(cmf, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    KQSCMF(true);
  }
  int32_t count_statements(bool cmfon = true, bool model = true) {
    // Starts at -1 so that a call that leaves the count unset can be told from one that finds no
    // statements.
    int32_t n = -1;
    ZVCSBT(cmfon, model, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, n, Arr<const int32_t>(ZVDEBG::DEBG, ZVDEBG::kSize), err);
    return n;
  }
  void set_up(const std::string& slname, bool cmfon = true) {
    KQUNIT("new", sbt, err);
    SubtotalSetUp a;
    a.CMFON = cmfon;
    a.opened = &opened;
    a.unit = sbt;
    a.slname = CChr(slname);
    a.NSUBCT = &nsubct;
    a.NVAR = 3;
    a.sizes = Arr<const int32_t>(sizes, 3);
    a.names = &names;
    a.MMLIST = 10;
    // Each list is made of counts, the length T and the component numbers. Only a partly chosen
    // variable has numbers in the list: xb has 3 of 3 and needs none, c has 1 of 4 and adds the
    // single entry 4, so T is 1.
    a.shocked = {Arr<const int32_t>(shkc, 3), 1, Arr<const int32_t>(shkl, 10)};
    a.exogenous = {Arr<const int32_t>(exoc, 3), 2, Arr<const int32_t>(exol, 10)};
    a.subtotal = {Arr<int32_t>(subc, 3), 0, Arr<int32_t>(subl, 10)};
    a.letA = &letA;
    a.letB = &letB;
    a.desc = desc.ref();
    FXUIST(a, err);
    // The counts and numbers are written straight into subc and subl through the views, but T is a
    // plain member of the local structure and would be lost without this copy.
    T = a.subtotal.T;
  }
  // Searches everything printed since the run began, as this fixture does not clear the screen. A
  // check that a text is absent must therefore come before the step that prints it.
  bool printed(const std::string& s) const { return run.screen.out.find(s) != std::string::npos; }

  coretest::StartedRun run;
  int32_t sizes[3] = {1, 3, 4};
  int32_t exoc[3] = {1, 3, 2}, exol[10] = {2, 4};
  int32_t shkc[3] = {0, 3, 1}, shkl[10] = {4};
  // The counts and T start at -1, so the zeros expected for an empty definition cannot be mere
  // leftovers.
  int32_t subc[3] = {-1, -1, -1}, subl[10] = {};
  int32_t T = -1, nsubct = 0, cmf = 0, sbt = 0, sln = 0;
  bool opened = false;
  CharArray names = names15({"a", "xb", "c"});
  CharArray letA{1, {8}}, letB{1, {8}};
  Text<77> desc;
  ErrText err;
};

TEST_F(Subtotals, OnlyFreshSubtotalStatementsAreCounted) {
  load_cmf("subtotal xb = one ;\nexogenous xb ;\nsubtotal c = two ;\nsubtotal a = three ;\n");
  // A negative start marks a statement as taken. Statements 1, 3 and 4 are subtotals; with 4
  // marked, 2 are left.
  KQCM::CMST(4) = -KQCM::CMST(4);  // taken by another reader
  EXPECT_EQ(count_statements(), 2);
  EXPECT_GT(KQCM::CMST(1), 0) << "nothing is taken";
  EXPECT_FALSE(printed("NSUBTO"));
  // Turning this switch on adds the printed line but leaves the count at 2.
  ZVDEBG::DEBG[80] = 1;
  EXPECT_EQ(count_statements(), 2);
  EXPECT_TRUE(printed(" NSUBTO=2")) << run.screen.out;
  EXPECT_EQ(count_statements(false, true), 0);
  EXPECT_EQ(count_statements(true, false), 0);
  EXPECT_TRUE(err.blank());
}

TEST_F(Subtotals, SubtotalFileNameReplacesOnlyTheSolutionSuffix) {
  // The suffix is matched in either case and the directory is kept. Another ending such as .out
  // stays and .sbt is added after it; "sl4" without a dot is not a suffix.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"sim.sl4", "sim.sbt"}, {"dir/SIM.SL4", "dir/SIM.sbt"}, {"run", "run.sbt"},
      {"a.out", "a.out.sbt"}, {"sl4", "sl4.sbt"}};
  for (const auto& [in, want] : cases) {
    Text<512> name;
    EXPECT_TRUE(subtotal_file_name(in, name, err)) << in;
    EXPECT_EQ(name.trimmed(), want);
  }
  // "abcd.sbt" needs 8 characters and only 7 fit. The failure is told by the return value alone,
  // so err stays blank.
  Text<7> small;
  EXPECT_FALSE(subtotal_file_name("abcd.sl4", small, err));
  EXPECT_TRUE(err.blank());
}

// Two statements: the unshocked component 2 of c is dropped; a statement
// naming only unshocked components is stored empty.
TEST_F(Subtotals, DefinitionsKeepOnlyShockedComponents) {
  // The first statement gives the counts {0, 3, 1} with list {4}. The second names a, which is not
  // shocked, and component 2 of c, which is exogenous but not shocked, so nothing of it remains.
  load_cmf("subtotal xb c = xb and c ;\nsubtotal a c 2 = unshocked ;\n");
  set_up("sim.sl4");
  ASSERT_TRUE(err.blank()) << err.trimmed() << run.screen.out;
  EXPECT_TRUE(opened);
  EXPECT_EQ(nsubct, 2);
  EXPECT_TRUE(printed("SHOCKED VARIABLES DEFINING SUBTOTAL NUMBER 1")) << run.screen.out;
  EXPECT_TRUE(printed("SHOCKED VARIABLES DEFINING SUBTOTAL NUMBER 2"));
  EXPECT_TRUE(run.dir.has("sim.sbt"));
  // The last definition is left in the outputs.
  EXPECT_EQ(std::vector<int32_t>(subc, subc + 3), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(T, 0);
  EXPECT_EQ(desc.trimmed(), "unshocked");

  // The file, item by item.
  ASSERT_EQ(records::rewind(sbt), 0);
  const std::vector<std::string> r = testsupport::remaining_records(sbt);
  // Five records for each definition: its number, the description, T, the counts and the list. The
  // second definition therefore starts at r[5], with its T in r[7].
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r[0].size(), 8u);
  EXPECT_EQ(r[0].substr(0, 4), "    ");
  EXPECT_EQ(int_at(r[0], 4), 1);
  // 4 bytes of tag and the 77 characters of the description, padded with blanks.
  EXPECT_EQ(r[1].size(), 81u);
  EXPECT_EQ(r[1].substr(4, 10), "xb and c  ");
  EXPECT_EQ(int_at(r[2], 4), 1);  // TSUBLI
  // Counts {0, 3, 1}: tag, to come 1, N 3, n 3, values.
  EXPECT_EQ(int_at(r[3], 8), 3);
  EXPECT_EQ(int_at(r[3], 16), 0);
  EXPECT_EQ(int_at(r[3], 20), 3);
  EXPECT_EQ(int_at(r[3], 24), 1);
  EXPECT_EQ(int_at(r[4], 8), 1);
  EXPECT_EQ(int_at(r[4], 16), 4);  // SBLIST: component 4 of c
  EXPECT_EQ(int_at(r[5], 4), 2);
  EXPECT_EQ(int_at(r[7], 4), 0);
  EXPECT_EQ(int_at(r[9], 8), 0);  // an empty list is one record
}

TEST_F(Subtotals, WithoutStatementsNoFileIsOpened) {
  load_cmf("exogenous xb ;\n");
  set_up("sim.sl4");
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(opened);
  EXPECT_EQ(nsubct, 0);
  EXPECT_FALSE(run.dir.has("sim.sbt"));
  load_cmf("subtotal xb = x ;\n");
  // The statement is in the store this time, so it is the false flag alone that keeps the file
  // from being made.
  set_up("sim.sl4", false);  // no Command file: nothing asked
  EXPECT_FALSE(run.dir.has("sim.sbt"));
  EXPECT_EQ(nsubct, 0);
}

TEST_F(Subtotals, AStatementChoosingNothingStops) {
  // Nothing stands between the keyword and the equals sign, which is an error. It differs from
  // naming only unshocked components, which gives a valid empty definition.
  load_cmf("subtotal = nothing ;\n");
  set_up("sim.sl4");
  EXPECT_EQ(err.trimmed(), "E-Nothing summed over");
  EXPECT_TRUE(printed("No components chosen to be summed over.")) << run.screen.out;
}

TEST_F(Subtotals, AFileThatCannotBeOpenedStops) {
  load_cmf("subtotal xb = x ;\n");
  set_up("no_such_dir/sim.sl4");
  EXPECT_EQ(err.trimmed(), "E--could not open .sbt file.");
  EXPECT_FALSE(opened);
}

TEST_F(Subtotals, UnexpectedCallerIsAnInternalError) {
  SubtotalSetUp a;
  // Only the tag is set, so it has to be checked before the rest of the input is used. The other
  // tests leave the tag at its default, which is accepted.
  a.tag = "fx";
  FXUIST(a, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected CALLER");
}

// The Solution file's entries: the head for k = 1, then each definition,
// the counts spread over the reported variables (0 for the backsolved one).
TEST_F(Subtotals, DefinitionsGoToTheSolutionFileInOrder) {
  load_cmf("subtotal xb c = first ;\nsubtotal c = second ;\n");
  set_up("sim.sl4");
  ASSERT_TRUE(err.blank()) << err.trimmed();
  KQUNIT("new", sln, err);
  ASSERT_EQ(records::open(sln, "sim.sl4", unitio::Access::create), 0);
  CharArray vcst(1, {5});
  // One status letter per model variable. The three c and the one b make the 4 reported variables;
  // the s takes no place among them. The three stored counts thus go to places 1, 3 and 4, and
  // place 2 gets 0.
  const char* st = "cbcsc";
  for (int32_t v = 1; v <= 5; ++v) vcst(v).assign(std::string(1, st[v - 1]));
  int32_t counts[4] = {}, list[10] = {};
  Text<77> d;
  // The definitions are read in sequence, so k must go up by one from call to call. A call with k
  // = 1 starts the subtotal file again from its beginning, which the later calls rely on.
  for (int32_t k = 1; k <= 2; ++k) {
    ZVRWSB(5, vcst, 3, 4, 10, k, 2, 12, opened, sbt, sln, 8000, Arr<int32_t>(counts, 4),
           Arr<int32_t>(list, 10), d, err);
    ASSERT_TRUE(err.blank()) << err.trimmed() << run.screen.out;
  }
  ASSERT_EQ(records::rewind(sln), 0);
  const std::vector<std::string> r = testsupport::remaining_records(sln);
  // Three head records and then four for each definition: number, description, counts and list, so
  // 3 + 2 * 4 = 11.
  ASSERT_EQ(r.size(), 11u);
  EXPECT_EQ(r[0], "STLS");
  EXPECT_EQ(int_at(r[1], 4), 2);
  EXPECT_EQ(int_at(r[2], 4), 12);
  EXPECT_EQ(int_at(r[3], 4), 0);
  EXPECT_EQ(int_at(r[3], 8), 1);
  EXPECT_EQ(r[4].substr(4, 6), "first ");
  // Counts over a, (backsolved), xb, c: {0, 0, 3, 1}.
  EXPECT_EQ(int_at(r[5], 8), 4);
  EXPECT_EQ(std::vector<int32_t>({int_at(r[5], 16), int_at(r[5], 20), int_at(r[5], 24),
                                  int_at(r[5], 28)}),
            (std::vector<int32_t>{0, 0, 3, 1}));
  EXPECT_EQ(int_at(r[6], 16), 4);
  EXPECT_EQ(int_at(r[7], 8), 2);
  EXPECT_EQ(r[8].substr(4, 6), "second");
  EXPECT_EQ(int_at(r[9], 28), 1);
  // Not open; out of order.
  ZVRWSB(5, vcst, 3, 4, 10, 1, 2, 12, false, sbt, sln, 8000, Arr<int32_t>(counts, 4),
         Arr<int32_t>(list, 10), d, err);
  EXPECT_EQ(err.trimmed(), "E - Subtotal unit not open");
  err.blank_out();
  ZVRWSB(5, vcst, 3, 4, 10, 1, 2, 12, true, sbt, sln, 8000, Arr<int32_t>(counts, 4),
         Arr<int32_t>(list, 10), d, err);
  ASSERT_TRUE(err.blank());
  // After k = 1 the next definition in the file is number 2, so asking for 3 is a mismatch. The
  // same request after k = 2 meets the end of the file instead, and the message differs.
  ZVRWSB(5, vcst, 3, 4, 10, 3, 2, 12, true, sbt, sln, 8000, Arr<int32_t>(counts, 4),
         Arr<int32_t>(list, 10), d, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 2  POSITION: 450");
  err.blank_out();
  // Past the last definition: the end of the file.
  for (int32_t k = 1; k <= 2; ++k) {
    ZVRWSB(5, vcst, 3, 4, 10, k, 2, 12, true, sbt, sln, 8000, Arr<int32_t>(counts, 4),
           Arr<int32_t>(list, 10), d, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
  }
  ZVRWSB(5, vcst, 3, 4, 10, 3, 2, 12, true, sbt, sln, 8000, Arr<int32_t>(counts, 4),
         Arr<int32_t>(list, 10), d, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
}

}  // namespace
}  // namespace qm
