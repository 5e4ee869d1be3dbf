/*
 * Shows the help screens for the options of a run, either the one that covers a given code or all
 * of them in turn. Two tables hold the text: ZVHOP serves the main options and ZVHXO1 the display
 * and terminal-write options. Both let KQIBOP interpret the topic, check the code against their
 * own table, and print through show, with KQBBM called between screens so that the user can stop.
 * ZVHOP also passes basic options on to KQBHOP. A new screen needs only a table entry, and
 * option_help_overflow tells whether its text fits the rows that are printed.
 */
#include "driver/option_help.hpp"

#include <string>
#include <vector>

#include "runctl/array7.hpp"
#include "runctl/compact_listings.hpp"
#include "runctl/errors.hpp"
#include "runctl/help_options.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

// One help screen. Rows 1 to 3 are left to the heading and the body starts at row 4, so n must be
// at least the body's length plus 3. The EAA screen shows the tightest case: 15 body lines and n =
// 18.
struct Screen {
  // The codes that lead to this screen. Several options can share one, as iz1 and kz2 do, and the
  // help then appears whichever of them is asked for.
  std::vector<const char*> codes;
  // The code printed in the heading. It is also the key by which ZVHOP finds the NAX and CMF
  // screens, so changing either of those two strings changes the control flow there. It need not
  // be a code the user can enter: "N**" stands for six of them.
  const char* hcode;
  const char* title;
  // The number of rows printed, heading included; body lines that fall below row n are not shown.
  int32_t n;
  // An empty string gives a blank row and counts towards n like any other line.
  std::vector<const char*> body;
};

