// The options given as Command-file statements (ZVOPCF), the starting
// sizes of the sparse equation store (ZVSNZ) and what the run does (ZVPOP).
#include "cmdfile/option_statements.hpp"

#include <cctype>
#include <cstdlib>
#include <string>

#include "cmdfile/statement_lookup.hpp"
#include "files/file_names.hpp"
#include "files/ha_header_list.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "runctl/clock.hpp"
#include "runctl/errors.hpp"
#include "runctl/log_file.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {

// The root is blanked first, so a blank root tells callers that the Command file name does not end
// in ".cmf" or has nothing before it. "run1.cmf" has length 8 and gives characters 1 to 4, "run1";
// ".cmf" alone gives a blank.
void cmf_root(Chr root) {
  root.blank_out();
  const CChr name = KQBAS1::CMDFIL;
  const int32_t l = name.len_trim();
  if (l <= 4) return;
  bool same = false;
  // A private error text keeps a failed comparison away from the caller, who then just sees a
  // blank root.
  ErrText own;
  ICCHEQ(name.sub(l - 3, l), ".cmf", same, own);
  if (same) root.assign(name.sub(1, l - 4));
}

namespace {

// How many times "<cmf>" (in any case) stands in word.
size_t cmf_count(const std::string& word) {
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t n = 0;
  // The search resumes 5 characters on, the length of "<cmf>", so each mark is counted once.
  for (size_t at = lower.find("<cmf>"); at != std::string::npos; at = lower.find("<cmf>", at + 5)) ++n;
  return n;
}

}  // namespace

void replace_cmf(Chr name, Chr err) {
  Text<512> root;
  cmf_root(root);
  KQREPS("cmf", !root.blank(), root, name, err);
}

bool holds_cmf(const std::string& word) { return cmf_count(word) > 0; }

// Answers before any replacement whether the result would fit the 512 characters of a name. A word
// without the mark passes whatever its length; one with the mark fails when there is no root to
// put in its place.
bool cmf_replaceable(const std::string& word) {
  const size_t n = cmf_count(word);
  if (n == 0) return true;
  Text<512> root;
  cmf_root(root);
  if (root.blank()) return false;
  // Each mark gives up 5 characters and gains the root: 20 characters with one mark and a root of
  // 7 make 20 - 5 + 7 = 22. The subtraction cannot go below zero, since every counted mark is part
  // of word.
  return word.size() - 5 * n + n * root.trimmed().size() <= 512;
}

