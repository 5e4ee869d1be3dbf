// CHSS and CHSSL (see the header).
#include "closure/interactive_choice.hpp"

#include <cctype>
#include <climits>
#include <string>

#include "closure/choice_dialogues.hpp"
#include "closure/component_lists.hpp"
#include "cmdfile/name_lookup.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// Lets the user choose, at the terminal, components out of a pool of variables, and returns them
// as a count per variable plus a component list. CHSS shows a menu, hands the answer to a dialogue
// or a list routine, and asks again until the choice is acceptable; CHSSL is the command loop
// behind the choice L. The dialogues mark components in letter vectors that prepare sets up from
// the pool, and SSCTL turns the marks back into a list. The error string is tested after the
// calls, and a failure ends the routine at once.
constexpr const char* kMenuLetters = "amn1fsLw";

// Gives a read-only view on the same elements without copying them, so later changes show through
// it and it must not outlive the array.
template <class T>
Arr<const T> cview(Arr<T> a) {
  return Arr<const T>(a.data(), a.shape());
}

// The letter vectors of a list dialogue: pool "y"/"n", target all "n".
struct Letters {
  CharArray pool, target;
  Array<int32_t> firsts;
  int32_t nall = 0;
  // prepare stores in work the addresses of pool and target and a view of firsts. A prepared
  // Letters must therefore stay where it is: the work of a copy would still point into the first
  // one.
  ChoiceWork work;
};

// Expands the pool into one letter per component and connects the work area to the letters, the
// caller's tables and tcounts. It keeps the address of names, so that table must live as long as v
// is used.
void prepare(int32_t NVAR, Arr<const int32_t> sizes, const CharArray& names,
             const ConstChoiceList& pool, CChr pooladj, CChr purpose, int32_t width, Letters& v,
             Arr<int32_t> tcounts, const char* who, Chr err) {
  // Summed in 64 bits so that the test below sees the true total; after it the total and the
  // offsets fit in 32 bits.
  int64_t n = 0;
  for (int32_t i = 1; i <= NVAR; ++i) n += sizes(i);
  if (n > INT32_MAX - 1) {
    internal_error("E-Too many components", who, err);
    return;
  }
  v.nall = static_cast<int32_t>(n);
  // With no components at all the vectors still get one element, while nall stays 0 and keeps the
  // loops from touching it.
  v.pool.allocate(1, {{1, v.nall > 0 ? v.nall : 1}});
  v.target.allocate(1, {{1, v.nall > 0 ? v.nall : 1}});
  SSLTC("y", "n", pool.COUNTS, pool.LIST, sizes, v.nall, NVAR, NVAR, v.nall, 1, v.pool, err);
  if (failed(err, who)) return;
  for (int32_t k = 1; k <= v.nall; ++k) v.target(k).at(1) = 'n';
  // tcounts is the caller's own result array (out.COUNTS), so preparing a dialogue wipes the
  // counts of an earlier, rejected choice.
  for (int32_t i = 1; i <= NVAR; ++i) tcounts(i) = 0;
  v.firsts.allocate({{1, NVAR > 0 ? NVAR : 1}});
  int32_t off = 0;
  for (int32_t i = 1; i <= NVAR; ++i) {
    // Number of components before variable i: sizes 3, 1, 4 give 0, 3, 4, so component 2 of the
    // third variable is letter 4 + 2 = 6.
    v.firsts(i) = off;
    off += sizes(i);
  }
  v.work.NVAR = NVAR;
  v.work.sizes = sizes;
  v.work.names = &names;
  v.work.firsts = cview(v.firsts.view());
  v.work.pool = pool;
  v.work.poolv = &v.pool;
  v.work.target = &v.target;
  v.work.tcounts = tcounts;
  v.work.adj1 = CChr(pooladj).trimmed();
  v.work.adj2 = CChr(purpose).trimmed();
  v.work.width = width;
}

int32_t sum(int32_t NVAR, Arr<const int32_t> counts) {
  int32_t t = 0;
  for (int32_t i = 1; i <= NVAR; ++i) t += counts(i);
  return t;
}

