// Asking for file names: the opener of the files whose names the user
// chooses.  It takes the name from the caller or asks for it (through the
// prompted input, so that answers may come from a Stored-input file),
// builds the full name (optionally appending a fixed suffix, optionally
// offering a default for an empty answer), opens the file by full name
// (OPSFPN) and, when the open fails in recovery mode, asks whether to try
// another name.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The general form.
//   known      the name is `given` (without the suffix when one is
//              appended); nobody is asked
//   append     the suffix (with its dot) is appended to the name
//   offerdef   `defname` (without the suffix when one is appended) answers
//              an empty reply
//   reqrecl    requested record length (formatted files); reclused (out)
//   name (out) the full name as opened, blank-padded; namelen its length
//   essential  a failed open is a fatal error
// The error string is blanked first.  ok false with a blank error string:
// the open failed and the user did not try again (or the name was known).
void OPSFL(int32_t unit, bool known, CChr given, CChr status, CChr kind, bool append, CChr suffix,
           bool offerdef, CChr defname, int32_t reqrecl, int32_t& reclused, Chr name,
           int32_t& namelen, bool essential, bool& ok, Chr err);

// Asks for the full name including its suffix.
void OPFILE(int32_t unit, CChr status, CChr kind, Chr name, bool& ok, Chr err);
// Asks for the name without its suffix; the suffix is appended.
void OPAPPS(int32_t unit, CChr status, CChr kind, CChr suffix, Chr name, bool& ok, Chr err);
// The name is stem followed by suffix; nobody is asked.
void OPFLPS(int32_t unit, CChr status, CChr kind, CChr stem, CChr suffix, Chr name, bool& ok,
            Chr err);
// Asks, offering defname; appends the suffix when told to.
void OPSFOD(int32_t unit, CChr defname, CChr status, CChr kind, bool append, CChr suffix, Chr name,
            bool& ok, Chr err);

}  // namespace qm
