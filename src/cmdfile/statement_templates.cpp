// The statement templates of the Command file and the matching of one
// typed word against one template word.
#include <cstdint>

#include "cmdfile/command_file.hpp"
#include "runctl/errors.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// The templates in table order.  Template 15 has two forms (see below).
// "|" separates alternatives, "*" stands for one value, "..." for any
// number of words up to the ";"; a capital alternative after "=" is the
// default that the statement's reader applies.
constexpr const char* kTemplates[] = {
    "equations file = * ;",                                          // 1
    "solution file = * ;",                                           // 2
    "exogenous ... ;",                                               // 3
    "endogenous ... ;",                                              // 4
    "rest exogenous|endogenous ;",                                   // 5
    "use environment|lu|equations|bcv file * ;",                     // 6
    "take closure from environment|lu|solution file * ;",            // 7
    "modify closure from environment|lu|solution file * ;",          // 8
    "swap ... ;",                                                    // 9
    "cumulatively-retained endogenous ... ;",                        // 10
    "shock ... ;",                                                   // 11
    "Harwell parameter = * ;",                                       // 12
    "save environment|LU file * ;",                                  // 13
    "verbal description = ... ;",                                    // 14
    "method = johansen|euler|midpoint|GRAGG ;",                      // 15
    "steps = ... ;",                                                 // 16
    "SSL = NONE|all|last ;",                                         // 17
    "SUP = NONE|all|last ;",                                         // 18
    "display file|width|length|decimals = * ;",                      // 19
    "extrapolation accuracy file = yes|NO ;",                        // 20
    "file * = * ;",                                                  // 21
    "updated file|terminal|formula ... ;",                           // 22
    "intermediate file|extra * = * ;",                               // 23
    "model = * ;",                                                   // 24
    "version = * ;",                                                 // 25
    "identifier = ... ;",                                            // 26
    "XAC-retained ... ;",                                            // 27
    "log file|only = * ;",                                           // 28
    "simulation = YES|no ;",                                         // 29
    "CPU = yes|NO ;",                                                // 30
    "EAA = yes|NO ;",                                                // 31
    "NRP = yes|NO ;",                                                // 32
    "NEQ = yes|NO ;",                                                // 33
    "NDS = yes|NO ;",                                                // 34
    "NWR = yes|NO ;",                                                // 35
    "NUD = yes|NO ;",                                                // 36
    "NIR = yes|NO ;",                                                // 37
    "IZ1 = yes|NO ;",                                                // 38
    "KZ2 = yes|NO ;",                                                // 39
    "DWS = yes|NO ;",                                                // 40
    "RQF = * ;",                                                     // 41
    "TWC = yes|NO ;",                                                // 42
    "NWE = yes|NO ;",                                                // 43
    "subintervals = * ;",                                            // 44
    "Auxiliary files = * ;",                                         // 45
    "BCV file = * ;",                                                // 46
    "NSC = yes|NO ;",                                                // 47
    "DPN = yes|NO ;",                                                // 48
    "D1C = yes|NO ;",                                                // 49
    "DOI = yes|NO ;",                                                // 50
    "NEL = yes|NO ;",                                                // 51
    "NSE = yes|NO ;",                                                // 52
    "M28 = yes|NO ;",                                                // 53
    "xwrite ... ;",                                                  // 54
    "xdisplay ... ;",                                                // 55
    "xfile ... ;",                                                   // 56
    "xset ... ;",                                                    // 57
    "xsubset ... ;",                                                 // 58
    "NAS = yes|NO ;",                                                // 59
    "NWT = yes|NO ;",                                                // 60
    "SUI = yes|NO ;",                                                // 61
    "automatic accuracy = yes|NO ;",                                 // 62
    "accuracy figures|percent|criterion = * ;",                      // 63
    "minimum subinterval length|fails = * ;",                        // 64
    "range test updated|initial values = updated|extrapolated|BOTH|no|YES|warn ;",  // 65
    "scale equations = yes|NO ;",                                    // 66
    "statements to shock variable with none exogenous are ok = yes|NO ;",  // 67
    "debug options = ... ;",                                         // 68
    "levels results = YES|no ;",                                     // 69
    "closure information file = * ;",                                // 70
    "SVI file = * ;",                                                // 71
    "start with * = * ;",                                            // 72
    "check-on-read coefficients|sets|elements|all|exact = yes|warn|no ;",  // 73
    "ashock ... ;",                                                  // 74
    "assertions = YES|no|warn ;",                                    // 75
    "subtotal ... ;",                                                // 76
    "slc file|system_coefficients = YES|no ;",                       // 77
    "xtransfer * from file * to updated|file * ;",                   // 78
    "tshock ... ;",                                                  // 79
    "duplicate headers = DELETE|keep|warn|ignore ;",                 // 80
    "randomize = YES|no ;",                                          // 81
    "set elements read style = ZEPLA|flexible ;",                    // 82
    "complementarity steps_approx_run|do_approx_run|report_state_changes|redo_steps|"
    "redo_step_min_fraction|state/bound_error|do_acc_run = * ;",     // 83
    "auto_shocks = YES|no ;",                                        // 84
    "CVL file|system_coefficients = * ;",                            // 85
    "UDC file = * ;",                                                // 86
    "AVC file = * ;",                                                // 87
    "final_level|change|percent_change ... ;",                       // 88
    "structurally singular solve modified equations = yes|NO ;",     // 89
    "initialise|initialize coefficients = * ;",                      // 90
};