// A dialogue this version does not have: said so, and unsuccessful.
void not_available(CChr what, Chr err) {
  KQTO1(R"(\n (Choosing by '%t' is not available in this version.))", what, 0, err);
}

}  // namespace

void CHSSL(int32_t NVAR, Arr<const int32_t> sizes, const CharArray& names,
           const ConstChoiceList& pool, int32_t MMLIST, CChr listname, CChr pooladj,
           CChr purpose, bool& quit, int32_t& total, ChoiceList& out, int32_t width,
           const ChoiceArguments* args, Chr err) {
  constexpr const char* kWho = "CHSSL";
  if (width > 200) {
    internal_error("E-Variable LINE not long enough", kWho, err);
    return;
  }
  if (NVAR > MMLIST) {
    INCPAR(NVAR, MMLIST, listname, err);
    failed(err, kWho);
    return;
  }
  Letters v;
  prepare(NVAR, sizes, names, pool, pooladj, purpose, width, v, out.COUNTS, kWho, err);
  if (failed(err, kWho)) return;
  // The set tables are optional. The command m below tests setnames and says that the choice is
  // not available when there are none.
  if (args != nullptr) {
    v.work.nargs = args->nargs;
    v.work.argsets = args->argsets;
    v.work.setnames = args->setnames;
    v.work.numsets = args->numsets;
    v.work.elements = args->elements;
  }
  quit = false;
  bool recovery = false;
  KQREC(recovery, err);
  if (failed(err, kWho)) return;
  // The whole line is read (the answer's longest), whatever the width of
  // the dialogue's displays: a list cut at the width could end in a shorter
  // name that is also a variable and be taken without a word.
  Text<kMaxAnswerLen> buf;
  const Chr line = Chr(buf.data(), buf.len());
  for (;;) {
    KQTO(R"(\n > Next command (or ? for help))", err);
    if (failed(err, kWho)) return;
    KQINCS(line, err);
    if (failed(err, kWho)) return;
    const std::string t = line.trimmed();
    // The one-letter commands without operands are compared with the whole trimmed line, so "f"
    // followed by more text does not finish the dialogue but goes on to the first-word test.
    if (t == "f" || t == "F") break;
    if (t == "q" || t == "Q") {
      // Preset to y, so that outside recovery mode q takes effect without a question; in recovery
      // mode the user's answer replaces it.
      Text<1> yn("y");
      if (recovery) {
        KQTO(R"(\n Are you sure [y/n] ?   )", err);
        if (failed(err, kWho)) return;
        ANSCK(yn, "yn", err);
        if (failed(err, kWho)) return;
      }
      if (yn.first() == 'y') {
        // Leaving by q still passes through the list building after the loop, so out is filled;
        // the caller must look at quit before using it.
        quit = true;
        break;
      }
      continue;
    }
    if (t == "m" || t == "M") {
      if (v.work.setnames == nullptr) {
        not_available(t, err);
      } else {
        int32_t n = 0;
        CHSVS(v.work, 0, nullptr, n, err);
      }
      if (failed(err, kWho)) return;
      continue;
    }
    if (t == "w" || t == "W") {
      WHICHC(0, v.work, err);
      if (failed(err, kWho)) return;
      continue;
    }
    if (t == "c" || t == "C") {
      CHWCH(0, v.work, err);
      if (failed(err, kWho)) return;
      continue;
    }
    // The first word: "?" or one of the command letters.
    bool found = false;
    int32_t ws = 0, we = 0;
    KQGNWL(line, 1, found, ws, we, err);
    if (failed(err, kWho)) return;
    bool command = false;
    if (found) {
      const std::string w = CChr(line).sub(ws, we).str();
      // Only the first character counts for help, so "?a" and "? a" both work: the text after the
      // question mark is passed on as the topic.
      if (w[0] == '?') {
        command = true;
      } else if (w.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(w[0])));
        command = c == 'a' || c == 's';
      }
      if (command && w[0] == '?') {
        CHHLP(CChr(line).sub(ws + 1, line.len()), v.work, err);
        if (failed(err, kWho)) return;
        continue;
      }
      if (command) {
        // The operands start right behind the command letter: for "a x1 x2" the word ends at
        // column 1 and reading goes on from column 2. w keeps the case as typed.
        CHASL(line, we + 1, w, v.work, err);
        if (failed(err, kWho)) return;
        continue;
      }
    }
    KQTO(R"(\n This is not one of the expected commands.)", err);
    if (failed(err, kWho)) return;
    // Only in recovery mode is a wrong command forgiven; otherwise the dialogue ends with an
    // error.
    if (!recovery) {
      error_return("E - Error in non-recovery mode", kWho, err);
      return;
    }
    KQTO(R"( Do you want a list of the legal commands?   [Y/n])", err);
    if (failed(err, kWho)) return;
    Text<1> yn;
    // A blank is accepted as well and counts as yes, the default shown in the prompt, since only n
    // skips the help.
    ANSCK(yn, " yn", err);
    if (failed(err, kWho)) return;
    if (yn.first() != 'n') {
      CHHLP(" ", v.work, err);
      if (failed(err, kWho)) return;
    }
  }
  // Collects the components marked y into out.LIST and out.T. The counts go in as a read-only
  // view, so the dialogues must have kept tcounts in step with the letters in target.
  SSCTL("y", v.nall, 1, v.target, NVAR, sizes, NVAR, 0, cview(out.COUNTS), MMLIST, listname, 0,
        out.LIST, out.T, err);
  if (failed(err, kWho)) return;
  total = sum(NVAR, cview(out.COUNTS));
}

