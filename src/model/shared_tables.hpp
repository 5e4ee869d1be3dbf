// The shared model tables and their allocators: the element names (module
// JVINC3), the set, logical-file, subset, write, transfer and statement-
// group tables (module JVINC5) and the subset maps (module JVINC6).  The
// Command-file store (module KQCM) is in model/command_store.hpp.
//
// Every array of a module is allocated by exactly one allocator below,
// which also sets the module's allocated sizes (names beginning MM, and D
// for the length of one flat area).  The counts in use (NUM...) belong to
// the routines that fill the tables: ZVRAXS (model/auxiliary_files.hpp)
// sets NUMIG, NUMST, NUMSS, NUMWR and NUMTR from the head blocks of the
// Auxiliary Statement file; no allocator ever changes them.  Arrays are
// indexed from 1, the first index fastest.  Storage has no defined contents
// after allocation except where an initial value is given.
//
// The allocation protocol.  The first argument of ALLEL, ALLST, ALLSS and
// ALLSSM (and of KQALCM) is a one-character action, compared exactly ("P"
// is not "p"):
//
//   "p"  allocate; the arrays must not be allocated yet
//   "d"  free the arrays (they must be allocated; their contents are lost),
//        then allocate them with the new sizes
//   "?"  keep an area allocated with at least the asked length, else renew
//        it (the coefficient memories only)
//   "e"  renew with spare room found by probing (the sparse equation store
//        only)
//
// The steps of an allocator with an action:
//   1. "d": free every array of the allocator (each is attempted); when one
//      was not allocated: KQDERR ("E-Deallocation error"), origin lines.
//   2. an action other than "p" and "d": "E-Unexpected ACTION" after the
//      internal-error banner, origin lines; nothing freed or allocated.
//   3. set the size variables (at least 1 where said below);
//   4. allocate every array; when one is still allocated or the memory is
//      short: KQAERR ("E-Insufficient memory"), origin lines;
//   5. set the initial values.
// An allocator without an action runs steps 3 to 5 only, so that a second
// call while its arrays are allocated fails in step 4.  The origin lines
// name the allocator as a 6-character field ("ALLEL ", "ALLRIG").
//
// Who calls what.  The main program: ALLIG, ALLRIG, ALLST("p"), ALLSS("p"),
// ALLWR, ALLTR, ALLFL in this order once the head blocks are read, each
// with at least 1; ALLSSM("p", 1) at the start of the preliminary step; the
// "d" forms of ALLST, ALLSS, ALLSSM and ALLEL when a Base Coefficient
// Values file holds more.  The element-name reader makes the first ALLEL
// ("p").  The routine that grows shared areas calls ALLEL and ALLSSM with
// "d" after copying their contents out, and copies them back.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The element names of all sets.
namespace JVINC3 {
// STEL(1..MMEL)  character*12: the names of the elements of all sets, set
//                after set; JVINC5::ELAD(s) is where set s begins.  ALLEL.
inline CharArray STEL;
inline int32_t MMEL = 0;  // allocated names, at least 1
}  // namespace JVINC3

