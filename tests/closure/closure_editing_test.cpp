// The closure-modification dialogue, answered from scripted input: its
// commands, help, swap, the exogenous/endogenous views, save, finish and
// abort, in recovery and in non-recovery mode.
#include "closure/closure_editing.hpp"

#include <string>
#include <vector>

#include "closure/environment_file.hpp"
#include "closure_fixture.hpp"
#include "files/unit_io.hpp"
#include "runctl/run_control.hpp"

namespace qm::closuretest {
namespace {

// Variables p(3), q(3), r(7), s(1), 14 components, 7 endogenous needed.
// The closure: p exogenous, q endogenous, r exogenous at 2, 3, 4 and 7, s
// endogenous (valid).
class ClosureEditing : public ClosureTest {
protected:
  // Most tests here run in recovery mode, where a wrong entry is explained and asked again. Tests
  // of the other mode switch it off themselves, and TearDown resets it for the next fixture.
  void SetUp() override {
    KQSREC(true);
    KQSFPR(false);
    names = names15({"p", "q", "r", "s"});
    exo = make_list(sizes, {{1, 2, 3}, {}, {2, 3, 4, 7}, {}}, 20);
    // Impossible counts on purpose: the dialogue has to derive the endogenous side from the
    // exogenous lists, and a result that still shows -1 was never built.
    end.counts = {-1, -1, -1, -1};
  }
  void TearDown() override {
    if (unit != 0 && unitio::connected(unit))
      unitio::close(unit);
    KQSREC(false);
    KQSFPR(true);
    ClosureTest::TearDown();
  }
  // Runs one whole dialogue on the typed lines. The lists, the unit and err are members and carry
  // over, so a second call in a test starts from the closure the first one left, and a test that
  // expects an error must blank err before going on.
  void edit(std::vector<std::string> typed) {
    coretest::Typing typing(std::move(typed));
    if (unit == 0)
      KQUNIT("new", unit, err);
    // One letter for each component of the model; 20 is more than the 14 in use.
    CharArray letters(1, {{1, 20}});
    // Room for the components of one variable at a time, so it must be at least as long as the
    // largest, r with 7.
    std::vector<int32_t> work(7, 0);
    ENMOD(4, 7, 14, cview(sizes), names, 7, "QM4471", "edited closure", unit,
          "unformatted", ".en4", cview(offsets), valid, exo.t, end.t, exo.c(),
          end.c(), 20, letters, exo.l(), end.l(), view(work), 20, "MMLIST",
          nullptr, 8000, 30000, err);
  }
  // Takes off the first character, the blank in front of each terminal line, so that the tests can
  // state lines as the user reads them. Empty lines are passed over because substr(1) on an empty
  // string throws.
  std::vector<std::string> shown() {
    std::vector<std::string> l = lines();
    for (std::string &x : l)
      x = x.empty() ? x : x.substr(1);
    return l;
  }
  // Compares whole lines, so that a list such as " 1, 5, 6" is not found inside a longer one.
  bool has_line(const std::string &s) {
    for (const std::string &l : shown())
      if (l == s)
        return true;
    return false;
  }

