// The closure-modification dialogue and its commands (see the header).
#include "closure/closure_editing.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "closure/choice_dialogues.hpp"
#include "closure/closure_check.hpp"
#include "closure/component_lists.hpp"
#include "closure/environment_file.hpp"
#include "cmdfile/name_lookup.hpp"
#include "files/ask_file_names.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// The command words, in the order of the dialogue's table.
constexpr int32_t kCommands = 11;
// No word here is longer than four characters, which is both the entry width in command_table and
// the length to which command_of cuts what was typed. A longer command would need both widened,
// and kCommands must match the number of words.
const char *const kCommandWords[kCommands] = {
    "sx", "sn", "a", "f", "sw", "sxs", "sns", "wx", "wn", "save", "?"};

// Copies the words into the 1-based table of 4-character entries that the name lookup takes; entry
// k comes from element k - 1 of the C array.
CharArray command_table() {
  CharArray t(4, {{1, kCommands}});
  for (int32_t k = 1; k <= kCommands; ++k)
    t(k).assign(kCommandWords[k - 1]);
  return t;
}

// The command a word names (its first four characters; a word beginning
// with "?" is "?"), or "" when it names none.
std::string command_of(CChr word, int32_t nentries, const CharArray &table,
                       Chr err) {
  // Tested before the cut and the lookup, so that "?sx", typed without a space, still counts as
  // the help command.
  if (word.first() == '?')
    return "?";
  const int32_t l = word.len_trim();
  // Only the first four characters take part, so "saved" is looked up as "save".
  const CChr four = word.sub(1, l < 4 ? l : 4);
  bool found = false;
  int32_t k = 0;
  GICFD(four, nentries, table, 1, nentries, found, k, err);
  // A failed lookup and an unknown word both give "", so callers have to test err before they
  // treat an empty result as a mistyped command.
  if (isfatal(err) || !found)
    return "";
  return table(k).trimmed();
}

// The flag stays false if KQREC does not set it. Callers test err afterwards, because the return
// value alone does not show a failure.
bool recovery(Chr err) {
  bool r = false;
  KQREC(r, err);
  return r;
}

// Underlines for the help headings. The count must not be negative, since the cast to size_t would
// turn it into a huge length.
std::string hyphens(int32_t n) {
  return std::string(static_cast<size_t>(n), '-');
}

// One help line: the format alone, or with its argument.
using HelpLine = std::pair<const char *, std::string>;

// Writes the lines in order and stops at the first failure, leaving err set for the caller to
// test. A line whose format holds %s needs a non-empty argument, because an empty one selects the
// call that passes the format alone.
void print_help(const std::vector<HelpLine> &lines, Chr err) {
  for (const HelpLine &h : lines) {
    if (h.second.empty()) {
      KQTO(h.first, err);
    } else {
      KQTO1(h.first, h.second, 0, err);
    }
    if (failed(err, "ENHLP"))
      return;
  }
}

// The list is built on the first call and kept for the rest of the run, so the reference returned
// stays valid. Lines without a %s carry an empty second part.
const std::vector<HelpLine> &general_help() {
  static const std::vector<HelpLine> h = {
      {R"(\nThe commands are:\n\n%s)", "COMMAND           MEANING"},
      {R"(sx  <list>        Set eXogenous   all %s)",
       "components of all variables in the list."},
      {R"(sn  <list>        Set eNdogenous  all %s)",
       "components of all variables in the list."},
      {R"(sxs <list>        Set eXogenous  Some %s)",
       "components of the variables in the list."},
      {R"(sns <list>        Set eNdogenous Some %s)",
       "components of the variables in the list."},
      {R"(sw <v1> <v2>      SWap v1 and v2 %s)", "(two variables)."},
      {R"(wx                Which components of all %s)",
       "variables are eXogenous?"},
      {R"(wn                Which components of all %s)",
       "variables are eNdogenous?"},
      {R"(wx <list>         Which components of the %s)",
       "listed variables are eXogenous?"},
      {R"(wn <list>         Which components of the %s)",
       "listed variables are eNdogenous?"},
      {R"(save              SAVE the current closure.)", ""},
      {R"(?                 Help.)", ""},
      {R"(?  <list>         Detailed help for the %s)", "specified commands."},
      {R"(f                 Finish.)", ""},
      {R"(a                 Abort (Give up this attempt %s)",
       "to specify closure)."},
  };
  return h;
}

