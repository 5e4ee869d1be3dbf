// SUBSET statements given by element names or element numbers: ZVNISS
// reads one subset record and, in the preliminary step, fills the subset's
// map in JVINC6::SSMP from JVINC5::SSMPST(s) on.  Complements and
// intertemporal subsets are ZVSSC and ZVISS (data/subset_maps.hpp).
//
// The subset record (after an action record of tag *4 and "ss" for the
// model's statements): tag *4, N1, small set, big set, SSTP *1 ("e" by
// names, "n" by numbers, "f" filled by a formula), element file, element
// header *4, small-set name *12, big-set name *12.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Carries out one SUBSET statement.  The record is read at every call, so
// the statement file stays in step; the map is built only while the
// preliminary step is in progress (run_words::PRELST).
//
//   kind     in   (2) "zv": the model's statements (the action record comes
//                 first); "jv": an extra statement (its action and short
//                 records already read by the caller)
//   unit     in   the statement unit
//   SSNO     in   the subset number; the record must hold it
//   DSSMP    in   the length of SSMP
//   SSMP     in/out  the subset maps
//   STNM, SSZ, ELAD, STEL   in  the set tables (JVINC5, JVINC3)
//   MMNFL, AFN  in   the actual-file-name table
//   AFS      in/out  its state table
//   lfno, lfver  in/out  the logical file and version attached to the data
//                 unit; the element file (version `version`) is attached
//                 when it is not
//   version  in   the column of AFN to use
//   dataunit in   the data (read) unit
//   SSMPST   in   the map starts (JVINC5); SSMPST(SSNO) must be positive
//   err      in/out
// Codes: internal errors (banner, origin lines "ZVNISS"): "E-Expected SS",
// "E-Unexpected CALLER", "E-Unexpected N1", "E-Expect SSMPST(SSNO) > 0",
// "E-Unexpected SSTP" (on the Auxiliary Statement file the first, the
// third and the last, a set outside the tables and an element file outside
// the model's files are a damaged file, "E-Damaged file" naming it; an
// element file the Table file gives no file of this run is the two files
// disagreeing); read failures "E--READ ERROR", "E--END OF FILE
// DURING READ"; those of ZVSSEL ("E-Subset declaration not satisfied",
// "E-DIMMAP is too small") and ZVSSEN ("E-Matrix found when vector
// expected", "E-Size mismatch", "E-Value out of range", "E-Values not
// distinct"), passed on.  A map partly written when a check fails stays so.
void ZVNISS(CChr kind, int32_t unit, int32_t SSNO, int32_t DSSMP, Array<int32_t>& SSMP,
            const CharArray& STNM, const Array<int32_t>& SSZ, const Array<int32_t>& ELAD,
            const CharArray& STEL, int32_t MMNFL, const CharArray& AFN, CharArray& AFS,
            int32_t& lfno, int32_t& lfver, int32_t version, int32_t dataunit,
            const Array<int32_t>& SSMPST, Chr err);

}  // namespace qm
