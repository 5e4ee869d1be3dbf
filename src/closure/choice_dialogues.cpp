// WHICHC, CHWCH, CHHLP, CHFEW and CHASL (see the header).
#include "closure/choice_dialogues.hpp"

#include <cctype>
#include <string>

#include "closure/component_entry.hpp"
#include "closure/component_lists.hpp"
#include "cmdfile/argument_lists.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "cmdfile/name_lookup.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/prompted_numbers.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"
#include "closure/number_list_printing.hpp"

namespace qm {

namespace {

int32_t total_of(int32_t n, Arr<const int32_t> c) {
  int32_t t = 0;
  for (int32_t i = 1; i <= n; ++i) t += c(i);
  return t;
}

// One variable entry of a choice, "y" chosen and "?" while marking.
void entry(ChoiceWork& w, CChr name, CChr which, int32_t nlisted, Arr<const int32_t> numbers,
           int32_t& iv, int32_t& nold, bool& ok, Chr err) {
  // nnew is dropped here; the callers work from iv, nold and ok.
  int32_t nnew = 0;
  CHAI1V(w.NVAR, w.sizes, *w.names, w.firsts, w.adj1, w.adj2, *w.poolv, *w.target, name, which,
         w.letter, "?", iv, nlisted, numbers, true, w.pool.COUNTS, w.tcounts, w.width, nnew, nold,
         false, ok, err);
}

// The result is also false when KQREC fails, so a caller must test err before it relies on the
// answer.
bool recovery_mode(Chr err) {
  bool r = false;
  KQREC(r, err);
  return r;
}

// The line of variable i in a list of c of its s components: "All" when c
// is s, else "Just c of the s", whose components the caller lists (listed).
void variable_heading(int32_t unit, const ChoiceWork& w, int32_t i, int32_t c, int32_t s, bool& listed,
                      const char* who, Chr err) {
  // Cleared first, so that an error, an empty list and a complete list all tell the caller to
  // print no numbers. With s = 5, c = 0 prints nothing, c = 5 prints the "All 5" line, and c = 2
  // prints "Just 2 of the 5" and sets listed.
  listed = false;
  TSTLEI(0, c, "E 1 110", err);
  if (failed(err, who)) return;
  TSTLEI(c, s, "E 1 120", err);
  if (failed(err, who)) return;
  if (c == 0) return;
  const std::string name = (*w.names)(i).trimmed();
  if (c == s) {
    KQTOG("u", unit, R"( All %i components of '%t')", R"(\x)", R"(\x)", name, " ", " ", c, 0, 0.0f, 0.0f,
          err);
    failed(err, who);
    return;
  }
  KQTOG("u", unit, R"( Just %i of the %i components of '%t')", R"( -- namely components:)", R"(\x)", name, " ",
        " ", c, s, 0.0f, 0.0f, err);
  if (failed(err, who)) return;
  listed = true;
}

}  // namespace

// Starts from a copy of *w.elements and replaces the set and variable entries with those of the
// choice, so w.elements must not be null; CHASL tests that before it comes here. The result points
// into w's own arrays and must not be used after they are gone or reallocated.
ArgumentTables choice_argument_tables(const ChoiceWork& w) {
  ArgumentTables t = *w.elements;
  t.NUMST = w.numsets;
  t.STNM = w.setnames;
  t.NUMVAR = w.NVAR;
  t.VCNAM = w.names;
  t.VCNARG = w.nargs.data();
  t.DARGS = static_cast<int32_t>(w.argsets.size());
  t.VCARGS = w.argsets.data();
  t.second = false;
  t.second_names = nullptr;
  return t;
}

void WHICHC(int32_t unit, const ChoiceWork& w, Chr err) {
  constexpr const char* kWho = "WHICHC";
  KQTOG("u", unit, R"(\n  TOTAL NUMBER OF %t VARIABLES IS %i.)", R"(\n    THEY ARE AS FOLLOWS:\n)",
        R"(\x)", w.adj1, " ", " ", total_of(w.NVAR, w.pool.COUNTS), 0, 0.0f, 0.0f, err);
  if (failed(err, kWho)) return;
  // Offset of the next variable's numbers in the pool list. Only a variable with some but not all
  // of its components has entries there. With counts 3 of 3, 2 of 5, 0 of 4 and 1 of 2, the second
  // variable is printed from offset 0 and the fourth from offset 2.
  int32_t pos = 0;
  for (int32_t i = 1; i <= w.NVAR; ++i) {
    const int32_t c = w.pool.COUNTS(i), s = w.sizes(i);
    bool listed = false;
    variable_heading(unit, w, i, c, s, listed, kWho, err);
    // variable_heading has already called failed with this routine's name, so a plain test is
    // enough.
    if (isfatal(err)) return;
    if (!listed) continue;
    PRCMP(unit, w.pool.T, w.pool.LIST, c, pos, w.width, err);
    if (failed(err, kWho)) return;
    pos += c;
  }
}

// Takes the same path as WHICHC but reads the choice being built: the counts come from tcounts and
// the components from the "y" marks in the target, so no running offset into a list is needed.
void CHWCH(int32_t unit, const ChoiceWork& w, Chr err) {
  constexpr const char* kWho = "CHWCH";
  KQTOG("u", unit, R"(\n  TOTAL NUMBER OF %t VARIABLES (SO FAR) IS %i.)",
        R"(\n    THEY ARE AS FOLLOWS:\n)", R"(\x)", w.adj2, " ", " ",
        total_of(w.NVAR, Arr<const int32_t>(w.tcounts.data(), w.tcounts.shape())), 0, 0.0f, 0.0f,
        err);
  if (failed(err, kWho)) return;
  for (int32_t i = 1; i <= w.NVAR; ++i) {
    const int32_t c = w.tcounts(i), s = w.sizes(i);
    bool listed = false;
    variable_heading(unit, w, i, c, s, listed, kWho, err);
    if (isfatal(err)) return;
    if (!listed) continue;
    // KQLSTC carries the part-filled line and the current run of numbers in these variables from
    // call to call, so they start afresh for each variable.
    Text<80> line;
    bool started = false;
    int32_t last = 0, first = 0, length = 0;
    for (int32_t k = 1; k <= s; ++k) {
      // firsts(i) is the number of target entries before variable i: with firsts(i) = 10,
      // component 1 is entry 11. An entry with another mark is passed over.
      if ((*w.target)(w.firsts(i) + k).at(1) != 'y') continue;
      KQLSTC(unit, 79, line, true, k, started, last, first, length, err);
      if (failed(err, kWho)) return;
    }
    // The call with false and component 0 tells KQLSTC that the list has ended, so that what is
    // still held in line can be written.
    KQLSTC(unit, 79, line, false, 0, started, last, first, length, err);
    if (failed(err, kWho)) return;
  }
}

// Without words after the command it prints the table of commands; otherwise it prints one help
// text per word. Nothing in the choice is changed.
void CHHLP(CChr after, const ChoiceWork& w, Chr err) {
  constexpr const char* kWho = "CHHLP";
  const std::string& a1 = w.adj1;
  const std::string& a2 = w.adj2;
  bool found = false;
  int32_t ws = 0, we = 0;
  // This first scan only finds out whether there is a word at all. The loop further down scans
  // again from position 1, so the first word is not lost.
  KQGNWL(after, 1, found, ws, we, err);
  if (failed(err, kWho)) return;
  if (!found) {
    KQTO1(R"(\nThe commands are:\n%s)", "COMMAND          MEANING", 0, err);
    // Each further message is skipped once one has failed, and the single call of failed at the
    // end of the block then serves them all. The cases of the switch below follow the same scheme.
    if (!isfatal(err))
      KQTO2(R"(a <list>         All  %t components of)", "                 the variables in the list.",
            a1, " ", 0, 0, err);
    if (!isfatal(err))
      KQTO2(R"(s <list>         Some %t components of)", "                 the variables in the list.",
            a1, " ", 0, 0, err);
    if (!isfatal(err)) KQTO1(R"(m                Choose all %t MACRO variables.)", a1, 0, err);
    if (!isfatal(err)) KQTO1(R"(w                Which are the %t variables?)", a1, 0, err);
    if (!isfatal(err)) KQTO1(R"(c                Which are the %t variables (so far)?)", a2, 0, err);
    if (!isfatal(err)) KQTO("f                Finish.", err);
    if (!isfatal(err))
      KQTO1(R"(q                Quit. (Give up this attempt\n%s)",
            "                 to choose a set of variables.)", 0, err);
    if (!isfatal(err))
      KQTO2(R"(?                Help.\n)", R"(? <list>         Detailed help for the %s)",
            "specified commands.", " ", 0, 0, err);
    failed(err, kWho);
    return;
  }
  int32_t start = 1;
  while (found) {
    KQGNWL(after, start, found, ws, we, err);
    if (failed(err, kWho)) return;
    if (!found) break;
    // Moves past the word just read; without this the loop would find the same word for ever.
    start = we + 1;
    const std::string word = CChr(after).sub(ws, we).str();
    // Only one-letter words can be commands, in either case: "A" gives the help for a. A longer
    // word such as "all" becomes a blank, falls to the default branch and is quoted there in full.
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    const char c = word.size() == 1
                       ? static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])))
                       : ' ';
    switch (c) {
      case 'a':
        KQTO2(R"(\n TO CHOOSE ALL %t COMPONENTS OF A VARIABLE)", R"(\n\n Command:  a <list>     %s)",
              a1, "(for 'choosing ALL components')", 0, 0, err);
        if (!isfatal(err))
          KQTO2(R"(\n  <list>  is the variables which %s)", R"(\x)",
                "are to have all components selected.", " ", 0, 0, err);
        break;
      case 's':
        KQTO2(R"(\n TO CHOOSE SOME %t COMPONENTS OF A VARIABLE)",
              R"(\n\n Command:  s <list>     %s)", a1, "(for 'choosing SOME components')", 0, 0,
              err);
        if (!isfatal(err))
          KQTO2(R"(\n  <list>  is the variables which %s)", R"(\x)",
                "are to have some components selected.", " ", 0, 0, err);
        break;
      case 'm':
        KQTO2(R"(\n TO CHOOSE ALL %t MACRO VARIABLES)", R"(\n\n Command:  m   (for 'MACRO'))", a1,
              " ", 0, 0, err);
        if (!isfatal(err))
          KQTO1(R"(\n [Here, MACRO just means %s)", "variables with exactly 1 component.]", 0, err);
        break;
      case 'w':
        KQTO(R"(\n TO BE REMINDED OF WHICH COMPONENTS OF)", err);
        if (!isfatal(err))
          KQTO2(R"( THE VARIABLES ARE %t)", R"(\n\n%s)", a1, " Command:  w     (for 'WHICH')", 0,
                0, err);
        break;
      case 'c':
        KQTO(R"(\n TO BE REMINDED OF WHICH COMPONENTS OF THE VARIABLES)", err);
        if (!isfatal(err))
          KQTO2(R"( HAVE ALREADY BEEN CHOSEN AS %t)", R"(\n\n%s)", a2,
                " Command:  c     (for 'CHOSEN?')", 0, 0, err);
        break;
      case 'f':
        KQTO1(R"(\n TO FINISH SELECTING A SET OF VARIABLES\n\n%s)", " Command:  f     (for 'FINISH')",
              0, err);
        break;
      case 'q':
        KQTO1(R"(\n TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES\n\n%s)",
              " Command  q     (for 'QUIT')", 0, err);
        if (!isfatal(err))
          KQTO2(R"(\n (Note that if you quit you will %s)", R"(\n and will be able to start %s)",
                "lose any changes you have made,", "choosing a set of variables again.)", 0, 0, err);
        break;
      // A known command with no text of its own; it is listed so that it does not reach the
      // message for unknown commands.
      case '?': break;
      default: KQTO1(R"(\n There is no command called '%t'.)", word, 0, err); break;
    }
    if (failed(err, kWho)) return;
  }
}