// Works on the global store KQCM, not on a store passed by argument as ZVOPCF does. The results in
// root and sfx are to be used only when found is true and err is not fatal.
void saved_file_statement(const char* keys, const char* code, bool& found, Chr root, Chr sfx, Chr err) {
  // (The callers trace a failure.)
  int32_t ival = 0;
  float rval = 0.0f;
  peek_statement_value(keys, "c", 4, found, root, ival, rval, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
                       KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
  if (isfatal(err) || !found) return;
  // The mark is replaced before the suffix is dealt with, so that the suffix is looked for on the
  // finished name.
  replace_cmf(root, err);
  if (isfatal(err)) return;
  int32_t len = 0;
  KQSUF(code, sfx, len, err);
  if (isfatal(err)) return;
  // Takes a suffix the user typed off the name, so that a name given with or without it leads to
  // the same root; the caller gets the suffix separately in sfx.
  KQOMSF(root, sfx, err);
}

namespace {

constexpr const char* kUnexpectedInput = "E-Unexpected input in non-recovery mode";

// The Command-file store as every lookup takes it.
struct Store {
  // The Arr members refer to the caller's arrays. A write through st.CMST therefore changes the
  // Command-file store itself, even through a const Store.
  int32_t MMCMCH;
  Arr<char> CMCH;
  int32_t MMCM;
  Arr<int32_t> CMST;
  Arr<int32_t> CMEN;
  int32_t NCM;

  // The flag goes in with the present setting and comes back with the one to use, so it must be
  // set before the call.
  void yes_no(CChr keys, bool& flag, CChr yes, CChr no, Chr err) const {
    CMPYN(keys, flag, yes, no, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
  }
  // The word number counts from the start of the statement with "=" as a word of its own: the
  // value of "RQF = 5 ;" is word 3, that of "log file = x ;" word 4.
  void value(CChr keys, CChr kind, int32_t wordnum, bool& found, Chr word, int32_t& ival,
             float& rval, Chr err) const {
    CMPSC(keys, kind, wordnum, found, word, ival, rval, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
  }
  // The answer is one of the given letters, and callers use ch only when found is true.
  void choice(CChr keys, int32_t wordnum, CChr letters, bool& found, Chr ch, Chr err) const {
    CMPSOC(keys, wordnum, letters, found, ch, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
  }
  // Returns the statement's number, or 0 when none is left. A hit takes the statement, so a later
  // lookup passes over it.
  int32_t next(CChr keys, Chr err) const {
    int32_t num = 0;
    CMGNCK(keys, num, MMCMCH, CMCH, MMCM, CMST, CMEN, NCM, err);
    return num;
  }
};

// A field given to a yes/no lookup as its opposite.
void inverted(const Store& st, CChr keys, bool& field, CChr yes, CChr no, Chr err) {
  // With NOSIM false the flag goes in as true; "simulation = no ;" brings it back false and NOSIM
  // becomes true. Without a statement the two negations cancel and the field keeps its value.
  bool flag = !field;
  st.yes_no(keys, flag, yes, no, err);
  field = !flag;
}

// Step 1: the "log file" and "log only" statements.
void log_statements(const Store& st, RunOptions& o, CChr root, CChr idline, Chr err) {
  // Both statements are looked up before a unit is asked for or a file opened, so a clash between
  // them leaves the current log as it was.
  Text<512> named, only;
  bool byfile = false, byonly = false;
  int32_t ival = 0;
  float rval = 0.0f;
  st.value("log file", "c", 4, byfile, named, ival, rval, err);
  if (failed(err, "ZVOPCF")) return;
  st.value("log only", "c", 4, byonly, only, ival, rval, err);
  if (failed(err, "ZVOPCF")) return;
  if (byfile && byonly) {
    KQTO(R"(\n "LOG FILE =" and "LOG ONLY =" cannot both occur.)", err);
    if (failed(err, "ZVOPCF")) return;
    error_return(kUnexpectedInput, "ZVOPCF", err);
    return;
  }
  if (!byfile && !byonly) return;
  const char mode = byonly ? 'l' : 'b';
  Text<512> LOGFIL = byonly ? only : named;
  Text<1> current;
  int32_t logunit = 0;
  KQLOG(current, logunit, err);
  if (failed(err, "ZVOPCF")) return;
  // A log already in use is refused unless o.TMPLOG is set; in that case the steps below hand over
  // to the new file.
  if (!o.TMPLOG && current.at(1) != 'n') {
    KQTO1(R"(\n \%\% LOG file command invalid since a %s.)", "log file is already open.", 0, err);
    if (failed(err, "ZVOPCF")) return;
    error_return("E-Log command invalid", "ZVOPCF", err);
    return;
  }
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "ZVOPCF")) return;
  KQTO(mode == 'b' ? R"(\n (Writing output to log file, and also to the terminal.))"
                   : R"(\n (Writing output to log file only.))",
       err);
  if (failed(err, "ZVOPCF")) return;
  // The mark is replaced before the name is tested for "yes" and before the file is opened, so
  // OPFLPN gets the finished name.
  KQREPS("cmf", !root.blank(), root, LOGFIL, err);
  if (failed(err, "ZVOPCF")) return;
  bool yes = false;
  // The length is tested first, so a file name that merely begins with "yes", such as "yes.txt",
  // is taken as a name.
  if (LOGFIL.len_trim() == 3) {
    ICCHEQ(LOGFIL.sub(1, 3), "yes", yes, err);
    if (failed(err, "ZVOPCF")) return;
  }
  if (yes) {
    if (root.blank()) {
      KQTO1(mode == 'b' ? R"(\n \%\% "log file = yes ;" statement not allowed\n%s)"
                        : R"(\n \%\% "log only = yes ;" statement not allowed\n%s)",
            R"(    because Command file name does not end with ".CMF".)", 0, err);
      if (failed(err, "ZVOPCF")) return;
      error_return(R"(E-"Log=yes" problem)", "ZVOPCF", err);
      return;
    }
    // For a Command file "run1.cmf" the word "yes" gives "run1.log". This needs a root, which is
    // why a blank one is refused above.
    LOGFIL = root.trimmed() + ".log";
  }
  bool opened = false;
  OPFLPN(unit, LOGFIL, "nwk", "formatted", opened, err);
  if (failed(err, "ZVOPCF")) return;
  // OPFLPN can come back without a fatal err and still not have opened the file, so opened needs
  // its own test before the unit is used.
  if (!opened) {
    error_return("E-Unable to open log file", "ZVOPCF", err);
    return;
  }
  // KQSLOG takes the mode as text, so the single letter is given a terminating zero.
  const char m[2] = {mode, '\0'};
  // KQPLOG has to run on the new unit before KQSLOG makes it the log. This path returns early and
  // writes no heading; the one below is for a log that starts here.
  if (o.TMPLOG) {
    KQPLOG(unit, err);
    if (failed(err, "ZVOPCF")) return;
    o.TMPLOG = false;
    KQSLOG(true, unit, m, err);
    if (failed(err, "ZVOPCF")) return;
    return;
  }
  KQSLOG(true, unit, m, err);
  if (failed(err, "ZVOPCF")) return;
  Text<40> when;
  KQTDC(when, err);
  if (failed(err, "ZVOPCF")) return;
  Text<41> release;
  RELINF(release, err);
  if (failed(err, "ZVOPCF")) return;
  KQTOG("f", unit, R"(\n This KORVANE log file was created %t by the program)",
        R"(\n  %t\n which accesses some of the routines in)",
        R"( the KORVANE software release\n  %t\n)", when, idline, release, 0, 0, 0.0f, 0.0f,
        err);
  if (failed(err, "ZVOPCF")) return;
  o.TMPLOG = false;
}

// Step 15: the check-on-read letters.
void check_on_read(const Store& st, RunOptions& o, Chr err) {
  // The letters in CORSET stand for sets, elements, coefficients and exact, in positions 1 to 4.
  // The "exact" statement is looked up first so that it has been taken by the time the bare
  // "check-on-read" lookup below searches for leftovers.
  Text<1> ch;
  bool found = false;
  st.choice("check-on-read exact =", 4, "ywn", found, ch, err);
  if (failed(err, "ZVOPCF")) return;
  if (found) {
    // The letter w is among the accepted choices so that "warn" reaches this message of its own.
    if (ch.at(1) == 'w') {
      KQTO1(R"(\n \%\% The statement "check-on-read exact = warn ;" %s.)", "is not allowed", 0,
            err);
      if (failed(err, "ZVOPCF")) return;
      error_return("E-Unexpected check-on-read statement", "ZVOPCF", err);
      return;
    }
    o.CORSET.at(4) = ch.at(1);
  }
  st.choice("check-on-read all =", 4, "ywn", found, ch, err);
  if (failed(err, "ZVOPCF")) return;
  if (found) {
    for (int32_t k = 1; k <= 3; ++k) o.CORSET.at(k) = ch.at(1);
    // The "exact" and "all" statements have been taken by now, so a hit on the shorter key is a
    // further check-on-read statement, which cannot be combined with "all".
    const int32_t more = st.next("check-on-read", err);
    if (failed(err, "ZVOPCF")) return;
    if (more != 0) {
      KQTO1(R"(\n \%\% Since is a "check-on-read all" statement,\n%s)",
            R"(  cannot have any "check-on-read coeff|sets|elem" ones.)", 0, err);
      if (failed(err, "ZVOPCF")) return;
      error_return("E:Check-on-read problem", "ZVOPCF", err);
      return;
    }
  } else {
    const char* keys[3] = {"check-on-read sets =", "check-on-read elements =",
                           "check-on-read coefficients ="};
    // The order of keys must match the positions of CORSET, since k indexes both.
    for (int32_t k = 1; k <= 3; ++k) {
      st.choice(keys[k - 1], 4, "ywn", found, ch, err);
      if (failed(err, "ZVOPCF")) return;
      if (found) o.CORSET.at(k) = ch.at(1);
    }
  }
  // Position 4 is left out, so there a "y" stays a "y". The change also reaches letters that came
  // in as defaults: "yyy" from "all = yes" becomes "fff", and "ywn" becomes "fwn".
  for (int32_t k = 1; k <= 3; ++k) {
    if (o.CORSET.at(k) == 'y') o.CORSET.at(k) = 'f';
  }
}

// Step 19: the complementarity options.
void complementarities(const Store& st, RunOptions& o, Chr err) {
  st.yes_no("complementarity do_approx_run", o.CPAPRX, "Will do approx run for complementarities",
            "Will not do approx run for complementarities", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("complementarity report_state_changes", o.CPREPS,
            "Will report state changes for complementarities",
            "Not reporting state changes for complementarities", err);
  if (failed(err, "ZVOPCF")) return;
  bool found = false;
  Text<1> ch;
  Text<40> word;
  int32_t ival = 0;
  float rval = 0.0f;
  st.value("complementarity steps_approx_run =", "i", 4, found, word, ival, rval, err);
  if (failed(err, "ZVOPCF")) return;
  if (found) {
    // One step is the least accepted; there is no upper limit here. CPNSTP is written after the
    // test, so a refused number leaves it unchanged.
    if (ival < 1) {
      error_return("E-Must be at least 1 Euler step in approx run", "ZVOPCF", err);
      return;
    }
    o.CPNSTP = ival;
    KQTO1(R"~(\n (Approximate run will use %i Euler steps.))~", " ", ival, err);
    if (failed(err, "ZVOPCF")) return;
  }
  st.yes_no("complementarity redo_steps", o.CPREDO,
            "Will redo steps if state changes during approx run",
            "Will not redo steps if state changes during approx run", err);
  if (failed(err, "ZVOPCF")) return;
  st.value("complementarity redo_step_min_fraction =", "r", 4, found, word, ival, rval, err);
  if (failed(err, "ZVOPCF")) return;
  if (found) {
    o.CPMINF = rval;
    // Both ends are allowed: 0 passes, and so does 0.9, because the limit is a float like the
    // value read. 0.95 is refused.
    if (rval < 0.0f || rval > 0.9f) {
      KQTO1(R"(\n \%\% redo_step_min_fraction value must be %t)", "between zero and 0.9.", 0,
            err);
      if (failed(err, "ZVOPCF")) return;
      error_return("E-Unexpected redo_step_min_fraction", "ZVOPCF", err);
      return;
    }
    KQTOG("t", 0, R"~((Complmentarities: redo_step_min_fraction set at %r.))~", R"(\x)",
          R"(\x)", " ", " ", " ", 0, 0, rval, 0.0f, err);
    if (failed(err, "ZVOPCF")) return;
  }
  st.choice("complementarity state/bound_error =", 4, "fw", found, ch, err);
  if (failed(err, "ZVOPCF")) return;
  if (found) {
    // Only the letters f and w can arrive, so anything but f means a warning.
    o.CPSBFT = ch.at(1) == 'f';
    KQTO(o.CPSBFT ? "(State/bound errors for complementarities will be fatal.)"
                  : "(State/bound errors for complementarities will not be fatal.)",
         err);
    if (failed(err, "ZVOPCF")) return;
  }
  // CPNOAC holds the opposite of the statement: "do_acc_run = no" sets it to true.
  inverted(st, "complementarity do_acc_run", o.CPNOAC, "Will do accurate run for complementarities",
           "Will not do accurate run for complementarities", err);
  if (failed(err, "ZVOPCF")) return;
}

// Step 22: the coefficient initialisation.
void initialisation(const Store& st, RunOptions& o, Chr err) {
  // The two spellings are separate keys, so both are looked up and at most one may be present.
  // Whichever was found supplies the word, and the rest of the routine treats them alike.
  Text<80> british, american;
  bool s1 = false, s2 = false;
  int32_t ival = 0;
  float rval = 0.0f;
  st.value("initialise coefficients", "c", 4, s1, british, ival, rval, err);
  if (failed(err, "ZVOPCF")) return;
  st.value("initialize coefficients", "c", 4, s2, american, ival, rval, err);
  if (failed(err, "ZVOPCF")) return;
  if (s1 && s2) {
    KQTO2(R"(\n "INITIALISE COEFFICIENTS =" and)",
          R"(\n "INITIALIZE COEFFICIENTS =" cannot both occur.)", " ", " ", 0, 0, err);
    if (failed(err, "ZVOPCF")) return;
    error_return(kUnexpectedInput, "ZVOPCF", err);
    return;
  }
  if (!s1 && !s2) return;
  const Text<80> word = s1 ? british : american;
  const int32_t l = word.len_trim();
  bool same = false;
  // "yes" and "no" are tried before the word is read as a number, since neither converts to one.
  // "yes" fills with zero, just as "0" does further down.
  if (l == 3) {
    ICCHEQ(word.sub(1, 3), "yes", same, err);
    if (failed(err, "ZVOPCF")) return;
    if (same) {
      o.fill_flag = true;
      o.fill_value = 0.0f;
      KQTO(R"~(\n (Will initialise all coefficients to zero.))~", err);
      if (failed(err, "ZVOPCF")) return;
      return;
    }
  }
  if (l == 2) {
    ICCHEQ(word.sub(1, 2), "no", same, err);
    if (failed(err, "ZVOPCF")) return;
    if (same) {
      // The value is reset along with the flag, so no earlier fill value stays behind a cleared
      // flag.
      o.fill_flag = false;
      o.fill_value = 0.0f;
      KQTO(R"~(\n (Will not initialise coefficients.))~", err);
      if (failed(err, "ZVOPCF")) return;
      return;
    }
  }
  bool ok = false;
  float v = 0.0f;
  KQCHTR(word, ok, v, err);
  if (failed(err, "ZVOPCF")) return;
  // The options are written only after a successful conversion, so a bad word leaves fill_flag and
  // fill_value as they came.
  if (!ok) {
    KQTO2(R"(\n Problem interpreting "INITIALISE COEFFICIENTS =" statement)",
          R"(\n  since "%t" does not represent a real number.)", word, " ", 0, 0, err);
    if (failed(err, "ZVOPCF")) return;
    error_return(kUnexpectedInput, "ZVOPCF", err);
    return;
  }
  KQTO1(R"~(\n (Will initialise all coefficients to %t.))~", word, 0, err);
  if (failed(err, "ZVOPCF")) return;
  // "1.5" ends here with fill_flag true and fill_value 1.5.
  o.fill_flag = true;
  o.fill_value = v;
}

}  // namespace

// The options come in holding their defaults, and each statement found overrides its own. The
// steps run in order and the first failure ends the routine, so later options keep their incoming
// values and o should not be used after a fatal err.
void ZVOPCF(CChr kind, RunOptions& o, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, CChr idline, Chr err) {
  if (!eq(kind, "zv") && !eq(kind, "jv")) {
    internal_error("E-Unexpected CALLER", "ZVOPCF", err);
    return;
  }
  const Store st{MMCMCH, CMCH, MMCM, CMST, CMEN, NCM};
  Text<512> root;
  // Worked out once and shared by the log file and the information file names below.
  cmf_root(root);

  // 1. The log file.
  log_statements(st, o, root, idline, err);
  // The step has already traced its failure under this routine's name, so isfatal is enough here;
  // the same holds for the other steps that have their own routine.
  if (isfatal(err)) return;

  // 2. What the run does, the refinement and the CPU times.
  inverted(st, "simulation", o.NOSIM, "Doing a simulation", "Not doing a simulation", err);
  if (failed(err, "ZVOPCF")) return;
  inverted(st, "NIR", o.ITREF, "Not doing iterative refinement of solutions",
           "Doing iterative refinement of solutions", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("CPU", o.CPUREP, "Reporting CPU times", "Not reporting CPU times", err);
  if (failed(err, "ZVOPCF")) return;

  // 3. Statements no longer available.
  {
    Text<40> word;
    bool nsc = false, nse = false;
    int32_t ival = 0;
    float rval = 0.0f;
    st.value("nsc =", "c", 3, nsc, word, ival, rval, err);
    if (failed(err, "ZVOPCF")) return;
    st.value("nse =", "c", 3, nse, word, ival, rval, err);
    if (failed(err, "ZVOPCF")) return;
    // The value after "=" is not looked at: either statement, with yes or with no, ends the run's
    // reading of options.
    if (nsc || nse) {
      KQTO2(R"(\n \%\% The statements "NSC = yes|no ;" and %t)",
            R"(\n  are no longer available. %t.)", R"("NSE = yes|no ;")",
            "See section 14.4 of KQD-3", 0, 0, err);
      if (failed(err, "ZVOPCF")) return;
      error_return("E-NSC/NSE statements no longer available", "ZVOPCF", err);
      return;
    }
  }

  // 4. Echo all activity.
  {
    bool found = false;
    Text<1> ch;
    st.choice("EAA", 3, "yn", found, ch, err);
    if (failed(err, "ZVOPCF")) return;
    // Without a statement ECHOAL keeps what it held. That matters to ZVPOP, which treats "y", "n"
    // and any other character as three separate cases.
    if (found) {
      o.ECHOAL = ch;
      KQTO(ch.at(1) == 'y' ? R"~(\n (Echoing all activity.))~" : R"~(\n (Not echoing all activity.))~",
           err);
      if (failed(err, "ZVOPCF")) return;
    }
  }

  // 5. Pivots, warnings, zero coefficients, terminal writes and the stages.
  inverted(st, "NRP", o.REUSEP, "Not reusing pivots", "Reusing pivots", err);
  if (failed(err, "ZVOPCF")) return;
  inverted(st, "NWE", o.WARNEQ, "Not warning how well equations are solved",
           "Warning how well equations are solved", err);
  if (failed(err, "ZVOPCF")) return;
  inverted(st, "IZ1", o.KEEPZ1, "Ignoring zero coefficients on step 1",
           "Not ignoring zero coefficients on step 1", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("KZ2", o.KEEPZ2, "Keeping zero coefficients on steps 2,3 etc",
            "Not keeping zero coefficients on steps 2,3 etc", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("DWS", o.TWRALL, "Doing displays and writes to terminal at all steps",
            "Not doing displays and writes to terminal at all steps", err);
  if (failed(err, "ZVOPCF")) return;
  // One statement governs both displays and writes. The copy is made whether or not the statement
  // occurs, so an incoming DSPALL is replaced.
  o.DSPALL = o.TWRALL;
  {
    // The order is kept as a word but looked up as yes or no, so it is turned into a flag and
    // back. Any incoming word other than "col" leaves as "row".
    bool col = eq(o.TWORD, "col");
    st.yes_no("TWC", col, "Writes to the terminal will be in column order",
              "Writes to the terminal will be in row order", err);
    if (failed(err, "ZVOPCF")) return;
    o.TWORD = col ? "col" : "row";
  }
  st.yes_no("NEQ", o.NOEQ, "Doing no equations", "Doing equations", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("NDS", o.NODSP, "Doing no displays", "Doing displays", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("NWR", o.NOWRT, "Doing no writes", "Doing writes", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("NUD", o.NOUPD, "Not doing the final updates", "Doing the final updates", err);
  if (failed(err, "ZVOPCF")) return;
  // Must come before step 6, which takes its default from NOASRT.
  st.yes_no("NAS", o.NOASRT, "Doing no assertions", "Doing assertions", err);
  if (failed(err, "ZVOPCF")) return;

  // 6. Assertions.
  {
    bool found = false;
    Text<1> ch;
    st.choice("assertions =", 3, "ywn", found, ch, err);
    if (failed(err, "ZVOPCF")) return;
    // Without an "assertions" statement the mode follows NOASRT. With one, the statement wins over
    // NAS: "NAS = yes" together with "assertions = warn" ends with NOASRT false and ASRMOD "w".
    if (!found) {
      o.ASRMOD = o.NOASRT ? "n" : "y";
    } else {
      o.ASRMOD = ch;
      const char c = ch.at(1);
      o.NOASRT = c == 'n';
      KQTO(c == 'y'   ? "(Assertion failures will be treated as fatal.)"
           : c == 'w' ? "(Will only warn about assertion failures.)"
                      : "(Will ignore any assertion failures.)",
           err);
      if (failed(err, "ZVOPCF")) return;
    }
  }

  // 7 to 10. Accuracy figures and the Display file.
  {
    bool found = false;
    Text<40> word;
    int32_t v = 0;
    float rval = 0.0f;
    st.value("RQF =", "i", 3, found, word, v, rval, err);
    if (failed(err, "ZVOPCF")) return;
    if (found) {
      // Taken as read, with no range tested here, unlike the display figures that follow.
      o.RQFIG = v;
      KQTO1(R"~(\n (Requiring %i figures accuracy.))~", " ", v, err);
      if (failed(err, "ZVOPCF")) return;
    }
    st.value("display width =", "i", 4, found, word, v, rval, err);
    if (failed(err, "ZVOPCF")) return;
    if (found) {
      // Both limits are allowed. The number is held in v until it has passed, so a refused width
      // never reaches DSPWID; length and decimals are handled the same way.
      if (v < 70 || v > 200) {
        KQTO(R"(\n \%\% Display width must be between 70 and 200.)", err);
        if (failed(err, "ZVOPCF")) return;
        error_return(kUnexpectedInput, "ZVOPCF", err);
        return;
      }
      o.DSPWID = v;
      KQTO1(R"~(\n (Display file width set to %i.))~", " ", v, err);
      if (failed(err, "ZVOPCF")) return;
    }
    st.value("display length =", "i", 4, found, word, v, rval, err);
    if (failed(err, "ZVOPCF")) return;
    if (found) {
      // Only a lower limit applies: 20 is accepted, 19 is not.
      if (v < 20) {
        KQTO(R"(\n \%\% Display length must be at least 20.)", err);
        if (failed(err, "ZVOPCF")) return;
        error_return(kUnexpectedInput, "ZVOPCF", err);
        return;
      }
      o.DSPLEN = v;
      KQTO1(R"~(\n (Display file length set to %i.))~", " ", v, err);
      if (failed(err, "ZVOPCF")) return;
    }
    st.value("display decimals =", "i", 4, found, word, v, rval, err);
    if (failed(err, "ZVOPCF")) return;
    if (found) {
      // Zero is allowed and shows whole numbers; 11 is refused.
      if (v < 0 || v > 10) {
        KQTO(R"(\n \%\% Display decimals must be between 0 and 10.)", err);
        if (failed(err, "ZVOPCF")) return;
        error_return(kUnexpectedInput, "ZVOPCF", err);
        return;
      }
      o.DSPDEC = v;
      KQTO1(R"~(\n (%i figures after decimal place in display files.))~", " ", v, err);
      if (failed(err, "ZVOPCF")) return;
    }
  }

  // 11. Displays, text files, the solver family, Newton, updated initial data.
  inverted(st, "DPN", o.DSPNPC, "New page will be started on display file only when needed",
           "New page will be started on display file for each coefficient", err);
  if (failed(err, "ZVOPCF")) return;
  inverted(st, "D1C", o.DSP1DR, "Will display 1-dimensional arrays as columns",
           "Will display 1-dimensional arrays as rows", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("DOI", o.DSPNOI, R"("Identical" row messages will be suppressed in displays)",
            R"("Identical" row messages will be shown in displays)", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("NEL", o.NOELAB, "No element labels will be written on text files",
            "Element labels will be written on text files", err);
  if (failed(err, "ZVOPCF")) return;
  // "M28 = yes" clears USEM48, and "M28 = no" sets it.
  inverted(st, "M28", o.USEM48, "Using MA28 routines (rather than MA48)",
           "Using MA48 routines (rather than MA28)", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("NWT", o.NEWTON, "Using Newtons method", "Not using Newtons method", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("SUI", o.SAVSUI, "Saving updated formula(initial) data",
            "Not saving updated formula(initial) data", err);
  if (failed(err, "ZVOPCF")) return;

  // 12. Multi-step solutions and the SUP option on the Solution file.
  {
    bool found = false;
    Text<1> ch;
    st.choice("SSL", 3, "aln", found, ch, err);
    if (failed(err, "ZVOPCF")) return;
    // The letter is stored as it stands, and without a statement the incoming one is kept. SUP
    // below works the same way.
    if (found) o.SSLOPT = ch;
    st.choice("SUP", 3, "aln", found, ch, err);
    if (failed(err, "ZVOPCF")) return;
    if (found) o.SUPOPT = ch;
  }

  // 13. Shocks on variables with none exogenous, levels results.
  st.yes_no("Statements to shock variable with none exogenous are ok", o.SHKNOX,
            R"("Shock <x> = select from .." ok even if <x> has none exogenous)",
            R"("Shock <x> = select from .." not ok if <x> has none exogenous)", err);
  if (failed(err, "ZVOPCF")) return;
  // (Looked up first without being taken, so that the run can tell a
  // statement from the default.)
  if (const int32_t num = st.next("levels results", err); num > 0) {
    // The lookup took the statement by making its start negative. Restoring the sign lets the
    // yes/no lookup below find it again; without this the statement's own answer would be missed.
    st.CMST(num) = std::abs(st.CMST(num));
    // LEVASK records that the statement occurs, LEVOUT what it says: "levels results = no ;" gives
    // true and false.
    o.LEVASK = true;
  }
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("levels results", o.LEVOUT, "Will put levels results on Solution file",
            "Will not put levels results on Solution file", err);
  if (failed(err, "ZVOPCF")) return;

  // 14. The information files.
  {
    int32_t ival = 0;
    float rval = 0.0f;
    Text<256> name;
    // CIFON itself receives the found result, so it tells whether a file name was given. The name
    // is word 5 here and word 4 for the SVI file, whose key is one word shorter.
    st.value("closure information file =", "c", 5, o.CIFON, name, ival, rval, err);
    if (failed(err, "ZVOPCF")) return;
    if (o.CIFON) {
      o.CIFNAM = name;
      // Replaced in the option's own copy, so later users of CIFNAM get the finished name.
      KQREPS("cmf", !root.blank(), root, o.CIFNAM, err);
      if (failed(err, "ZVOPCF")) return;
    }
    st.value("SVI file =", "c", 4, o.SVION, name, ival, rval, err);
    if (failed(err, "ZVOPCF")) return;
    if (o.SVION) {
      o.SVINAM = name;
      KQREPS("cmf", !root.blank(), root, o.SVINAM, err);
      if (failed(err, "ZVOPCF")) return;
    }
  }

  // 15. Check-on-read.
  check_on_read(st, o, err);
  if (isfatal(err)) return;

  // 16. Duplicate headers.
  {
    bool found = false;
    Text<1> ch;
    st.choice("duplicate headers =", 4, "dkwi", found, ch, err);
    if (failed(err, "ZVOPCF")) return;
    if (found) {
      Text<1> occurred;  // one blank: the occurred flag stays as it is
      // The choice is handed to KQDPHS and not stored in o, so copying or resetting the options
      // does not carry it along.
      KQDPHS("s", ch, occurred, 0, err);
      if (failed(err, "ZVOPCF")) return;
      const char c = ch.at(1);
      // The message is built from two halves: d and k share the fatal opening, w and i the other,
      // and the second half then differs for each letter.
      const char* head = (c == 'd' || c == 'k')
                             ? R"~((Duplicate headers on any file are a fatal error.\n%s)~"
                             : R"~((Duplicate headers on any file are not a fatal error.\n%s)~";
      const char* tail = c == 'd'   ? " A new file with them will be DELETED.)"
                         : c == 'k' ? " A new file with them will be KEPT.)"
                         : c == 'w' ? " A warning only will be issued.)"
                                    : " They will be ignored - not even a warning  will be issued.)";
      KQTO1(head, tail, 0, err);
      if (failed(err, "ZVOPCF")) return;
    }
  }

  // 17. Randomize.
  st.yes_no("randomize", o.RANDOM, "Randomizing at the start", "Not randomizing at the start",
            err);
  if (failed(err, "ZVOPCF")) return;

  // 18. How set elements read are checked.  The template's alternatives
  // are ZEPLA and flexible, so their first letters are the choices.
  {
    bool found = false;
    Text<1> ch;
    st.choice("set elements read style =", 6, "zf", found, ch, err);
    if (failed(err, "ZVOPCF")) return;
    if (found) {
      o.ZPSTYL = ch.at(1) == 'z';
      KQTO(o.ZPSTYL ? "(Will check set elements read using ZEPLA style syntax.)"
                    : "(Will check set elements read using flexible style syntax.)",
           err);
      if (failed(err, "ZVOPCF")) return;
    }
  }

  // 19. Complementarities.
  complementarities(st, o, err);
  if (isfatal(err)) return;

  // 20, 21. Automatic shocks, modified equations.
  st.yes_no("auto_shocks", o.AUTOSH, "Will appply any automatic shocks",
            "Will not appply any automatic shocks", err);
  if (failed(err, "ZVOPCF")) return;
  st.yes_no("structurally singular solve modified equations", o.SSMODE,
            "Will solve modified equations if structurally singular",
            "Will not solve modified equations if structurally singular", err);
  if (failed(err, "ZVOPCF")) return;

  // 22. Coefficient initialisation.
  initialisation(st, o, err);
  if (isfatal(err)) return;
}

// Both sizes start at 1 and are changed only when dynamic is true. On success with dynamic set and
// a "start with MMNZ" statement given, mmnz10 is at least mmnz0.
void ZVSNZ(bool dynamic, int32_t& mmnz0, int32_t& mmnz10, int32_t MMCMCH, Arr<char> CMCH,
           int32_t MMCM, Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, Chr err) {
  mmnz0 = 1;
  mmnz10 = 1;
  bool cmf = false;
  KQCMDF(cmf, err);
  if (failed(err, "ZVSNZ")) return;
  // Without a Command file the store is not searched, and both sizes stay 1.
  if (!cmf) return;
  const Store st{MMCMCH, CMCH, MMCM, CMST, CMEN, NCM};
  Text<40> word;
  float rval = 0.0f;
  bool s1 = false, s0 = false;
  int32_t v1 = 0, v0 = 0;
  // This and the MMNZ lookup take their statements even when dynamic is false, so that the general
  // "start with" search at the end does not report them as unexpected.
  st.value("start with MMNZ1 =", "i", 5, s1, word, v1, rval, err);
  if (failed(err, "ZVSNZ")) return;
  if (s1 && dynamic) mmnz10 = v1;
  st.value("start with MMNZ =", "i", 5, s0, word, v0, rval, err);
  if (failed(err, "ZVSNZ")) return;
  if (s0 && dynamic) {
    mmnz0 = v0;
    // Needs the MMNZ1 value already in place. MMNZ 5000 with MMNZ1 3000 gives 5000 and 5000; with
    // MMNZ1 8000 it gives 5000 and 8000; with no MMNZ1 the 1 is raised to 5000.
    if (mmnz0 > mmnz10) mmnz10 = mmnz0;
  }
  if (s0 || s1) {
    if (dynamic) {
      KQTO2(R"~(\n (Starting with MMNZ=%i, MMNZ1=%i.))~", R"(\x)", " ", " ", mmnz0, mmnz10, err);
    } else {
      KQTO(R"~(\n (The "start with" statements are ignored since the sparse)~"
           R"~( equation store of this program has a fixed size.))~",
           err);
    }
    if (failed(err, "ZVSNZ")) return;
  }
  // The two known forms have been taken, so a hit is some other "start with" statement, such as a
  // misspelt name or a repeated one.
  const int32_t other = st.next("start with", err);
  if (failed(err, "ZVSNZ")) return;
  if (other == 0) return;
  // The lookup just made has turned the start negative, so abs is needed to mark the statement's
  // first character.
  CMSEP("sm", MMCM, other, CMST, CMEN, MMCMCH, std::abs(CMST(other)), CMCH, err);
  if (failed(err, "ZVSNZ")) return;
  KQTO(R"(\n Unexpected statement.)", err);
  if (failed(err, "ZVSNZ")) return;
  error_return(R"(E-Unexpected "start with" statement)", "ZVSNZ", err);
}

// Combines what was asked for with the NO... options. The DO... flags and the three ...DO counts
// are read as well as written, so the caller must set them beforehand, and a second call adds to
// the counts of the first.
void ZVPOP(bool& DOEQ, bool& DODSP, bool& DOWR, bool& DOSIM, bool& DOUPD, bool& DOASRT,
           bool NOEQ, bool NODSP, bool NOWRT, bool NOSIM, bool NOUPD, CChr ECHOAL, bool& DOUD,
           bool& ECHOON, bool& EQONLY, bool NOASRT, int32_t NUMDSP, int32_t NDSPAX,
           int32_t& NDSPDO, int32_t NUMWR, int32_t NWRAX, int32_t& NWRDO, int32_t NUMASR,
           int32_t NASRAX, int32_t& NASRDO, int32_t NUMTR, Chr /*err*/) {
  // The counts of the extra statements are added in 64 bits and kept within
  // the 4-byte range.
  auto add = [](int32_t done, int32_t now, int32_t read) {
    // With 0 done, 5 now and 2 read the count becomes 3. A sum beyond the range stops at INT32_MAX
    // or INT32_MIN, so it cannot change sign and upset the tests against zero.
    const int64_t v = static_cast<int64_t>(done) + now - read;
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
  };
  // Switching displays off also clears the count, so flag and count agree; writes and assertions
  // follow the same pattern.
  if (NODSP) {
    DODSP = false;
    NDSPDO = 0;
  } else {
    NDSPDO = add(NDSPDO, NUMDSP, NDSPAX);
    DODSP = NDSPDO > 0;
  }
  if (NOWRT) {
    DOWR = false;
    NWRDO = 0;
  } else {
    NWRDO = add(NWRDO, NUMWR, NWRAX);
    // Writes are also due when NWRDO is 0 but NUMTR is positive, so DOWR can be true with a count
    // of zero.
    DOWR = NWRDO > 0 || NUMTR > 0;
  }
  if (NOASRT) {
    DOASRT = false;
    NASRDO = 0;
  } else {
    NASRDO = add(NASRDO, NUMASR, NASRAX);
    DOASRT = NASRDO > 0;
  }
  // Settled before the next lines, which use the new DOEQ: with no equations there is neither a
  // simulation nor an update.
  DOEQ = DOEQ && !NOEQ;
  DOSIM = DOSIM && DOEQ && !NOSIM;
  // Tests NOSIM and not the new DOSIM, so DOUPD can stay true when DOSIM came in false.
  DOUPD = DOUPD && DOEQ && !NOSIM;
  // NOUPD affects DOUD alone; DOUPD stays true when just the final updates are turned off.
  DOUD = !NOUPD && DOUPD;
  const char echo = ECHOAL.first();
  // In a simulation echoing needs an explicit "y"; otherwise it is on unless "n" was given. A
  // blank ECHOAL is therefore quiet with DOSIM true and echoes with it false.
  ECHOON = DOSIM ? echo == 'y' : echo != 'n';
  // EQONLY is set here but not cleared, so a true value from the caller survives even when a
  // simulation is done.
  if (!DOSIM && DOEQ) EQONLY = true;
}

}  // namespace qm
