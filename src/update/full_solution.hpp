// The full solution of a solution column, and its spread into the results
// array.
//
// Layouts (all positions 1-based, values 4-byte reals):
//   packed   the components of a group of variables, variable after
//            variable in number order, each variable's components
//            column-major at the current set sizes SSZ.  FULSLN and ZVFSSB
//            build it for the condensed variables (status "c"); the gather
//            after the backsolve and the extrapolation use the reported
//            variables ("c" and "b").
//   bounded  SIMRES: one block per variable of status "c", "b" or "B", in
//            number order, of the room of the upper bounds SZUB of its
//            argument sets (the product of their SZUB), the component
//            (i1, ..., in) at its column-major position in a box of extents
//            SZUB.  The copies between the variable arrays and SIMRES use
//            the same block size (one rule for both).
//
// Solution column 1 is the total; column t+1 the contribution of subtotal
// t.  The variables' argument description is the Auxiliary Table file's:
// status letter (VCST), argument count (VNIN) and the argument set numbers
// of all variables one after another (VSTN).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// FULSLN: the full vector of the total column.
//
//   nvar     in   number of condensed variables
//   ncomp    in   (1..nvar) components of each
//   nend     in   (1..nvar) endogenous count: ncomp = all, 1..ncomp-1 that
//                 many entries of endlst, 0 none
//   nexo     in   (1..nvar) exogenous count, the same way over exlst
//   nshk     in   (1..nvar) shocked count, the same way over shlst
//   endlst, exlst, shlst
//            in   component numbers (within their variable, increasing),
//                 consumed in variable order
//   shock    in   one value per shocked component, in packed order
//   stepsol  in   the step solution of the column, one value per
//                 endogenous component, in packed order
//   fulsol   out  the packed vector: endogenous from stepsol, exogenous 0,
//                 shocked from shock (a component both exogenous and
//                 shocked ends with its shock); components named by no count
//                 keep what they held
// Cannot fail; the caller guarantees the lists and shocks the counts ask.
void FULSLN(int32_t nvar, Arr<const int32_t> ncomp, Arr<const int32_t> nend,
            Arr<const int32_t> nexo, Arr<const int32_t> nshk, Arr<const int32_t> endlst,
            Arr<const int32_t> exlst, Arr<const int32_t> shlst, Arr<const float> shock,
            Arr<const float> stepsol, Arr<float> fulsol);

// ZVFSSB: the full vector of solution column k (2 .. NSUBTO+1), the
// contribution of subtotal k-1.
//
//   tshock   in   number of shocked components of the run
//   shock    in   (1..tshock) their shock values, in packed order
//   nrows    in   rows of the condensed system (its endogenous components)
//   stepsol  in   the step solution of column k
//   ncols    in   components of the condensed system
//   fulsol   out  (1..ncols) cleared, then: "n" the next stepsol value,
//                 "s" shocked in subtotal k-1 its own shock, else 0
//   k        in   the column
//   shenv    in   (1..MMNCOL, 0..MMSBT) slice 0 "n", "x" or "s" for the
//                 run, slice t "s" where the shock is in subtotal t
// Errors: "E 1 360" endogenous count != nrows, "E 2 360" shocked count !=
// tshock (assertions), both checked before any value is taken.
void ZVFSSB(int32_t tshock, Arr<const float> shock, int32_t nrows, Arr<const float> stepsol,
            int32_t ncols, Arr<float> fulsol, int32_t k, Arr<const char> shenv, Chr err);

// ZVSPDV: spreads a packed vector into SIMRES.
//
//   action   in   "c": the "c" variables (fulsol holds the condensed
//                 variables); "b": the "c" and "b" variables (fulsol holds
//                 the reported variables)
//   numst    in   number of sets
//   ssz      in   (1..numst) current sizes
//   szub     in   (1..numst) upper bounds of the sizes
//   nvar     in   number of model variables
//   status   in   (1..nvar) status letters
//   nargs    in   (1..nvar) argument counts
//   argsets  in   argument set numbers, in variable order
//   fulsol   in   the packed vector
//   simres   in/out  the bounded layout; blocks of variables not taking
//                 part, and positions no current element reaches, unchanged
// Errors: another action "E-Unexpected ACTION" (banner); a failure of
// ZVSPD1 (SIMRES then partly written).
void ZVSPDV(CChr action, int32_t numst, Arr<const int32_t> ssz, Arr<const int32_t> szub,
            int32_t nvar, Arr<const char> status, Arr<const int32_t> nargs,
            Arr<const int32_t> argsets, Arr<const float> fulsol, Arr<float> simres, Chr err);

// ZVSPD1: one variable whose packed and bounded layouts differ.
//
//   n        in   number of arguments (at most 7, else "E-Not implemented")
//   argsets, argpos
//            in   the variable's sets are argsets(argpos+1 .. argpos+n)
//   ssz, szub in  current sizes and upper bounds of the sets
//   fulsol, fulpos
//            in   the values are fulsol(fulpos+1 ...), first argument fastest
//   simres, simpos
//            out  the block begins after simres(simpos)
void ZVSPD1(int32_t n, Arr<const int32_t> argsets, int32_t argpos, Arr<const int32_t> ssz,
            Arr<const int32_t> szub, Arr<const float> fulsol, int32_t fulpos, Arr<float> simres,
            int32_t simpos, Chr err);

}  // namespace qm
