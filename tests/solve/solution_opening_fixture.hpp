// What the step solve needs to write the Solution file's opening blocks at
// the very first solve of a run: one condensed variable "x" of n
// components, all endogenous and none shocked, three small sets, the
// Command file "step.cmf" in the Command-file store (its verbal
// description) and a new Solution file "step.sl4" in the current
// directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../output/set_tables_fixture.hpp"
#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "output/solution_setup.hpp"
#include "output/verbal_description.hpp"
#include "runctl/run_control.hpp"
#include "solve/step_solve.hpp"
#include "support/record_reads.hpp"

namespace qm::solvetest {

struct SolutionOpeningFixture {
  CharArray names{15, {1}}, status{1, {1}}, labels{80, {1}}, rnames{15, {1}}, needed{1, {1}};
  CharArray stlb{80, {3}};
  int32_t sizes[1] = {0}, narg[1] = {1}, args[1] = {1};
  int32_t rsizes[1] = {}, rnarg[1] = {}, dbv[175] = {}, rexo[1] = {}, rendo[1] = {}, rshk[1] = {};
  int32_t exo[1] = {0}, endo[1] = {0}, shk[1] = {0}, lists[10] = {};
  float shock[10] = {};
  int32_t cumc[1] = {}, cuml[10] = {}, xacc[1] = {}, xacl[10] = {};
  int32_t steps[1] = {1};
  ModelVariables vars;
  ReportedVariables rep;
  ClosureAndShocks cl;
  RetainedChoices keep;
  SolutionSetupRun run;
  outtest::Tables sets;
  int32_t cmf_unit = 0;

  static void clear_store() {
    KQCM::CMCH.deallocate();
    KQCM::CMST.deallocate();
    KQCM::CMEN.deallocate();
    KQCM::NCM = 0;
    KQCM::MMCM = 0;
    KQCM::MMCMCH = 0;
  }

  // The tables of a variable of n components; the Command file read into
  // the store; the Solution file opened; a run that has written nothing.
  void prepare(int32_t n, StepSolveArgs& s) {
    release();
    reset_solution_setup_state();
    VERBAL_DESCRIPTION::reset();
    names(1).assign("x");
    status(1).assign("c");
    labels(1).assign("the step test variable");
    sizes[0] = n;
    endo[0] = n;
    vars.nvar = 1;
    vars.names = &names;
    vars.sizes = Arr<const int32_t>(sizes, 1);
    vars.status = &status;
    vars.narg = Arr<const int32_t>(narg, 1);
    vars.mmarg = 1;
    vars.args = Arr<const int32_t>(args, 1);
    vars.labels = &labels;
    rep.mmrep = 1;
    rep.names = &rnames;
    rep.sizes = Arr<int32_t>(rsizes, 1);
    rep.narg = Arr<int32_t>(rnarg, 1);
    rep.DBVCSN = Arr<int32_t>(dbv, 175);
    rep.exo = Arr<int32_t>(rexo, 1);
    rep.endo = Arr<int32_t>(rendo, 1);
    rep.shk = Arr<int32_t>(rshk, 1);
    cl.exo = Arr<const int32_t>(exo, 1);
    cl.endo = Arr<const int32_t>(endo, 1);
    cl.shk = Arr<const int32_t>(shk, 1);
    cl.MMLIST = 10;
    cl.EXLST = Arr<const int32_t>(lists, 10);
    cl.ENDLST = Arr<const int32_t>(lists, 10);
    cl.SHLST = Arr<const int32_t>(lists, 10);
    cl.MMSHK = 10;
    cl.SHOCK = Arr<float>(shock, 10);
    keep.cum = {Arr<int32_t>(cumc, 1), 0, Arr<int32_t>(cuml, 10)};
    keep.xac = {Arr<int32_t>(xacc, 1), 0, Arr<int32_t>(xacl, 10)};
    run.method = {"euler ", 1, steps, 1, false};
    run.modelname = "TINY";
    run.identifier = "step test";
    run.sets = &sets.t;
    for (int32_t i = 1; i <= 3; ++i) stlb(i).assign("a set");
    run.STLB = &stlb;
    run.U = -1.0f;  // ZVSIM gives it the run's threshold
    load_cmf();
    ErrText e;
    KQUNIT("new", run.slnunit, e);
    bool ok = false;
    OPFLPN(run.slnunit, "step.sl4", "new", "unformatted", ok, e);
    ASSERT_TRUE(ok && !isfatal(e)) << e.trimmed();
    s.sln = {&run, &vars, &rep, &cl, &keep, &needed};
  }

  void load_cmf() {
    {
      FILE* f = std::fopen("step.cmf", "w");
      ASSERT_NE(f, nullptr);
      std::fputs("verbal description = a step of the solve tests ;\n", f);
      std::fclose(f);
    }
    ErrText e;
    KQUNIT("new", cmf_unit, e);
    bool ok = false;
    OPFLPN(cmf_unit, "step.cmf", "old", "formatted", ok, e);
    ASSERT_TRUE(ok);
    KQALCM("p", 1, 1, e);
    ZVRCMF(cmf_unit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, true, ZVDEBG::kSize,
           ZVDEBG::table(), e);
    ASSERT_FALSE(isfatal(e)) << e.trimmed();
    KQALCM("d", KQCM::NCM, KQCM::CMST(1), e);
    ZVRCMF(cmf_unit, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM",
           KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, false, ZVDEBG::kSize,
           ZVDEBG::table(), e);
    ASSERT_FALSE(isfatal(e)) << e.trimmed();
    KQSCMF(true);
  }

  // The 4-byte header records of the Solution file written so far, and the
  // record after "UVAL" (tag and threshold).
  std::vector<std::string> headers(float* U = nullptr) {
    std::vector<std::string> h;
    if (run.slnunit == 0) return h;
    unitio::close(run.slnunit);
    int32_t u = 0;
    ErrText e;
    KQUNIT("new", u, e);
    EXPECT_EQ(records::open(u, "step.sl4", unitio::Access::read), 0);
    const std::vector<std::string> r = testsupport::remaining_records(u);
    for (size_t k = 0; k < r.size(); ++k) {
      if (r[k].size() == 4 && r[k] != "    ") h.push_back(r[k]);
      if (r[k] == "UVAL" && U != nullptr && k + 1 < r.size() && r[k + 1].size() == 8)
        std::memcpy(U, r[k + 1].data() + 4, 4);
    }
    unitio::close(u);
    KQUNIT("end", u, e);
    KQUNIT("end", run.slnunit, e);
    run.slnunit = 0;
    return h;
  }

  void release() {
    ErrText e;
    for (int32_t* u : {&run.slnunit, &cmf_unit}) {
      if (*u == 0) continue;
      if (unitio::connected(*u)) unitio::close(*u);
      KQUNIT("end", *u, e);
      *u = 0;
    }
    clear_store();
    KQSCMF(false);
    reset_solution_setup_state();
    VERBAL_DESCRIPTION::reset();
  }
  ~SolutionOpeningFixture() { release(); }
};

}  // namespace qm::solvetest