// The table is built at the first call and lives to the end of the program, so references to its
// screens stay valid. Its order is the order in which ZVHOP shows the screens when all are asked
// for, and the last entry is the one after which ZVHOP does not pause.
const std::vector<Screen>& main_screens() {
  static const std::vector<Screen> s = {
      {{"eaa"}, "EAA", "Echo all activity", 18,
       {R"( "Echoing activity" means reporting all reads, formulas, sets,)",
        R"( subsets, displays, writes, backsolves and updates as they are)",
        R"( calculated, and how many nonzeros are in each submatrix.)",
        "",
        R"( When a simulation is carried out, the default is to echo)",
        R"( activity only during the first step.)",
        R"( Selecting EAA (or putting "eaa = yes ;" in the Command file))",
        R"( means that activity is echoed during all steps of a)",
        R"( multi-step calculation.)",
        "",
        R"( When no simulation is carried out, the default is to echo)",
        R"( all activity.)",
        R"( Deselecting EAA by entering "-eaa" (or putting "eaa = no ;")",
        R"( in the Command file) means that no activity is echoed.)",
        ""}},
      {{"cpu"}, "CPU", "Report CPU times", 12,
       {R"( Option CPU reports CPU processing times  to the screen and)",
        R"( your Log file if you have one.)", "",
        R"( The times given are the actual processing time - not)",
        R"( the elapsed time - for each stage of the simulation.)", "",
        R"( Note that this option only produces valid reports under)",
        R"( some operating systems (such as VAX/VMS) but not others.)", ""}},
      {{"nax"}, "NAX", "Name AXS/T files", 21,
       {R"( When the ZEPLA-generated program is written by ZEPLA)",
        R"( the Auxiliary Statement and Table files are created with it.)", "",
        R"( These Auxiliary files are assumed to have the same name as)",
        R"( the program (usually with suffixes .AXS and .AXT).)", "",
        R"( Choose NAX if you wish to give a different path or)",
        R"( different file names for these Auxiliary files.)", "",
        R"( NAX corresponds to the Command file statement)",
        R"(    "Auxiliary files = ... ;"  (see chapter 14 of KQD-3).)", "",
        R"( Section 3.2 of the KORVANE document KQD-3 tells where)",
        R"( a ZEPLA-generated program expects to find its)",
        R"( Auxiliary files.)", ""}},
      {{"cmf"}, "CMF", "Input from a KORVANE command file", 18,
       {R"( ZEPLA-Generated programs can be run using a KORVANE)",
        R"( Command file.  This is a text file of brief commands)",
        R"( giving the method, number of steps, file names, closure)",
        R"( and shocks.)", "",
        R"( The syntax is simple and the commands are largely)",
        R"( independent of their order.  This saves much input and)",
        R"( makes Command files easy to prepare and to edit.)", "",
        R"( After selecting CMF and giving the name of the file, the)",
        R"( program runs without further input, except for any reads)",
        R"( from files or the terminal.)", "",
        R"( See section 2.8.1 of KORVANE Document KQD-1 and)",
        R"( chapter 2 of KQD-3 for details.)"}},
      {{"neq", "nds", "nwr", "nas", "nud", "nsm"}, "N**",
       "Do no eq,displays,writes,assertions,updates,simulations", 14,
       {R"( Options NEQ, NDS, NWR, NAS, NUD, and NSM allow)",
        R"( you to omit the action named (equations, displays,)",
        R"( writes, assertions, final updates or the simulation).)", "",
        R"( With NUD the updates of intermediate steps take place,)",
        R"( but the final update of the data file does not.)", "",
        R"( With NEQ no equations are calculated, so no simulation)",
        R"( can be carried out.)", "",
        R"( See KORVANE Documents KQD-3 Section  6.1.)"}},
      {{"nir"}, "NIR", "Don't do solution iterative refinement", 14,
       {R"( The default for ZEPLA-Generated programs is to carry)",
        R"( out iterative refinement of the solution.  This is to)",
        R"( to correct the solution of the equations and improves)",
        R"( the accuracy for little extra time and memory.)", "",
        R"( Select NIR to turn iterative refinement off if the time)",
        R"( taken is excessive.)", "",
        R"( See KQD-3 section 12.1.)", "", ""}},
      {{"nrp"}, "NRP", "Don't reuse pivots", 16,
       {R"( The default for ZEPLA-Generated programs is to save the)",
        R"( pivots of the LU decomposition in the first step of a)",
        R"( multi-step solution and to reuse them for later steps.)", "",
        R"( This often speeds up the solution, but it does not)",
        R"( work for all models.)", "",
        R"( Select NRP to turn the reuse of pivots off.)", "",
        R"( See KQD-3 section 12.3.)", "", "", ""}},
      {{"iz1", "kz2"}, "IZ1 and KZ2", "Zero coefficients options", 19,
       {R"( Zero coefficients in this context are coefficients)",
        R"( (entries of the Equations matrix C) which are zero from)",
        R"( the current base data but could be nonzero for other)",
        R"( base data (see KQD-3  Section 12.5).)", "",
        R"( The default is not to store zero coefficients on the)",
        R"( Equations file in step 1 (option IZ1).)", "",
        R"( Retaining zero coefficients at the first step helps)",
        R"( the reuse of pivots in later steps.)", "",
        R"( If you are doing more than one or two steps it may be)",
        R"( more efficient to choose -IZ1, which keeps the zero)",
        R"( coefficients at step 1 and so speeds up later steps.)", "",
        R"( Option KZ2 keeps zero coefficients in steps 2,3 etc.)"}},
      {{"rqf"}, "RQF", "Required figures agreement (extrap)", 17,
       {R"( An XAC file or Extrapolation Accuracy file contains)",
        R"( information about how accurate the solution is.  It)",
        R"( shows the number of figures of accuracy of each)",
        R"( component of each endogenous variable, and of the)",
        R"( backsolved variables.)", "",
        R"( RQF sets the number of figures of agreement required.)",
        R"( This decides which results are annotated with the)",
        R"( comments ERA and XRA.)", "",
        R"( See KQD-3 section 7.2.4.)", "", "", ""}},
      {{"svx"}, "SVX", "Select variables on XAC file (later)", 18,
       {R"( An XAC file or Extrapolation Accuracy file contains)",
        R"( information about how accurate the solution is.)", "",
        R"( For each component of each endogenous variable the)",
        R"( number of figures of accuracy one can be sure of is)",
        R"( reported.)", "",
        R"( The default is to report ALL endogenous variables plus)",
        R"( the backsolved variables.)", "",
        R"( SVX lets you select the variables reported.)", "",
        R"( See KQD-3 sections 7.2.4.2 and 14.2.)", "", ""}},
      {{"nwe"}, "NWE", "Dont't warn how well equations solved", 13,
       {R"( Normally warnings are given to indicate if one or)",
        R"( more equations were not solved very accurately, that)",
        R"( is, if the LHS differs from the RHS.  NWE suppresses)",
        R"( these warnings.)", "",
        R"( These warnings should be taken very seriously (see)",
        R"( section 12.6.1 of KORVANE Document KQD-3).)",
        R"( Our advice is never to suppress them.)", "", ""}},
      {{"ssi"}, "SSI", "Several subintervals; extrap after each", 15,
       {R"( Normally when calculating 3 multi-step solutions and)",
        R"( extrapolating, the extrapolation is done after the third)",
        R"( and final solution.)", "",
        R"( SSI splits the simulation into several subintervals.)",
        R"( In each subinterval 3 multi-step calculations and an)",
        R"( extrapolation are carried out before the next)",
        R"( subinterval starts.)", "",
        R"( See section 7.3 of KQD-3.)"}},
      {{"dto"}, "DTO", "Display, Terminal/Text write Options", 10,
       {R"( Select DTO to see the extra options available relating to)",
        R"(  DISPLAYs and writes to text files or the terminal.)", "",
        R"( If you select this option, you will see a new options screen.)",
        R"( Once you have made those choices you desire, you must return to)",
        R"(  the main options menu by entering a Carriage-Return.)", ""}},
      {{"m28"}, "M28", "Use MA28 routines (rather than MA48)", 9,
       {R"( By default, DRUMEL and ZEPLA-generated programs use the newer)",
        R"( MA48 Harwell routines to solve the linear equations,)",
        R"( rather than the older MA28 routines.)", "",
        R"( Select option M28 if you wish to use the MA28 routines.)", ""}},
      {{"sui"}, "SUI", "Save updated formula(initial) data", 16,
       {R"( By default, DRUMEL and ZEPLA-generated programs do not save)",
        R"( updated values of coefficients whose initial values are are)",
        R"( specified by a FORMULA(INITIAL).)", "",
        R"( Select SUI to save them.  This produces an extra updated)",
        R"( data file containing just these values.)", "",
        R"( To use it, put the statements)",
        R"(    sui = yes ;)",
        R"(    updated formula initial data = <filename> ;)",
        R"( on the Command file.)", "", ""}},
      {{"nwt"}, "NWT", "Use Newton's method", 11,
       {R"( Newton's method may be useful for solving models in which)",
        R"( all equations are written as levels equations)",
        R"( in the Zepla Input file.)", "",
        R"( It should rarely (if ever) be used in other cases.)", "",
        R"( See also KORVANE Document KQD-3 Section 7.5.)", ""}},
  };
  return s;
}