void CHSS(CChr pooladj, CChr purpose, CChr letters, int32_t NVAR, const CharArray& names,
          Arr<const int32_t> sizes, int32_t MMLIST, CChr listname, const ConstChoiceList& pool,
          ChoiceList& out, int32_t& total, int32_t width, const ChoiceArguments* args,
          Chr err) {
  constexpr const char* kWho = "CHSS";
  total = 0;
  std::string offered = CChr(letters).trimmed();
  for (char c : offered) {
    if (std::string(kMenuLetters).find(c) == std::string::npos) {
      error_return("E--UNEXPECTED CHOICE IN GLOBANSCHOICE", kWho, err);
      return;
    }
  }
  // F with no variable in the pool would ask for a number from 1 to 0 for
  // ever: it is left out of the menu then.
  bool anypool = false;
  for (int32_t i = 1; i <= NVAR; ++i) anypool = anypool || pool.COUNTS(i) > 0;
  // A lone f is kept, because removing it would leave no choice at all.
  if (!anypool && offered.size() > 1) {
    const size_t f = offered.find('f');
    if (f != std::string::npos) offered.erase(f, 1);
  }
  const bool hasL = offered.find('L') != std::string::npos;
  const bool hasn = offered.find('n') != std::string::npos;
  // Determined after f may have been dropped: "fL" with an empty pool becomes "L", and the list
  // dialogue then starts without a menu.
  const bool single = offered.size() == 1;
  const bool heading =
      !single || offered == "1" || offered == "f" || offered == "s";
  // The extra one stands for the blank that is added to the accepted answers when L is offered.
  if (offered.size() + (hasL ? 1 : 0) > 20) {
    TSTLEI(static_cast<int32_t>(offered.size()) + 1, 20, "E 1 133", err);
    failed(err, kWho);
    return;
  }
  for (;;) {
    if (heading) {
      KQTO2(R"(\n   CHOICE OF WHICH %t VARIABLES YOU WANT)", R"(\n                TO BE %t.)",
            pooladj, purpose, 0, 0, err);
      if (failed(err, kWho)) return;
    }
    char choice = ' ';
    if (single) {
      choice = offered[0];
    } else {
      bool full = false;
      KQFPRT(full, err);
      if (failed(err, kWho)) return;
      KQTO(" Make ONE of the following choices:", err);
      if (failed(err, kWho)) return;
      // L goes to the front as the default and the others keep their order: "anL" is shown as L,
      // a, n.
      std::string order = hasL ? "L" : "";
      for (char c : offered) {
        if (c != 'L') order += c;
      }
      if (!full) {
        std::string menu = "  ";
        for (char c : order) {
          switch (c) {
            case 'L': menu += "L(ists - the default)"; break;
            case 'a': menu += "A(ll)"; break;
            case 'm': menu += "M(acros)"; break;
            case 'n': menu += "N(one)"; break;
            case '1': menu += "1(one)"; break;
            case 'f': menu += "F(ew)"; break;
            case 's': menu += "S(ome)"; break;
            case 'w': menu += "W(hich)"; break;
          }
          menu += ' ';
        }
        // The blank after the last entry is not counted: for "an" the menu has 2 + 6 + 7 = 15
        // characters and used is 14.
        const int32_t used = static_cast<int32_t>(menu.size()) - 1;
        if (used > width) {
          INCPAR(used, width, "LLINEW in CHSS", err);
          failed(err, kWho);
          return;
        }
        if (used > 79) {
          INCPAR(used, 79, "LLTMPL in CHSS", err);
          failed(err, kWho);
          return;
        }
        KQTO1("%t", menu, 0, err);
        if (failed(err, kWho)) return;
      } else {
        for (char c : order) {
          switch (c) {
            case 'L':
              KQTO2(R"(  L     LISTS of %s)", R"(\n         components are to be %t.)",
                    "variables, all or some of whose", purpose, 0, 0, err);
              break;
            case 'a':
              KQTO2(R"(  a     ALL components of ALL\b )", R"(%t \n         variables to be %t.)",
                    pooladj, purpose, 0, 0, err);
              break;
            case 'm':
              KQTO2(R"(  m     All %t MACRO)", R"(\n           variables to be %t.)", pooladj,
                    purpose, 0, 0, err);
              break;
            case 'n':
              KQTO2(R"(  n     NO %t)", R"(\n           variables to be %t.)", pooladj, purpose, 0,
                    0, err);
              break;
            case '1':
              KQTO2(R"(  1     All components of ONE\b )", R"(%t \n         variable to be %t.)",
                    pooladj, purpose, 0, 0, err);
              break;
            case 'f':
              KQTO2(R"(  f     All components of a FEW\b )",
                    R"(%t \n         variables to be %t.)", pooladj, purpose, 0, 0, err);
              break;
            case 's':
              KQTO2(R"(  s     SOME components of SOME\b )",
                    R"(%t \n         variables to be %t.)", pooladj, purpose, 0, 0, err);
              break;
            case 'w':
              KQTO2(R"(  w     WHICH are the %t variables.)", " ", pooladj, " ", 0, 0, err);
              break;
          }
          if (failed(err, kWho)) return;
        }
        KQTO(hasL ? " Enter your choice now. ('L' is the default.)" : " Enter your choice now.",
             err);
        if (failed(err, kWho)) return;
      }
      Text<1> ans;
      ANSCK(ans, hasL ? offered + " " : offered, err);
      if (failed(err, kWho)) return;
      // A blank can be answered only when L is among the choices, so it stands for L here.
      choice = ans.first() == ' ' ? 'L' : ans.first();
    }

    bool ok = true;
    switch (choice) {
      // Only a display: nothing is chosen, and the loop starts again. Its Letters goes out of
      // scope, so it leaves no marks for the next choice.
      case 'w': {
        Letters v;
        prepare(NVAR, sizes, names, pool, pooladj, purpose, width, v, out.COUNTS, kWho, err);
        if (failed(err, kWho)) return;
        WHICHC(0, v.work, err);
        if (failed(err, kWho)) return;
        KQTO2(R"(\n You will now be asked again to choose the)", R"(\n      %t variables.)", purpose,
              " ", 0, 0, err);
        if (failed(err, kWho)) return;
        continue;
      }
      case 'a':
        // The whole pool is taken by copying its counts and list, so no letter vectors are needed.
        EQPTR(NVAR, pool.COUNTS, MMLIST, pool.T, pool.LIST, out.COUNTS, out.T, out.LIST, err);
        if (failed(err, kWho)) return;
        break;
      case 'n':
        ZROPTR(NVAR, out.COUNTS, out.T, err);
        if (failed(err, kWho)) return;
        break;
      case 'm': {
        int32_t nchosen = 0;
        MCPTR(NVAR, sizes, pool.COUNTS, out.COUNTS, out.T, nchosen, err);
        if (failed(err, kWho)) return;
        // Finding no macros is not an error but an unsuccessful choice, handled after the switch
        // like a quit from the list dialogue.
        if (nchosen == 0) {
          KQTO1(R"(\n  None of the %t variables are macros.)", pooladj, 0, err);
          if (failed(err, kWho)) return;
          ok = false;
        }
        break;
      }
      case 'L': {
        bool quit = false;
        int32_t t = 0;
        CHSSL(NVAR, sizes, names, pool, MMLIST, listname, pooladj, purpose, quit, t, out, width,
              args, err);
        if (failed(err, kWho)) return;
        // After a quit the contents of out are ignored and the choice is asked again. t is not
        // needed, as the total is summed from the counts below.
        ok = !quit;
        break;
      }
      case '1':
      case 'f': {
        Letters v;
        prepare(NVAR, sizes, names, pool, pooladj, purpose, width, v, out.COUNTS, kWho, err);
        if (failed(err, kWho)) return;
        // The two choices share one dialogue, told apart by the second argument: 1 for '1' and 0
        // for 'f'. ok comes back false when no choice was made, and then no list is built.
        CHFEW(v.work, choice == '1' ? 1 : 0, ok, err);
        if (failed(err, kWho)) return;
        if (ok) {
          SSCTL("y", v.nall, 1, v.target, NVAR, sizes, NVAR, 0, cview(out.COUNTS), MMLIST,
                listname, 0, out.LIST, out.T, err);
          if (failed(err, kWho)) return;
        }
        break;
      }
      // Only s is left for this branch: the offered letters were checked against kMenuLetters, and
      // the other seven have their own cases. Unlike CHFEW, CHSOME returns no success flag, so the
      // list is always built and an empty one is caught by the test on total.
      default: {  // s
        Letters v;
        prepare(NVAR, sizes, names, pool, pooladj, purpose, width, v, out.COUNTS, kWho, err);
        if (failed(err, kWho)) return;
        CHSOME(v.work, err);
        if (failed(err, kWho)) return;
        SSCTL("y", v.nall, 1, v.target, NVAR, sizes, NVAR, 0, cview(out.COUNTS), MMLIST,
              listname, 0, out.LIST, out.T, err);
        if (failed(err, kWho)) return;
        break;
      }
    }
    if (ok) {
      total = sum(NVAR, cview(out.COUNTS));
      if (heading) {
        KQTO2(R"(\n  Total number (of components) chosen to)", R"(\n   be %t is %i.)", purpose,
              " ", total, 0, err);
        if (failed(err, kWho)) return;
      }
      // An empty choice counts as valid only if n was on offer; otherwise the user is sent back to
      // the start of the loop.
      if (!hasn && total == 0) {
        KQTO2("This is not a valid choice since there must be at least one.",
              "   Please choose again. ", " ", " ", 0, 0, err);
        if (failed(err, kWho)) return;
        continue;
      }
      KQTO(" ", err);
      failed(err, kWho);
      return;
    }
    KQTO(R"(\n Please make your choice again.)", err);
    if (failed(err, kWho)) return;
    bool recovery = false;
    KQREC(recovery, err);
    if (failed(err, kWho)) return;
    // Asking again makes sense only in recovery mode. Otherwise an unsuccessful m, L, 1 or f ends
    // here with an error.
    if (!recovery) {
      error_return("E-Unexpected input in non-recovery mode", kWho, err);
      return;
    }
  }
}

}  // namespace qm
