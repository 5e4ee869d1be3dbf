// The generated header of the model's variables (see
// model_variables_header.hpp).
#include "model_variables_header.hpp"

#include <cstdio>

#include "generated_names.hpp"
#include "model/catalogue.hpp"

namespace qm::instance {
namespace {

const catalogue::Variable& variable(int32_t v) {
  return catalogue::variables()[static_cast<size_t>(v - 1)];
}

// A substituted variable (status s) has no storage at all.
bool stored(int32_t v) { return variable(v).status != 's'; }
bool scalar(int32_t v) { return variable(v).sets.empty(); }

// "qo: sets 3, 1; c", "v027: scalar; c".
std::string described(int32_t v) {
  const catalogue::Variable& va = variable(v);
  std::string s = va.name;
  if (va.sets.empty()) {
    s += ": scalar";
  } else {
    s += ": sets ";
    for (size_t k = 0; k < va.sets.size(); ++k) s += (k ? ", " : "") + std::to_string(va.sets[k]);
  }
  return s + "; " + std::string(1, va.status);
}

}  // namespace

std::string model_variables_header() {
  const int32_t n = static_cast<int32_t>(catalogue::variables().size());
  std::string h;
  h += "// Generated from the catalogue (model/catalogue.hpp) by\n"
       "// tools/instance/model_variables_header.cpp: do not edit.  The model test\n"
       "// ModelVariables.GeneratedHeaderIsCurrent rewrites it when run with\n"
       "// QM_WRITE_GENERATED=1.\n"
       "//\n"
       "// QM4471_V1: one array per variable with storage, 4-byte reals, extents\n"
       "// SSZ of the variable's sets in index order, first index fastest, lower\n"
       "// bounds 1; unallocated until SSALVC allocates it.  The rank-0 variables\n"
       "// are single reals that exist from the start of the run.  The variables\n"
       "// without storage (status s in the catalogue) have no name here.  Each\n"
       "// line ends with the status letter the generated routines expect (b:\n"
       "// b or B).\n"
       "// SIMRES (1..DSMRES): the results array of one step and one solution\n"
       "// column, allocated by ALLSMR.\n"
       "// model_variables::kVariables: the storage of variable v at index v - 1\n"
       "// (both null where there is none); kStatus the expected letter.\n"
       "// The routines over them are in model/variable_storage.hpp.\n"
       "#pragma once\n\n#include <cstdint>\n\n#include \"runctl/array7.hpp\"\n\nnamespace qm {\n\n";
  h += "namespace QM4471_V1 {\n";
  for (int32_t v = 1; v <= n; ++v) {
    if (!stored(v)) continue;
    h += scalar(v) ? "inline float V" + number5(v) + " = 0.0f;" : "inline Array<float> V" + number5(v) + ";";
    h += "  // " + described(v) + "\n";
  }
  h += "\n// The results array and its allocated length.\n"
       "inline Array<float> SIMRES;\ninline int32_t DSMRES = 0;\n"
       "}  // namespace QM4471_V1\n\nnamespace model_variables {\n\n"
       "// The storage of one variable: its array, or its single real.\n"
       "struct Storage {\n  Array<float>* array;\n  float* scalar;\n};\n\n";
  h += "inline constexpr int32_t kCount = " + std::to_string(n) + ";\n\n";
  h += "inline const Storage kVariables[kCount] = {\n";
  for (int32_t v = 1; v <= n; ++v) {
    if (!stored(v)) {
      h += "    {nullptr, nullptr},  // " + number5(v) + "\n";
    } else {
      h += scalar(v) ? "    {nullptr, &QM4471_V1::V" + number5(v) + "},\n"
                     : "    {&QM4471_V1::V" + number5(v) + ", nullptr},\n";
    }
  }
  h += "};\n\n// The expected status letter of variable v at index v - 1.\n"
       "inline constexpr char kStatus[kCount + 1] =\n";
  for (int32_t v = 1; v <= n; v += 40) {
    h += "    \"";
    for (int32_t w = v; w < v + 40 && w <= n; ++w) h += variable(w).status;
    h += "\"\n";
  }
  h.back() = ';';
  h += "\n\n}  // namespace model_variables\n\n}  // namespace qm\n";
  return h;
}

}  // namespace qm::instance
