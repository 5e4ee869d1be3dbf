// The block BEQS of the Auxiliary Statement file: one marker record and
// one description record for each general submatrix of the six equation
// groups, in the order in which the group routines call the general
// submatrix routine (docs/INSTANCE.md, section 8.6).
//
//   marker       4-byte 0 | "sf"
//   description  4-byte 0 | sign | "cf" or "co" | constant's length |
//                constant (20) | 20 blanks | R | S | R + S | the R row sets |
//                the S summation sets | 4-byte 0 | variable name (15) |
//                NV | NV index positions | NV sets | NC | NC index positions |
//                NC sets
//
// An index position is 1 to 4 for the row indices (1 outermost) and 5 to
// 8 for the summation indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "auxiliary_statements.hpp"

namespace qm::instance {

// One general submatrix as its group routine calls it.
struct GeneralSubmatrix {
  int32_t group;        // 6 to 11 (the equation group routine)
  int32_t equation;     // model equation number
  int32_t variable;     // model variable number
  int32_t coefficient;  // the coefficient passed (0: a constant)
  char sign;            // "+" or "-"
  bool destination;     // shipments valued at their destination (an import equation)
};
// The 185 general submatrices in call order.
const std::vector<GeneralSubmatrix>& general_submatrices();

// The description of one general submatrix.
struct GeneralRecord {
  char sign = '+';
  int32_t coefficient = 0;
  std::vector<int32_t> row_sets, sum_sets;
  std::string variable_name;
  std::vector<int32_t> variable_sources, variable_sets;
  std::vector<int32_t> coefficient_sources, coefficient_sets;
};
GeneralRecord describe(const GeneralSubmatrix& g);

// Appends the block (its header record and its records) to out.
void general_submatrix_records(std::vector<RecordBytes>& out);

}  // namespace qm::instance
