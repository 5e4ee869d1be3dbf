// The help screens of the basic options and their display.
#include "runctl/help_options.hpp"

#include "runctl/compact_listings.hpp"

#include <string>
#include <vector>

#include "runctl/compact_listings.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_input.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// The ten blanks of kIndent leave 69 characters for a text line before assign cuts it.
constexpr int32_t kWidth = 79;
constexpr int32_t kMaxLines = 24;
// The indent before every text line (the texts begin with a blank, so they
// stand from column 12).
const std::string kIndent(10, ' ');

struct Screen {
  const char* code;   // as the menu gives it (lower case)
  const char* title;
  // At most 21 entries, since KQBHOP stores them after three heading lines in an array of
  // kMaxLines (24). An empty string gives an empty line.
  std::vector<const char*> text;
};

// Built on the first call and kept until the program ends. The order of the entries is the order
// in which all screens are shown, and a code has three letters because KQBHOP copies it into a
// three-character field.
const std::vector<Screen>& screens() {
  static const std::vector<Screen> s = {
      {"bat",
       "Run in batch",
       {" Choose BAT when you are running the program in batch mode,",
        " that is, when invalid input cannot be corrected at the",
        " terminal.",
        "",
        " After encountering invalid input, the program will give an",
        " error message and then stop.",
        " (Without BAT it reports the problem and asks again.)",
        "",
        " Choosing STI, SIF or ASI selects BAT as well.",
        "",
        " Further details are given in KORVANE Document",
        "       KQD-1 Section 5.3."}},
      {"bpr",
       "Brief Prompts",
       {" With option BPR, the amount of screen output is reduced in",
        " some places, for example where sets of variables are chosen.",
        "",
        " BPR is meant for users who know the program well;",
        " new users will find the full prompts more helpful.",
        "",
        " Further details are given in KORVANE Document",
        "       KQD-1 Section 5.4."}},
      {"log",
       "Output to a log file",
       {" The program asks for the name of the log file and records in",
        " it all output to the screen.",
        "",
        " When you run interactively, output goes both to the log file",
        " and to the screen.",
        "",
        " When inputs are taken from a Stored-input file, you can",
        " choose whether there is screen output as well, or output",
        " only to the log file.",
        "",
        " The log file is a record of the run that can be checked or",
        " printed after the run has ended.",
        "",
        " Further details are given in KORVANE Document",
        "       KQD-1 Section 5.3.3."}},
      {"sti",
       "Take inputs from a Stored-input file",
       {" All inputs come from a Stored-input file: a text file that",
        " holds the responses in the order and format in which they",
        " would be given in an interactive run.",
        "",
        " The program runs to completion and returns control to the",
        " terminal only when it has finished.",
        "",
        " Choosing STI selects BAT as well.",
        "",
        " Further details are given in KORVANE Document",
        "       KQD-1 Section 5.3."}},
      {"sif",
       "Store inputs on a file",
       {" All inputs you give at the terminal are stored on a new",
        " Stored-input file, whose name the program asks for.",
        " (Choosing SIF selects BAT as well.)",
        "",
        " To rerun with the same inputs, choose STI and give the name",
        " of that file. The file may be edited before it is used.",
        "",
        " Comments starting with \"!\" after the responses help you to",
        " read the file later.",
        "",
        " Further details are given in KORVANE Document",
        "       KQD-1 Section 5.3."}},
      {"asi",
       "Add to a Stored-Input file",
       {" Give the name of an incomplete Stored-input file. The program",
        " takes its inputs from that file and, when it reaches the end",
        " of the file, hands control to you at the terminal.",
        "",
        " The responses you then give are added to the end of the file,",
        " to make a complete new Stored-input file.",
        "",
        " Use ASI to finish a Stored-input file that stops too early,",
        " or to extend one for a longer run.",
        "",
        " Choosing ASI selects BAT as well.",
        "",
        " Further details are given in KORVANE Document",
        "       KQD-1 Section 5.3."}},
  };
  return s;
}

// A help screen on the terminal.
void show_lines(const CharArray& lines, int32_t count, Chr err) {
  // A failure is traced here under the caller's name, so KQBHOP must not add the line again.
  KQTOAC("t", 0, static_cast<int32_t>(lines.size()), lines, 1, count, err);
  if (failed(err, "KQBHOP")) return;
}

}  // namespace

