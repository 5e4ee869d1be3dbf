// The shock statements of the Command file (CMCHSH): "shock",
// "final_level", "change", "percent_change", "ashock" and "tshock", with
// their values in the statement, on a text data file or on a Header Array
// file, the levels conversions through the pre-simulation levels values,
// and the shocked set they leave, in variable order and, within a variable,
// in increasing component order.
#pragma once

#include <cstdint>

#include "closure/command_file_choice.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// What the shock statements are read against (views of the caller's
// tables; every array indexed from 1).
//
// | field | meaning |
// |---|---|
// | caller | program kind tag: "zv", "jv" or "fx" |
// | NVAR, names, sizes | condensed variables: names (15), component counts |
// | types | change-type letters (1 each): "p", "c", "n", other = unspecified |
// | levnames | CVCLVN: levels name of each condensed variable (12), blank none |
// | nargs, argsets | arguments of each condensed variable and their sets, variable after variable |
// | NMVAR, mvnames, VCLEV, VCLEVC | all model variables: names (15), levels coefficient (0 none, -1 ORIG_LEVEL), the ORIG_LEVEL text (16) |
// | NCOEF, csnames, csstart, csavail | coefficients: names (12), start in RCMEM (kind "jv"), "y" when computed in this run |
// | args | the set, element and subset tables (ArgumentTables of CLCMPA; also the set tables of the component texts); null: not available |
// | exo | the closure's exogenous list (counts 1..NVAR, T, LIST) |
// | MMLIST, MMSHK, MMCOMP | capacities of the lists, of SHOCK and of CMPWK1 |
// | autoshocks | option "auto_shocks": "$del_Comp" gets its shock of 1 |
// | noneexook | option "statements to shock variable with none exogenous are ok" |
struct ShockTables {
  CChr caller = "zv";
  int32_t NVAR = 0;
  const CharArray* names = nullptr;
  Arr<const int32_t> sizes;
  const CharArray* types = nullptr;
  const CharArray* levnames = nullptr;
  Arr<const int32_t> nargs;
  Arr<const int32_t> argsets;
  int32_t NMVAR = 0;
  const CharArray* mvnames = nullptr;
  Arr<const int32_t> VCLEV;
  const CharArray* VCLEVC = nullptr;
  int32_t NCOEF = 0;
  const CharArray* csnames = nullptr;
  Arr<const int32_t> csstart;
  const CharArray* csavail = nullptr;
  const ArgumentTables* args = nullptr;
  ConstChoiceList exo;
  int32_t MMLIST = 0, MMSHK = 0, MMCOMP = 0;
  bool autoshocks = true;
  bool noneexook = false;
};

// What the shock statements fill.
//
// | field | meaning |
// |---|---|
// | shocked | the shocked set (counts 1..NVAR, T, LIST 1..MMLIST); while statements are read LIST is free |
// | SHOCK, TSHOCK | SHOCK(1..MMSHK), TSHOCK in use; above TSHOCK the staging area of a statement |
// | BGSET1, SBSET1 | letter vectors (1 character, 1..total components): "y" exogenous / "n"; "y" shocked / "n" |
// | CMPWK1 | (1..MMCOMP) the components chosen by the current statement |
// | unit | the shock-file unit (from the unit pool; connected only while a file is read) |
// | filename | (out) the name of the last shock file (512) |
struct ShockResults {
  ChoiceList shocked;
  Arr<float> SHOCK;
  int32_t TSHOCK = 0;
  CharArray* BGSET1 = nullptr;
  CharArray* SBSET1 = nullptr;
  Arr<int32_t> CMPWK1;
  int32_t unit = 0;
  Chr filename;
};

// CMCHSH: the shocks of the run from the shock statements of the Command
// file (KQCM).  All "shock" statements are read first, in file order, then
// the "final_level", "change", "percent_change", "ashock" and "tshock"
// statements.  User errors: "E-NOTNEW > 0 after CHAI1V called." (and its
// "(ashock case)", "(tshock case)"), "E-Set or variable info not
// available", "E-problem converting character to real in shock command",
// "E-Too many shock values", "E-Too few shock values", "E - Syntax error
// reading CMF shock statement", "E-Shock file not opened", "E - Header not
// found on shock file", "E-Error reading shocks", "E-Component numbers not
// in increasing order", "E-Rate% only allowed in shock statements",
// "E-Values of coeff not available", "E-LEVEL not possible via %-change
// shock", "E-CHANGE not possible via %-change shock", "E-Pre-sim value must
// be positive for Rate%", "E-Post-sim rate out of range in Rate% case",
// "E-Change variables not allowed with Rate%", "E-Invalid ashock
// statement", "E-No shock statements", INCPAR's "MMSHK".  Internal errors
// (banner) as the consistency checks name them ("E-CHAI1V error",
// "E-SHKPOS problem", ...).  Nothing is undone on a failure.
void CMCHSH(const ShockTables& t, ShockResults& r, Chr err);

}  // namespace qm