namespace JVINC5 {

// --- sets: NUMST in use, MMNST allocated (at least 1); ALLST --------------
// The Auxiliary Table file header of each array filled from it (ZVRXT1) is
// given in brackets; the others are the set builder's.
inline Array<int32_t> SSZ;      // elements of the set; -1 from allocation until known
inline Array<int32_t> SZUB;     // upper bound of the set's size ["SZUB"]
inline Array<int32_t> STIST;    // start index of an intertemporal set built from a stem, else 0
inline Array<int32_t> ELAD;     // position in STEL of the set's first name ["ELAD"]
inline Array<int32_t> STISCN;   // intertemporal start: coefficient number ["STIS"]
inline Array<int32_t> STIECN;   // intertemporal end: coefficient number ["STIE"]
inline Array<int32_t> STISIN;   // intertemporal start: integer ["STSI"]
inline Array<int32_t> STIEIN;   // intertemporal end: integer ["STEI"]
inline CharArray STTP;          // *1 set type code ["STTP"]
inline CharArray STELST;        // *1 element status: "f" fixed, "u" unknown, "k" known ["ELST"]
inline CharArray STNM;          // *12 set name ["STNM"]
inline CharArray STLB;          // *80 set label ["STLB"]
inline CharArray STISTM;        // *6 element stem of an intertemporal set ["STTM"]
inline CharArray STELHD;        // *4 header from which the element names are read ["STEH"]
inline Array<int32_t> STELFN;   // logical file from which the names are read ["STEF"]
inline int32_t NUMST = 0;
inline int32_t MMNST = 0;

// --- logical files: MMNFL allocated (no count in use here); ALLFL ----------
// AFN, AFS and FLNTRU belong to the binding of actual files, FLUDH1 to the
// writers of updated files; ZVRXT1 fills the others.
inline CharArray AFN;           // *512 (MMNFL, 9): up to nine actual names per file
inline CharArray AFS;           // *1 (MMNFL, 9): state of each actual name
inline CharArray FLTYP;         // *3 file type ["FLTP"]
inline CharArray FLFM;          // *1 form, Header Array or text ["FLFM"]
inline CharArray FLUDST;        // *1 "y": data read from it are updated ["FLUS"]
inline CharArray FLSTAT;        // *1 status; "a": the model gives the actual name ["FLST"]
inline CharArray FLSPSP;        // *1 a further code ["FLSP"]
inline CharArray FLLNAM;        // *20 logical name ["FLLN"]
inline CharArray FLANAM;        // *40 actual name given in the model ["FLAN"]
inline CharArray FLTOO;         // *3 a three-letter code ["FLTO"]
inline Array<int32_t> FLRLS;    // an integer used when the file is opened ["FLDR"]
inline Array<int32_t> FLSM;     // 1 where "FLSM" holds "y", else 0
inline CharArray FLUDH1;        // *4 header used when updated files are written
inline Array<int32_t> FLNTRU;   // set to 0 when files are bound; read by generated code
inline int32_t MMNFL = 0;

// --- subsets: NUMSS in use, MMNSS allocated; ALLSS ---------------------------
inline Array<int32_t> SSIOS;    // kept by the subset code; -9653 from allocation
inline Array<int32_t> SSLTSN;   // small set ["SSLS"]
inline Array<int32_t> SSBGSN;   // big set ["SSBS"]
inline Array<int32_t> SSMPST;   // (MMNSS+1) start of each map in SSMP, last one past
                                // the end ["SSMS"]; -9653 in 1..MMNSS from allocation
inline Array<int32_t> SSENFN;   // logical file of the subset's elements ["SSEF"]
inline CharArray SSENHD;        // *4 header of those elements ["SSEH"]
inline int32_t NUMSS = 0;
inline int32_t MMNSS = 0;

// --- writes (ALLWR) and transfers (ALLTR) ------------------------------------
inline Array<int32_t> WRFLN;    // logical file of each WRITE ["WRFN"]
inline CharArray WRHD;          // *4 header written ["WRHD"]
inline Array<int32_t> TRFLN1;   // file a header is transferred from ["TRF1"]
inline Array<int32_t> TRFLN2;   // file it is transferred to ["TRF2"]
inline CharArray TRHD;          // *4 header transferred ["TRHD"]
inline int32_t NUMWR = 0;
inline int32_t NUMTR = 0;
inline int32_t MMNWR = 0;
inline int32_t MMNTR = 0;

// --- statement groups: NUMIG in use, MMNIG allocated (ALLIG); CSRIG (ALLRIG)
inline Array<int32_t> NCSRIG;   // entries of group g in CSRIG ["NCSR"]
inline CharArray IGTP;          // *2 type: "st" "ss" "rd" "fm" "ds" "wr" "zd" ["IGTP"]
inline CharArray DOIG;          // *1 "y": group g runs in the current sweep
inline Array<int32_t> CSRIG;    // (DCSRIG) entries of all groups, group after group ["CSRI"]
inline int32_t NUMIG = 0;
inline int32_t MMNIG = 0;
inline int32_t DCSRIG = 0;

}  // namespace JVINC5

// The subset maps.
namespace JVINC6 {
// SSMP(1..DSSMP)  for each element of each subset its position in the big
//                 set; subset k's map starts at JVINC5::SSMPST(k).  ALLSSM.
inline Array<int32_t> SSMP;
inline int32_t DSSMP = 0;
}  // namespace JVINC6

// The initial value of SSIOS and SSMPST: "not yet set".
inline constexpr int32_t kSubsetUnset = -9653;

// --- the allocators ------------------------------------------------------------
// action: "p" or "d" (see the protocol above); n: the number of entries.
void ALLEL(CChr action, int32_t n, Chr err);   // STEL; MMEL := max(n, 1)
void ALLST(CChr action, int32_t n, Chr err);   // the 15 set arrays; MMNST := max(n, 1); SSZ := -1
void ALLSS(CChr action, int32_t n, Chr err);   // the 6 subset arrays (SSMPST n+1); MMNSS := n;
                                               // SSIOS(1..n), SSMPST(1..n) := -9653
void ALLSSM(CChr action, int32_t n, Chr err);  // SSMP; DSSMP := n
// Without an action: allocate only.
void ALLFL(int32_t n, Chr err);                // the 14 file arrays; MMNFL := n
void ALLWR(int32_t n, Chr err);                // WRFLN, WRHD; MMNWR := n
void ALLTR(int32_t n, Chr err);                // TRFLN1, TRFLN2, TRHD; MMNTR := n
void ALLIG(int32_t n, Chr err);                // NCSRIG, IGTP, DOIG; MMNIG := n
void ALLRIG(int32_t n, Chr err);               // CSRIG; DCSRIG := n

// Frees every table of the three modules and clears their sizes and counts
// (a fresh run state, for tests).
void reset_shared_tables();

}  // namespace qm
