// Stand-ins for the closure services the closure driver calls, until their
// own builds land: the conflict check of the file-closure statements
// (CMUSCK), the model comparison (COMPAT), the complement list (OPPTR), the
// validity summary (ENSUM), the closure report (ENECL), the closure editor
// (ENMOD) and the application of the closure statements (ENINCF).  Each
// keeps the messages its callers rely on; ENINCF takes whole variables only.
#pragma once

#include <cstdint>

#include "closure/command_file_choice.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// conflict := true (with the explanation) when the Command file holds an
// "exogenous", "endogenous" or "swap" statement besides the statement keyword.
void CMUSCK(bool& conflict, CChr keyword, Chr err);

// result := "ok" when the closure file's model name, version, number of
// variables, names and sizes all agree with the running model, else "no"
// (each difference printed).
void COMPAT(CChr modelname, int32_t version, int32_t NVAR, const CharArray& names,
            Arr<const int32_t> sizes, CChr fmodelname, int32_t fversion, int32_t fNVAR,
            const CharArray& fnames, Arr<const int32_t> fsizes, CChr own, CChr filename,
            CChr kind, Chr result, Chr err);

// The endogenous list := the complement of the exogenous one, variable by
// variable.  "MMLIST" through INCPAR when it does not fit.
void OPPTR(int32_t NVAR, Arr<const int32_t> sizes, const ConstChoiceList& exo, int32_t mmlist,
           ChoiceList& end, Chr err);

// valid := total == required + exogenous total; prints the summary.
void ENSUM(int32_t total, int32_t required, int32_t NVAR, Arr<const int32_t> exocounts,
           bool& valid, Chr err);

// The closure as exogenous and endogenous statements, one per variable with
// exogenous or endogenous components (whole variables as names, others as
// "name components").
void ENECL(int32_t NVAR, const CharArray& names, Arr<const int32_t> sizes,
           Arr<const int32_t> exocounts, Arr<const int32_t> endcounts, Chr err);

// Applies the Command file's "exogenous NAME ... ;", "endogenous NAME ... ;"
// and "rest exogenous|endogenous ;" statements (whole variables) to the
// lists, as a modification of the lists given (modify true) or from nothing
// (all components not yet placed).  Both lists end in whole-variable form
// (list lengths 0).  A name not of the model: "E-Unknown variable in closure
// statement".
void ENINCF(int32_t NVAR, const CharArray& names, Arr<const int32_t> sizes, ChoiceList& exo,
            ChoiceList& end, bool modify, Chr err);

}  // namespace qm