// A positive wanted fixes how many names are read, 0 asks the user for the number, and a negative
// one is an internal error. When ok comes back false without a fatal error, the run is in recovery
// mode and the caller may ask again. Marks made for names before the bad one are not taken back
// here.
void CHFEW(ChoiceWork& w, int32_t wanted, bool& ok, Chr err) {
  constexpr const char* kWho = "CHFEW";
  ok = false;
  int32_t n = wanted;
  if (wanted == 0) {
    int32_t avail = 0;
    // Counts the variables with at least one component in the pool (each comparison adds 0 or 1);
    // this is the upper limit given to KQBET for the answer.
    for (int32_t i = 1; i <= w.NVAR; ++i) avail += w.pool.COUNTS(i) > 0;
    KQTO2(R"(\n  Type in the NUMBER of %t vector variables you)", R"(\n   wish to be %t.)", w.adj1,
          w.adj2, 0, 0, err);
    if (failed(err, kWho)) return;
    KQBET(1, avail, n, err);
    if (failed(err, kWho)) return;
  } else if (wanted < 1) {
    internal_error("E-Unexpected NUMCHO", kWho, err);
    return;
  }
  if (n > 1) {
    KQTO2(R"(\n  Type in the %i NAMES of the vectors you want)", R"(\n   to be %t    (one per line).)",
          w.adj2, " ", n, 0, err);
    if (failed(err, kWho)) return;
  }
  bool good = true;
  // The first name that cannot be used ends the loop, so the remaining names are not asked for.
  for (int32_t k = 1; k <= n && good; ++k) {
    // The blanks belong to the words, since the prompt has none around its %s. Three names are
    // asked for as first, next and last, two as first and last, and a single one without an
    // ordinal.
    const char* ord = n == 1 ? " " : k == 1 ? " first " : k == n ? " last " : " next ";
    KQTO2(R"( Enter the NAME of the%svector to be %t.)", R"(\x)", ord, w.adj2, 0, 0, err);
    if (failed(err, kWho)) return;
    Text<15> name;
    KQINCS(name, err);
    if (failed(err, kWho)) return;
    int32_t iv = 0, nold = 0;
    bool applied = false;
    entry(w, name, "a", 0, w.pool.COUNTS, iv, nold, applied, err);
    if (failed(err, kWho)) return;
    if (!applied) {
      // The name was accepted but the variable has nothing in the pool. This goes before the
      // repetition test so that such a variable gets its own message.
      good = false;
    } else if (w.tcounts(iv) == 0) {
      KQTO2(R"(\n   No components of '%t' are %t.)", R"(\x)", name.trimmed(), w.adj2, 0, 0, err);
      if (failed(err, kWho)) return;
      good = false;
    } else if (nold > 0) {
      KQTO2(R"(\n   This is a repetition since vector '%t' has\n)",
            R"(    already been chosen to be %t.)", name.trimmed(), w.adj2, 0, 0, err);
      if (failed(err, kWho)) return;
      good = false;
    }
  }
  if (good) {
    ok = true;
    return;
  }
  // The mode matters only after a bad name, so it is looked up here. In recovery mode the routine
  // returns with ok false and no error.
  const bool rec = recovery_mode(err);
  if (failed(err, kWho)) return;
  if (!rec) error_return("E - Error in non-recovery mode", kWho, err);
}

