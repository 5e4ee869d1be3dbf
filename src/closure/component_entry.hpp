// Component numbers of one variable read at the terminal (CLCMP, RDCMP,
// CHGCN), one variable's entry of a choice by its name only (CHAI1V), the
// listing of one variable's chosen components (AVLC), and the marking of
// one variable's components from a component list (VLSET).
//
// Lists follow the layout of cmdfile/component_number_append.hpp (entries
// base+1 .. base+count of LIST(1..mmlist)); component lists that of
// closure/component_lists.hpp.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// CLCMP: CLCMP2 (cmdfile/component_number_lists.hpp) with its variable
// check off (blank variable name, size 0): a full list is always a request
// for a larger capacity, never "more components than the variable has".
// mode "s" for the first line of a list, "c" for a continuation line; the
// other arguments are CLCMP2's.
void CLCMP(CChr mode, CChr line, int32_t mmlist, CChr capname,
           Arr<int32_t> LIST, int32_t base, int32_t expected, int32_t &count,
           bool &ok, bool &sorted, bool &done, int32_t &endpos, bool endni,
           bool endsco, bool dupok, Chr err);

// RDCMP: reads `expected` component numbers (at least 1) into LIST(base+1
// ..) from the terminal or the Stored-input file, line after line, until the
// parser has them all or reports a faulty list (its messages explain why).
//
//   linelen  characters read per line (at least 1, "E 1 105"); above 200 it
//            is cut to 200 with a warning, one warning counted, and the
//            code "W-INPUT LINE SHORTENED IN RDCMP" left in err (not fatal)
//   result   (out) "ok" or "no"
void RDCMP(int32_t mmlist, CChr capname, Arr<int32_t> LIST, int32_t expected,
           int32_t base, int32_t linelen, Chr result, Chr err);

// CHGCN: asks how many components of varname (1 .. most, KQBET) and which
// (RDCMP) are to be set `kind` (e.g. "exogenous"); they go to LIST(base+1
// .. base+count).  ok is false when the list read was faulty.  A warning of
// RDCMP stays in err.
void CHGCN(CChr varname, int32_t most, CChr kind, int32_t mmlist, CChr capname,
           int32_t base, Arr<int32_t> LIST, int32_t linelen, int32_t &count,
           bool &ok, Chr err);

// CHAI1V: CAI1V2 (closure/command_file_choice.hpp) with the variable looked
// up by its name only (no second list of names); the arguments are CAI1V2's
// less its `second` and `names2`.
void CHAI1V(int32_t NVAR, Arr<const int32_t> sizes, const CharArray &names,
            Arr<const int32_t> firsts, CChr pooladj, CChr purpose,
            const CharArray &pool, CharArray &target, CChr varname, CChr which,
            CChr chosen, CChr mark, int32_t &varnum, int32_t nlisted,
            Arr<const int32_t> NUMBERS, bool usepool,
            Arr<const int32_t> poolcounts, Arr<int32_t> tcounts, int32_t width,
            int32_t &nnew, int32_t &nold, bool shockstm, bool &ok, Chr err);

// AVLC: tells how many components of variable iv are chosen (`kind`, e.g.
// "exogenous"; blank or "original" for the variable's own components) and,
// when not all, lists them (LIST(base+1 .. base+counts(iv)) through PRCMP
// with the given width) between two lines holding one blank.
//
//   mmvar   declared length of names, sizes and counts
//   mmlist  declared length of LIST; `inuse` plays no part
// Assertions: counts(iv) >= 1 ("E 1 110"), counts(iv) <= sizes(iv) ("E 1
// 120").  Errors of PRCMP.
void AVLC(CChr kind, int32_t mmvar, int32_t iv, const CharArray &names,
          Arr<const int32_t> sizes, Arr<const int32_t> counts, int32_t mmlist,
          int32_t inuse, Arr<const int32_t> LIST, int32_t base, int32_t width,
          Chr err);

// VLSET: count = size: flags(1..size) = value (pos unchanged); count <
// size: flags(LIST(pos+k)) = value for k = 1..count and pos += count;
// count > size: nothing.  mmlist and inuse play no part.  No errors.
void VLSET(int32_t size, int32_t count, int32_t value, int32_t mmlist,
           int32_t inuse, Arr<const int32_t> LIST, int32_t &pos,
           Arr<int32_t> flags);

} // namespace qm
