// The Equations file of an equations-only run as SSEQB writes it: the set
// records (WRSTS), the set elements (WRSTEL), the condensed variables
// (ZVWCVA "c"), the equation information (ZVWCEI), the set types and
// subsets (WRSSMP), the linear system (ZVOREQ, which reports " (Writing the
// Equations file.)" and refuses a second writing) and the variable types of
// the reported variables (WRVCTP), on the Equations file's unit.
#pragma once

#include <cstdint>

#include "driver/equation_system.hpp"
#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"
#include "solve/lhs_checks.hpp"

namespace qm {

// | field | meaning |
// |---|---|
// | EQSUN, AXTUN | the Equations file (open, positioned) and the Auxiliary Table file |
// | tables | the model's variable and equation tables |
// | EQSZ | (1..NUMEQ) rows of each equation (the layout of the condensed system) |
// | NSSMP | subset-map places in use |
// | lhs | the names ZVOREQ reports empty rows and columns by |
// | modelname, version, identifier | the file's identification |
// | EQAVL, EQOPN | out: the file is written; in/out: it is open |
// | system | SSEQB's arguments: the condensed-variable list, NROW, NCOL, COLPTR |
// | ROWPTR | (NROW+1) work of ZVOREQ |
struct EquationsFileInputs {
  int32_t EQSUN = 0, AXTUN = 0;
  const ModelTables* tables = nullptr;
  Arr<const int32_t> EQSZ;
  int32_t NSSMP = 0;
  const LhsTables* lhs = nullptr;
  Text<8> modelname;
  int32_t version = 1;
  Text<60> identifier;
  bool* EQAVL = nullptr;
  bool* EQOPN = nullptr;
  EquationSystemArgs* system = nullptr;
  Arr<int32_t> ROWPTR;
};

// Writes the Equations file from the sparse equation store (module ZVMNZ).
// Errors of the writers, with their own trace-back lines.
void write_equations_file(EquationsFileInputs& in, Chr err);

// Sorts the store as the writing of the Equations file does (COLPTR over
// every column of the condensed system), without writing: the pass that
// wrote the file, assembled again with a larger store.  Errors of the sort.
void sort_as_equations_file(const EquationsFileInputs& in, Chr err);

}  // namespace qm