// Works through the items of the line from position start. Command 'a' takes plain names,
// "name(arguments)" and "(sets)"; any other command letter treats the item as a variable name and
// asks for its component numbers.
void CHASL(CChr line, int32_t start, CChr command, ChoiceWork& w, Chr err) {
  constexpr const char* kWho = "CHASL";
  // Decides what a bad item does: in recovery mode it is reported and the loop goes on, otherwise
  // it ends the routine with an error.
  const bool rec = recovery_mode(err);
  if (failed(err, kWho)) return;
  const std::string text = CChr(line).trimmed();
  int32_t pos = start;
  bool any = false;
  for (;;) {
    // The next item; an argument list runs to its closing parenthesis.
    int32_t b = pos;
    while (b <= static_cast<int32_t>(text.size()) && text[static_cast<size_t>(b - 1)] == ' ') ++b;
    if (b > static_cast<int32_t>(text.size())) break;
    int32_t e = b;
    // Blanks inside parentheses do not end an item. In "a x(p, q) y" with start 2, the first item
    // is "x(p, q)" at positions 3..9 and the next is "y" at 11. A stray ")" leaves the depth at 0,
    // and an unclosed "(" takes the rest of the line.
    int depth = 0;
    while (e <= static_cast<int32_t>(text.size())) {
      const char c = text[static_cast<size_t>(e - 1)];
      if (c == '(') ++depth;
      if (c == ')' && depth > 0) --depth;
      if (c == ' ' && depth == 0) break;
      ++e;
    }
    const std::string item = text.substr(static_cast<size_t>(b - 1), static_cast<size_t>(e - b));
    // Set before the item is handled, so that each continue below moves on to the next item.
    pos = e;
    any = true;
    const char cmd = command.first();
    const size_t paren = item.find('(');
    if (cmd == 'a' && paren != std::string::npos) {
      // An item that begins with "(" names no variable: it asks for the variables whose arguments
      // are the listed sets. That needs the set names only, while "name(arguments)" needs the
      // element tables too.
      const bool pattern = paren == 0;
      if (w.setnames == nullptr || (!pattern && w.elements == nullptr)) {
        KQTO2(R"(Cannot process '%t'.)",
              pattern ? R"(\n Set name and/or variable argument info is not available.)"
                      : R"(\n Set,subset and/or variable argument info is not available.)",
              item, " ", 0, 0, err);
        if (failed(err, kWho)) return;
        if (!rec) {
          error_return("E-Unexpected input in non-recovery mode", kWho, err);
          return;
        }
        continue;  // the next item: the tables are not read
      }
      // paren is counted from 0, so it is also the length of the name in front: "ab(c)" has paren
      // 2.
      if (paren > 80) {
        internal_error("E-VNAME not long enough", kWho, err);
        return;
      }
      // The argument list, read to its closing parenthesis.
      const int32_t from = b + static_cast<int32_t>(paren);
      // Runs from the "(" to the end of the line, not just to the end of the item, because CLAS
      // finds the closing parenthesis itself and returns its place in endpos.
      const std::string rest = text.substr(static_cast<size_t>(from - 1));
      int32_t narg = 0, endpos = 0;
      int32_t setlist[10] = {};
      CharArray argtxt(12, {{1, 10}});
      bool readable = false, valid = false, closed = false;
      CLAS("w", CChr(rest), w.numsets, w.numsets, *w.setnames, !pattern, 10, narg,
           Arr<int32_t>(setlist, {{1, 10}}), argtxt, readable, valid, closed, endpos, false, err);
      if (failed(err, kWho)) return;
      // A list that is both readable and valid must have been closed; anything else means that
      // CLAS contradicts itself.
      if (readable && valid && !closed) {
        internal_error("E-FNDEND should be TRUE", kWho, err);
        return;
      }
      if (!readable || !valid) {
        if (!rec) {
          error_return("E-Unexpected input in non-recovery mode", kWho, err);
          return;
        }
        // For an unreadable list no end is known, so the rest of the line is given up without an
        // error. A readable list with a wrong argument costs only its own item, and pos still
        // stands behind that item.
        if (!readable) {
          KQTO(R"(\n Ignoring the rest of this input line.)", err);
          failed(err, kWho);
          return;
        }
        continue;
      }
      // endpos counts from the "(". With "(p, q)" starting at position 4, endpos is 6 and the scan
      // goes on at 10.
      pos = from + endpos;  // the next item follows the ")"
      if (pattern) {
        int32_t n = 0;
        CHSVS(w, narg, setlist, n, err);
        if (failed(err, kWho)) return;
        // CHSVS has already told the user that nothing matched, so only the non-recovery case
        // needs an error here.
        if (n == 0 && !rec) {
          error_return("E-Unexpected input in non-recovery mode", kWho, err);
          return;
        }
        continue;
      }
      const std::string vn = item.substr(0, paren);
      const ArgumentTables t = choice_argument_tables(w);
      // The variable has not been looked up yet, so the room is the component total over all
      // variables, which no single variable can exceed. At least 1 keeps the array from being
      // empty.
      const int32_t cap = total_of(w.NVAR, w.sizes) > 0 ? total_of(w.NVAR, w.sizes) : 1;
      Array<int32_t> numbers({{1, cap}});
      int32_t count = 0;
      bool made = false, sorted = false;
      CLCMPA(CChr(vn), 10, narg, Arr<const int32_t>(setlist, {{1, 10}}), argtxt, t, cap, "MMLIST",
             0, numbers.view(), count, made, sorted, err);
      // A wrong argument is reported by CLCMPA: asked again in recovery
      // mode, the user's error otherwise.
      if (failed(err, kWho)) return;
      if (!made) {
        if (rec) continue;
        internal_error("E-CLCMPA error", kWho, err);
        return;
      }
      int32_t iv = 0, nold = 0;
      bool ok = false;
      entry(w, CChr(vn), "s", count,
            Arr<const int32_t>(numbers.view().data(), numbers.view().shape()), iv, nold, ok, err);
      if (failed(err, kWho)) return;
      if (!ok) {
        if (rec) continue;  // reported by CAI1V2
        internal_error("E-CHAI1V error", kWho, err);
        return;
      }
      // The marking has been done by now. In recovery mode the repeat is only reported and the
      // choice stands.
      if (nold > 0) {
        KQTO2(R"(\n Some components of '%t' have been specified )", "more than once.", CChr(vn),
              " ", 0, 0, err);
        if (failed(err, kWho)) return;
        if (!rec) {
          error_return("E-Unexpected input in non-recovery mode", kWho, err);
          return;
        }
      }
      continue;
    }
    int32_t iv = 0, nold = 0;
    bool ok = false;
    if (cmd == 'a') {
      entry(w, item, "a", 0, w.pool.COUNTS, iv, nold, ok, err);
      if (failed(err, kWho)) return;
      continue;
    }
    bool found = false;
    // The name is looked up before any numbers are asked for, because the question needs the
    // variable's size. A name that is not found goes to entry with no numbers, and the loop moves
    // on.
    GICFD(item, w.NVAR, *w.names, 1, w.NVAR, found, iv, err);
    if (failed(err, kWho)) return;
    if (!found) {
      entry(w, item, "s", 0, w.pool.COUNTS, iv, nold, ok, err);
      if (failed(err, kWho)) return;
      continue;
    }
    const int32_t size = w.sizes(iv);
    Array<int32_t> numbers({{1, size > 0 ? size : 1}});
    int32_t count = 0;
    bool got = false;
    CHGCN(item, size, w.adj2, size, "MMLIST", 0, numbers.view(), w.width, count, got, err);
    if (failed(err, kWho)) return;
    if (got) {
      entry(w, item, "s", count, Arr<const int32_t>(numbers.view().data(), numbers.view().shape()),
            iv, nold, ok, err);
      if (failed(err, kWho)) return;
      continue;
    }
    KQTO1(R"( No change made to the variable '%t'.))", item, 0, err);
    if (failed(err, kWho)) return;
    if (!rec) {
      error_return("E-Unexpected input in non-recovery mode", kWho, err);
      return;
    }
  }
  // Reached with any false only when nothing but blanks followed start.
  if (!any) {
    KQTO(R"(\n No variables specified. (No change made.))", err);
    if (failed(err, kWho)) return;
    if (!rec) error_return("E-Unexpected input in non-recovery mode", kWho, err);
  }
}

