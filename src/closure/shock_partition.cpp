// ZVPSHK and ZVNWSH: the shocks of one step.
#include "closure/shock_partition.hpp"

#include <cmath>
#include <string>

#include "closure/complementarity_runs.hpp"
#include "cmdfile/name_lookup.hpp"
#include "files/blocked_records.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "ZVPSHK";

bool debug_on(Arr<const int32_t> DEBG, int32_t k) { return DEBG.size() >= k && DEBG(k) != 0; }

// The report of a levels value that is zero before a step of the
// automatic-accuracy case or of the approximate run.
void zero_levels_before_step(Chr err) {
  KQTO2(R"(\n Error partitioning shock in automatic accuracy case.)",
        R"(\n Levels value is zero before this substep.)", " ", " ", 0, 0, err);
  if (failed(err, kWho)) return;
  error_return("E-Partition shock error", kWho, err);
}

// The words for a shocked component in the reports below: "component 3
// of" when its number is known, else "one of the components of".
std::string component_words(int32_t comp) {
  return comp > 0 ? "component " + std::to_string(comp) + " of" : "one of the components of";
}

// The report of a levels value that is zero before step k (of n) of
// subinterval s under equal levels increments, a case the check of the
// first solve does not see (the accurate run of a simulation with
// complementarities): the variable, the component and the step.
void zero_levels_before_equal_step(double x, int32_t k, int32_t n, int32_t s, CChr name,
                                   int32_t comp, Chr err) {
  KQTOG("t", 0, R"(\n Error partitioning the shock of %r %s to %t '%t')",
        R"(\n  on pass number %i of the %i-pass calculation)", R"(\x)", "per cent",
        component_words(comp), name, k, n, static_cast<float>(x), 0.0f, err);
  if (failed(err, kWho)) return;
  KQTO1(R"(  in subinterval number %i.)", " ", s, err);
  if (failed(err, kWho)) return;
  KQTO(R"(\n Levels value is zero before this substep.)", err);
  if (failed(err, kWho)) return;
  KQTO2(R"(\n To rectify this, either change the number of passes or)",
        R"(\n  subintervals in this simulation or change the shock slightly.)", " ", " ", 0, 0, err);
  if (failed(err, kWho)) return;
  error_return("E-Partition shock error", kWho, err);
}

