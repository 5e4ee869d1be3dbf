// The fixed tables of the main program: the model's tables of
// coefficients, READ statements, variables and equations, sized by the
// capacities compiled into the program (model/catalogue.hpp) and filled
// once per run from the Auxiliary Table file by ZVRXT1 and ZVRXT2
// (model/table_file_readers.hpp).  The main program owns one ModelTables
// and passes it (or its parts) to every routine that needs it.
//
// The counts in use (NUMCS, NCSTN, ...) are set by the readers from the
// head blocks of the Auxiliary Statement file; entries beyond them are
// never read.  Arrays are indexed from 1; [header] names the array of the
// Auxiliary Table file each one is read from.  The set, subset, file,
// write, transfer and statement-group tables are shared tables
// (model/shared_tables.hpp), the complementarity tables those of JVCOMP.
#pragma once

#include <cstdint>

#include "model/catalogue.hpp"
#include "runctl/array7.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// Coefficients 1..NUMCS (capacity catalogue::kCapCoef).
struct CoefficientTables {
  int32_t NUMCS = 0;   // coefficients of the model
  int32_t NCSTN = 0;   // entries of CSTN in use
  int32_t NCSRT = 0;   // strings of CSRT ["TPCR"]
  int32_t NUCS = 0;    // coefficients 1..NUCS walked when values are kept ["NUCS"]
  CharArray CSNM = CharArray(12, {Dim(catalogue::kCapCoef)});      // name ["CSNM"]
  Array<int32_t> CNIN{Dim(catalogue::kCapCoef)};                   // arguments, 0..7 ["CNIN"]
  Array<int32_t> CSTN{Dim(catalogue::kCapCstn)};                   // argument sets, coefficient
                                                                   // after coefficient ["CSTN"]
  Array<int32_t> CSTNST{Dim(catalogue::kCapCoef)};                 // position in CSTN of the
                                                                   // coefficient's first set
  Array<int32_t> CSOW{Dim(catalogue::kCapCoef)};                   // 1 "y", 0 "n" ["CSOW"]
  CharArray CSTP = CharArray(1, {Dim(catalogue::kCapCoef)});       // "r" real, "i" integer ["CSTP"]
  Array<int32_t> CSPS{Dim(catalogue::kCapCoef)};                   // per-pass flag source ["CSPS"]
  CharArray CSAS = CharArray(1, {Dim(catalogue::kCapCoef)});       // for the extra statements ["CSAS"]
  CharArray CSNU = CharArray(1, {Dim(catalogue::kCapCoef)});       // "y": needed in every step ["CSNU"]
  Array<int32_t> CSMD{Dim(catalogue::kCapCoef)};                   // below 1: only when required ["CSMD"]
  Array<int32_t> CSMC{Dim(catalogue::kCapCoef)};                   // as CSMD ["CSMC"]
  Array<int32_t> CSDI{Dim(catalogue::kCapCoef)};                   // closure/complementarity use ["CSDI"]
  CharArray CSLB = CharArray(80, {Dim(catalogue::kCapCoef)});      // label ["CSLB"]
  Array<int32_t> CSRP{Dim(catalogue::kCapCoef)};                   // not used ["CSRP"]
  CharArray CSRT = CharArray(1, {Dim(catalogue::kCapCsrt)});       // not used ["CSRT"]
  Array<int32_t> DWKP{Dim(catalogue::kCapCoef)};                   // Data Work file position ["DWKP"]
  Array<int32_t> CSDM{Dim(catalogue::kCapCoef), Dim(catalogue::kMaxArgs)};  // ["CSDM"]
  Array<int32_t> UCWS{Dim(catalogue::kCapCoef + 1)};              // NUMCS + 1 entries ["UCWS"]
};