// Takes a word exactly as command_of returns it and gives that command's help by value. The hyphen
// counts are the heading's length without its full stop: "To SWAP two variables." has 22
// characters and gets 21 hyphens. Change a heading and its count together.
std::vector<HelpLine> detailed_help(const std::string &c) {
  if (c == "sx")
    return {{R"(\nTo set ALL components of a variable exogenous.\n%s)",
             hyphens(45)},
            {R"(\nCommand: sx <list>  (for '%t'))", "Setting all eXogenous"},
            {R"(\n  <list> Is the variables which are to have all\n%s)",
             "         components set exogenous."}};
  if (c == "sn")
    return {{R"(\nTo set ALL components of a variable endogenous.\n%s)",
             hyphens(46)},
            {R"(\nCommand: sn <list>  (for '%t'))", "Setting all eNdogenous"},
            {R"(\n  <list> Is the variables which are to have all\n%s)",
             "         components set endogenous."}};
  if (c == "sw")
    return {
        {R"(\nTo SWAP two variables.\n%s)", hyphens(21)},
        {R"(\nCommand: sw <v1> <v2>  (for '%t'))", "SWap two variables"},
        {R"(\n<v1> and <v2> are variables.)", ""},
        {R"(\nRules for use:)", ""},
        {R"(      - Variables v1 and v2 must have the same %s)",
         "number of components."},
        {R"(      - Both variables must either have all %s)",
         "components being exogenous,"},
        {R"(        or all components being endogenous.)", ""},
        {R"(      - If v1 has all components being %s)",
         "exogenous, then v2 must have"},
        {R"(        all components being endogenous %s)", "(and vice-versa)."}};
  if (c == "sxs")
    return {{R"(\nTo set SOME components of a variable exdogenous.\n%s)",
             hyphens(46)},
            {R"(\nCommand: sxs <list>  (for '%t'))", "Setting eXogenous Some"},
            {R"(\n  <list> Is the variables which are to have some\n%s)",
             "         components set exogenous."},
            {R"(\n  Prompted for: The number of components %s)", "to be set."},
            {R"(                The ACTUAL components.)", ""}};
  if (c == "sns")
    return {{R"(\nTo set SOME components of a variable endogenous.\n%s)",
             hyphens(47)},
            {R"(\nCommand: sns <list>  (for '%t'))", "Setting eNdogenous Some"},
            {R"(\n  <list> Is the variables which are to have some\n%s)",
             "         components set endogenous."},
            {R"(\n  Prompted for: The number of components %s)", "to be set."},
            {R"(                The ACTUAL components.)", ""}};
  // The heading is split over format and argument, and so is its underline: 37 hyphens stand in
  // the format under "To see which components of variables", its trailing space included, and 13
  // more go under "are exogenous".
  if (c == "wx")
    return {
        {R"(\nTo see which components of variables %s)", "are exogenous."},
        {R"(-------------------------------------%s)", hyphens(13)},
        {R"(\nCommands: wx)", ""},
        {R"(          wx <list>  (for '%t'))", "Which variables are eXogenous"},
        {R"(\n   <list> Is the variables which are to be viewed.)", ""},
        {R"(   (Note if NO list is specified all variables %s)",
         "are shown.)"}};
  if (c == "wn")
    return {{R"(\nTo see which components of variables %s)", "are endogenous."},
            {R"(-------------------------------------%s)", hyphens(14)},
            {R"(\nCommands: wn)", ""},
            {R"(          wn <list>  (for '%t'))",
             "Which variables are eNdogenous"},
            {R"(\n   <list> Is the variables which are to be viewed.)", ""},
            {R"(   (Note if NO list is specified all variables %s)",
             "are shown.)"}};
  if (c == "f")
    return {{R"(\nTo finish modification.\n%s)", hyphens(22)},
            {R"(\nCommand: f    (for 'Finish'))", ""},
            {R"(\nRules for use:)", ""},
            {R"(      - Must have the correct numbers of %s)", "exogenous and"},
            {R"(        endogenous variables.)", ""}};
  if (c == "a")
    return {
        {R"(\nTo abort an attempt at specifying a closure.\n%s)", hyphens(43)},
        {R"(\nCommand: a    (for 'Abort'))", ""},
        {R"(\n(Note that if you abort you will lose any %s)",
         "changes you have"},
        {R"(made, and you will have to start again from Step 1.))", ""}};
  if (c == "save")
    return {{R"(\nTo save a closure.\n%s)", hyphens(17)},
            {R"(Command: save  (for 'SAVE a closure'))", ""},
            {R"(\nPrompted for:  The name of the file to be saved.)", ""},
            {R"(\nRules for use:)", ""},
            {R"(      - Must have the correct numbers of exogenous and\n%s)",
             "        endogenous variables."}};
  // Reached for "?", which has no detailed text; the empty list makes print_help write nothing.
  return {};
}

