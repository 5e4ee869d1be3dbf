// The condensed system of the run, laid out once the set sizes are known
// (the closure point of the first pass): the size, column offset and row
// offset of every variable and equation, NCOL and NROW, and the list of
// the condensed variables; then the two information files written from
// the same tables.
//
// Every variable and every equation is sized (in-system letter "y" for
// all): the status letters alone decide which of them have rows and
// columns (status "c"), while the sizes of the backsolved and substituted
// variables are still wanted by the lists of the reported variables and by
// the information files.
#pragma once

#include <cstdint>

#include "model/fixed_tables.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The layout, kept for the whole run (condensed_system()).
//
// | member         | index       | meaning                                        |
// |----------------|-------------|------------------------------------------------|
// | laid_out       |             | lay_out_condensed_system has succeeded         |
// | VCIN, EQIN     | 1..NUMVC/EQ | *1 in-system letters given to ZVPREQ ("y")     |
// | VCSIZE, EQSIZE | 1..NUMVC/EQ | components of each variable, rows of each eq.  |
// | VCOFF, EQROFF  | 1..NUMVC/EQ | column / row offset (from 0; status "c" only)  |
// | NCOL, NROW     |             | columns and rows of the linear system          |
// | NCVC           |             | condensed variables (status "c")               |
// | CVNM, CVSIZE   | 1..NCVC     | their names (15) and sizes, in variable order  |
//
// All arrays are allocated by lay_out_condensed_system (at least 1 entry).
struct CondensedSystem {
  bool laid_out = false;
  CharArray VCIN, EQIN;
  Array<int32_t> VCSIZE, EQSIZE;
  Array<int32_t> VCOFF, EQROFF;
  int32_t NCOL = 0, NROW = 0;
  int32_t NCVC = 0;
  CharArray CVNM;
  Array<int32_t> CVSIZE;
};

// The run's one layout.
CondensedSystem& condensed_system();

// ZVPREQ over the variable and equation tables t with the current set
// sizes (JVINC5::NUMST, SSZ) and capacities (JVINC5::MMNCOL, MMNROW),
// then ZVCVC("c").  Errors: ZVPREQ's ("E-At least one of MMNROW,MMNCOL is
// too small" when the system does not fit) and ZVCVC's; c.laid_out stays
// false then.
void lay_out_condensed_system(ModelTables& t, CondensedSystem& c, Chr err);

// What an information file lists besides the model's and the shared set
// tables: the closure's exogenous counts of the condensed variables and
// its exogenous component list (Closure Information file only; nullptr
// and an empty list for the Set/Variable Information file).
struct InformationClosure {
  const Array<int32_t>* exocounts = nullptr;  // (1..NCVC) exogenous components
  int32_t MMLIST = 0;                         // length of EXLST
  Arr<const int32_t> EXLST;                   // the exogenous components
};

// kind "svi": the Set/Variable Information file, "cli": the Closure
// Information file, under name: ZVWCLI over the shared set and subset
// tables (JVINC5, JVINC3) and the variables of t with the sizes of c,
// VNCSVI("svi") for the variables that are not reported, then CLSEQ
// ("keep") and the unit given back.  c must be laid out.  Errors: those of
// ZVWCLI, VNCSVI and CLSEQ; after a failed write the file is closed (kept,
// as far as written) and the unit given back.
void write_information_file(CChr kind, CChr name, const ModelTables& t,
                            const CondensedSystem& c, const InformationClosure& closure,
                            Chr err);

}  // namespace qm
