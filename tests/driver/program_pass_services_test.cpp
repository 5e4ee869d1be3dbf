// The program's services of a pass: the accumulation of a column over the
// result tables of the run, and the services that wait for their tables.
#include <gtest/gtest.h>

#include <vector>

#include "cmdfile/run_options.hpp"
#include "driver/program_pass_services.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/core_test_support.hpp"

namespace qm {
namespace {

// One reported change variable "x" of 2 components (status "c"), its
// results in SIMRES.
struct ProgramServices : ::testing::Test {
  coretest::StartedRun started;
  ErrText err;
  CharArray vcst{1, {Dim(1)}}, names{15, {Dim(1)}}, bvtp{1, {Dim(1)}}, stelst{1, {Dim(1)}},
      stel{12, {Dim(2)}};
  std::vector<int32_t> vnin{1}, vstn{1}, ssz{2}, szub{2}, sizes{2};
  std::vector<float> simres{3, 4};
  ResultNames rn;
  ColumnTables tables;
  ProgramPassServices svc;
  RunState s;
  PassWords w;

  void SetUp() override {
    vcst(1).assign("c");
    names(1).assign("x");
    bvtp(1).assign("c");
    stelst(1).assign("k");
    rn = ResultNames{1, 1, &names, vnin.data(), 1, vstn.data(), 1, &stelst, ssz.data(), 2, &stel};
    tables.vars = PassVariables{1, &vcst, vnin.data(), 1, vstn.data(), 1, ssz.data(), szub.data()};
    tables.DSMRES = 2;
    tables.SIMRES = simres.data();
    tables.sizes = Arr<const int32_t>(sizes.data(), 1);
    tables.BVTP = &bvtp;
    tables.names = &rn;
    using namespace JVINC5;
    MBNCOL = 2;
    FULSOL.allocate({Dim(2)});
    MSTSOL.allocate({Dim(2), Dim(1), Dim(3)});
    LSTSOL.allocate({Dim(2), Dim(1)});
    MVMAXC.allocate({Dim(2)});
    MVMEAC.allocate({Dim(2)});
    MVSINT.allocate({Dim(2)});
    MVXTPC.allocate(1, {Dim(2)});
    s.METHOD = "euler";
    s.KMSTSL = s.KSINTA = s.ISTEP = s.KSTEPA = 1;
    s.NSTPA = 2;
    s.SILEN = 0.5;
  }
  void TearDown() override {
    using namespace JVINC5;
    FULSOL.deallocate();
    MSTSOL.deallocate();
    LSTSOL.deallocate();
    MVMAXC.deallocate();
    MVMEAC.deallocate();
    MVSINT.deallocate();
    MVXTPC.deallocate();
    MBNCOL = ZPCOL = 0;
  }
  void column() {
    svc.pack(1, s, w, err);
    svc.change_record(s, w, err);
    svc.accumulate(1, s, w, err);
  }
};

TEST_F(ProgramServices, ColumnAccumulatesIntoTheMultiStepSolution) {
  svc.columns = &tables;
  JVINC5::ZPCOL = 2;  // as the step solution of the column (ZVPBU) leaves it
  column();
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(JVINC5::ZPCOL, 2);
  EXPECT_EQ(JVINC5::MSTSOL(1, 1, 1), 3.0f);
  EXPECT_EQ(JVINC5::MVMAXC(2), 16.0f);  // |4 / 0.25|
  simres = {1, 2};
  s.ISTEP = s.KSTEPA = 2;
  column();
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(JVINC5::MSTSOL(1, 1, 1), 4.0f);
  EXPECT_EQ(JVINC5::MSTSOL(2, 1, 1), 6.0f);
}

TEST_F(ProgramServices, WithoutTheirTablesTheServicesDoNothing) {
  s.DOSIM = false;  // no solve is due (a simulation is the test below)
  JVINC5::MSTSOL(1, 1, 1) = -7.0f;
  svc.column_solution(1, s, w, err);
  column();
  svc.organise_and_solve(s, w, err);
  svc.equation_group(1, s, w, err);
  svc.reallocate_store(s, w, err);
  EXPECT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(JVINC5::MSTSOL(1, 1, 1), -7.0f);
  EXPECT_EQ(JVINC5::ZPCOL, 0);
}

// A simulation whose step-solve tables were never joined would solve
// nothing: it stops as a fault of the program rather than going on.
TEST_F(ProgramServices, ASimulationWithoutItsStepSolveStopsWithAnInternalError) {
  s.DOSIM = true;
  svc.organise_and_solve(s, w, err);
  EXPECT_EQ(err.str().substr(0, 23), "E-Step solve not set up");
  EXPECT_TRUE(s.OWNERR);
}

}  // namespace
}  // namespace qm
