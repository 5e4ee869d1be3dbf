// ZVTRHD: one transfer action of the extra statements ("xtransfer * from
// file * to updated|file * ;"): copies one header, all "unread" headers
// (" % r") or all "unwritten" headers (" % w", new files only) from an old
// Header Array data file into its updated version or into a new file.
//
// Action record (one unformatted record of the action file): 4 characters
// (not used), TRHEAD (4), FLN1 (int32, the file copied from), FLN2 (int32: a
// new file, or -FLN1 for the updated version of FLN1).  With the kind tag
// "zv" a record of 4 characters and the action code "tr" comes first.
#pragma once

#include <cstdint>

#include "data/data_units.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The model's statements that decide the unread and unwritten headers: for
// each list, the count in use, the headers (4 characters) and logical files.
struct TransferStatements {
  int32_t NRD = 0;                     // data reads
  const CharArray* RDHD = nullptr;     // (1..NRD) headers
  Arr<const int32_t> RDFL;             // (1..NRD) files read from
  int32_t NWR = 0;                     // write statements
  const CharArray* WRHD = nullptr;
  Arr<const int32_t> WRFL;             // files written to
  int32_t NTR = 0;                     // the model's transfer statements
  const CharArray* TRHD = nullptr;
  Arr<const int32_t> TRFR, TRTO;       // from-files and to-files (-f: the updated f)
  int32_t NST = 0;                     // sets whose element names are read
  const CharArray* STHD = nullptr;     // element-name headers (blank: none)
  Arr<const int32_t> STFL;
  int32_t NSS = 0;                     // subsets whose element names are read
  const CharArray* SSHD = nullptr;
  Arr<const int32_t> SSFL;
};

// The logical files.
struct TransferFiles {
  int32_t MMNFL = 0;                   // rows of the version table
  const CharArray* AFN = nullptr;      // (MMNFL, 9) actual names, 512 characters
  CharArray* AFS = nullptr;            // (MMNFL, 9) version states
  const CharArray* FLNAME = nullptr;   // (1..) logical file names (messages)
  const CharArray* FLFM = nullptr;     // (1..) "h" Header Array file
  const CharArray* FLTYP = nullptr;    // (1..) "old" or "new"
  int32_t rdcol = 1;                   // version read from
  int32_t updcol = 2;                  // version of the updated files
  int32_t newcol = 1;                  // version of new files
};

// ZVTRHD.
//
//   kind       in   "zv" (reads the action code record first) or "jv"
//   actunit    in   the action file
//   newflag    in   transfers to new files are done now
//   updflag    in   transfers to updated files are done now
//   firststep  in   the first step of the first pass of the first subinterval
//   report     in   print the "Transferring ..." line
//   accnext    in   approximate run of a simulation with complementarities
//                   with an accurate run to follow (nothing is done)
//   du         in/out the data units and the files open on them
//   fl         in/out the logical files
//   nupd       in/out (1..) arrays copied into the updated version of each file
//   st         in   the model's reads, writes, transfers, element-name reads
// Internal errors (banner): "E-Expected TR", "E-FLN1 problem", "E-FLN2
// problem", "E-FLFM(FLN1) problem", "E-FLFM(FLN2) problem", "E-FLTYP(FLN2)
// problem", "E-FLTYP(FLN1) problem", "E-TRHEAD is blank"; "E-ENDSEQ failed".
void ZVTRHD(CChr kind, int32_t actunit, bool newflag, bool updflag, bool firststep, bool report,
            bool accnext, DataUnits& du, TransferFiles& fl, Arr<int32_t> nupd,
            const TransferStatements& st, Chr err);

}  // namespace qm
