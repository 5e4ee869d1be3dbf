/*
 * Runs the options menu as a dialogue: ZVCOP draws the screen through ZVDOP, reads a code and
 * passes it to the help screens, the basic-option routines or option(), until a blank answer or an
 * opened Command file ends the loop. Many choices go straight into the caller's RunOptions record;
 * the others wait in a local Menu and reach the record in the closing part of ZVCOP, so the record
 * is complete only after that part has run. The marks in Menu also drive the arrows that ZVDOP
 * prints. Failures travel in err, and a fatal one leaves the dialogue before the closing part.
 */
#include "driver/options_menu.hpp"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <string>

#include "driver/display_options.hpp"
#include "driver/option_help.hpp"
#include "files/ask_file_names.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "model/catalogue.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/basic_options.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/prompted_numbers.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// The key under which the Auxiliary files named at the menu ("nax") are the
// run's inputs, to be forgotten when the choice is undone or made again.
constexpr const char* kMenuAuxiliaryFiles = "(Auxiliary files of option NAX)";

// The state of one menu dialogue; only the record outlives it.
struct Menu {
  BasicOptions basic;
  MenuMarks marks;
  // Filled by the display sub-screen ("dto") and copied into the run's record when the menu ends.
  DisplayMenuChoices display;
  // Counts only while marks.NAX is true; the two are changed together.
  Text<512> naxname;
  // ZVCOP replaces both values with the preset width and length before the first drawing.
  int32_t defwid = 80, deflen = 58;
};

// The basic options live in m.basic, but ZVDOP reads marks. This copy is made just before a
// drawing, so between drawings these five marks may lag behind m.basic.
void sync_marks(Menu& m) {
  m.marks.batch = m.basic.batch;
  m.marks.brief = m.basic.brief;
  m.marks.storing = m.basic.storing;
  m.marks.logging = m.basic.logging;
  m.marks.sti = m.basic.sti.first();
}

// The check-on-read explanation ("cr", "?cr").
void explain_check_on_read(Chr err) {
  const char* const pairs[4][2] = {
      {"There are several options related to how check-on-read", " discrepancies are treated."},
      {"You can select these options directly from the main",
       " options menu (even though they are not shown on it)."},
      {"  Option      Meaning", "   CRN       No check-on-read (ie, turned off)"},
      {"   CRW       Check-on-read discrepancies generate warnings",
       "   CRF       Check-on-read discrepancies are fatal"}};
  for (int i = 0; i < 4; ++i) {
    // Pairs 0 to 2 get a blank line before them. Pair 3 does not, because it carries on the table
    // of codes begun in pair 2.
    if (i < 3) {
      KQTO(" ", err);
      if (failed(err, "ZVCOP")) return;
    }
    for (const char* t : pairs[i]) {
      KQTO1("%t", std::string(" ") + t, 0, err);
      if (failed(err, "ZVCOP")) return;
    }
  }
  KQTO(" ", err);
  if (failed(err, "ZVCOP")) return;
}

