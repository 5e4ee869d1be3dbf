// The model tables a closure is made over (views of the caller's tables;
// every array indexed from 1).
#pragma once

#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

struct ArgumentTables;

// | field      | meaning                                                     |
// |------------|-------------------------------------------------------------|
// | NVAR       | variables of the closure (the condensed system)             |
// | names      | their names, 15 characters (1..NVAR)                        |
// | sizes      | their numbers of components (1..NVAR)                       |
// | nargs      | their numbers of arguments (1..NVAR)                        |
// | argsets    | the set number of each argument, variable after variable    |
// | levels     | a name not among `names` is looked for in `levelnames`      |
// | levelnames | the levels names (12 characters, 1..NVAR), or null          |
// | NEQN       | equations of the model                                      |
// | eqstatus   | their status letters, "c" in the condensed system (1..NEQN) |
// | eqnargs    | their numbers of arguments (1..NEQN)                        |
// | eqargsets  | their argument set numbers, equation after equation         |
// | setnames   | set names, 12 characters, by set number                     |
// | setsizes   | set sizes, by set number                                    |
// | args       | the set, element and subset tables of component arguments  |
// |            | (cmdfile/component_number_lists.hpp); null: none given      |
struct ClosureTables {
  int32_t NVAR = 0;
  const CharArray* names = nullptr;
  Arr<const int32_t> sizes;
  Arr<const int32_t> nargs;
  Arr<const int32_t> argsets;
  bool levels = false;
  const CharArray* levelnames = nullptr;
  int32_t NEQN = 0;
  const CharArray* eqstatus = nullptr;
  Arr<const int32_t> eqnargs;
  Arr<const int32_t> eqargsets;
  const CharArray* setnames = nullptr;
  Arr<const int32_t> setsizes;
  const ArgumentTables* args = nullptr;
};

}  // namespace qm
