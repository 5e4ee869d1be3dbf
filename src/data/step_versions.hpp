// Preparing the updated versions of the data files before the updates of a
// step (ZVOCUF), and the record lengths of text files that updated text
// data are written back with (ZVRLUT).  Both work on the logical-file
// tables and the version table of module JVINC5 (data/data_units.hpp).
#pragma once

#include <cstdint>

#include "data/data_units.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Widens the record length of each text file read in spreadsheet order so
// that a line of the READ's fields can be written back: FLRLS(f) becomes
// the larger of FLRLS(f) (already a length in characters after binding)
// and 16 RDDR(i) + 1.  Files no such READ touches keep their length.
//
//   maxread, nread  in   declared and used READ statements
//   order   *1      in   (maxread) the text-order letter of each READ ("s"
//                        spreadsheet order; "r", "c", blank otherwise)
//   RDFN, RDDR      in   (maxread) logical file and number of fields
//   MMNFL, NUMFL    in   rows of FLRLS, logical files
//   FLRLS           in/out
// Codes: a file number outside 1..NUMFL "E-FLNO out of range" (banner);
// a length past the 4-byte integers "E-Record length too large".
void ZVRLUT(int32_t maxread, int32_t nread, const CharArray& order, const Array<int32_t>& RDFN,
            const Array<int32_t>& RDDR, int32_t MMNFL, int32_t NUMFL, Array<int32_t>& FLRLS,
            Chr err);

// What ZVOCUF needs to know of the run.
struct UpdatePreparation {
  int32_t LFVOWR = 2;          // the write version of this round
  Text<70> ident;              // the program's identification line
  bool terminaldata = false;   // data were read from the terminal
  bool EXTIF = false;          // extra data are carried between steps
  bool stepversions = false;   // step versions 3/4 are in use
  bool saveformula = false;    // updated formula(initial) data are saved
  bool approxrun = false;      // an approximate complementarity run is in progress
  bool accnext = false;        // the accurate run follows it
  int32_t nmsol = 1;           // multi-step solutions
  int32_t MSTSL[3] = {1, 1, 1};  // their step counts
  Text<6> method;              // "euler", "midpt", "gragg"
};

// Creates the intermediate versions afresh (empty Header Array files) and
// prepares the final version of each updated Header Array file: at its end
// (or, in an approximate run with the accurate run to follow, after its
// first FLNTRU(k) arrays not named "XX..."), then a creation record and the
// history of the simulation.  The extra-data row uses version 5 when the
// write version is 2.  Nothing is left open; the echo of file openings is
// as before the call.
// Codes: "E-Unable to open a header update file", "E-WRO header file not
// opened", "E-ENDSEQ failed", "E 1 430" (the extra-data row past MMNFL);
// read errors through KQRERR / KQEOFE; ZVCFN's and ZVWHS's codes.
void ZVOCUF(int32_t NUMFL, DataUnits& du, const UpdatePreparation& up, Chr err);

}  // namespace qm