// Template 15 with the alternative path, admitted by debug option 130.
constexpr const char* kMethodWithPath = "method = johansen|euler|midpoint|GRAGG|path ;";
// This is the number in the table, counted from 1. Putting a template in or taking one out above
// "method" shifts it, and this constant must follow.
constexpr int32_t kMethodTemplate = 15;

// Counted from the table itself, so the loop and the size check in command_templates follow the
// table's length.
constexpr int32_t kDefined = static_cast<int32_t>(sizeof(kTemplates) / sizeof(kTemplates[0]));
// A template added or removed without changing kTemplateCount stops the build here, before other
// code that relies on the count can disagree with the table.
static_assert(kDefined == kTemplateCount, "the table holds exactly the 90 templates");

// An exact comparison in which case and length count, unlike the matching of typed words. A "*"
// followed by a blank would not be taken for the value mark, so template words are to be passed
// without padding.
bool is_word(CChr s, const char* w) { return s.view() == w; }

}  // namespace

void command_templates(bool debg130, CharArray& MSCMD, Chr err) {
  // Allocation is tested first, so the sizes are asked only of an allocated array. Both the number
  // of entries and the length of each must suffice before the first one is written, so a refused
  // array is left as it was.
  if (!MSCMD.allocated() || MSCMD.size() < kDefined || MSCMD.len() < kTemplateLen) {
    internal_error("E-MSCMD too small", "ZVRCMF", err);
    return;
  }
  for (int32_t t = 1; t <= kDefined; ++t) {
    // Templates are numbered from 1 and the C++ table from 0, so template 15 is kTemplates[14].
    // Only that one depends on debg130; the other templates are the same in both settings.
    const char* s = (t == kMethodTemplate && debg130) ? kMethodWithPath : kTemplates[t - 1];
    MSCMD(t).assign(s);
  }
}

// Words are whatever stands between blanks, so alternatives joined by "|" count as one word: in
// "use environment|lu|equations|bcv file * ;" word 2 covers positions 5 to 32 and word 3 is
// "file". Having no n-th word is not an error: found is false, and first and last keep the
// caller's values.
void CMSUBW(CChr tmpl, int32_t n, bool& found, int32_t& first, int32_t& last, Chr /*err*/) {
  found = false;
  if (n < 1) return;
  const int32_t len = tmpl.len();
  int32_t count = 0;
  int32_t i = 1;
  while (i <= len) {
    while (i <= len && tmpl.at(i) == ' ') ++i;
    // Blanks after the last word, such as the padding of a stored template, end the search here
    // instead of counting as one more word.
    if (i > len) return;
    const int32_t a = i;
    while (i <= len && tmpl.at(i) != ' ') ++i;
    // By now i has passed the word and stands on the blank after it or beyond the end, hence the i
    // - 1 below. For "model = * ;" and n = 1, a is 1, i is 6 and last becomes 5.
    if (++count == n) {
      found = true;
      first = a;
      last = i - 1;
      return;
    }
  }
}

