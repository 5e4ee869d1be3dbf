// The closure driver (see the header).
#include "closure/closure_driver.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "closure/closure_check.hpp"
#include "closure/closure_editing.hpp"
#include "closure/closure_statements.hpp"
#include "closure/environment_file.hpp"
#include "closure/interactive_choice.hpp"
#include "closure/old_file_variables.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "cmdfile/option_statements.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "files/ask_file_names.hpp"
#include "files/file_names.hpp"
#include "files/ha_headers.hpp"
#include "files/saved_file_checks.hpp"
#include "model/command_store.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// Settles which components are exogenous and which endogenous, from command-file statements or
// from answers at the terminal, and hands the split back in out. ENINI first finds a starting
// point (a closure read from a file, prompts, or everything on one side), then runs a second loop
// that counts, reports and decides what follows. The helpers before it read the statements from
// the command store KQCM, where a statement found is also marked as taken. Both routes share the
// lists out.exo and out.end, and the flags pending, asmod and luuse carry the choice of start into
// the later steps. After a call that can fail, err is tested before its results are used.
constexpr const char* kWho = "ENINI";

// The next statement beginning with keys (taken), or 0.
void next_statement(CChr keys, int32_t& num, Chr err) {
  CMGNCK(keys, num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, err);
}

// Word n + 1 of statement num, which the statement must give (a ";" in
// its place is the user's mistake).
void statement_word(int32_t num, int32_t n, Chr word, Chr err) {
  int32_t end = 0;
  value_word(word, num, 1, end, n, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
             KQCM::CMEN.view(), kWho, err);
}

// A statement "keys KIND file NAME ;" that may stand once: kind letter and
// the name (the kind's suffix and quotes taken off).  num 0: none.
void closure_from(CChr keys, const ClosureInputs& in, int32_t& num, char& kind, Chr name,
                  Chr err) {
  // The keys must leave num at 0 when the statement is absent; the callers read that as "try the
  // next kind of start", and kind and name then keep their old values.
  next_statement(keys, num, err);
  if (failed(err, kWho)) return;
  if (num == 0) return;
  int32_t again = 0;
  // The first call has taken its statement, so a second search with the same keys can only find a
  // repetition. Two such statements would name two starting closures, hence the error.
  next_statement(keys, again, err);
  if (failed(err, kWho)) return;
  if (again != 0) {
    KQTO1(R"(\%\% Found more than one command beginning with \n '%t')", keys, 0, err);
    if (failed(err, kWho)) return;
    KQTO(R"(\n This should not happen.)", err);
    if (failed(err, kWho)) return;
    error_return("E-Repeated command not allowed here", kWho, err);
    return;
  }
  Text<512> word;
  // The number counts the words before the one wanted. In "take closure from environment file NAME
  // ;" 3 gives the fourth word, "environment", and 5 further down gives the sixth, NAME.
  statement_word(num, 3, word, err);
  if (failed(err, kWho)) return;
  const std::string w = word.trimmed();
  CChr suffix;
  if (w == "environment") {
    kind = 'e';
    suffix = in.envsuffix;
  } else if (w == "solution") {
    kind = 's';
    suffix = in.slnsuffix;
  } else if (w == "lu") {
    kind = 'l';
    suffix = in.lusuffix;
  } else {
    internal_error("E-Unexpected CLFLTP", kWho, err);
    return;
  }
  statement_word(num, 5, name, err);
  if (failed(err, kWho)) return;
  // The replacement in the name comes before the suffix is taken off, so a suffix that it brings
  // in is removed too. ENINI puts the suffix back when it opens the file.
  replace_cmf(name, err);
  if (failed(err, kWho)) return;
  KQOMSF(name, suffix, err);
  if (failed(err, kWho)) return;
}

