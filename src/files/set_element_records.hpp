// The set and element information of a real array of type "RE": the
// set-information record and the element-name blocks that stand between
// the array's second record and its values (their layout is that of the
// writer, files/ha_real_write.hpp).  Each half is either read or skipped:
//
//   RDHSET  the top half, the set-information record
//   RDHSEB  the bottom half, the element-name blocks (reading needs what
//           RDHSET read)
//   RDHASE  both halves in order
//   RDHSE   the engine; mode "t"/"T" skip/read the top half, "b"/"B"
//           skip/read the bottom half
//
// asizes are the array's seven sizes from its second record.  The set
// tables hold setsize entries (at least 7 for reading): setnames (fields of
// 12 characters), stelst (letters "k", "e", "u"), setsizes, owners (the
// dimension whose element-name block lists a set's elements; 0 after the
// last set), elpos (the position in elist of a set's first element name; 0
// for "u"), singles (the single element names of the "e" sets).  elist is
// the element list, elcap entries, reported under capname when too small:
// the names of the blocks one block after another, and the single element
// names in their turn; elcount the number of entries the bottom half
// fills: the sizes of the distinct "k" sets plus the number of "e" sets.
// blocksizes receives the number of names of each block read.  Logicals
// read from the file are true when their lowest-addressed byte is not 0
// (KQCLOG).
//
// Every count and size read from the file is checked before it is used:
// the set-information record is refused (ACDIM or the number of single
// element names above min(7, setsize), or a record shorter than its counts
// say) before any of it is stored.  Tables smaller than setsize or elcap
// are a fault of the program.
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The engine: mode "t", "T", "b" or "B".
void RDHSE(int32_t unit, const Dims7& asizes, CChr mode, bool& complete, int32_t& acdim,
           Chr coefname, int32_t& nblocks, int32_t& nsingle, CharArray& singles, bool& elnames,
           int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
           int32_t* setsizes, int32_t* elpos, int32_t& blocksread, int32_t* blocksizes,
           int32_t elcap, CChr capname, CharArray& elist, int32_t& elcount, Chr err);

// The top half: read (readflag true, mode "T") or only its tag and block
// count (mode "t").  Starts just after the array's second record.
void RDHSET(int32_t unit, const Dims7& asizes, bool readflag, bool& complete, int32_t& acdim,
            Chr coefname, int32_t& nblocks, int32_t& nsingle, CharArray& singles, bool& elnames,
            int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
            int32_t* setsizes, int32_t& elcount, Chr err);

// The bottom half, from the first element-name block: read (mode "B", with
// the outputs of RDHSET as inputs) or passed over (mode "b").
void RDHSEB(int32_t unit, const Dims7& asizes, bool readflag, int32_t acdim, int32_t nblocks,
            int32_t nsingle, const CharArray& singles, bool elnames, int32_t setsize,
            const CharArray& setnames, int32_t* owners, const CharArray& stelst,
            const int32_t* setsizes, int32_t* elpos, int32_t& blocksread, int32_t* blocksizes,
            int32_t elcap, CChr capname, CharArray& elist, int32_t elcount, Chr err);

// Both halves; leaves the file at the values' dimension record.
void RDHASE(int32_t unit, const Dims7& asizes, bool readflag, bool& complete, int32_t& acdim,
            Chr coefname, bool& elnames, int32_t setsize, CharArray& setnames, int32_t* owners,
            CharArray& stelst, int32_t* setsizes, int32_t* elpos, int32_t& blocksread,
            int32_t* blocksizes, int32_t elcap, CChr capname, CharArray& elist, int32_t& elcount,
            Chr err);

}  // namespace qm
