// Check-on-read: the labels of a real array read from a Header Array file
// (its coefficient name, the set of each argument with its element names,
// single elements) compared with what the model expects of the coefficient
// being read.
//
// The check-on-read code has four letters: 1 the argument sets, 2 the
// element names, 3 the coefficient name, each "n" not checked, "f" a
// mismatch is fatal, any other letter a mismatch is a warning; 4 "y" exact
// mode.  "nnnn" turns the check off: the labels are then not collected.
// Outside exact mode single-element arguments and sets of one element are
// dropped from both sides before the arguments are paired.
//
// Pass 1 runs the checks of level "f" and a mismatch there is fatal: its
// detailed message, "(%t information mismatch reading from header '%t')",
// the hint line and "E:Check-on-read fatal error".  Pass 2 runs the checks
// of every level but "n"; its first mismatch prints only "(%%WARNING. %t
// info mismatch reading from header '%t')", sets "W-Check-on-read warning
// (see KQD-3, section 4.4)" and counts one warning (KQWRN).
//
// Choices made here:
// - a whole-set argument on the file whose set is none of the model's sets
//   (outside exact mode): set level "f" prints " %% Unexpected set '%t' on
//   the file." and ends fatally (kind "Set"); another level but "n" drops
//   it and ends with the warning of kind "Set" unless pass 1 stops first;
// - an expected argument that has no file argument left is a mismatch of
//   kind "Set" at the set level (" %% No set at argument %i on file but
//   expected '%t'.");
// - single elements on the file are stored by the file layer as names
//   (letter "e"): such an argument counts as element 1 of a list holding
//   just its name, whose name is known;
// - every serving index and element position taken from the file is
//   checked against the file's lists before it is used ("E-Damaged set
//   information on file").
#pragma once

#include <cstdint>

#include "files/ha_real_blocks.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// What the model expects of the coefficient read.
struct ExpectedCoefficient {
  CChr name;                 // *12 coefficient name
  int32_t m = 0;             // arguments, 0..7
  const int32_t* sets;       // set number of each argument (m entries)
  const int32_t* elements;   // 0 the whole set, k > 0 its single element k
};

// The model's set tables (JVINC5, JVINC3).
struct ModelSetTables {
  int32_t numst;                 // sets in use
  const CharArray& STNM;         // *12 names
  const Array<int32_t>& SSZ;     // current sizes
  const CharArray& STELST;       // *1 "k": element names known
  const Array<int32_t>& ELAD;    // position in STEL of the first name
  const CharArray& STEL;         // *12 element names
};

// The labels of the array on the file, as the readers return them.
struct FileLabels {
  bool complete = false;         // labels present (the coefficient name)
  bool elnames = false;          // arguments present (sets and elements)
  int32_t acdim = 0;             // arguments on the file, 0..7
  Text<12> coefname;
  CharArray setnames{12, {7}};   // set name per file argument
  int32_t owners[7] = {};        // the argument whose element names serve it
  CharArray stelst{1, {7}};      // "k" names stored, "e" single element, "u"
  int32_t setsizes[7] = {};
  int32_t elpos[7] = {};         // position in the element list of its first name
};

// The comparison; err is left blank, set to the warning or to the fatal code.
void ZVCSE(CChr code, CChr header, const ExpectedCoefficient& ex, const ModelSetTables& t,
           const FileLabels& f, int32_t elcap, const CharArray& elist, Chr err);

// Reads a real array of up to seven dimensions with FGR7CE (its arguments
// unit .. workfirst), collecting the labels unless the code is "nnnn", and
// checks them with ZVCSE.  elcap/elist: the file element-name work list
// (reported as "MMRDEL declared in ZVSCRS" when too small).
void ZVGR7C(int32_t unit, CChr header, float* a, const Dims7& d, const Dims7& s, const Dims7& n,
            bool echo, Chr longname, int32_t worksize, float* work, int32_t workfirst, CChr code,
            const ExpectedCoefficient& ex, const ModelSetTables& t, int32_t elcap,
            CharArray& elist, Chr err);

// The same for a vector or matrix read with GRVADE into a work vector
// (its arguments unit .. listsize, longname, echo).
void ZVGTRV(int32_t unit, CChr header, float* work, int32_t worksize, CChr worksizename,
            int32_t first, int32_t* sizes, int32_t listsize, Chr longname, bool echo, CChr code,
            const ExpectedCoefficient& ex, const ModelSetTables& t, int32_t elcap,
            CharArray& elist, Chr err);

}  // namespace qm