// "use lu file" / "use environment file": the value, its suffix taken off.
void use_statement(CChr keys, CChr suffix, bool& found, Chr name, Chr err) {
  int32_t ival = 0;
  float rval = 0.0f;
  CMPSC(keys, "c", 4, found, name, ival, rval, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
        KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
  if (failed(err, kWho)) return;
  // With found false the name is left alone and err is clear. The last call below is not tested
  // here, so a caller must test err before it looks at found.
  if (!found) return;
  replace_cmf(name, err);
  if (failed(err, kWho)) return;
  KQOMSF(name, suffix, err);
}

// Turns a conflict that CMUSCK finds for this keyword into an error. ENINI calls it for the two
// "use" statements and for "take closure from", but not for "modify closure from", which further
// closure statements are meant to follow.
void no_conflict(CChr keyword, Chr err) {
  int32_t conflict = 0;
  CMUSCK(conflict, keyword, err);
  if (failed(err, kWho)) return;
  if (conflict != 0) error_return("E-Error in command file input", kWho, err);
}

void alternatives(Chr err) {
  KQTO(R"((Alternativly, type [s] to start again)", err);
  if (failed(err, kWho)) return;
  KQTO1(R"(                 or [g] to give up trying%s)", " to specify a closure.)", 0, err);
}

}  // namespace