// The Command file ("cmf").  opened: the file is open and the menu ends.
void command_file(Menu& m, RunOptions& o, Chr message, bool& opened, Chr err) {
  // Stays false on every return but the last, so a file that could not be opened leaves the menu
  // running.
  opened = false;
  const bool cml = KQBAS1::CMFCML;
  // "?" means that the question below was not asked; the logging choice is then left alone at the
  // end.
  Text<1> choice = "?";
  int32_t logunit = 0;
  // The question needs a user who can answer and a log already in use: a terminal dialogue,
  // logging on, neither batch nor storing, and no Command file name from the command line.
  if (m.basic.sti.first() == 'n' && m.basic.logging && !m.basic.batch && !m.basic.storing &&
      !cml) {
    Text<1> mode;
    KQLOG(mode, logunit, err);
    if (failed(err, "ZVCOP")) return;
    KQTO1(" Do you want output to go both to the terminal%s", " and the log file   [B]", 0, err);
    if (failed(err, "ZVCOP")) return;
    KQTO1("  or just to the log file  [L]?  %s", "([B] is the default)", 0, err);
    if (failed(err, "ZVCOP")) return;
    Text<1> answer;
    ANSCK(answer, "bl ", err);
    if (failed(err, "ZVCOP")) return;
    // A blank answer is accepted by the check above and counts as "b", the default offered.
    choice = eq(answer, "l") ? "l" : "b";
  }
  if (!cml) {
    KQTO(R"(\n Command file to use)", err);
    if (failed(err, "ZVCOP")) return;
  }
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "ZVCOP")) return;
  o.CMFUN = unit;
  // This setting is off just for the opening. It goes back on before ok and err are looked at, so
  // no return path leaves it off; keep returns out of the lines between.
  KQSECI(false);
  bool ok = false;
  if (cml) {
    OPFLPN(unit, KQBAS1::CMDFIL, "old", "formatted", ok, err);
  } else {
    OPFILE(unit, "old", "formatted", KQBAS1::CMDFIL, ok, err);
  }
  KQSECI(true);
  if (!ok || isfatal(err)) {
    // The unit goes back to the pool: repeated failures must not use it up.
    ErrText e2;
    // A separate error text is used so that giving the unit back does not disturb the error of the
    // opening in err, which is tested next.
    KQUNIT("end", unit, e2);
    o.CMFUN = 0;
  }
  if (failed(err, "ZVCOP")) return;
  if (!ok) {
    // A name from the command line cannot be asked for again: ZVCOP supplies "cmf" itself on every
    // turn while CMFCML is set, so a mere message would repeat the same failure without end. At
    // the terminal the message is enough and the user chooses again.
    if (cml) {
      error_return("E-Unable to open Command file", "ZVCOP", err);
      return;
    }
    message.assign("Unable to open command file");
    return;
  }
  o.CMFON = true;
  KQTO(" (Taking inputs from a command file.)", err);
  if (failed(err, "ZVCOP")) return;
  // The full name of the file, for the cmf root of later names: its folder
  // made absolute, and the file's own name as the modeller gave it, so that
  // a Command file reached through a link names its outputs after the link,
  // beside it, as the log named from it is.
  const std::string given = KQBAS1::CMDFIL.trimmed();
  const size_t slash = given.rfind('/');
  // Examples: "run.cmf" gives ".", "/run.cmf" gives "/", and "jobs/run.cmf" gives "jobs". The root
  // needs its own case because the part before its slash is empty.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : given.substr(0, slash);
  char dir[PATH_MAX];
  // Only the folder is resolved, not the whole path, since realpath would also follow a link in
  // the last component. The buffer must hold PATH_MAX characters, as realpath is given no length.
  if (::realpath(folder.c_str(), dir) == nullptr) {
    KQTO1(R"(\n  ** INQUIRE error  (IOSTAT value is %i.))", " ", errno, err);
    if (failed(err, "ZVCOP")) return;
    error_return("E-INQUIRE error", "ZVCOP", err);
    return;
  }
  const std::string leaf = slash == std::string::npos ? given : given.substr(slash + 1);
  // With the folder "/data/jobs" and the leaf "run.cmf" this gives "/data/jobs/run.cmf"; for the
  // root the separator is left out, or the name would begin with two slashes.
  const std::string full = std::strcmp(dir, "/") == 0 ? "/" + leaf : std::string(dir) + "/" + leaf;
  // The later names are made from this one: a full name that does not fit
  // would give them a cut root (and a misleading message), so it stops here.
  if (full.size() > static_cast<size_t>(KQBAS1::CMDFIL.len())) {
    KQTO2(R"(\n \%\% The full name of the Command file is longer than %i characters:)",
          R"(\n  '%t'.\n  Put it in a folder whose full path, links followed, is shorter.)", full, " ",
          KQBAS1::CMDFIL.len(), 0, err);
    if (failed(err, "ZVCOP")) return;
    error_return("E-Command file name too long", "ZVCOP", err);
    return;
  }
  KQBAS1::CMDFIL = full;
  KQSCMF(true);
  // From here on the answers come from the file, so the run counts as batch and recovery by asking
  // again is turned off.
  m.basic.batch = true;
  KQSREC(false);
  if (choice.first() != '?') {
    KQSLOG(true, logunit, choice, err);
    if (failed(err, "ZVCOP")) return;
  }
  opened = true;
}

