// Reports of failed reads, writes, end-of-file marks, internal writes and
// memory requests.
//
// The routine where the operation failed calls one of these with the unit
// and the status value; the reporter prints the explanation, the platform's
// text for the status (KQTIOS) and the unit's description (KQTUN), and puts
// the error code into the caller's error string.  The caller then writes its
// origin lines (PERETM) and returns: the reporters never do.
//
// A status value is that of the file layer: 0 success, -1 end of file, above
// 0 an error number of the platform (errno) or unitio::kEndInside, a read
// that met the end of the file inside a record.  KQRERR reports the latter
// as the end of the file it is (KQEOFE's report and code, "E--END OF FILE
// DURING READ"), with the unit and the file's name; and a status that only a
// write can have (ENOSPC, EFBIG, EDQUOT: a read's seek or search flushed what
// was written before it, and that failed) as the failed write it is
// (KQWERR's report and code, "E-WRITE ERROR").
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

void KQAERR(int32_t status, Chr err);                 // "E-Insufficient memory"
void KQDERR(int32_t status, Chr err);                 // "E-Deallocation error"
void KQRERR(int32_t unit, int32_t status, Chr err);   // "E-Read error" (see above)
void KQEOFE(int32_t unit, Chr err);                   // "E--END OF FILE DURING READ"
void KQWERR(int32_t unit, int32_t status, Chr err);   // "E-WRITE ERROR"
void KQIWER(int32_t status, Chr err);                 // "E-Internal write error"
void KQEFER(int32_t unit, int32_t status, Chr err);   // "E-ENDFILE error" unless fatal already
// The line that names a file whose record is not as written (its length
// fields, marker or contents), before the file's name.
inline constexpr const char* kDamagedRecord =
    "This file has a damaged record (its length or contents are not as written):";
// The platform's own text for a status value, as a block of lines on the
// terminal; nothing when the platform has no text for it.
void KQTIOS(int32_t status);
// "  [Unit is DESCRI]" on the terminal; nothing for a blank description or
// a unit that is not in the pool.
void KQTUN(int32_t unit);
// "(The file is '<name>'.)" on the terminal for the file on a unit whose
// read or write failed (the unit number alone does not tell the modeller
// which file it was); nothing for a unit not connected.  Its lines are
// written unchecked, so it serves the report of a failed log write too.
void name_file_of(int32_t unit);

// The report of an allocation the system refused, where its std::bad_alloc
// is caught: the reserve of memory given back (memory::release_reserve),
// then KQAERR's lines and code; when the lines themselves cannot be built,
// a fixed text on the second console stream instead, written without
// allocating, and the code "E-Insufficient memory" all the same.
void refused_memory(Chr err);
// The end of a run that was refused memory even for its error exit (or
// before it could take one): the terminal's buffered lines, the fixed text
// and the end of the run on the second console stream, exit status 1.
[[noreturn]] void refused_memory_stop();
// std::terminate with no exception (one that could not be made for want of
// memory) or with a std::bad_alloc ends with refused_memory_stop, not with
// an abort; any other goes to the handler there was.  Set once, before the
// program's other static tables are made (io_failures.cpp), in every
// program that links this file; a second call does nothing.
void end_refused_memory_quietly();

// The platform's text for a status value into text (blank when there is
// none): strerror's text for an error number, "End of file" for -1.
void io_status_text(int32_t status, Chr text);

}  // namespace qm
