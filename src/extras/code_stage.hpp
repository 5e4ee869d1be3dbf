// The code stage of the extra statements: each routine appends one whole
// action, its action header first, to the EXS file (the file of
// extras/scratch_files.hpp, marked record layout).  Every record begins
// with 4 blanks; c<n> is n characters blank-padded, i4 a 4-byte integer in
// the machine's byte order.
//
//   action header  (6)   "    ", code c2: "st", "ss", "3t", "tr", "dn"
//   "st" set record (74): set number, STNM c12, SZUB, STTP c1, element
//        source c1, STELST c1, element file, element header c4, start
//        integer, end integer, size coefficient, start coefficient, end
//        coefficient, stem c6, construction kind c1 ("c" -100, "u" -110 or
//        -112, "i" -120, "=" -130, "p" -140 when both coefficients carry
//        the code, else blank), first and second operand (the start and
//        end integer, 0 with a blank kind), condition flag 0
//   "ss" subset-kind record (14): subset number, STTP of the small set c1,
//        small set, subset kind c1 ("C", "e", "n"); then one of
//        difference (40 + 4m, kind "C"): big set, removed set, m, the m
//          subset numbers of the chain from the removed set upwards, small-
//          and big-set names c12
//        plain (49, small set of type "n"): subset number, small set, big
//          set, kind c1, element file, element header c4 (kind "n" only,
//          else 0 and blank), small- and big-set names c12
//        intertemporal (41, small set of type "i"): subset number, small
//          set, big set, STELST c1, small- and big-set names c12
//   "tr" transfer record (16): TRHD c4, TRFLN1, TRFLN2
//   "3t" write-kind record (10): "wr", "ds" or "wm" c2, statement group;
//        mapping record (33, "wm" only): WRMAP c1, coefficient, name c12,
//          CSMD, CSMC, long-name length;
//        description record (153 + 4n): ACTP c1 ("s", "c", "S"), CSNO
//          (minus the set for a set write), n, n argument sets, file number
//          (-1 terminal, 0 display), second file number (-2456 for a
//          display without ALL quantifiers), file form c1, header c4, the
//          same header c4, long-name length L, value type c1, work-file
//          flag, memory position, name c12, 0, "y", text order c3,
//          separator c1, 0, " " ("n" for a set), 0, labelling c80;
//        long-name record (4 + L, "wr" and "wm"): the first L characters;
//        argument values (ACTP "c", 8 + 4n): n values (0 for an index, the
//          element number for a fixed element), 0;
//        argument values (ACTP "S", 12 + 12n + 4m): n values, n index sets,
//          n signed map counts (negative for an intertemporal index set), m,
//          the m maps, 0.
//
// A failed write: KQWERR ("E-WRITE ERROR") and the origin lines of the
// routine.  Every other refusal is a disagreement between a checker and
// the code stage: an internal error (banner) unless said otherwise.
#pragma once

#include <cstdint>

#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The "st" action of set n (JVINC5 set tables).
//   eltsrc   element-source code c1 ("f" for a set the WRITE/DISPLAY
//            checker added)
//   elfile, elhd        READ ELEMENTS file and header (0, blank)
//   sizecoef            coefficient after SIZE, 0 when none
//   startcoef, endcoef  coefficients of the first and last intertemporal
//                       element, or a construction code twice
//   startint, endint    offsets, or the two operand sets
//   stem                c6
void ZPCDST(int32_t exsun, int32_t n, CChr eltsrc, int32_t elfile, CChr elhd, int32_t sizecoef,
            int32_t startcoef, int32_t endcoef, int32_t startint, int32_t endint, CChr stem,
            Chr err);

// The "ss" action of subset k (JVINC5 subset and set tables).
//   nssbef   subsets recorded before the statement: the chain of a "C"
//            subset is looked for among them
//   kind     "C", "e" or "n"
//   elfile, elhd  the file and header of the element numbers (kind "n")
//   startcoef, endcoef, startint, endint  the small set's STISCN, STIECN,
//            STISIN, STIEIN
// Refusals, before anything is written: "E-Unexpected SETTP" (not "C" and
// a small set of a type other than "n" and "i"), "E-Expected ELST equal",
// "E-Unexpected STISECN values", assertion "E 1 765" (the small set's
// first operand is not the big set), INCPAR's report for "DSSDEC declared
// locally in ZPCDSS" (a chain above 50), "E-Not subset".
void ZPCDSS(int32_t exsun, int32_t k, int32_t nssbef, CChr kind, int32_t elfile, CChr elhd,
            int32_t startcoef, int32_t endcoef, int32_t startint, int32_t endint, Chr err);

// The "tr" action of transfer t (JVINC5 transfer tables).
void ZPCDTR(int32_t exsun, int32_t t, Chr err);

// The "3t" action of one checked WRITE or DISPLAY statement.
//   group        the statement's group (IGTP)
//   stkind       "wr" or "ds" ("E-Unexpected type")
//   buf, first, last  the statement's token records (kMMREC buffer) and
//                its first and last record
//   info         (80) the labelling information
//   cs, vc       the coefficient and variable tables; the memory position
//                written is the coefficient's CSPS entry
// Reads the JVINC5 file, set and subset tables; for a WRITE to a text file
// in "sso" order raises FLRLS of the file to the line width.  Refusals:
// those of the token walk ("E-Expected begin operator", "E-Expected AR, CS
// or ALL" ...), of the arguments ("E - ZPSCEN check failed", "E-Index not
// active", "E-Expect subset", "E-Unexpected STTP", INCPAR for "MXSSDN"
// above 60 maps), "E-Cannot handle more than 7 arguments", "E-Reads/writes/
// disp of int coeff of at most 2 dim only", "E-WRMAP problem", "E-Expect
// coeff in memory"; all before the first record is written.
void ZPCD3T(int32_t group, int32_t exsun, CChr stkind, const CharArray& buf, int32_t first,
            int32_t last, CChr info, const CoefficientTables& cs, const VariableTables& vc,
            Chr err);

}  // namespace qm