// A code of the option table.  known false: an invalid code.  After "dto"
// redraw is set, after a Command file opened done is set.
void option(Menu& m, RunOptions& o, CChr kind, bool sel, CChr code, int32_t ndebg,
            Arr<int32_t> DEBG, Chr message, bool& known, bool& redraw, bool& done, Chr err) {
  // Assumed known until the last branch is reached. The message is blanked too, so a branch that
  // sets none does not show the text of the code before it.
  known = true;
  redraw = false;
  done = false;
  message.blank_out();
  // Stores value, but picks the message by sel. The two differ for options whose field has the
  // opposite sense: "iz1" calls with !sel, so choosing it makes KEEPZ1 false and reports that
  // zeros are ignored.
  auto set = [&](bool& field, bool value, const char* on, const char* off) {
    field = value;
    message.assign(sel ? on : off);
  };
  const bool zv = eq(kind, "zv");
  if (eq(code, "cmf")) {
    // Nothing has to be closed here, because a Command file that opens ends the menu at once.
    if (!sel) {
      message.assign("Not taking inputs from a Command file");
      return;
    }
    command_file(m, o, message, done, err);  // names ZVCOP in a trace-back itself
  } else if (eq(code, "eaa")) {
    o.ECHOAL = sel ? "y" : "n";
    message.assign(sel ? "Echoing all activity" : "Not echoing all activity");
  } else if (eq(code, "iz1")) {
    set(o.KEEPZ1, !sel, "Ignoring zero coefficients in step 1",
        "Not ignoring zero coefficients in step 1");
  } else if (eq(code, "kz2")) {
    set(o.KEEPZ2, sel, "Keeping zero coefficients in steps 2,3 etc",
        "Not keeping zero coefficients in steps 2,3 etc");
  } else if (eq(code, "cpu")) {
    set(o.CPUREP, sel, "Reporting CPU times", "Not reporting CPU times");
  } else if (eq(code, "svx")) {
    set(o.SLXSEL, sel, "Selecting variables on SLX file (later)",
        "Not selecting variables on SLX file");
  } else if (eq(code, "neq")) {
    set(o.NOEQ, sel, "Not doing equations", "Doing equations");
  } else if (eq(code, "nds")) {
    set(o.NODSP, sel, "Not doing displays", "Doing displays");
  } else if (eq(code, "nwr")) {
    set(o.NOWRT, sel, "Not doing writes", "Doing writes");
  } else if (eq(code, "nud")) {
    set(o.NOUPD, sel, "Not doing updates", "Doing updates");
  } else if (eq(code, "nsm")) {
    set(o.NOSIM, sel, "Not doing simulation", "Doing simulation");
  } else if (eq(code, "rqf")) {
    if (sel) {
      message.assign("Default figures of accuracy changed");
      KQTO(R"(\n Input number of figures required)", err);
      if (failed(err, "ZVCOP")) return;
      int32_t n = 0;
      KQINNT(n, err);
      if (failed(err, "ZVCOP")) return;
      // 0 stands for no change of the default, the value "-rqf" sets as well; an answer of -3 is
      // therefore stored as 0, and ZVDOP shows no arrow.
      o.RQFIG = n < 0 ? 0 : n;
    } else {
      o.RQFIG = 0;
      message.assign("Not changing default figures of accuracy");
    }
  } else if (eq(code, "nir")) {
    set(o.ITREF, !sel, "Not doing iterative refinement", "Doing iterative refinement");
  } else if (eq(code, "nrp")) {
    set(o.REUSEP, !sel, "Not reusing pivots", "Reusing pivots");
  } else if (eq(code, "nwe")) {
    set(m.marks.NWE, sel, "Warnings will not be given re how well equations are solved",
        "Warnings will be given re how well equations are solved");
  } else if (eq(code, "ssi")) {
    if (sel) {
      KQTO(R"(\n How many subintervals?)", err);
      if (failed(err, "ZVCOP")) return;
      KQINIM(o.NSUBIN, 2, err);
      if (failed(err, "ZVCOP")) return;
      // Set after the number has been read without failure, so the mark and NSUBIN agree.
      m.marks.SSI = true;
      message.assign("More than one subinterval");
    } else {
      m.marks.SSI = false;
      o.NSUBIN = 1;
      message.assign("Only one subinterval");
    }
  } else if (eq(code, "nax") && zv) {
    if (sel) {
      KQTO1(R"(\n Please input the new name (excluding suffix) for %s)", "the AXS/T files", 0, err);
      if (failed(err, "ZVCOP")) return;
      KQINCS(m.naxname, err);
      if (failed(err, "ZVCOP")) return;
      if (m.naxname.blank()) {
        // (An empty answer is no name: the run had looked for '.axs'.)
        forget_data_file(kMenuAuxiliaryFiles);
        // With the mark off, the closing part of ZVCOP leaves AXSNAM and AXTNAM as they were.
        m.marks.NAX = false;
        message.assign("No name given: the AXS/T files keep their names");
        return;
      }
      // (The files named are the run's inputs from now on, in place of any
      // named before: a file of the menu chosen next, "log" or "sif", had
      // replaced one.)
      forget_data_file(kMenuAuxiliaryFiles);
      note_auxiliary_inputs(m.naxname.trimmed(), "this run", kMenuAuxiliaryFiles);
      m.marks.NAX = true;
      message.assign("Names for AXS/T files changed");
    } else {
      forget_data_file(kMenuAuxiliaryFiles);
      m.marks.NAX = false;
      m.naxname.blank_out();
      message.assign("Reverting to original names for AXS/T files");
    }
  } else if (eq(code, "nsc") || eq(code, "nse")) {
    // Both "nsc" and "-nsc" come here, and the error ends the whole menu, unlike an unknown code,
    // which may be asked for again.
    KQTO(R"(\n \%\% The options NSC and NSE are no longer available.)", err);
    if (failed(err, "ZVCOP")) return;
    KQTO(R"(\n See section 14.4 of KQD-3.)", err);
    if (failed(err, "ZVCOP")) return;
    error_return("E-Options NSC/NSE no longer available", "ZVCOP", err);
  } else if (eq(code, "m28")) {
    set(m.marks.M28, sel, "Will use MA28 routines to solve equations",
        "Will use MA48 routines to solve equations");
  } else if (eq(code, "nwt")) {
    set(o.NEWTON, sel, "Will use Newton's method to solve equations",
        "Will not use Newton's method to solve equations");
  } else if (eq(code, "nas")) {
    set(o.NOASRT, sel, "Not checking assertions", "Will check assertions");
  } else if (eq(code, "sui")) {
    set(o.SAVSUI, sel, "Saving updated values of data initialised via formula(initial)s",
        "Not saving updated values of data initialised via formula(initial)s");
  } else if (eq(code, "cr") && sel) {
    // Sets no message, so nothing more is printed after the explanation. "-cr" does not come here:
    // it matches no branch and is reported as invalid.
    explain_check_on_read(err);
  } else if (eq(code, "crn") || eq(code, "crw") || eq(code, "crf")) {
    if (sel) {
      // Positions count from 1, so this is the last letter: "crw" gives 'w' and the setting
      // "wwwn".
      const char c = code.at(3);
      o.CORSET = c == 'n' ? "nnnn" : c == 'w' ? "wwwn" : "yyyn";
      m.marks.CR = true;
      message.assign(c == 'n'   ? "Check-on-read turned off"
                     : c == 'w' ? "Check-on-read discrepancies generate warnings"
                                : "Check-on-read discrepancies are fatal");
    } else {
      // The same default as ZVCOP sets at its start; keep the two alike. Taking back any of the
      // three codes leads here, whichever was chosen before.
      o.CORSET = "wynn";
      m.marks.CR = false;
      message.assign("Check-on-read reverts to the default checks");
    }
  } else if (eq(code, "deb") && sel) {
    // As with "cr", the form with a minus is not a known code.
    KQDBSL(ndebg, DEBG.data(), err);
    if (failed(err, "ZVCOP")) return;
    message.assign("Debug options selected");
  } else if (eq(code, "dto")) {
    // The sign is not looked at, so "-dto" opens the sub-screen too. Its choices stay in m.display
    // until ZVCOP finishes.
    ZVCXO1(m.basic.batch, m.basic.sti, m.display, o.DSPLEN, m.deflen, o.DSPWID, m.defwid,
           o.DSPDEC, 6, err);
    if (failed(err, "ZVCOP")) return;
    // The sub-screen has taken the place of the menu, so ZVCOP draws the menu again.
    redraw = true;
  } else {
    known = false;
  }
}

}  // namespace

