// Real arrays of up to seven dimensions: reading back what the writers of
// files/ha_real_write.hpp write ("RL" and "RE" arrays, the direct form of
// work files) and real matrices ("2R") as if they had seven dimensions.
//
// Expected and found sizes: two size lists agree exactly when they are
// equal position by position; they match when their sizes other than 1,
// taken in order, are the same and they hold the same number of values (so
// 3 x 1 x 4 matches 3 x 4, 4 x 3 does not, and 0 x 5 does not match 5).  A
// matching array that does not agree exactly is read through the caller's
// work vector and then copied into the block in column-major order.
//
// Every count, size and box read from a file is checked before it is used:
// a damaged file gives the read-error report, never a store outside the
// caller's block or work vector.  The boxes of an array's chunks must cover
// its block exactly once: a box that overlaps an earlier one, or a block
// left partly uncovered after the last chunk, is a read error too (with a
// line saying so first), since a value no box holds would keep what the
// caller's block held before.
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Reads the dimension record and the chunk records of one array: access
// "seq" at the current position (every record beginning with prefix, at
// most 200 characters), "dir" from direct record recno on.  n receives the
// found sizes (also when the block does not fit); the values go into the
// block of a (extents d) that starts at s.
void RD7RM(int32_t unit, CChr access, CChr prefix, int32_t recno, const Dims7& d, float* a,
           const Dims7& s, Dims7& n, Chr err);
// The sequential form into the work vector from position first on, in
// column-major order of the found sizes n.
void RD7RB1(int32_t unit, CChr prefix, int32_t worksize, float* work, int32_t first, Dims7& n,
            Chr err);
// The same for the array at header (4 characters), which the report of
// boxes that overlap or leave values of the block out names; a blank
// header names none.
void RD7RM(int32_t unit, CChr access, CChr prefix, int32_t recno, const Dims7& d, float* a,
           const Dims7& s, Dims7& n, CChr header, Chr err);
void RD7RB1(int32_t unit, CChr prefix, int32_t worksize, float* work, int32_t first, Dims7& n,
            CChr header, Chr err);
// Compares the expected sizes with the first nfound found sizes; prints the
// size report when they do not match.  Never sets the error string itself.
void KQCHMD(const Dims7& expected, int32_t nfound, const int32_t* found, bool& match, bool& exact,
            Chr err);

// Reads the real array at header (found without regard to case) into the
// block (s, n) of a (extents d), n the sizes expected.  longname (70
// characters) receives its long name.  For "RE" the set and element
// information is read into the set arguments (readflag true) or passed over
// (files/set_element_records.hpp); the set outputs are empty otherwise.  The
// work vector (worksize values from workfirst on) is used only when the
// values cannot be read straight into the block.  echo asks for the echo.
void FGR7CE(int32_t unit, CChr header, float* a, const Dims7& d, const Dims7& s, const Dims7& n,
            bool echo, Chr longname, bool readflag, bool& complete, int32_t& acdim, Chr coefname,
            bool& elnames, int32_t setsize, CharArray& setnames, int32_t* owners, CharArray& stelst,
            int32_t* setsizes, int32_t* elpos, int32_t elcap, CChr capname, CharArray& elist,
            int32_t worksize, float* work, int32_t workfirst, Chr err);
// FGR7CE without the set and element information.
void FGTR7C(int32_t unit, CChr header, float* a, const Dims7& d, const Dims7& s, const Dims7& n,
            bool echo, Chr longname, int32_t worksize, float* work, int32_t workfirst, Chr err);

}  // namespace qm
