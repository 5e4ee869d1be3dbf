// The two record layouts of binary files and the conversion between them.
//
// This build writes and reads the marked layout (files/record_layout.hpp).
// The plain layout, written by the other kind of build, is each record as a
// 4-byte little-endian length L, the L data bytes and L again, with no
// marker.  The data bytes are the same in both layouts.
//
// The copier KQTCLF reads a binary file as a stream of bytes, checks its
// layout and, when asked, writes a copy in the other layout record by record.
// The opener of binary files refuses a file of the plain layout (KQLAHTBF,
// run-control position 10) or converts it into a temporary copy in the
// marked layout and opens the copy instead (KQCVBF, position 12).  The copies
// are listed here; each is removed when the unit it is open on is closed
// (CLFILE), and the stop of the run removes those that are left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace KQLAYM {

// The display names of the two layouts, the same in every message.
inline constexpr const char* kNameMarked = "MARKED";
inline constexpr const char* kNamePlain = "PLAIN";

// The copier's read modes (check: the first record's leading field only;
// read: every record) and write modes (blank: no output file).
inline constexpr const char* kCheckMarked = "chm";
inline constexpr const char* kReadMarked = "rdm";
inline constexpr const char* kCheckPlain = "chp";
inline constexpr const char* kReadPlain = "rdp";
inline constexpr const char* kWriteMarked = "wrm";
inline constexpr const char* kWritePlain = "wrp";

// The converted copies of this run that still exist (full names).
inline std::vector<std::string> COPIES;

}  // namespace KQLAYM

// Checks the layout of the binary file `inname` and, for a write mode,
// writes its copy in the other layout under `outname` (a name that must not
// exist yet: an existing file is never replaced).  done: the copier came to
// its normal end; ok: the input has the expected layout (for a check: its
// first record holds exactly 4 bytes, or a marked file holds no record).
// quiet suppresses the messages of failed opens and of a wrong layout.
void KQTCLF(CChr rdmode, CChr inname, CChr wrmode, CChr outname, bool quiet, bool& done,
            bool& ok, Chr err);
// One leading field of the marked layout from the byte stream on unit:
// length := V, extra := n; eof true when the stream had no byte left (or
// ended inside the field); length and extra -1 when nothing was decoded.
void GET_RL(int32_t unit, int32_t& length, int32_t& extra, bool& eof, Chr err);
// value as a length field of the marked layout on unit: action "s" forward
// order (leading field), "e" reverse order (trailing field); extra := n.
void WR_LSE(int32_t unit, CChr action, int32_t value, int32_t& extra, Chr err);
// The layout test of the opener: code := 21 when, under this marked build,
// the existing file `name` is in the plain layout (22 under a plain build
// for a marked file); unchanged otherwise, and when position 10 is "n".
void KQLAHTBF(CChr name, int32_t& code, Chr err);
// Called by the opener for an existing binary file: converted true and
// convname the copy's full name when a converted copy was made (position
// 12), else converted false and convname := name.  convname must be at
// least as long as name.
void KQCVBF(CChr name, bool& converted, Chr convname, Chr err);
// The conversion proper; report asks for the progress note.
void KQLAHCVB(CChr name, bool report, bool& converted, Chr convname, Chr err);
// A logical read from a file: 1 when its lowest-addressed byte is not zero,
// else 0.
void KQCLOG(int32_t& flag);

// The list of converted copies: a copy made; a file closed (its copy is
// removed when it is one; true then); the stop of the run (every copy left
// is removed).
void converted_copy_add(const std::string& name);
bool converted_copy_release(const std::string& name);
void converted_copies_remove();

}  // namespace qm
