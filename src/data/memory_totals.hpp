// The room the coefficients, their update values and the simulation
// results take once the set sizes are known, the first Data Work record of
// every coefficient whose values go to the Data Work file, and the sizes
// of the buffers used when coefficients are read.  All totals are counted
// in values.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The number of Data Work records of coefficient `coef`: one for its
// dimensions and one per piece, a piece holding whole leading arguments
// and part of the next within KQBNF1 "mmrdr" - 20 (180) values; 2 when the
// whole coefficient fits.
//
//   coef          in   coefficient number, 1..declared
//   declared      in   declared count of coefficients
//   counts        in   argument count per coefficient
//   starts        in   position in list of each coefficient's first set
//   listlen, list in   the argument-set list
//   nsets, SSZ    in   the current set sizes
// A coefficient number, list position or set number outside its table is
// the assertion "E 1 110", "E 1 120" or "E 1 130"; the result is then 0.
int32_t ZVCSMR(int32_t coef, int32_t declared, const Array<int32_t>& counts,
               const Array<int32_t>& starts, int32_t listlen, const Array<int32_t>& list,
               int32_t nsets, const Array<int32_t>& SSZ, Chr err);

// The coefficient tables that ZVAPR3 reads (dwork is changed).
struct CoefficientPlanTables {
  int32_t declared;                  // declared count of coefficients
  int32_t n;                         // coefficients in use
  const Array<int32_t>& counts;      // argument count per coefficient
  const Array<int32_t>& starts;      // position in list of its first set
  const CharArray& type;             // *1 "r" real, "i" integer
  Array<int32_t>& dwork;             // Data Work entry: non-zero when kept
                                     // there; becomes its first record
  const Array<int32_t>& memflag;     // positive: takes room in memory
  int32_t listlen;                   // argument-set list
  const Array<int32_t>& list;
};

// The variable tables that ZVAPR3 reads.
struct VariablePlanTables {
  int32_t declared;
  int32_t n;
  const Array<int32_t>& counts;
  const Array<int32_t>& starts;
  const CharArray& status;           // *1 "c", "b", "B" take room in the results
  int32_t listlen;
  const Array<int32_t>& list;
};

// The READ statements whose coefficients need a read buffer.
struct ReadPlanTables {
  int32_t declared;
  int32_t n;
  const Array<int32_t>& coef;        // coefficient read, per READ
  const Array<int32_t>& file;        // logical file, 0 or less none
  int32_t nfiles;
  const CharArray& buffered;         // *1 per file: "y" its reads need a buffer
};

// What ZVAPR3 works out.  The totals are set whenever the work logical is
// true; the rest only on the paths described at ZVAPR3.
struct MemoryPlan {
  int32_t TPRCM = 0;   // real coefficients in memory
  int32_t TPICM = 0;   // integer coefficients in memory
  int32_t TPUCM = 0;   // update values (coefficients with a Data Work entry)
  int32_t XSMRES = 0;  // simulation results (variables "c", "b", "B")
  int32_t TMEM = 0;    // the sum of the four
  int32_t NCB = 0;     // results of the variables of status "c" or "b"
  int32_t NB = 0;      // the start value plus the sizes of status "b"
  int32_t RDBUF = 1;   // real read buffer: 3 * the largest real coefficient read
  int32_t IDBUF = 1;   // integer read buffer: 2 * the largest integer one
  int32_t MAXUD = 0;   // largest update size
};

// Plans the coefficient memory after the preliminary step.
//
//   kind      in   program kind tag ("zv")
//   planned   out  true once the Data Work records are assigned
//   assign    in   assign records and result counts (the main program's
//                  logical); false: only the totals
//   c, v, r   in   the tables above (c.dwork in/out)
//   nsets, SSZ in  current set sizes
//   work      in   false: nothing at all is done
//   buffers   in   size the read buffers
//   shared    in   update values share one area: TPUCM is the largest
//                  update size instead of the sum
//   bstart    in   start value of the backsolved-results count
//   plan      out  the totals, counts and buffer sizes
//   DEBG      in   the debug options (option 97 prints the totals)
//   err       in/out
// With a report file in use the five totals go to it, one per line.
// Codes: a type other than "r"/"i" "E-Unexpected CSTP" (internal); a total
// beyond the 4-byte integers "E-Memory total too large"; the update counts
// disagreeing, the assertion "E 1 110"; a coefficient or file number of a
// READ outside its table, "E 1 140" / "E 1 150".
void ZVAPR3(CChr kind, bool& planned, bool assign, const CoefficientPlanTables& c,
            const VariablePlanTables& v, int32_t nsets, const Array<int32_t>& SSZ,
            const ReadPlanTables& r, bool work, bool buffers, bool shared, int32_t bstart,
            MemoryPlan& plan, Arr<int32_t> DEBG, Chr err);

}  // namespace qm
