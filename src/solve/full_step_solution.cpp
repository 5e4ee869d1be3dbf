// ZVPBU, ZVESL: the full solution of a solution column of a step.
#include "solve/full_step_solution.hpp"

#include <cstdio>
#include <string>

#include "files/unit_io.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "update/full_solution.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "ZVPBU ";
constexpr int kPerLine = 5;  // values per line of the echo

// An option beyond the end of DEBG counts as off, so an empty array switches all echoes off
// without being read.
bool debug(const FullStepArgs& a, int32_t k) { return a.DEBG.size() >= k && a.DEBG(k) == 1; }

// Column j of CUMCOL (MMNROW values, the first NROW in use).
Arr<const float> column(const FullStepArgs& a, int32_t j) {
  return Arr<const float>(a.CUMCOL.at(1, j), a.CUMCOL.extent(1));
}

// A failed write is turned into a fatal err. Nothing is returned, so callers test isfatal(err)
// before they write more.
void put(int32_t unit, const std::string& text, Chr err) {
  const int32_t st = unitio::write_line(unit, text);
  if (st == 0) return;
  KQWERR(unit, st, err);
  PERETM("ZVESL", err);
}

// The values v(first+1 .. first+n), kPerLine to a line.
void values(int32_t unit, const float* v, int64_t n, Chr err) {
  std::string text;
  char buf[32];
  for (int64_t k = 0; k < n; ++k) {
    std::snprintf(buf, sizeof buf, " %14.6E", static_cast<double>(v[k]));
    text += buf;
    // A line goes out when it is full or when the values end: 7 values give lines of 5 and 2, and
    // 10 values give two lines with no empty third.
    if ((k + 1) % kPerLine == 0 || k + 1 == n) {
      put(unit, text, err);
      if (isfatal(err)) return;
      text.clear();
    }
  }
}

std::string name_of(const FullStepArgs& a, int32_t v) {
  CChr n = (*a.CVNAME)(v);
  return std::string(n.data(), static_cast<size_t>(n.len_trim()));
}

void header(const FullStepArgs& a, int32_t step, int32_t J, int32_t unit, Chr err) {
  std::string text = "  ------> KSTEP = " + std::to_string(step) +
                     " NSTEP = " + std::to_string(a.NSTEP);
  if (J > 1) text += " SUBTOTAL = " + std::to_string(J - 1);
  put(unit, text, err);
}

}  // namespace

void ZVPBU(const FullStepArgs& a, int32_t J, Chr err) {
  // A subtotal's column lies one below its J, so J = 3 reads column 2. Each call overwrites
  // FULSOL, which is why the whole shock has to come last if its solution is to remain there.
  if (J > 1) {
    ZVFSSB(a.TSHOCK, a.SHOCK, a.NROW, column(a, J - 1), a.NCOL, a.FULSOL, J, a.SHENV, err);
    if (failed(err, kWho)) return;
  } else if (a.redo_by_fraction == 0) {
    FULSLN(a.NCVAR, a.CVSIZE, a.NEND, a.NEXO, a.NSHK, a.ENDLST, a.EXLST, a.SHLST, a.SHOCK,
           column(a, 0), a.FULSOL);
    if (a.approx_run != 0) {
      // These copies are what a later redo of the step works from, so a call with approx_run set
      // must come before one with redo_by_fraction set.
      for (int32_t k = 1; k <= a.NCOL; ++k) a.CPFSOL(k) = a.FULSOL(k);
      // ZPCOL is worked out once, in the first step of the first pass. Later steps and redos read
      // the stored value, so the caller must keep it between calls.
      if (a.ISTEP == 1 && a.IPASS == 1) {
        INTTOT(static_cast<int32_t>(a.CBSIZE.size()), a.NCB, a.CBSIZE.data(), *a.ZPCOL, err);
        if (failed(err, kWho)) return;
      }
      for (int32_t k = 1; k <= *a.ZPCOL; ++k) a.CPMSOL(k) = a.MSTSOL(k, 0, 1);
    }
  } else {
    // The redo does not read CUMCOL: it scales the saved solution, so 8.0 with fraction 0.25 gives
    // 2.0. MSTSOL then gets back the values it had when the copy was made.
    for (int32_t k = 1; k <= a.NCOL; ++k)
      a.FULSOL(k) = static_cast<float>(static_cast<double>(a.CPFSOL(k)) * a.fraction);
    for (int32_t k = 1; k <= *a.ZPCOL; ++k) a.MSTSOL(k, 0, 1) = a.CPMSOL(k);
  }
  ZVSPDV("c", a.NUMST, a.SSZ, a.SZUB, a.NVAR, a.VCST, a.VNIN, a.VSTN,
         Arr<const float>(a.FULSOL.data(), a.FULSOL.shape()), a.SIMRES, err);
  if (failed(err, kWho)) return;
  if (debug(a, 1) && a.slx_open != 0) {
    ZVESL(a, J, a.slx_unit, err);
    if (failed(err, kWho)) return;
    if (a.slx_written != nullptr) *a.slx_written = 1;
  }
}

void ZVESL(const FullStepArgs& a, int32_t J, int32_t unit, Chr err) {
  header(a, a.ISTEP, J, unit, err);
  if (isfatal(err)) return;
  put(unit, " FULSOL", err);
  if (isfatal(err)) return;
  auto active = [&](int32_t v) { return a.NEND(v) != 0 || a.NSHK(v) != 0; };
  auto quiet = [&](int32_t v, Chr e) {
    put(unit, " -->  Variable '" + name_of(a, v) + "' - exogenous and not shocked.", e);
  };
  // pos counts the components before the current variable. It also advances over variables that
  // are not echoed: after sizes 3 and 2 the third variable starts at component 6.
  int64_t pos = 0;
  for (int32_t v = 1; v <= a.NCVAR; ++v) {
    const int32_t n = a.CVSIZE(v);
    if (active(v)) {
      put(unit, "   --> variable '" + name_of(a, v) + "'", err);
      if (isfatal(err)) return;
      if (n > 0) values(unit, a.FULSOL.at(pos + 1), n, err);
    } else {
      quiet(v, err);
    }
    if (isfatal(err)) return;
    pos += n;
  }
  if (J != 1) return;
  put(unit, " MSTSOL", err);
  if (isfatal(err)) return;
  // MSTSOL does not yet include this step, so its heading carries the number of the step before.
  header(a, a.ISTEP - 1, J, unit, err);
  if (isfatal(err)) return;
  // MSTSOL has three slabs, so the pass number is held within 1 to 3: a pass of 0 reads slab 1.
  const int32_t slab = a.IPASS < 1 ? 1 : (a.IPASS > 3 ? 3 : a.IPASS);
  pos = 0;
  for (int32_t v = 1; v <= a.NCVAR; ++v) {
    const int32_t n = a.CVSIZE(v);
    if (active(v)) {
      put(unit, "   --> variable '" + name_of(a, v) + "'", err);
      for (int32_t j = 0; j <= a.NSUBTO && !isfatal(err); ++j)
        if (n > 0) values(unit, a.MSTSOL.at(pos + 1, j, slab), n, err);
    } else {
      quiet(v, err);
    }
    if (isfatal(err)) return;
    pos += n;
  }
}

}  // namespace qm