// On return without an error there are two outcomes: out.gaveup true, when the lists are not to be
// relied on, or out.gaveup false with a split whose exogenous total is the number of components
// less in.required. When out.luinuse is true, in.unit is still open on the LU file and the caller
// has to close it. With command-file input in.tables and in.letters must be given; for the prompts
// in.tables may be null.
void ENINI(const ClosureInputs& in, ClosureOutputs& out, Chr err) {
  const std::string tag = in.caller.trimmed();
  if (tag != "zv" && tag != "jv" && tag != "fx") {
    internal_error("E-Unexpected CALLER: " + tag, kWho, err);
    return;
  }
  // Set before anything can fail, so that an early return does not leave flags from a previous
  // call.
  out.gaveup = false;
  out.luinuse = false;
  out.modifiedenv = false;
  bool cmf = false, rec = false, full = false;
  KQCMDF(cmf, err);
  if (failed(err, kWho)) return;
  KQREC(rec, err);
  if (failed(err, kWho)) return;

  const int32_t NVAR = in.NVAR;
  const CharArray& names = *in.names;
  int64_t total64 = 0;
  // The offset of a variable is the number of components before it. Sizes 3, 1, 4 give offsets 0,
  // 3, 4 and total 8, so component 2 of the third variable is number 6 overall.
  for (int32_t i = 1; i <= NVAR; ++i) {
    out.offsets(i) = static_cast<int32_t>(total64);
    total64 += in.sizes(i);
  }
  // The sum is kept in 64 bits, and one above the limit is passed on as limit + 1. Narrowing it
  // directly could wrap round to a small number and pass the test. The offsets stored above are
  // not used until this test has passed.
  TSTLEI(total64 > in.mmncol ? in.mmncol + 1 : static_cast<int32_t>(total64), in.mmncol, "E 1 110",
         err);
  if (failed(err, kWho)) return;
  const int32_t total = static_cast<int32_t>(total64);
  // A read-only view of the same storage with bounds 1 to NVAR, not a copy, so later changes to
  // the counts are seen through it.
  auto counts = [NVAR](Arr<int32_t> a) { return Arr<const int32_t>(a.data(), {{1, NVAR}}); };
  KQFPRT(full, err);
  if (failed(err, kWho)) return;
  // The variables' set arguments for the prompts and the editor (variable
  // lists with set or element arguments); none without closure tables.
  ChoiceArguments choice;
  const ChoiceArguments* args = nullptr;
  // args stays null without set names. Otherwise it points at the local choice, which therefore
  // has to be declared outside the question loop, since CHSS and ENMOD receive the pointer in any
  // round.
  if (in.tables != nullptr && in.tables->setnames != nullptr) {
    choice.nargs = in.tables->nargs;
    choice.argsets = in.tables->argsets;
    choice.setnames = in.tables->setnames;
    choice.numsets = in.tables->args != nullptr ? in.tables->args->NUMST
                                                : static_cast<int32_t>(in.tables->setsizes.size());
    choice.elements = in.tables->args;
    args = &choice;
  }

  char first = ' ';      // e p x n g
  char kind = ' ';       // e s l
  bool pending = false;  // closure statements still to be applied
  bool asmod = false;    // ... as a modification of the closure read
  bool luuse = false;    // the LU decomposition is to be used
  Text<512> stem;

  // The statements are tried in a fixed order and the first kind found decides: use lu file, use
  // environment file, take closure from, modify closure from. With none of them the closure is
  // built from nothing by the remaining statements.
  if (cmf) {
    bool found = false;
    use_statement("use lu file", in.lusuffix, found, stem, err);
    if (failed(err, kWho)) return;
    if (found) {
      // Refused before the file is opened: a caller that cannot reuse a decomposition may still
      // take the closure alone from an LU file, through "take closure from".
      if (!in.lureuse) {
        KQTO1(R"(\n Cannot use LU file here. Can only %s)", "take closure from it.", 0, err);
        if (failed(err, kWho)) return;
        error_return("E-Cannot use LU file", kWho, err);
        return;
      }
      no_conflict("use lu file", err);
      if (failed(err, kWho)) return;
      kind = 'l';
      luuse = true;
    } else {
      use_statement("use environment file", in.envsuffix, found, stem, err);
      if (failed(err, kWho)) return;
      if (found) {
        no_conflict("use environment file", err);
        if (failed(err, kWho)) return;
        kind = 'e';
      }
    }
    if (!found) {
      int32_t num = 0;
      closure_from("take closure from", in, num, kind, stem, err);
      if (failed(err, kWho)) return;
      if (num != 0) {
        no_conflict("take closure from", err);
        if (failed(err, kWho)) return;
        found = true;
      }
    }
    if (!found) {
      int32_t num = 0;
      closure_from("modify closure from", in, num, kind, stem, err);
      if (failed(err, kWho)) return;
      if (num != 0) {
        found = true;
        // The file is read first and the closure statements are applied afterwards, on top of what
        // was read; asmod keeps the summary loop from clearing the lists in between.
        pending = true;
        asmod = true;
        if (kind == 'e') out.modifiedenv = true;
      }
    }
    if (found) {
      first = 'e';
    } else {
      // The letter p is shared with the terminal's prompts, but here it only means that no file is
      // read. The branch for p asks nothing under command-file input, and pending leaves the work
      // to ENINCF.
      first = 'p';
      pending = true;
      asmod = false;
    }
  }

  // Each round starts a closure afresh at the terminal. With command-file input the body runs
  // once, because every continue of this loop needs terminal input, directly or through again or
  // giveup; a failure there ends in an error instead of a new question.
  for (;;) {  // the first question
    Text<1> ans;
    if (!cmf) {
      KQTO(R"(\nHow do you want to start specifying your closure ?)", err);
      if (failed(err, kWho)) return;
      if (full) {
        KQTO1(R"(    From an EXISTING closure (which you %s)", "may modify if you wish)?   [e]", 0, err);
        if (failed(err, kWho)) return;
        KQTO1(R"(    By responding to PROMPTS about the v%s)", "ariables one at a time?    [p]", 0, err);
        if (failed(err, kWho)) return;
        KQTO1(R"(    By setting all components of all var%s)", "iables EXOGENOUS?          [x]", 0, err);
        if (failed(err, kWho)) return;
        KQTO1(R"(    By setting all components of all var%s)", "iables ENDOGENOUS?         [n]", 0, err);
        if (failed(err, kWho)) return;
        KQTO1(R"(    GIVE UP trying to specify a closure%s)", "                            [g]", 0, err);
        if (failed(err, kWho)) return;
        KQTO(R"(\nPlease enter your choice now.   )", err);
      } else {
        KQTO1(R"( E(xisting) P(rompts) X(exogenous) N(endogenous)%s)", " G(ive up)", 0, err);
      }
      if (failed(err, kWho)) return;
      ANSCK(ans, "epxng", err);
      if (failed(err, kWho)) return;
      first = ans.at(1);
      // A wish from an earlier round to use the decomposition must not carry over to a file chosen
      // now.
      luuse = false;
    }
    bool valid = false;
    bool again = false;  // back to the first question

    if (first == 'e') {
      if (!cmf) {
        KQTO1(R"(Is the closure on an ENVIRONMENT file [e],\n%s)", "a SOLUTION file [s], or on a LU file [l]?", 0,
              err);
        if (failed(err, kWho)) return;
        ANSCK(ans, "esl", err);
        if (failed(err, kWho)) return;
        kind = ans.at(1);
      }
      CChr suffix = kind == 'e' ? in.envsuffix : kind == 's' ? in.slnsuffix : in.lusuffix;
      if (kind == 'e') {
        KQTO1(R"(\nENVIRONMENT FILE TO BE USED\n%s)", "---------------------------", 0, err);
      } else if (kind == 's') {
        KQTO1(R"(\nSOLUTION FILE TO BE USED\n%s)", "------------------------", 0, err);
      } else {
        KQTO1(R"(\nLU FILE TO BE USED\n%s)", "------------------", 0, err);
      }
      if (failed(err, kWho)) return;
      bool ok = false;
      out.filename.blank_out();
      // The stem from the command file gets its suffix back before the file is opened. At the
      // terminal OPAPPS is used instead and supplies the name in out.filename.
      if (cmf) {
        // (A name too long for its field is the user's, refused in words.)
        suffixed_name(stem, suffix, out.filename, err);
        if (failed(err, kWho)) return;
        OPFLPS(in.unit, "old", "unformatted", CChr(stem).trimmed(), suffix, out.filename, ok, err);
      } else {
        OPAPPS(in.unit, "old", "unformatted", suffix, out.filename, ok, err);
      }
      // The file the closure is read from is one of the run's inputs, also
      // when its name was an answer to this prompt.
      if (ok) note_input_file(out.filename.trimmed(), "the file the closure is taken from");
      // A name that cannot be opened is reported by the opener; the driver
      // decides what follows.  (Not the end of the input, or a stop
      // request, at the prompt for the name: the run ends there.  The end of
      // input was reported, the closure's first question asked again, and
      // the end reported again.)
      const bool ends_run = eq(err.sub(1, 26), "E--END OF FILE DURING READ") || eq(err.sub(1, 17), "E-Run interrupted");
      if (!ok && err.at(1) == 'E' && !ends_run) err.blank_out();
      if (failed(err, kWho)) return;
      // For an LU file named in the command file, luuse already tells "use lu file" (false here)
      // from the take and modify statements (true). At the terminal it starts as false for an LU
      // file and the question below settles it.
      bool closureonly = kind != 'l' || (cmf && !luuse);
      if (ok && !cmf && kind == 'l') {
        KQTO(R"(\n Do you want to use)", err);
        if (failed(err, kWho)) return;
        KQTO1(R"(\n    both the closure AND LU decomposition on this file%s)", "?  [B]", 0, err);
        if (failed(err, kWho)) return;
        KQTO1(R"(\n               or just take the closure from this file%s)", "?  [c]", 0, err);
        if (failed(err, kWho)) return;
        ANSCK(ans, " bc", err);
        if (failed(err, kWho)) return;
        // Anything but c means both, so a bare carriage return takes the default shown as [B].
        luuse = ans.at(1) != 'c';
        closureonly = !luuse;
      }
      if (!ok) {
        // With recovery at the terminal, a file that could not be opened leads back to the first
        // question, not just to another file name.
        if (!cmf && rec) continue;
        error_return("E - Error in batch mode", kWho, err);
        return;
      }
      int32_t nv = 0;
      // The number of variables is read before the closure itself, because the arrays that receive
      // the file's names and sizes have room for NVAR entries only. A file with fewer variables
      // passes here and is left to COMPAT.
      RHMD1H(in.unit, "VARS", nv, err);
      if (isfatal(err)) {
        // (A file without the variables is not a file of this kind.)
        name_refused_file(in.unit, err);
        return PERETM(kWho, err);
      }
      if (nv > NVAR) {
        KQTO1(R"(\n The closure specified to use or modify is not\n%s)",
              " suitable since it relates to a model with", 0, err);
        if (failed(err, kWho)) return;
        KQTO2(R"( %i variables but the current model only has %i variables)",
              R"(\n  in the condensed system.)", " ", " ", nv, NVAR, err);
        if (failed(err, kWho)) return;
        if (kind == 's') {
          KQTO(R"( [Note that a Solution file containing solutions for)", err);
          if (failed(err, kWho)) return;
          KQTO1(R"(\n  variables which are backsolved for cannot be used\n%s)",
                "   to specify a closure for the associated condensed model.]", 0, err);
          if (failed(err, kWho)) return;
        }
        CLSEQ(in.unit, "keep", err);
        if (failed(err, kWho)) return;
        error_return("E-Inappropriate closure", kWho, err);
        return;
      }
      Text<8> fmodel;
      Text<60> fident;
      int32_t fversion = 0, fNVAR = 0;
      // At least one element is kept even when NVAR is 0, so that the bounds 1 to n stay valid.
      // The same is done for the other work arrays below.
      CharArray fnames(15, {{1, NVAR > 0 ? NVAR : 1}});
      std::vector<int32_t> fsizes(static_cast<size_t>(NVAR > 0 ? NVAR : 1), 0);
      RDEN4(in.unit, fmodel, fversion, fident, NVAR, "NUMCVC", in.mmcomp, "MMCOMP", fNVAR, fnames,
            Arr<int32_t>(fsizes.data(), {{1, static_cast<int32_t>(fsizes.size())}}), out.exo.COUNTS,
            out.end.COUNTS, in.mmlist, "MMLIST", out.exo.T, out.exo.LIST, out.end.T, out.end.LIST,
            true, err);
      // A warning from RDEN4 does not spoil the closure read, so it is blanked; a message
      // beginning with E stays and ends the run of this routine.
      if (err.at(1) == 'W') err.blank_out();
      if (failed(err, kWho)) return;
      Text<2> result;
      // Fitting numbers of variables are not enough: names and sizes are compared as well. With a
      // result other than "ok" the lists already filled from the file are dropped, either by a new
      // start at the terminal or by the error.
      COMPAT(NVAR, names, in.sizes, fNVAR, fnames,
             Arr<const int32_t>(fsizes.data(), {{1, static_cast<int32_t>(fsizes.size())}}),
             "Equations", out.filename, CChr(&kind, 1), result, err);
      if (failed(err, kWho)) return;
      if (result.str() != "ok") {
        KQTO2(R"(\n (The environment on file '%t' %s)", R"(\x)", CChr(out.filename).trimmed(),
              "is not compatible with your model.)", 0, 0, err);
        if (failed(err, kWho)) return;
        KQTO(R"( (Giving up attempt to specify a closure.))", err);
        if (failed(err, kWho)) return;
        // The unit has to be free before the next round, which may open another file on it.
        CLSEQ(in.unit, "keep", err);
        if (failed(err, kWho)) return;
        if (!cmf && rec) continue;
        error_return("E - Error in batch mode", kWho, err);
        return;
      }
      // Reached only from the terminal, where the answer asked for the decomposition although the
      // caller cannot reuse it. The closure is still taken, and luuse goes back to false so that
      // the file is closed below.
      if (kind == 'l' && !closureonly && !in.lureuse) {
        KQTO1(R"(\n (Will calculate LU decomposition of LHS matrix %s)", "from scratch - not reading", 0,
              err);
        if (failed(err, kWho)) return;
        KQTO(R"(  it from the old LU file accessed.))", err);
        if (failed(err, kWho)) return;
        luuse = false;
      }
      if (kind != 'l' || closureonly) luuse = false;
      // With the decomposition wanted the unit stays open, since the closure is only part of what
      // is to be read from the file. In the other cases the closure is now in the lists and the
      // file is finished with.
      if (luuse) {
        out.luinuse = true;
      } else {
        CLSEQ(in.unit, "keep", err);
        if (failed(err, kWho)) return;
        out.luinuse = false;
      }
    } else if (first == 'p') {
      if (!cmf) {
        // The pool offered is every component of every variable. A variable present in full needs
        // only its count and has no numbers in the component list, so T is 0 and a list of one
        // element will do.
        std::vector<int32_t> pool(static_cast<size_t>(NVAR > 0 ? NVAR : 1), 0);
        for (int32_t i = 1; i <= NVAR; ++i) pool[static_cast<size_t>(i - 1)] = in.sizes(i);
        const ConstChoiceList all{Arr<const int32_t>(pool.data(), {{1, static_cast<int32_t>(pool.size())}}), 0,
                                  Arr<const int32_t>(out.exo.LIST.data(), {{1, 1}})};
        int32_t chosen = 0;
        CHSS(" ", "exogenous", "s", NVAR, names, in.sizes, in.mmlist, "MMLIST", all, out.exo, chosen,
             80, args, err);
        if (failed(err, kWho)) return;
        const ConstChoiceList exo{Arr<const int32_t>(out.exo.COUNTS.data(), {{1, NVAR}}), out.exo.T,
                                  Arr<const int32_t>(out.exo.LIST.data(), {{1, in.mmlist}})};
        std::vector<int32_t> work(static_cast<size_t>(in.mmcomp > 0 ? in.mmcomp : 1), 0);
        // CHSS fills the exogenous side alone. OPPTR derives the endogenous list as the opposite,
        // so this call must follow the choice, or the two lists would not belong together.
        OPPTR(NVAR, in.sizes, exo, in.mmlist,
              Arr<int32_t>(work.data(), {{1, static_cast<int32_t>(work.size())}}), out.end, err);
        if (failed(err, kWho)) return;
      }
    } else if (first == 'x' || first == 'n') {
      // Whole variables on one side: the counts say it all. With sizes 3, 1, 4 the answer x gives
      // exogenous counts 3, 1, 4 and endogenous 0, 0, 0, and both component lists are empty.
      for (int32_t i = 1; i <= NVAR; ++i) {
        out.exo.COUNTS(i) = first == 'x' ? in.sizes(i) : 0;
        out.end.COUNTS(i) = first == 'n' ? in.sizes(i) : 0;
      }
      out.exo.T = 0;
      out.end.T = 0;
    }

    bool giveup = first == 'g';
    // Each pass judges the lists as they now stand, so a change is always followed by a new count.
    // While statements are pending there is nothing to judge yet, and the count is put off by one
    // pass.
    while (!giveup && !again) {  // summary and decision
      if (!pending) {
        // The closure is valid when the exogenous total equals total less required. With total 8
        // and required 5 it takes 3 exogenous components; with 2, ENSUM asks for 1 more.
        ENSUM(total, in.required, NVAR, counts(out.exo.COUNTS), valid, err);
        if (failed(err, kWho)) return;
      }
      if (cmf) {
        if (pending) {
          if (!asmod) {
            // From nothing: no component specified yet.
            for (int64_t k = 1; k <= total; ++k) (*in.letters)(k).assign("u");
            for (int32_t i = 1; i <= NVAR; ++i) out.exo.COUNTS(i) = out.end.COUNTS(i) = 0;
            out.exo.T = 0;
            out.end.T = 0;
          }
          // Applies the closure statements to out.exo and out.end, starting from the cleared state
          // above or, with asmod, from the closure read from the file.
          ENINCF(*in.tables, counts(out.offsets), *in.letters, in.mmncol, in.wk1, in.wk2,
                 in.mmcomp, 0, in.mmlist, 80, asmod, out.exo, out.end, in.values, in.mmshk, err);
          if (failed(err, kWho)) return;
          // Cleared before going round again: the next pass then counts the result and either
          // accepts it or reports it. Left set, the loop would apply the statements without end.
          pending = false;
          continue;
        }
        if (valid) break;
        KQTO1(R"(\n  Current Closure on Command file:\n%t)",
              "   [Variables are grouped according to their set arguments.]", 0, err);
        if (failed(err, kWho)) return;
        KQTO1(R"(   [Only variables and equations in the condensed system\n%s)",
              "     are mentioned in this report.]", 0, err);
        if (failed(err, kWho)) return;
        const ConstChoiceList exo{counts(out.exo.COUNTS), out.exo.T,
                                  Arr<const int32_t>(out.exo.LIST.data(), out.exo.LIST.shape())};
        const ConstChoiceList end{counts(out.end.COUNTS), out.end.T,
                                  Arr<const int32_t>(out.end.LIST.data(), out.end.LIST.shape())};
        ENECL(*in.tables, exo, end, in.mmlist, err);
        if (failed(err, kWho)) return;
        KQTO(R"(\n End of Closure on Command file.\n)", err);
        if (failed(err, kWho)) return;
        KQTO(R"(\n \%\% E-Environment not ok for using.\n)", err);
        if (failed(err, kWho)) return;
        // The count is printed a second time because the report by argument type can be long; the
        // numbers required then stand next to the error at the end of the output.
        ENSUM(total, in.required, NVAR, counts(out.exo.COUNTS), valid, err);
        if (failed(err, kWho)) return;
        error_return("E - Error in batch mode", kWho, err);
        return;
      }
      if (valid) {
        if (full) {
          KQTO1(R"(\nDo you wish to USE this closure? %s)", "     [U]   (the default)", 0, err);
          if (failed(err, kWho)) return;
          KQTO1(R"(\n                   or MODIFY it? %s)", "     [m]", 0, err);
          if (failed(err, kWho)) return;
          alternatives(err);
        } else {
          KQTO(R"(\n U(se) M(odify) S(tart again) G(ive up) ?)", err);
        }
        if (failed(err, kWho)) return;
        // The answer u is offered only for a valid closure. The question in the other branch does
        // not list it, so an invalid split cannot leave this loop as completed.
        ANSCK(ans, " musg", err);
        if (failed(err, kWho)) return;
        if (ans.at(1) == ' ') ans.at(1) = 'u';
      } else {
        KQTO(R"(\nType a CARRIAGE RETURN (or [m]) if you wish)", err);
        if (failed(err, kWho)) return;
        KQTO(R"( to modify the current exogenous/endogenous split.)", err);
        if (failed(err, kWho)) return;
        alternatives(err);
        if (failed(err, kWho)) return;
        ANSCK(ans, " msg", err);
        if (failed(err, kWho)) return;
        // A carriage return means the default, which depends on the state: use for a valid
        // closure, modify for one that is not.
        if (ans.at(1) == ' ') ans.at(1) = 'm';
      }
      const char a = ans.at(1);
      // The decomposition on the file belongs to the closure as read. Once that closure is to be
      // changed or dropped it no longer fits, so the file is closed and luinuse cleared. This has
      // to come before ENMOD, which is given the same unit.
      if (a != 'u' && out.luinuse) {
        CLSEQ(in.unit, "keep", err);
        if (failed(err, kWho)) return;
        out.luinuse = false;
      }
      if (a == 'u') break;
      if (a == 'm') {
        int32_t mmrli = 0, mmrlch = 0;
        KQBNF1("mmrli", mmrli, err);
        if (failed(err, kWho)) return;
        KQBNF1("mmrlch", mmrlch, err);
        if (failed(err, kWho)) return;
        // One letter for each component of the model, and below it a work array as long as the
        // largest variable. With sizes 3, 1, 4 that is 8 letters and 4 numbers.
        CharArray letters(1, {{1, total > 0 ? total : 1}});
        int32_t largest = 1;
        for (int32_t i = 1; i <= NVAR; ++i) largest = std::max(largest, in.sizes(i));
        std::vector<int32_t> work(static_cast<size_t>(largest), 0);
        ENMOD(NVAR, in.required, total, in.sizes, names, in.version, in.modelname, in.identifier,
              in.unit, "unformatted", in.envsuffix, counts(out.offsets), valid, out.exo.T,
              out.end.T, out.exo.COUNTS, out.end.COUNTS, static_cast<int32_t>(letters.size()),
              letters, out.exo.LIST, out.end.LIST,
              Arr<int32_t>(work.data(), {{1, static_cast<int32_t>(work.size())}}), in.mmlist,
              "MMLIST", args, mmrli, mmrlch, err);
        if (failed(err, kWho)) return;
        // After an edit that ends valid, the loop goes round, counts again and offers the closure
        // for use. One that ends invalid leads back to the first question.
        if (!valid) again = true;
      } else if (a == 's') {
        again = true;
      } else {
        giveup = true;
      }
    }
    if (again) continue;
    if (giveup) {
      // The confirmation is asked in recovery mode only, and a blank answer counts as yes. The
      // answer n goes to the first question, not back to the closure that was being worked on.
      if (rec && !cmf) {
        KQTO(R"(\nAre you sure?   [Y/n])", err);
        if (failed(err, kWho)) return;
        ANSCK(ans, " yn", err);
        if (failed(err, kWho)) return;
        if (ans.at(1) == 'n') continue;
      }
      // Giving up is not an error: err stays clear, so a caller has to test gaveup before it uses
      // the lists.
      out.gaveup = true;
      return;
    }
    // Reached only by the two breaks of the summary loop, each of which needs a valid closure: the
    // accepted command-file closure, or the answer u.
    KQTO(R"(\n(Completed specifying a closure.))", err);
    if (failed(err, kWho)) return;
    return;
  }
}

}  // namespace qm
