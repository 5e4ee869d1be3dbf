// The TRANSFER checker of extra statements and the header-conflict check
// shared with the WRITE checker.
//
//   xtransfer ( "hdr" | UNREAD | UNWRITTEN ) FROM FILE old-name
//             TO ( FILE new-name | UPDATED FILE ) ;
//
// ZPSTR fills row NUMTR + 1 of the JVINC5 transfer tables (TRHD: the
// header blank-padded, " % r" for UNREAD, " % w" for UNWRITTEN; TRFLN1 the
// source file; TRFLN2 the destination, or minus TRFLN1 for the updated
// version of the source) and counts it only when the statement is sound.
// ZPSWTR refuses a header (or code) put twice on one file.  User faults are
// reported through ZPSSE2/ZPSME2 with the explanation on the terminal and
// in the INF file; they never set the error string.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The two transfer codes of TRHD.
inline constexpr const char* kTransferUnread = " % r";
inline constexpr const char* kTransferUnwritten = " % w";

// One TRANSFER statement, read behind its keyword:
//   eotf    out  1 when the statement text ended before the statement did
//   numfl   in   logical files in use (FLLNAM, FLTYP, FLFM of JVINC5)
//   rd      in   the model's READ statements (NUMRD, RDFN, RDHD)
//   newtr   out  NUMTR after the increment; 0 when the row is not counted
// NUMWR, WRFLN, WRHD and the transfer tables are those of JVINC5.  A row
// NUMTR + 1 beyond MMNTR fails INCPAR ("MMNTR").  Internal faults: "E-
// Unexpected state", "E-Unexpected message state" (banner, "ZPSTR").
void ZPSTR(int32_t& eotf, int32_t numfl, const ReadTables& rd, int32_t& newtr,
           const StmtContext& sc, Chr err);

// The header-conflict check for file f written to:
//   f        in   the logical file, at least 1
//   header   in   (4) a header or one of the codes " % r", " % w"
//   way      in   "w" the new file f itself, "u" the updated version of
//                 the old file f
//   rd       in   the model's READ statements
//   errpos   in   position of the token to report against
//   conflict out  a conflict was reported
// Compared with the writes 1..NUMWR, the transfers 1..NUMTR (the statement
// being checked, for a transfer, is row NUMTR + 1: its source TRFLN1) and,
// for "u", the reads 1..NUMRD.  Headers are compared without regard to
// case, the codes exactly.  Internal faults: "E-Unexpected WRFLNO/WRHEAD"
// (f below 1 or a blank header), "E-Unexpected WRFLTP" (banner, "ZPSWTR").
void ZPSWTR(int32_t f, CChr header, CChr way, const ReadTables& rd, int32_t errpos,
            const StmtContext& sc, bool& conflict, Chr err);

}  // namespace qm
