// The checks around every formula routine, the current set tables that
// the formula routines read, and the walk over a statement group's table.
#include "model/arithmetic_errors.hpp"
#include "data/data_units.hpp"
#include "data/statement_executor.hpp"
#include "includes/statement_adapter.hpp"
#include "model/formulas/sweep.hpp"
#include "model/shared_tables.hpp"
#include "runctl/arithmetic_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

// " <what> calculating formula for coefficient "<coef>"", coef without
// trailing blanks, built in place (no allocation on this path).
struct Location {
  // With "before", the fixed text takes 46 of the 96 places, so a coefficient name of up to 50
  // characters fits whole. Anything longer is cut by put.
  char buf[96];
  int32_t n = 0;
  void put(CChr s) {
    // CChr positions count from 1 while buf counts from 0. Characters past the 96th are dropped.
    for (int32_t i = 1; i <= s.len() && n < 96; ++i) buf[n++] = s.at(i);
  }
  Location(CChr what, CChr coef) {
    put(" ");
    put(what);
    put(" calculating formula for coefficient \"");
    put(CChr(coef.data(), coef.len_trim()));
    put("\"");
  }
  // buf has no terminator, so n must go with it. A Location made inside a KQAPRW call lives until
  // that call returns.
  CChr text() const { return CChr(buf, n); }
};

}  // namespace

// Takes the run's data unit when there is one and the context's own otherwise. The two functions
// below make the same test, so unit, file and version come from one source.
int32_t read_unit(const SweepContext& ctx) {
  return ctx.run != nullptr && ctx.run->du != nullptr ? ctx.run->du->RDUN : ctx.dataunit;
}

// Returns a reference, so a callee that stores through it updates the run's unit or ctx itself.
int32_t& read_unit_file(SweepContext& ctx) {
  return ctx.run != nullptr && ctx.run->du != nullptr ? ctx.run->du->LFNORD : ctx.lfno;
}

int32_t& read_unit_version(SweepContext& ctx) {
  return ctx.run != nullptr && ctx.run->du != nullptr ? ctx.run->du->LFVORD : ctx.lfver;
}

// run_group calls this afresh for each formula, so sizes and maps set up by M00001 are picked up.
// The const element types keep formulas from writing the tables.
generated::SetTables current_set_tables() {
  generated::SetTables t;
  t.mmnst = JVINC5::MMNST;
  t.ssz = Arr<const int32_t>(JVINC5::SSZ.data(), JVINC5::SSZ.shape());
  t.mmnss = JVINC5::MMNSS;
  t.ssios = Arr<const int32_t>(JVINC5::SSIOS.data(), JVINC5::SSIOS.shape());
  t.stist = Arr<const int32_t>(JVINC5::STIST.data(), JVINC5::STIST.shape());
  t.ssmpst = Arr<const int32_t>(JVINC5::SSMPST.data(), JVINC5::SSMPST.shape());
  t.dssmp = JVINC6::DSSMP;
  t.ssmp = Arr<const int32_t>(JVINC6::SSMP.data(), JVINC6::SSMP.shape());
  return t;
}

// False means either an error or a formula switched off by 'n'. The caller returns in both cases,
// and run_group tells them apart by testing err.
bool formula_begin(CChr routine, CChr coef, char flag, Chr err) {
  KQAPRW(Location("before", coef).text(), " ", err);
  if (failed(err, routine)) return false;
  return flag != 'n';
}

void formula_end(CChr routine, CChr coef, int32_t code, Chr err) {
  if (code != 0) {
    // A nonzero code is reported through ZVIER and the closing arithmetic check is skipped.
    ZVIER("fm", code, err);
    PERET(routine);
    return;
  }
  KQAPRW(Location("while", coef).text(), " ", err);
  if (failed(err, routine)) return;
}

void formula_end_dividing(CChr routine, CChr coef, int32_t code, bool echo, int32_t nzero,
                          float dfzbz, int32_t nnonzero, float dfnbz, Chr err) {
  // The count of default divisions is reported only when echo is on and the loop ended with code
  // 0.
  if (code == 0 && echo) ZPEDZ(nzero, dfzbz, nnonzero, dfnbz, err);
  if (failed(err, routine)) return;
  formula_end(routine, coef, code, err);
}


void run_group(CChr group, std::span<const GroupStep> steps, SweepContext& ctx, Chr err) {
  for (const GroupStep& s : steps) {
    switch (s.kind) {
      case GroupStep::initial:
        // An initial formula runs only when FRSTST or PRELST is set. This break leaves the switch,
        // so the walk goes on to the next step.
        if (!ctx.FRSTST && !ctx.PRELST) break;
        [[fallthrough]];
      case GroupStep::formula: {
        const char flag = JVINC5::DOIG(s.statement).first();
        if (flag == 'y' && ctx.ECHOST) {
          KQTO1(" Formula for '%t'", s.name, 0, err);
          if (failed(err, group)) return;
        }
        // Table rows for dividing routines hold nullptr in the plain slot, so a null dividing
        // pointer means plain must be set.
        if (s.dividing != nullptr)
          s.dividing(current_set_tables(), ctx.ECHOST, flag, ctx.DFZBZ, ctx.DFNBZ, err);
        else
          s.plain(current_set_tables(), flag, err);
        if (failed(err, group)) return;
        break;
      }
      case GroupStep::executor:
        // Must come before the loop, which dereferences ctx.run.
        if (ctx.run == nullptr) {
          internal_error("E-No statement run", group, err);
          return;
        }
        for (int32_t k = 1; k <= s.count; ++k) {
          SSSCRS("zv", 1, ctx.AXSUN, ctx.KS1MS1, *ctx.run, err);
          if (failed(err, group)) return;
        }
        break;
      case GroupStep::zerodivide:
        // Stays in ctx after this group, which is how group 3 divides with the value set in group
        // 2.
        ctx.DFZBZ = s.value;
        break;
    }
  }
}

}  // namespace qm
