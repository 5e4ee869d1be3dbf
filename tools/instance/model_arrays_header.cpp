// The generated header of the model's coefficient and update arrays (see
// model_arrays_header.hpp).
#include "model_arrays_header.hpp"

#include <cstdio>

#include "generated_names.hpp"
#include "model/catalogue.hpp"

namespace qm::instance {
namespace {

// "EVOA over sets 6, 1", "scalar".
std::string described(int32_t c) {
  const catalogue::Coefficient& co = catalogue::coefficients()[static_cast<size_t>(c - 1)];
  std::string s = co.name;
  if (co.sets.empty()) return s + ": scalar";
  s += ": sets ";
  for (size_t k = 0; k < co.sets.size(); ++k) s += (k ? ", " : "") + std::to_string(co.sets[k]);
  return s;
}

}  // namespace

std::string model_arrays_header() {
  const int32_t n = static_cast<int32_t>(catalogue::coefficients().size());
  std::string h;
  h += "// Generated from the catalogue (model/catalogue.hpp) by\n"
       "// tools/instance/model_arrays_header.cpp: do not edit.  The model test\n"
       "// ModelArrays.GeneratedHeaderIsCurrent rewrites it when run with\n"
       "// QM_WRITE_GENERATED=1.\n"
       "//\n"
       "// QM4471_C1: one array per coefficient, 4-byte reals, extents SSZ of the\n"
       "// coefficient's sets in argument order, first index fastest, lower bounds\n"
       "// 1; unallocated until SSAL1C allocates it.  The scalars (no sets) are\n"
       "// single reals that exist from the start of the run.\n"
       "// QM4471_U1: the update array of each updated coefficient, of the\n"
       "// coefficient's shape; unallocated until SSALUC allocates it.\n"
       "// model_arrays::kCoefficients / kUpdates: the storage of coefficient c\n"
       "// at index c - 1 (nullptr where there is none).\n"
       "// The routines over them are in model/coefficient_storage.hpp.\n"
       "#pragma once\n\n#include \"runctl/array7.hpp\"\n\nnamespace qm {\n\n";
  h += "namespace QM4471_C1 {\n";
  for (int32_t c = 1; c <= n; ++c) {
    const bool scalar = catalogue::coefficients()[static_cast<size_t>(c - 1)].sets.empty();
    h += scalar ? "inline float C" + number5(c) + " = 0.0f;" : "inline Array<float> C" + number5(c) + ";";
    h += "  // " + described(c) + "\n";
  }
  h += "}  // namespace QM4471_C1\n\nnamespace QM4471_U1 {\n";
  for (int32_t c = 1; c <= n; ++c) {
    if (!catalogue::has_update_array(c)) continue;
    h += "inline Array<float> U" + number5(c) + ";  // " + described(c) + "\n";
  }
  h += "}  // namespace QM4471_U1\n\nnamespace model_arrays {\n\n"
       "// The storage of one coefficient: its array, or its single real.\n"
       "struct Storage {\n  Array<float>* array;\n  float* scalar;\n};\n\n";
  h += "inline constexpr int32_t kCount = " + std::to_string(n) + ";\n\n";
  h += "inline const Storage kCoefficients[kCount] = {\n";
  for (int32_t c = 1; c <= n; ++c) {
    const bool scalar = catalogue::coefficients()[static_cast<size_t>(c - 1)].sets.empty();
    h += scalar ? "    {nullptr, &QM4471_C1::C" + number5(c) + "},\n"
                : "    {&QM4471_C1::C" + number5(c) + ", nullptr},\n";
  }
  h += "};\n\ninline Array<float>* const kUpdates[kCount] = {\n";
  for (int32_t c = 1; c <= n; ++c)
    h += catalogue::has_update_array(c) ? "    &QM4471_U1::U" + number5(c) + ",\n"
                                        : "    nullptr,  // " + number5(c) + "\n";
  h += "};\n\n}  // namespace model_arrays\n\n}  // namespace qm\n";
  return h;
}

}  // namespace qm::instance
