#include "update/driver_services_standin.hpp"

#include "cmdfile/debug_options.hpp"
#include "files/ha_real_read.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm::update_standin {

namespace {

// The kept values K of the block e, read from the Data Work file into work
// (the check on their sizes that the data subsystem's direct reader makes).
void read_kept(int32_t unit, int32_t recno, const Dims7& e, float* work, Chr err) {
  const Dims7 one{1, 1, 1, 1, 1, 1, 1};
  Dims7 found{};
  RD7RM(unit, "dir", " ", recno, e, work, one, found, err);
  if (failed(err, "R7RDC")) return;
  if (found != e) {
    error_return("E-Sizes not as expected", "R7RDC", err);
  }
}

}  // namespace

void ZVUDA(int32_t dwkunit, int32_t recno, int32_t step, int32_t nsteps, CChr method,
           const Dims7& d, const Dims7& e, const float* c, float* u, float* work,
           int32_t readflag, CChr kind, Chr err) {
  const bool twostep = eq(method, "gragg") || eq(method, "midpt");
  const bool kept = twostep && step > 1;
  if (kept && readflag != 0) {
    read_kept(dwkunit, recno, e, work, err);
    if (failed(err, "ZVUDA")) return;
  }
  const bool floor = ZVDEBG::table()(11) != 0 && eq(kind, "p");
  // Walk the block e inside the extents d; K is packed in the block's order.
  int64_t kpos = 0;
  for (int32_t i7 = 1; i7 <= e[6]; ++i7)
    for (int32_t i6 = 1; i6 <= e[5]; ++i6)
      for (int32_t i5 = 1; i5 <= e[4]; ++i5)
        for (int32_t i4 = 1; i4 <= e[3]; ++i4)
          for (int32_t i3 = 1; i3 <= e[2]; ++i3)
            for (int32_t i2 = 1; i2 <= e[1]; ++i2)
              for (int32_t i1 = 1; i1 <= e[0]; ++i1) {
                const int64_t p =
                    (i1 - 1) +
                    int64_t{d[0]} *
                        ((i2 - 1) +
                         int64_t{d[1]} *
                             ((i3 - 1) +
                              int64_t{d[2]} *
                                  ((i4 - 1) +
                                   int64_t{d[3]} *
                                       ((i5 - 1) + int64_t{d[4]} * ((i6 - 1) + int64_t{d[5]} * (i7 - 1))))));
                const float k = kept ? work[kpos] : 0.0f;
                ++kpos;
                float v;
                if (!kept) {
                  v = c[p] + u[p];
                } else if (step <= nsteps) {
                  v = 2.0f * u[p] + k;
                } else {
                  v = (k + c[p] + u[p]) / 2.0f;
                }
                if (floor && v < 0.0f) v = c[p] / 100.0f;
                u[p] = v;
              }
}

}  // namespace qm::update_standin