  std::vector<int32_t> sizes = {3, 3, 7, 1};
  // Running sums of the sizes: 0, 3, 3 + 3 = 6 and 6 + 7 = 13. They have to be changed together
  // with sizes.
  std::vector<int32_t> offsets = {0, 3, 6, 13};
  CharArray names;
  List exo{4, 20};
  List end{4, 20};
  // Starts false although the closure is valid, so that a true value after a test shows the
  // dialogue was finished properly.
  bool valid = false;
  int32_t unit = 0;
};

TEST_F(ClosureEditing,
       WxListsThePartlyExogenousComponentsAndFinishRebuildsBothLists) {
  // "wx" is given a name and shows one variable. "wn" has none and goes through them all, which is
  // why p, q and r each have a line to check.
  edit({"wx r", "wn", "f"});
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("(Starting modifying your current closure.)"));
  EXPECT_TRUE(has_line("The following component(s) of 'r' are exogenous."))
      << out();
  EXPECT_TRUE(has_line(" 2 - 4, 7")) << out();
  EXPECT_TRUE(has_line(" None of the 3 component(s) of 'p' are endogenous."))
      << out();
  EXPECT_TRUE(has_line(" All of the 3 component(s) of 'q' are endogenous."))
      << out();
  // The components of r that are not in 2 - 4, 7: both views must divide the 7 components without
  // overlap.
  EXPECT_TRUE(has_line(" 1, 5, 6")) << out();
  EXPECT_TRUE(printed("(Finished specifying closure.)"));
  EXPECT_TRUE(valid);
  EXPECT_EQ(exo.counts, (std::vector<int32_t>{3, 0, 4, 0}));
  // Only r is mixed, so only its components are listed; p is wholly exogenous and appears in the
  // counts alone.
  EXPECT_EQ(exo.used(), (std::vector<int32_t>{2, 3, 4, 7}));
  EXPECT_EQ(end.counts, (std::vector<int32_t>{0, 3, 3, 1}));
  EXPECT_EQ(end.used(), (std::vector<int32_t>{1, 5, 6}));
}

TEST_F(ClosureEditing,
       CommandsInCapitalsSetVariablesAndAnInvalidClosureCannotFinish) {
  // The endogenous total goes from 7 to 6 with s exogenous, so the first "f" is refused. Setting q
  // and s endogenous brings it back to 7, component 2 of p makes it 8, and component 5 of r set
  // exogenous makes it 7 again, so the last "f" succeeds. After "sns" and "sxs" the first number
  // is how many components follow, the second the component itself.
  edit({"SX s", "f", "Sn q s", "sns p", "1", "2", "sxs r", "1", "5", "f"});
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("(Because your current closure is invalid,")) << out();
  EXPECT_TRUE(
      printed("you must use the 'a' command to finish closure selection.)"))
      << out();
  // q was endogenous from the start, so its 3 components are counted as unchanged while the
  // command still goes on to s.
  EXPECT_TRUE(printed("(3 of these components were already endogenous.)"))
      << out();
  EXPECT_TRUE(printed(
      " Type in the NUMBER of components of 'r' you wish to set exogenous."))
      << out();
  EXPECT_TRUE(valid);
  // p: 1 and 3 exogenous; q endogenous; r 2 - 5 and 7 exogenous; s endogenous.
  EXPECT_EQ(exo.counts, (std::vector<int32_t>{2, 0, 5, 0}));
  // The lists run variable by variable: 1 and 3 belong to p by its count of 2, and the remaining
  // five to r.
  EXPECT_EQ(exo.used(), (std::vector<int32_t>{1, 3, 2, 3, 4, 5, 7}));
  EXPECT_EQ(end.counts, (std::vector<int32_t>{1, 3, 2, 1}));
  EXPECT_EQ(end.used(), (std::vector<int32_t>{2, 1, 6}));
}

TEST_F(ClosureEditing, AnUnknownCommandIsExplainedAndInNonRecoveryModeFatal) {
  edit({"", "xyz", "f"});
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("\n This is not one of the expected commands.")) << out();
  EXPECT_TRUE(printed("(Enter '?' for a list of legal commands)")) << out();
  // Cleared so that the message checked below must come from the second dialogue. There the same
  // entry is an error, because without recovery mode nothing can be asked again.
  out().clear();
  KQSREC(false);
  edit({"xyz", "f"});
  EXPECT_EQ(err.trimmed(), "E - Error in non-recovery mode");
  EXPECT_TRUE(printed("This is not one of the expected commands.")) << out();
}

TEST_F(ClosureEditing, NonRecoveryModeStopsOnWhatWouldBeAskedAgain) {
  KQSREC(false);
  // The first two scripts make s exogenous, which leaves 6 endogenous of the 7 needed, so neither
  // finishing nor saving is allowed. The last two name a variable that does not exist, once alone
  // and once after a valid name.
  const std::vector<std::vector<std::string>> scripts = {
      {"sx s", "f"}, {"sx s", "save"}, {"wx zz"}, {"wn p zz"}};
  for (const auto &script : scripts) {
    // Both the error and the list are restored for each script, since the former one ended in an
    // error and may have changed the closure. The output is not cleared, so the checks after the
    // loop cover all scripts together.
    err.blank_out();
    exo = make_list(sizes, {{1, 2, 3}, {}, {2, 3, 4, 7}, {}}, 20);
    edit(script);
    EXPECT_EQ(err.trimmed(), "E - Error in non-recovery mode")
        << script.back() << out();
  }
  EXPECT_TRUE(printed("There is no variable called 'zz'.")) << out();
  EXPECT_TRUE(printed("(Your current closure cannot be used,")) << out();
  EXPECT_TRUE(printed("and will NOT be saved to an Environment file.)"))
      << out();
}