// Kept apart from the main table because the two are searched separately: a code listed here is
// unknown to ZVHOP's own search, and a main option's code is unknown to ZVHXO1.
const std::vector<Screen>& display_screens() {
  static const std::vector<Screen> s = {
      {{"dpw"}, "DPW", "Change page width of display file", 6,
       {R"( Option DPW allows you to change the page width in DISPLAY files.)", "",
        R"( Page width can vary from 70 to 200 characters.)"}},
      {{"dpl"}, "DPL", "Change page length of display file", 6,
       {R"( Option DPL allows you to change the page length in DISPLAY files.)", "",
        R"( Page length can be greater than or equal to 20 lines.)"}},
      {{"ddc"}, "DDC", "Change number of figures after decimal point in displays", 8,
       {R"( Option DDC allows you to change the number of figures)",
        R"(  after the decimal point in DISPLAY files.)", "",
        R"( The number of figures after the decimal point can be)", R"(  between 0 and 10.)"}},
      {{"dws"}, "DWS", "Do displays and terminal writes at all steps", 14,
       {R"( The default is to carry out DISPLAY and WRITE statements)",
        R"( to the terminal only at the first step of a multistep)",
        R"( simulation.)", "",
        R"( Option DWS allows these displays and terminal writes)",
        R"( to be carried out at all steps.)", "",
        R"( If you have a LOG file, this can help you to trace the)",
        R"( values of a coefficient through the steps of the)",
        R"( simulation.)", ""}},
      {{"twc"}, "TWC", "Terminal writes in column order", 8,
       {R"( Option TWC selects column order for arrays written to)",
        R"( the terminal instead of the  default which is row order.)", "",
        R"( Column order is the same as col_order as described)", R"( in Chapter 6 of KQD-4.)"}},
      {{"dpn"}, "DPN", "New page in display files only if needed", 13,
       {R"( By default, option DPN is selected.)", "",
        R"( Then a page break is inserted in the Display file only)",
        R"( when it is needed.)", "",
        R"( If you want a new page for each coefficient displayed,)",
        R"( remove DPN by entering "-DPN" at the options screen.)", "",
        R"( (The default changed with Release 7.0.  Before that,)",
        R"(  DPN was not the default.))"}},
      {{"d1c"}, "D1C", "In display files, show 1-dimensional array as a column", 9,
       {R"( By default, a 1-dimensional array is shown as a row)",
        R"( (that is, across the page) on display files.)", "",
        R"( If option D1C is selected, these are shown as columns)",
        R"( (that is, down the page).)", ""}},
      {{"doi"}, "DOI", R"(In display files, omit "identical" row messages)", 9,
       {R"( By default, if two or more rows in a displayed matrix are)",
        R"( equal, the entries in the second and subsequent rows are)",
        R"( not shown; instead a message saying how many "identical" rows)",
        R"( is given.)",
        R"( If option DOI is selected, all values are shown and these)",
        R"( "identical" rows messages are suppressed.)"}},
      {{"nel"}, "NEL", "No element labels on ROW_ORDER or COL_ORDER text files", 11,
       {R"( Normally writes to ROW_ORDER and COL_ORDER text files)",
        R"(  show element names or numbers to indicate the position in)",
        R"(  the array of each number.)",
        R"( (Element names are used if available, otherwise numbers are given.))", "",
        R"( If you select option NEL, the element names or numbers are)", R"( omitted.)",
        R"( This option only affects ROW_ORDER and COL_ORDER output.)"}},
  };
  return s;
}

