// FXIFLG: failure flags of the sparse routines turned into explanations.
#include "solve/failure_flags.hpp"

#include <string>

#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "solve/step_words.hpp"

namespace qm {
namespace {

constexpr const char* kWho = "FXIFLG";

// Fixed-length texts carry trailing blanks, so the name is cut at its last non-blank character
// before it is joined into an error code.
std::string trimmed(CChr s) { return std::string(s.data(), static_cast<size_t>(s.len_trim())); }

// The result says only whether the message went out: false means the output itself failed, and the
// caller must return at once with err as it stands. The other three message helpers follow the
// same convention.
bool not_enough_memory(Chr err) {
  KQTO2(R"(\n  \%\% Not enough memory has been allocated to carry out)",
        R"(\n    the LU decomposition of the left-hand-side matrix.)", " ", " ", 0, 0, err);
  return !failed(err, kWho);
}

// "The parameter ... must be increased from ... to ..." for one size.
bool one_parameter(CChr name, int32_t value, int32_t need, Chr err) {
  // The first line takes the name through %t, and the second takes value and then need through its
  // two %i, so the order of these arguments fixes the meaning of the sentence.
  KQTOG("t", 0, R"(\n  The parameter %t must be increased)",
        R"(\n   from its present value of %i to %i.)", R"(\x)", name, " ", " ", value, need, 0.0f,
        0.0f, err);
  return !failed(err, kWho);
}

// The same for both sizes in one sentence (name2 first).
bool both_parameters(CChr name2, CChr name1, int32_t need, Chr err) {
  KQTOG("t", 0, R"(\n  The parameters %t and %t)",
        R"(\n   must be increased from their present value to %i.)", R"(\x)", name2, name1, " ",
        need, 0, 0.0f, 0.0f, err);
  return !failed(err, kWho);
}

// Used after a failure in the analysis phase only. The size printed is one that suffices for the
// analysis, which does not settle what the factorisation will take, hence the advice to go above
// it.
bool however(int32_t need, Chr err) {
  KQTO1(R"(  However the value %i may not be large enough to %s)", "ensure completion of", need,
        err);
  if (failed(err, kWho)) return false;
  KQTO1(R"(   the LU decomposition, so we suggest using a larger %s)", "value if possible.", 0,
        err);
  return !failed(err, kWho);
}

}  // namespace

void FXIFLG(CChr CALLER, CChr WHICHR, int32_t IFLAG, Arr<int32_t> INFO, CChr CALCTP, int32_t value1,
            CChr name1, int32_t value2, CChr name2, int32_t need1, int32_t need2, Chr err) {
  Text<70> XERRM;
  // These four switches decide which argument is read from here on: IFLAG belongs to "ma28a", INFO
  // to the three MA48 routines. Equal numbers mean different things in the two families, so each
  // test below pairs a flag value with its routine.
  const bool ma28a = eq(WHICHR, "ma28a"), ma48a = eq(WHICHR, "ma48a");
  const bool ma48b = eq(WHICHR, "ma48b"), ma48c = eq(WHICHR, "ma48c");
  if (!ma28a && !ma48a && !ma48b && !ma48c) return internal_error("E-Unexpected WHICHR", kWho, err);
  // CALCTP and CALLER matter only for the storage messages, which "ma48c" never reaches, so they
  // are not checked for it.
  if (!ma48c) {
    if (!eq(CALCTP, "1") && !eq(CALCTP, "m"))
      return internal_error("E-Unexpected CALCTP", kWho, err);
    if (!eq(CALLER, "zv") && !eq(CALLER, "jv") && !eq(CALLER, "fx"))
      return internal_error("E-Unexpected CALLER", kWho, err);
  }
  // INFO is not touched for "ma28a"; the 0 merely gives info1 a value, because each later test of
  // info1 also asks for an MA48 routine.
  const int32_t info1 = ma28a ? 0 : INFO(1);

  // Only an analysis can report this case, so -4 counts for "ma48a" alone; the same number from
  // "ma48b" falls through to the general MA48 message further down.
  if ((ma28a && IFLAG == -1) || (ma48a && info1 == -4)) {
    KQTO(R"(\n  \%\% Left-hand-side matrix is STRUCTURALLY singular.)", err);
    if (failed(err, kWho)) return;
    KQTO1(R"(   This indicates that either the exogenous/endogenous %s)", "split is not", 0, err);
    if (failed(err, kWho)) return;
    KQTO1(R"(    appropriate or else there is an error in %s)", "the model implementation.", 0,
          err);
    if (failed(err, kWho)) return;
    if (ma48a) {
      KQTO1(R"(   (Structural rank is %i.))", " ", INFO(10), err);
      if (failed(err, kWho)) return;
    }
    // Set once the explanation has been printed completely; if one of the messages fails, the
    // function has already returned and the flag keeps its former value.
    step_words::LHSSNG = 1;
    return error_return("E-LHS structurally singular", kWho, err);
  }
  // MA28A signals this with a negative flag, MA48 with the positive value 2. Both are treated as
  // fatal here, although a positive INFO(1) is only a warning in MA48's own terms.
  if ((ma28a && IFLAG == -2) || ((ma48b || ma48a) && info1 == 2)) {
    KQTO(R"(\n  \%\% Left-hand-side matrix is NUMERICALLY singular.)", err);
    if (failed(err, kWho)) return;
    if (ma48a || ma48b) {
      KQTO1(R"(  (Numerical rank seems to be %i.))", " ", INFO(5), err);
      if (failed(err, kWho)) return;
    }
    step_words::LHSSNG = 1;
    return error_return("E-LHS numerically singular", kWho, err);
  }

  // Stays false for a zero flag, and turns true in the two branches that ask for larger sizes.
  // Those branches fill XERRM and run on to the common ending instead of returning an error
  // themselves.
  bool storage = false;
  // The store ran out during the factorisation. MA28A gets its size from need1 and names one
  // parameter; MA48B gets it from INFO(4), and that single number is given for both parameters.
  if ((ma28a && IFLAG == -5) || (ma48b && info1 == -3)) {
    storage = true;
    if (!not_enough_memory(err)) return;
    int32_t need = 0;
    if (ma28a) {
      KQTO1(R"(    (IFLAG returned from MA28A has the value %i.))", " ", IFLAG, err);
      need = need1;
    } else {
      KQTO1(R"(    (INFO(1) returned from MA48B has the value %i.))", " ", info1, err);
      need = INFO(4);
    }
    if (failed(err, kWho)) return;
    if (ma28a ? !one_parameter(name1, value1, need, err)
              : !both_parameters(name2, name1, need, err))
      return;
    // The size was measured on the current step's matrix. In a multi-step calculation a later step
    // may need more, so the promise is limited to this step.
    if (eq(CALCTP, "m")) {
      KQTO1(R"(  (Increasing to this value will ensure completion of %s)", "the LU decomposition",
            0, err);
      if (failed(err, kWho)) return;
      KQTO2(R"(   for the current step of your multi-step )",
            R"(calculation, but it may need to \n%s)", "   be more for subsequent steps.)", " ", 0,
            0, err);
      if (failed(err, kWho)) return;
    }
    XERRM = std::string("E-Must increase ") + trimmed(name1);
  } else if ((ma28a && (IFLAG == -3 || IFLAG == -4 || IFLAG == -6)) || (ma48a && info1 == -3)) {
    storage = true;
    // For MA28A the two sizes are judged separately. With value1 = 1000, need1 = 1500 and value2 =
    // need2 = 800, only name1 is reported here and the second block is skipped. MA48A has one
    // figure for both, so it does not compare.
    if (ma48a || value1 < need1) {
      if (!not_enough_memory(err)) return;
      int32_t need = 0;
      if (ma28a) {
        KQTO1(R"(   (IFLAG returned from MA28A has the value %i.))", " ", IFLAG, err);
        need = need1;
      } else {
        KQTO1(R"(   (INFO(1) returned from MA48A has the value %i.))", " ", info1, err);
        need = INFO(3);
      }
      if (failed(err, kWho)) return;
      if (ma28a ? !one_parameter(name1, value1, need, err)
                : !both_parameters(name2, name1, need, err))
        return;
      if (!however(need, err)) return;
    }
    if (ma28a && value2 < need2) {
      if (!not_enough_memory(err)) return;
      KQTO1(R"(\n   (IFLAG returned from MA28A has the value %i.))", " ", IFLAG, err);
      if (failed(err, kWho)) return;
      if (!one_parameter(name2, value2, need2, err)) return;
      if (!however(need2, err)) return;
    }
    // The code names both parameters whichever of them was reported above: names MMNZ1 and MMNZ
    // give "E-Must increase MMNZ1 and/or MMNZ".
    XERRM = std::string("E-Must increase ") + trimmed(name1) + " and/or " + trimmed(name2);
  } else if (ma28a && IFLAG != 0) {
    // Takes the MA28A flags not handled above, positive ones included, so a flag of 1 also ends
    // the run with an error.
    KQTO1(R"(\n  After call to MA28A, IFLAG = %i.)", " ", IFLAG, err);
    if (failed(err, kWho)) return;
    return error_return("E--Problem detected in MA28A", kWho, err);
  } else if ((ma48a || ma48b) && info1 != 0) {
    KQTO1(R"(\n  After call to %t, INFO(1) = %i.)", WHICHR, info1, err);
    if (failed(err, kWho)) return;
    return error_return("E--Problem detected in MA48A/MA48B", kWho, err);
  } else if (ma48c && info1 == -8) {
    KQTO2(R"(\n \%\%WARNING. Iterative refinement in MA48C %s)",
          R"(\n   The LHS matrix may be very ill-conditioned.)", "has not converged.", " ", 0, 0,
          err);
    if (failed(err, kWho)) return;
    // The solution is kept and the caller may go on: err receives a "W-" code directly instead of
    // passing through error_return, and KQWRN counts one warning.
    err.assign("W-Iterative refinement in MA48C did not converge");
    KQWRN("in", 1);
    return;
  } else if (ma48c && info1 != 0) {
    KQTO1(R"(\n  After call to MA48C, INFO(1) = %i.)", " ", info1, err);
    if (failed(err, kWho)) return;
    return error_return("E--Problem detected in MA48C", kWho, err);
  }
  // Every nonzero flag has either returned by now or set storage, so this exit is the success path
  // and leaves err unchanged.
  if (!storage) return;

  // Only for "zv" are the sizes part of a generated program that the user can edit or generate
  // again; "jv" and "fx" go straight to the error.
  if (eq(CALLER, "zv")) {
    KQTOG("t", 0, R"(\n  You should edit this ZEPLA-generated program to %s)",
          R"(\n   rerun ZEPLA and choose Code option CDM to set %s)", R"(\x)",
          "make this change or", "the desired values.", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return;
    KQTO1(R"(  In either case you must then recompile and relink\n%s)",
          "   the program before running it again.", 0, err);
    if (failed(err, kWho)) return;
  }
  error_return(XERRM, kWho, err);
}

}  // namespace qm