// Matches a typed word, possibly shortened, against one template word and gives back its full
// form. A shortened word is accepted only when it begins exactly one of the alternatives.
void CMMAT(CChr word, CChr tword, bool& match, Chr expanded, int32_t& explen, Chr err) {
  match = false;
  // Both ways of matching deliver their result through this one check. When expanded is too short,
  // err is set, nothing is written and match stays false.
  auto give = [&](CChr w) {
    if (w.len() > expanded.len()) {
      internal_error("E-MATCH too short", "CMMAT", err);
      return false;
    }
    expanded.assign(w);
    explen = w.len();
    return true;
  };
  // These two accept the word just as typed, so names keep their spelling. The test comes before
  // the alternatives because neither mark is text to compare with.
  if (is_word(tword, "*") || is_word(tword, "...")) {
    if (give(word)) match = true;
    return;
  }
  const int32_t wl = word.len();
  int32_t fits = 0;
  CChr chosen;
  int32_t a = 1;
  const int32_t tl = tword.len();
  // For "all|last" (tl = 8) a is 1, then 5, then 10, which ends the loop. The last alternative has
  // no "|" after it, so b stops at tl + 1 and the word's end serves as its separator.
  while (a <= tl + 1) {
    int32_t b = a;
    while (b <= tl && tword.at(b) != '|') ++b;
    const CChr alt = tword.sub(a, b - 1);  // the alternative from a to the "|" or the end
    // An empty word would begin every alternative, and a word longer than the alternative cannot
    // begin it. The bound also keeps alt.sub(1, wl) inside the alternative.
    if (wl >= 1 && wl <= alt.len()) {
      bool same = false;
      ICCHEQ(word, alt.sub(1, wl), same, err);
      if (failed(err, "CMMAT")) return;
      if (same) {
        // The loop goes on after a fit so that an ambiguous word is noticed: against
        // "environment|lu|equations|bcv", "e" fits twice and "en" once. For the same reason no
        // alternative may be the beginning of another in the same template word, since its full
        // spelling would fit both.
        ++fits;
        chosen = alt;
      }
    }
    a = b + 1;
  }
  // The result is the template's spelling, capitals included: "gr" against
  // "johansen|euler|midpoint|GRAGG" gives "GRAGG" with explen 5.
  if (fits == 1) {
    if (give(chosen)) match = true;
    return;
  }
  // No fit and several fits end alike: match is false, expanded is blank and explen is 1. A caller
  // cannot tell the two apart from these results.
  give(" ");
}

// Appends text to arr after its first k characters. All checks come before the first write, so a
// call that fails leaves arr unchanged.
void KQCSCA(CChr text, int32_t capacity, CChr capname, Arr<char> arr, int32_t k, Chr err) {
  TSTLEI(0, k, "E 1 110", err);
  if (failed(err, "KQCSCA")) return;
  // The copy below puts one character into each element, so the elements have to be one byte wide.
  TSTEQI(static_cast<int32_t>(sizeof(arr.data()[0])), 1, "E 1 130", err);
  if (failed(err, "KQCSCA")) return;
  // Added in 64 bits, because a k near the largest int32_t plus the text's length would overflow.
  const int64_t end = static_cast<int64_t>(k) + text.len();
  // The store never reaches past the array, whatever capacity is claimed.
  const int64_t room = capacity < arr.size() ? capacity : arr.size();
  // With k = 100 and 20 characters need is 120. If capacity says 200 but the array has 110
  // elements, room is 110 and that is what need is tested against. A sum beyond int32_t is held at
  // its largest value instead of wrapping to a negative one.
  const int32_t need = end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end);
  INCPAR(need, static_cast<int32_t>(room), capname, err);
  if (failed(err, "KQCSCA")) return;
  // The first character goes to arr(k + 1), and an empty text copies nothing. k is passed by
  // value, so the caller has to advance its own count by the text's length before appending again.
  for (int32_t i = 1; i <= text.len(); ++i) arr(k + i) = text.at(i);
}

}  // namespace qm