// Sets code and title into a rule of "=" signs between two blank lines. "BAT" with "Run in batch"
// at width 79 gives an inserted text of 19 characters, which takes columns 16 to 34 of the rule.
void KQBHM(CChr code, CChr title, int32_t width, CharArray& lines, Chr err) {
  // The three heading lines are written without a further test, so the array must hold at least
  // three.
  TSTLEI(3, static_cast<int32_t>(lines.size()), "E 1 110", err);
  if (failed(err, "KQBHM")) return;
  const int32_t lc = ZPSLL(code);
  const int32_t lt = ZPSLL(title);
  const std::string text = " " + code.sub(1, lc).str() + "  " + title.sub(1, lt).str() + " ";
  const int32_t w = width < lines.len() ? width : lines.len();
  // One blank and w - 2 signs, w - 1 characters in all. The guard keeps a tiny width from giving a
  // negative count, which size_t would turn into a huge one.
  std::string rule = " " + std::string(static_cast<size_t>(w > 2 ? w - 2 : 0), '=');
  // The text has lc + lt + 4 characters and follows the first 15 of the rule, so it ends at column
  // 19 + lc + lt, which must not pass w - 1. With a three-letter code at width 79, a title of up
  // to 56 characters fits.
  if (19 + lc + lt < w) {
    rule.replace(15, text.size(), text);
  } else {
    // Too long to stand in the rule: set in from column 6, blanks after it.
    rule = rule.substr(0, 5) + text;
  }
  lines(1).blank_out();
  lines(2).assign(rule);
  lines(3).blank_out();
}

void KQBBM(bool& stop, Chr err) {
  KQTO(" ", err);
  if (failed(err, "KQBBM")) return;
  KQTO1(" ======================================%s", "=======================================", 0,
        err);
  if (failed(err, "KQBBM")) return;
  KQTO(" ", err);
  if (failed(err, "KQBBM")) return;
  KQTO(" Enter <Carriage Return> to continue HELP information, or", err);
  if (failed(err, "KQBBM")) return;
  KQTO(" any other key to stop HELP information.", err);
  if (failed(err, "KQBBM")) return;
  // One character is enough, since only blank or not blank matters.
  Text<1> answer;
  KQINCS(answer, err);
  if (failed(err, "KQBBM")) return;
  // Set only when every step before it succeeded; after a failure the caller's value stands.
  stop = !answer.blank();
}

void KQBHOP(CChr code, bool all, Chr err) {
  const auto& list = screens();
  for (size_t s = 0; s < list.size(); ++s) {
    const Screen& sc = list[s];
    // With all set, code is not looked at, so KQIBOP may leave it blank.
    if (!all && !eq(code, sc.code)) continue;
    CharArray lines(kWidth, {kMaxLines});
    Text<3> upper(sc.code);
    ZPTRCS(upper, "UPPER", err);
    if (failed(err, "KQBHOP")) return;
    KQBHM(upper, sc.title, kWidth, lines, err);
    if (failed(err, "KQBHOP")) return;
    int32_t n = 3;
    for (const char* t : sc.text) {
      ++n;
      lines(n).assign(*t ? kIndent + t : std::string());
    }
    show_lines(lines, n, err);
    // isfatal rather than failed, because show_lines has already printed the trace-back line for
    // this routine.
    if (isfatal(err)) return;
    if (!all) break;
    // The question stands only between two screens, so nothing is asked after the last one.
    if (s + 1 < list.size()) {
      bool stop = false;
      KQBBM(stop, err);
      if (failed(err, "KQBHOP")) return;
      if (stop) break;
    }
  }
  KQTO(R"(\n End of help - Returned to main menu\n)", err);
  if (failed(err, "KQBHOP")) return;
}

// Takes the first word of text and keeps asking until there is one. Each new answer overwrites the
// caller's text field.
void KQIBOP(Chr text, int32_t codelen, Chr code, bool& valid, bool& all, Chr err) {
  valid = false;
  all = false;
  bool found = false;
  int32_t ws = 0, we = 0;
  for (;;) {
    KQGNWL(text, 1, found, ws, we, err);
    if (failed(err, "KQIBOP")) return;
    if (found) break;
    KQTO("Please enter help option", err);
    if (failed(err, "KQIBOP")) return;
    KQINCS(text, err);
    if (failed(err, "KQIBOP")) return;
  }
  // A view into text, not a copy, so text must stay unchanged until code is set.
  const CChr word = CChr(text).sub(ws, we);
  if (eq(word, "?")) {
    // valid stays false here, so a caller has to test all as well.
    all = true;
    code.blank_out();
    return;
  }
  // Only the first three characters count, or fewer for a smaller codelen: "batch" becomes "bat"
  // and is accepted, while "BAT" is not, as eq compares bytes.
  const int32_t n = codelen < 3 ? codelen : 3;
  code.assign(word.sub(1, n));
  static const char* const kCodes[] = {"bat", "bpr", "log", "sti", "sif", "asi", "dro", "dre"};
  for (const char* c : kCodes) {
    if (eq(code, c)) valid = true;
  }
}

void KQHOP(Chr text, int32_t codelen, Chr code, Chr err) {
  bool valid = false, all = false;
  KQIBOP(text, codelen, code, valid, all, err);
  if (failed(err, "KQHOP")) return;
  if (all || valid) {
    KQBHOP(code, all, err);
    if (failed(err, "KQHOP")) return;
    return;
  }
  // An unknown code is answered with a message and is not an error, so the caller can carry on.
  // The message shows the shortened code, not the whole word typed.
  KQTO1(" Either '%t' is not an option or no help is available yet.", code, 0, err);
  if (failed(err, "KQHOP")) return;
}

}  // namespace qm
