// Component lists and letter vectors: the two forms in which every choice of
// variable components (exogenous, endogenous, shocked, summed, retained) is
// kept.
//
// Variables are numbered 1 to NVAR in model order; variable i has NCOMP(i)
// components (0 or more), numbered from 1 with the first argument fastest.
//
// Component list:
//   COUNTS(1..NVAR)  components chosen of variable i, 0 to NCOMP(i)
//   T                entries in use in LIST
//   LIST(1..T)       component numbers of the partly chosen variables
//                    (0 < COUNTS(i) < NCOMP(i)), variable after variable in
//                    increasing variable number, each variable's COUNTS(i)
//                    entries strictly increasing within 1..NCOMP(i)
// A variable chosen whole (COUNTS(i) = NCOMP(i)) or not at all (0) has no
// entries, so T is the sum of the counts of the partly chosen variables.
// The run's shared lists (EXLST, ENDLST, SHLST, CNDLST, SLXLST, SBLIST of
// JVINC5) all have this layout and the capacity MMLIST; the count arrays
// belong to the callers.
//
// Letter vector: one 1-character letter per component, the components of
// the NVAR variables at consecutive positions from START (variable i from
// START + NCOMP(1) + ... + NCOMP(i-1)).  Letters "x" exogenous and "n"
// endogenous for a closure; "y" chosen and "n" not chosen for a choice.
// A letter vector is a CharArray of 1-character elements.
//
// Arrays are views indexed from 1; a view must hold at least the declared
// length passed with it (a shorter one is a fault of the caller and aborts
// in the checked build).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// SSLTC: component list to letter vector.  Positions START .. START+NUM-1
// get the other letter, then each chosen component the chosen letter.
//
//   chosen, other  the two letters (1 character each)
//   COUNTS, LIST   the component list (LIST's view bounds its entries)
//   NCOMP          the variables' sizes
//   NUM            positions to fill (the total size of the NVAR variables)
//   NVAR           number of variables
//   mmvar          declared length of COUNTS and NCOMP
//   mmlet          declared length of the letter vector
//   START          first position of variable 1
//   letters        the letter vector (out)
// Errors: START + NUM - 1 beyond mmlet (or START below 1 with positions
// to fill), the assertion "E 1 110"; a component beyond mmlet, "E 1 120";
// a list entry outside 1..NCOMP(i), or more entries than LIST holds,
// "E-Component number out of range" (banner): nothing is written outside
// the vector.
void SSLTC(CChr chosen, CChr other, Arr<const int32_t> COUNTS, Arr<const int32_t> LIST,
           Arr<const int32_t> NCOMP, int32_t NUM, int32_t NVAR, int32_t mmvar, int32_t mmlet,
           int32_t START, CharArray& letters, Chr err);

// SSCTL: letter vector to list.  COUNTS(offc + i) is the caller's count of
// the components of variable i that carry `letter`; this routine builds
// LIST(offl + 1 .. offl + T) and proves the counts.
//
//   letter     the letter looked for (1 character)
//   mmlet      declared length of the letter vector
//   START      first position of variable 1
//   letters    the letter vector
//   NVAR, NCOMP, mmvar   variables, sizes, declared length of NCOMP
//   offc       offset into COUNTS (0 in every call)
//   COUNTS     the expected counts (in)
//   mmlist, listname     capacity of LIST and its name ("MMLIST")
//   offl       offset into LIST (0 in every call)
//   LIST, T    the list (out) and its length (out)
// Errors: a list beyond its capacity, INCPAR's report ("E-Parameter value
// problem"); a count that disagrees with the letters, the banner and
// "E-Count mismatch" (the list built so far stays); letters beyond mmlet
// or before position 1, the assertion "E 1 110".
void SSCTL(CChr letter, int32_t mmlet, int32_t START, const CharArray& letters, int32_t NVAR,
           Arr<const int32_t> NCOMP, int32_t mmvar, int32_t offc, Arr<const int32_t> COUNTS,
           int32_t mmlist, CChr listname, int32_t offl, Arr<int32_t> LIST, int32_t& T, Chr err);

// EQPTR: copies COUNTS(1..NVAR), T and LIST(1..T) of one list into
// another.  mmlist is the capacity of both lists; a source T outside
// 0..mmlist is a fault of the program ("E 1 110").
void EQPTR(int32_t NVAR, Arr<const int32_t> COUNTS, int32_t mmlist, int32_t T,
           Arr<const int32_t> LIST, Arr<int32_t> COUNTS2, int32_t& T2, Arr<int32_t> LIST2,
           Chr err);

// ZROPTR: the empty list (COUNTS(1..NVAR) = 0, T = 0).  Never fails.
void ZROPTR(int32_t NVAR, Arr<int32_t> COUNTS, int32_t& T, Chr err);

// MCPTR: the one-component variables that are available (available count
// 1) are chosen; every other variable has chosen count 0.  chosenT is 0
// (no entries are needed); nchosen the number chosen.  Never fails.
void MCPTR(int32_t NVAR, Arr<const int32_t> NCOMP, Arr<const int32_t> available,
           Arr<int32_t> chosen, int32_t& chosenT, int32_t& nchosen, Chr err);

// PRCMP: prints LIST(OFFSET+1 .. OFFSET+N) compactly (runs as ranges) on
// unit (0: the terminal), each line " " followed by at most min(width, 200)
// characters.
//
//   unit     output unit (0 the terminal)
//   mmlist   declared length of LIST
//   LIST     the list
//   N        entries to print (at least 1)
//   OFFSET   entries before the first printed (at least 0)
//   width    line width (at least 1)
// Errors: not even one entry fits, "E-No room to write next part"; the
// assertions of PRCMPC ("E 1 110" offset, "E 1 120" N, "E 1 130" beyond
// mmlist, "E 1 140" width).
void PRCMP(int32_t unit, int32_t mmlist, Arr<const int32_t> LIST, int32_t N, int32_t OFFSET,
           int32_t width, Chr err);

}  // namespace qm
