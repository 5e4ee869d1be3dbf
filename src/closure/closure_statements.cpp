// The closure statements of the Command file (see the header).
#include "closure/closure_statements.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "closure/component_lists.hpp"
#include "closure/value_counts.hpp"
#include "cmdfile/argument_lists.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "cmdfile/name_lookup.hpp"
#include "cmdfile/option_statements.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "files/ha_real_blocks.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"
#include "text/real_arrays.hpp"

namespace qm {

namespace {

// The helpers below hand this name to failed and error_return, so an error is reported under the
// routine the caller knows and not under the helper.
constexpr const char* kWho = "ENINCF";

// Returns a reference into the vector, so an assignment to the result changes the closure itself.
char& letter_at(CharArray& v, int64_t k) { return v(k).at(1); }

// Word n + 1 at or after position `from` of statement num; `at` its first
// position, `next` the position after it.
void word_of(int32_t num, int32_t from, int32_t n, Chr word, int32_t& at, int32_t& next,
             Chr err) {
  CMGNWC(word, num, from, next, n, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
         KQCM::CMST.view(), KQCM::CMEN.view(), err);
  // This relies on next standing directly after the word: a word of 6 characters with next = 17
  // begins at 11. The result is used to point at the word in error reports.
  at = next - word.len_trim();
}

// The semantic-error report of statement num at its position pos.
void locate(int32_t num, int32_t pos, Chr err) {
  // Positions within a statement count from 1, while CMSEP is given a position in the whole
  // character store. For a statement starting at 200, position 5 becomes 204. The sign of CMST is
  // a search mark and must be dropped first.
  const int32_t s = KQCM::CMST(num) < 0 ? -KQCM::CMST(num) : KQCM::CMST(num);
  CMSEP("sm", KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH, s + pos - 1,
        KQCM::CMCH.view(), err);
}

void expect_word(CChr word, int32_t num, int32_t from, int32_t& next, Chr err) {
  // The start position is taken by value, so callers can pass one variable both as from and as
  // next and so step through a run of fixed words.
  CMEXWD(word, from, next, 0, KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(),
         KQCM::MMCMCH, KQCM::CMCH.view(), err);
}

// The number of letters `c` of variable v.
int32_t letters_of(const CharArray& letters, int32_t offset, int32_t size, char c) {
  int32_t n = 0;
  for (int32_t k = 1; k <= size; ++k) n += letters(offset + k).at(1) == c;
  return n;
}

// What ENINCF works with.
struct Work {
  // The references lead straight to the caller's letters and lists, so each statement's changes
  // are at once visible to the next, and a Work must not outlive the ENINCF call that made it. wk1
  // holds the components of the current item, or the left side of a swap; wk2 holds the right side
  // of a swap.
  const ClosureTables& t;
  Arr<const int32_t> offsets;
  CharArray& letters;
  Arr<int32_t> wk1, wk2;
  int32_t mmcomp, width;
  bool modify;
  ChoiceList& exo;
  ChoiceList& end;
  Arr<float> values;
  int32_t mmshk;
  // Falls back to the main names when there are no level names, so there is a table to pass by
  // reference in either case. Whether the second table counts is told separately by second().
  const CharArray& names2() const { return t.levelnames != nullptr ? *t.levelnames : *t.names; }
  bool second() const { return t.levels && t.levelnames != nullptr; }
};

// One item "name(arguments)" whose word begins at `at`: its components
// into list(1..count); next := the position after the argument list.  A
// word beginning with "(" is the user's error.
void argument_item(Work& w, int32_t num, int32_t at, CChr word, Arr<int32_t> list,
                   Text<40>& name, int32_t& count, int32_t& next, Chr err) {
  const std::string s = CChr(word).trimmed();
  const size_t open = s.find('(');
  if (open == 0) {
    locate(num, at, err);
    if (failed(err, kWho)) return;
    KQTO(R"(\n Variable name expected immediately before '('.)", err);
    if (failed(err, kWho)) return;
    KQTOG("t", 0, R"(\n  (Check that you have not unintentionally left a \n%s\n%s)", R"(\x)", R"(\x)",
          "   space between a variable name and its arguments", "   in the Command file.)", " ", 0,
          0, 0.0f, 0.0f, err);
    if (failed(err, kWho)) return;
    error_return("E-No variable name before '('", kWho, err);
    return;
  }
  // The part before "(" is the name: "x1(IND)" gives "x1". Callers come here only with a word that
  // contains "(", so open is a real position. CMGAS reads the arguments from the statement again,
  // starting at the same word.
  name = s.substr(0, open);
  if (w.t.args == nullptr) {
    internal_error("E-CLCMPA error", kWho, err);
    return;
  }
  const ArgumentTables& a = *w.t.args;
  int32_t narg = 0;
  // Room for ten arguments. The same 10 is passed to CMGAS and CLCMPA and sets the bounds of
  // argset and argtxt, so these must be changed together.
  int32_t argset[10] = {};
  CharArray argtxt(12, {10});
  CMGAS(num, at, next, a.MMNST, a.NUMST, *a.STNM, true, 10, narg, Arr<int32_t>(argset, {{1, 10}}),
        argtxt, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
        KQCM::CMEN.view(), err);
  if (failed(err, kWho)) return;
  bool ok = false, sorted = false;
  count = 0;
  CLCMPA(name, 10, narg, Arr<const int32_t>(argset, {{1, 10}}), argtxt, a, w.mmcomp, "MMCOMP", 0,
         list, count, ok, sorted, err);
  if (failed(err, kWho)) return;
  if (!ok) internal_error("E-CLCMPA error", kWho, err);
}

// Applies one item with CAI1V2 and brings the other count up to date;
// `at` locates a repeated component.
void apply_item(Work& w, int32_t num, int32_t at, char L, CChr name, CChr kind, int32_t count,
                Chr err) {
  const ClosureTables& t = w.t;
  // counts belongs to the side the item is being placed on, other to the opposite side. Both refer
  // to the storage of the lists in w, so writing through them updates the closure's counts.
  Arr<int32_t> counts = L == 'x' ? w.exo.COUNTS : w.end.COUNTS;
  Arr<int32_t> other = L == 'x' ? w.end.COUNTS : w.exo.COUNTS;
  const char mine[2] = {L, '\0'};
  int32_t iv = 0, nnew = 0, nold = 0;
  bool ok = false;
  CAI1V2(t.NVAR, t.sizes, *t.names, w.offsets, " ", L == 'x' ? "exogenous" : "endogenous",
         w.letters, w.letters, name, kind, mine, "?", iv, count,
         Arr<const int32_t>(w.wk1.data(), w.wk1.shape()), false,
         Arr<const int32_t>(counts.data(), counts.shape()), counts, w.width, nnew, nold,
         w.second(), w.names2(), false, ok, err);
  if (failed(err, kWho)) return;
  if (!ok) {
    internal_error("E-CHAI1V error", kWho, err);
    return;
  }
  // Components can move over from the other side, so that side is recounted from its letters. If a
  // variable of 10 endogenous components has 3 made exogenous, 7 letters "n" remain and the
  // endogenous count becomes 7.
  other(iv) = letters_of(w.letters, w.offsets(iv), t.sizes(iv), L == 'x' ? 'n' : 'x');
  // When an existing closure is modified, placing a component again is the normal way to change
  // it. When one is built from nothing, it means that the component was specified twice, which is
  // an error.
  if (!w.modify && nold > 0) {
    locate(num, at, err);
    if (failed(err, kWho)) return;
    KQTO1(R"(\n \%\% Some components of '%t' have been specified more than once.)",
          (*t.names)(iv), 0, err);
    if (failed(err, kWho)) return;
    error_return("E-NOTNEW > 0 after CHAI1V called.", kWho, err);
  }
}

// "name = MODE value on file FILE ;" from the name's word at `at`.
void values_item(Work& w, int32_t num, int32_t at, int32_t eqnext, CChr word, char L, Chr err) {
  const ClosureTables& t = w.t;
  const std::string vname = CChr(word).trimmed();
  bool found = false;
  int32_t iv = 0;
  GICFD(vname, t.NVAR, *t.names, 1, t.NVAR, found, iv, err);
  if (failed(err, kWho)) return;
  if (!found) {
    locate(num, at, err);
    if (failed(err, kWho)) return;
    KQTO1(R"( \n \%\% Unknown variable '%t'.)", vname, 0, err);
    if (failed(err, kWho)) return;
    error_return("E-Unknown variable", kWho, err);
    return;
  }
  Text<512> mode;
  int32_t mat = 0, next = 0;
  word_of(num, eqnext, 0, mode, mat, next, err);
  if (failed(err, kWho)) return;
  char m = ' ';
  const char* modes[4] = {"zero", "nonzero", "positive", "negative"};
  // Case tells two of the modes apart: "n" is nonzero and "N" is negative. The blank in m means
  // that no mode word has matched yet, and it also ends the loop after the first match.
  const char letters[4] = {'z', 'n', 'P', 'N'};
  for (int32_t k = 0; k < 4 && m == ' '; ++k) {
    bool same = false;
    ICCEQ2(mode, modes[k], same, err);
    if (failed(err, kWho)) return;
    if (same) m = letters[k];
  }
  if (m == ' ') {
    locate(num, mat, err);
    if (failed(err, kWho)) return;
    KQTO2(R"(\n \%\% Expected 'zero', 'nonzero', 'positive' or)", R"(\n   'negative' but found '%t'.)",
          CChr(mode).trimmed(), " ", 0, 0, err);
    if (failed(err, kWho)) return;
    error_return("E-Expected zero/nonzero etc", kWho, err);
    return;
  }
  for (const char* kw : {"value", "on", "file"}) {
    expect_word(kw, num, next, next, err);
    if (failed(err, kWho)) return;
  }
  Text<512> fname;
  value_word(fname, num, next, next, 0, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
             KQCM::CMST.view(), KQCM::CMEN.view(), kWho, err);
  if (isfatal(err)) return;
  // The start of the file name is worked out here because next moves on to the ";" below and
  // replace_cmf may change the length of fname. It is needed later to point at the name when the
  // file has the wrong number of values.
  const int32_t fat = next - fname.len_trim();
  expect_word(";", num, next, next, err);
  if (failed(err, kWho)) return;
  // (Unquoted, and "<cmf>" replaced, as in every file-name statement.)
  replace_cmf(fname, err);
  if (failed(err, kWho)) return;

  // The file: opened old, formatted, without the echo of creation
  // information.
  bool echo = false;
  // The current echo setting is saved so that it can be put back. It is restored before err is
  // examined, so a failed open does not leave the echo switched off for the rest of the run.
  KQECI(echo, err);
  if (failed(err, kWho)) return;
  KQSECI(false);
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  bool opened = false;
  if (!isfatal(err)) OPFLPN(unit, CChr(fname).trimmed(), "old", "formatted", opened, err);
  KQSECI(echo);
  // A file that cannot be opened has been reported by the opener.
  if (!opened && err.at(1) == 'E') err.blank_out();
  if (failed(err, kWho)) return;
  if (!opened) {
    if (unit != 0) KQUNIT("end", unit, err);
    if (failed(err, kWho)) return;
    error_return("E-Closure values file not opened", kWho, err);
    return;
  }
  // Read failures leave the file closed and its unit free.
  auto give_up = [&]() {
    // Closing and freeing report into a separate text, so trouble in the clean-up cannot replace
    // the error that is set for the caller at the end.
    ErrText e2;
    CLSEQ(unit, "keep", e2);
    KQUNIT("end", unit, e2);
    error_return("E-Error reading closure values file", kWho, err);
  };
  const int32_t size = t.sizes(iv);
  Dims7 ones, dims, zeros;
  ones.fill(1);
  zeros.fill(0);
  dims.fill(1);
  Text<3> order;
  Text<70> longname;
  const CharArray nonames(12, {1});
  bool ok = false;
  RWR7TX("r", unit, "v", false, false, 0, ones, nullptr, ones, w.mmshk, "MMSHK", w.values.data(), 1,
         dims, order, " ", false, 0, true, false, " ", zeros, zeros, 0, nonames, nonames, nullptr, 0,
         nonames, false, ok, false, " ", longname, err);
  if (failed(err, kWho)) return;
  // (Too many values for the work vector: refused by the reader, which
  // asks for a larger MMSHK; the count says what is wrong with the file.)
  if (ok || count_refused_read(realblock::volume(dims), w.mmshk, size)) {
    // The sizes come from the file: their product is formed checked.
    const int64_t product = realblock::volume(dims);
    // Only the product of the dimensions is compared with the variable's size, so for 12
    // components a 3 by 4 array passes this test just as a single row of 12 does.
    if (product != size) {
      locate(num, fat, err);
      if (failed(err, kWho)) return;
      say_value_count(size, product, err);
      if (failed(err, kWho)) return;
      ok = false;
    }
  }
  if (!ok) {
    give_up();
    return;
  }
  // The values are in the work vector by now, so the file is closed and its unit freed before any
  // letter is changed.
  CLSEQ(unit, "keep", err);
  if (failed(err, kWho)) return;
  KQUNIT("end", unit, err);
  if (failed(err, kWho)) return;

  int32_t count = 0;
  for (int32_t k = 1; k <= size; ++k) {
    const float v = w.values(k);
    // Value k belongs to component k, and the comparison with zero is exact. The values 0, 1.5,
    // -2, 0 give components 2 and 3 for "nonzero", 1 and 4 for "zero", 2 for "positive" and 3 for
    // "negative".
    const bool take = m == 'z' ? v == 0.0f : m == 'n' ? v != 0.0f : m == 'P' ? v > 0.0f : v < 0.0f;
    if (!take) continue;
    // The capacity is tested for count + 1 before the entry is stored, so wk1 is not written past
    // mmcomp.
    INCPAR(count + 1, w.mmcomp, "MMCOMP", err);
    if (failed(err, kWho)) return;
    w.wk1(++count) = k;
  }
  // A file in which no value qualifies is not an error. The user is told, and letters and counts
  // stay as they were.
  if (count == 0) {
    KQTO1(L == 'x' ? R"(\n (No components of '%t' set exogenous.))"
                   : R"(\n (No components of '%t' set endogenous.))",
          (*t.names)(iv), 0, err);
    if (failed(err, kWho)) return;
    return;
  }
  apply_item(w, num, at, L, (*t.names)(iv), "s", count, err);
  if (isfatal(err)) return;
}

// An "exogenous" or "endogenous" statement.
void closure_statement(Work& w, int32_t num, char L, Chr err) {
  const ClosureTables& t = w.t;
  Text<512> word, after;
  int32_t at = 0, pos = 0;
  // Reading starts at the keyword only to step over it; pos then stands at the first item.
  word_of(num, 1, 0, word, at, pos, err);  // the keyword
  if (failed(err, kWho)) return;
  for (;;) {
    int32_t next = 0;
    word_of(num, pos, 0, word, at, next, err);
    if (failed(err, kWho)) return;
    if (eq(word, ";")) return;
    const std::string s = CChr(word).trimmed();
    if (s.find('(') != std::string::npos) {
      Text<40> name;
      int32_t count = 0;
      argument_item(w, num, at, word, w.wk1, name, count, next, err);
      // isfatal is used here and not failed, because argument_item and apply_item have already
      // passed their errors through failed or error_return under the same routine name.
      if (isfatal(err)) return;
      apply_item(w, num, at, L, name, "s", count, err);
      if (isfatal(err)) return;
      pos = next;
      continue;
    }
    int32_t aat = 0, anext = 0;
    // One word is read ahead, because "=" after a name is what tells a values file from a plain
    // item. pos is not moved, so when there is no "=" the item is read again from its name by
    // CMGVCL.
    word_of(num, next, 0, after, aat, anext, err);
    if (failed(err, kWho)) return;
    if (eq(after, "=")) {
      values_item(w, num, at, anext, word, L, err);
      if (isfatal(err)) return;
      // values_item reads up to and including the ";", so this form ends the statement. Items that
      // stand before it in the same statement have already been applied.
      return;
    }
    Text<40> name;
    Text<1> kind;
    int32_t count = 0;
    bool sorted = false;
    CMGVCL(num, pos, next, name, kind, t.NVAR, *t.names, t.sizes, w.second(), w.names2(), w.mmcomp,
           "MMCOMP", w.wk1, count, sorted, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
           KQCM::CMST.view(), KQCM::CMEN.view(), err);
    if (failed(err, kWho)) return;
    apply_item(w, num, at, L, name, kind, count, err);
    if (isfatal(err)) return;
    pos = next;
  }
}

// One side of a swap from position pos: its name, its list (count 0: the
// whole variable); pos moves past it.
void swap_side(Work& w, int32_t num, int32_t& pos, Arr<int32_t> list, Text<40>& name,
               int32_t& count, Chr err) {
  const ClosureTables& t = w.t;
  Text<512> word;
  int32_t at = 0, next = 0;
  word_of(num, pos, 0, word, at, next, err);
  if (failed(err, kWho)) return;
  count = 0;
  if (CChr(word).trimmed().find('(') != std::string::npos) {
    argument_item(w, num, at, word, list, name, count, next, err);
    if (isfatal(err)) return;
    pos = next;
    return;
  }
  Text<1> kind;
  bool sorted = false;
  CMGVCL(num, pos, next, name, kind, t.NVAR, *t.names, t.sizes, w.second(), w.names2(), w.mmcomp,
         "MMCOMP", list, count, sorted, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
         KQCM::CMST.view(), KQCM::CMEN.view(), err);
  if (failed(err, kWho)) return;
  // Kind "a" stands for the whole variable, which ENCKSW and ENCHVC expect as count 0. They then
  // number the components themselves and do not read the list.
  if (eq(kind, "a")) count = 0;
  pos = next;
}

void swap_statement(Work& w, int32_t num, Chr err) {
  const ClosureTables& t = w.t;
  Text<512> word;
  int32_t at = 0, pos = 0;
  word_of(num, 1, 0, word, at, pos, err);  // "swap"
  if (failed(err, kWho)) return;
  Text<40> lname, rname;
  int32_t lcount = 0, rcount = 0;
  // The two sides need separate work lists, since the left one must still be intact when ENCKSW
  // compares it with the right one.
  swap_side(w, num, pos, w.wk1, lname, lcount, err);
  if (isfatal(err)) return;
  expect_word("=", num, pos, pos, err);
  if (failed(err, kWho)) return;
  swap_side(w, num, pos, w.wk2, rname, rcount, err);
  if (isfatal(err)) return;
  // The ";" is required before ENCKSW is called, so a statement with extra words is refused while
  // the closure is still unchanged.
  expect_word(";", num, pos, pos, err);
  if (failed(err, kWho)) return;
  ENCKSW(w.mmcomp, lname, 0, Arr<const int32_t>(w.wk1.data(), w.wk1.shape()), lcount, rname, 0,
         Arr<const int32_t>(w.wk2.data(), w.wk2.shape()), rcount, w.offsets, t.NVAR, *t.names,
         t.sizes, w.end.COUNTS, w.exo.COUNTS, w.letters, static_cast<int32_t>(w.letters.size()), 0,
         t.levels, t.levelnames, err);
  if (failed(err, kWho)) return;
}

void rest_statement(Work& w, int32_t num, Chr err) {
  const ClosureTables& t = w.t;
  Text<512> word;
  int32_t at = 0, next = 0;
  // The 1 skips one word, the keyword "rest", and fetches the word after it.
  word_of(num, 1, 1, word, at, next, err);
  if (failed(err, kWho)) return;
  // Three characters decide, so shortened forms such as "exog" or "end" are accepted as well as
  // the full words.
  const std::string s = CChr(word).trimmed().substr(0, 3);
  char L = ' ';
  if (s == "exo") L = 'x';
  else if (s == "end") L = 'n';
  else {
    internal_error("E-Unexpected word", kWho, err);
    return;
  }
  Arr<int32_t> counts = L == 'x' ? w.exo.COUNTS : w.end.COUNTS;
  // This fills the components that are unplaced when the statement's turn comes and leaves those
  // with a letter alone. For a variable of 5 with 2 components already "n", "rest exogenous" sets
  // 3 letters and adds 3 to its exogenous count; the endogenous count stays 2.
  for (int32_t v = 1; v <= t.NVAR; ++v) {
    for (int32_t k = 1; k <= t.sizes(v); ++k) {
      char& c = letter_at(w.letters, w.offsets(v) + k);
      if (c == 'x' || c == 'n') continue;
      c = L;
      ++counts(v);
    }
  }
}

}  // namespace

void ENINCF(const ClosureTables& t, Arr<const int32_t> offsets, CharArray& letters,
            int32_t mmncol, Arr<int32_t> wk1, Arr<int32_t> wk2, int32_t mmcomp, int32_t skcomp,
            int32_t mmlist, int32_t width, bool modify, ChoiceList& exo, ChoiceList& end,
            Arr<float> values, int32_t mmshk, Chr err) {
  if (skcomp != 0) {
    internal_error("E-Expect SKCOMP=0", kWho, err);
    return;
  }
  int64_t ntot = 0;
  // The sum is formed in 64 bits. A sum beyond the capacity is passed on as mmncol + 1, which
  // still fails the test but does not depend on a large value fitting into 32 bits.
  for (int32_t v = 1; v <= t.NVAR; ++v) ntot += t.sizes(v);
  TSTLEI(ntot > mmncol ? mmncol + 1 : static_cast<int32_t>(ntot), mmncol, "E 1 110", err);
  if (failed(err, kWho)) return;
  const int32_t NTOT = static_cast<int32_t>(ntot);
  // For a modification the letters are built from the exogenous counts and list. Otherwise the
  // letters are used as they come, so the caller must hand them over without "x" or "n" in the
  // places that still have to be specified.
  if (modify) {
    SSLTC("x", "n", Arr<const int32_t>(exo.COUNTS.data(), exo.COUNTS.shape()),
          Arr<const int32_t>(exo.LIST.data(), {{1, exo.T > 0 ? exo.T : 1}}), t.sizes, NTOT,
          t.NVAR, t.NVAR, mmncol, 1, letters, err);
    if (failed(err, kWho)) return;
  }
  Work w{t, offsets, letters, wk1, wk2, mmcomp, width, modify, exo, end, values, mmshk};

  const int32_t NCM = KQCM::NCM;
  const char* keys[4] = {"exogenous", "endogenous", "swap", "rest"};
  for (;;) {
    int32_t nums[4];
    for (int32_t k = 0; k < 4; ++k) {
      // A keyword with no statement left keeps a number above NCM, which loses against any real
      // statement. The k + 1 makes these stand-by numbers differ from one another.
      nums[k] = NCM + k + 1;
      // "rest" is not looked for in a modification, where the existing closure has already placed
      // the components.
      if (k == 3 && modify) continue;
      int32_t num = 0;
      CMGNCK(keys[k], num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
             KQCM::CMEN.view(), NCM, err);
      if (failed(err, kWho)) return;
      if (num == 0) continue;
      // Each round looks for the next statement of every keyword but carries out just one of them.
      // This flip of the sign leaves the others to be found again; the flip after the choice is
      // made for the chosen statement alone.
      KQCM::CMST(num) = -KQCM::CMST(num);  // looked at, not yet taken
      nums[k] = num;
    }
    // The lowest number wins, so statements take effect in Command-file order whatever their kind.
    // With NCM = 12, "exogenous" at 5 and "swap" at 3, nums is {5, 14, 3, 16} and the swap goes
    // first. This order matters, since a swap depends on letters set before it.
    int32_t pick = nums[0] < nums[1] ? 0 : 1;
    if (nums[2] < nums[pick]) pick = 2;
    if (nums[3] < nums[pick]) pick = 3;
    const int32_t num = nums[pick];
    // When nothing is left, nums is {NCM + 1, ...} and the smallest exceeds NCM, which ends the
    // loop.
    if (num > NCM) break;
    KQCM::CMST(num) = -KQCM::CMST(num);
    if (pick <= 1) closure_statement(w, num, pick == 0 ? 'x' : 'n', err);
    else if (pick == 2) swap_statement(w, num, err);
    else rest_statement(w, num, err);
    if (isfatal(err)) return;
  }

  // A letter other than "x" or "n" marks a component that no statement has placed. This has to be
  // settled before the lists are built, because a component on neither side would make the counts
  // fall short of the sizes.
  for (int32_t k = 1; k <= NTOT; ++k) {
    const char c = letters(k).at(1);
    if (c == 'x' || c == 'n') continue;
    KQTO1(R"(\n \%\% Not all variables have been specified %s.)", "exogenous or endogenous", 0, err);
    if (failed(err, kWho)) return;
    error_return("E-not all variables specified exogenous or endogenous", kWho, err);
    return;
  }
  // The old lists are dropped and both are rebuilt from the letters. Until this point the
  // statements have kept only letters and counts up to date, so LIST and T must not be relied on
  // inside the loop.
  exo.T = 0;
  end.T = 0;
  SSCTL("x", mmncol, 1, letters, t.NVAR, t.sizes, t.NVAR, 0,
        Arr<const int32_t>(exo.COUNTS.data(), exo.COUNTS.shape()), mmlist, "MMLIST", 0, exo.LIST,
        exo.T, err);
  if (failed(err, kWho)) return;
  SSCTL("n", mmncol, 1, letters, t.NVAR, t.sizes, t.NVAR, 0,
        Arr<const int32_t>(end.COUNTS.data(), end.COUNTS.shape()), mmlist, "MMLIST", 0, end.LIST,
        end.T, err);
  if (failed(err, kWho)) return;
  KQTO("(Finished specifying closure.)", err);
  if (failed(err, kWho)) return;
}

namespace {

constexpr const char* kSwap = "ENCKSW";

// Prints the two lines that open most of the failure reports. An error in printing is left in err,
// so callers test it before they print the reason.
void swap_heading(CChr lname, CChr rname, Chr err) {
  KQTO1(R"(\n Swap of components of variables '%t')", lname, 0, err);
  if (failed(err, kSwap)) return;
  KQTO1(R"( and '%t' failed because:)", rname, 0, err);
}

void neither(CChr lname, Chr err) {
  KQTO2(R"(\n Attempt to swap a component of '%t' which is )", R"(\n  neither exogenous or endogenous.)",
        lname, " ", 0, 0, err);
  if (failed(err, kSwap)) return;
  KQTO(" Have all components been set exogenous or endogenous?", err);
  if (failed(err, kSwap)) return;
  error_return("E-Swap failed", kSwap, err);
}

}  // namespace

void ENCKSW(int32_t mmcomp, CChr lname, int32_t loff, Arr<const int32_t> llist, int32_t lcount,
            CChr rname, int32_t roff, Arr<const int32_t> rlist, int32_t rcount,
            Arr<const int32_t> offsets, int32_t NVAR, const CharArray& names,
            Arr<const int32_t> sizes, Arr<int32_t> endcounts, Arr<int32_t> exocounts,
            CharArray& letters, int32_t mmlet, int32_t base, bool levels,
            const CharArray* levelnames, Chr err) {
  (void)mmcomp;
  (void)mmlet;
  const std::string ls = CChr(lname).trimmed(), rs = CChr(rname).trimmed();
  const CChr L(ls), R(rs);
  // The two variables.
  int32_t iv[2] = {0, 0};
  // Both names are settled before anything else is checked. The level names are tried only when a
  // name is not among the main ones, so a main name takes precedence.
  for (int32_t side = 0; side < 2; ++side) {
    const CChr name = side == 0 ? L : R;
    bool found = false;
    GICFD(name, NVAR, names, 1, NVAR, found, iv[side], err);
    if (failed(err, kSwap)) return;
    if (!found && levels && levelnames != nullptr) {
      GICFD(name, NVAR, *levelnames, 1, NVAR, found, iv[side], err);
      if (failed(err, kSwap)) return;
    }
    if (!found) {
      KQTO1(R"(\n There is no variable called '%t'.)", name, 0, err);
      if (failed(err, kSwap)) return;
      error_return("E-Swap failed", kSwap, err);
      return;
    }
  }
  const int32_t lv = iv[0], rv = iv[1];
  const int32_t lsize = sizes(lv), rsize = sizes(rv);
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t count = side == 0 ? lcount : rcount, size = side == 0 ? lsize : rsize;
    // A list longer than its variable must repeat a component or name one that does not exist, so
    // it is refused before the two sides are compared.
    if (count <= size) continue;
    const CChr name = side == 0 ? L : R;
    swap_heading(L, R, err);
    if (isfatal(err)) return;
    KQTO2(R"( The number of swap components (%i) of '%t' is greater than)", R"(\x)", name, " ",
          count, 0, err);
    if (failed(err, kSwap)) return;
    KQTO2(R"( the total number of components of '%t', (%i).)", R"(\x)", name, " ", size, 0, err);
    if (failed(err, kSwap)) return;
    error_return("E-Swap failed", kSwap, err);
    return;
  }
  // Count 0 stands for the whole variable, so it is replaced by the size before comparing. A whole
  // variable of 10 can thus be swapped with 10 listed components of a larger one.
  const int32_t nleft = lcount == 0 ? lsize : lcount, nright = rcount == 0 ? rsize : rcount;
  if (nleft != nright) {
    KQTO1(R"(\n Number of components to be swapped between '%t')", L, 0, err);
    if (failed(err, kSwap)) return;
    KQTO1(R"(\n  and '%t' not compatible.)", R, 0, err);
    if (failed(err, kSwap)) return;
    KQTO2(R"( This is because the number of swap components (%i) of %s)", R"(\x)",
          " on the left hand side", " ", nleft, 0, err);
    if (failed(err, kSwap)) return;
    KQTO1(R"( is not equal to the number (%i) on the right hand side.)", " ", nright, err);
    if (failed(err, kSwap)) return;
    error_return("E-Swap failed", kSwap, err);
    return;
  }
  // Component k of variable v is at base + offsets(v) + k. With base 0 and offset 20, component 3
  // is letter 23.
  auto letter = [&](int32_t v, int32_t k) { return letters(base + offsets(v) + k).at(1); };
  // Gives the j-th component to be swapped on either side: j itself for a whole variable,
  // otherwise entry j of the list. The checks below therefore need no separate case for whole
  // variables.
  auto component = [&](bool left, int32_t j) {
    return left ? (lcount == 0 ? j : llist(loff + j)) : (rcount == 0 ? j : rlist(roff + j));
  };
  auto out_of_range = [&](int32_t k, CChr name) {
    swap_heading(L, R, err);
    if (isfatal(err)) return;
    KQTO2(R"( Component %i is not in range of valid components for %t.)", R"(\x)", name, " ", k, 0,
          err);
    if (failed(err, kSwap)) return;
    error_return("E-Swap failed", kSwap, err);
  };
  // The left side: one kind.
  char ll = ' ';
  // The first component fixes the kind and the others must match it. The range test comes before
  // the letter is read, since a number outside 1..lsize would fetch a letter belonging to another
  // variable.
  for (int32_t j = 1; j <= nleft; ++j) {
    const int32_t k = component(true, j);
    if (k < 1 || k > lsize) {
      out_of_range(k, L);
      return;
    }
    const char c = letter(lv, k);
    if (j == 1) {
      ll = c;
      if (lcount == 0 && ll != 'x' && ll != 'n') {
        neither(L, err);
        return;
      }
      continue;
    }
    if (c == ll) continue;
    swap_heading(L, R, err);
    if (isfatal(err)) return;
    KQTO2(R"( Exog/endog type not consistent in swap)", R"( command, variable '%t'.)", L, " ", 0, 0,
          err);
    if (failed(err, kSwap)) return;
    KQTO1(R"( Some components of %t are exogenous  and some endogenous.)", L, 0, err);
    if (failed(err, kSwap)) return;
    error_return("E-Swap failed", kSwap, err);
    return;
  }
  // Reached with a kind that is neither "x" nor "n" when the listed components are all unplaced,
  // or when the variable has no components and the loop above did not run.
  if (ll != 'x' && ll != 'n') {
    neither(L, err);
    return;
  }
  // The right side must carry the opposite letter throughout. As both sides have the same number
  // of components, this keeps the exogenous and endogenous totals unchanged by the swap.
  const char rl = ll == 'x' ? 'n' : 'x';
  for (int32_t j = 1; j <= nright; ++j) {
    const int32_t k = component(false, j);
    if (k < 1 || k > rsize) {
      out_of_range(k, R);
      return;
    }
    if (letter(rv, k) == rl) continue;
    swap_heading(L, R, err);
    if (isfatal(err)) return;
    KQTO2(R"( Exog/endog type not consistent in swap)", R"( command, variable '%t'.)", R, " ", 0, 0,
          err);
    if (failed(err, kSwap)) return;
    KQTO1(R"( Some components of %t are exogenous  and some endogenous,)", R, 0, err);
    if (failed(err, kSwap)) return;
    KQTO(" or some components have not been specified as either type.", err);
    if (failed(err, kSwap)) return;
    error_return("E-Swap failed", kSwap, err);
    return;
  }
  // Letters and counts are changed only from here on, after both sides have passed every check, so
  // a refused swap leaves the closure as it was. Each side receives the letter the other side had.
  ENCHVC(rl, loff, llist, lcount, lsize, base + offsets(lv), letters, exocounts(lv), endcounts(lv));
  ENCHVC(ll, roff, rlist, rcount, rsize, base + offsets(rv), letters, exocounts(rv), endcounts(rv));
  KQTO2(R"( (Swapped %i component(s) of '%t' and '%t'.))", R"(\x)", names(lv), names(rv), nleft, 0,
        err);
  if (failed(err, kSwap)) return;
}

