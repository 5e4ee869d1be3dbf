/*
 * Builds the history lines in memory and then writes them as a header array or as comment lines of
 * a text file. The lines are complete before the unit is touched, so an unexpected method word
 * leaves nothing half written.
 */
#include "update/update_history.hpp"

#include <string>

#include "files/creation_info.hpp"
#include "runctl/clock.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "runctl/words.hpp"

namespace qm {

void ZVWHS(int32_t unit, CChr ftype, CChr ident, CChr /*unused*/, int32_t nsol,
           Arr<const int32_t> steps, CChr method, Chr err) {
  // Enough for the optional date line and the four lines that follow it, so n cannot pass the
  // capacity.
  constexpr int32_t kCap = 5;
  CharArray lines(60, {kCap});
  int32_t n = 0;
  Text<40> when;
  KQTDC(when, err);
  if (failed(err, "ZVWHS")) return;
  if (when.at(18) == '-' && when.at(22) == '-') lines(++n).assign(CChr(when).sub(16, 26));
  lines(++n).assign(" This file contains updated data obtained via a");
  if (nsol == 1 && steps(1) == 1) {
    lines(++n).assign("  Johansen simulation.");
  } else {
    const char* phrase = nullptr;
    if (eq(method, "euler")) {
      phrase = "Euler's method.";
    } else if (eq(method, "midpt")) {
      phrase = "the midpoint method.";
    } else if (eq(method, "gragg")) {
      phrase = "Gragg's method.";
    } else {
      internal_error("E-Unexpected METHOD", "ZVWHS", err);
      return;
    }
    // Steps 2, 4 and 6 with "gragg" give "  2,4,6-step simulation using Gragg's method."; with the
    // longest phrase, the midpoint one, 15 columns remain for the counts.
    std::string line = "  ";
    for (int32_t s = 1; s <= nsol; ++s) {
      Text<12> digits;
      int32_t len = 0;
      KQPITC(steps(s), digits, len, err);
      if (failed(err, "ZVWHS")) return;
      if (s > 1) line += ",";
      line += CChr(digits).sub(1, len).str();
    }
    line += "-step simulation using ";
    line += phrase;
    lines(++n).assign(line);  // cut at column 60
  }
  lines(++n).assign(" This file was written by the program");
  // An identification longer than 57 characters loses the full stop to the cut.
  lines(++n).assign("  " + ident.sub(1, ZPSLL(ident)).str() + ".");
  if (eq(ftype, "header")) {
    WRHIST(unit, kCap, lines, n, err);
    if (failed(err, "ZVWHS")) return;
  } else if (eq(ftype, "text")) {
    KQTOG("f", unit, " ", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, "ZVWHS")) return;
    for (int32_t i = 1; i <= n; ++i) {
      KQTOG("f", unit, R"( ! %t)", R"(\x)", R"(\x)", lines(i), " ", " ", 0, 0, 0.0f, 0.0f, err);
      if (failed(err, "ZVWHS")) return;
    }
    KQTOG("f", unit, " ", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, "ZVWHS")) return;
  } else {
    internal_error("E-Unexpected FTYPE", "ZVWHS", err);
    return;
  }
}

}  // namespace qm
