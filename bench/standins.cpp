// The benchmark links the sparse routines without the program's run control:
// the few message and stop routines they call are replaced here by silent
// ones (the benchmark prints only its table).
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "runctl/errstr.hpp"
#include "runctl/messages.hpp"
#include "runctl/platform.hpp"
#include "runctl/stop.hpp"

namespace qm {
void KQTOG(CChr, int32_t, CChr, CChr, CChr, CChr, CChr, CChr, int32_t, int32_t, float, float, Chr) {}
void KQTO(CChr, Chr) {}
void KQTO1(CChr, CChr, int32_t, Chr) {}
void KQTO2(CChr, CChr, CChr, CChr, int32_t, int32_t, Chr) {}
void PERET(CChr) {}
void KQSTOP(Chr) {
  std::fputs("sparse routine stopped the run\n", stderr);
  std::exit(1);
}
namespace platform {
void terminal_write(std::string_view) {}
}  // namespace platform
}  // namespace qm
