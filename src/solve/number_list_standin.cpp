// Stand-in: compact running lists of numbers.
#include "solve/number_list_standin.hpp"

#include <string>

#include "runctl/messages.hpp"

namespace qm {
namespace {

// The text goes through the third format's %t slot, and the first two formats are placeholders.
void print_line(int32_t unit, CChr text, Chr err) {
  KQTOG("u", unit, "%t", R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
}

// Adds the pending piece to the line, printing the line first when the
// piece does not fit.
void add_piece(int32_t unit, int32_t width, Chr line, int32_t first, int32_t last, int32_t& length,
               Chr err) {
  // A pending range with first equal to last is written as one number, any other as "first-last".
  std::string piece = std::to_string(first);
  if (last != first) piece += "-" + std::to_string(last);
  const int32_t n = static_cast<int32_t>(piece.size());
  if (length == 0) {
    line.assign(" " + piece);
    length = n + 1;
    return;
  }
  // One place is kept back for the comma that ends a full line. With width 10 and " 1-3, 7"
  // (length 7), adding "12" would need 7 + 2 + 2 = 11 places, more than 9, so the comma goes to
  // place 8, the line is printed and "12" begins the next one without a leading blank.
  if (length + 2 + n > width - 1) {
    line.sub(length + 1, length + 1).assign(",");
    print_line(unit, line.sub(1, length + 1), err);
    if (failed(err, "KQLSTC")) return;
    line.assign(piece);
    length = n;
    return;
  }
  line.sub(length + 1, length + 2 + n).assign(", " + piece);
  length += 2 + n;
}

}  // namespace

void KQLSTC(int32_t unit, int32_t width, Chr line, int32_t more, int32_t number, int32_t& started,
            int32_t& last, int32_t& first, int32_t& length, Chr err) {
  // The range first..last stays outside line until a number that does not continue it arrives, or
  // the list ends. For 1, 2, 3, 7 the 7 sends "1-3" to line and becomes the pending range itself.
  // A repeated number is not last + 1, so it begins a piece of its own.
  if (more == 1) {
    if (started == 0) {
      started = 1;
      first = last = number;
      length = 0;
      line.blank_out();
      return;
    }
    if (number == last + 1) {
      last = number;
      return;
    }
    add_piece(unit, width, line, first, last, length, err);
    if (failed(err, "KQLSTC")) return;
    first = last = number;
    return;
  }
  // Ending a list that was never started prints nothing.
  if (started == 0) return;
  add_piece(unit, width, line, first, last, length, err);
  if (failed(err, "KQLSTC")) return;
  print_line(unit, line.sub(1, length), err);
  if (failed(err, "KQLSTC")) return;
  started = 0;
}

}  // namespace qm