// Both pointer forms from the letters, each proved against its counts.
void rebuild(int32_t NVAR, Arr<const int32_t> sizes, int32_t mmncol,
             const CharArray &letters, Arr<const int32_t> exocounts,
             Arr<const int32_t> endcounts, int32_t mmlist, CChr listname,
             Arr<int32_t> EXLST, int32_t &exoT, Arr<int32_t> ENDLST,
             int32_t &endT, Chr err) {
  // The exogenous list is made first; if that fails, the endogenous one is not attempted and
  // ENDLST and endT keep what they held.
  SSCTL("x", mmncol, 1, letters, NVAR, sizes, NVAR, 0, exocounts, mmlist,
        listname, 0, EXLST, exoT, err);
  if (failed(err, "ENMOD"))
    return;
  SSCTL("n", mmncol, 1, letters, NVAR, sizes, NVAR, 0, endcounts, mmlist,
        listname, 0, ENDLST, endT, err);
  failed(err, "ENMOD");
}

} // namespace

// Help for the words found from position pos of the line onwards: the general table when there are
// none, otherwise the detailed text for each word in turn. An unknown word gets a message and the
// scan goes on, in recovery mode or not; only an error from a called routine ends it early.
void ENHLP(CChr line, int32_t pos, int32_t nentries, const CharArray &table,
           Chr err) {
  constexpr const char *kWho = "ENHLP";
  bool found = false;
  int32_t ws = 0, we = 0;
  KQGNWL(line, pos, found, ws, we, err);
  if (failed(err, kWho))
    return;
  if (!found) {
    print_help(general_help(), err);
    failed(err, kWho);
    return;
  }
  while (found) {
    const CChr word = line.sub(ws, we);
    const std::string c = command_of(word, nentries, table, err);
    // This test has to come before the one for an empty word, or a failed lookup would be reported
    // to the user as an unknown command.
    if (failed(err, kWho))
      return;
    if (c.empty()) {
      KQTO1(R"(\n There is no command called '%t'.)", word, 0, err);
    } else {
      print_help(detailed_help(c), err);
    }
    if (failed(err, kWho))
      return;
    // The scan resumes just past the word handled; ws and we are overwritten here, and found ends
    // the loop at the end of the line.
    KQGNWL(line, we + 1, found, ws, we, err);
    if (failed(err, kWho))
      return;
  }
}

// Makes one variable wholly exogenous ('x') or wholly endogenous ('n'). It writes the letters of
// its components and sets both counts outright instead of adjusting them, so the earlier state of
// the variable does not matter. The caller stores the two counts in its own tables.
void ENCHV(CChr letter, CChr name, int32_t size, int32_t offset,
           int32_t /*mmncol*/, CharArray &letters, int32_t &exocount,
           int32_t &endcount, Chr err) {
  constexpr const char *kWho = "ENCHV";
  const char l = letter.first();
  // Rejected before anything is written, so a wrong letter leaves the vector and the counts as
  // they were.
  if (l != 'x' && l != 'n') {
    internal_error("E-invalid value for variable COMP.", kWho, err);
    return;
  }
  // A variable's letters follow those of all variables before it: with offset 5 and size 3,
  // entries 6 to 8 are set.
  for (int32_t k = 1; k <= size; ++k)
    letters(offset + k).at(1) = l;
  exocount = l == 'x' ? size : 0;
  endcount = l == 'n' ? size : 0;
  KQTO2(R"(\n All %i component(s) of variable '%t')", R"( set %t.)", name,
        l == 'x' ? "exogenous" : "endogenous", size, 0, err);
  failed(err, kWho);
}

