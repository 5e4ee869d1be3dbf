// CAI1V2 and CMCHSS (see the header).
#include "closure/command_file_choice.hpp"

#include <cctype>
#include <climits>
#include <string>

#include "closure/choice_dialogues.hpp"
#include "closure/component_lists.hpp"
#include "cmdfile/argument_lists.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "cmdfile/name_lookup.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "model/command_store.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "closure/number_list_printing.hpp"

namespace qm {

// Turns the choice statements of the stored Command file into per-variable counts and lists of
// components. CMCHSS takes each statement with the wanted keyword and reads it item by item;
// CAI1V2 checks and marks the components of one named variable, while percent commands and set
// specifications write to the same letters. The working state is two letter vectors, one for what
// may be chosen and one for what has been chosen, with component k of variable i at firsts(i) + k,
// and counts that must stay in step with the letters. Only after the last statement are the
// letters turned back into lists.
template <class T>
Arr<const T> cview(Arr<T> a) {
  return Arr<const T>(a.data(), a.shape());
}

namespace {

char& at(CharArray& v, int64_t k) { return v(k).at(1); }
char at(const CharArray& v, int64_t k) { return v(k).at(1); }

// The end of a wrong entry: nothing was changed.
void entry_failed(CChr name, bool known, bool& ok, Chr err, const char* who) {
  // The "no change made" line is printed only when the variable was recognised, since otherwise
  // there is no valid name to quote.
  if (known) {
    KQTO1(R"( (No change made to components of '%t'.))", name, 0, err);
    if (failed(err, who)) return;
  }
  // In recovery mode the caller gets ok false with no error raised here, so that it can ask again;
  // otherwise the wrong entry becomes an error. Callers therefore have to test err first and ok
  // second.
  bool recovery = false;
  KQREC(recovery, err);
  if (failed(err, who)) return;
  ok = false;
  if (!recovery) error_return("E-Unexpected input in non-recovery mode", who, err);
}

}  // namespace

// Works in two passes over the variable's letters. Everything is validated first, so a wrong entry
// leaves target and tcounts as they were; then the chosen components get a temporary mark, which
// is replaced by the final letter while the echo is printed. The mark lets the code tell
// components of this entry from those chosen earlier.
void CAI1V2(int32_t NVAR, Arr<const int32_t> sizes, const CharArray& names,
            Arr<const int32_t> firsts, CChr pooladj, CChr purpose, const CharArray& pool,
            CharArray& target, CChr varname, CChr which, CChr chosen, CChr mark,
            int32_t& varnum, int32_t nlisted, Arr<const int32_t> NUMBERS, bool usepool,
            Arr<const int32_t> poolcounts, Arr<int32_t> tcounts, int32_t width, int32_t& nnew,
            int32_t& nold, bool second, const CharArray& names2, bool shockstm, bool& ok,
            Chr err) {
  constexpr const char* kWho = "CAI1V2";
  // The outputs are reset before the first check, so an early return leaves ok false and zero
  // counts. varnum is filled as soon as the name is found, even if the entry is rejected later.
  ok = false;
  nnew = 0;
  nold = 0;
  varnum = 0;
  const char w = which.first();
  if (w != 'a' && w != 's') {
    internal_error("E-Unexpected WHICH", kWho, err);
    return;
  }
  // The echo line below is a Text<80>, so a greater width could not be held.
  if (width > 80) {
    internal_error("E-LINE not long enough", kWho, err);
    return;
  }
  const std::string purp = purpose.trimmed();
  if (purp.size() > 80) {
    internal_error("E-SSDSC2 not long enough", kWho, err);
    return;
  }
  const char cl = chosen.first();
  const char mk = mark.first();
  // This mode keeps more than chosen or not chosen: the target letters may be n, y, a or t, and
  // the result is written in capitals. It needs purpose "shocked", mark "?" and final letter a or
  // t; CMCHSS passes y as the final letter and so does not enter it.
  const bool tmode = purp == "shocked" && mk == '?' && (cl == 'a' || cl == 't');
  std::string shown = purp;
  if (tmode) shown = cl == 'a' ? R"("ashocked")" : R"("tshocked")";
  const CChr shownc(shown.data(), static_cast<int32_t>(shown.size()));

  // The variable.
  bool found = false;
  int32_t iv = 0;
  const std::string nm = varname.trimmed();
  const CChr name(nm);
  GICFD(name, NVAR, names, 1, NVAR, found, iv, err);
  if (failed(err, kWho)) return;
  // The second name table is tried only after the first has failed. Its index is used unchanged
  // for sizes, firsts and the counts, so both tables must number the variables alike.
  if (!found && second) {
    GICFD(name, NVAR, names2, 1, NVAR, found, iv, err);
    if (failed(err, kWho)) return;
  }
  if (!found) {
    KQTO1(R"( '%t' is not one of the variables.)", name, 0, err);
    if (failed(err, kWho)) return;
    entry_failed(name, false, ok, err, kWho);
    return;
  }
  varnum = iv;
  const int32_t size = sizes(iv);
  // This is the position before the variable's first letter: with f0 = 5, component 1 stands at 6.
  const int64_t f0 = firsts(iv);
  auto inpool = [&](int32_t k) { return !usepool || at(pool, f0 + k) == 'y'; };

  // Pool check.
  if (usepool && poolcounts(iv) == 0) {
    // Taking a whole variable with nothing available is accepted quietly in these cases: marking
    // then finds no component, nothing is echoed and ok becomes true. A list of numbers is refused
    // here whatever the purpose.
    const bool silent = w == 'a' && (size == 0 || purp == "summed over" ||
                                     (purp == "shocked" && shockstm));
    if (!silent) {
      // Two messages: the second stands on a line of its own.
      KQTOG("t", 0, R"(\n No components of '%t' are %t.)", R"(\x)", R"(\x)", name, pooladj, " ", 0,
            0, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return;
      KQTO1(R"( Hence none can be chosen to be %t.)", shownc, 0, err);
      if (failed(err, kWho)) return;
      entry_failed(name, true, ok, err, kWho);
      return;
    }
  }
  // The listed numbers.
  if (w == 's') {
    bool bad = false;
    // The length is compared before duplicates are considered, so four numbers for a variable of
    // three components are refused even if one is repeated. Setting bad also keeps the loop below
    // from running.
    if (nlisted > size) {
      KQTO2(R"(\n The number of components nominated (%i) %s)", "is out of range.", " ", " ",
            nlisted, 0, err);
      if (failed(err, kWho)) return;
      KQTO1(R"( Variable '%t' only has %i components.)", name, size, err);
      if (failed(err, kWho)) return;
      bad = true;
    }
    for (int32_t j = 1; j <= nlisted && !bad; ++j) {
      // The range test has to come before the pool test, because inpool would otherwise read a
      // letter belonging to another variable or lying outside the vector.
      const int32_t k = NUMBERS(j);
      if (k < 1 || k > size) {
        KQTO1(R"(\n Component number %i chosen is out of range.)", " ", k, err);
        if (failed(err, kWho)) return;
        KQTO1(R"( Variable '%t' only has %i components.)", name, size, err);
        if (failed(err, kWho)) return;
        bad = true;
      } else if (!inpool(k)) {
        KQTOG("t", 0, R"(\n Component number %i of variable '%t')", R"( is not\b %t)",
              R"(  and so it cannot be chosen to be %t.)", name, pooladj, shownc, k, 0, 0.0f, 0.0f,
              err);
        if (failed(err, kWho)) return;
        bad = true;
      }
    }
    if (bad) {
      entry_failed(name, true, ok, err, kWho);
      return;
    }
  }

  // Marking.
  const int32_t n = w == 'a' ? size : nlisted;
  int32_t marked = 0;
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t k = w == 'a' ? j : NUMBERS(j);
    // For a whole variable, components outside the pool are passed over here; in a list they have
    // already been refused above.
    if (!inpool(k)) continue;
    char& t = at(target, f0 + k);
    // Skipping marked letters makes marked a count of distinct components. For the list 2 2 5 with
    // component 5 already chosen, the second 2 is skipped, marked is 2, nold is 1 and nnew is 1.
    if (t == mk || t == '+') continue;  // listed twice in this entry
    if (t == cl || (tmode && cl == 't' && t == 'a')) ++nold;
    if (tmode) {
      // Only a component that was n counts as new in this mode. One that already held y, a or t
      // gets + instead of the mark, so that the second pass can give it A or T rather than N.
      if (t == 'n') {
        t = mk;
        ++nnew;
      } else if (t == 'y' || t == 'a' || t == 't') {
        t = '+';
      } else {
        internal_error("E-Unexpected SUBSET case 0", kWho, err);
        return;
      }
    } else {
      t = mk;
    }
    ++marked;
  }
  if (!tmode) nnew = marked - nold;
  // Only the new components are added, so the count still equals the number of chosen letters when
  // some were chosen before.
  tcounts(iv) += nnew;
  // With the whole variable taken, the number marked must equal the pool's own count; a difference
  // means that the pool letters and poolcounts disagree.
  if (w == 'a' && usepool && marked != poolcounts(iv)) {
    internal_error("E-BGCOMP,BIGSET,BIGVAL problem", kWho, err);
    return;
  }

  // Echo and final letters.
  auto finish = [&](char& t) -> bool {
    if (tmode) {
      if (t == mk) t = 'N';
      else if (t == '+') t = cl == 'a' ? 'A' : 'T';
      else return false;
    } else {
      t = cl;
    }
    return true;
  };
  // Since marked holds distinct components, a list that names every component also gets the short
  // message. The test for more than zero keeps a variable of size 0 from being announced as
  // chosen.
  if (marked > 0 && marked == size) {
    KQTO2(R"( (All components of '%t' chosen to be\b %t.)\x)", " ", name, shownc, 0, 0, err);
    if (failed(err, kWho)) return;
    for (int32_t k = 1; k <= size; ++k) {
      if (!finish(at(target, f0 + k))) {
        internal_error("E-Unexpected SUBSET case 1", kWho, err);
        return;
      }
    }
  } else if (marked > 0) {
    KQTO2(R"( (The following components of '%t')", R"( have been chosen to be\b %t :)", name,
          shownc, 0, 0, err);
    if (failed(err, kWho)) return;
    Text<80> line;
    bool started = false;
    int32_t last = 0, first = 0, length = 0, listed = 0;
    // The walk follows component order, not the order of the entry, so a list typed as 5 2 is
    // echoed as 2, 5. Each mark is replaced as it is met, before the number goes to KQLSTC.
    for (int32_t k = 1; k <= size; ++k) {
      char& t = at(target, f0 + k);
      if (t != mk && t != '+') continue;
      if (!finish(t)) {
        internal_error("E-Unexpected SUBSET case 1", kWho, err);
        return;
      }
      ++listed;
      KQLSTC(0, width, line, true, k, started, last, first, length, err);
      if (failed(err, kWho)) return;
    }
    // This call, with false and no component, closes the listing after the last number; the counts
    // are then compared to show that each marked component was met.
    KQLSTC(0, width, line, false, 0, started, last, first, length, err);
    if (failed(err, kWho)) return;
    TSTEQI(listed, marked, "E 1 320", err);
    if (failed(err, kWho)) return;
  }
  if (nold > 0) {
    KQTO1(R"(\n (%i of these components were already %t.))", shownc, nold, err);
    if (failed(err, kWho)) return;
  }
  ok = true;
}

namespace {

void sem_error(int32_t num, int32_t pos, CChr message, CChr word, CChr code, const char* who,
               Chr err) {
  // The stored start may be negative, so its absolute value is used. The place reported is counted
  // from there: start 120 and position 5 give 124.
  const int32_t s = KQCM::CMST(num) < 0 ? -KQCM::CMST(num) : KQCM::CMST(num);
  CMSEP("sm", KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH, s + pos - 1,
        KQCM::CMCH.view(), err);
  if (failed(err, who)) return;
  KQTO1(message, word, 0, err);
  if (failed(err, who)) return;
  error_return(code, who, err);
}

}  // namespace

// All statements with the keyword add to one target, so a choice may be spread over several of
// them. The default applies only when there is no such statement. total stays 0 until the very
// end, so it is 0 after any error before that. from and out must not share their counts, because
// out.COUNTS is cleared while from.COUNTS is still needed as the pool's counts.
void CMCHSS(CChr pooladj, CChr keyword, CChr deflt, int32_t NVAR, const CharArray& names,
            Arr<const int32_t> sizes, const ConstChoiceList& from, const ConstChoiceList& dflt,
            int32_t MMLIST, ChoiceList& out, int32_t& total, Chr desc,
            const ChoiceArguments* args, Chr err) {
  constexpr const char* kWho = "CMCHSS";
  total = 0;
  // The sum is kept in 64 bits so that it can be checked against the 32-bit limit before it is
  // narrowed.
  int64_t ncomp = 0;
  for (int32_t i = 1; i <= NVAR; ++i) ncomp += sizes(i);
  const std::string keys = keyword.trimmed();
  const CChr key(keys);
  // A subtotal statement has a different shape: its components end at "=", and a description
  // follows up to the semicolon.
  const bool subtotal = keys.compare(0, 8, "subtotal") == 0;
  const CChr purpose = subtotal ? CChr("summed over") : key;
  const char* endword = subtotal ? "=" : ";";
  int32_t nblank = 0;
  // The blanks in the keyword tell how many words it has, so that the first read can skip them:
  // one blank means two words to pass over.
  for (int32_t k = 1; k <= key.len(); ++k) nblank += key.at(k) == ' ';

  CharArray pool, target;
  Array<int32_t> firsts, numbers;
  bool any = false;
  // The dialogues' view of this choice (for the choices by argument sets).
  auto work = [&]() {
    // The view refers to the same target letters and counts that CAI1V2 updates, so choices by
    // argument sets and by name add up in one place. It may be built only after the first
    // statement has allocated firsts, whose view it takes.
    ChoiceWork w;
    w.NVAR = NVAR;
    w.sizes = sizes;
    w.names = &names;
    w.firsts = cview(firsts.view());
    w.pool = from;
    w.poolv = &pool;
    w.target = &target;
    w.tcounts = out.COUNTS;
    w.adj1 = CChr(pooladj).trimmed();
    w.adj2 = std::string(purpose.data(), static_cast<size_t>(purpose.len()));
    w.width = 80;
    if (args != nullptr) {
      w.nargs = args->nargs;
      w.argsets = args->argsets;
      w.setnames = args->setnames;
      w.numsets = args->numsets;
      w.elements = args->elements;
    }
    return w;
  };
  for (;;) {
    int32_t num = 0;
    CMGNCK(key, num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, err);
    if (failed(err, kWho)) return;
    if (num == 0) break;
    // The work arrays are set up once, at the first statement found; repeating this for a later
    // one would wipe out the choices already made.
    if (!any) {
      any = true;
      if (ncomp > INT32_MAX - 1) {
        internal_error("E-Too many components", kWho, err);
        return;
      }
      const int32_t n = static_cast<int32_t>(ncomp);
      pool.allocate(1, {{1, n}});
      target.allocate(1, {{1, n}});
      firsts.allocate({{1, NVAR}});
      numbers.allocate({{1, MMLIST > 0 ? MMLIST : 1}});
      // The pool gets y for each component in the from lists and n for the others.
      SSLTC("y", "n", from.COUNTS, from.LIST, sizes, n, NVAR, NVAR, n, 1, pool, err);
      if (failed(err, kWho)) return;
      for (int32_t k = 1; k <= n; ++k) at(target, k) = 'n';
      int32_t off = 0;
      for (int32_t i = 1; i <= NVAR; ++i) {
        out.COUNTS(i) = 0;
        // The offsets are running sums: sizes 3, 2 and 4 give 0, 3 and 5.
        firsts(i) = off;
        off += sizes(i);
      }
    }
    Text<512> word;
    int32_t end = 0;
    CMGNWC(word, num, 1, end, nblank + 1, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
           KQCM::CMST.view(), KQCM::CMEN.view(), err);
    if (failed(err, kWho)) return;
    for (;;) {
      const std::string ws = word.trimmed();
      const CChr wt(ws);
      // end is the position just past the word, so a word of 3 characters with end 10 starts at 7.
      // The argument and list readers start again from this position.
      const int32_t wpos = end - wt.len();
      if (ws == endword) {
        if (!subtotal) break;
        Text<512> rest;
        CMRFPC(num, end, rest, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
               KQCM::CMEN.view());
        // Trailing blanks, one final semicolon, the blanks before it and the leading blanks are
        // removed, so "  Total of x ; " becomes "Total of x". The length is checked after this, so
        // the padding does not count against the limit.
        std::string d(rest.data(), rest.len());
        while (!d.empty() && d.back() == ' ') d.pop_back();
        if (!d.empty() && d.back() == ';') d.pop_back();
        while (!d.empty() && d.back() == ' ') d.pop_back();
        const size_t b = d.find_first_not_of(' ');
        d = b == std::string::npos ? std::string() : d.substr(b);
        if (static_cast<int64_t>(d.size()) > desc.len()) {
          const int32_t s = KQCM::CMST(num) < 0 ? -KQCM::CMST(num) : KQCM::CMST(num);
          CMSEP("sm", KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH,
                s + end - 1, KQCM::CMCH.view(), err);
          if (failed(err, kWho)) return;
          KQTO1(R"(\n Subtotal description is too long.\n  (Subtotal descriptions cannot exceed %i characters.) )",
                " ", desc.len(), err);
          if (failed(err, kWho)) return;
          error_return("E-Subtotal too long", kWho, err);
          return;
        }
        desc.assign(CChr(d.data(), static_cast<int32_t>(d.size())));
        KQTO1(R"( (Subtotal description is\b '%s'.))", desc.trimmed(), 0, err);
        if (failed(err, kWho)) return;
        // The jump leaves both loops, so one call handles a single subtotal statement, whereas
        // other keywords go on to the next statement.
        goto finish;
      }
      if (wt.len() >= 1 && wt.at(1) == '%') {
        std::string cmd(wt.data() + 1, wt.len() - 1);
        // Commands are compared in lower case, so %ALL works like %all. The cast to unsigned char
        // is needed because tolower is undefined for negative values other than EOF.
        for (char& c : cmd) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool known = cmd == "all" || cmd == "none" || cmd == "macro" || cmd == "scalar";
        if (!known) {
          sem_error(num, wpos, R"(\n Unknown \% command '%t',.)", wt, "E-Unknown % command", kWho,
                    err);
          return;
        }
        if (cmd == "all") {
          // "all" and "none" replace what was chosen before, in letters and counts together. After
          // %all, naming a variable that has available components is reported as a repeated
          // choice; after %none, it starts afresh.
          for (int32_t i = 1; i <= NVAR; ++i) out.COUNTS(i) = from.COUNTS(i);
          for (int64_t k = 1; k <= ncomp; ++k) at(target, k) = at(pool, k);
        } else if (cmd == "none") {
          for (int32_t i = 1; i <= NVAR; ++i) out.COUNTS(i) = 0;
          for (int64_t k = 1; k <= ncomp; ++k) at(target, k) = 'n';
        } else if (args == nullptr) {
          sem_error(num, wpos,
                    R"(Cannot process '%t'.\n Set name and/or variable argument info is not available.)",
                    wt, "E-Set or variable info not available", kWho, err);
          return;
        } else {
          // "macro" and "scalar" take the same path: a choice by argument sets with an empty set
          // list. Finding no such variable is an error.
          ChoiceWork w = work();
          int32_t n = 0;
          CHSVS(w, 0, nullptr, n, err);
          if (failed(err, kWho)) return;
          if (n == 0) {
            error_return("E-No macros chosen", kWho, err);
            return;
          }
        }
        CMGNWC(word, num, end, end, 0, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
               KQCM::CMST.view(), KQCM::CMEN.view(), err);
        if (failed(err, kWho)) return;
        continue;
      }
      // An item that begins with a parenthesis names no variable; it chooses variables by their
      // argument sets, at most 10 of them.
      if (wt.len() >= 1 && wt.at(1) == '(' && args != nullptr) {
        int32_t narg = 0;
        int32_t setlist[10] = {};
        CharArray argtxt(12, {{1, 10}});
        CMGAS(num, wpos, end, args->numsets, args->numsets, *args->setnames, false, 10, narg,
              Arr<int32_t>(setlist, {{1, 10}}), argtxt, KQCM::MMCMCH, KQCM::CMCH.view(),
              KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), err);
        if (failed(err, kWho)) return;
        ChoiceWork w = work();
        int32_t n = 0;
        CHSVS(w, narg, setlist, n, err);
        if (failed(err, kWho)) return;
        if (n == 0) {
          error_return("E-None chosen from set specification", kWho, err);
          return;
        }
        CMGNWC(word, num, end, end, 0, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
               KQCM::CMST.view(), KQCM::CMEN.view(), err);
        if (failed(err, kWho)) return;
        continue;
      }
      if (wt.len() >= 1 && wt.at(1) == '(') {
        sem_error(num, wpos,
                  R"(Cannot process '%t'.\n Set name and/or variable argument info is not available.)",
                  wt, "E-Set or variable info not available", kWho, err);
        return;
      }
      if (ws.find('(') != std::string::npos) {
        if (args == nullptr || args->elements == nullptr) {
          sem_error(num, wpos,
                    R"(Cannot process '%t'.\n Set,subset and/or variable argument info is not available.)",
                    wt, "E-Set or variable info not available", kWho, err);
          return;
        }
        // A variable with set, subset or element arguments: the component
        // numbers they denote, applied as a list.
        const std::string vn = ws.substr(0, ws.find('('));
        int32_t narg = 0;
        int32_t setlist[10] = {};
        CharArray argtxt(12, {{1, 10}});
        CMGAS(num, wpos, end, args->numsets, args->numsets, *args->setnames, true, 10, narg,
              Arr<int32_t>(setlist, {{1, 10}}), argtxt, KQCM::MMCMCH, KQCM::CMCH.view(),
              KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), err);
        if (failed(err, kWho)) return;
        const ChoiceWork w = work();
        const ArgumentTables t = choice_argument_tables(w);
        int32_t count = 0;
        bool made = false, sorted = false;
        CLCMPA(CChr(vn), 10, narg, Arr<const int32_t>(setlist, {{1, 10}}), argtxt, t, MMLIST,
               "MMLIST", 0, numbers.view(), count, made, sorted, err);
        // A wrong argument is the user's, reported by CLCMPA.
        if (failed(err, kWho)) return;
        // A failure without a reported error is not the user's, so it is treated as internal.
        if (!made) {
          internal_error("E-CLCMPA error", kWho, err);
          return;
        }
        int32_t iv = 0, nnew = 0, nold = 0;
        bool ok = false;
        CAI1V2(NVAR, sizes, names, cview(firsts.view()), pooladj, purpose, pool, target, CChr(vn),
               "s", "y", "?", iv, count, cview(numbers.view()), true, from.COUNTS, out.COUNTS, 80,
               nnew, nold, false, names, false, ok, err);
        // A wrong entry is the user's, reported by CAI1V2.
        if (failed(err, kWho)) return;
        if (!ok) {
          internal_error("E-CHAI1V error", kWho, err);
          return;
        }
        // A component may be chosen by one item only. In "name 1 2 name 2" the second item finds
        // component 2 already y, so nold is 1 and the run stops.
        if (nold > 0) {
          KQTO2(R"(\n Some components of '%t' have been specified )", "more than once.", CChr(vn),
                " ", 0, 0, err);
          if (failed(err, kWho)) return;
          error_return("E-NOTNEW > 0 after CLCMPA called.", kWho, err);
          return;
        }
        CMGNWC(word, num, end, end, 0, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
               KQCM::CMST.view(), KQCM::CMEN.view(), err);
        if (failed(err, kWho)) return;
        continue;
      }
      // A variable, perhaps with component numbers.
      Text<512> vname;
      Text<1> mode;
      int32_t count = 0;
      bool sorted = false;
      // mode comes back as the a or s that CAI1V2 expects: the whole variable, or the count
      // numbers now in numbers.
      CMGVCL(num, wpos, end, vname, mode, NVAR, names, sizes, false, names, MMLIST, "MMLIST",
             numbers.view(), count, sorted, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
             KQCM::CMST.view(), KQCM::CMEN.view(), err);
      if (failed(err, kWho)) return;
      int32_t iv = 0, nnew = 0, nold = 0;
      bool ok = false;
      CAI1V2(NVAR, sizes, names, cview(firsts.view()), pooladj, purpose, pool, target, vname, mode,
             "y", "?", iv, count, cview(numbers.view()), true, from.COUNTS, out.COUNTS, 80, nnew, nold,
             false, names, false, ok, err);
      if (failed(err, kWho)) return;
      if (!ok) {
        internal_error("E-CHAI1V error", kWho, err);
        return;
      }
      if (nold > 0) {
        KQTO2(R"(\n Some components of '%t' have been specified )", "more than once.",
              vname.trimmed(), " ", 0, 0, err);
        if (failed(err, kWho)) return;
        error_return("E-NOTNEW > 0 after CHAI1V called.", kWho, err);
        return;
      }
      // end: the word after the name (mode "a") or the word that ended the list.
      CMGNWC(word, num, end, end, 0, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
             KQCM::CMST.view(), KQCM::CMEN.view(), err);
      if (failed(err, kWho)) return;
    }
  }

