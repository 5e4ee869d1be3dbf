/*
 * Turns a 1-based index tuple into a column-major position by accumulating strides.
 */
#include "update/data_services_standin.hpp"

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm::update_standin {

int32_t ZPDFOR(int32_t n, const int32_t* idx, const int32_t* ext, Chr err) {
  if (n < 0 || n > 10) {
    KQTO1(R"(Not implemented for N = %i.)", " ", n, err);
    if (failed(err, "ZPDFOR")) return 0;
    error_return("E-NOT YET IMPLEMENTED", "ZPDFOR", err);
    return 0;
  }
  // Extents (3, 4) and indices (2, 3) give 1 + 1 + 3 * 2 = 8; indices are not checked against
  // their extents.
  int64_t pos = 1;
  int64_t stride = 1;
  for (int32_t k = 0; k < n; ++k) {
    pos += stride * (int64_t{idx[k]} - 1);
    stride *= ext[k];
  }
  return static_cast<int32_t>(pos);
}

}  // namespace qm::update_standin
