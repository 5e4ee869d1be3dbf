// The closure point's layout of the condensed system over the model's own
// tables and the instance's set sizes, and the two information files: in
// memory against the closure tests' golden files, and written by the
// program in a check run that asks for them.
#include "driver/condensed_system.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_files.hpp"
#include "data_files.hpp"
#include "file_output.hpp"
#include "files/unit_pool.hpp"
#include "model/catalogue.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "run_process.hpp"
#include "runctl/core_test_support.hpp"
#include "synthetic_data.hpp"

namespace qm {
namespace {

using drivertest::contains;
namespace inst = instance;

// The section that VNCSVI adds to both files of the instance: the seven
// substituted variables 83 to 89, the same in every case of the tiny sizes.
const char* const kTinyNcVariables =
    "#NCVARIABLES\n"
    "    7\n"
    "   83 v083                     4     2 svariable v083\n"
    "    2    1\n"
    "   84 v084                     4     2 svariable v084\n"
    "    2    1\n"
    "   85 v085                     8     3 svariable v085\n"
    "    2    1    1\n"
    "   86 v086                    12     3 svariable v086\n"
    "    2    5    1\n"
    "   87 v087                    12     3 svariable v087\n"
    "    2    5    1\n"
    "   88 v088                    12     3 svariable v088\n"
    "    6    5    1\n"
    "   89 v089                     2     1 svariable v089\n"
    "    1\n";

std::string golden(const std::string& name) {
  return testsupport::slurp(std::string(QM_SOURCE_DIR) + "/tests/closure/golden/" + name);
}

// The model's variable and equation tables, from the program's catalogue
// as the Auxiliary Table file holds them.
void fill_tables(ModelTables& t) {
  const auto& vars = catalogue::variables();
  VariableTables& vc = t.vc;
  vc.NUMVC = static_cast<int32_t>(vars.size());
  vc.NVSTN = 0;
  for (int32_t v = 1; v <= vc.NUMVC; ++v) {
    const catalogue::Variable& x = vars[static_cast<size_t>(v - 1)];
    vc.VCNM(v).assign(x.name);
    vc.VCST(v).at(1) = x.status;
    vc.VCLB(v).assign(std::string("variable ") + x.name);
    vc.VNIN(v) = static_cast<int32_t>(x.sets.size());
    vc.VSTNST(v) = vc.NVSTN + 1;
    for (int32_t s : x.sets) vc.VSTN(++vc.NVSTN) = s;
  }
  int32_t k = 0;
  for (const catalogue::Variable& x : vars)
    if (x.status == 'c' || x.status == 'b') vc.BVTP(++k).at(1) = x.type;
  const auto& eqs = catalogue::equations();
  EquationTables& e = t.eq;
  e.NUMEQ = static_cast<int32_t>(eqs.size());
  e.NESTN = 0;
  for (int32_t q = 1; q <= e.NUMEQ; ++q) {
    const catalogue::Equation& x = eqs[static_cast<size_t>(q - 1)];
    e.EQNM(q).assign(x.name);
    e.EQST(q).at(1) = x.status;
    e.ENIN(q) = static_cast<int32_t>(x.sets.size());
    e.ESTNST(q) = e.NESTN + 1;
    for (int32_t s : x.sets) e.ESTN(++e.NESTN) = s;
  }
}

class CondensedLayout : public ::testing::Test {
protected:
  void SetUp() override { fill_tables(tables); }
  void TearDown() override {
    reset_simulation_tables();
    reset_shared_tables();
  }
  // The shared set and subset tables of a case, every set with its
  // element names known.
  void use_case(const std::string& name) {
    inst::CaseDef c;
    ASSERT_TRUE(inst::preset_case(name, c));
    ASSERT_EQ(inst::generate(c, db), "");
    reset_shared_tables();
    const auto& sets = catalogue::sets();
    const int32_t n = static_cast<int32_t>(sets.size());
    ALLST("p", n, err);
    ALLSS("p", static_cast<int32_t>(catalogue::subsets().size()), err);
    int32_t names = 0;
    for (int32_t s = 1; s <= n; ++s) names += db.size[static_cast<size_t>(s)];
    ALLEL("p", names, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    JVINC5::NUMST = n;
    int32_t at = 0;
    for (int32_t s = 1; s <= n; ++s) {
      JVINC5::STNM(s).assign(sets[static_cast<size_t>(s - 1)].name);
      JVINC5::STLB(s).assign(sets[static_cast<size_t>(s - 1)].label);
      JVINC5::STELST(s).assign("k");
      JVINC5::SSZ(s) = db.size[static_cast<size_t>(s)];
      JVINC5::ELAD(s) = at + 1;
      for (const std::string& e : db.names[static_cast<size_t>(s)]) JVINC3::STEL(++at).assign(e);
    }
    JVINC5::NUMSS = static_cast<int32_t>(catalogue::subsets().size());
    for (int32_t k = 1; k <= JVINC5::NUMSS; ++k) {
      JVINC5::SSLTSN(k) = catalogue::subsets()[static_cast<size_t>(k - 1)].small;
      JVINC5::SSBGSN(k) = catalogue::subsets()[static_cast<size_t>(k - 1)].big;
    }
  }

  ModelTables tables;
  CondensedSystem c;
  inst::DataBase db;
  ErrText err;
  coretest::Screen screen;
  drivertest::Workdir w;
};

// The columns are the components of the condensed variables, the rows
// those of the condensed equations (the standard closure's counts); the
// offsets leave out every variable and equation of another status, whose
// sizes are kept all the same.
TEST_F(CondensedLayout, ColumnsAndRowsOfTheInstanceCases) {
  struct Case {
    const char* name;
    int32_t cols, rows;
  };
  for (const Case& k : {Case{"tiny", 304, 197}, Case{"shape", 1128, 605}}) {
    SCOPED_TRACE(k.name);
    use_case(k.name);
    JVINC5::MMNCOL = k.cols;
    JVINC5::MMNROW = k.rows;
    lay_out_condensed_system(tables, c, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_TRUE(c.laid_out);
    EXPECT_EQ(c.NCOL, k.cols);
    EXPECT_EQ(c.NROW, k.rows);
    EXPECT_EQ(c.NCVC, 88);
    int64_t cols = 0, at = 0, list = 0;
    for (int32_t v = 1; v <= tables.vc.NUMVC; ++v) {
      int64_t n = 1;
      for (int32_t a = 1; a <= tables.vc.VNIN(v); ++a) n *= JVINC5::SSZ(tables.vc.VSTN(list + a));
      list += tables.vc.VNIN(v);
      EXPECT_EQ(c.VCSIZE(v), n) << v;
      EXPECT_EQ(c.VCOFF(v), cols) << v;
      if (tables.vc.VCST(v).first() == 'c') {
        cols += n;
        ++at;
        EXPECT_EQ(c.CVNM(at).trimmed(), tables.vc.VCNM(v).trimmed());
        EXPECT_EQ(c.CVSIZE(at), n);
      }
    }
    EXPECT_EQ(cols, k.cols);
    int64_t rows = 0;
    for (int32_t q = 1; q <= tables.eq.NUMEQ; ++q) {
      EXPECT_EQ(c.EQROFF(q), rows) << q;
      if (tables.eq.EQST(q).first() == 'c') rows += c.EQSIZE(q);
    }
    EXPECT_EQ(rows, k.rows);
  }
}

// One column or one row short: both capacities are reported and the
// layout fails; it is not marked as made.
TEST_F(CondensedLayout, ASystemThatDoesNotFitIsRefused) {
  use_case("tiny");
  for (const auto& [mmncol, mmnrow] : {std::pair{303, 197}, std::pair{304, 196}}) {
    JVINC5::MMNCOL = mmncol;
    JVINC5::MMNROW = mmnrow;
    err.blank_out();
    lay_out_condensed_system(tables, c, err);
    EXPECT_EQ(err.trimmed(), "E-At least one of MMNROW,MMNCOL is too small");
    EXPECT_FALSE(c.laid_out);
    EXPECT_TRUE(contains(screen.out, "(Parameter problem with '")) << screen.out;
  }
}

// With every set's elements known, the Set/Variable Information file holds
// what the closure tests' golden file holds, then the substituted
// variables; a file asked for before the layout is an internal error.
TEST_F(CondensedLayout, TheSetVariableInformationFileOfTheTinyCase) {
  use_case("tiny");
  const std::string name = (w.path() / "tiny.svi").string();
  write_information_file("svi", name, tables, c, InformationClosure{}, err);
  EXPECT_EQ(err.trimmed(), "E-Condensed system not laid out");
  err.blank_out();
  JVINC5::MMNCOL = 304;
  JVINC5::MMNROW = 197;
  lay_out_condensed_system(tables, c, err);
  write_information_file("svi", name, tables, c, InformationClosure{}, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(testsupport::slurp(name), golden("tiny-svi.txt") + kTinyNcVariables);
  EXPECT_TRUE(contains(screen.out, "Set/Variable Information file is")) << screen.out;
}

// The standard closure of the instance, as the simulation Command file
// states it.
std::string standard_closure() {
  const std::string sim = inst::simulation_command_file("tiny", "", "x");
  const size_t at = sim.find("\nexogenous ");
  const size_t end = sim.find("rest endogenous ;", at);
  return sim.substr(at + 1, end + 18 - at - 1);
}

// A check run that asks for both files: the closure statements make the
// run set up its closure, so both are written, in the run's order.  The
// files are the golden files as the run writes its sets, then the
// substituted variables (the run's sets with the element names it read
// from SETDEFS).  Without closure statements only the
// Set/Variable Information file is written.
TEST(InformationFilesRun, ACheckRunWritesBothFilesOfTheTinyCase) {
  drivertest::Workdir w;
  const std::string files =
      "SVI file = tiny.svi ;\nclosure information file = tiny.cli ;\nNEQ = yes ;\n";
  w.write("both.cmf", drivertest::no_simulation_cmf(files + standard_closure()));
  const drivertest::Result r = drivertest::run(w, {"-cmf", "both.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "  (The program has completed without error.)\n")) << r.out;
  const size_t svi = r.out.find("(Set/Variable Information file is 'tiny.svi'.)");
  const size_t closure = r.out.find("(Completed specifying a closure.)");
  const size_t cli = r.out.find("(Closure Information file is 'tiny.cli'.)");
  ASSERT_NE(svi, std::string::npos) << r.out;
  ASSERT_NE(closure, std::string::npos) << r.out;
  ASSERT_NE(cli, std::string::npos) << r.out;
  EXPECT_LT(svi, closure);
  EXPECT_LT(closure, cli);
  EXPECT_EQ(w.read("tiny.svi"), golden("tiny-svi.txt") + kTinyNcVariables);
  EXPECT_EQ(w.read("tiny.cli"), golden("tiny-cli.txt") + kTinyNcVariables);

  drivertest::Workdir w2;
  w2.write("svi.cmf", drivertest::no_simulation_cmf(files));
  const drivertest::Result r2 = drivertest::run(w2, {"-cmf", "svi.cmf"});
  ASSERT_EQ(r2.status, 0) << r2.out;
  EXPECT_EQ(w2.read("tiny.svi"), w.read("tiny.svi"));
  EXPECT_FALSE(w2.has("tiny.cli"));
  EXPECT_FALSE(contains(r2.out, "Completed specifying a closure")) << r2.out;
}

}  // namespace
}  // namespace qm
