// The set and element information of an "RE" array, read back or passed
// over: the set-information record (the top half) and the element-name
// blocks (the bottom half) that stand between the array's second record
// and its values (files/ha_real_write.hpp gives their layout).
//
// The caller's set tables have setsize entries (at least 7 for a read):
// set names and single element names (12-character fields), letters
// (one-character fields), block owners (the dimension whose block lists
// each set's elements; 0 after the last set), set sizes and element
// positions (of each set's first name in the element list; 0 for "u").
// The element list receives the names of the blocks, one block after
// another, and the single element names in their turn.  Logicals read from
// the file are true when their lowest-addressed byte is not 0.
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Both halves from just after the second record: read (readflag) or
// passed over; the file is left at the values' dimension record.  asizes
// are the array's seven sizes from its second record.
void RDHASE(int32_t unit, const Dims7& asizes, bool readflag, bool& complete, int32_t& acdim,
            Chr coefname, bool& elnames, int32_t setsize, CharArray& setnames, int32_t* owners,
            CharArray& stelst, int32_t* setsizes, int32_t* elpos, int32_t& blocksread,
            int32_t* blocksizes, int32_t elcap, CChr capname, CharArray& elist, int32_t& elcount,
            Chr err);
// The top half (mode "T" read, "t" pass over: only the block count is read).
void RDHSET(int32_t unit, const Dims7& asizes, bool readflag, bool& complete, int32_t& acdim,
            Chr coefname, int32_t& nblocks, int32_t& nsingle, CharArray& singles, bool& elnames,
            int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
            int32_t* setsizes, int32_t& elcount, Chr err);
// The bottom half (mode "B" read, "b" pass over), given what the top half
// returned.
void RDHSEB(int32_t unit, const Dims7& asizes, bool readflag, int32_t acdim, int32_t nblocks,
            int32_t nsingle, CharArray& singles, bool elnames, int32_t setsize, CharArray& setnames,
            int32_t* owners, CharArray& stelst, int32_t* setsizes, int32_t* elpos,
            int32_t& blocksread, int32_t* blocksizes, int32_t elcap, CChr capname, CharArray& elist,
            int32_t elcount, Chr err);
// The engine: mode "t", "T", "b" or "B".
void RDHSE(int32_t unit, const Dims7& asizes, CChr mode, bool& complete, int32_t& acdim,
           Chr coefname, int32_t& nblocks, int32_t& nsingle, CharArray& singles, bool& elnames,
           int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
           int32_t* setsizes, int32_t* elpos, int32_t& blocksread, int32_t* blocksizes,
           int32_t elcap, CChr capname, CharArray& elist, int32_t& elcount, Chr err);

}  // namespace qm
