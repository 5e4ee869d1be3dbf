// ZVCLOS and ZVEN (see the header).
#include "closure/environment_choice.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "closure/closure_driver.hpp"
#include "closure/complementarity_setup.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "files/file_names.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/subset_walk.hpp"
#include "solve/environment_lu_saving.hpp"

namespace qm {
namespace {

// A read-only view of the same storage with the same bounds, for passing the result arrays to
// FXESV.
template <class T>
Arr<const T> cv(Arr<T> a) {
  return Arr<const T>(a.data(), a.shape());
}

// The next statement not yet taken that begins with keys, taken; 0 none.
int32_t take(CChr keys, Chr err) {
  int32_t num = 0;
  // A taken statement is marked by a negative start in CMST, which give_back turns positive again.
  // Until then the search passes over it.
  CMGNCK(keys, num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, err);
  return num;
}

// Only a negative start is changed, so giving back a statement that is not taken does nothing.
void give_back(int32_t num) {
  if (num > 0 && KQCM::CMST(num) < 0) KQCM::CMST(num) = -KQCM::CMST(num);
}

// Whether the statement holds "rate%" (any case) from its fifth character.
bool holds_rate(int32_t num) {
  // ZVCLOS calls this while the statement is still taken, so the sign has to come off the start
  // position first.
  const int32_t s = KQCM::CMST(num) < 0 ? -KQCM::CMST(num) : KQCM::CMST(num);
  const int32_t e = KQCM::CMEN(num);
  for (int32_t i = s + 4; i <= e; ++i) {
    if (KQCM::CMCH(i) != '%' || i - 4 < s) continue;
    std::string w;
    // The cast matters: std::tolower is undefined for a negative char value.
    for (int32_t j = i - 4; j < i; ++j)
      w += static_cast<char>(std::tolower(static_cast<unsigned char>(KQCM::CMCH(j))));
    if (w == "rate") return true;
  }
  return false;
}

}  // namespace

// Searches by taking statements and giving them back, so that the store ends as it began and later
// readers still find them. The flags build on each other: without a closure the shock statements
// are not looked at, and a levels statement settles both other flags at once.
void ZVCLOS(bool& closure, bool& shocks, bool& levels, Chr err) {
  constexpr const char* kWho = "ZVCLOS";
  closure = false;
  shocks = false;
  levels = false;
  // "use" carries a closure only for an Environment or LU file: a lone "use
  // equations file" or "use bcv file" would make the run set up a closure
  // it has no statements for.
  static const char* const kClosure[] = {"exogenous", "endogenous", "modify", "rest", "swap",
                                         "use environment file", "use lu file", "take"};
  for (const char* key : kClosure) {
    const int32_t num = take(key, err);
    if (failed(err, kWho)) return;
    if (num != 0) {
      give_back(num);
      closure = true;
      break;
    }
  }
  if (!closure) return;
  for (const char* key : {"final_level", "change", "percent_change"}) {
    const int32_t num = take(key, err);
    if (failed(err, kWho)) return;
    if (num != 0) {
      give_back(num);
      levels = true;
      shocks = true;
      return;
    }
  }
  // Shock statements stay taken until the search ends. Given back at once, the same one would be
  // found again and the loop would not end.
  std::vector<int32_t> taken;
  for (;;) {
    const int32_t num = take("shock", err);
    // Leaves the loop instead of returning, so that the statements taken so far are given back
    // before the error goes up.
    if (isfatal(err)) break;
    if (num == 0) break;
    taken.push_back(num);
    if (holds_rate(num)) {
      // Only levels is set here; shocks follows in the last loop, which finds the same statement
      // again once it is given back.
      levels = true;
      break;
    }
  }
  for (int32_t num : taken) give_back(num);
  if (failed(err, kWho)) return;
  for (const char* key : {"shock", "ashock"}) {
    const int32_t num = take(key, err);
    if (failed(err, kWho)) return;
    if (num != 0) {
      give_back(num);
      shocks = true;
      return;
    }
  }
}

// The order matters: the condensed tables are built first because ENINI works on them, ENINI must
// settle the closure before FXESV can save it, and FXUSP needs to know whether an old LU file is
// in use. Each error returns at once, leaving the results set so far in out.
void ZVEN(const EnvironmentInputs& in, EnvironmentResults& out, Chr err) {
  constexpr const char* kWho = "ZVEN ";
  if (!eq(in.caller, "zv") && !eq(in.caller, "jv")) {
    internal_error("E-Unexpected CALLER: " + CChr(in.caller).str(), kWho, err);
    return;
  }
  Text<20> slnsuf, envsuf, lusuf;
  int32_t ls = 0, le = 0, ll = 0;
  KQSUF("sln", slnsuf, ls, err);
  if (failed(err, kWho)) return;
  KQSUF("env", envsuf, le, err);
  if (failed(err, kWho)) return;
  KQSUF("lu", lusuf, ll, err);
  if (failed(err, kWho)) return;

  // The condensed argument tables.
  int32_t at = 0, nc = 0;
  out.ncargsets = 0;
  for (int32_t v = 1; v <= in.NMVAR; ++v) {
    const int32_t n = in.mvnargs(v);
    // With statuses c, b, c and argument counts 2, 1, 1, cnargs becomes 2, 1 and cargsets takes
    // entries 1, 2 and 4 of mvargsets.
    if ((*in.mvstatus)(v).first() == 'c') {
      ++nc;
      if (nc > out.cnargs.size() || out.ncargsets + n > out.cargsets.size()) {
        internal_error("E-DCVCSN error", kWho, err);
        return;
      }
      out.cnargs(nc) = n;
      for (int32_t k = 1; k <= n; ++k) out.cargsets(++out.ncargsets) = in.mvargsets(at + k);
    }
    // Advances for every model variable, condensed or not, because mvargsets holds the sets of all
    // of them in order.
    at += n;
  }
  // The levels names.
  int32_t ncv = 0, nbv = 0;
  for (int32_t v = 1; v <= in.NMVAR; ++v) {
    const char st = (*in.mvstatus)(v).first();
    if (st != 'c' && st != 'b') continue;
    bool found = false;
    int32_t pos = 0;
    if (in.NCOEF > 0) {
      // Looks for the coefficient that holds the levels values of variable v; pos then picks its
      // name. A variable without one gets a blank levels name.
      IARFD(v, static_cast<int32_t>(in.cslinvar.size()), in.cslinvar.data(), 1, in.NCOEF, found,
            pos, err);
      if (failed(err, kWho)) return;
    }
    ++nbv;
    // Counting goes on past the capacity while the writing stops, so the totals can be compared
    // below without overrunning the name tables.
    if (nbv <= in.NUMBVC && out.CBVLVN != nullptr) {
      if (found) (*out.CBVLVN)(nbv).assign((*in.csnames)(pos));
      else (*out.CBVLVN)(nbv).blank_out();
    }
    if (st == 'c') {
      ++ncv;
      if (ncv <= in.NUMVC) {
        if (found) (*out.CVCLVN)(ncv).assign((*in.csnames)(pos));
        else (*out.CVCLVN)(ncv).blank_out();
      }
    }
  }
  if (ncv != in.NUMVC) {
    internal_error("E - NUMCVC incorrect", kWho, err);
    return;
  }
  if (nbv != in.NUMBVC) {
    internal_error("E - NUMBVC incorrect", kWho, err);
    return;
  }

  // The closure statements, the closure report and the editor work over
  // the condensed variables: their argument tables just made, their levels
  // names, the model's equations and sets.
  if (in.sets == nullptr || in.sets->STNM == nullptr || in.sets->SSZ == nullptr ||
      in.letters == nullptr || (in.NEQN > 0 && in.eqstatus == nullptr)) {
    internal_error("E-Closure tables not given", kWho, err);
    return;
  }
  // A copy, so the caller's table keeps its own variable fields while this one describes the
  // condensed variables.
  ArgumentTables args = *in.sets;
  args.NUMVAR = in.NUMVC;
  args.VCNAM = in.names;
  args.VCNARG = out.cnargs.data();
  args.DARGS = out.ncargsets;
  args.VCARGS = out.cargsets.data();
  args.second = true;
  args.second_names = out.CVCLVN;
  ClosureTables tables;
  tables.NVAR = in.NUMVC;
  tables.names = in.names;
  tables.sizes = in.sizes;
  tables.nargs = Arr<const int32_t>(out.cnargs.data(), {{1, in.NUMVC}});
  tables.argsets = Arr<const int32_t>(out.cargsets.data(), {{1, out.ncargsets}});
  tables.levels = true;
  tables.levelnames = out.CVCLVN;
  tables.NEQN = in.NEQN;
  tables.eqstatus = in.eqstatus;
  tables.eqnargs = in.eqnargs;
  tables.eqargsets = in.eqargsets;
  tables.setnames = in.sets->STNM;
  tables.setsizes = Arr<const int32_t>(in.sets->SSZ, {{1, std::max(in.sets->MMNST, in.sets->NUMST)}});
  // tables points at the local args, so it must not be used after ZVEN returns.
  tables.args = &args;

  KQTO(R"(\n CHOICE OF ECONOMIC ENVIRONMENT)", err);
  if (failed(err, kWho)) return;
  bool cmf = false;
  KQCMDF(cmf, err);
  if (failed(err, kWho)) return;
  // ZVCPBC gets csnargs as a bare pointer, so its length has to be checked against NCOEF here.
  if (in.mvnames == nullptr || in.csnargs.size() < static_cast<int64_t>(std::max(in.NCOEF, 0))) {
    internal_error("E-Closure tables not given", kWho, err);
    return;
  }
  ZVCPBC(in.NMVAR, *in.mvnames, *in.mvstatus, in.NUMVC, *in.names, in.sizes, out.exo.COUNTS,
         out.end.COUNTS, in.MMNCOL, 0, *in.letters, cmf ? 1 : 0, in.NCOEF, in.csnargs.data(), err);
  if (failed(err, kWho)) return;

  ClosureInputs ci;
  ci.caller = in.caller;
  ci.NVAR = in.NUMVC;
  ci.names = in.names;
  ci.sizes = in.sizes;
  ci.required = in.required;
  ci.modelname = in.modelname;
  ci.version = in.version;
  ci.unit = in.closureunit;
  // The suffixes are views of the local texts above, cut to the lengths KQSUF returned.
  ci.envsuffix = envsuf.sub(1, le);
  ci.lusuffix = lusuf.sub(1, ll);
  ci.slnsuffix = slnsuf.sub(1, ls);
  ci.lureuse = in.lureuse;
  ci.mmlist = in.MMLIST;
  ci.mmcomp = in.MMCOMP;
  ci.mmncol = in.MMNCOL;
  ci.identifier = in.identifier;
  ci.tables = &tables;
  ci.letters = in.letters;
  ci.wk1 = in.wk1;
  ci.wk2 = in.wk2;
  ci.values = in.SHOCK;
  ci.mmshk = in.MMSHK;
  Text<512> filename;
  ClosureOutputs co;
  co.exo = out.exo;
  co.end = out.end;
  co.offsets = out.offsets;
  // ENINI's file name lands in the local text, which is handed to FXESV below as the old
  // Environment file's name.
  co.filename = filename;
  ENINI(ci, co, err);
  if (failed(err, kWho)) return;
  // COUNTS and LIST are views sharing their storage with out, but T is a plain number in co's copy
  // and has to be carried back.
  out.exo.T = co.exo.T;
  out.end.T = co.end.T;
  out.luinuse = co.luinuse;
  // Giving up ends the set-up before a unit is taken or any saving is offered.
  if (co.gaveup) {
    out.stop = true;
    return;
  }

  out.saveunit = in.saveunit;
  // Zero means that the caller supplied no unit, so one is taken from the pool and reported in
  // out.saveunit.
  if (out.saveunit == 0) {
    KQUNIT("new", out.saveunit, err);
    if (failed(err, kWho)) return;
  }
  int32_t newlu = 0;
  EnvSaveArgs sa;
  sa.USELU = out.luinuse ? 1 : 0;
  sa.simulation = in.simulation ? 1 : 0;
  sa.unit = out.saveunit;
  sa.closure.modelname = in.modelname;
  sa.closure.identifier = in.identifier;
  sa.closure.version = in.version;
  sa.closure.NVAR = in.NUMVC;
  sa.closure.names = in.names;
  sa.closure.sizes = in.sizes;
  sa.closure.exocounts = cv(out.exo.COUNTS);
  sa.closure.endcounts = cv(out.end.COUNTS);
  sa.closure.mmlist = in.MMLIST;
  sa.closure.exoT = out.exo.T;
  sa.closure.endT = out.end.T;
  sa.closure.exolist = cv(out.exo.LIST);
  sa.closure.endlist = cv(out.end.LIST);
  sa.modifying = co.modifiedenv ? 1 : 0;
  sa.oldenv = filename;
  sa.newlu = &newlu;
  FXESV(sa, err);
  // Known from the file's opening on, also when the saving fails after it.
  out.lutosave = newlu != 0;
  if (failed(err, kWho)) return;
  // With no simulation to come no pivot threshold is needed, so U keeps the value it had on entry.
  if (!in.simulation && in.existingbcv) {
    out.stop = true;
    return;
  }
  Text<4> tag;
  FXUSP(out.luinuse ? 1 : 0, in.closureunit, out.U, tag, err);
  if (isfatal(err)) failed(err, kWho);
}

}  // namespace qm
