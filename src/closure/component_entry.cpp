// CLCMP, RDCMP, CHGCN, CHAI1V, AVLC and VLSET (see the header).
#include "closure/component_entry.hpp"

#include <string>

#include "closure/command_file_choice.hpp"
#include "closure/component_lists.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/prompted_numbers.hpp"

namespace qm {

namespace {

// The longest line RDCMP reads.
constexpr int32_t kLongestLine = 200;

// Used after the TSTLEI assertions: a fatal err is passed to PERETM with the routine's name and
// the caller must then return. Other calls are followed by failed instead.
bool stopped(CChr routine, Chr err) {
  if (!isfatal(err))
    return false;
  PERETM(routine, err);
  return true;
}

} // namespace

void CLCMP(CChr mode, CChr line, int32_t mmlist, CChr capname,
           Arr<int32_t> LIST, int32_t base, int32_t expected, int32_t &count,
           bool &ok, bool &sorted, bool &done, int32_t &endpos, bool endni,
           bool endsco, bool dupok, Chr err) {
  CLCMP2(mode, line, false, " ", 0, mmlist, capname, LIST, base, expected,
         count, ok, sorted, done, endpos, endni, endsco, dupok, err);
  failed(err, "CLCMP");
}

void RDCMP(int32_t mmlist, CChr capname, Arr<int32_t> LIST, int32_t expected,
           int32_t base, int32_t linelen, Chr result, Chr err) {
  constexpr const char *kWho = "RDCMP";
  // Holds until the loop ends, so a return on an error leaves "no" for the caller.
  result.assign("no");
  TSTLEI(1, linelen, "E 1 105", err);
  if (stopped(kWho, err))
    return;
  bool shortened = false;
  if (linelen > kLongestLine) {
    KQTO2(R"(\n \%\%WARNING from routine '%t'.)",
          R"(\n Only the first %i characters per line will be read.\n)", kWho,
          " ", kLongestLine, 0, err);
    if (failed(err, kWho))
      return;
    KQWRN("in", 1);
    linelen = kLongestLine;
    shortened = true;
  }
  // Each line is read whole (the answer's longest) and its numbers taken
  // to its end: cut at the line length, a number could lose its last
  // digits and name another component without a word.  Only a line length
  // beyond the longest, said in the warning above, cuts the lines.
  Text<kMaxAnswerLen> buffer;
  // These words live outside the loop because CLCMP carries its progress in them from one line to
  // the next.
  int32_t count = 0;
  bool ok = true, sorted = true, done = false;
  int32_t endpos = 0;
  bool firstline = true;
  do {
    // With linelen 80 the whole buffer is still offered; with 250 only its first 200 characters
    // are.
    Chr line = buffer.sub(1, shortened ? linelen : buffer.len());
    KQINCS(line, err);
    if (failed(err, kWho))
      return;
    // A blank line has length 0; one blank character is then handed on instead of an empty range.
    const int32_t len = line.len_trim();
    // The mode tells the parser whether to begin a list or go on with the one in count. The three
    // false values are endni, endsco and dupok.
    CLCMP(firstline ? "s" : "c", line.sub(1, len > 0 ? len : 1), mmlist,
          capname, LIST, base, expected, count, ok, sorted, done, endpos, false,
          false, false, err);
    if (failed(err, kWho))
      return;
    // If 5 numbers are expected and the first line gives 3, count is 3 and another line is read; 2
    // more end the loop. A faulty list ends it at once through ok.
    firstline = false;
  } while (ok && count != expected);
  result.assign(ok ? "ok" : "no");
  // Assigned last, whether the result is "ok" or "no", so that no call in the loop receives an err
  // already holding this code.
  if (shortened)
    err.assign("W-INPUT LINE SHORTENED IN RDCMP");
}

// KQBET puts the number asked for straight into count, and RDCMP keeps its own tally. After a
// faulty list count therefore still holds the requested number, and callers must test ok before
// using it.
void CHGCN(CChr varname, int32_t most, CChr kind, int32_t mmlist, CChr capname,
           int32_t base, Arr<int32_t> LIST, int32_t linelen, int32_t &count,
           bool &ok, Chr err) {
  constexpr const char *kWho = "CHGCN";
  ok = false;
  count = 0;
  const std::string name = varname.trimmed();
  KQTO2(R"(\n Type in the NUMBER of components of '%t' you)",
        R"( wish to set %t.)", name, kind, 0, 0, err);
  if (failed(err, kWho))
    return;
  KQBET(1, most, count, err);
  if (failed(err, kWho))
    return;
  KQTO2(R"(\n Type in the %i ACTUAL COMPONENT(S) of '%t' you)",
        R"( wish to set %t.)", name, kind, count, 0, err);
  if (failed(err, kWho))
    return;
  // Two characters are just enough for "ok" or "no".
  Text<2> result;
  RDCMP(mmlist, capname, LIST, count, base, linelen, result, err);
  if (failed(err, kWho))
    return;
  ok = result.str() != "no";
}

void CHAI1V(int32_t NVAR, Arr<const int32_t> sizes, const CharArray &names,
            Arr<const int32_t> firsts, CChr pooladj, CChr purpose,
            const CharArray &pool, CharArray &target, CChr varname, CChr which,
            CChr chosen, CChr mark, int32_t &varnum, int32_t nlisted,
            Arr<const int32_t> NUMBERS, bool usepool,
            Arr<const int32_t> poolcounts, Arr<int32_t> tcounts, int32_t width,
            int32_t &nnew, int32_t &nold, bool shockstm, bool &ok, Chr err) {
  // The false is CAI1V2's `second`; names is repeated only to fill the place of `names2`.
  CAI1V2(NVAR, sizes, names, firsts, pooladj, purpose, pool, target, varname,
         which, chosen, mark, varnum, nlisted, NUMBERS, usepool, poolcounts,
         tcounts, width, nnew, nold, false, names, shockstm, ok, err);
  failed(err, "CHAI1V");
}

void AVLC(CChr kind, int32_t /*mmvar*/, int32_t iv, const CharArray &names,
          Arr<const int32_t> sizes, Arr<const int32_t> counts, int32_t mmlist,
          int32_t /*inuse*/, Arr<const int32_t> LIST, int32_t base,
          int32_t width, Chr err) {
  constexpr const char *kWho = "AVLC";
  // The two assertions below leave 1 <= n <= s, so the branch that lists components always has at
  // least one to print.
  const int32_t n = counts(iv), s = sizes(iv);
  TSTLEI(1, n, "E 1 110", err);
  if (stopped(kWho, err))
    return;
  TSTLEI(n, s, "E 1 120", err);
  if (stopped(kWho, err))
    return;
  const std::string name = names(iv).trimmed();
  KQTO(" ", err);
  if (failed(err, kWho))
    return;
  if (n == s) {
    // For the variable's own components the wording "All ... are" would say nothing, so the plain
    // count is given.
    if (kind.blank() || kind.trimmed() == "original") {
      KQTO1(R"( Variable '%t' has %i components.)", name, s, err);
    } else {
      KQTOG("t", 0, R"( All %i components of variable '%t' are)",
            R"(\n     %t.)", R"(\x)", name, kind, " ", s, 0, 0.0f, 0.0f, err);
    }
    if (failed(err, kWho))
      return;
  } else {
    KQTOG("t", 0, R"( Just %i of the %i components of variable '%t' are)",
          R"(\n   %t. These are components numbered:)", R"(\x)", name, kind,
          " ", n, s, 0.0f, 0.0f, err);
    if (failed(err, kWho))
      return;
    // Reached only for a partly chosen variable, since one chosen whole has no entries in LIST and
    // its base is not used.
    PRCMP(0, mmlist, LIST, n, base, width, err);
    if (failed(err, kWho))
      return;
  }
  KQTO(" ", err);
  failed(err, kWho);
}

// Meant to be called for the variables in list order with the same pos. With sizes 3, 4, 2 and
// counts 3, 2, 1, pos goes 0, 0, 2, 3. Flags of components not chosen keep their values, so the
// caller sets them beforehand.
void VLSET(int32_t size, int32_t count, int32_t value, int32_t /*mmlist*/,
           int32_t /*inuse*/, Arr<const int32_t> LIST, int32_t &pos,
           Arr<int32_t> flags) {
  if (count == size) {
    for (int32_t k = 1; k <= size; ++k)
      flags(k) = value;
  } else if (count < size) {
    // With pos 0 and LIST starting 2, 4, a count of 2 marks flags 2 and 4. A count of 0 marks
    // nothing and leaves pos alone.
    for (int32_t k = 1; k <= count; ++k)
      flags(LIST(pos + k)) = value;
    pos += count;
  }
}

} // namespace qm
