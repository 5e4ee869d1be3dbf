// The options menu's dialogue: codes chosen and cleared, the screen, the
// check-on-read codes, invalid and withdrawn codes, help, the display-
// options sub-screen and the Command file chosen with "cmf".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile/run_options.hpp"
#include "driver/option_help.hpp"
#include "driver/options_menu.hpp"
#include "files/unit_io.hpp"
#include "runctl/core_test_support.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"

namespace qm {
namespace {

// The KQBAS1 fields are shared state outside the fixture, so they are set both before and after
// each test. The options, debug array and error text belong to the fixture instead: a second menu
// in the same test starts from whatever the first one left in them.
struct OptionsDialogue : ::testing::Test {
  coretest::StartedRun run;
  RunOptions o;
  int32_t debg[200] = {};
  ErrText err;
  // KQSREC(true) gives each test the same starting mode; the Command file test relies on it when
  // it later reads the mode back as false.
  OptionsDialogue() {
    KQBAS1::CMFCML = false;
    KQBAS1::STICML = false;
    KQBAS1::CMDFIL = " ";
    KQSREC(true);
  }
  ~OptionsDialogue() override {
    // Choosing a Command file leaves its unit open after the menu returns, so it is closed here.
    // The test for a positive number comes first because most tests never set a unit.
    if (o.CMFUN > 0 && unitio::connected(o.CMFUN)) unitio::close(o.CMFUN);
    KQBAS1::CMFCML = false;
    KQBAS1::STICML = false;
    KQBAS1::CMDFIL = " ";
  }
  // The menu with these answers typed; every answer must be used.
  void menu(std::vector<std::string> answers, const char* kind = "zv") {
    coretest::Typing t(std::move(answers));
    // Without this, text from an earlier menu in the same test would satisfy printed() and add to
    // count().
    run.screen.out.clear();
    ZVCOP(kind, o, "ident", 200, Arr<int32_t>(debg, 200), err);
    // Has to be read while the Typing object still exists. It is only recorded here; a test that
    // cares compares it with 0 itself.
    left = t.left();
  }
  bool printed(const std::string& s) const { return run.screen.out.find(s) != std::string::npos; }
  size_t count(const std::string& s) const {
    size_t n = 0;
    for (size_t p = run.screen.out.find(s); p != std::string::npos; p = run.screen.out.find(s, p + 1)) ++n;
    return n;
  }
  size_t left = 0;
};

TEST_F(OptionsDialogue, CodesSetTheirFieldsCaseBlindAndConfirmEachChange) {
  // Only the leading code of an answer counts, so the words after "cpu" are ignored. A minus
  // clears an option: "-iz1" stops zero coefficients being ignored and so sets KEEPZ1. The final
  // empty answer leaves the menu.
  menu({"EAA", "cpu and more words", "-iz1", "kz2", "svx", "neq", "nds", "nwr", "nud", "nsm",
        "nir", "nrp", "nwe", "m28", "nwt", "nas", "sui", "crf", ""});
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << run.screen.out;
  EXPECT_EQ(left, 0u);
  EXPECT_TRUE(eq(o.ECHOAL, "y"));
  EXPECT_TRUE(o.CPUREP && o.KEEPZ1 && o.KEEPZ2 && o.SLXSEL && o.NOEQ && o.NODSP && o.NOWRT &&
              o.NOUPD && o.NOSIM && o.NEWTON && o.NOASRT && o.SAVSUI);
  // These fields hold the opposite sense of the codes typed: choosing "nrp", for example, makes
  // REUSEP false.
  EXPECT_FALSE(o.ITREF || o.REUSEP || o.WARNEQ || o.USEM48);
  EXPECT_TRUE(eq(o.CORSET, "yyyn"));
  for (const char* m : {"Echoing all activity", "Reporting CPU times",
                        "Not ignoring zero coefficients in step 1",
                        "Warnings will not be given re how well equations are solved",
                        "Will use MA28 routines to solve equations",
                        "Check-on-read discrepancies are fatal"})
    EXPECT_TRUE(printed(m)) << m;
}

TEST_F(OptionsDialogue, DeselectingRestoresAndTheCheckOnReadCodes) {
  // The check-on-read codes replace one another, so "crw" after "crn" leaves "wwwn". For "ssi" the
  // answer 1 is refused and 3 accepted, after which the empty answer ends the menu.
  menu({"eaa", "-eaa", "nwe", "-nwe", "crn", "crw", "m28", "-m28", "ssi", "1", "3", ""});
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_TRUE(eq(o.ECHOAL, "n"));
  EXPECT_TRUE(o.WARNEQ && o.USEM48);
  EXPECT_TRUE(eq(o.CORSET, "wwwn"));
  EXPECT_EQ(o.NSUBIN, 3);  // 1 was refused and asked again
  // Starts from the "wwwn" and 3 left above. Clearing "crf" restores the default "wynn" even
  // though "crn" was the code in effect, and "-ssi" goes back to 1 without asking for a number.
  menu({"crn", "-crf", "ssi", "4", "-ssi", ""});
  EXPECT_TRUE(eq(o.CORSET, "wynn"));
  EXPECT_TRUE(printed("Check-on-read reverts to the default checks"));
  EXPECT_EQ(o.NSUBIN, 1);
  EXPECT_TRUE(printed("Only one subinterval"));
}

TEST_F(OptionsDialogue, RequiredFiguresNeverNegative) {
  menu({"rqf", "-3", ""});
  EXPECT_EQ(o.RQFIG, 0);
  EXPECT_TRUE(printed("Default figures of accuracy changed"));
  // The "/" has the screen drawn again after the change, which is where the arrow beside RQF shows
  // the option in effect.
  menu({"rqf", "4", "/", ""});
  EXPECT_EQ(o.RQFIG, 4);
  EXPECT_TRUE(printed("      -->   RQF Required figures agreement (extrap)\n")) << run.screen.out;
}

TEST_F(OptionsDialogue, TheFirstScreen) {
  menu({""});
  const auto l = run.screen.lines();
  std::vector<std::string> body;
  for (size_t k = 0; k < l.size(); ++k)
    if (l[k].find("NAX Name AXS/T files") != std::string::npos)
      body.assign(l.begin() + static_cast<long>(k), l.begin() + static_cast<long>(k) + 14);
  ASSERT_EQ(body.size(), 14u) << run.screen.out;
  EXPECT_EQ(body[0], "         NAX Name AXS/T files        CMF Take inputs from a Command file");
  // The arrow marks an option in effect, so ignoring zeros in step 1 is on before anything is
  // chosen.
  EXPECT_EQ(body[4], "                                 --> IZ1 Ignore zero coefficients in step 1");
  EXPECT_EQ(body[10], "       NUD Do no final updates              Extra Options Screen");
  EXPECT_EQ(body[12], "       NWT Use Newton's method      DTO Display, Terminal/Text write Options");
  EXPECT_EQ(body[13], "       CR  Check-on-read options");
  EXPECT_TRUE(printed("ZEPLA-GENERATED PROGRAM OPTIONS"));
  // For the suite's interpreter there is no NAX.
  menu({"nax", ""}, "jv");
  EXPECT_TRUE(printed("DRUMEL OPTIONS"));
  EXPECT_FALSE(printed("NAX Name"));
  EXPECT_TRUE(printed("  Invalid option code\n"));
}

TEST_F(OptionsDialogue, NewNamesForTheAuxiliaryFiles) {
  menu({"nax", "other/aux", ""});
  ASSERT_FALSE(isfatal(err));
  // One answer names both files. It already contains a folder, so it is kept as typed, whereas the
  // bare name below gains "./".
  EXPECT_EQ(o.AXSNAM.trimmed(), "other/aux");
  EXPECT_EQ(o.AXTNAM.trimmed(), "other/aux");
  EXPECT_TRUE(printed("Please input the new name (excluding suffix) for the AXS/T files"));
  // The model's own name names the files of the current folder: as a bare
  // name it was taken for no choice, and the program's path was used.
  menu({"nax", "qm4471", ""});
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(o.AXSNAM.trimmed(), "./qm4471");
  EXPECT_EQ(o.AXTNAM.trimmed(), "./qm4471");
  // An empty answer is no name: the files keep theirs (the run had looked
  // for '.axs' and stopped).
  o.AXSNAM.blank_out();
  // The previous menu left "./qm4471" in both names; blanking them lets the checks show that an
  // empty answer writes nothing.
  o.AXTNAM.blank_out();
  menu({"nax", "", ""});
  ASSERT_FALSE(isfatal(err));
  EXPECT_TRUE(o.AXSNAM.blank()) << o.AXSNAM.trimmed();
  EXPECT_TRUE(o.AXTNAM.blank()) << o.AXTNAM.trimmed();
  EXPECT_TRUE(printed("No name given: the AXS/T files keep their names")) << run.screen.out;
}

TEST_F(OptionsDialogue, InvalidCodesAreAskedAgainOnlyAtTheTerminal) {
  // "cr" alone is a valid code, but it has no cleared form. Each of the three bad answers gives
  // one message and the menu asks again.
  menu({"-cr", "-deb", "xyz", ""});
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(count("Invalid option code"), 3u);
  KQBAS1::STICML = true;  // a Stored-input file in use
  menu({"-cr", ""});
  EXPECT_TRUE(eq(err, "E-Unexpected input in non-recovery mode"));
  EXPECT_TRUE(printed("  Invalid option code\n"));
}

TEST_F(OptionsDialogue, WithdrawnOptionsEndTheRun) {
  for (const char* a : {"nsc", "-nse", "?nsc"}) {
    // The error text outlives each menu call, so the fatal error of one round must be cleared
    // before the next.
    err.blank_out();
    menu({a, ""});
    EXPECT_TRUE(eq(err, "E-Options NSC/NSE no longer available")) << a;
    EXPECT_TRUE(printed(" %% The options NSC and NSE are no longer available.")) << run.screen.out;
    EXPECT_TRUE(printed(" See section 14.4 of KQD-3."));
  }
}

TEST_F(OptionsDialogue, CheckOnReadExplanation) {
  for (const char* a : {"cr", "?cr"}) {
    menu({a, ""});
    // Every terminal line begins with a blank, then the text's own blank.
    EXPECT_TRUE(printed("\n  There are several options related to how check-on-read\n"
                        "   discrepancies are treated.\n"))
        << run.screen.out;
    EXPECT_TRUE(printed("    CRF       Check-on-read discrepancies are fatal"));
    // Asking for the explanation changes no setting: the default is still in force.
    EXPECT_TRUE(eq(o.CORSET, "wynn"));
  }
}

TEST_F(OptionsDialogue, HelpScreens) {
  EXPECT_EQ(option_help_overflow(), 0);
  // Both codes lead to the same shared screen, hence the count of two.
  menu({"?neq", "?nsm", ""});
  EXPECT_EQ(count(" N**  Do no eq,displays,writes,assertions,updates,simulations "), 2u)
      << run.screen.out;
  menu({"?deb", "?rpt", ""});
  EXPECT_TRUE(printed(" Either 'deb' is not an option or help is not available yet."));
  EXPECT_TRUE(printed(" Either 'rpt' is not an option or help is not available yet."));
  menu({"?bat", ""});
  EXPECT_TRUE(printed("BAT")) << run.screen.out;
  EXPECT_FALSE(printed("not an option"));
  menu({"?", "iz1", ""});
  EXPECT_TRUE(printed("Please enter help option"));
  EXPECT_TRUE(printed(" IZ1 and KZ2  Zero coefficients options "));
}

TEST_F(OptionsDialogue, AllHelpScreensAskBetweenThemAndEndWithTheBasicOptions) {
  std::vector<std::string> a = {"??"};
  // An empty answer moves on to the next screen. The number of answers left over is not checked,
  // so the list need not match the number of screens.
  for (int i = 0; i < 40; ++i) a.push_back("");
  a.push_back("x");  // the menu's last answer is never reached before this
  coretest::Typing t(a);
  run.screen.out.clear();
  ZVCOP("zv", o, "ident", 200, Arr<int32_t>(debg, 200), err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  for (const char* h : {" EAA  Echo all activity ", " NAX  Name AXS/T files ",
                        " NWT  Use Newton's method ", " BAT "})
    EXPECT_TRUE(printed(h)) << h;
  // Searching for the last BAT matters: it must appear again after the NWT screen, not merely
  // somewhere earlier.
  EXPECT_LT(run.screen.out.find(" NWT  Use Newton's method "), run.screen.out.rfind(" BAT "));
  // Stopping after the first screen.
  menu({"??", "n", ""});
  EXPECT_TRUE(printed(" EAA  Echo all activity "));
  EXPECT_FALSE(printed(" CPU  Report CPU times "));
  EXPECT_EQ(left, 0u);
}

TEST_F(OptionsDialogue, DisplayOptionsSubScreen) {
  // Widths 69 and 201 are refused before 100 is taken, likewise length 19 before 30 and decimals
  // 11 before 3. Near the end "/" redraws the sub-screen, one empty answer leaves it and the other
  // leaves the menu.
  menu({"dto", "dpw", "69", "201", "100", "-ddc", "-dpl", "dpl", "19", "30", "ddc", "11", "3",
        "doi", "nel", "twc", "dws", "-dpn", "d1c", "?bat", "?dpw", "/", "", ""});
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << run.screen.out;
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(o.DSPWID, 100);
  EXPECT_EQ(o.DSPLEN, 30);
  EXPECT_EQ(o.DSPDEC, 3);
  EXPECT_TRUE(printed("Display page width changed to 100\n"));
  EXPECT_TRUE(printed("Resetting number of figures after decimal point in displays to 6\n"));
  EXPECT_TRUE(printed("Resetting display page length to its default value of 58\n"));
  EXPECT_TRUE(printed("Resetting number of figures after decimal point indisplays to 3\n"));
  EXPECT_TRUE(printed(R"("Identical" messages will be not be given in displays)"));
  EXPECT_TRUE(printed("Element labels will be not written onROW_ORDER or COL_ORDER text files."));
  // The main menu has help for "bat", but the sub-screen does not offer it.
  EXPECT_TRUE(printed(" Either 'bat' is not an option or help is not available yet."));
  EXPECT_TRUE(printed(" DPW  Change page width of display file "));
  // The first visit shows only DPN in effect; the redrawn screen the choices.
  EXPECT_TRUE(printed("         DWS Displays, terminal writes at all steps of a multi-step sim\n"));
  EXPECT_TRUE(printed("     --> DPN New page in display files only if needed\n"));
  EXPECT_TRUE(printed("     --> DWS Displays"));
  EXPECT_TRUE(printed("         DPN New page"));
  EXPECT_TRUE(o.DSPALL && o.TWRALL && o.DSPNPC && o.DSPNOI && o.NOELAB);
  EXPECT_FALSE(o.DSP1DR);
  EXPECT_TRUE(eq(o.TWORD, "col"));
  KQBAS1::STICML = true;
  menu({"dto", "xyz", ""});
  EXPECT_TRUE(eq(err, "E-Unexpected input in non-recovery mode"));
}

TEST_F(OptionsDialogue, CommandFileNamedInTheMenu) {
  run.dir.write("sim.cmf", "method = euler ;\n");
  std::vector<std::string> a;
  // Failures give their unit back: many of them do not use up the pool.
  for (int i = 0; i < 120; ++i) {
    // Each failed round uses two answers, the code and the file name, and then the menu asks for a
    // code again.
    a.push_back("cmf");
    a.push_back("nosuch.cmf");
  }
  a.push_back("CMF");
  // No empty answer follows: opening the file ends the menu by itself, which the check that
  // nothing is left confirms.
  a.push_back("sim.cmf");
  menu(a);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(left, 0u);
  EXPECT_TRUE(printed("Unable to open command file"));
  EXPECT_TRUE(o.CMFON);
  EXPECT_TRUE(unitio::connected(o.CMFUN));
  EXPECT_TRUE(printed(" (Taking inputs from a command file.)"));
  // Starts as true so that the false below can only have come from KQREC.
  bool rec = true;
  KQREC(rec, err);
  EXPECT_FALSE(rec);
}

}  // namespace
}  // namespace qm
