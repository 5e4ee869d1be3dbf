/*
 * Runs a line-oriented dialogue over the display switches held in the caller's DisplayMenuChoices.
 * ZVCXO1 loops over prompt, answer and action, and calls ZVDXO1 to draw the screen on entry and
 * again after "/". A switch changes only its flag, whereas a new page width, page length or
 * decimal count also goes into the caller's variable. Both functions test err after each call and
 * return at the first failure, so changes made by earlier answers stay in force.
 */
#include "driver/display_options.hpp"

#include <string>

#include "driver/option_help.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/prompted_numbers.hpp"
#include "runctl/words.hpp"

namespace qm {

void ZVDXO1(const DisplayMenuChoices& d, Chr err) {
  // The raw strings pass \n and \x on as two characters each; it is the message routine, not the
  // C++ literal, that gives them a meaning.
  KQTO2(R"(\n\n %s%s)", R"(\x)", std::string(49, '+'), std::string(11, '+'), 0, 0, err);
  if (failed(err, "ZVDXO1")) return;
  KQTO2(R"(\n\n%s%s OPTIONS\x)", R"(\x)", std::string(14, ' '), "DISPLAY/TERMINAL/TEXT FILE", 0,
        0, err);
  if (failed(err, "ZVDXO1")) return;
  KQTO1("%s ( --> indicates those in effect )", std::string(13, ' '), 0, err);
  if (failed(err, "ZVDXO1")) return;
  struct Line {
    bool on;
    const char* code;
    const char* text;
  };
  // Table order is screen order. Each row copies its flag when the table is built, and its code
  // must match the lower-case literal tested in ZVCXO1, or the screen would offer an option the
  // dialogue rejects.
  const Line lines[] = {
      {d.DWS, "DWS", R"(Displays, terminal writes at all steps of a multi-step sim)"},
      {d.TWC, "TWC", R"(Terminal writes in column order)"},
      {d.DPW, "DPW", R"(Change page width of display file)"},
      {d.DPL, "DPL", R"(Change page length of display file)"},
      {d.DDC, "DDC", R"(Change number of figures after decimal point in displays)"},
      {d.DPN, "DPN", R"(New page in display files only if needed)"},
      {d.D1C, "D1C", R"(In display files, show 1-dimensional array as a column)"},
      {d.DOI, "DOI", R"(In display files, omit "identical" row messages)"},
      {d.NEL, "NEL", R"(No element labels on ROW_ORDER or COL_ORDER text files)"},
  };
  for (const Line& l : lines) {
    // Both markers are three characters wide so that the codes line up: DPN on gives four blanks,
    // "--> DPN " and the text.
    const std::string s = std::string("    ") + (l.on ? "-->" : "   ") + " " + l.code + " " + l.text;
    // The prefix takes 12 characters and the longest text 58, so a row needs at most 70 of the 79;
    // a longer new text has to stay within 67.
    Text<79> buf{CChr(s)};
    KQTO1("%t", buf, 0, err);
    if (failed(err, "ZVDXO1")) return;
  }
  KQTO1(R"(\n  Select an option   :  <opt>%s)", "      Deselect an option      : -<opt>", 0, err);
  if (failed(err, "ZVDXO1")) return;
  KQTO1("  Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, err);
  if (failed(err, "ZVDXO1")) return;
  KQTO1("  Redisplay options  : /     %s", "      Return to other Options : Carriage return", 0,
        err);
  if (failed(err, "ZVDXO1")) return;
}

void ZVCXO1(bool batch, CChr sti, DisplayMenuChoices& d, int32_t& DSPLEN, int32_t deflen,
            int32_t& DSPWID, int32_t defwid, int32_t& DSPDEC, int32_t defdec, Chr err) {
  (void)defdec;
  // Starts true so that the first pass shows the screen before it prompts.
  bool draw = true;
  while (true) {
    if (draw) {
      ZVDXO1(d, err);
      if (failed(err, "ZVCXO1")) return;
    }
    // Cleared before the prompt, so help, a changed option or a tolerated bad code leads back to
    // the prompt without a redraw.
    draw = false;
    KQTO(R"(\nYour selection >)", err);
    if (failed(err, "ZVCXO1")) return;
    Text<70> answer;
    KQINCS(answer, err);
    if (failed(err, "ZVCXO1")) return;
    // The codes below are compared with lower-case literals, so this has to come before the tests.
    ZPTRCS(answer, "lower", err);
    if (failed(err, "ZVCXO1")) return;
    const CChr a = answer;
    // A blank answer is the one way out of the loop that is not an error.
    if (a.blank()) return;
    if (a.first() == '/') {
      draw = true;
      continue;
    }
    if (a.first() == '?') {
      Text<69> topic = a.sub(2, 70);
      Text<3> code;
      ZVHXO1(topic, 3, code, err);
      if (failed(err, "ZVCXO1")) return;
      continue;
    }
    // A leading minus deselects and moves the code one place right: "dpw" is read from positions 1
    // to 3, "-dpw" from 2 to 4. Later characters are ignored, so "dpwx" also acts as "dpw".
    const bool sel = a.first() != '-';
    const Text<3> code = sel ? a.sub(1, 3) : a.sub(2, 4);
    std::string msg;
    auto with = [](const char* text, int32_t n) { return std::string(text) + std::to_string(n); };
    if (eq(code, "dws")) {
      d.DWS = sel;
      msg = sel ? R"(Doing displays and terminal writes at all steps)"
                : R"(Not doing displays and terminal writes at all steps)";
    } else if (eq(code, "twc")) {
      d.TWC = sel;
      msg = sel ? R"(Terminal writes will be in column order)"
                : R"(Terminal writes will be in row order)";
    } else if (eq(code, "dpw")) {
      if (sel) {
        KQTO(R"(\n Please enter new page width (between 70 and 200).)", err);
        if (failed(err, "ZVCXO1")) return;
        KQTO1(R"(\n  (Current value is %i.))", " ", DSPWID, err);
        if (failed(err, "ZVCXO1")) return;
        // The number is read straight into the caller's variable. The mark is set only after the
        // error test, so a failed read does not record a new choice.
        KQBET(70, 200, DSPWID, err);
        if (failed(err, "ZVCXO1")) return;
        d.DPW = true;
        msg = with(R"(Display page width changed to )", DSPWID);
      } else {
        // Deselecting restores the default and clears the mark: with defwid 80, "-dpw" after a
        // chosen width of 132 puts 80 back.
        DSPWID = defwid;
        d.DPW = false;
        msg = with(R"(Resetting display page width to its default value of )", defwid);
      }
    } else if (eq(code, "dpl")) {
      if (sel) {
        KQTO(R"(\n Please enter new page length (at least 20).)", err);
        if (failed(err, "ZVCXO1")) return;
        KQTO1(R"(\n  (Current value is %i.))", " ", DSPLEN, err);
        if (failed(err, "ZVCXO1")) return;
        // Only a lower bound is given here, unlike the width and the decimals, which have a range.
        KQINIM(DSPLEN, 20, err);
        if (failed(err, "ZVCXO1")) return;
        d.DPL = true;
        msg = with(R"(Display page length changed to )", DSPLEN);
      } else {
        DSPLEN = deflen;
        d.DPL = false;
        msg = with(R"(Resetting display page length to its default value of )", deflen);
      }
    } else if (eq(code, "ddc")) {
      if (sel) {
        KQTO1(R"(\n Please enter number of figures after the %s)",
              R"(decimal place (between 0 and 10).)", 0, err);
        if (failed(err, "ZVCXO1")) return;
        KQTO1(R"(\n  (Current value is %i.))", " ", DSPDEC, err);
        if (failed(err, "ZVCXO1")) return;
        KQBET(0, 10, DSPDEC, err);
        if (failed(err, "ZVCXO1")) return;
        d.DDC = true;
        msg = with(R"(Resetting number of figures after decimal point indisplays to )", DSPDEC);
      } else {
        DSPDEC = 6;
        d.DDC = false;
        msg = with(R"(Resetting number of figures after decimal point in displays to )", 6);
      }
    } else if (eq(code, "dpn")) {
      d.DPN = sel;
      msg = sel ? R"(Will start a new page on display file only when needed)"
                : R"(Each coefficient displayed will start on a new page)";
    } else if (eq(code, "d1c")) {
      d.D1C = sel;
      msg = sel ? R"(Any one dimensional array will be displayed as a column)"
                : R"(Any one dimensional array will be displayed as a row)";
    } else if (eq(code, "doi")) {
      d.DOI = sel;
      msg = sel ? R"("Identical" messages will be not be given in displays)"
                : R"("Identical" messages will be given in displays)";
    } else if (eq(code, "nel")) {
      d.NEL = sel;
      msg = sel ? R"(Element labels will be not written onROW_ORDER or COL_ORDER text files.)"
                : R"(Element labels will be written onROW_ORDER or COL_ORDER text files.)";
    } else {
      KQTO(R"(\n Invalid option code)", err);
      if (failed(err, "ZVCXO1")) return;
      // The dialogue goes on after an unknown code only if sti starts with "n" and batch is false;
      // any other combination ends it with an error.
      if (sti.first() != 'n' || batch) {
        error_return("E-Unexpected input in non-recovery mode", "ZVCXO1", err);
        return;
      }
      continue;
    }
    // Reached by valid codes only, each of which has set msg; the unknown-code branch has already
    // continued or returned.
    KQTO1("%t", msg, 0, err);
    if (failed(err, "ZVCXO1")) return;
  }
}

}  // namespace qm
