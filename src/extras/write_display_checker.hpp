// The checker of extra WRITE and DISPLAY statements:
//
//   xwrite [quantifiers] [(BY_ELEMENTS)] [quantifiers] coef[(args)]
//          TO FILE name [HEADER "hdr" [LONGNAME "long name"]] [#info#] ;
//   xwrite ... TO TERMINAL [#info#] ;
//   xwrite (SET) set-name TO FILE name [HEADER ...] [#info#] ;
//   xwrite (ALLSETS) TO FILE ha-name [#info#] ;
//   xdisplay [quantifiers] coef[(args)] [#info#] ;
//
// The operand is checked against the coefficient, variable and set tables
// (known, not a variable, values assigned, held in memory), the file part
// through ZPSLOC and, for Header Array files, against the earlier writes,
// reads and transfers (ZPSWTR).  While no fault has been found in the pass
// (ZPXCOM::PASSOK) the statement is recorded as token records:
//
//   "op" BWRIT|BDISP, quantifier records (ZPSGQ), "ar" operand code (no
//   quantifiers, no arguments) or "rv" coefficient number, argument records
//   (ZPSGA), "op" EALL per quantifier, "ln" file number (WRITE), "hd"
//   header and "lg" long name (Header Array file), "op" EWRIT|EDISP.
//
// NUMWR (JVINC5) or the display count grows at the ";", also after faults.
#pragma once

#include <cstdint>

#include "extras/extra_words.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// What ZPSRWD hands back for the front end and the code stage.
struct WriteDisplayResults {
  int32_t operand = 0;     // coefficient number; -set for WRITE(SET); 0 for
                           // ALLSETS, unknown names and variables;
                           // -10000-c for a sound BY_ELEMENTS write
  Text<1> whole = "?";     // "a" the whole coefficient, "s" a part; "?" ALLSETS
  int32_t nargs = 0;       // arguments given
  Text<1> wrtype = "c";    // "c" coefficient, "s" WRITE(SET), "S" ALLSETS
  Text<1> wrmap = "i";     // "c" after BY_ELEMENTS
  int32_t fileno = 0;      // WRITE: -1 TERMINAL, else the logical file
  Text<4> header;          // WRITE: the header; "xXaS" for ALLSETS
  Text<70> longname;       // WRITE: as from ZPSLOC
  Text<80> info;           // the labelling information
  int32_t index = 0;       // NUMWR or the display count after the ";"
  int32_t first = 0;       // first and last token record of the statement
  int32_t last = 0;
};

//   stkind   in   "wr" or "ds" ("E-Unexpected statement type" otherwise)
//   endflag  out  1 when the text ended before the statement was complete
//   mt       in   the coefficient (cs), variable (vc) and READ (rd) tables
//   numfl    in   logical files in use (FLLNAM, FLTYP, FLFM of JVINC5)
//   innames, ninnames  in/out  the pass's index-name table
//   nelnm    in/out  element names stored (ZPSGA may add single-element sets)
//   mmrec    in   token-record capacity (kMMREC)
//   buf      in/out  the token records; nrec in/out the records in use
//   numdsp   in/out  the display count
//   res      out  the results above
// The caller checks NUMWR + 1 against MMNWR before a WRITE.  A "W-" value
// is left in err for a coefficient with only some values assigned (one
// warning counted).  Internal faults (banner, "ZPSRWD"): "E-NREC mismatch",
// "E-Unexpected value of TPINSK", "E-Unexpected statement type".
void ZPSRWD(CChr stkind, int32_t& endflag, const ModelTables& mt, int32_t numfl,
            CharArray& innames, int32_t& ninnames, int32_t& nelnm, int32_t mmrec,
            CharArray& buf, int32_t& nrec, int32_t& numdsp, WriteDisplayResults& res,
            const StmtContext& sc, Chr err);

}  // namespace qm