// Goes through the variables in order and asks about those with components in the pool. A question
// is repeated until the answer is "n" or a choice that entry accepts.
void CHSOME(ChoiceWork& w, Chr err) {
  constexpr const char* kWho = "CHSOME";
  KQTO1(R"(\n What follows is a list of all the %t variables.)", w.adj1, 0, err);
  if (failed(err, kWho)) return;
  // Selects between the short introduction and the long one; the questions that follow are the
  // same.
  bool full = false;
  KQFPRT(full, err);
  if (failed(err, kWho)) return;
  if (!full) {
    KQTO2("   In each case enter A(ll)/S(ome)/N(one)/W(hich) to ", R"(say which \n     are to be %t.)",
          w.adj2, " ", 0, 0, err);
  } else {
    KQTO1(R"(\n In each case type:     a, s or n     and RETURN\n%s)",
          " depending on whether you wish  ALL, SOME or NONE  of the", 0, err);
    if (!isfatal(err))
      KQTO2(R"( %t components of this variable to)", R"(\n  be %t.)", w.adj1, w.adj2, 0, 0, err);
    if (!isfatal(err))
      KQTO1(R"( (Alternatively, type:   w   and RETURN  to find out %s)", " which are the ", 0, err);
    if (!isfatal(err)) KQTO1(R"(  %t components of this variable.)", w.adj1, 0, err);
  }
  if (failed(err, kWho)) return;
  KQTO(" ", err);
  if (failed(err, kWho)) return;
  const bool rec = recovery_mode(err);
  if (failed(err, kWho)) return;
  int32_t poolpos = 0;
  for (int32_t i = 1; i <= w.NVAR; ++i) {
    const int32_t pc = w.pool.COUNTS(i), size = w.sizes(i);
    // Where this variable's numbers begin in the pool list, kept for the "w" answer. The offset
    // moves on before any answer is read, so a "n" cannot shift the later variables. Pools of 2 of
    // 5, 4 of 4 and 3 of 6 give 0, 2 and 2.
    const int32_t here = poolpos;
    if (pc > 0 && pc < size) poolpos += pc;
    if (pc == 0) {
      // Nothing can be chosen from this variable, so its count is cleared and no question is
      // asked.
      w.tcounts(i) = 0;
      continue;
    }
    const std::string name = (*w.names)(i).trimmed();
    for (;;) {
      KQTO1("%t", name, 0, err);
      if (failed(err, kWho)) return;
      Text<1> ans;
      ANSCK(ans, "asnw", err);
      if (failed(err, kWho)) return;
      // "w" shows the pool components and asks again, as often as the user likes; the loop is left
      // with a, s or n.
      while (ans.first() == 'w') {
        AVLC(w.adj1, w.NVAR, i, *w.names, w.sizes, w.pool.COUNTS, w.pool.T, 0, w.pool.LIST, here,
             w.width, err);
        if (failed(err, kWho)) return;
        KQTO2(" Now enter a response  (a/s/n) ", R"( for variable '%t'.)", name, " ", 0, 0, err);
        if (failed(err, kWho)) return;
        ANSCK(ans, "asnw", err);
        if (failed(err, kWho)) return;
      }
      if (ans.first() == 'n') {
        w.tcounts(i) = 0;
        break;
      }
      // Stays false when CHGCN delivers no numbers, so that case takes the same way as a refused
      // entry: an error outside recovery mode, otherwise the question again.
      int32_t iv = 0, nold = 0;
      bool ok = false;
      if (ans.first() == 'a') {
        entry(w, name, "a", 0, w.pool.COUNTS, iv, nold, ok, err);
        if (failed(err, kWho)) return;
      } else {
        Array<int32_t> numbers({{1, size > 0 ? size : 1}});
        int32_t count = 0;
        bool got = false;
        CHGCN(name, pc, w.adj2, size, "MMLIST", 0, numbers.view(), w.width, count, got, err);
        if (failed(err, kWho)) return;
        if (got) {
          entry(w, name, "s", count,
                Arr<const int32_t>(numbers.view().data(), numbers.view().shape()), iv, nold, ok,
                err);
          if (failed(err, kWho)) return;
        }
      }
      if (ok) {
        // entry finds the variable by its name; the result must be the variable the question was
        // about.
        TSTEQI(iv, i, "E 1 200", err);
        if (failed(err, kWho)) return;
        break;
      }
      if (!rec) {
        error_return("E - Error in non-recovery mode", kWho, err);
        return;
      }
      KQTO2(" Please enter the information for ", R"(variable '%t' again.)", name, " ", 0, 0, err);
      if (failed(err, kWho)) return;
      KQTO1(R"( Begin by entering again the %s)", "response (a/s/n/w) for this variable.", 0, err);
      if (failed(err, kWho)) return;
    }
  }
}

