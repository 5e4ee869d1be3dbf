// The statement records of the Auxiliary Statement file (and of the
// extra-statement file, which uses the same layouts), and the routines that
// look at a statement's records before the routine that carries the
// statement out reads them.
//
// Every record begins with a tag of four blanks (read, not checked);
// integers are 4-byte little-endian, texts blank-padded bytes; a record may
// hold more than a reader asks for.
//
//   action record     tag, action c2 ("st" "ss" "rd" "wr" "ds" "wm"), group
//                     number (read for READ, WRITE and DISPLAY only)
//   set record        tag, N1, name c12, SZUB0, TYPE c1, SZST c1, ELST c1,
//                     element file, element header c4, start and end
//                     constants, SZCN, ISCN, IECN, ISTEM c6, ISCOMP c1, two
//                     operands, SETCND
//   subset record     tag, N1, small set, big set, SSTP c1, element file,
//                     element header c4, small and big set names c12
//   short subset      tag, subset number, SSTP c1, small set, subset code c1
//   (extra-statement file only, before the subset record)
//   mapping record    tag, kind c1, an integer, name c12, from-set, to-set
//   (only for "wm", before the statement record)
//   statement record  tag, ACTP c1, CSNO, NARG (0..7), NARG set numbers,
//                     FLNO, second file, file kind c1, HEADER c4, second
//                     header c4, LNLEN, CSTP c1, position given, position,
//                     name c12, UPDMOD, a letter, text order c3, a letter,
//                     read number, HASV c1, update position, a text c80
//   then the long-name record (WRITE) and the element records (ACTP "c"
//   and "S"), read by the statement executor.
//
// Failures of all three readers: a read error (a record shorter than its
// fields or NARG outside 0..7 included) prints the unit and the status and
// leaves "E--READ ERROR"; the end of the file leaves "E--END OF FILE
// DURING READ"; a failed step back KQBSP's "E-ERROR backspacing file".
// Either failure names the file (statement_read_failure).
#pragma once

#include <cstdint>
#include <string>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Looks at the records of a READ, WRITE or DISPLAY statement and steps back
// over them (3 records after "wm", else 2): the next record read is the
// action record again.
//
//   unit    in   the statement unit
//   action  out  (2) the action as read ("rd", "wr", "ds", "wm", ...)
//   CSNO    out  the coefficient number
//   ACTP    out  (1) "s" whole sets, "c" elements fixed, "S" subsets
//   UPDMOD  out  nonzero: the statement writes an updated value
//   CSTP    out  (1) "r" real, "i" integer
//   HASV    out  (1) "y": the coefficient has an update array
void ZVR3TI(int32_t unit, Chr action, int32_t& CSNO, Chr ACTP, int32_t& UPDMOD, Chr CSTP,
            Chr HASV, Chr err);

// Looks at the set record of a SET statement and steps back over it.
//
//   kind  in   (2) "zv": the model's statements (the action record is read
//              too and must be "st", else "E-Expected ST" after the banner;
//              2 records stepped back); any other kind ("jv", the extra
//              statements): the set record alone, 1 record stepped back
//   unit  in   the statement unit
//   N1, SZCN, ISCN, IECN  out  the set number, the size, start and end
//              coefficients
void ZVRSTI(CChr kind, int32_t unit, int32_t& N1, int32_t& SZCN, int32_t& ISCN, int32_t& IECN,
            Chr err);

// Reads the short subset record of an extra SUBSET statement; with
// stepback the file is left before it again, else after it.
//
//   SSNO   out  the subset number
//   SSTP   out  (1) "n" by names or numbers, "i" intertemporal
//   SMALL  out  the set number of the subset
//   SSCODE out  (1) "C" for a complement
void ZVRSSI(int32_t unit, bool stepback, int32_t& SSNO, Chr SSTP, int32_t& SMALL, Chr SSCODE,
            Chr err);

// The read failures of the statement readers in their words: status -1 the
// end of the file (and a record cut short by it), any other the read-error
// report; the file named after either ("(This file ends before a record it
// must hold (cut short or damaged): 'name'.)", "... ends inside a record
// ...", "... has a damaged record ..." for a frame or length that does not
// hold, "(The read failed on file 'name'.)" otherwise); origin lines of
// routine.
void statement_read_failure(int32_t unit, int32_t status, CChr routine, Chr err);

// The units of the run's Auxiliary files: ZVOAXF notes each once it is
// open (0: none).  The statement readers read the records of the extra
// statements too, from a file the run wrote itself.
void note_auxiliary_units(int32_t axsun, int32_t axtun);
bool on_auxiliary_statement_file(int32_t unit);

// A statement record that does not hold what it must (a value outside its
// range, a letter of no kind, a record out of step with the model's
// tables).  On the Auxiliary Statement file the file is damaged: "%% The
// Auxiliary Statement file is damaged: <what>." and "(The damaged file is
// 'name'.)", "E-Damaged file".  On the file of the extra statements, which
// the run wrote itself, the fault is the program's own: the internal error
// `code` with the banner.  Origin lines of routine either way.
void bad_statement_record(int32_t unit, const std::string& what, CChr code, CChr routine, Chr err);

// A statement record of the Auxiliary Statement file and the Auxiliary
// Table file that say different things of the model (a set's size bound, a
// coefficient's name): one of the two is damaged.  "%% The Auxiliary files
// do not agree (one of them is damaged): <what>.", both files named,
// "E-Damaged file", origin lines of routine.
void auxiliary_files_disagree(const std::string& what, CChr routine, Chr err);

// "(The Auxiliary Statement file is 'name'.)" and "(The Auxiliary Table
// file is 'name'.)" for those of the two that are open.
void name_auxiliary_files();

}  // namespace qm
