// The readers of the Auxiliary Table file: every model table, each array
// found by its 4-character header and read at exactly the size the head
// blocks of the Auxiliary Statement file (AxsHead) give.
//
//   ZVRXT1  the statement groups and the tables of coefficients, sets,
//           subsets, files, READs, transfers and writes
//   ZVRXT2  the tables of variables, equations and complementarities
//
// Destinations: the shared tables of JVINC5 (allocated before, with room
// for at least the counts; model/shared_tables.hpp), JVCOMP::CPINT and
// CPCHAR, and the main program's fixed tables (model/fixed_tables.hpp),
// whose counts in use the readers set from the head blocks.
//
// Besides the readers' own checks (header missing: "There is no header
// ... on the file."; wrong type, size or string length; too little room)
// every value later code indexes with is checked where it is read, and a
// violation is "E-Damaged Auxiliary Table file" naming the header:
//   - NCSR, CNIN, VNIN, ENIN, NCSV: not negative (CNIN, VNIN, ENIN at most
//     7) and adding up to the length of CSRI, CSTN, VSTN, ESTN, CSMV;
//   - set numbers (CSTN, VSTN, ESTN, SSLS, SSBS) in 1..NUMST;
//   - file numbers in 0..NUMFL (STEF, SSEF), -1..NUMFL (RDFN, WRFN: -1 the
//     terminal), -NUMFL..NUMFL (TRF1, TRF2: negative the updated version);
//   - CSRI entries coefficient numbers 1..NUMCS or the markers -1, -100;
//     each "rd" group has a first entry that is a coefficient, and there
//     are at most 34 such groups (the read-coefficient list);
//   - coefficient numbers of CSMV and VCLV (0: none) in 0..NUMCS;
//   - TPCR and NUCS in 0..NUMCS (TPCR: at most the one string of CSRT);
//   - the letters later code dispatches on: CSTP "r" or "i", STTP "n" or
//     "i", FLTP "old", "new" or "wuv" (FLSM and FLUS: "y", anything else
//     "no");
//   - CSTN and VSTN the sets the program declares each coefficient and
//     variable with, SSLS and SSBS the sets of each subset (the
//     catalogue): the storage and the statements' records follow them.
// Each refusal names the file: "(The damaged file is 'name'.)" after the
// message of a damaged array, "(The file refused is 'name'.)" after a
// reader's own.
// The counts of the head blocks must fit the fixed tables (137
// coefficients, 254 CSTN entries, 34 READs, 119 variables, 192 VSTN
// entries, 97 equations, 147 ESTN entries, 234 CSMV entries); a larger
// count is refused by the array readers for lack of room.
//
// The echo of Header Array reads is off inside each routine and restored
// at its end (not after a failure).  Neither routine changes a count of
// the shared modules.
#pragma once

#include <cstdint>

#include "model/auxiliary_files.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

//   axtun     in   unit of the Auxiliary Table file
//   kind      in   program kind tag, "zv"
//   axtstamp  out  (40) the Table file's stamp, array "DTXT"
//   head      in   the head blocks (counts of coefficients, sets, subsets,
//                  files, READs, writes, transfers, groups; CSRI and CSTN
//                  lengths)
//   t         out  t.cs and t.rd filled, their counts set; also the JVINC5
//                  set, subset, file, READ-independent write and transfer
//                  tables and IGTP, NCSRIG, CSRIG
// "CSOW" other than "y"/"n": "E-Unexpected CSOW" after the banner.
void ZVRXT1(int32_t axtun, CChr kind, Chr axtstamp, const AxsHead& head, ModelTables& t, Chr err);

//   doeq      in   the equations flag: read the variable and equation
//                  tables (else only "VCDM", "VCWS", "CPIN", "CPCH")
//   dosim     in   the multi-step flag: read "CVTP" and "BVTP"
//   t         out  t.vc and t.eq filled, their counts set; JVCOMP::CPINT
//                  and CPCHAR (NUMCP columns and strings)
void ZVRXT2(int32_t axtun, CChr kind, bool doeq, bool dosim, const AxsHead& head, ModelTables& t,
            Chr err);

}  // namespace qm