TEST_F(ClosureEditing,
       SwapExchangesAnExogenousAndAnEndogenousVariableOfOneSize) {
  // The first swap makes p endogenous and q exogenous, so "sw p p" then finds both endogenous. The
  // next four change nothing: unequal sizes 3 and 7, one name, no name, unknown names. "sw p q r"
  // uses the first two names and swaps back. "sns p" makes component 2 endogenous, so the next
  // swap finds p mixed and is refused, and "sx p" makes it whole for "f".
  edit({"sw p q", "sw p p", "sw q r", "sw q", "sw", "sw zz yy", "sw p q r",
        "sns p", "1", "2", "sw p q", "sx p", "f"});
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("\n  All 3 component(s) of variable 'p' set endogenous."))
      << out();
  EXPECT_TRUE(printed("\n  All 3 component(s) of variable 'q' set exogenous."))
      << out();
  EXPECT_TRUE(
      printed("\n Both variables are all endogenous.\n (No change made.)"))
      << out();
  EXPECT_TRUE(
      printed("'q' does not have the same number of components as 'r'."))
      << out();
  EXPECT_TRUE(
      printed("Components of 'p' are a mixture of exogenous/endogenous."))
      << out();
  EXPECT_TRUE(printed("\n Only one variable specified.")) << out();
  EXPECT_TRUE(printed("\n No variables specified.")) << out();
  EXPECT_TRUE(printed("There is no variable called 'zz'.")) << out();
  EXPECT_TRUE(printed("There is no variable called 'yy'.")) << out();
  // Swapped back by "sw p q r" (r ignored); p mixed, then whole again.
  EXPECT_TRUE(valid);
  // The same counts as at the start, so none of the refused swaps left a partial change behind.
  EXPECT_EQ(exo.counts, (std::vector<int32_t>{3, 0, 4, 0}));
  EXPECT_EQ(end.counts, (std::vector<int32_t>{0, 3, 3, 1}));
}

// A command line longer than 80 characters counts to its end: the names
// beyond the 80th character are set as the ones before.
TEST_F(ClosureEditing, ALongCommandLineCountsToItsEnd) {
  // With 90 blanks after the two-letter command, the name stands in column 93. If the line were
  // cut at 80 characters both commands would have an empty list, and the counts below would stay
  // 3, 0, 4, 0.
  const std::string pad(90, ' ');
  edit({"sn" + pad + "p", "sx" + pad + "q", "f"});
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(valid);
  EXPECT_EQ(exo.counts, (std::vector<int32_t>{0, 3, 4, 0}));
}

TEST_F(ClosureEditing, SwappingAVariableWithItselfChangesNothing) {
  // p is still exogenous here, so the message names the exogenous case; the longer swap test
  // reaches the endogenous one.
  edit({"sw p p", "f"});
  EXPECT_TRUE(
      printed("\n Both variables are all exogenous.\n (No change made.)"))
      << out();
  EXPECT_EQ(exo.counts, (std::vector<int32_t>{3, 0, 4, 0}));
}

TEST_F(ClosureEditing, HelpGeneralDetailedAndForUnknownCommands) {
  edit({"?", "f"});
  EXPECT_TRUE(has_line("The commands are:")) << out();
  EXPECT_TRUE(has_line("COMMAND           MEANING")) << out();
  EXPECT_TRUE(has_line("sx  <list>        Set eXogenous   all components of "
                       "all variables in the list."));
  EXPECT_TRUE(has_line("save              SAVE the current closure."));
  EXPECT_TRUE(has_line(
      "a                 Abort (Give up this attempt to specify closure)."))
      << out();
  out().clear();
  // Help for one command is asked for both with and without a blank after the question mark, and
  // an unknown name is answered without ending the dialogue or setting an error.
  edit({"?sx", "? sxs", "? xyz", "??", "f"});
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const std::string help = out();
  EXPECT_NE(help.find("To set ALL components of a variable exogenous.\n " +
                      std::string(45, '-') + "\n"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("Command: sx <list>  (for 'Setting all eXogenous')"),
            std::string::npos);
  EXPECT_NE(help.find("To set SOME components of a variable exdogenous."),
            std::string::npos);
  EXPECT_NE(help.find("There is no command called 'xyz'."), std::string::npos);
  EXPECT_EQ(help.find("The commands are:"),
            std::string::npos); // "??" prints nothing
}

TEST_F(ClosureEditing, AbortAsksInRecoveryModeAndNotOtherwise) {
  // The "n" takes back the first abort and the dialogue continues. The empty line after the second
  // accepts the default, which is to abort.
  edit({"a", "n", "a", ""});
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed("(Continuing to modify your current closure.)")) << out();
  EXPECT_TRUE(printed("(Giving up attempt to specify closure.)")) << out();
  // The closure itself was valid throughout; aborting must not report it as such.
  EXPECT_FALSE(valid);
  out().clear();
  KQSREC(false);
  // One typed line is enough here, as the question is left out in this mode.
  edit({"a"});
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed("(Aborting in non-recovery mode)")) << out();
  EXPECT_FALSE(printed("Do you still wish to abort?")) << out();
  EXPECT_FALSE(valid);
}