// Chooses all pool components of the variables whose argument sets equal the given ones, in the
// same order. With nsets = 0 it is the variables without arguments that match.
void CHSVS(ChoiceWork& w, int32_t nsets, const int32_t* sets, int32_t& nchosen, Chr err) {
  constexpr const char* kWho = "CHSVS";
  nchosen = 0;
  // Number of argsets entries before variable i. With 2, 1 and 3 arguments, the sets of the third
  // variable are entries 4..6, so a is 3 there.
  int64_t a = 0;
  for (int32_t i = 1; i <= w.NVAR; ++i) {
    const int32_t na = w.nargs(i);
    bool match = w.pool.COUNTS(i) > 0 && na == nsets;
    // The count was compared first, so for a variable with more arguments than nsets the loop does
    // not start and sets is not read past its end.
    for (int32_t k = 1; k <= na && match; ++k) match = w.argsets(a + k) == sets[k - 1];
    // Must come before the continue: variables that do not match have entries in argsets as well.
    a += na;
    if (!match) continue;
    int32_t iv = 0, nold = 0;
    bool ok = false;
    entry(w, (*w.names)(i), "a", 0, w.pool.COUNTS, iv, nold, ok, err);
    if (failed(err, kWho)) return;
    // The name comes from the variable table itself and the pool is not empty, so a refusal is an
    // error and not a user's slip.
    if (!ok) {
      error_return("E-var by set arg choice not done correctly", kWho, err);
      return;
    }
    ++nchosen;
  }
  // An empty result is reported below but is not an error here; nchosen = 0 leaves the decision to
  // the caller.
  if (nchosen > 0) return;
  if (nsets == 0) {
    KQTO(R"(\n There are no macro variables available for selection.)", err);
    failed(err, kWho);
    return;
  }
  // Sets COM and REG give " '(COM,REG)'", 12 characters; a text above 80 is an internal error.
  std::string pattern = " '(";
  for (int32_t k = 0; k < nsets; ++k) {
    if (k > 0) pattern += ",";
    pattern += (*w.setnames)(sets[k]).trimmed();
  }
  pattern += ")'";
  if (pattern.size() > 80) {
    internal_error("E-LINE not long enough", kWho, err);
    return;
  }
  KQTO(R"(\n There are no variables of the form)", err);
  if (failed(err, kWho)) return;
  KQTO2("%s", R"(\n available for selection.)", pattern, " ", 0, 0, err);
  failed(err, kWho);
}

}  // namespace qm