// The check, on the first solve of the run, that a percentage shock x never
// makes its levels value exactly zero at the start of a step of any
// subinterval and multi-step solution: the start of a later subinterval
// (the level the subintervals before it reach, the same for every
// multi-step solution) and the start of every later step.  True when the
// run must stop (the messages and the error are then done).  comp: the
// number of the shocked component in its variable (0 when not known).
bool levels_reach_zero(double x, int32_t S, int32_t NMSOL, Arr<const int32_t> MSTSL, bool gragg,
                       bool autoacc, CChr name, int32_t comp, Chr err) {
  const bool accurate = CPRUNW::CPVRSL != 0;
  for (int32_t sp = 1; sp <= S; ++sp) {
    // The accurate run of a simulation with complementarities takes the
    // shock of one subinterval: no subinterval starts part-way through it.
    // Automatic accuracy chooses its subintervals' lengths as it goes (its
    // count is only the next one's number): a step that starts from a zero
    // level is its own report's.
    if (sp >= 2 && !accurate && !autoacc && 100.0 * S + static_cast<double>(sp - 1) * x == 0.0) {
      const float xr = static_cast<float>(x);
      KQTOG("t", 0, R"(\n The shock of %r %s to %t '%t')",
            R"(\n  would result in that variable being exactly zero (in)",
            R"(\n  levels) at the start of subinterval number %i.)", "per cent",
            component_words(comp), name, sp, 0, xr, 0.0f, err);
      if (failed(err, kWho)) return true;
      KQTO2(" This would make it impossible to assign a shock to this",
            R"(\n  percentage-change variable in subinterval number %i.)", " ", " ", sp, 0, err);
      if (failed(err, kWho)) return true;
      KQTO2(R"(\n To rectify this, either change the number of subintervals)",
            R"(\n  in this simulation or change the shock slightly.)", " ", " ", 0, 0, err);
      if (failed(err, kWho)) return true;
      error_return("E-Will not be able to partition shock", kWho, err);
      return true;
    }
    for (int32_t m = 1; m <= NMSOL; ++m) {
      const int64_t steps = MSTSL(m);
      const int64_t Nm = steps + (gragg ? 1 : 0);
      for (int64_t t = 2; t <= Nm; ++t) {
        const double D = 100.0 * static_cast<double>(steps) * S +
                         static_cast<double>((sp - 1) * steps + t - 1) * x;
        if (D != 0.0) continue;
        const int32_t ti = static_cast<int32_t>(t), ni = static_cast<int32_t>(Nm);
        const float xr = static_cast<float>(x);
        if (S == 1) {
          KQTOG("t", 0, R"(\n The shock of %r %s to one of the components of '%t')",
                R"(\n  would result in that variable being exactly zero (in)",
                R"(\n  levels) after %i passes of the %i-pass simulation.)", "per cent", name, " ",
                ti - 1, ni, xr, 0.0f, err);
          if (failed(err, kWho)) return true;
        } else {
          KQTOG("t", 0, R"(\n The shock of %r %s to one of the components of '%t')",
                R"(\n  would result in that variable being exactly zero (in)",
                R"(\n  levels) during subinterval number %i,)", "per cent", name, " ", sp, 0, xr,
                0.0f, err);
          if (failed(err, kWho)) return true;
          KQTO2("  after %i passes of the %i-pass simulation.", R"(\x)", " ", " ", ti - 1, ni, err);
          if (failed(err, kWho)) return true;
        }
        KQTO2(" This would make it impossible to assign a shock to this",
              R"(\n  percentage-change variable on pass number %i.)", " ", " ", ti, 0, err);
        if (failed(err, kWho)) return true;
        KQTO2(R"(\n To rectify this, either change the number of passes)",
              R"(\n  in this simulation or change the shock slightly.)", " ", " ", 0, 0, err);
        if (failed(err, kWho)) return true;
        if (gragg && S == 1 && t == Nm) {
          KQTO2(R"(\n You may be able to apply this shock if you use the)",
                R"(\n  midpoint method rather than Gragg's method.\n%t)",
                "  [See section 12.2 of KQD-3.]", " ", 0, 0, err);
          if (failed(err, kWho)) return true;
        }
        error_return("E-Will not be able to partition shock", kWho, err);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void ZVPSHK(int32_t /*unused*/, int32_t k, int32_t solve, int32_t n, int32_t s, int32_t S,
            int32_t NVAR, Arr<const int32_t> COUNTS, Arr<const char> TYPES, int32_t /*MMSHK*/,
            int32_t TSHOCK, Arr<float> SHOCK, int32_t NMSOL, Arr<const int32_t> MSTSL,
            int32_t pass, CChr METHOD, const CharArray& names, int32_t A, double start,
            double len, Arr<const int32_t> DEBG, Arr<const int32_t> sizes,
            Arr<const int32_t> SHLST, Chr err) {
  const bool accurate = CPRUNW::CPVRSL != 0;
  const bool approx = CPRUNW::CPCASE != 0;
  const bool autoacc = A != 0;
  const bool gragg = eq(METHOD.trimmed(), "gragg");
  const bool compound = debug_on(DEBG, 43);
  const double dn = n, dS = S;
  // A pass of one step over one subinterval applies every shock whole,
  // unless automatic accuracy or the approximate run shortens the step.
  const bool whole = static_cast<int64_t>(n) * S <= 1 && !autoacc && !approx;
  // The component numbers for the reports: every component of a variable
  // shocked whole, else those SHLST lists for it (from first + 1, after the
  // entries of the variables before it).
  const bool listed = sizes.size() >= NVAR;
  int64_t off = 0, listoff = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t c = COUNTS(v);
    const char type = TYPES(v);
    const bool part = listed && c < sizes(v);
    const int64_t first = listoff;
    if (part) listoff += c;
    auto component = [&](int32_t i) -> int32_t {
      if (!listed) return 0;
      if (!part) return i;
      return first + i <= SHLST.size() ? SHLST(first + i) : 0;
    };
    if (type != 'p') {
      if (!whole) {
        if (type == 'c') {
          if (!autoacc && approx && accurate)
            return internal_error("E-CPVRSL and CPCASE not consistent", kWho, err);
          for (int32_t i = 1; i <= c; ++i) {
            const double x = SHOCK(off + i);
            double y;
            if (autoacc) y = accurate ? x / dn : x * len / dn;
            else if (approx) y = x * len * CPRUNW::CPSLEN;
            else y = accurate ? x / dn : x / (dn * dS);
            SHOCK(off + i) = static_cast<float>(y);
          }
        } else if (type != 'n') {
          return error_return("E-Cannot shock this type of variable", kWho, err);
        }
      }
      off += c;
      continue;
    }
    for (int32_t i = 1; i <= c; ++i) {
      const double x = SHOCK(off + i);
      if (s == 1 && pass == 1 && solve == 1 && x <= -100.0 &&
          levels_reach_zero(x, S, NMSOL, MSTSL, gragg, autoacc, names(v).trimmed(), component(i), err))
        return;
      double y = x;
      if (autoacc) {
        const double D = accurate ? 100.0 + (k - 1) * x / dn
                                  : 100.0 + x * start + x * len * (k - 1) / dn;
        if (D == 0.0) return zero_levels_before_step(err);
        y = accurate ? 100.0 * (x / dn) / D : 100.0 * (x * len / dn) / D;
      } else if (approx) {
        if (accurate) return internal_error("E-CPVRSL and CPCASE not consistent", kWho, err);
        const double D = 100.0 + x * start + x * len * CPRUNW::CPDONE;
        if (D == 0.0) return zero_levels_before_step(err);
        y = 100.0 * x * len * CPRUNW::CPSLEN / D;
      } else if (S == 1 && n == 1 && k == 1) {
        // One step applies the whole shock.  Gragg's extra step (k = 2 of
        // a solution of one step) starts from the levels the first step
        // reached and takes the same levels increment again: the equal
        // increments below.
        y = x;
      } else if (x <= -100.0 || !compound) {
        // Equal levels increments.  The denominator is the levels value
        // (per cent of the initial one) before this step; at zero the step
        // has no percentage change.
        const double D = accurate ? 100.0 * dn + (k - 1) * x
                                  : 100.0 * dn * dS + ((s - 1) * dn + k - 1) * x;
        if (D == 0.0)
          return zero_levels_before_equal_step(x, k, n, s, names(v).trimmed(), component(i), err);
        y = 100.0 * x / D;
      } else {
        const float e = static_cast<float>(1.0 / (dn * dS));
        y = 100.0 * (std::pow(1.0 + x / 100.0, static_cast<double>(e)) - 1.0);
      }
      SHOCK(off + i) = static_cast<float>(y);
    }
    off += c;
  }
  TSTEQI(static_cast<int32_t>(off), TSHOCK, "E 1 150", err);
  if (isfatal(err)) PERETM(kWho, err);
}

void ZVNWSH(CChr action, int32_t NVAR, const CharArray& names, Arr<const int32_t> COUNTS,
            int32_t /*MMSHK*/, int32_t TSHOCK, Arr<float> SHOCK, Chr err) {
  constexpr const char* kNw = "ZVNWSH";
  bool found = false;
  int32_t iv = 0;
  if (NVAR >= 1) {
    GICFD("$del_Newton", static_cast<int32_t>(names.size()), names, 1, NVAR, found, iv, err);
    if (failed(err, kNw)) return;
  }
  if (!found) return internal_error("E-Newton variable not found", kNw, err);
  int64_t P = 1;
  for (int32_t v = 1; v < iv; ++v) P += COUNTS(v);
  if (TSHOCK < P) return internal_error("E-NBEF problem", kNw, err);
  const std::string a = action.trimmed();
  if (a == "add") {
    SHOCK(P) = 1.0f;
  } else if (a == "only") {
    for (int32_t i = 1; i <= TSHOCK; ++i) SHOCK(i) = 0.0f;
    SHOCK(P) = 1.0f;
  } else {
    internal_error("E-Unexpected ACTION", kNw, err);
  }
}

void read_step_shocks(int32_t unit, int32_t MMSHK, Arr<float> SHOCK, int32_t& TSHOCK, Chr err) {
  KQREW(unit, err);
  if (isfatal(err)) return;
  Text<4> work;
  POSFIL(unit, CPRUNW::CPVRSL == 0 ? "SHOC" : "SHCI", work, err);
  if (isfatal(err)) return;
  int32_t n = 0;
  R1R1BD(unit, MMSHK, "MMSHK", SHOCK.data(), 1, n, "    ", work, err);
  if (isfatal(err)) return;
  TSHOCK = n;
}

}  // namespace qm