// Prints one screen: the heading, the body from column 11, lines 1 to N.
void show(const Screen& s, CChr routine, Chr err) {
  // The whole screen is put together in 24 rows of 79 characters before anything is printed, so a
  // failure while the heading is made leaves no half-printed screen.
  CharArray lines(79, {24});
  KQBHM(s.hcode, s.title, 79, lines, err);
  // The routine passed on is the caller's name, so a failure is recorded under ZVHOP or ZVHXO1 and
  // not under this helper.
  if (failed(err, routine)) return;
  // The second condition keeps the writes inside the 24 rows: the last index it lets through is k
  // = 20, which fills row 24, and further body lines are dropped.
  for (size_t k = 0; k < s.body.size() && k + 4 <= 24; ++k) {
    const std::string b = s.body[k];
    lines(static_cast<int32_t>(k) + 4).assign(b.empty() ? std::string() : std::string(10, ' ') + b);
  }
  KQTOAC("t", 0, 24, lines, 1, s.n, err);
  if (failed(err, routine)) return;
}

// True when the code is one of those the screen covers; the heading's code is not looked at.
bool has(const Screen& s, CChr code) {
  for (const char* c : s.codes)
    if (eq(code, c)) return true;
  return false;
}

// Tells the user that there is no help for the code. This is a message and not an error: unless
// the output itself fails, the caller returns with err as it was.
void not_an_option(CChr code, CChr routine, Chr err) {
  KQTO1(R"( Either '%t' is not an option or help is not available yet.)", code, 0, err);
  if (failed(err, routine)) return;
}

}  // namespace

