// Real arrays read at the sizes found on the file: the array at a header
// ("RL", "RE" or "2R") into a one-dimensional work vector, in column-major
// order of the found sizes from a first position on, with its sizes.
//
//   GRVDET  the top half: finds the header, reads the second record,
//           accepts only real arrays and returns their type, storage, sizes
//           and long name; for "RE" also reads (or passes over) the
//           set-information record
//   GRVDEB  the bottom half: for "RE" reads (or passes over) the
//           element-name blocks, then reads the values and echoes the read
//   GRVADE  both halves, with the set and element information
//   GTRVAD  both halves without it
//
// sizes is a list with room for 7 entries (the top half fills seven: for
// "2R" the rows, the columns and five 1s); listsize bounds how many of them
// the bottom half multiplies, compares and echoes.  The set and element
// arguments are those of files/set_element_records.hpp.  A caller that
// calls the halves apart must not move the file between them.  The system
// arrays (headers beginning "XX" in either case) are never echoed.
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

void GRVDET(int32_t unit, CChr header, int32_t* sizes, int32_t listsize, Chr longname,
            bool readflag, bool& complete, int32_t& acdim, Chr coefname, bool& elnames,
            int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
            int32_t* setsizes, Chr type, Chr storage, int32_t& nblocks, int32_t& nsingle,
            CharArray& singles, int32_t& elcount, Chr err);

void GRVDEB(int32_t unit, CChr header, float* work, int32_t worksize, CChr worksizename,
            int32_t first, const int32_t* sizes, int32_t listsize, bool readflag, int32_t acdim,
            bool elnames, int32_t setsize, const CharArray& setnames, int32_t* owners,
            const CharArray& stelst, const int32_t* setsizes, int32_t* elpos, int32_t elcap,
            CChr capname, CharArray& elist, bool echo, CChr type, CChr storage, int32_t nblocks,
            int32_t nsingle, const CharArray& singles, int32_t elcount, Chr err);

void GRVADE(int32_t unit, CChr header, float* work, int32_t worksize, CChr worksizename,
            int32_t first, int32_t* sizes, int32_t listsize, Chr longname, bool readflag,
            bool& complete, int32_t& acdim, Chr coefname, bool& elnames, int32_t setsize,
            CharArray& setnames, int32_t* owners, CharArray& stelst, int32_t* setsizes,
            int32_t* elpos, int32_t elcap, CChr capname, CharArray& elist, bool echo, Chr err);

void GTRVAD(int32_t unit, CChr header, float* work, int32_t worksize, CChr worksizename,
            int32_t first, int32_t* sizes, int32_t listsize, Chr longname, bool echo, Chr err);

}  // namespace qm
