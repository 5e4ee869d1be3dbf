// ZVUDA: the update rule of a coefficient within a step.
#include "update/coefficient_update.hpp"

#include "cmdfile/debug_options.hpp"
#include "data/work_file_arrays.hpp"

namespace qm {

namespace {

// ZVUDA picks the rule once per call, so the elements of one coefficient share a single formula.
enum class Rule { plain, leapfrog, closing };

}  // namespace

void ZVUDA(int32_t dwkunit, int32_t recno, int32_t istep, int32_t nstpa, CChr method,
           const Dims7& d, const Dims7& n, const float* C, float* U, float* W, int32_t readflag,
           CChr kind, Chr err) {
  const bool twostep = eq(method, "gragg") || eq(method, "midpt");
  // Step 1 has no previous step to read. When readflag is 0 at a later two-step step, W must
  // already hold the previous values, because the rules below still use it.
  if (istep > 1 && readflag != 0 && twostep) {
    const Dims7 one{1, 1, 1, 1, 1, 1, 1};
    R7RDC(dwkunit, recno, d, W, one, n, err);
    if (failed(err, "ZVUDA")) return;
  }
  // With method "gragg" and N = 4, step 1 is plain, steps 2 to 4 are leapfrog and step 5 is
  // closing.
  const Rule rule = (istep <= 1 || !twostep) ? Rule::plain
                    : istep > nstpa          ? Rule::closing
                                             : Rule::leapfrog;
  const bool guarded = ZVDEBG::table()(11) != 0 && eq(kind, "p");
  for (int32_t i7 = 0; i7 < n[6]; ++i7)
    for (int32_t i6 = 0; i6 < n[5]; ++i6)
      for (int32_t i5 = 0; i5 < n[4]; ++i5)
        for (int32_t i4 = 0; i4 < n[3]; ++i4)
          for (int32_t i3 = 0; i3 < n[2]; ++i3)
            for (int32_t i2 = 0; i2 < n[1]; ++i2) {
              // Strides come from the declared extents d while the loops run to n, so a partly
              // used array keeps its layout: with d[0] = 3 and n[0] = 2, the second column still
              // starts at offset 3.
              const int64_t col =
                  int64_t{d[0]} *
                  (i2 + int64_t{d[1]} *
                            (i3 + int64_t{d[2]} *
                                      (i4 + int64_t{d[3]} *
                                                (i5 + int64_t{d[4]} *
                                                          (i6 + int64_t{d[5]} * i7)))));
              for (int32_t i1 = 0; i1 < n[0]; ++i1) {
                const int64_t p = col + i1;
                float v = 0.0f;
                switch (rule) {
                  case Rule::plain: v = C[p] + U[p]; break;
                  case Rule::leapfrog: v = W[p] + 2.0f * U[p]; break;
                  case Rule::closing: v = (W[p] + C[p] + U[p]) / 2.0f; break;
                }
                // The replacement is taken from the value at the start of the step, not from the
                // candidate: C = 50 and U = -60 under the plain rule give -10, which becomes 0.5.
                if (guarded && v < 0.0f) v = C[p] / 100.0f;
                // Overwriting U in place works because an element depends on its own position
                // alone.
                U[p] = v;
              }
            }
}

}  // namespace qm
