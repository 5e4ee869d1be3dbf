// Statement sweeps of groups 1 and 2: the instance's tiny and shape data
// bases carried through M00001 and M00002 with every value recomputed here
// from the data base, later sweeps, and the formula pattern on small
// crafted tables (wide evaluation, empty sets, flags, failures).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "auxiliary_fixture.hpp"
#include "data/data_units.hpp"
#include "data/statement_executor.hpp"
#include "data_files.hpp"
#include "files/ha_headers.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_storage.hpp"
#include "model/formulas/formulas.hpp"
#include "model/formulas/sweep.hpp"
#include "includes/run_words.hpp"
#include "sweep_statement_run.hpp"
#include "synthetic_data.hpp"

namespace qm::modeltest {
namespace {

namespace C1 = QM4471_C1;

// The formula statements of group 2: routine, statement number, coefficient
// number and name, initial or not.
struct FormulaRow {
  const char* routine;
  int32_t statement;
  int32_t coefficient;
  const char* name;
  bool initial;
};
const FormulaRow kGroup2[] = {
    {"S00001", 192, 25, "URATIO", true},   {"S00002", 196, 26, "POPRATIO", true},
    {"S00003", 240, 35, "VFA", false},     {"S00004", 241, 35, "VFA", false},
    {"S00005", 243, 36, "VOA", false},     {"S00006", 244, 36, "VOA", false},
    {"S00007", 246, 37, "VDM", false},     {"S00008", 248, 38, "VIM", false},
    {"S00009", 250, 39, "VOM", false},     {"S00010", 251, 39, "VOM", false},
    {"S00011", 252, 39, "VOM", false},     {"S00012", 254, 40, "VPA", false},
    {"S00013", 256, 41, "PRIVEXP", false}, {"S00014", 258, 42, "VGA", false},
    {"S00015", 260, 43, "GOVEXP", false},  {"S00016", 262, 44, "INCOME", false},
    {"S00017", 263, 24, "INC", true},
};

// A group on crafted tables, which have no statement file: its formulas
// and ZERODIVIDE statements through run_group one at a time, its executor
// statements counted in g_calls and passed over.
int g_calls = 0;
void crafted(CChr group, std::span<const GroupStep> steps, SweepContext& ctx, Chr err) {
  for (const GroupStep& s : steps) {
    if (s.kind == GroupStep::executor) {
      g_calls += s.count;
      continue;
    }
    run_group(group, std::span<const GroupStep>(&s, 1), ctx, err);
    if (isfatal(err)) return;
  }
}

// Every statement flag "y".
void all_flags(char c) {
  for (int32_t n = 1; n <= JVINC5::MMNIG; ++n) JVINC5::DOIG(n).assign(std::string(1, c));
}

class SweepTest : public AuxiliaryTest {
protected:
  void SetUp() override {
    AuxiliaryTest::SetUp();
    reset_coefficient_tables();
    saved_prelst = run_words::PRELST;
    g_calls = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  void TearDown() override {
    if (dataunit != 0 && unitio::connected(dataunit)) unitio::close(dataunit);
    srun.close();
    run_words::PRELST = saved_prelst;
    reset_coefficient_tables();

    std::feclearexcept(FE_ALL_EXCEPT);
    AuxiliaryTest::TearDown();
  }

  // The tables of the Auxiliary files, the case's data base written, the
  // statement file just after "BCBC".
  void instance_case(const std::string& name, const std::string& spoil = "") {
    load();
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    instance::CaseDef c;
    ASSERT_TRUE(instance::preset_case(name, c));
    c.spoil = spoil;
    ASSERT_EQ(instance::generate(c, db), "");
    instance::write_data_base(db, ".", err);
    ASSERT_FALSE(isfatal(err));
    JVINC5::AFN(1, 1).assign(instance::sets_file_name(name));
    KQUNIT("new", dataunit, err);
    ALLEL("p", 1, err);
    ALLSSM("p", 1, err);
    for (int32_t s = 1; s <= JVINC5::NUMSS; ++s) JVINC5::SSMPST(s) = 0;
    ctx = SweepContext{};
    ctx.dataunit = dataunit;
    ctx.AXSUN = axsun;
    ASSERT_FALSE(isfatal(err));
    statement_run(name);
  }
  // The statement executor's words for the case's data base.
  void statement_run(const std::string& name) {
    ctx.run = srun.build(instance::data_file_name(name), head.files(), err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
  void start_sweep(bool prelst, bool frstst, bool echo) {
    Text<4> work;
    POSFIL(axsun, "BCBC", work, err);
    ASSERT_FALSE(isfatal(err));
    run_words::PRELST = prelst;
    ctx.PRELST = prelst;
    ctx.FRSTST = frstst;
    ctx.ECHOST = echo;
    ctx.DFZBZ = ctx.DFNBZ = 0.0f;
    srun.step(prelst, prelst || frstst);
    // After the preliminary step the memory plan has set the upper bounds.
    if (!prelst)
      for (int32_t k = 1; k <= JVINC5::NUMST; ++k) JVINC5::SZUB(k) = JVINC5::SSZ(k);
  }
  // The data coefficients set to 0 (the sweeps' READs must fill them).
  void zero_data() {
    for (int32_t c : catalogue::data_coefficients()) {
      const auto& st = model_arrays::kCoefficients[c - 1];
      if (st.scalar != nullptr)
        *st.scalar = 0.0f;
      else
        st.array->fill(0.0f);
    }
  }
  // Every data coefficient as the data base holds it.
  void expect_data_values() {
    for (int32_t c : catalogue::data_coefficients()) {
      const std::vector<float>& v = db.values[static_cast<size_t>(c)];
      const auto& st = model_arrays::kCoefficients[c - 1];
      if (st.scalar != nullptr) {
        EXPECT_EQ(*st.scalar, v.at(0)) << c;
        continue;
      }
      ASSERT_EQ(st.array->size(), static_cast<int64_t>(v.size())) << c;
      for (size_t k = 0; k < v.size(); ++k) ASSERT_EQ(st.array->data()[k], v[k]) << c << " " << k;
    }
  }
  std::string next_action() {
    unsigned char b[6] = {};
    EXPECT_EQ(records::read(axsun, b, sizeof b), 0);
    return std::string(reinterpret_cast<char*>(b + 4), 2);
  }

  instance::DataBase db;
  SweepContext ctx;
  int32_t dataunit = 0;
  bool saved_prelst = false;
  SweepStatementRun srun;
};

// The values of group 2 recomputed from the data base in 64-bit integers
// (every figure of these cases is a whole number far below 2^24).
struct Expected {
  const instance::DataBase& db;
  int32_t n(int s) const { return db.size[static_cast<size_t>(s)]; }
  int32_t map(int s, int k) const { return db.map[static_cast<size_t>(s)][static_cast<size_t>(k - 1)]; }
  int64_t v(int c, std::initializer_list<int32_t> idx) const {
    const auto& sets = catalogue::coefficients()[static_cast<size_t>(c - 1)].sets;
    int64_t pos = 0, stride = 1;
    size_t d = 0;
    for (int32_t i : idx) {
      pos += (i - 1) * stride;
      stride *= n(sets[d++]);
    }
    return static_cast<int64_t>(db.values[static_cast<size_t>(c)][static_cast<size_t>(pos)]);
  }
  // VFA over set 4: the places of set 6 hold EVFA, those of set 2 VIFA + VDFA.
  int64_t vfa(int32_t b, int32_t j, int32_t r) const {
    for (int32_t i = 1; i <= n(6); ++i)
      if (map(5, i) == b) return v(2, {i, j, r});
    for (int32_t i = 1; i <= n(2); ++i)
      if (map(3, i) == b) return v(5, {i, j, r}) + v(4, {i, j, r});
    ADD_FAILURE() << "place " << b << " of set 4 not reached";
    return 0;
  }
  int64_t vdm(int32_t i, int32_t r) const {
    int64_t t = v(20, {i, r}) + v(18, {i, r});
    for (int32_t j = 1; j <= n(5); ++j) t += v(16, {i, j, r});
    return t;
  }
  int64_t vim(int32_t i, int32_t r) const {
    int64_t t = v(17, {i, r}) + v(19, {i, r});
    for (int32_t j = 1; j <= n(5); ++j) t += v(15, {i, j, r});
    return t;
  }
  int64_t voa(int32_t p, int32_t r) const {
    for (int32_t i = 1; i <= n(6); ++i)
      if (map(2, map(5, i)) == p) return v(1, {i, r});
    for (int32_t j = 1; j <= n(5); ++j)
      if (map(1, j) == p) {
        int64_t t = 0;
        for (int32_t b = 1; b <= n(4); ++b) t += vfa(b, j, r);
        return t;
      }
    ADD_FAILURE() << "place " << p << " of set 3 not reached by VOA";
    return 0;
  }
  int64_t vom(int32_t p, int32_t r) const {
    for (int32_t i = 1; i <= n(6); ++i)
      if (map(2, map(5, i)) == p) {
        int64_t t = 0;
        for (int32_t j = 1; j <= n(5); ++j) t += v(14, {i, j, r});
        return t;
      }
    for (int32_t i = 1; i <= n(2); ++i)
      if (map(2, map(3, i)) == p) {
        int64_t t = vdm(i, r) + v(13, {i, r});
        for (int32_t s = 1; s <= n(1); ++s) t += v(12, {i, r, s});
        return t;
      }
    for (int32_t k = 1; k <= n(9); ++k)
      if (map(6, k) == p) return voa(p, r);
    ADD_FAILURE() << "place " << p << " of set 3 not reached by VOM";
    return 0;
  }
  int64_t vpa(int32_t i, int32_t r) const { return v(7, {i, r}) + v(6, {i, r}); }
  int64_t vga(int32_t i, int32_t r) const { return v(9, {i, r}) + v(8, {i, r}); }
  int64_t income(int32_t r) const {
    int64_t t = v(3, {r});
    for (int32_t i = 1; i <= n(2); ++i) t += vpa(i, r) + vga(i, r);
    return t;
  }
};

void expect_group2_values(const instance::DataBase& db) {
  const Expected e{db};
  const int32_t nr = e.n(1);
  for (int32_t r = 1; r <= nr; ++r) {
    EXPECT_EQ(C1::C00025(r), 1.0f);
    EXPECT_EQ(C1::C00026(r), 1.0f);
    for (int32_t j = 1; j <= e.n(5); ++j)
      for (int32_t b = 1; b <= e.n(4); ++b)
        EXPECT_EQ(C1::C00035(b, j, r), static_cast<float>(e.vfa(b, j, r))) << b << j << r;
    for (int32_t p = 1; p <= e.n(3); ++p) {
      EXPECT_EQ(C1::C00036(p, r), static_cast<float>(e.voa(p, r))) << p << " " << r;
      EXPECT_EQ(C1::C00039(p, r), static_cast<float>(e.vom(p, r))) << p << " " << r;
    }
    int64_t priv = 0, gov = 0;
    for (int32_t i = 1; i <= e.n(2); ++i) {
      EXPECT_EQ(C1::C00037(i, r), static_cast<float>(e.vdm(i, r)));
      EXPECT_EQ(C1::C00038(i, r), static_cast<float>(e.vim(i, r)));
      EXPECT_EQ(C1::C00040(i, r), static_cast<float>(e.vpa(i, r)));
      EXPECT_EQ(C1::C00042(i, r), static_cast<float>(e.vga(i, r)));
      priv += e.vpa(i, r);
      gov += e.vga(i, r);
    }
    EXPECT_EQ(C1::C00041(r), static_cast<float>(priv));
    EXPECT_EQ(C1::C00043(r), static_cast<float>(gov));
    EXPECT_EQ(C1::C00044(r), static_cast<float>(e.income(r)));
    EXPECT_EQ(C1::C00024(r), static_cast<float>(e.income(r)));
  }
}

// The preliminary sweep of each case: the formula lines in statement
// order, the allocations and maps, every value of group 2, the file left
// at group 3's first statement; then a later sweep that allocates and
// reserves nothing and leaves the initial formulas and a flagged-off
// formula alone.
TEST_F(SweepTest, PreliminaryAndLaterSweepsOfTheTinyAndShapeCases) {
  for (const std::string name : {"tiny", "shape"}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    instance_case(name);
    all_flags('y');
    start_sweep(true, false, true);
    M00001(ctx, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    // Allocation at the sets' sizes; each map right after the one before.
    EXPECT_EQ(C1::C00035.extent(1), JVINC5::SSZ(4));
    EXPECT_EQ(C1::C00035.extent(2), JVINC5::SSZ(5));
    EXPECT_EQ(C1::C00035.extent(3), JVINC5::SSZ(1));
    EXPECT_EQ(C1::C00001.extent(1), JVINC5::SSZ(6));
    EXPECT_EQ(C1::C00001.extent(2), JVINC5::SSZ(1));
    for (int32_t c = 1; c <= 137; ++c) {
      const auto& st = model_arrays::kCoefficients[c - 1];
      if (st.array != nullptr) {
        EXPECT_TRUE(st.array->allocated()) << c;
      }
    }
    EXPECT_EQ(JVINC5::SSMPST(1), 1);
    for (int32_t s = 2; s <= 10; ++s)
      EXPECT_EQ(JVINC5::SSMPST(s),
                JVINC5::SSMPST(s - 1) + JVINC5::SSZ(catalogue::subsets()[static_cast<size_t>(s - 2)].small));
    for (int32_t s = 1; s <= 10; ++s)
      for (int32_t k = 1; k <= db.size[static_cast<size_t>(catalogue::subsets()[static_cast<size_t>(s - 1)].small)]; ++k)
        ASSERT_EQ(JVINC6::SSMP(JVINC5::SSMPST(s) + k - 1), db.map[static_cast<size_t>(s)][static_cast<size_t>(k - 1)]);
    const int32_t nssmp = ctx.NSSMP;
    // The data coefficients zeroed: group 2's READ statements (through the
    // statement adapter and the data base on its read unit) bring back
    // every value of the data base.
    zero_data();
    out.clear();
    M00002(ctx, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    std::string lines;  // the terminal begins each line with a blank
    for (const FormulaRow& f : kGroup2) lines += "  Formula for '" + std::string(f.name) + "'\n";
    EXPECT_EQ(out, lines);
    EXPECT_EQ(next_action(), "rd");  // INC's read, group 3's first statement
    expect_group2_values(db);
    if (name == "tiny") {
      const auto& n3 = db.names[3];
      const auto& n1 = db.names[1];
      const int32_t p = static_cast<int32_t>(std::find(n3.begin(), n3.end(), "ware01") - n3.begin()) + 1;
      const int32_t r = static_cast<int32_t>(std::find(n1.begin(), n1.end(), "zone01") - n1.begin()) + 1;
      EXPECT_EQ(C1::C00036(p, r), 32.0f);
      EXPECT_EQ(C1::C00039(p, r), 32.0f);
    }

    // A later sweep: no allocation, no reservation, the initial formulas
    // passed over, VDM (statement 246) flagged off keeps its values.
    std::vector<int32_t> starts;
    for (int32_t s = 1; s <= 10; ++s) starts.push_back(JVINC5::SSMPST(s));
    const float* vfa_data = C1::C00035.data();
    C1::C00025(1) = 7.0f;
    C1::C00024(1) = 9.0f;
    C1::C00037.fill(-3.0f);
    JVINC5::DOIG(246).assign("n");
    start_sweep(false, false, true);
    M00001(ctx, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    EXPECT_EQ(ctx.NSSMP, nssmp);
    for (int32_t s = 1; s <= 10; ++s) EXPECT_EQ(JVINC5::SSMPST(s), starts[static_cast<size_t>(s - 1)]);
    EXPECT_EQ(C1::C00035.data(), vfa_data);
    out.clear();
    M00002(ctx, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    EXPECT_EQ(C1::C00025(1), 7.0f);
    EXPECT_EQ(C1::C00024(1), 9.0f);
    EXPECT_EQ(C1::C00037(1, 1), -3.0f);
    EXPECT_FALSE(printed("URATIO"));
    EXPECT_FALSE(printed("'VDM'"));
    EXPECT_FALSE(printed("'INC'"));
    EXPECT_TRUE(printed(" Formula for 'VIM'\n"));
    EXPECT_EQ(next_action(), "rd");
    // The first step of the simulation runs the initial formulas again.
    start_sweep(false, true, false);
    M00001(ctx, err);
    out.clear();
    M00002(ctx, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(C1::C00025(1), 1.0f);
    EXPECT_EQ(C1::C00024(1), C1::C00044(1));
  }
}

// Groups 2 to 5 in order on the tiny and shape data bases: the balances
// the data bases are built to (PROFITS and SURPLUS zero, GLOBINV the sum
// of SAVE, VT the sum of VST) and the pairs of formulas that must agree,
// exactly; the shares summing to 1 to single-precision rounding.
TEST_F(SweepTest, GroupsTwoToFiveKeepTheBalancesOfTheTinyAndShapeCases) {
  for (const std::string name : {"tiny", "shape"}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    instance_case(name);
    all_flags('y');
    start_sweep(true, false, false);
    M00001(ctx, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    zero_data();
    for (auto g : {M00002, M00003, M00004, M00005}) {
      g(ctx, err);
      ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    }
    expect_data_values();
    const int32_t n1 = JVINC5::SSZ(1), n2 = JVINC5::SSZ(2), n5 = JVINC5::SSZ(5), n6 = JVINC5::SSZ(6);
    double save = 0, vst = 0;
    for (int32_t r = 1; r <= n1; ++r) {
      save += C1::C00003(r);
      EXPECT_EQ(C1::C00089(r), 0.0f) << r;
      for (int32_t j = 1; j <= n5; ++j) {
        EXPECT_EQ(C1::C00088(j, r), 0.0f) << j << " " << r;
        EXPECT_EQ(C1::C00117(j, r), -C1::C00118(j, r));
        for (int32_t i = 1; i <= n6; ++i) EXPECT_EQ(C1::C00115(i, j, r), -C1::C00116(i, j, r));
      }
      EXPECT_EQ(C1::C00103(r), -C1::C00102(r));
      EXPECT_EQ(C1::C00120(r), C1::C00043(r));
      EXPECT_EQ(C1::C00122(r), -C1::C00043(r));
      double ey = 0;
      for (int32_t i = 1; i <= n2; ++i) {
        vst += C1::C00013(i, r);
        EXPECT_EQ(C1::C00097(i, r), C1::C00099(i, r));
        double ms = 0, ep = 0;
        for (int32_t s = 1; s <= n1; ++s) ms += C1::C00073(i, s, r);
        EXPECT_NEAR(ms, 1.0, 1e-6);
        for (int32_t k = 1; k <= n2; ++k) ep += C1::C00083(i, k, r);
        EXPECT_NEAR(ep, -C1::C00082(i, r), 1e-5 * (1 + std::fabs(C1::C00082(i, r))));
        ey += static_cast<double>(C1::C00074(i, r)) * C1::C00082(i, r);
      }
      EXPECT_NEAR(ey, 1.0, 1e-5);
    }
    EXPECT_EQ(C1::C00057, static_cast<float>(save));
    EXPECT_EQ(C1::C00048, static_cast<float>(vst));
  }
}

// The spoiled variants of the tiny case, groups 2 to 5 in order: a zero
// VIWS under a nonzero VXWD ends S00019 and M00003; a zero GOVEXP ends
// S00098 and M00004; a VST that is not a number is refused by its READ
// (named by its elements, header and file); put into VST after the READ,
// it passes every formula before S00066, whose condition raises the
// invalid flag.
TEST_F(SweepTest, SpoiledVariantsFailWhereTheirFaultIsMet) {
  struct Case {
    const char* spoil;
    const char* message;
    const char* error;
    const char* routine;
    const char* group;
    bool nan_after_read = false;  // the unspoiled data, VST's first value a NaN once read
  };
  const Case cases[] = {
      {"zero-viws", " %% Division of a nonzero by zero when this is not allowed.",
       "E-Unexpected division of nonzero by zero", "S00019", "M00003"},
      {"zero-govexp", " %% Division by zero (when this is not allowed).", "E-Division by zero",
       "S00098", "M00004"},
      {"nan-vst", "(NaN)\n   read from header \"D013\" of file", "E-Value read is not a finite number", "ZVSCRS",
       "M00002"},
      {"", " %% Have encountered the following arithmetic problem(s)", "E-Arithmetic problem -", "S00066",
       "M00004", true},
  };
  constexpr int32_t kVst = 13;  // the data coefficient nan-vst spoils
  for (const Case& k : cases) {
    SCOPED_TRACE(k.nan_after_read ? "a NaN in VST after its read" : k.spoil);
    TearDown();
    err.blank_out();
    out.clear();
    SetUp();
    instance_case("tiny", k.spoil);
    all_flags('y');
    start_sweep(true, false, false);
    M00001(ctx, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    zero_data();
    out.clear();
    for (auto g : {M00002, M00003, M00004, M00005}) {
      g(ctx, err);
      if (isfatal(err)) break;
      if (k.nan_after_read && g == M00002)
        model_arrays::kCoefficients[kVst - 1].array->data()[0] = std::numeric_limits<float>::quiet_NaN();
    }
    EXPECT_EQ(err.trimmed().rfind(k.error, 0), 0u) << err.trimmed();
    EXPECT_TRUE(printed(k.message)) << out;
    EXPECT_TRUE(printed(std::string("(ERROR RETURN FROM ROUTINE: ") + k.routine + ")")) << out;
    EXPECT_TRUE(printed(std::string("(ERROR RETURN FROM ROUTINE: ") + k.group + ")")) << out;
    if (k.nan_after_read)
      EXPECT_TRUE(printed(" while calculating formula for coefficient \"D_VST\"")) << out;
    else
      EXPECT_FALSE(printed("while calculating")) << out;
    if (std::string(k.spoil) == "nan-vst") {
      EXPECT_TRUE(printed("of file '" + instance::data_file_name("tiny") + "' is not a finite number.")) << out;
    }
  }
}

// The set builders of group 1 and the READ statements of group 2 attach
// their files to one read unit, the statement run's, and record them in
// the same words: after each group the data units name the file that is
// really open there, so the next one closes it before opening its own.
TEST_F(SweepTest, SetBuildersAndReadsShareTheReadUnitAndItsWords) {
  instance_case("tiny");
  all_flags('y');
  DataUnits& du = *ctx.run->du;
  ctx.lfno = ctx.lfver = 0;  // the sweep's own words, which must not be used
  for (const bool prelst : {true, false}) {
    SCOPED_TRACE(prelst);
    start_sweep(prelst, false, false);
    M00001(ctx, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    // The preliminary sweep reads the sets' elements; a later one reads
    // nothing and leaves the data base open.
    EXPECT_EQ(du.LFNORD, prelst ? 1 : 2);
    EXPECT_EQ(du.LFVORD, 1);
    EXPECT_EQ(unitio::name_of(du.RDUN),
              prelst ? instance::sets_file_name("tiny") : instance::data_file_name("tiny"));
    EXPECT_FALSE(unitio::connected(dataunit));
    M00002(ctx, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
    EXPECT_EQ(du.LFNORD, 2);
    EXPECT_EQ(unitio::name_of(du.RDUN), instance::data_file_name("tiny"));
    EXPECT_EQ(read_unit_file(ctx), 2);
    EXPECT_EQ(read_unit(ctx), du.RDUN);
    EXPECT_EQ(ctx.lfno, 0);
  }
}

// A SUBSET record whose number is not the one M00001 passes.
TEST_F(SweepTest, ASubsetRecordOutOfStepEndsTheGroup) {
  instance_case("tiny");
  all_flags('y');
  start_sweep(true, false, false);
  // The statement records from "BCBC" on, subset 1's record (the 22nd)
  // given the number 2.
  Records recs;
  for (;;) {
    int64_t len = 0;
    if (records::next_length(axsun, len) != 0 || len < 0) break;
    std::string r(static_cast<size_t>(len), '\0');
    int64_t got = 0;
    ASSERT_EQ(records::read_some(axsun, r.data(), len, got), 0);
    recs.push_back(r);
    if (recs.size() == 22) break;
  }
  ASSERT_EQ(recs.size(), 22u);
  recs[21][4] = 2;
  write_records("spoilt.axs", recs);
  int32_t u = 0;
  KQUNIT("new", u, err);
  ASSERT_EQ(records::open(u, "spoilt.axs", unitio::Access::read), 0);
  ctx.AXSUN = u;
  out.clear();
  M00001(ctx, err);
  records::close(u);
  EXPECT_EQ(err.trimmed(), "E-Unexpected N1");
  const size_t a = out.find("(ERROR RETURN FROM ROUTINE: ZVNISS)");
  const size_t b = out.find("(ERROR RETURN FROM ROUTINE: M00001)");
  ASSERT_NE(a, std::string::npos) << out;
  ASSERT_NE(b, std::string::npos) << out;
  EXPECT_LT(a, b);
  // Nothing after it: subset 2 got no room.
  EXPECT_LE(JVINC5::SSMPST(2), 0);
}

// A group's executor step where the statement file holds a SET statement
// (the sweep out of step with the file): refused by the statement
// adapter, the group's trace-back after it.
TEST_F(SweepTest, AnExecutorStepAtASetStatementIsRefused) {
  instance_case("tiny");
  start_sweep(true, false, false);
  const GroupStep one[] = {{GroupStep::executor, 0, "", 0, "", nullptr, nullptr, 1, 0.0f}};
  run_group("M00002", one, ctx, err);
  EXPECT_TRUE(isfatal(err));
  const size_t a = out.find("(ERROR RETURN FROM ROUTINE: SSSCRS)");
  const size_t b = out.find("(ERROR RETURN FROM ROUTINE: M00002)");
  ASSERT_NE(a, std::string::npos) << err.trimmed() << out;
  ASSERT_NE(b, std::string::npos) << out;
  EXPECT_LT(a, b);
}

// Small crafted tables: sets of the sizes given, each subset's map the
// first elements of its big set, the coefficients of group 2 allocated.
class FormulaTest : public instancetest::InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    reset_shared_tables();
    reset_coefficient_tables();
    std::feclearexcept(FE_ALL_EXCEPT);
    g_calls = 0;
    ALLST("p", 10, err);
    ALLSS("p", 10, err);
    ALLIG(600, err);
    ALLSSM("p", 64, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    all_flags('y');
  }
  void TearDown() override {
    reset_coefficient_tables();
    reset_shared_tables();
    std::feclearexcept(FE_ALL_EXCEPT);
    InstanceTest::TearDown();
  }
  void tables(const std::vector<int32_t>& sizes) {
    for (int32_t s = 1; s <= 10; ++s) JVINC5::SSZ(s) = sizes[static_cast<size_t>(s - 1)];
    int32_t next = 1;
    for (int32_t s = 1; s <= 10; ++s) {
      const auto& d = catalogue::subsets()[static_cast<size_t>(s - 1)];
      JVINC5::SSMPST(s) = next;
      for (int32_t k = 1; k <= JVINC5::SSZ(d.small); ++k) JVINC6::SSMP(next++) = k;
    }
    for (int32_t c = 1; c <= 44; ++c) SSAL1C(c, JVINC5::MMNST, JVINC5::SSZ, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
  // Every allocated coefficient of group 2 filled with x.
  void fill_all(float x) {
    for (int32_t c = 1; c <= 44; ++c) {
      const auto& st = model_arrays::kCoefficients[c - 1];
      if (st.array != nullptr) st.array->fill(x);
    }
  }
  bool printed(const std::string& t) const { return out.find(t) != std::string::npos; }
  const std::vector<int32_t> kSmall{2, 2, 5, 4, 3, 2, 1, 1, 1, 1};
};

// Each routine names itself and its coefficient: with an overflow left
// over and its flag "n", only the check before runs and reports.
TEST_F(FormulaTest, EachRoutineChecksBeforeWhateverItsFlagAndNamesItself) {
  tables(kSmall);
  for (const GroupStep& s : group02_steps()) {
    if (s.plain == nullptr) continue;
    SCOPED_TRACE(s.routine);
    fill_all(5.0f);
    err.blank_out();
    out.clear();
    std::feraiseexcept(FE_OVERFLOW);
    s.plain(current_set_tables(), 'n', err);
    EXPECT_EQ(err.trimmed().rfind("E-Arithmetic problem -", 0), 0u) << err.trimmed();
    EXPECT_TRUE(out.find(std::string(" before calculating formula for coefficient \"") + s.name +
                         "\"") != std::string::npos) << out;
    EXPECT_TRUE(out.find(std::string("(ERROR RETURN FROM ROUTINE: ") + s.routine + ")") !=
                std::string::npos) << out;
    // Flag "n" without a problem: nothing changes, nothing is said.
    err.blank_out();
    out.clear();
    s.plain(current_set_tables(), 'n', err);
    EXPECT_EQ(err.trimmed(), "");
    EXPECT_EQ(out, "");
    const auto& st = model_arrays::kCoefficients[s.coefficient - 1];
    for (int64_t k = 0; k < st.array->size(); ++k) ASSERT_EQ(st.array->data()[k], 5.0f);
  }
}

// An overflow flag left set before the group: S00001's check before stops
// the group, URATIO untouched.
TEST_F(FormulaTest, AnOverflowLeftOverStopsTheGroupAtItsFirstFormula) {
  tables(kSmall);
  C1::C00025.fill(4.0f);
  SweepContext ctx;
  ctx.PRELST = true;
  ctx.ECHOST = true;
  std::feraiseexcept(FE_OVERFLOW);
  M00002(ctx, err);
  EXPECT_EQ(err.trimmed().rfind("E-Arithmetic problem -", 0), 0u) << err.trimmed();
  EXPECT_TRUE(printed("  %% Have encountered the following arithmetic problem(s)")) << out;
  const std::string loc = " before calculating formula for coefficient \"URATIO\"";
  EXPECT_EQ(loc.size(), 52u);
  EXPECT_TRUE(printed(loc)) << out;
  const size_t a = out.find("(ERROR RETURN FROM ROUTINE: KQAPRW)");
  const size_t b = out.find("(ERROR RETURN FROM ROUTINE: S00001)");
  const size_t c = out.find("(ERROR RETURN FROM ROUTINE: M00002)");
  ASSERT_NE(a, std::string::npos) << out;
  ASSERT_NE(b, std::string::npos) << out;
  ASSERT_NE(c, std::string::npos) << out;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_EQ(C1::C00025(1), 4.0f);
}

// An overflow raised by the arithmetic: the check after stops the run;
// the values are stored.
TEST_F(FormulaTest, AnOverflowInTheLoopsIsReportedByTheCheckAfter) {
  tables(kSmall);
  C1::C00007.fill(3.0e38f);
  C1::C00006.fill(3.0e38f);
  S00012(current_set_tables(), 'y', err);
  EXPECT_EQ(err.trimmed().rfind("E-Arithmetic problem -", 0), 0u) << err.trimmed();
  EXPECT_TRUE(printed(" while calculating formula for coefficient \"VPA\"")) << out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: S00012)"));
  EXPECT_TRUE(std::isinf(C1::C00040(2, 2)));
}

// One rounding, on store: 16777216 + 1 + 1 is 16777218 in the wide
// evaluation, where rounding after each addition would keep 16777216.
TEST_F(FormulaTest, AnExpressionIsRoundedOnceWhereItIsStored) {
  tables({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  C1::C00037(1, 1) = 16777216.0f;
  C1::C00012(1, 1, 1) = 1.0f;
  C1::C00013(1, 1) = 1.0f;
  S00010(current_set_tables(), 'y', err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(C1::C00039(1, 1), 16777218.0f);
  float f = 16777216.0f;
  f += 1.0f;
  f += 1.0f;
  EXPECT_EQ(f, 16777216.0f);
  // A sum's partial sums are 4-byte values: 16777216 + 1 + 1 over set 1
  // stays 16777216.
  reset_coefficient_tables();
  tables({3, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  C1::C00037(1, 1) = 0.0f;
  C1::C00012(1, 1, 1) = 16777216.0f;
  C1::C00012(1, 1, 2) = 1.0f;
  C1::C00012(1, 1, 3) = 1.0f;
  C1::C00013(1, 1) = 0.0f;
  S00010(current_set_tables(), 'y', err);
  EXPECT_EQ(C1::C00039(1, 1), 16777216.0f);
}

// Empty sets: loops over them store nothing, sums over them give 0.
TEST_F(FormulaTest, EmptySetsStoreNothingAndSumToZero) {
  // Set 4 empty, and with it its subsets' small sets 2 and 6.
  tables({2, 0, 3, 0, 2, 0, 1, 1, 1, 1});
  fill_all(5.0f);
  SweepContext ctx;
  crafted("M00002", group02_steps(), ctx, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  for (int32_t r = 1; r <= 2; ++r) {
    for (int32_t j = 1; j <= 2; ++j) EXPECT_EQ(C1::C00036(j, r), 0.0f);  // S00006 over set 5
    EXPECT_EQ(C1::C00036(3, r), 5.0f);    // reached by no relation
    EXPECT_EQ(C1::C00041(r), 0.0f);       // PRIVEXP: sum over set 2
    EXPECT_EQ(C1::C00044(r), 5.0f);       // INCOME = SAVE + 0
    EXPECT_EQ(C1::C00039(1, r), 0.0f);    // VOM(MAP(6,1)) = VOA(MAP(6,1)) = 0
    EXPECT_EQ(C1::C00025(r), 5.0f);       // neither PRELST nor FRSTST
  }
  EXPECT_EQ(C1::C00035.size(), 0);
  EXPECT_EQ(g_calls, 33);
}

// An executor statement without the executor's words is an internal
// error: the rest of the group is not done.
TEST_F(FormulaTest, AnExecutorStatementWithoutAStatementRunEndsTheGroup) {
  tables(kSmall);
  fill_all(5.0f);
  SweepContext ctx;
  ctx.FRSTST = true;
  M00002(ctx, err);
  EXPECT_EQ(err.trimmed(), "E-No statement run");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: M00002)"));
  EXPECT_EQ(C1::C00025(1), 1.0f);  // before the reads
  EXPECT_EQ(C1::C00035(1, 1, 1), 5.0f);
  EXPECT_EQ(C1::C00024(1), 5.0f);
}

// The map reservations: an empty small set takes no entries but SSMP is
// still made one longer; reserved room is kept; no reservation outside the
// preliminary sweep.
TEST_F(FormulaTest, MapReservationsOfTheFirstSweepOnly) {
  ASSERT_EQ(JVINC6::DSSMP, 64);
  JVINC5::SSZ(5) = 3;
  JVINC5::SSZ(4) = 0;
  JVINC5::SSZ(2) = 2;
  for (int32_t s = 1; s <= 10; ++s) JVINC5::SSMPST(s) = 0;
  SweepContext ctx;
  ctx.PRELST = true;
  ctx.NSSMP = 64;  // SSMP full
  ASSERT_TRUE(reserve_subset_map(ctx, 1, 5, err)) << err.trimmed() << out;
  EXPECT_EQ(JVINC5::SSMPST(1), 65);
  EXPECT_EQ(ctx.NSSMP, 67);
  EXPECT_GE(JVINC6::DSSMP, 67);
  JVINC6::SSMP(65) = 9;
  ASSERT_TRUE(reserve_subset_map(ctx, 2, 4, err));
  EXPECT_EQ(JVINC5::SSMPST(2), 68);
  EXPECT_EQ(ctx.NSSMP, 67);
  EXPECT_GE(JVINC6::DSSMP, 68);
  ASSERT_TRUE(reserve_subset_map(ctx, 3, 2, err));
  EXPECT_EQ(JVINC5::SSMPST(3), 68);  // the same place as the empty one
  EXPECT_EQ(ctx.NSSMP, 69);
  EXPECT_GE(JVINC6::DSSMP, 69);
  EXPECT_EQ(JVINC6::SSMP(65), 9);    // contents kept
  // Again: nothing moves.
  ASSERT_TRUE(reserve_subset_map(ctx, 1, 5, err));
  EXPECT_EQ(JVINC5::SSMPST(1), 65);
  EXPECT_EQ(ctx.NSSMP, 69);
  ctx.PRELST = false;
  ASSERT_TRUE(reserve_subset_map(ctx, 4, 2, err));
  EXPECT_EQ(JVINC5::SSMPST(4), 0);
  EXPECT_EQ(ctx.NSSMP, 69);
  EXPECT_EQ(err.trimmed(), "");
}

TEST(FormulaTable, GroupTwoStatementsAreThoseOfTheModel) {
  const auto steps = group02_steps();
  std::vector<FormulaRow> got;
  int32_t executors = 0, zerodivides = 0;
  for (const GroupStep& s : steps) {
    if (s.kind == GroupStep::executor) {
      executors += s.count;
      EXPECT_EQ(got.size(), 2u);  // after URATIO and POPRATIO
      continue;
    }
    if (s.kind == GroupStep::zerodivide) {
      ++zerodivides;
      EXPECT_EQ(s.value, 0.0f);
      continue;
    }
    EXPECT_EQ(s.dividing, nullptr);
    ASSERT_NE(s.plain, nullptr);
    got.push_back({s.routine, s.statement, s.coefficient, s.name, s.kind == GroupStep::initial});
    EXPECT_EQ(std::string(catalogue::coefficients()[static_cast<size_t>(s.coefficient - 1)].name), s.name);
  }
  EXPECT_EQ(executors, 33);
  EXPECT_EQ(zerodivides, 1);
  ASSERT_EQ(got.size(), std::size(kGroup2));
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_STREQ(got[k].routine, kGroup2[k].routine);
    EXPECT_EQ(got[k].statement, kGroup2[k].statement);
    EXPECT_EQ(got[k].coefficient, kGroup2[k].coefficient);
    EXPECT_STREQ(got[k].name, kGroup2[k].name);
    EXPECT_EQ(got[k].initial, kGroup2[k].initial) << k;
  }
}

}  // namespace
}  // namespace qm::modeltest
