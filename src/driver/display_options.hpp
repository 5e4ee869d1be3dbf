// The display-options sub-screen of the options menu (code "dto"): DISPLAY
// statements and the Display file, terminal WRITEs and ROW_ORDER/COL_ORDER
// text files.  Page width, length and decimals go straight into the
// run-option record; the other choices stay in the menu's state, which the
// menu turns into record fields when it finishes.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The sub-screen's part of the menu's state (kept by the menu between
// visits).  Flags "in effect"; the three marks say that a new width,
// length or number of decimals was chosen.
struct DisplayMenuChoices {
  bool DWS = false;  // displays and terminal writes at all steps
  bool TWC = false;  // terminal writes in column order
  bool DPN = true;   // new page in the Display file only when needed
  bool D1C = false;  // one-dimensional arrays as a column
  bool DOI = false;  // omit "identical" row messages
  bool NEL = false;  // no element labels on ROW_ORDER/COL_ORDER files
  bool DPW = false, DPL = false, DDC = false;  // the marks
};

// ZVCXO1: the dialogue; returns on an empty answer.  batch and sti (the
// stored-input letter) decide whether an invalid code is fatal ("E-
// Unexpected input in non-recovery mode").  DSPWID/DSPLEN/DSPDEC are the
// record's fields, with their defaults (the decimals' default is 6).
void ZVCXO1(bool batch, CChr sti, DisplayMenuChoices& d, int32_t& DSPLEN, int32_t deflen,
            int32_t& DSPWID, int32_t defwid, int32_t& DSPDEC, int32_t defdec, Chr err);

// ZVDXO1: draws the sub-screen; changes nothing.
void ZVDXO1(const DisplayMenuChoices& d, Chr err);

}  // namespace qm