finish:
  if (!any) {
    // With no statement, a copies everything in from, n chooses nothing, d copies the lists of
    // dflt, and ? makes the missing statement an error.
    switch (deflt.first()) {
      case 'a':
        EQPTR(NVAR, from.COUNTS, MMLIST, from.T, from.LIST, out.COUNTS, out.T, out.LIST, err);
        break;
      case 'n': ZROPTR(NVAR, out.COUNTS, out.T, err); break;
      case 'd':
        EQPTR(NVAR, dflt.COUNTS, MMLIST, dflt.T, dflt.LIST, out.COUNTS, out.T, out.LIST, err);
        break;
      case '?':
        KQTO1(R"(\n The %t variables have not been specified.)", key, 0, err);
        if (failed(err, kWho)) return;
        error_return("E-set not specified", kWho, err);
        return;
      default: internal_error("E-Unexpected DEFLT", kWho, err); return;
    }
    if (failed(err, kWho)) return;
  } else {
    // The y letters become component lists again, limited to MMLIST places. The counts kept up to
    // date during the reading are passed along, so they must match the letters.
    SSCTL("y", static_cast<int32_t>(ncomp), 1, target, NVAR, sizes, NVAR, 0, cview(out.COUNTS),
          MMLIST, "MMLIST", 0, out.LIST, out.T, err);
    if (failed(err, kWho)) return;
  }
  for (int32_t i = 1; i <= NVAR; ++i) total += out.COUNTS(i);
  KQTO1(R"(\n  Total number (of components) chosen to)", " ", 0, err);
  if (failed(err, kWho)) return;
  KQTO2(R"(\n   be %t is %i.\n)", R"(\x)", purpose, " ", total, 0, err);
  failed(err, kWho);
}

}  // namespace qm