// Exchanges the status of two variables, one wholly exogenous and the other wholly endogenous,
// both of the same size; the number of exogenous components in the closure therefore stays the
// same. Every check comes before the first write. A request that breaks a rule gets a message and
// "(No change made.)" and returns without raising an error, even outside recovery mode.
void ENSWP(CChr line, int32_t pos, int32_t NVAR, Arr<const int32_t> sizes,
           Arr<const int32_t> offsets, const CharArray &names, int32_t mmncol,
           CharArray &letters, Arr<int32_t> exocounts, Arr<int32_t> endcounts,
           Chr err) {
  constexpr const char *kWho = "ENSWP";
  bool found1 = false, found2 = false;
  int32_t ws1 = 0, we1 = 0, ws2 = 0, we2 = 0;
  KQGNWL(line, pos, found1, ws1, we1, err);
  if (failed(err, kWho))
    return;
  // The second word is sought only after a first was found, as the search starts from the first
  // word's end. Words after the second are not looked at.
  if (found1) {
    KQGNWL(line, we1 + 1, found2, ws2, we2, err);
    if (failed(err, kWho))
      return;
  }
  // Ends each refusal in the same way. Its callers return straight after it, so an error in
  // writing the message is left in err for ENSWP's caller.
  auto no_change = [&]() {
    KQTO(R"((No change made.))", err);
    failed(err, kWho);
  };
  if (!found1 || !found2) {
    KQTO(found1 ? R"(\nOnly one variable specified.)"
                : R"(\nNo variables specified.)",
         err);
    if (failed(err, kWho))
      return;
    no_change();
    return;
  }
  const CChr w1 = line.sub(ws1, we1), w2 = line.sub(ws2, we2);
  int32_t v[2] = {0, 0};
  // Collects the result for both names, so that two misspelt names are both reported before the
  // command is dropped.
  bool known = true;
  for (int32_t j = 0; j < 2; ++j) {
    const CChr w = j == 0 ? w1 : w2;
    bool found = false;
    GICFD(w, NVAR, names, 1, NVAR, found, v[j], err);
    if (failed(err, kWho))
      return;
    if (!found) {
      KQTO1(R"(\nThere is no variable called '%t'.)", w, 0, err);
      if (failed(err, kWho))
        return;
      known = false;
    }
  }
  if (!known) {
    no_change();
    return;
  }
  const int32_t a = v[0], b = v[1];
  if (sizes(a) != sizes(b)) {
    KQTO2(R"(\n'%t' does not have the same )",
          R"(number of components as '%t'.)", w1, w2, 0, 0, err);
    if (failed(err, kWho))
      return;
    no_change();
    return;
  }
  // A variable with components of both kinds has no single status to hand over. Once past this
  // loop, each variable is all of one kind.
  for (int32_t j = 0; j < 2; ++j) {
    const int32_t i = v[j];
    if (exocounts(i) > 0 && endcounts(i) > 0) {
      KQTO1(R"(\nComponents of '%t' are a mixture of exogenous/endogenous.)",
            j == 0 ? w1 : w2, 0, err);
      if (failed(err, kWho))
        return;
      no_change();
      return;
    }
  }
  // Mixtures are excluded by now, so a count equal to the size means all exogenous and anything
  // else all endogenous. Naming the same variable twice ends here, since the two flags are then
  // equal. So does a pair of size zero, where 0 == 0 holds for both; the reads of the first
  // letters below thus happen only for variables with components.
  const bool aexo = exocounts(a) == sizes(a), bexo = exocounts(b) == sizes(b);
  if (aexo == bexo) {
    KQTO(aexo ? R"(\nBoth variables are all exogenous.)"
              : R"(\nBoth variables are all endogenous.)",
         err);
    if (failed(err, kWho))
      return;
    no_change();
    return;
  }
  // One letter stands for the whole variable because neither is mixed. Both are copied out first:
  // the first ENCHV call overwrites the letters of a, and its old letter is still needed for b.
  const char la = letters(offsets(a) + 1).at(1);
  const char lb = letters(offsets(b) + 1).at(1);
  int32_t ex = 0, en = 0;
  ENCHV(CChr(&lb, 1), w1, sizes(a), offsets(a), mmncol, letters, ex, en, err);
  if (failed(err, kWho))
    return;
  // ex and en are reused by the second call, so the counts of a are stored before it. With size 4,
  // a exogenous and b endogenous, a ends with counts 0 and 4 and b with 4 and 0.
  exocounts(a) = ex;
  endcounts(a) = en;
  ENCHV(CChr(&la, 1), w2, sizes(b), offsets(b), mmncol, letters, ex, en, err);
  if (failed(err, kWho))
    return;
  exocounts(b) = ex;
  endcounts(b) = en;
}

