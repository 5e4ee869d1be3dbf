// TXTBGF: the top of a new GAMS-form text file.
#include "text/gams_file_top.hpp"

#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"

namespace qm {

// Checks the action before any output, so a wrong one writes nothing, then writes the table from
// top to bottom. The first nonzero status sets the error and ends the loop, so no later line is
// attempted after a failed one.
void TXTBGF(CChr action, int32_t unit, Chr err) {
  if (!eq(action, "top")) {
    internal_error("E-Unexpected ACTION", "TXTBGF", err);
    return;
  }
  static constexpr const char* kLines[] = {
      "*",
      "* In what follows, any part of a line beginning with !",
      "* is treated as a comment.",
      "* [This is the KORVANE comment style.]",
      "*",
      " ",
      "$offeolcom",
      "$eolcom !",
      " ",
  };
  for (const char* line : kLines) {
    const int32_t status = unitio::write_line(unit, line);
    if (status != 0) {
      KQWERR(unit, status, err);
      PERETM("TXTBGF", err);
      return;
    }
  }
}

}  // namespace qm
