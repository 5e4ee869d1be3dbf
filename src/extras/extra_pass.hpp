// The extra-statement pass: the statements of the Command file written with
// an "x" before their keyword ("xfile", "xset", "xsubset", "xwrite",
// "xdisplay", "xtransfer", compared exactly as stored) are found in the
// Command-file store (module KQCM), each gets a statement group and is
// handed to the front end of its kind, and the pass ends with ZVPEND.
//
// The main program calls ZVPEAC once during preparation: after the Command
// file is stored and the model's tables are read from the Auxiliary files
// and sized to hold the extra statements, before the data files are opened.
// The pass appends to the JVINC5 tables in place (NUMIG, NUMFL, NUMST,
// NUMSS, NUMWR, NUMTR, CSRIG and their entries) and writes the accepted
// statements' actions to the EXS file.
//
// Errors in statements are reported where they are found and do not stop
// the pass; ZVPEND stops the run once all statements have been checked.  A
// "W-" value left by a front end stays in the error string and stops
// nothing.
#pragma once

#include <cstdint>

#include "model/fixed_tables.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The capacity of the pass's index-name table.
inline constexpr int32_t kMMNIN = 100;

//   exsun   out     the EXS unit (ZVPEBG)
//   exsopn  out     set when the EXS file is open; cleared by the caller
//                   before the pass.  Whenever it is set the caller closes
//                   the EXS unit with "delete" at the end of the run and at
//                   its error exit, and gives the unit back
//   hasxtr  in/out  have-actions flag, 0 before the pass; 1 once a front
//                   end has written an action.  When 1 after the pass the
//                   EXS file ends with its end record and stands rewound
//   xtralw  in      extras allowed: false when the program was generated
//                   with option NXS ("E-Extra statements not allowed" at the
//                   first extra statement, terminal message only)
//   numfl   in/out  logical files in use (grows with "xfile")
//   nelnm   in/out  element names stored on the element-name scratch file
//   numdsp  in/out  DISPLAY statements
//   ncsrus  in/out  used length of JVINC5::CSRIG
//   mt      in      the coefficient, variable and READ tables
//   el2un   in      unit of the element-name scratch file
// Capacities checked at each statement: MMNIG (every statement), MMNFL,
// MMNST, MMNSS ("E-Parameter value problem").
void ZVPEAC(int32_t& exsun, bool& exsopn, int32_t& hasxtr, bool xtralw, int32_t& numfl,
            int32_t& nelnm, int32_t& numdsp, int32_t& ncsrus, const ModelTables& mt,
            int32_t el2un, Chr err);

}  // namespace qm
