// The heading of a pass and the Newton corrections of a cycle.
#include "driver/pass_heading.hpp"

#include "cmdfile/name_lookup.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "runctl/prompted_numbers.hpp"

namespace qm {

namespace {

// Writes the line that announces a pass, then settles whether and how Newton corrections apply to
// it. The heading goes out first, so it appears even when the method is then rejected. The choice
// that follows falls to "u" or "n" without a dialogue, or to the user's answer, which can lengthen
// the cycle. Flagging "$del_Newton" comes last and concerns runs that do not simulate.
void heading(bool EXTPAS, int32_t KSTEPA, int32_t NSTEP, int32_t KMSTSL, int32_t NMSOL,
             int32_t KSINT, int32_t NSUBIN, bool PRELIM, bool DOSIM, Chr err) {
  if (PRELIM) {
    KQTO1(R"(\n --->  Beginning the preliminary %s)", "pass (aimed at sets and subsets).", 0,
          err);
  } else if (EXTPAS || KMSTSL > NMSOL) {
    // The final cycle has no heading of its own.
  } else if (!DOSIM) {
    KQTO(R"(\n --->  Beginning the reads, formulas (etc).)", err);
  } else if (NSUBIN != 1) {
    Text<12> digits;
    int32_t len = 0;
    KQPITC(KSINT, digits, len, err);
    if (isfatal(err)) return;
    KQTO2(R"(\n --->  Beginning pass number %i)", R"( of %i-pass calculation, %s %t.)",
          "subinterval", digits.sub(1, len), KSTEPA, NSTEP, err);
  } else {
    KQTO2(R"(\n --->  Beginning pass number %i)", R"( of %i-pass calculation.)", " ", " ",
          KSTEPA, NSTEP, err);
  }
}

}  // namespace

void ZVNEWT(bool EXTPAS, bool DOEQ, bool& NEWTAS, bool NEWTON, Chr NEWTCH, int32_t& NEWTCA,
            int32_t KSTEPA, int32_t& NSTEP, CChr METHOD, int32_t KMSTSL, int32_t NMSOL,
            int32_t KSINT, int32_t NSUBIN, bool PRELIM, bool DOSIM, bool EQONLY, int32_t MMNVC,
            int32_t NUMVC, const CharArray& VCNM, CharArray& NEED, Chr err) {
  heading(EXTPAS, KSTEPA, NSTEP, KMSTSL, NMSOL, KSINT, NSUBIN, PRELIM, DOSIM, err);
  if (failed(err, "ZVNEWT")) return;
  // NEWTAS stays true in the "u" branch below, where no question is put, so by itself it does not
  // show that the user was asked.
  NEWTAS = true;
  NEWTCH.assign(" ");

  // PRELIM is not tested here, so a wrong method already stops the run in the preliminary pass.
  if (DOSIM && NEWTON && ne(METHOD, "euler")) {
    KQTO1(R"(\n For Newton solution, you must select Euler's method.\n %t)",
          "  See KQD-3 section 7.5 for details.", 0, err);
    if (failed(err, "ZVNEWT")) return;
    error_return("E - Newton solution needs Euler method", "ZVNEWT", err);
    return;
  }

  if (!NEWTON || PRELIM || !DOSIM) {
    NEWTCA = 0;
    NEWTCH.assign("u");
  } else {
    if (KMSTSL > NMSOL || EXTPAS || !DOEQ) {
      NEWTAS = false;
      NEWTCA = 0;
    }
    if (!NEWTAS) {
      NEWTCH.assign("n");
    } else {
      KQTO2(R"(\n Do you want to)", R"(\n    give the usual shocks                        [u] or)",
            " ", " ", 0, 0, err);
      if (failed(err, "ZVNEWT")) return;
      KQTO1("    add a Newton correction to the usual shocks  [c], or", " ", 0, err);
      if (failed(err, "ZVNEWT")) return;
      ANSCK(NEWTCH, "uc", err);
      if (failed(err, "ZVNEWT")) return;
      KQTO1(R"(\n How many (if any) %s)", "subsequent Newton corrections do you want?", 0, err);
      if (failed(err, "ZVNEWT")) return;
      KQINNT(NEWTCA, err);
      if (failed(err, "ZVNEWT")) return;
      // A negative answer counts as none, so NSTEP cannot shrink. With NSTEP 4 and an answer of 2
      // the cycle grows to 6 passes, while the heading already written says 4.
      if (NEWTCA < 0) NEWTCA = 0;
      NSTEP += NEWTCA;
    }
  }

  if (!DOSIM && !EQONLY && NUMVC > 0) {
    bool found = false;
    int32_t index = 0;
    GICFD("$del_Newton", MMNVC, VCNM, 1, NUMVC, found, index, err);
    if (failed(err, "ZVNEWT")) return;
    // When the name is not found, the NEED flags keep what the caller put there.
    if (found) {
      for (int32_t v = 1; v <= NUMVC; ++v) NEED(v).assign(v == index ? "y" : "n");
    }
  }
}

}  // namespace qm
