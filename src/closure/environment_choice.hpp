// The closure and shock statements at the start of a simulation: what the
// Command file holds (ZVCLOS), and the choice of the economic environment
// on the first ordinary step (ZVEN): the condensed argument tables and the
// levels names, the complementarity closure, the closure (ENINI), the offer
// to save an Environment and an LU file (FXESV) and the pivot threshold U
// (FXUSP).
#pragma once

#include <cstdint>

#include "closure/command_file_choice.hpp"
#include "cmdfile/component_number_lists.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// ZVCLOS: looks through the Command-file store (KQCM) and takes nothing.
//   closure  a statement begins "exogenous", "endogenous", "modify", "rest",
//            "swap", "take", "use environment file" or "use lu file"
//   shocks   closure and a statement begins "final_level", "change",
//            "percent_change", "shock" or "ashock" ("tshock" alone: false)
//   levels   closure and a statement begins "final_level", "change" or
//            "percent_change", or a "shock" statement holds "rate%" (any case)
// Errors of the store's readers return through "ZVCLOS".
void ZVCLOS(bool& closure, bool& shocks, bool& levels, Chr err);

// What ZVEN reads (views; arrays from 1).
//
// | field | meaning |
// |---|---|
// | caller | "zv" or "jv" |
// | NUMVC, names, sizes | the condensed variables (names 15), component counts |
// | NUMBVC | condensed and backsolved variables |
// | modelname, version, identifier | the model's identity for closure files |
// | existingbcv, simulation | an existing BCV file is used; the run simulates |
// | NCOEF, csnames, cslinvar | coefficients: names (12), the model variable whose levels values each holds (0 none) |
// | NMVAR, mvstatus, mvnargs, mvargsets | model variables: status letters ("c", "b", ...), arguments and their sets |
// | required | endogenous components of a valid closure (scalar equations of the condensed system) |
// | lureuse | the run can take its LU decomposition from an LU file |
// | MMLIST, MMCOMP, MMNCOL | capacities |
// | closureunit, saveunit | units (from the pool) of an old closure file and of a file to be saved |
// | NEQN, eqstatus, eqnargs, eqargsets | the model's equations: status letters ("c" condensed), arguments and their sets (the closure report) |
// | sets | the set, element and subset tables of component arguments (STNM, SSZ, STEL, SSMP, ...); ZVEN puts the condensed variables into its variable fields |
// | letters | the closure letter vector SBSET1 (MMNCOL letters; work) |
// | wk1, wk2 | the component work lists CMPWK1, CMPWK2 (MMCOMP each; work) |
// | SHOCK, MMSHK | real scratch for the values of a closure statement file (work) |
struct EnvironmentInputs {
  CChr caller = "zv";
  int32_t NUMVC = 0;
  const CharArray* names = nullptr;
  Arr<const int32_t> sizes;
  int32_t NUMBVC = 0;
  CChr modelname;
  int32_t version = 0;
  CChr identifier;
  bool existingbcv = false;
  bool simulation = true;
  int32_t NCOEF = 0;
  const CharArray* csnames = nullptr;
  Arr<const int32_t> cslinvar;
  Arr<const int32_t> csnargs;  // the coefficients' argument counts (1..NCOEF)
  int32_t NMVAR = 0;
  const CharArray* mvnames = nullptr;  // model-variable names (15), 1..NMVAR
  const CharArray* mvstatus = nullptr;
  Arr<const int32_t> mvnargs;
  Arr<const int32_t> mvargsets;
  int32_t required = 0;
  bool lureuse = false;
  int32_t MMLIST = 0, MMCOMP = 0, MMNCOL = 0;
  int32_t closureunit = 0, saveunit = 0;
  int32_t NEQN = 0;
  const CharArray* eqstatus = nullptr;
  Arr<const int32_t> eqnargs;
  Arr<const int32_t> eqargsets;
  const ArgumentTables* sets = nullptr;
  CharArray* letters = nullptr;
  Arr<int32_t> wk1;
  Arr<int32_t> wk2;
  Arr<float> SHOCK;
  int32_t MMSHK = 0;
};

// What ZVEN sets.
//
// | field | meaning |
// |---|---|
// | cnargs, cargsets, ncargsets | condensed argument counts (1..NUMVC) and sets (capacity = view size), entries used |
// | CVCLVN | (1..NUMVC) levels names (12) |
// | CBVLVN | (1..NUMBVC) levels names of the condensed and backsolved variables |
// | exo, end, offsets | the closure (ENINI) and the component offsets |
// | U | the pivot threshold |
// | luinuse, lutosave | an old LU file's decomposition is used; a new LU file is open on saveunit |
// | stop | the run ends after the set-up (gave up, or no simulation from an existing BCV file) |
struct EnvironmentResults {
  Arr<int32_t> cnargs;
  Arr<int32_t> cargsets;
  int32_t ncargsets = 0;
  CharArray* CVCLVN = nullptr;
  CharArray* CBVLVN = nullptr;
  ChoiceList exo;
  ChoiceList end;
  Arr<int32_t> offsets;
  float U = 0.1f;
  bool luinuse = false;
  bool lutosave = false;
  bool stop = false;
  int32_t saveunit = 0;  // the unit of a file to be saved (taken here when the input gives none)
};

// ZVEN: "CHOICE OF ECONOMIC ENVIRONMENT".  Internal errors (banner):
// "E-Unexpected CALLER: " and the tag, "E-DCVCSN error", "E - NUMCVC
// incorrect", "E - NUMBVC incorrect", "E-Closure tables not given" (no set
// tables, letter vector or equation letters); the errors of ZVCPBC, ENINI, FXESV
// and FXUSP return through "ZVEN ".
void ZVEN(const EnvironmentInputs& in, EnvironmentResults& out, Chr err);

}  // namespace qm