void ZVDOP(CChr kind, const MenuMarks& m, const RunOptions& o, Chr err) {
  const bool zv = eq(kind, "zv");
  KQDBOP(zv ? "ZEPLA-GENERATED PROGRAM" : "DRUMEL", "top", m.batch, m.brief,
         std::string(1, m.sti), m.storing, m.logging, err);
  if (failed(err, "ZVDOP")) return;
  // A field: the code after pad blanks, a blank, the description; left
  // fields are 26 characters wide.
  auto field = [](const char* code, const char* text, int pad, bool left = false) {
    std::string f = std::string(static_cast<size_t>(pad), ' ') + code + " " + text;
    // Pads or cuts to 26 so that the right column starts at the same place: the CPU field has 1 +
    // 3 + 1 + 16 = 21 characters and gains 5 blanks. A longer text would lose its end without
    // notice.
    if (left) f.resize(26, ' ');
    return f;
  };
  auto mk = [](bool on) { return std::string(on ? "-->" : "   "); };
  struct Line {
    bool lon;
    std::string left;
    bool ron;
    std::string right;
    // False leaves out the arrow column altogether, its three blanks included; used for the rows
    // about the extra screen, which have no on or off state.
    bool rmark;
  };
  const std::string blank26(26, ' ');
  // Each row holds left arrow, left field, right arrow, right field and rmark. An arrow means that
  // the option as worded is in force, hence the negation for NRP, NIR and IZ1, whose fields say
  // the reverse. For "jv" the NAX place is filled with blanks to keep the right column in line.
  const Line lines[] = {
      {zv && m.NAX, zv ? field("NAX", "Name AXS/T files", 3, true) : blank26, o.CMFON,
       field("CMF", "Take inputs from a Command file", 1), true},
      {eq(o.ECHOAL, "y"), field("EAA", "Echo all activity", 1, true), o.SLXSEL,
       field("SVX", "Select variables on XAC file (later)", 3), true},
      {o.CPUREP, field("CPU", "Report CPU times", 1, true), o.RQFIG != 0,
       field("RQF", "Required figures agreement (extrap)", 3), true},
      {!o.REUSEP, field("NRP", "Don't reuse pivots", 1, true), !o.ITREF,
       field("NIR", "Don't do solution iterative refinement", 1), true},
      {false, blank26, !o.KEEPZ1, field("IZ1", "Ignore zero coefficients in step 1", 1), true},
      {false, blank26, o.KEEPZ2, field("KZ2", "Keep zero coefficients in steps 2,3 etc", 1), true},
      {o.NOEQ, field("NEQ", "Do no equations", 1, true), m.NWE,
       field("NWE", "Don't warn how well equations solved", 1), true},
      {o.NODSP, field("NDS", "Do no displays", 1, true), m.SSI,
       field("SSI", "Several subintervals; extrap after each", 1), true},
      {o.NOWRT, field("NWR", "Do no writes", 1, true), m.M28,
       field("M28", "Use MA28 routines (rather than MA48)", 1), true},
      {o.NOASRT, field("NAS", "Do no assertions", 1, true), o.SAVSUI,
       field("SUI", "Save updated formula(initial) data", 1), true},
      {o.NOUPD, field("NUD", "Do no final updates", 1, true), false,
       std::string(11, ' ') + "Extra Options Screen", false},
      {o.NOSIM, field("NSM", "Don't do simulation", 1, true), false,
       std::string(11, ' ') + std::string(20, '-'), false},
      {o.NEWTON, field("NWT", "Use Newton's method", 1, true), false,
       std::string(3, ' ') + "DTO Display, Terminal/Text write Options", false},
  };
  for (const Line& l : lines) {
    // The right field starts after 2 + 3 + 26 + 1 + 3 = 35 characters. The longest ones, KZ2 and
    // SSI, have 44, which makes 79 and fills the buffer below exactly; a longer text there does
    // not fit.
    std::string s = "  " + mk(l.lon) + l.left + " " + (l.rmark ? mk(l.ron) : "") + l.right;
    Text<79> buf{CChr(s)};
    KQTO1("%t", buf, 0, err);
    if (failed(err, "ZVDOP")) return;
  }
  {
    std::string s = "  " + mk(m.CR) + " CR  Check-on-read options";
    Text<79> buf{CChr(s)};
    KQTO1("%t", buf, 0, err);
    if (failed(err, "ZVDOP")) return;
  }
  KQDBOP(" ", "bot", m.batch, m.brief, std::string(1, m.sti), m.storing, m.logging, err);
  if (failed(err, "ZVDOP")) return;
}