void ENCHVC(char letter, int32_t off, Arr<const int32_t> list, int32_t count, int32_t size,
            int32_t offset, CharArray& letters, int32_t& exocount, int32_t& endcount) {
  const int32_t n = count == 0 ? size : count;
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t k = count == 0 ? j : list(off + j);
    char& c = letter_at(letters, offset + k);
    // A component that already has the letter is passed over, so a number repeated in the list
    // moves the counts just once.
    if (c == letter) continue;
    c = letter;
    // One count goes up and the other down, which keeps their sum equal to the size. This holds
    // only if the old letter was the opposite one, so a component must be placed before it comes
    // here; ENCKSW has checked that.
    if (letter == 'x') {
      ++exocount;
      --endcount;
    } else {
      ++endcount;
      --exocount;
    }
  }
}

void CMUSCK(int32_t& found, CChr text, Chr err) {
  found = 0;
  // The search goes on after a match, and a single message names the three keywords together. As
  // with the form above that returns a bool, a conflict is told through found, and err is set only
  // by a failing call.
  for (const char* key : {"exogenous", "endogenous", "swap"}) {
    int32_t num = 0;
    CMGNCK(key, num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, err);
    if (failed(err, "CMUSCK")) return;
    if (num != 0) found = 1;
  }
  if (found == 0) return;
  KQTO(R"( \%\% Error in command file syntax )", err);
  if (failed(err, "CMUSCK")) return;
  KQTO2(R"( '%t' cannot be used with statements: )", R"(\n  'exogenous...' 'endogenous...' 'swap...')",
        text, " ", 0, 0, err);
  if (failed(err, "CMUSCK")) return;
  KQTO2(R"( To modify a existing closure, the statement is :\n )", R"( 'modify closure from .....')",
        " ", " ", 0, 0, err);
  if (failed(err, "CMUSCK")) return;
}

}  // namespace qm