// Help on the main options. KQIBOP works out from the topic the code and whether it is a basic
// option or a request for everything. A kind other than "zv" hides the NAX screen, both from the
// search for a code and from the full listing.
void ZVHOP(CChr kind, Chr topic, int32_t codelen, Chr code, Chr err) {
  bool basic = false, all = false;
  KQIBOP(topic, codelen, code, basic, all, err);
  if (failed(err, "ZVHOP")) return;
  // Basic options have their text in KQBHOP and not in the tables here, so they must leave before
  // the search below, which would otherwise report them as having no help.
  if (basic && !all) {
    KQBHOP(code, false, err);
    if (failed(err, "ZVHOP")) return;
    return;
  }
  const bool zv = eq(kind, "zv");
  const bool nsc = eq(code, "nsc") || eq(code, "nse");
  if (!all) {
    // NSC and NSE have no screen of their own. They count as known so that they get past this
    // check and reach their special message in the loop below.
    bool known = nsc;
    for (const Screen& s : main_screens())
      if (has(s, code) && (zv || !eq(s.hcode, "NAX"))) known = true;
    if (!known) {
      not_an_option(code, "ZVHOP", err);
      return;
    }
  }
  const std::vector<Screen>& screens = main_screens();
  for (const Screen& s : screens) {
    // This must agree with the condition in the search above. If only the search let NAX through,
    // a request for it would run through the loop and end without any output.
    if (eq(s.hcode, "NAX") && !zv) continue;
    if (all || has(s, code)) {
      show(s, "ZVHOP", err);
      // Only isfatal is tested, since show has already passed the failure to failed under this
      // routine's name.
      if (isfatal(err)) return;
      // A code needs one screen only, so the first match ends the help; the pause and the basic
      // options' help below belong to the full listing.
      if (!all) return;
      // After the last screen the basic options' help follows at once.
      if (&s == &screens.back()) break;
      bool stop = false;
      KQBBM(stop, err);
      if (failed(err, "ZVHOP")) return;
      // Stopping ends the whole help, so the basic options' part is left out too.
      if (stop) return;
    }
    // For NSC and NSE no screen matches, so the loop passes over the earlier entries until it
    // comes to CMF, which serves here as the place for their message. Unlike an unknown code, they
    // end in an error. Without a CMF entry in the table they would get no answer at all.
    if (eq(s.hcode, "CMF") && !all && nsc) {
      KQTO(R"(\n \%\% The options NSC and NSE are no longer available.)", err);
      if (failed(err, "ZVHOP")) return;
      KQTO(R"(\n See section 14.4 of KQD-3.)", err);
      if (failed(err, "ZVHOP")) return;
      error_return("E-Options NSC/NSE no longer available", "ZVHOP", err);
      return;
    }
  }
  // A request for everything gets here after the last screen; the blank code with true asks KQBHOP
  // for all the basic options.
  if (all) {
    KQBHOP(" ", true, err);
    if (failed(err, "ZVHOP")) return;
  }
}

// Help on the display and terminal-write options. It works like ZVHOP but looks only at its own
// table, with no screens that depend on the kind of program and no basic help at the end.
void ZVHXO1(Chr topic, int32_t codelen, Chr code, Chr err) {
  bool basic = false, all = false;
  KQIBOP(topic, codelen, code, basic, all, err);
  if (failed(err, "ZVHXO1")) return;
  if (!all) {
    // The search comes before any output so that an unknown code gets a message; the loop below
    // would skip every screen and return silently.
    bool known = false;
    for (const Screen& s : display_screens())
      if (has(s, code)) known = true;
    if (!known) {
      not_an_option(code, "ZVHXO1", err);
      return;
    }
  }
  for (const Screen& s : display_screens()) {
    if (!all && !has(s, code)) continue;
    show(s, "ZVHXO1", err);
    if (isfatal(err)) return;
    if (!all) return;
    // In a full listing the pause follows each screen, the last one included, whereas ZVHOP goes
    // straight on from its last screen.
    bool stop = false;
    KQBBM(stop, err);
    if (failed(err, "ZVHXO1")) return;
    if (stop) return;
  }
}

// Counts the screens whose text does not fit, so 0 means that both tables are in order. A screen
// is counted once if its body is longer than the n - 3 rows below the heading or if n exceeds the
// 24 rows that show prepares. With n = 18, 15 body lines pass and a sixteenth would be counted.
// Only rows are checked, not the width of the text.
int32_t option_help_overflow() {
  int32_t bad = 0;
  for (const auto* list : {&main_screens(), &display_screens()})
    for (const Screen& s : *list)
      if (static_cast<int32_t>(s.body.size()) > s.n - 3 || s.n > 24) ++bad;
  return bad;
}

}  // namespace qm
