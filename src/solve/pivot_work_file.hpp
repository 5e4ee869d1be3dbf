// The records of the pivot work file (suffix codeword "pwk", unit
// description "PWKUN") and of the old-LHS check file "zvxxx.olh".
//
// Three kinds of record: a header record of 4 characters ("LH1 ", "PIV1",
// "LH2 ", "PIV2" open sections; "MA48", "MA28" name the family of the pivot
// data that follow), a count record (4 blanks and one 4-byte integer) and
// the blocked arrays of files/blocked_records.hpp with blank tags.
//
// MA48 family, pivot reuse on, in file order: "LH1 ", rows (NZ) and column
// pointers (N) of the LHS analysed at step 1, "PIV1", "MA48", the row array
// as the factorisation left it (NF), the entry map (NZ), KEEP (6N+2+3NB),
// [factor values (NF), [RSCAL, CSCAL]], "LH2 ", then the same for the
// latest fresh analysis of a later step under "LH2 " and "PIV2".  MA28
// family: "PIV1", "MA28", count LUPOS(1), columns (LUPOS(2)), IKEEP (5N),
// [values, [scale factors], [kept LHS copy]], "PIV2", "MA28" ...
//
// Invariants:
//  1. A section is rewritten by positioning just after its header (or by
//     rewinding, for the first record of the file) and writing onward; the
//     record layer cuts the file at every write, so no section written
//     before survives behind the new one and a header search can only find
//     sections that belong to the current run of writes.
//  2. Readers find a section by its header (POSFIL) and check every count
//     and index they read against the arrays it fills before use.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::pwk {

// Values per record of the blocked integer and real arrays ("mmrli",
// "mmrlr").
inline constexpr int32_t kRecordLimit = 8000;

// Writes a header record; a failed write: KQWERR and the origin lines of who.
void write_header(int32_t unit, CChr header, CChr who, Chr err);
// Writes a count record.
void write_count(int32_t unit, int32_t value, CChr who, Chr err);
// Reads a count record ("E--END OF FILE DURING READ", "E--READ ERROR").
void read_count(int32_t unit, int32_t& value, CChr who, Chr err);
// Reads the family record and checks it against expected ("MA48": "E-THEAD
// should be MA48" with the banner; "MA28": the assertion "E 1 928").  End of
// file and read errors print the lines naming "PWKUN".
void read_family(int32_t unit, CChr expected, CChr who, Chr err);
// A section read back whose counts or indices do not fit: a line naming
// the section and "E--READ ERROR".
void damaged_section(CChr header, CChr who, Chr err);
// Rewinds and positions just after the header record (POSFIL).
void position_after(int32_t unit, CChr header, CChr who, Chr err);

// Writes the MA48 pivot data at the current position: "MA48", EQROW(1..NF),
// EQCOL(1..NZ) and KEEP(1..6N+2+3NB) (NF: the positions of the row array in
// use, the factors' included after a factorisation).  NB = KEEP(6N+5)
// beyond N: "E-NBLOCK problem" (banner).
void write_ma48_pivots(int32_t unit, int32_t N, int32_t NF, int32_t NZ, Arr<int32_t> EQROW,
                       Arr<int32_t> EQCOL, Arr<int32_t> KEEP, CChr who, Chr err);

// The optional parts of a pivot section: the factor values (step 1 of
// pass 1 with automatic accuracy on, in a subinterval not being redone) and
// the scale factors RSCAL, CSCAL (N each, when the equations are scaled).
struct SectionExtras {
  bool values = false;
  bool scaled = false;
  Arr<float> RSCAL, CSCAL;
};

// The MA48 pivot section after a factorisation, at the current position:
// write_ma48_pivots, then EQCOEF(1..NF) and the scale factors as asked.
void write_ma48_section(int32_t unit, int32_t N, int32_t NF, int32_t NZ, Arr<float> EQCOEF,
                        Arr<int32_t> EQROW, Arr<int32_t> EQCOL, Arr<int32_t> KEEP,
                        const SectionExtras& x, CChr who, Chr err);
// Reads back the MA48 pivot section after `header`: "MA48" ("E-THEAD should
// be MA48"), the row array (NF out), the entry map (NZ values, "E 1 843"),
// KEEP (fewer than 6N + 5 values "E-N1 problem"; NB outside 1..N
// "E-NBLOCK problem"; length 6N + 2 + 3 NB "E 1 844") and, as asked, the
// factor values (NF, "E 1 845") and the scale factors (N each, "E 1 846").
void read_ma48_section(int32_t unit, CChr header, int32_t N, int32_t NZ, Arr<float> EQCOEF,
                       Arr<int32_t> EQROW, Arr<int32_t> EQCOL, Arr<int32_t> KEEP,
                       const SectionExtras& x, int32_t& NF, CChr who, Chr err);

// The MA28 pivot section at the current position: "MA28", LUPOS(1), the
// columns EQCOL(1..LUPOS(2)), IKEEP (5N), then as asked the factor values
// and the scale factors, and (K > 0) the count K with the LHS copy kept at
// the top of the arrays: EQCOEF and EQCOL from MMNZ1 - K + 1, EQROW from
// MMNZ - K + 1.
void write_ma28_section(int32_t unit, int32_t N, Arr<int32_t> LUPOS, Arr<float> EQCOEF,
                        Arr<int32_t> EQCOL, Arr<int32_t> EQROW, Arr<int32_t> IKEEP,
                        const SectionExtras& x, int32_t K, CChr who, Chr err);
// Reads it back after `header` (K out: the copy's count when copy is true);
// LUPOS outside 1 <= LUPOS(1) <= LUPOS(2) <= MMNZ1, or a copy that does not
// fit above the factors: "E--READ ERROR".
void read_ma28_section(int32_t unit, CChr header, int32_t N, Arr<int32_t> LUPOS, Arr<float> EQCOEF,
                       Arr<int32_t> EQCOL, Arr<int32_t> EQROW, Arr<int32_t> IKEEP,
                       const SectionExtras& x, bool copy, int32_t& K, CChr who, Chr err);

}  // namespace qm::pwk
