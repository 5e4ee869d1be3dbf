// Stand-in: the comment-style top of a text file of form "g".
#include "data/text_top_standin.hpp"

#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"

namespace qm {

// Puts out a fixed block of lines through KQTOW, in table order, and stops at the first one that
// fails.
void TXTBGF(CChr action, int32_t unit, Chr err) {
  if (ne(action, "top")) return internal_error("E-Unexpected ACTION", "TXTBGF", err);
  // The prose names ! as the comment mark and the $eolcom line names the same character, so
  // changing one means changing the other.
  static const char* const kLines[] = {"*",
                                       "* In what follows, any part of a line beginning with !",
                                       "* is treated as a comment.",
                                       "* [This is the KORVANE comment style.]",
                                       "*",
                                       "",
                                       "$offeolcom",
                                       "$eolcom !",
                                       ""};
  for (const char* line : kLines) {
    KQTOW("u", unit, "a", line, err);
    if (failed(err, "TXTBGF")) return;
  }
}

}  // namespace qm