// Reports which components of one variable have the given status. The counts decide between
// "None", "All" and a list; the letters then tell which components go in the list. The letter is
// taken as 'n' whenever it is not 'x', so the caller has to check it, as ENWXN does.
void ENDEC(CChr letter, CChr kind, CChr name, int32_t /*mmncol*/,
           const CharArray &letters, int32_t exocount, int32_t endcount,
           int32_t size, int32_t offset, Arr<int32_t> work, Chr err) {
  constexpr const char *kWho = "ENDEC";
  const char l = letter.first();
  const int32_t have = l == 'x' ? exocount : endcount;
  const int32_t other = l == 'x' ? endcount : exocount;
  // The case of none is chosen first when both counts are zero, so a variable without components
  // is reported as "None of the 0".
  if (have == 0 || other == 0) {
    KQTOG("t", 0,
          have == 0 ? CChr(R"( None of the %i component(s) of '%t' are %t.)")
                    : CChr(R"( All of the %i component(s) of '%t' are %t.)"),
          R"(\x)", R"(\x)", name, kind, " ", size, 0, 0.0f, 0.0f, err);
    failed(err, kWho);
    return;
  }
  int32_t n = 0;
  for (int32_t k = 1; k <= size; ++k) {
    if (letters(offset + k).at(1) != l)
      continue;
    ++n;
    // The capacity is tested before the store, so that work is not written past its end.
    TSTLEI(n, static_cast<int32_t>(work.size()), "E 1 110", err);
    if (failed(err, kWho))
      return;
    // Stores the position within the variable, not within the whole vector: with offset 5 and
    // letters x, n, x in entries 6 to 8, the exogenous list is 1, 3.
    work(n) = k;
  }
  KQTO2(R"(The following component(s) of '%t' are %t.)", R"(\x)", name, kind, 0,
        0, err);
  if (failed(err, kWho))
    return;
  if (n == 0)
    return;
  PRCMP(0, static_cast<int32_t>(work.size()),
        Arr<const int32_t>(work.data(), work.shape()), n, 0, 78, err);
  failed(err, kWho);
}

