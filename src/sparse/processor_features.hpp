// What the processor offers beyond the baseline instruction set, asked once
// in a run: the vector kernels take their way by it.
#pragma once

namespace qm::cpu {

inline bool avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

inline bool avx512f() {
  static const bool yes = __builtin_cpu_supports("avx512f");
  return yes;
}

}  // namespace qm::cpu
