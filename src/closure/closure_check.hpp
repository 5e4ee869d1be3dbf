// Whether a closure is valid (as many endogenous components as equations of
// the condensed system), and the report of a closure that is not, grouped
// by argument type (the ordered argument sets of variables and equations).
#pragma once

#include <cstdint>

#include "closure/closure_tables.hpp"
#include "closure/command_file_choice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"

namespace qm {

// ENSUM: NTOT components, NEQ equations (rows) of the condensed system,
// the exogenous counts of the NVAR variables: valid when the exogenous
// total is NTOT - NEQ.  Prints the summary and, when not valid, how many
// more exogenous or endogenous components are required.
void ENSUM(int32_t NTOT, int32_t NEQ, int32_t NVAR, Arr<const int32_t> exocounts, bool& valid,
           Chr err);

// ENECL: the closure shown by argument type (scalars first, then by number
// of arguments): per type its equations of the condensed system, its
// variables wholly or partly endogenous, the judgement " ?? Possible
// closure problem here ??" where the endogenous components cannot match
// the equations, and the endogenous and exogenous variables with their
// component lists (compact form); last the list of the doubtful types.
// Only the condensed equations (status "c") count.  exo, end: the closure
// (lists of capacity mmlist).  Errors: those of the formatter and PRCMP.
void ENECL(const ClosureTables& t, const ConstChoiceList& exo, const ConstChoiceList& end,
           int32_t mmlist, Chr err);

}  // namespace qm
