// The Command-file store, module KQCM: the whole Command file held in
// memory, statement after statement, and its allocator.
//
// The Command-file reader fills it (cmdfile/command_file.hpp); every reader
// of Command-file statements reaches it through the lookup operations
// (cmdfile/statement_lookup.hpp), which are handed the tables below by
// argument.
//
//   CMCH(1..MMCMCH)  the characters of all stored statements, one after the
//                    other with nothing between them
//   CMST(1..MMCM)    position in CMCH of the first character of statement i;
//                    negative once a reader has taken the statement (its
//                    absolute value is always the position)
//   CMEN(1..MMCM)    position in CMCH of the last character (the ";")
//   NCM              statements stored (counted by the reader, never by the
//                    allocator)
//   MMCM, MMCMCH     the allocated numbers of statements and of characters
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace KQCM {

inline Array<char> CMCH;
inline Array<int32_t> CMST;
inline Array<int32_t> CMEN;
inline int32_t NCM = 0;
inline int32_t MMCM = 0;
inline int32_t MMCMCH = 0;

}  // namespace KQCM

// The allocator of the store.  action "p": allocate CMST and CMEN with
// nstat entries and CMCH with nchar characters (the arrays must not be
// allocated yet) and set MMCM and MMCMCH; "d": free the three arrays (they
// must be allocated; their contents are lost), then the same.  Any other
// action (compared exactly) is "E-Unexpected ACTION" after the internal-
// error banner, with nothing freed or allocated.  A failed allocation is
// "E-Insufficient memory" (KQAERR), a failed release "E-Deallocation
// error" (KQDERR).  A negative count allocates no entries and sets its size
// to 0.
void KQALCM(CChr action, int32_t nstat, int32_t nchar, Chr err);

}  // namespace qm
