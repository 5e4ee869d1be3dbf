// ZVSHK, FXSHK and the shock work file (see the header).
#include "closure/simulation_shocks.hpp"

#include <string>

#include "closure/component_lists.hpp"
#include "closure/interactive_choice.hpp"
#include "closure/value_counts.hpp"
#include "cmdfile/name_lookup.hpp"
#include "files/ask_file_names.hpp"
#include "files/blocked_records.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_real_blocks.hpp"
#include "files/record_layout.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/compact_listings.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_numbers.hpp"
#include "runctl/run_control.hpp"
#include "text/real_arrays.hpp"

namespace qm {
namespace {

// Gives a read-only view of the same storage, shape unchanged, for the calls that take constant
// arrays; nothing is copied, so later writes through the original show in it.
template <class T>
Arr<const T> cv(Arr<T> a) {
  return Arr<const T>(a.data(), a.shape());
}

// Component k, counted from 1 across the variables, as a reference: assigning to the result
// changes the letter vector itself.
char& letter(CharArray& v, int64_t k) { return v(k).at(1); }

// Flag n counts from 1 while DEBG is indexed from 0; a null table means that every flag is off.
bool debug(const ShockRun& run, int n) { return run.DEBG != nullptr && run.DEBG[n - 1] != 0; }

}  // namespace

// Writes the same TSHOCK values twice, once after the heading record "SHOC" and once after "SHCI".
// The first failure ends it, so a failed call can leave a partly written file. SHOCK may be larger
// than TSHOCK; its full size is passed as the capacity.
void write_shock_work_file(int32_t unit, int32_t reccap, Arr<const float> SHOCK, int32_t TSHOCK,
                           Chr err) {
  for (const char* head : {"SHOC", "SHCI"}) {
    const int32_t status = records::write(unit, head, 4);
    if (status != 0) {
      KQWERR(unit, status, err);
      PERETM("ZVSHK ", err);
      return;
    }
    WR1R1B(unit, static_cast<int32_t>(SHOCK.size()), SHOCK.data(), 1, TSHOCK, reccap, "    ",
           err);
    if (failed(err, "ZVSHK ")) return;
  }
}

// Collects the shocks (from CMCHSH or from CHSS and FXSHK), drops the zeros, inserts the Newton
// shock, then writes the work file and the letter vectors. Throughout, SHOCK(k) belongs to the
// k-th shocked component in variable order, so counts, list, letters and values have to change
// together. Nothing is rolled back on an error.
void ZVSHK(const ShockTables& t, ShockResults& r, const ShockRun& run, Chr err) {
  constexpr const char* kWho = "ZVSHK ";
  if (!run.closureset) {
    internal_error("E-Expect SZENDN true", kWho, err);
    return;
  }
  bool recovery = false, cmf = false;
  KQREC(recovery, err);
  if (failed(err, kWho)) return;
  KQCMDF(cmf, err);
  if (failed(err, kWho)) return;

  // A data file the statement executor still holds open.
  if (run.held != 0) {
    // The kind decides the closing routine: 'h' goes to CLNWHF, anything else to CLSEQ. The table
    // entry is marked "k" after the close has succeeded.
    if (run.heldkind == 'h') {
      CLNWHF(run.heldunit, "keep", err);
    } else {
      CLSEQ(run.heldunit, "keep", err);
    }
    if (failed(err, kWho)) return;
    if (run.AFS != nullptr) (*run.AFS)(run.held, run.heldcol).assign("k");
  }

  int64_t tcol64 = 0;
  for (int32_t i = 1; i <= t.NVAR; ++i) tcol64 += t.sizes(i);
  // The sum is taken in 64 bits and capped, so that a very large model gives INT32_MAX here and
  // not a wrapped, possibly negative, count.
  const int32_t TCOL = static_cast<int32_t>(tcol64 > INT32_MAX ? INT32_MAX : tcol64);
  const int32_t mmlet = static_cast<int32_t>(r.SBSET1->size());

  // One pass reads a full set of shocks; it is repeated from the start when a variable of
  // unspecified type turns out to be shocked and recovery is on.
  for (;;) {
    if (cmf) {
      KQTO1(R"(\n SHOCKS\n%s\n)", " ------", 0, err);
      if (failed(err, kWho)) return;
      CMCHSH(t, r, err);
      if (failed(err, kWho)) return;
    } else {
      int32_t total = 0;
      CHSS("exogenous", "shocked", "am1fsLw", t.NVAR, *t.names, t.sizes, t.MMLIST, "MMLIST", t.exo,
           r.shocked, total, 80, run.args, err);
      if (failed(err, kWho)) return;
      // FXSHK relies on this total being set beforehand: it fills that many ones, or checks its
      // own count against it at the end.
      r.TSHOCK = total;
      if (r.TSHOCK > t.MMSHK) {
        KQTO2(R"(\n **STOP because must increase parameter MMSHK (declared)",
              R"( in subroutine SSEQB) to at least %i.)", " ", " ", r.TSHOCK, 0, err);
        if (failed(err, kWho)) return;
        KQTO1(R"( (Total number of variables shocked is %i.)\n)", " ", r.TSHOCK, err);
        if (failed(err, kWho)) return;
        error_return("E-MMSHK too small", kWho, err);
        return;
      }
      FXSHK(t, r, err);
      if (failed(err, kWho)) return;
    }
    // Variables of unspecified type in a multi-step simulation.
    int32_t bad = 0;
    // With one solution and one step any type is accepted. Otherwise bad holds the first shocked
    // variable whose type is not c, p or n, and 0 means none was found.
    if (run.NMSOL > 1 || run.NSTEP > 1) {
      for (int32_t i = 1; i <= t.NVAR && bad == 0; ++i) {
        const char c = (*t.types)(i).first();
        if (r.shocked.COUNTS(i) > 0 && c != 'c' && c != 'p' && c != 'n') bad = i;
      }
    }
    if (bad == 0) break;
    KQTO2(R"( Variable '%t' is of unspecified type, and so)",
          R"(  cannot be shocked in a multi-step simulation.)", (*t.names)(bad).trimmed(), " ", 0,
          0, err);
    if (failed(err, kWho)) return;
    if (!recovery) {
      error_return("E-Unexpected input in non-recovery mode", kWho, err);
      return;
    }
    KQTO(R"(\n Please re-specify the shocks.)", err);
    if (failed(err, kWho)) return;
  }

  // Zero shocks.
  if (!debug(run, 97)) {
    // The zeros are removed by way of the letters: the list is turned into one letter per
    // component, the letters of zero shocks are cleared, and counts and list are rebuilt from what
    // remains.
    SSLTC("y", "n", cv(r.shocked.COUNTS), cv(r.shocked.LIST), t.sizes, TCOL, t.NVAR, t.NVAR,
          mmlet, 1, *r.SBSET1, err);
    if (failed(err, kWho)) return;
    int32_t visited = 0, kept = 0, comps = 0;
    // Compacts SHOCK in place. kept never passes visited, so a value is read before its place can
    // be overwritten. For example, shocks 0, 2, 0, 3 become 2, 3 with kept = 2, and the first and
    // third 'y' letters turn to 'n'.
    for (int32_t k = 1; k <= TCOL; ++k, ++comps) {
      char& l = letter(*r.SBSET1, k);
      if (l != 'y') continue;
      ++visited;
      // More letters than values: stopping here avoids reading beyond the shocks in use, and the
      // consistency check after the loop then reports it.
      if (visited > r.TSHOCK) break;
      const float value = r.SHOCK(visited);
      // An exact test: a tiny nonzero shock stays a shock.
      if (value == 0.0f) {
        l = 'n';
      } else {
        r.SHOCK(++kept) = value;
      }
    }
    if (visited != r.TSHOCK || comps != TCOL) {
      internal_error("E-OSHPOS or CSOFAR problem", kWho, err);
      return;
    }
    // With kept = 0 no value was moved, so SHOCK still holds all its zeros and just the cleared
    // letters need restoring.
    if (kept > 0) {
      int64_t at = 0;
      int32_t sum = 0;
      for (int32_t i = 1; i <= t.NVAR; ++i) {
        int32_t n = 0;
        // at is the number of components in the earlier variables. With sizes 3 and 2, the second
        // variable reads letters 4 and 5.
        for (int32_t k = 1; k <= t.sizes(i); ++k) n += letter(*r.SBSET1, at + k) == 'y';
        at += t.sizes(i);
        r.shocked.COUNTS(i) = n;
        sum += n;
      }
      r.TSHOCK = kept;
      // The new counts must be in place before this call, because the list is rebuilt from them
      // together with the letters.
      SSCTL("y", mmlet, 1, *r.SBSET1, t.NVAR, t.sizes, t.NVAR, 0, cv(r.shocked.COUNTS), t.MMLIST,
            "MMLIST", 0, r.shocked.LIST, r.shocked.T, err);
      if (failed(err, kWho)) return;
      if (sum != r.TSHOCK) {
        internal_error("E-SHCOMP,TSHOCK problem", kWho, err);
        return;
      }
      KQTO1("(Total number of nonzero shocks is %i.)", " ", r.TSHOCK, err);
      if (failed(err, kWho)) return;
    } else {
      // All zero: every shock stays (the letters are made again).
      SSLTC("y", "n", cv(r.shocked.COUNTS), cv(r.shocked.LIST), t.sizes, TCOL, t.NVAR, t.NVAR,
            mmlet, 1, *r.SBSET1, err);
      if (failed(err, kWho)) return;
    }
  }

  // The Newton variable.
  if (debug(run, 15)) {
    bool found = false;
    int32_t v = 0;
    GICFD("$del_Newton", t.NVAR, *t.names, 1, t.NVAR, found, v, err);
    if (failed(err, kWho)) return;
    if (!found) {
      KQTO2(R"(\n \%\% The Newton variable "$del_Newton" is not %s.)",
            R"(\n   Did you use option NWT when you ran ZEPLA?\n%s)", "in the model",
            "   [See section 7.5 of KQD-3 for more details.]", 0, 0, err);
      if (failed(err, kWho)) return;
      error_return("E-Newton variable not found", kWho, err);
      return;
    }
    // The shock of this variable is inserted below, so one that is already there would be counted
    // twice.
    if (r.shocked.COUNTS(v) != 0) {
      internal_error("E-Newton variable should not be shocked", kWho, err);
      return;
    }
    // Its column is lettered shocked for every solve: left endogenous it
    // would be counted endogenous and yet kept off the left-hand side.
    if (t.exo.COUNTS(v) != t.sizes(v)) {
      KQTO2(R"(\n \%\% The Newton variable "$del_Newton" must be %s.)",
            R"(\n   Add it to the exogenous variables of the closure.)", "exogenous", " ", 0, 0,
            err);
      if (failed(err, kWho)) return;
      error_return("E-Newton variable not exogenous", kWho, err);
      return;
    }
    // Checked before the shift, which writes to SHOCK(TSHOCK + 1).
    INCPAR(r.TSHOCK + 1, t.MMSHK, "MMSHK", err);
    if (failed(err, kWho)) return;
    // p0 counts the shocks of the variables before v. With counts 2, 0, 3 and v = 2, p0 is 2:
    // shocks 3 to 5 move to 4 to 6 and place 3 receives the zero.
    int32_t p0 = 0;
    for (int32_t i = 1; i < v; ++i) p0 += r.shocked.COUNTS(i);
    // Runs from the top down, since an upward loop would overwrite values not yet moved.
    for (int32_t p = r.TSHOCK; p > p0; --p) r.SHOCK(p + 1) = r.SHOCK(p);
    // This zero is a deliberate entry; it has to come after the removal of zero shocks, which
    // would drop it again.
    r.SHOCK(p0 + 1) = 0.0f;
    r.shocked.COUNTS(v) = 1;
    ++r.TSHOCK;
  }

  // The shock work file.
  if (run.swkflag) {
    write_shock_work_file(run.SWKUN, run.reccap, cv(r.SHOCK), r.TSHOCK, err);
    // The writer has already passed err to failed() under the name ZVSHK, so here it is just
    // tested.
    if (isfatal(err)) return;
  }

  // The letters of the complementarity runs.
  if (run.approx && (run.NSUBIN > 1 || run.autoacc)) {
    // A null CPXNAP counts as size 0.
    const int32_t mm = run.CPXNAP == nullptr ? 0 : static_cast<int32_t>(run.CPXNAP->size());
    if (mm < TCOL || run.CPSHAP == nullptr || run.CPSHAP->size() < TCOL) {
      KQTO2("DimCPAP=%i is too small. Needs to be at least TCOL=%i", R"(\x)", " ", " ", mm, TCOL,
            err);
      if (failed(err, kWho)) return;
      internal_error("E-DimCPAP too small", kWho, err);
      return;
    }
    SSLTC("x", "n", t.exo.COUNTS, t.exo.LIST, t.sizes, TCOL, t.NVAR, t.NVAR, mm, 1, *run.CPXNAP,
          err);
    if (failed(err, kWho)) return;
    SSLTC("y", "n", cv(r.shocked.COUNTS), cv(r.shocked.LIST), t.sizes, TCOL, t.NVAR, t.NVAR,
          static_cast<int32_t>(run.CPSHAP->size()), 1, *run.CPSHAP, err);
    if (failed(err, kWho)) return;
  }
}

// Asks for the values variable by variable and stores them one after another in SHOCK. The shocked
// counts and TSHOCK must already be set.
void FXSHK(const ShockTables& t, ShockResults& r, Chr err) {
  constexpr const char* kWho = "FXSHK ";
  bool opened = false;
  // Closes the shock file on an error path. It uses an error text of its own, so that a failing
  // close cannot replace the error being reported.
  auto leave = [&]() {
    if (!opened) return;
    ErrText e2;
    CLSEQ(r.unit, "keep", e2);
    opened = false;
  };
  Text<1> answer;
  KQTO(R"(\n  Are all (repeat ALL) shocks equal to 1.0? [y/n])", err);
  if (failed(err, kWho)) return;
  ANSCK(answer, "yn", err);
  if (failed(err, kWho)) return;
  if (eq(answer, "y")) {
    for (int32_t j = 1; j <= r.TSHOCK; ++j) r.SHOCK(j) = 1.0f;
    KQTO(R"( All shocks equal 1\%.)", err);
    if (failed(err, kWho)) return;
    KQTO1(" Total number of components shocked is %i.", " ", r.TSHOCK, err);
    failed(err, kWho);
    return;
  }
  // Shocks stored so far; the values of the current variable go to filled + 1 up to filled + s.
  int32_t filled = 0;
  for (int32_t i = 1; i <= t.NVAR; ++i) {
    const int32_t s = r.shocked.COUNTS(i);
    if (s == 0) continue;
    const std::string name = (*t.names)(i).trimmed();
    // Tested before the user is asked for values that would not fit; the sum is formed in 64 bits
    // so that it cannot overflow.
    if (int64_t{filled} + s > r.SHOCK.size()) {
      INCPAR(filled + s, static_cast<int32_t>(r.SHOCK.size()), "MMSHK", err);
      failed(err, kWho);
      return;
    }
    if (s == 1) {
      KQTO1(" Type in numerical shock for '%t'.", name, 0, err);
      if (failed(err, kWho)) return;
      KQINRL(r.SHOCK(filled + 1), err);
      if (failed(err, kWho)) return;
    } else {
      KQTO1(" Do you want uniform shocks for '%t'  [y/n]?", name, 0, err);
      if (failed(err, kWho)) return;
      ANSCK(answer, "yn", err);
      if (failed(err, kWho)) return;
      if (eq(answer, "y")) {
        KQTO1(" Type in numerical uniform shock for '%t'.", name, 0, err);
        if (failed(err, kWho)) return;
        float value = 0;
        KQINRL(value, err);
        if (failed(err, kWho)) return;
        for (int32_t j = 1; j <= s; ++j) r.SHOCK(filled + j) = value;
      } else {
        KQTO2(R"(\n  Do you want to read the shocks for '%t')",
              "   from a file [f] or the terminal [t] ?   ", name, " ", 0, 0, err);
        if (failed(err, kWho)) return;
        ANSCK(answer, "ft", err);
        if (failed(err, kWho)) return;
        if (eq(answer, "t")) {
          KQTO2(" Type in the %i numerical shocks for '%t'", R"(\x)", name, " ", s, 0, err);
          if (failed(err, kWho)) return;
          bool done = false;
          KQINRA(0, "kq", static_cast<int32_t>(r.SHOCK.size()), r.SHOCK.data(), filled + 1, s, 1,
                 done, err);
          if (failed(err, kWho)) return;
        } else {
          KQTO2(R"(\n  NAME OF FILE CONTAINING THE SHOCKS)", R"(\n  ----------------------------------)",
                " ", " ", 0, 0, err);
          if (failed(err, kWho)) return;
          // The setting is saved, switched off while the file name is asked for, and put back
          // before err is tested, so it is restored after a failure as well.
          bool prev = false;
          KQECI(prev, err);
          if (failed(err, kWho)) return;
          KQSECI(false);
          bool ok = false;
          r.filename.blank_out();
          OPFILE(r.unit, "old", "formatted", r.filename, ok, err);
          KQSECI(prev);
          if (failed(err, kWho)) return;
          if (!ok) {
            error_return("E-Shock file not opened", kWho, err);
            return;
          }
          opened = true;
          Dims7 sizes;
          // Seven dimensions starting at 1, so that those not used leave the product of the sizes
          // unchanged.
          sizes.fill(1);
          Text<3> order("   ");
          CharArray setnames(12, {1}), kinds(1, {1}), elems(12, {1});
          bool valid = false;
          RWR7TX("r", r.unit, "v", false, false, 0, sizes, r.SHOCK.data(), sizes,
                 static_cast<int32_t>(r.SHOCK.size()), "MMSHK in FXSHK", r.SHOCK.data(),
                 filled + 1, sizes, order, " ", false, 0, true, false, " ", Dims7{}, Dims7{}, 0,
                 setnames, kinds, nullptr, 0, elems, false, valid, false, "    ", " ", err);
          if (isfatal(err)) {
            leave();
            failed(err, kWho);
            return;
          }
          // (A read that failed has said why; its sizes are the ones the
          // file declared, or none, not what was found.)
          const int64_t product = realblock::volume(sizes);
          // The number of values is compared, not the shape: for s = 6 an array of 2 by 3 is as
          // good as a vector of 6.
          if (!valid || product != s) {
            // (Refused for the vector's size, the count too.)
            if (valid || count_refused_read(product, static_cast<int64_t>(r.SHOCK.size()) - filled, s))
              say_value_count(s, product, err);
            leave();
            if (failed(err, kWho)) return;
            error_return("E-Error reading shocks", kWho, err);
            return;
          }
          CLSEQ(r.unit, "keep", err);
          // Cleared before the test of err, so the file counts as closed whatever the outcome.
          opened = false;
          if (failed(err, kWho)) return;
          KQTOAR("t", 0, static_cast<int32_t>(r.SHOCK.size()), r.SHOCK.data(), filled + 1, s, 1,
                 err);
          if (failed(err, kWho)) return;
        }
      }
    }
    // Reached by the single, uniform, terminal and file cases alike, which keeps the next
    // variable's place right.
    filled += s;
  }
  // The counts added up over the variables must give the total set by the caller.
  TSTEQI(filled, r.TSHOCK, "E 4 170", err);
  failed(err, kWho);
}

}  // namespace qm