void ZVCOP(CChr kind, RunOptions& o, CChr ident, int32_t ndebg, Arr<int32_t> DEBG, Chr err) {
  // Tested first, so a wrong kind leaves the caller's record untouched.
  if (!eq(kind, "zv") && !eq(kind, "jv")) {
    internal_error("E-Unexpected CALLER", "ZVCOP", err);
    return;
  }
  preset_menu_options(o, err);
  if (failed(err, "ZVCOP")) return;
  Menu m;
  // Taken after the presets and before any dialogue, so the sub-screen is given the run's starting
  // values as defaults even when it is opened a second time.
  m.defwid = o.DSPWID;
  m.deflen = o.DSPLEN;
  // Cleared here so that a run in which "deb" is not chosen has every debug switch at 0.
  for (int32_t k = 1; k <= ndebg; ++k) DEBG(k) = 0;
  o.CORSET = "wynn";
  if (KQBAS1::STICML) m.basic.sti = "u";
  if (KQBAS1::LOGCML || KQBAS1::LONCML) {
    m.basic.logging = true;
    m.basic.tmplog = false;
    // Set in both places: the loop copies tmplog to the record only after a basic code, which the
    // user may never give.
    o.TMPLOG = false;
  }

  Text<70> message;
  bool draw = true;
  bool finished = false;
  while (!finished) {
    if (draw) {
      sync_marks(m);
      ZVDOP(kind, m.marks, o, err);
      if (failed(err, "ZVCOP")) return;
    }
    // The menu is not drawn again after each answer; "/" and "dto" ask for it.
    draw = false;
    Text<70> answer;
    if (KQBAS1::CMFCML) {
      // The answer is supplied in place of the user's, and batch is set before the file is opened
      // so that a failure is not met with a question.
      answer = "cmf";
      m.basic.batch = true;
      KQSREC(false);
    } else {
      KQTO("Your selection >", err);
      if (failed(err, "ZVCOP")) return;
      KQINCS(answer, err);
      if (failed(err, "ZVCOP")) return;
      ZPTRCS(answer, "lower", err);
      if (failed(err, "ZVCOP")) return;
    }
    // Must come before the test for "?", which would send it to the help screens. Three characters
    // are compared, so "?crn" gets the explanation as well.
    if (eq(CChr(answer).sub(1, 3), "?cr")) answer = "cr";
    const CChr a = answer;
    // A blank answer accepts the choices made so far; the closing part below still runs.
    if (a.blank()) break;
    if (a.first() == '/') {
      draw = true;
      continue;
    }
    if (a.first() == '?') {
      // Takes characters 2 to 70, the whole answer after the "?". For "?" alone the topic is
      // blank, and ZVHOP asks for one.
      Text<69> topic = a.sub(2, 70);
      Text<3> code;
      ZVHOP(kind, topic, 3, code, err);
      if (failed(err, "ZVCOP")) return;
      continue;
    }
    const bool sel = a.first() != '-';
    // "kz2" gives the code "kz2" with sel true, and "-kz2" the same code with sel false.
    // Characters after the third letter of the code are ignored.
    const Text<3> code = sel ? a.sub(1, 3) : a.sub(2, 4);
    bool isbasic = false;
    KQBOP(code, isbasic, err);
    if (failed(err, "ZVCOP")) return;
    bool known = true, redraw = false;
    if (isbasic) {
      KQPBOP(sel ? "+" : "-", code, m.basic, ident, err);
      if (failed(err, "ZVCOP")) return;
      // Carried over after every basic code, because the record has its own copies of these two.
      o.TMPLOG = m.basic.tmplog;
      o.KEEPTL = m.basic.keep_tmplog;
      message = m.basic.status;
    } else {
      option(m, o, kind, sel, code, ndebg, DEBG, message, known, redraw, finished, err);
      // Uses isfatal and not failed, since option() has already put ZVCOP into the trace-back;
      // failed would name it twice.
      if (isfatal(err)) return;
    }
    if (!known) {
      KQTO(R"(\n Invalid option code)", err);
      if (failed(err, "ZVCOP")) return;
      // Asking again makes sense only at a terminal. In batch, or with input not of kind 'n', a
      // wrong code would put the answers that follow out of step, so it is fatal.
      if (m.basic.sti.first() != 'n' || m.basic.batch) {
        error_return("E-Unexpected input in non-recovery mode", "ZVCOP", err);
        return;
      }
      continue;
    }
    if (finished) break;
    if (redraw) {
      draw = true;
      continue;
    }
    if (!message.blank()) {
      KQTO1("%t", message, 0, err);
      if (failed(err, "ZVCOP")) return;
    }
  }

  // Finish: the basic options, then the End values.
  KQSBOP(m.basic.batch, m.basic.brief, err);
  if (failed(err, "ZVCOP")) return;
  // From here the choices kept in m are moved to the record. A return above skips this, so after a
  // failure the caller must not use the record as complete.
  o.DSPALL = m.display.DWS;
  o.TWRALL = o.DSPALL;
  o.TWORD = m.display.TWC ? "col" : "row";
  // The mark means no warnings while the field means warnings, hence the negation; the same holds
  // for M28 and USEM48 below.
  o.WARNEQ = !m.marks.NWE;
  if (eq(kind, "zv") && m.marks.NAX) {
    o.AXSNAM = m.naxname;
    // The model's own name is the name of no choice to the Auxiliary
    // files' opening (the program's path is taken then): given here, it
    // names the files of the current folder.
    if (eq(m.naxname.trimmed(), catalogue::kModelName)) o.AXSNAM = "./" + m.naxname.trimmed();
    // Copied after the "./" may have been added, so both files are looked for in the same folder.
    o.AXTNAM = o.AXSNAM;
  }
  // These two are fixed for every run that passes through the menu; no code changes them.
  o.NEWBCV = true;
  o.EQONLY = false;
  o.DSPNPC = !m.display.DPN;
  o.DSPNOI = m.display.DOI;
  o.DSP1DR = !m.display.D1C;
  o.NOELAB = m.display.NEL;
  o.USEM48 = !m.marks.M28;
}

}  // namespace qm