// Answers "wx" and "wn": ENDEC is run for all variables in table order when no names follow the
// command, otherwise for the names in the order typed. It changes neither letters nor counts; work
// is only scratch for one variable's list at a time.
void ENWXN(CChr letter, CChr line, int32_t pos, int32_t NVAR,
           const CharArray &names, int32_t mmncol, const CharArray &letters,
           Arr<const int32_t> exocounts, Arr<const int32_t> endcounts,
           Arr<const int32_t> sizes, Arr<const int32_t> offsets,
           Arr<int32_t> work, Chr err) {
  constexpr const char *kWho = "ENWXN";
  const char l = letter.first();
  if (l != 'x' && l != 'n') {
    internal_error("E-illegal value in the variable COMParer.", kWho, err);
    return;
  }
  const CChr kind = l == 'x' ? CChr("exogenous") : CChr("endogenous");
  bool found = false;
  int32_t ws = 0, we = 0;
  KQGNWL(line, pos, found, ws, we, err);
  if (failed(err, kWho))
    return;
  if (!found) {
    for (int32_t i = 1; i <= NVAR; ++i) {
      // The stored name is trimmed of its padding before it goes into messages; names typed by the
      // user are used below just as they were cut from the line.
      ENDEC(letter, kind, names(i).trimmed(), mmncol, letters, exocounts(i),
            endcounts(i), sizes(i), offsets(i), work, err);
      if (failed(err, kWho))
        return;
    }
    return;
  }
  const bool rec = recovery(err);
  if (failed(err, kWho))
    return;
  while (found) {
    const CChr w = line.sub(ws, we);
    bool known = false;
    int32_t i = 0;
    GICFD(w, NVAR, names, 1, NVAR, known, i, err);
    if (failed(err, kWho))
      return;
    if (!known) {
      KQTO1(R"(\nThere is no variable called '%t'.)", w, 0, err);
      if (failed(err, kWho))
        return;
      // In recovery mode an unknown name costs only its message and the rest of the list is still
      // shown. Otherwise the run cannot put the mistake right, and it becomes an error.
      if (!rec) {
        error_return("E - Error in non-recovery mode", kWho, err);
        return;
      }
    } else {
      ENDEC(letter, kind, w, mmncol, letters, exocounts(i), endcounts(i),
            sizes(i), offsets(i), work, err);
      if (failed(err, kWho))
        return;
    }
    KQGNWL(line, we + 1, found, ws, we, err);
    if (failed(err, kWho))
      return;
  }
}

