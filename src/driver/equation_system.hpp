// SSEQB: the organisation and solve of the linear system of a pass.  It
// takes the entries the equation groups left in the sparse equation store
// (module ZVMNZ), makes the store whole (ZVCMNZ), writes the Equations file
// in the first pass of an equations-only run or of a simulation with a new
// Equations file (writes_equations_file), sorts that pass as the writing
// does when it is assembled again with a larger store
// (redoes_equations_file_pass), or sorts the entries by column (MC20A) when
// the solve does not sort them itself, reports the Newton correction terms
// of a run without simulation, and calls the solve.  It keeps nothing
// between calls.
//
// The parts that need the model's whole argument list are the caller's
// (EquationSystemParts): the Equations-file writers (WRSTS, WRSTEL, ZVWCVA
// "c", ZVWCEI, WRSSMP, ZVOREQ "a", WRVCTP, in that order) and the sort of a
// redone writing pass, the Newton-term report (ZVRELE), the solve (ZVSIM, with its three work arrays allocated
// and released around the call) and the solution echo to the XAC file
// (ZVESL).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

struct EquationSystemParts {
  virtual ~EquationSystemParts() = default;
  virtual void write_equations_file(Chr err) = 0;
  // The store sorted as write_equations_file sorts it, with COLPTR over
  // every column, and nothing written.
  virtual void sort_as_equations_file(Chr err) = 0;
  virtual void newton_terms(Chr err) = 0;
  // Sets MMNZSM, SNGMOD, LHSSNG (and the run plan of the singular-system
  // fallback) as the solve describes.
  virtual void solve(Chr err) = 0;
  virtual void echo_solution(Chr err) = 0;
};

// | field | meaning |
// |---|---|
// | NUMVC, VCNM, VCSIZE, VCST | the model's variables: names (15), sizes, status letters |
// | NCVC, CVNM, CVSIZE | out: the condensed variables (status "c"); NCVC the expected count |
// | NBVC, BVNM, BVSIZE | out: the reported variables ("c" or "b"); NBVC the expected count |
// | NROW, NCOL | rows and columns of the linear system |
// | RDFORM | the equations of this pass were computed in it (false: taken over) |
// | DOSIM, EQONLY, NEWTON | the run simulates; builds equations only; Newton corrections |
// | SLVSRT | the solve sorts the entries itself |
// | CPUREP, CLSTOP, XACOPN, CPRDST | CPU report; the closure ends the run; XAC file open; step redone |
// | NEWEQF | a simulation with a new Equations file still to be written |
// | EQWRIT | a simulation whose new Equations file this run has written |
// | KSINTA, KSTEPA, MMNZAN | subinterval start, pass, allocation number of the store |
// | MMNZ0, MMNZ10 | the store's start sizes ("start with MMNZ", "start with MMNZ1"; 1: not given) |
// | MMNZSM | out: set by the solve when the store was too small |
// | XACWRT | out: set after the solution echo |
// | E2KUN, DEBG | the spill file; the debug options (1..200) |
// | COLPTR | (NCOL+1) out: the column starts after the sort |
struct EquationSystemArgs {
  int32_t NUMVC = 0;
  const CharArray* VCNM = nullptr;
  Arr<int32_t> VCSIZE;
  const CharArray* VCST = nullptr;
  int32_t NCVC = 0;
  CharArray* CVNM = nullptr;
  Arr<int32_t> CVSIZE;
  int32_t NBVC = 0;
  CharArray* BVNM = nullptr;
  Arr<int32_t> BVSIZE;
  int32_t NROW = 0, NCOL = 0;
  bool RDFORM = true, DOSIM = true, EQONLY = false, NEWTON = false, SLVSRT = true;
  bool CPUREP = false, CLSTOP = false, XACOPN = false, CPRDST = false;
  bool NEWEQF = false, EQWRIT = false;
  int32_t KSINTA = 1, KSTEPA = 1, MMNZAN = 1;
  int32_t MMNZ0 = 0, MMNZ10 = 0;
  bool* MMNZSM = nullptr;
  bool* XACWRT = nullptr;
  int32_t E2KUN = 0;
  Arr<int32_t> DEBG;
  Arr<int32_t> COLPTR;
};

// Whether the pass writes the Equations file: the first pass of the first
// subinterval start, with the store of its first allocation, not redone
// for a complementarity state change, in a run that builds equations
// without simulating (EQONLY) or in a simulation whose new Equations file
// is still to be written (NEWEQF).  In a simulation that pass is assembled
// with every column of the condensed system, as the file holds it, and the
// solve reduces it to the endogenous columns.
inline bool writes_equations_file(bool EQONLY, bool NEWEQF, int32_t KSINTA, int32_t KSTEPA,
                                  int32_t MMNZAN, bool CPRDST) {
  return KSINTA == 1 && (EQONLY || NEWEQF) && KSTEPA == 1 && MMNZAN == 1 && !CPRDST;
}

// Whether the pass is the one that wrote the simulation's new Equations
// file (EQWRIT), assembled again because the store ran short (MMNZAN > 1):
// it is assembled with every column, sorted and solved as the writing
// attempt was, without writing the file again, so that its results are
// those of a start with a store large enough and of a start from the file.
inline bool redoes_equations_file_pass(bool EQWRIT, int32_t KSINTA, int32_t KSTEPA,
                                       int32_t MMNZAN, bool CPRDST) {
  return KSINTA == 1 && EQWRIT && KSTEPA == 1 && MMNZAN > 1 && !CPRDST;
}

// SSEQB: blank err on success; the store, COLPTR, the two variable lists
// and the words the solve sets are its results.  Errors: "E-MMNZ1 less
// than MMNZ" before anything else; those of the callees, with "SSEQB" in
// the trace-back.
void SSEQB(EquationSystemArgs& a, EquationSystemParts& parts, Chr err);

}  // namespace qm
