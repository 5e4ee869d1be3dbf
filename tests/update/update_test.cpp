// The generated updates M00013 and M00014 on the tiny case: their echo and
// statement records, the updated values recomputed here in double, the
// rules of the midpoint and Gragg methods with kept values from a Data
// Work file, and VFM's two parts.
#include <cmath>

#include "auxiliary_statements.hpp"
#include "data/data_units.hpp"
#include "data/statement_executor.hpp"
#include "files/direct_files.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_real_write.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "model/coefficient_storage.hpp"
#include "model/generated/model_arrays.hpp"
#include "model/shared_tables.hpp"
#include "model_fixture.hpp"
#include "runctl/work_arrays.hpp"
#include "update/generated/update.hpp"
#include "update_fixture.hpp"

namespace qm::updatetest {
namespace {

// The groups carry their statement records out through the statement
// adapter on the instance's Auxiliary Statement file, positioned at "BUPD",
// with a statement run that writes nothing (the records are read and
// passed over; the coefficients are copied to the working memory).
class Update : public UpdateTest {
protected:
  void SetUp() override {
    UpdateTest::SetUp();
    instance::write_auxiliary_statements("qm4471.axs", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    axs = unit();
    ASSERT_EQ(unitio::open(axs, "qm4471.axs", unitio::Access::read, unitio::Form::unformatted), 0);
    reset_shared_tables();
    ALLST("p", 10, err);
    ASSERT_FALSE(isfatal(err));
    srun.writes = false;
    srun.numfl = 3;
    srun.du = &units;
  }
  void TearDown() override {
    if (axs != 0 && unitio::connected(axs)) unitio::close(axs);
    reset_shared_tables();
    UpdateTest::TearDown();
  }
  // The set sizes of the case in the shared set table (the adapter's copies
  // take their extents from it) and storage for the coefficients the update
  // records write without an update routine; the statement file at "BUPD".
  void bind(const Model& md, const char* block = "BUPD") {
    JVINC5::NUMST = 10;
    for (int32_t k = 1; k <= 10; ++k) JVINC5::SSZ(k) = JVINC5::SZUB(k) = md.ssz[static_cast<size_t>(k - 1)];
    for (int32_t c = 24; c <= 34; ++c) {
      if (c == 25 || c == 26) continue;
      const auto& st = model_arrays::kCoefficients[c - 1];
      if (st.array == nullptr || st.array->allocated()) continue;
      SSAL1C(c, JVINC5::MMNST, JVINC5::SSZ, err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed();
    }
    Text<4> work;
    POSFIL(axs, block, work, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
  generated::UpdateGroup group(int32_t echo) {
    generated::UpdateGroup g;
    g.echo = echo;
    g.axsunit = axs;
    g.run = &srun;
    return g;
  }
  // One step's updates with the given method and step.
  void run(Model& md, const char* method, int32_t step, int32_t nsteps, int32_t echo = 0) {
    bind(md);
    if (HasFatalFailure()) return;
    generated::UpdateStep s{method, dwk, step, nsteps, 137, Arr<const int32_t>(dwkp.data(), 137)};
    generated::UpdateGroup g = group(echo);
    g.stepctr = step;
    g.nstepsol = nsteps;
    M00013(md.sets, s, g, err);
    if (isfatal(err)) return;
    M00014(md.sets, s, g, err);
  }
  // The record the statement file stands at: the header of the block
  // after the update records when the groups read all of theirs.
  std::string next_record() {
    std::string r(64, '\0');
    int64_t len = 0;
    EXPECT_EQ(records::read_some(axs, reinterpret_cast<unsigned char*>(r.data()), 64, len), 0);
    r.resize(static_cast<size_t>(std::min<int64_t>(len, 64)));
    return r;
  }
  std::vector<int32_t> dwkp = std::vector<int32_t>(137, 0);
  int32_t dwk = 0;
  int32_t axs = 0;
  DataUnits units;
  StatementRun srun;
};

void expect_close(float got, double want, const char* what) {
  EXPECT_NEAR(got, want, 1e-6 * std::fabs(want) + 1e-9) << what;
}

TEST_F(Update, EachGroupEchoesItsUpdateStatementsAndCarriesOutItsRecords) {
  Model md("tiny", 11);
  bind(md);
  generated::UpdateStep s{"euler", 0, 1, 1, 137, Arr<const int32_t>(dwkp.data(), 137)};
  generated::UpdateGroup g = group(1);
  M00013(md.sets, s, g, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(count_printed(" Update of '"), 22);
  EXPECT_EQ(count_printed(" Update of 'VFM'"), 2);
  EXPECT_LT(out.find("'URATIO'"), out.find("'EVOA'"));
  out.clear();
  M00014(md.sets, s, g, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(count_printed(" Update of '"), 4);
  // Every record of "BUPD" read, no more: the next is the next block's.
  EXPECT_EQ(next_record(), "BUDX");
  // The run's words are as they were.
  EXPECT_EQ(srun.finalstep, -1);
  EXPECT_FALSE(srun.report);
  out.clear();
  bind(md);
  g.echo = 0;
  M00013(md.sets, s, g, err);
  EXPECT_FALSE(printed("Update of"));
}

TEST_F(Update, TheOrderOfTheUpdatesIsThatOfTheInstancesUpdateRecords) {
  // The records of "BUPD" in order; those of coefficients with an update
  // array follow their update routine, the others stand alone.
  Model md("tiny", 16);
  run(md, "euler", 1, 1, 1);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::vector<std::string> echoed;
  for (const std::string& l : lines()) {
    const size_t at = l.find("Update of '");
    if (at == std::string::npos) continue;
    const std::string name = l.substr(at + 11, l.find('\'', at + 11) - at - 11);
    if (echoed.empty() || echoed.back() != name) echoed.push_back(name);  // VFM's second line
  }
  std::vector<std::string> want;
  for (int32_t readno : instance::update_record_reads()) {
    const int32_t coef = instance::reads()[static_cast<size_t>(readno - 1)].coef;
    if (instance::has_update_array(coef)) want.push_back(instance::coefficients()[static_cast<size_t>(coef - 1)].name);
  }
  EXPECT_EQ(echoed, want);
  EXPECT_EQ(next_record(), "BUDX");
}

TEST_F(Update, AnOverflowInAnUpdateIsReportedWithTheCoefficientsName) {
  Model md("tiny", 17);
  C1::C00001(1, 1) = 3e38f;
  V1::V00037.fill(3000.0f);
  run(md, "euler", 1, 1);
  EXPECT_EQ(err.trimmed().substr(0, 21), "E-Arithmetic problem ");
  EXPECT_TRUE(printed(R"( while calculating update of coefficient "EVOA")"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00461)"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: M00013)"));
  ErrText e2;
  KQARW(1, e2);  // RWORK was given back
  EXPECT_TRUE(e2.blank()) << e2.trimmed();
  KQDRW(e2);
}

TEST_F(Update, EulerValuesAgreeWithTheUpdateFormulasRecomputedInDouble) {
  Model md("tiny", 12);
  run(md, "euler", 1, 4);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto m6 = [&](int32_t e) { return md.sets.map(2, md.sets.map(5, e)); };
  for (int32_t r = 1; r <= md.ssz[0]; ++r) {
    for (int32_t e = 1; e <= md.ssz[5]; ++e) {
      // EVOA moves with the price and quantity of its output place.
      const double c = C1::C00001(e, r);
      expect_close(U1::U00001(e, r), c + c * (V1::V00037(m6(e), r) / 100.0 + V1::V00001(m6(e), r) / 100.0),
                   "EVOA");
    }
    const double save = C1::C00003(r);
    expect_close(U1::U00003(r), save + save * (V1::V00070 / 100.0 + V1::V00019(r) / 100.0), "SAVE");
    const double uratio = C1::C00025(r);
    expect_close(U1::U00025(r), uratio + uratio * V1::V00107(r) / 100.0, "URATIO");
    for (int32_t s = 1; s <= md.ssz[0]; ++s)
      for (int32_t c = 1; c <= md.ssz[1]; ++c) {
        const double v = C1::C00012(c, s, r);
        expect_close(U1::U00012(c, s, r), v + v * (V1::V00051(md.m(c), s) / 100.0 + V1::V00003(c, s, r) / 100.0),
                     "VXMD");
      }
  }
  // Rows 12 and 13 move with the same two variables.
  for (int32_t r = 1; r <= md.ssz[0]; ++r) {
    expect_close(U1::U00010(r) / C1::C00010(r), U1::U00011(r) / double(C1::C00011(r)), "VKB, VDEP");
  }
  // The coefficients themselves are not touched.
  EXPECT_EQ(C1::C00001(1, 1), md.db.values[1][0]);
}

TEST_F(Update, TheFirstMidpointOrGraggStepEqualsEuler) {
  Model md("tiny", 13);
  run(md, "euler", 1, 4);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const Array<float> euler = U1::U00002;
  for (const char* method : {"midpt", "gragg"}) {
    U1::U00002.fill(0.0f);
    run(md, method, 1, 4);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    for (int64_t i = 0; i < euler.size(); ++i) EXPECT_EQ(U1::U00002.data()[i], euler.data()[i]) << method;
  }
}

TEST_F(Update, LaterStepsUseTheValuesKeptInTheDataWorkFile) {
  Model md("tiny", 14);
  KQUNIT("new", dwk, err);
  bool ok = false;
  OPDIR(dwk, "data.dwk", "new", "unformatted", 0, 0, 200 - 5, ok, err);
  ASSERT_TRUE(ok);
  // K for EVOA (coefficient 1) from record 3 on.
  dwkp[0] = 3;
  const Dims7 ext{md.ssz[5], md.ssz[0], 1, 1, 1, 1, 1};
  std::vector<float> kept(static_cast<size_t>(ext[0] * ext[1]));
  for (size_t i = 0; i < kept.size(); ++i) kept[i] = 5.0f + static_cast<float>(i);
  WR7RM(dwk, "dir", " ", 3, ext, kept.data(), {1, 1, 1, 1, 1, 1, 1}, ext, 200, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  generated::UpdateStep s{"gragg", dwk, 2, 2, 137, Arr<const int32_t>(dwkp.data(), 137)};
  const auto change = [&](int32_t e, int32_t r) {
    const int32_t p = md.sets.map(2, md.sets.map(5, e));
    return double(C1::C00001(e, r)) * (V1::V00037(p, r) / 100.0 + V1::V00001(p, r) / 100.0);
  };
  S00461(md.sets, 0, s, err);  // step 2 of 2: 2 U + K
  ASSERT_TRUE(err.blank()) << err.trimmed();
  for (int32_t r = 1; r <= ext[1]; ++r)
    for (int32_t e = 1; e <= ext[0]; ++e)
      expect_close(U1::U00001(e, r), 2.0 * change(e, r) + kept[static_cast<size_t>(e - 1 + ext[0] * (r - 1))],
                   "step 2");
  s.step = 3;  // Gragg's extra step: (K + C + U) / 2
  S00461(md.sets, 0, s, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  for (int32_t r = 1; r <= ext[1]; ++r)
    for (int32_t e = 1; e <= ext[0]; ++e)
      expect_close(U1::U00001(e, r),
                   (kept[static_cast<size_t>(e - 1 + ext[0] * (r - 1))] + C1::C00001(e, r) + change(e, r)) / 2.0,
                   "step 3");
  // Kept values of the wrong sizes stop the update; RWORK is given back.
  dwkp[1] = 3;
  S00462(md.sets, 0, s, err);
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00462)"));
  ErrText e2;
  KQARW(1, e2);
  EXPECT_TRUE(e2.blank()) << e2.trimmed();
  KQDRW(e2);
  unitio::close(dwk);
}

TEST_F(Update, VfmUpdatesItsTwoPartsAndLeavesOtherResourcesAlone) {
  // Set 6 of three resources: element 1 in set 8 (subset 9), element 3 in
  // set 7 (subset 8), element 2 in neither.  Sets: 1 one area, 2 one ware,
  // 3 four outputs, 4 four inputs, 5 one activity, 6, 7, 8.
  std::vector<int32_t> ssz{1, 1, 4, 4, 1, 3, 1, 1, 0, 0};
  std::vector<int32_t> ssmp{/*2: 4 -> 3*/ 1, 2, 3, 4, /*5: 6 -> 4*/ 2, 3, 4, /*8*/ 3, /*9*/ 1};
  std::vector<int32_t> ssmpst{1, 1, 1, 1, 5, 1, 1, 8, 9, 1};
  generated::SetTables t;
  t.mmnst = 10;
  t.ssz = Arr<const int32_t>(ssz.data(), 10);
  t.ssmpst = Arr<const int32_t>(ssmpst.data(), 10);
  t.dssmp = 9;
  t.ssmp = Arr<const int32_t>(ssmp.data(), 9);
  C1::C00014.allocate({3, 1, 1});
  U1::U00014.allocate({3, 1, 1});
  U1::U00014.fill(-777.0f);
  V1::V00051.allocate({4, 1});
  V1::V00006.allocate({3, 1, 1});
  V1::V00061.allocate({1, 1, 1});
  for (int32_t e = 1; e <= 3; ++e) {
    C1::C00014(e, 1, 1) = 10.0f * e;
    V1::V00006(e, 1, 1) = 1.0f * e;
  }
  for (int32_t o = 1; o <= 4; ++o) V1::V00051(o, 1) = 10.0f * o;
  V1::V00061(1, 1, 1) = 7.0f;
  generated::UpdateStep s{"euler", 0, 1, 1, 137, Arr<const int32_t>(dwkp.data(), 137)};
  S00474(t, 0, s, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // Element 1 (set 8) by V00051 at m6(1) = map2(map5(1)) = 2 and qfe(1);
  // element 3 (set 7) by V00061 and qfe(3); element 2 keeps its value.
  EXPECT_FLOAT_EQ(U1::U00014(1, 1, 1), 10.0f * (1.0f + (20.0f + 1.0f) / 100.0f));
  EXPECT_FLOAT_EQ(U1::U00014(2, 1, 1), 20.0f);
  EXPECT_FLOAT_EQ(U1::U00014(3, 1, 1), 30.0f * (1.0f + (7.0f + 3.0f) / 100.0f));
}

// A record that is not a statement record (the statement file at the
// model's SET statements instead of "BUPD") and a group without a statement
// run stop the group at its first record.
TEST_F(Update, AFailingStatementRecordStopsTheGroup) {
  Model md("tiny", 15);
  bind(md, "BCBC");
  generated::UpdateStep s{"euler", 0, 1, 1, 137, Arr<const int32_t>(dwkp.data(), 137)};
  generated::UpdateGroup g = group(0);
  M00013(md.sets, s, g, err);
  EXPECT_EQ(err.trimmed(), "E--READ ERROR");
  EXPECT_FALSE(printed("Update of"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: SSSCRS)"));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: M00013)"));
  err.blank_out();
  out.clear();
  bind(md);
  g.run = nullptr;
  M00014(md.sets, s, g, err);
  EXPECT_EQ(err.trimmed(), "E-No statement run");
  EXPECT_TRUE(printed("M00014"));
}

TEST_F(Update, TheFinalStepFlag) {
  struct Case {
    int32_t stepctr, nstepsol;
    bool approx, approxonly;
    double done;
    int32_t want;
  };
  for (const Case& c : {Case{3, 3, false, false, 0.0, 1}, Case{2, 3, false, false, 0.0, 0},
                        Case{3, 3, true, false, 1.0, 0}, Case{1, 3, true, true, 1.0, 1},
                        Case{3, 3, true, true, 0.5, 0}}) {
    generated::UpdateGroup g;
    g.stepctr = c.stepctr;
    g.nstepsol = c.nstepsol;
    g.approx = c.approx;
    g.approxonly = c.approxonly;
    g.approxdone = c.done;
    EXPECT_EQ(generated::final_step_flag(g), c.want) << c.stepctr << c.approx << c.approxonly << c.done;
  }
}

}  // namespace
}  // namespace qm::updatetest
