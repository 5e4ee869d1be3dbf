// Direct-access files: scratch and work files whose records are read and
// written by record number (through the file layer's direct records).
//
// Status "old" (the file must exist) or "new" (an existing file of the
// name is deleted first); form "formatted" or "unformatted"; both in any
// case.  The record length is given as the contents of one record: for a
// formatted file `chars` characters, for an unformatted file chars + 4 x
// (ints + reals) bytes.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Opens `name` on unit for direct access; a failure is explained and gives
// ok false (no error); the opening is echoed when the run asks for it.
void OPDPFN(int32_t unit, CChr name, CChr status, CChr form, int32_t chars, int32_t ints,
            int32_t reals, bool& ok, Chr err);
// The open itself; a failure prints the status value and gives ok false.
void OPDIR(int32_t unit, CChr name, CChr status, CChr form, int32_t chars, int32_t ints,
           int32_t reals, bool& ok, Chr err);

}  // namespace qm