// READ statements 1..NUMRD (capacity catalogue::kCapRead).
struct ReadTables {
  int32_t NUMRD = 0;
  Array<int32_t> RDDR{Dim(catalogue::kCapRead)};                   // ["RDDR"]
  Array<int32_t> RDFN{Dim(catalogue::kCapRead)};                   // logical file ["RDFN"]
  Array<int32_t> RDAG{Dim(catalogue::kCapRead), Dim(catalogue::kMaxArgs)};  // ["RDAG"]
  CharArray RDIN = CharArray(1, {Dim(catalogue::kCapRead)});       // ["RDIN"]
  CharArray RDHD = CharArray(4, {Dim(catalogue::kCapRead)});       // header read ["RDHD"]
  // The read-coefficient list: entry k is the coefficient of the k-th
  // statement group of type "rd" (its first entry in CSRIG); NRDCS in use.
  Array<int32_t> RDCS{Dim(catalogue::kCapRead)};
  int32_t NRDCS = 0;
};

// Variables 1..NUMVC (capacity catalogue::kCapVar).  Only VCDM and VCWS are
// read when the model has no equations (the equations flag clear).
struct VariableTables {
  int32_t NUMVC = 0;
  int32_t NVSTN = 0;   // entries of VSTN in use
  int32_t NCSMV = 0;   // entries of CSMV in use
  int32_t NCVTP = 0;   // variables of the condensed system (strings of CVTP)
  int32_t NBVTP = 0;   // variables with kept results (strings of BVTP)
  CharArray VCNM = CharArray(15, {Dim(catalogue::kCapVar)});       // name ["VCNM"]
  CharArray VCST = CharArray(1, {Dim(catalogue::kCapVar)});        // status letter ["VCST"]
  Array<int32_t> VNIN{Dim(catalogue::kCapVar)};                    // arguments, 0..7 ["VNIN"]
  Array<int32_t> VSTN{Dim(catalogue::kCapVstn)};                   // argument sets ["VSTN"]
  Array<int32_t> VSTNST{Dim(catalogue::kCapVar)};                  // position in VSTN of the
                                                                   // variable's first set
  CharArray VCPG = CharArray(1, {Dim(catalogue::kCapVar)});        // ["VCPG"]
  CharArray VCLB = CharArray(80, {Dim(catalogue::kCapVar)});       // label ["VCLB"]
  Array<int32_t> NCSV{Dim(catalogue::kCapVar)};                    // entries in CSMV ["NCSV"]
  Array<int32_t> CSMV{Dim(catalogue::kCapCsmv)};                   // coefficients, variable
                                                                   // after variable ["CSMV"]
  Array<int32_t> VCLV{Dim(catalogue::kCapVar)};                    // levels coefficient, 0 none ["VCLV"]
  CharArray VCLC = CharArray(16, {Dim(catalogue::kCapVar)});       // ["VCLC"]
  CharArray CVTP = CharArray(1, {Dim(catalogue::kCapVar)});        // type letters, condensed ["CVTP"]
  CharArray BVTP = CharArray(1, {Dim(catalogue::kCapVar)});        // type letters, kept ["BVTP"]
  Array<int32_t> VCDM{Dim(catalogue::kCapVar), Dim(catalogue::kMaxArgs)};  // ["VCDM"]
  Array<int32_t> VCWS{Dim(catalogue::kCapVar + 1)};               // NUMVC + 1 entries ["VCWS"]
};

// Equations 1..NUMEQ (capacity catalogue::kCapEq).
struct EquationTables {
  int32_t NUMEQ = 0;
  int32_t NESTN = 0;   // entries of ESTN in use
  CharArray EQNM = CharArray(20, {Dim(catalogue::kCapEq)});        // name ["EQNM"]
  CharArray EQLB = CharArray(80, {Dim(catalogue::kCapEq)});        // label ["EQLB"]
  CharArray EQST = CharArray(1, {Dim(catalogue::kCapEq)});         // status letter ["EQST"]
  Array<int32_t> ENIN{Dim(catalogue::kCapEq)};                     // arguments, 0..7 ["ENIN"]
  Array<int32_t> ESTN{Dim(catalogue::kCapEstn)};                   // argument sets ["ESTN"]
  Array<int32_t> ESTNST{Dim(catalogue::kCapEq)};                   // position in ESTN of the
                                                                   // equation's first set
  CharArray EQPG = CharArray(1, {Dim(catalogue::kCapEq)});         // ["EQPG"]
};

// All fixed tables of the main program.
struct ModelTables {
  CoefficientTables cs;
  ReadTables rd;
  VariableTables vc;
  EquationTables eq;
};

}  // namespace qm
