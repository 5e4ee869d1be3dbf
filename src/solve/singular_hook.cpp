/*
 * Holds one step number and a countdown, which take_singular lowers at each matching call until
 * none remain.
 */
#include "solve/singular_hook.hpp"

namespace qm::solve_hook {
namespace {

int32_t g_step = 0, g_count = 0;

}  // namespace

void make_singular(int32_t step, int32_t count) {
  g_step = step;
  g_count = count;
}

bool take_singular(int32_t step) {
  if (g_count <= 0 || step != g_step) return false;
  --g_count;
  return true;
}

}  // namespace qm::solve_hook