TEST_F(ClosureEditing, SaveWritesTheCurrentClosureAndTheDialogueGoesOn) {
  // "saveit" is accepted as the save command, "new" answers the question for the file name and
  // gets the suffix .en4, and "f" shows that the dialogue is still running afterwards.
  edit({"sw p q", "saveit", "new", "f"});
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  // The heading has 28 characters and is underlined to the same length.
  EXPECT_TRUE(printed("ENVIRONMENT FILE TO BE SAVED\n " + std::string(28, '-')))
      << out();
  EXPECT_TRUE(printed("(Environment saved.)")) << out();
  ASSERT_TRUE(run_.dir.has("new.en4"));
  // The file is read back through the ordinary reader into new lists, so the test checks what was
  // really written and not what the dialogue holds in memory.
  const int32_t u = binary("new.en4", unitio::Access::read);
  Text<8> model;
  Text<60> ident;
  int32_t version = 0, nvar = 0;
  CharArray fnames(15, {{1, 4}});
  std::vector<int32_t> fsizes(4, 0);
  List fexo(4, 20), fend(4, 20);
  RDEN4(u, model, version, ident, 4, "NUMCVC", 7, "MMCOMP", nvar, fnames,
        view(fsizes), fexo.c(), fend.c(), 20, "MMLIST", fexo.t, fexo.l(),
        fend.t, fend.l(), false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(ident.trimmed(), "edited closure");
  // The swap is in the file: p is now endogenous and q exogenous. r was not touched, so its listed
  // components are the original ones.
  EXPECT_EQ(fexo.counts, (std::vector<int32_t>{0, 3, 4, 0}));
  EXPECT_EQ(fexo.used(), (std::vector<int32_t>{2, 3, 4, 7}));
  EXPECT_EQ(fend.counts, (std::vector<int32_t>{3, 0, 3, 1}));
  EXPECT_EQ(fend.used(), (std::vector<int32_t>{1, 5, 6}));
}

TEST_F(ClosureEditing, SaveWithoutAFileOpenedSavesNothing) {
  // The folder does not exist, so the file cannot be opened. The "n" declines another try, and "f"
  // must still succeed because a failed save leaves the closure in memory as it was.
  edit({"save", "no_such_folder/old", "n", "f"});
  ASSERT_TRUE(err.blank()) << err.trimmed() << out();
  EXPECT_TRUE(printed("(Current closure NOT saved to an Environment file.)"))
      << out();
  EXPECT_FALSE(run_.dir.has("no_such_folder"));
  EXPECT_TRUE(valid);
}

// Calls two helpers of the dialogue directly with "y", a letter that neither accepts. The typed
// commands of the other tests do not lead to this case.
TEST_F(ClosureEditing, WrongLettersAreInternalErrors) {
  CharArray letters(1, {{1, 3}});
  int32_t ex = 0, en = 0;
  ENCHV("y", "p", 3, 0, 3, letters, ex, en, err);
  EXPECT_EQ(err.trimmed(), "E-invalid value for variable COMP.");
  // The first call has left its error set. It is blanked so that the second check sees only what
  // ENWXN reports.
  err.blank_out();
  std::vector<int32_t> work(3, 0);
  ENWXN("y", " ", 1, 4, names, 3, letters, exo.cc(), end.cc(), cview(sizes),
        cview(offsets), view(work), err);
  EXPECT_EQ(err.trimmed(), "E-illegal value in the variable COMParer.");
  EXPECT_TRUE(banner());
}

} // namespace
} // namespace qm::closuretest
