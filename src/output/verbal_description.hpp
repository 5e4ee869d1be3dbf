// The verbal description of a simulation: the user's lines from the
// Command file ("verbal description = ... ;") or the terminal, then a line
// stating the solution method, steps and subintervals and, in a Command-
// file run, the lines "[CMF file: <name>]".  The Solution file keeps them
// as block "VDSC" (79-character strings).
//
// Module VERBAL_DESCRIPTION (allocated by FXVDCF or VBDSC, once per run):
//   DESC(1..MMDESC)  the lines, 79 characters each
//   MMDESC           lines allocated
//   NUMDES           lines in use (1..MMDESC after FXVDCF; 0.. after VBDSC)
// reset() frees the table (tests and a new run).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace VERBAL_DESCRIPTION {
inline constexpr int32_t kLineLen = 79;
inline CharArray DESC;
inline int32_t MMDESC = 0;
inline int32_t NUMDES = 0;
void reset();
}  // namespace VERBAL_DESCRIPTION

// The method of the run as the description states it.
struct DescribedMethod {
  CChr method;              // the 6-character method word
  int32_t nsol = 1;         // number of multistep solutions
  const int32_t* steps = nullptr;  // their step counts (nsol)
  int32_t nsubin = 1;       // number of subintervals
  bool autacc = false;      // automatic accuracy
};

// The method line: "[Solution method is gragg. Steps = 2,4,6. 3
// subintervals.]" (". Automatic accuracy.]" with automatic accuracy, ".]"
// with one subinterval), cut to 79 characters.
Text<79> method_line(const DescribedMethod& m);

// FXVDCF: the description from the Command-file store (module KQCM).  No
// statement: "\n Verbal description missing." and "E-no verbal
// description"; a second one: "E-Repeated verbal description".  The lines
// are echoed after "\n VERBAL DESCRIPTION IS AS FOLLOWS:\n".
void FXVDCF(const DescribedMethod& m, Chr err);

// VBDSC: the description typed at the terminal (or from the Stored-input
// file), up to a line "**end" (any case); not echoed.
void VBDSC(const DescribedMethod& m, Chr err);

// VBDSCE: appends the method line when there is room, and in a Command-
// file run the "[CMF file: ...]" lines when they all fit.
void VBDSCE(int32_t MMDESC, int32_t& NUMDES, CharArray& DESC, const DescribedMethod& m,
            Chr err);

}  // namespace qm
