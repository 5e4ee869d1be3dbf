// The run-control string, its number table, the files to delete at the end
// of the run and the input-line memory.
#include "runctl/run_control.hpp"

#include <string>

#include "files/ha_header_list.hpp"
#include "runctl/array7.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/line_output.hpp"
#include "runctl/platform.hpp"
#include "runctl/words.hpp"

namespace qm {

// Returns a reference, so the same call serves for reading and for setting an entry. Entry 15 is
// NUMTAB[14].
int32_t& KQRCONM::number(int32_t i) {
  if (i < 1 || i > kNumbers) array_index_fault(1, i, 1, kNumbers);
  return NUMTAB[i - 1];
}

namespace {

using KQRCONM::number;

// A reference into the string itself: assigning to pos(p) changes the setting for the whole run.
char& pos(int32_t i) { return KQRCONM::KQRCON.at(i); }

// The answer of a letter query: the first character of the field.
void put_letter(Chr letter, char c) {
  // A field of length 0 is left alone, and in a longer field only the first character changes.
  if (letter.len() > 0) letter.at(1) = c;
}

// A query of the strict kind found a letter outside its values: the position
// keeps it and the answer is not set.
void strict_failure(CChr code, bool banner, CChr routine, Chr err) {
  // The new code replaces whatever err held, unlike in resetting_failure.
  err.assign(code);
  if (banner) KQPGER(0, err);
  PERETM(routine, err);
}

// A query of the resetting kind found a letter outside its values: the
// position becomes "n"; a new code only when no fatal error is in progress.
void resetting_failure(int32_t p, CChr code, bool banner, CChr routine, Chr err) {
  // The repair comes before the test of err, so it is made even while another error is in
  // progress. The next query then finds a letter it knows, and the fault is reported once.
  pos(p) = 'n';
  if (isfatal(err)) return;
  err.assign(code);
  if (banner) KQPGER(0, err);
  PERETM(routine, err);
}

// A logical query over the two letters yes/no of position p.
void flag_query(int32_t p, char yes, char no, bool strict, CChr code, bool banner,
                CChr routine, bool& flag, Chr err) {
  // An unexpected letter leaves flag unchanged in the strict kind, so the caller must test err
  // before using it; the resetting kind answers false.
  const char c = pos(p);
  if (c == yes) {
    flag = true;
  } else if (c == no) {
    flag = false;
  } else if (strict) {
    strict_failure(code, banner, routine, err);
  } else {
    flag = false;
    resetting_failure(p, code, banner, routine, err);
  }
}

struct Build {
  const char* code;
  const char* name;
};

// Searched in both directions: KQCCMP goes from code to name, KQSCMP from name to code.
constexpr Build kBuilds[] = {
    {KQRCONM::kCodeThis, KQRCONM::kNameThis},
    {KQRCONM::kCodeOldMarked, KQRCONM::kNameOldMarked},
    {KQRCONM::kCodePlain, KQRCONM::kNamePlain},
};

}  // namespace

// --- queries ------------------------------------------------------------------

void KQREC(bool& flag, Chr err) {
  // The number readers ask this to decide between a new prompt and an error. A damaged position
  // answers false, that is, non-recovery.
  flag_query(1, 'r', 'n', false, "E-UNEXPECTED VALUE OF KQRCON(1:1)", false, "KQREC ", flag, err);
}

void KQAPN(Chr letter) { letter.assign(KQRCONM::KQRCON.sub(2, 2)); }

// Has to be strict: the letters here are "f" and "b", so a reset to "n" would only put in another
// unexpected value.
void KQFPRT(bool& flag, Chr err) {
  flag_query(5, 'f', 'b', true, "E-UNEXPECTED VALUE OF KQRCON(5:5)", false, "KQFPRT", flag, err);
}

void KQCMDF(bool& flag, Chr err) {
  flag_query(7, 'y', 'n', true, "E-UNEXPECTED VALUE OF KQRCON(7:7)", true, "KQCMDF", flag, err);
}

void KQSIL(bool& flag, Chr err) {
  flag_query(8, 's', 'n', false, "E-Unexpected Report info in KQRCON(8:8)", true, "KQSIL ",
             flag, err);
}

// unit is set only for "u" and "a"; in the other cases the caller's variable keeps its old value.
void KQSTI(Chr letter, int32_t& unit, Chr err) {
  const char c = pos(9);
  if (c == 'u' || c == 'a') {
    put_letter(letter, c);
    unit = number(1);
  } else if (c == 'n') {
    put_letter(letter, c);
  } else {
    put_letter(letter, 'n');
    resetting_failure(9, "E-Unexpected STI info in KQRCON(9:9)", true, "KQSTI ", err);
  }
}

void KQTLF(bool& flag, Chr err) {
  flag_query(10, 'y', 'n', false, "E-Unexpected Report info in KQRCON(10:10)", true, "KQTLF ",
             flag, err);
}

void KQSIF(bool& flag, int32_t& unit, Chr err) {
  flag_query(11, 'y', 'n', false, "E-Unexpected SIF info in KQRCON(11:11)", true, "KQSIF ",
             flag, err);
  // Looks at the position again after flag_query, which may have reset it to "n"; without storing,
  // unit is left as the caller had it.
  if (pos(11) == 'y') unit = number(2);
}

// One letter carries both answers: "y" converts silently, "Y" converts and reports, "n" does
// neither. Report without conversion cannot be expressed.
void KQCLF(bool& convert, bool& report, Chr err) {
  report = false;
  switch (pos(12)) {
    case 'y':
      convert = true;
      break;
    case 'Y':
      convert = true;
      report = true;
      break;
    case 'n':
      convert = false;
      break;
    default:
      convert = false;
      resetting_failure(12, "E-Unexpected Report info in KQRCON(12:12)", true, "KQCLF ", err);
  }
}

// On an unexpected letter word is not assigned and the position keeps the letter.
void KQEHA(Chr word, Chr err) {
  switch (pos(13)) {
    case 'y':
      word.assign("on");
      break;
    case 'n':
      word.assign("off");
      break;
    case 'l':
      word.assign("local");
      break;
    default:
      strict_failure("E-UNEXPECTED VALUE OF KQRCON(13:13)", true, "KQEHA ", err);
  }
}

void KQEFO(bool& flag, Chr err) {
  flag_query(15, 'y', 'n', true, "E-UNEXPECTED VALUE OF KQRCON(15:15)", true, "KQEFO ", flag,
             err);
}

void KQECI(bool& flag, Chr err) {
  flag_query(17, 'y', 'n', true, "E-UNEXPECTED VALUE OF KQRCON(17:17)", true, "KQECI ", flag,
             err);
}

// Works like KQSTI: the unit from entry 3 comes back only when a log is on, with "l" or "b".
void KQLOG(Chr letter, int32_t& unit, Chr err) {
  const char c = pos(19);
  if (c == 'l' || c == 'b') {
    put_letter(letter, c);
    unit = number(3);
  } else if (c == 'n') {
    put_letter(letter, c);
  } else {
    put_letter(letter, 'n');
    resetting_failure(19, "E-Unexpected LOG info in KQRCON(19:19)", true, "KQLOG ", err);
  }
}

// Any letter but "y" means false, including the "?" that run_control_clear puts in, which is why
// no err is needed.
void KQISTP(bool& flag) { flag = pos(21) == 'y'; }

void KQRPT(bool& flag, int32_t& unit, Chr err) {
  flag_query(23, 'y', 'n', false, "E-Unexpected Report info in KQRCON(23:23)", true, "KQRPT ",
             flag, err);
  if (pos(23) == 'y') unit = number(5);
}

void KQCCMP(Chr name, Chr /*err*/) {
  const CChr code = KQRCONM::KQRCON.sub(27, 28);
  for (const Build& b : kBuilds) {
    if (eq(code, b.code)) {
      name.assign(b.name);
      return;
    }
  }
  name.assign("??");
}

void KQPVI(int32_t& version) {
  // The -1 from run_control_clear marks a version that was never set, and it is answered as 1.
  version = number(15);
  if (version < 0) version = 1;
}

void KQPRN(Chr name) { name.assign(KQRCONM::KQRCON.sub(31, 38)); }

// --- settings -------------------------------------------------------------------

void KQSREC(bool flag) { pos(1) = flag ? 'r' : 'n'; }
void KQSAPN(CChr letter) { pos(2) = letter.first(); }
void KQSSCC(bool flag) { pos(3) = flag ? 'c' : 'n'; }
void KQSFPR(bool flag) { pos(5) = flag ? 'f' : 'b'; }
void KQSCMF(bool flag) { pos(7) = flag ? 'y' : 'n'; }
void KQSSIL(bool flag) { pos(8) = flag ? 's' : 'n'; }

// The letter is stored before it is checked. One outside "u", "a" and "n" gives an internal error
// and stays in position 9 until KQSTI resets it to "n".
void KQSSTI(CChr letter, int32_t unit, Chr err) {
  const char c = letter.first();
  pos(9) = c;
  if (c == 'u' || c == 'a') {
    number(1) = unit;
  } else if (c != 'n') {
    internal_error("E-Unexpected ISSTI", "KQSSTI", err);
  }
}

void KQSTLF(bool flag) { pos(10) = flag ? 'y' : 'n'; }

// Switching off leaves entry 2 as it was, so the unit passed with false has no effect.
void KQSSIF(bool flag, int32_t unit) {
  pos(11) = flag ? 'y' : 'n';
  if (flag) number(2) = unit;
}

// Without conversion the report flag is ignored: (false, true) stores "n", just as (false, false)
// does.
void KQSCLF(bool convert, bool report) { pos(12) = !convert ? 'n' : (report ? 'Y' : 'y'); }

// An unknown word leaves position 13 unchanged.
void KQSEHA(CChr word, Chr err) {
  if (eq(word, "on")) {
    pos(13) = 'y';
  } else if (eq(word, "off")) {
    pos(13) = 'n';
  } else if (eq(word, "local")) {
    pos(13) = 'l';
  } else {
    internal_error("E-Unexpected EHA", "KQSEHA", err);
  }
}

void KQSEFO(bool flag) { pos(15) = flag ? 'y' : 'n'; }
void KQSECI(bool flag) { pos(17) = flag ? 'y' : 'n'; }

void KQSLOG(bool on, int32_t unit, CChr mode, Chr err) {
  if (!on) {
    pos(19) = 'n';
    return;
  }
  // The unit is entered before the letter that turns the log on, so position 19 does not announce
  // a log whose unit is still missing. An unknown mode leaves the position as it was, though entry
  // 3 has changed by then.
  number(3) = unit;
  if (eq(mode, "l") || eq(mode, "b")) {
    pos(19) = mode.first();
    // (Logging to the file alone: the terminal is not the run's record.)
    if (eq(mode, "l")) platform::terminal_not_needed();
    return;
  }
  internal_error("E-Unexpected OUTCH", "KQSLOG", err);
}

bool log_setting_made() { return pos(19) != ' '; }

void KQSSTP(bool flag) { pos(21) = flag ? 'y' : 'n'; }

void KQSRPT(bool flag, int32_t unit) {
  pos(23) = flag ? 'y' : 'n';
  if (flag) number(5) = unit;
}

void KQSWER(bool flag) { pos(25) = flag ? 'y' : 'n'; }

// Finds the code that goes with this build's own name and puts it into positions 27 and 28, where
// KQCCMP looks.
void KQSCMP() {
  const char* code = "??";
  for (const Build& b : kBuilds) {
    if (eq(KQRCONM::kNameThis, b.name)) {
      code = b.code;
      break;
    }
  }
  KQRCONM::KQRCON.sub(27, 28).assign(code);
}

void KQSPVI(int32_t version) { number(15) = version; }

// The name is put in upper case in a copy as wide as positions 31 to 38, so a failing conversion
// leaves the stored name untouched.
void KQSPRN(CChr name, Chr err) {
  Text<8> upper(name);
  ZPTRCS(upper, "UPPER", err);
  if (failed(err, "KQSPRN")) return;
  KQRCONM::KQRCON.sub(31, 38).assign(upper);
}

// --- files to delete at the end of the run ---------------------------------------

void KQDFRO(CChr action, bool& on, int32_t& unit, Chr name, Chr err) {
  // The second letter of the action picks the record ("o" for success, "e" for error), the first
  // tells setting from query. An action outside these four is refused below, before p, entry and
  // stored are chosen.
  const bool success = eq(action, "so") || eq(action, "?o");
  const bool set = eq(action, "so") || eq(action, "se");
  const bool query = eq(action, "?o") || eq(action, "?e");
  if (!set && !query) {
    // A fatal error already in progress is kept rather than replaced by the one about the action.
    if (isfatal(err)) return;
    internal_error("E-Unexpected ACTION " + action.str(), "KQDFRO", err);
    return;
  }
  // From here on one piece of code serves both records: "so" works on position 20, entry 6 and
  // DELOKN, "se" on position 22, entry 7 and DELERN.
  const int32_t p = success ? 20 : 22;
  const int32_t entry = success ? 6 : 7;
  Text<512>& stored = success ? KQRCONM::DELOKN : KQRCONM::DELERN;
  if (set) {
    if (on) {
      pos(p) = 'y';
      number(entry) = unit;
      stored = name;
    } else {
      // Switching off ignores the unit and name passed in and clears all three parts, so no old
      // file name remains behind a switched-off setting.
      pos(p) = 'n';
      number(entry) = -1000;
      stored.blank_out();
    }
    return;
  }
  if (pos(p) == 'y') {
    on = true;
    name.assign(stored);
  } else {
    on = false;
    name.blank_out();
  }
  // Returned whether or not a file is set; after a switch-off it is -1000, so on is what the
  // caller should test.
  unit = number(entry);
}

// --- input-line memory -------------------------------------------------------------

void KQSTIL(CChr action, CChr source, Chr ch, int32_t& line, int32_t& position,
            int32_t& count, Chr err) {
  // Clears both records whatever the source, and reads none of the other arguments.
  if (eq(action, "b")) {
    for (KQRCONM::InputLineRecord& r : KQRCONM::INLINE) r = KQRCONM::InputLineRecord{};
    return;
  }
  KQRCONM::InputLineRecord& r = KQRCONM::INLINE[eq(source, "n") ? 0 : 1];
  // Setting leaves the counter alone; it moves only through "i", which also returns the new value,
  // and through "b", which puts it back to 0.
  if (eq(action, "s")) {
    r.ch = ch.first();
    r.line = line;
    r.pos = position;
  } else if (eq(action, "i")) {
    ++r.count;
    count = r.count;
  } else if (eq(action, "?")) {
    // The single stored character is wrapped as a field of length 1 so that it can be assigned to
    // a field of another length.
    ch.assign(CChr(&r.ch, 1));
    line = r.line;
    position = r.pos;
    count = r.count;
  } else if (eq(action, "L")) {
    count = r.count;
  } else {
    internal_error("E-Unexpected ACTION=" + action.str(), "KQSTIL", err);
  }
}

// --- starting state ----------------------------------------------------------------

void run_control_clear() {
  for (int32_t i = 1; i <= KQRCONM::kNumbers; ++i) number(i) = -1;
  // The checked queries do not know "?", so a setting that was never made shows up as an error and
  // not as a valid answer.
  KQRCONM::KQRCON.ref().fill('?');
}

void run_control_starting_settings(Chr err) {
  // A run starts with no input files noted.
  reset_input_files();
  // Comes before the other settings because a later step that fails may want to print, and KQTO
  // asks for the log setting. With false, the -1 is not stored.
  KQSLOG(false, -1, " ", err);
  if (failed(err, "run_control_starting_settings")) return;
  KQSREC(true);
  KQSSCC(false);
  KQSFPR(true);
  KQSCMF(false);
  KQSSTI("n", -1, err);
  if (failed(err, "run_control_starting_settings")) return;
  KQSSIF(false, -1);
  KQSEHA("on", err);
  if (failed(err, "run_control_starting_settings")) return;
  KQSEFO(true);
  KQSECI(true);
  KQSRPT(false, -1);
  KQSWER(false);
  KQSTLF(true);
  KQSCLF(true, true);
  // These are variables because KQDFRO takes on and unit by reference to answer queries; in the
  // two set calls below it only reads them.
  bool off = false;
  int32_t none = -1000;
  Text<512> blank;
  KQDFRO("so", off, none, blank, err);
  if (failed(err, "run_control_starting_settings")) return;
  KQDFRO("se", off, none, blank, err);
  if (failed(err, "run_control_starting_settings")) return;
  KQSCMP();
  Text<1> policy("d");
  Text<1> occurred("n");
  KQDPHS("s", policy, occurred, 0, err);
  if (failed(err, "run_control_starting_settings")) return;
}

void run_control_initial_state(CChr program_kind, int32_t version, Chr err) {
  // Must be first: it overwrites every position and number, so a version or program name set
  // earlier would be lost.
  run_control_clear();
  KQSPVI(version);
  KQSAPN(" ");
  Text<1> ch;
  int32_t line = 0, position = 0, count = 0;
  // ch, line, position and count only fill the argument list; action "b" does not use them.
  KQSTIL("b", "n", ch, line, position, count, err);
  if (failed(err, "run_control_initial_state")) return;
  KQSPRN(program_kind, err);
  if (failed(err, "run_control_initial_state")) return;
  // Set here because run_control_starting_settings does not touch position 21 or the program name
  // and version.
  KQSSTP(false);
  KQWRN("st", 0);
  run_control_starting_settings(err);
  if (failed(err, "run_control_initial_state")) return;
}

}  // namespace qm
