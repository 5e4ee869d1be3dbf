// The top of a new text file meant for the GAMS modelling system: comment
// lines and the two control lines that make "!" start a comment there, as
// it does in this program's text files.  The opener of the model's data
// files calls it for every new file of the GAMS form (never for an
// existing file that is reopened).
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// TXTBGF("top", unit, err) writes these nine lines on unit, each exactly
// as given:
//   *
//   * In what follows, any part of a line beginning with !
//   * is treated as a comment.
//   * [This is the KORVANE comment style.]
//   *
//   (one blank)
//   $offeolcom
//   $eolcom !
//   (one blank)
// Another action is the internal error "E-Unexpected ACTION"; a failed
// write is KQWERR's "E-WRITE ERROR".
void TXTBGF(CChr action, int32_t unit, Chr err);

}  // namespace qm