// Runs the dialogue until "f", a confirmed "a" or an error. While it runs, the letter vector and
// the two count tables are the working closure; the pointer lists EXLST and ENDLST are not kept in
// step and are remade from the letters at "save" and "f". On a normal return valid tells the
// caller whether there is a closure to use: true after "f", false after "a".
void ENMOD(int32_t NVAR, int32_t required, int32_t total,
           Arr<const int32_t> sizes, const CharArray &names, int32_t version,
           CChr modelname, CChr identifier, int32_t unit, CChr kind,
           CChr suffix, Arr<const int32_t> offsets, bool &valid, int32_t &exoT,
           int32_t &endT, Arr<int32_t> exocounts, Arr<int32_t> endcounts,
           int32_t mmncol, CharArray &letters, Arr<int32_t> EXLST,
           Arr<int32_t> ENDLST, Arr<int32_t> work, int32_t mmlist,
           CChr listname, const ChoiceArguments *args, int32_t mmrli,
           int32_t mmrlch, Chr err) {
  constexpr const char *kWho = "ENMOD";
  KQTO(R"((Starting modifying your current closure.))", err);
  if (failed(err, kWho))
    return;
  const CharArray table = command_table();
  const bool rec = recovery(err);
  if (failed(err, kWho))
    return;
  // Read-only views of the same storage, not copies: changes made through exocounts and endcounts
  // are seen through these by the later calls.
  const Arr<const int32_t> exoc(exocounts.data(), exocounts.shape());
  const Arr<const int32_t> endc(endcounts.data(), endcounts.shape());
  // Sets up the letters from the exogenous counts and list the caller passes in. This must come
  // first, as the commands below read and change letters, not lists.
  SSLTC("x", "n", exoc, Arr<const int32_t>(EXLST.data(), EXLST.shape()), sizes,
        total, NVAR, NVAR, mmncol, 1, letters, err);
  if (failed(err, kWho))
    return;
  // The endogenous counts on entry are not relied on; they are worked out from the sizes. The rule
  // kept from here on is that the two counts of a variable add up to its size.
  for (int32_t i = 1; i <= NVAR; ++i)
    endcounts(i) = sizes(i) - exocounts(i);

  // The pool of the variable lists: every component of every variable.
  CharArray everything(1, {{1, total > 0 ? total : 1}});
  // Marking all entries 'y' leaves no component out of the choice, whatever its present status, so
  // a component can be moved either way.
  std::fill(everything.data(), everything.data() + everything.size(), 'y');
  ChoiceWork w;
  w.NVAR = NVAR;
  w.sizes = sizes;
  w.names = &names;
  w.firsts = offsets;
  // The pool's counts are the full sizes, matching a vector in which every component is marked.
  w.pool = ConstChoiceList{sizes, 0,
                           Arr<const int32_t>(EXLST.data(), EXLST.shape())};
  // w keeps pointers to everything and letters. The first is local and has to live as long as w
  // does, that is, for the whole dialogue.
  w.poolv = &everything;
  w.target = &letters;
  w.adj1 = "in the closure";
  // Without argument tables the set and element fields of w keep their defaults.
  if (args != nullptr) {
    w.nargs = args->nargs;
    w.argsets = args->argsets;
    w.setnames = args->setnames;
    w.numsets = args->numsets;
    w.elements = args->elements;
  }

  for (;;) {
    // Run before every prompt, so valid reflects the closure as the previous command left it.
    // "save" and "f" rely on this value and do not check again.
    ENSUM(total, required, NVAR, exoc, valid, err);
    if (failed(err, kWho))
      return;
    KQTO(R"(\n > Next command (or ? for help)\n)", err);
    if (failed(err, kWho))
      return;
    // The whole line (the answer's longest), not its first 80 characters:
    // a list cut there could end in a shorter name that is also a variable
    // ("afe" cut to "af") and be taken without a word.
    Text<kMaxAnswerLen> line;
    KQINCS(line, err);
    if (failed(err, kWho))
      return;
    bool found = false;
    int32_t ws = 0, we = 0;
    KQGNWL(line, 1, found, ws, we, err);
    if (failed(err, kWho))
      return;
    // A blank line is no mistake: the state is summed up and the prompt given again, even outside
    // recovery mode.
    if (!found)
      continue;
    const std::string c = command_of(line.sub(ws, we), kCommands, table, err);
    if (failed(err, kWho))
      return;
    if (c.empty()) {
      KQTO(R"(\nThis is not one of the expected commands.)", err);
      if (failed(err, kWho))
        return;
      if (!rec) {
        error_return("E - Error in non-recovery mode", kWho, err);
        return;
      }
      KQTO(R"((Enter '?' for a list of legal commands))", err);
      if (failed(err, kWho))
        return;
      continue;
    }
    if (c == "sx" || c == "sxs" || c == "sn" || c == "sns") {
      // The second letter gives the status, 'x' or 'n', for both the two-letter and three-letter
      // forms.
      const bool exo = c[1] == 'x';
      w.adj2 = exo ? "exogenous" : "endogenous";
      w.letter = exo ? "x" : "n";
      // Only the counts of the status being set are handed over; the opposite counts are brought
      // into line after the call.
      w.tcounts = exo ? exocounts : endcounts;
      // The length tells the forms apart: "sx" and "sn" pass "a" for all components, "sxs" and
      // "sns" pass "s" for some.
      CHASL(line, we + 1, c.size() == 2 ? "a" : "s", w, err);
      if (failed(err, kWho))
        return;
      // Restores the sum rule for all variables, as the command may have named several. With size
      // 5 and 3 components now exogenous, the endogenous count becomes 2. Without this, ENSWP and
      // ENDEC would judge by outdated counts.
      for (int32_t i = 1; i <= NVAR; ++i) {
        if (exo) {
          endcounts(i) = sizes(i) - exocounts(i);
        } else {
          exocounts(i) = sizes(i) - endcounts(i);
        }
      }
    } else if (c == "sw") {
      // ENSWP updates both count tables itself, so no recount follows.
      ENSWP(line, we + 1, NVAR, sizes, offsets, names, mmncol, letters,
            exocounts, endcounts, err);
      if (failed(err, kWho))
        return;
    } else if (c == "wx" || c == "wn") {
      ENWXN(c == "wx" ? "x" : "n", line, we + 1, NVAR, names, mmncol, letters,
            exoc, endc, sizes, offsets, work, err);
      if (failed(err, kWho))
        return;
    } else if (c == "save") {
      if (!valid) {
        KQTO2(R"((Your current closure cannot be used,)",
              R"( and will NOT be saved to an Environment file.))", " ", " ", 0,
              0, err);
        if (failed(err, kWho))
          return;
        if (!rec) {
          error_return("E - Error in non-recovery mode", kWho, err);
          return;
        }
        continue;
      }
      KQTO1(R"(\nENVIRONMENT FILE TO BE SAVED\n%s)", hyphens(28), 0, err);
      if (failed(err, kWho))
        return;
      Text<512> fname;
      bool opened = false;
      OPAPPS(unit, "new", kind, suffix, fname, opened, err);
      if (failed(err, kWho))
        return;
      // A file that was not opened does not end the dialogue; the closure stays as edited and the
      // user can go on.
      if (!opened) {
        KQTO(R"((Current closure NOT saved to an Environment file.))", err);
        if (failed(err, kWho))
          return;
        continue;
      }
      // The edits since the start or the last save are only in the letters and counts, so the
      // lists have to be remade before WREN4 writes them.
      rebuild(NVAR, sizes, mmncol, letters, exoc, endc, mmlist, listname, EXLST,
              exoT, ENDLST, endT, err);
      if (failed(err, kWho))
        return;
      WREN4(unit, modelname, version, identifier, NVAR, names, sizes, exoc,
            endc, mmlist, exoT, Arr<const int32_t>(EXLST.data(), EXLST.shape()),
            endT, Arr<const int32_t>(ENDLST.data(), ENDLST.shape()), mmrli,
            mmrlch, err);
      if (failed(err, kWho))
        return;
      // The unit is closed after each save, which leaves it free for another "save" in the same
      // dialogue.
      CLSEQ(unit, "keep", err);
      if (failed(err, kWho))
        return;
      KQTO(R"((Environment saved.))", err);
      if (failed(err, kWho))
        return;
    } else if (c == "f") {
      // Finishing is refused while the closure is invalid; in recovery mode the user can go on
      // editing or leave with "a".
      if (!valid) {
        KQTO2(R"((Because your current closure is invalid,)",
              R"(you must use the 'a' command to finish closure selection.))",
              " ", " ", 0, 0, err);
        if (failed(err, kWho))
          return;
        if (!rec) {
          error_return("E - Error in non-recovery mode", kWho, err);
          return;
        }
        continue;
      }
      // Hands the result back: the caller gets lists and list lengths that agree with the final
      // letters and counts.
      rebuild(NVAR, sizes, mmncol, letters, exoc, endc, mmlist, listname, EXLST,
              exoT, ENDLST, endT, err);
      if (failed(err, kWho))
        return;
      KQTO(R"((Finished specifying closure.))", err);
      if (failed(err, kWho))
        return;
      valid = true;
      return;
    } else if (c == "a") {
      KQTO1(R"(\nWARNING - If you abort you will %s)",
            "have lost all the changes you made", 0, err);
      if (failed(err, kWho))
        return;
      KQTO1(R"(and will have to specify the %s)", "closure from the start.", 0,
            err);
      if (failed(err, kWho))
        return;
      // With no one to answer, the abort goes ahead without the question.
      if (!rec) {
        KQTO(R"((Aborting in non-recovery mode))", err);
        if (failed(err, kWho))
          return;
      } else {
        KQTO(R"(\nDo you still wish to abort?  [Y/n])", err);
        if (failed(err, kWho))
          return;
        Text<1> ans;
        ANSCK(ans, " yn", err);
        if (failed(err, kWho))
          return;
        // Only 'n' goes back to the dialogue; the other accepted answers, 'y' and a blank, both
        // abort.
        if (ans.first() == 'n') {
          KQTO(R"(\n(Continuing to modify your current closure.))", err);
          if (failed(err, kWho))
            return;
          continue;
        }
      }
      // Set whatever the last summary said, so that a closure given up is not taken for a finished
      // one. The letters and counts still hold the edits, while the lists date from entry or the
      // last save, so the caller should not use them together.
      valid = false;
      KQTO(R"((Giving up attempt to specify closure.))", err);
      failed(err, kWho);
      return;
    } else { // "?"
      // Starts just after the "?" itself, not after the whole word, so that "?sx" gives the help
      // for "sx" as "? sx" does.
      ENHLP(line, ws + 1, kCommands, table, err);
      if (failed(err, kWho))
        return;
    }
  }
}

} // namespace qm
