// Subset maps: for each element of a subset, its position in the big set.
// The maps of all subsets lie one after another in JVINC6::SSMP; the map
// of subset s begins at JVINC5::SSMPST(s), so element k of the small set
// is at position SSMP(SSMPST(s) + k - 1) of the big set.
//
//   ZVSSEL  a map from the subset's element names (SUBSET statements of
//           type "e")
//   ZVSSEN  a map read as element numbers at a header (type "n")
//   ZVSSC   the map of a big set less another set (extra statements)
//   ZVISS   the offset of an intertemporal subset (JVINC5::SSIOS)
//
// Set tables are passed as the shared tables are laid out: STNM (*12),
// SSZ, ELAD (position in STEL of a set's first name), STEL (*12, the
// element names of all sets), STIST (first integer of an intertemporal
// set).  Every position read from a file is checked before it is used.
//
// ZVISS and ZVSSC read their subset record from a sequential file of
// marked records (the extra-statement file):
//   ZVISS  tag *4, subset number, small set, big set, type *1, small-set
//          name *12, big-set name *12
//   ZVSSC  tag *4, big set B, removed set A, chain length N, N subset
//          numbers (the chain through which A lies in B, innermost first),
//          new set's name *12, B's name *12
// integers 4 bytes little-endian; for caller code "zv" each is preceded by
// a record of tag *4 and action *2, which must be "ss".  They change the
// tables only when `act` is true: the caller passes true exactly when the
// sets are being built (at the preliminary step of a run that has one,
// else when its own logical says so); otherwise they only read the record.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// A map by element names: entry k = position in the big set of element k
// of the small set (first match, case-blind, trailing blanks ignored).
//
//   small, big     in   set numbers of the subset's set and the big set
//   room           in   room in map (below SSZ(small): "E-DIMMAP is too small")
//   map            out  room entries
//   STEL, STNM, SSZ, ELAD   in   the set tables
// A name not in the big set: the four stop lines (and for a one-element
// set named "S@..." the hint about quoted elements), "E-Subset
// declaration not satisfied".
void ZVSSEL(int32_t small, int32_t big, int32_t room, int32_t* map, const CharArray& STEL,
            const CharArray& STNM, const Array<int32_t>& SSZ, const Array<int32_t>& ELAD,
            Chr err);

// A map read as element numbers at a header of a Header Array file.
//
//   want          in      logical file holding the numbers
//   lfno, lfver   in/out  logical file and version open on the unit; when
//                         they are not (want, version) the file is checked
//                         (ZVCFN) and opened for reading (ZVCOFL)
//   version       in      version index of the file (second index of AFN)
//   MMNFL, AFN, AFS       the actual-name and state tables (JVINC5)
//   unit          in      the read unit
//   header        in      *4
//   expected      in      size of the subset's set
//   bigsize       in      size of the big set
//   room, map     in/out  the map, room entries (numbers kept in file order)
// Codes: "E-Matrix found when vector expected", "E-Size mismatch",
// "E-Value out of range" (outside 1..bigsize), "E-Values not distinct",
// each after its message; errors of the reader or of the opening pass up.
void ZVSSEN(int32_t want, int32_t& lfno, int32_t& lfver, int32_t version, int32_t MMNFL,
            const CharArray& AFN, CharArray& AFS, int32_t unit, CChr header, int32_t expected,
            int32_t bigsize, int32_t room, int32_t* map, Chr err);

// The map of a new set: the big set B less the elements of set A, in
// increasing order, stored from SSMP(SSMPST(subset)) on.
//
//   caller        in   "zv" (an action record "ss" comes first) or "jv"
//   unit          in   the file of the subset records
//   act           in   build the map (see above); else only read
//   subset        in   the subset whose map is built (1..SSMPST.size())
//   SSMPST        in   map starts (JVINC5)
//   newset        in   number of the new set; its size SSZ(newset) is the
//                      map's length (asserted: "E 1 100")
//   nsets         in   number of sets (SSZ entries)
//   SSZ           in   set sizes
//   DSSMP, name   in   room in SSMP and the name it is reported under
//   SSMP          in/out   the maps
// The chain is read into IWORK (KQAIW), given back (KQDIW) on every path
// once taken.  Read failures: "E--END OF FILE DURING READ", "E--READ
// ERROR"; set numbers, chain entries and chained positions outside their
// tables: "E-Damaged subset record".
void ZVSSC(CChr caller, int32_t unit, bool act, int32_t subset, const Array<int32_t>& SSMPST,
           int32_t newset, int32_t nsets, const Array<int32_t>& SSZ, int32_t DSSMP, CChr name,
           Array<int32_t>& SSMP, Chr err);

// The offset of an intertemporal subset: element k of the small set is
// element offset + k of the big set.
//
//   caller, unit, act   as for ZVSSC
//   subset        in   the caller's subset number (the record must hold it:
//                      "E-N1 unexpected value")
//   nsubsets      in   declared number of subsets (SSIOS entries)
//   SSIOS         out  the offset of the subset
//   nsets, SSZ, STIST, ELAD, STEL   in   the set tables
// Type other than "f": offset = STIST(small) - STIST(big), refused ("E-Not
// a subset") when the first or the last element falls outside the big set;
// type "f": the position of the small set's first name among the big
// set's names ("E-Element not found").
void ZVISS(CChr caller, int32_t unit, int32_t subset, int32_t nsubsets, Array<int32_t>& SSIOS,
           int32_t nsets, const Array<int32_t>& SSZ, const Array<int32_t>& STIST,
           const Array<int32_t>& ELAD, const CharArray& STEL, bool act, Chr err);

}  // namespace qm
