#include "update/data_services_standin.hpp"

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm::update_standin {

void ZVIER(CChr kind, int32_t code, Chr err) {
  const char* what = nullptr;
  if (eq(kind, "fm")) {
    what = "a formula";
  } else if (eq(kind, "eq")) {
    what = "a submatrix";
  } else if (eq(kind, "bs")) {
    what = "a backsolve";
  } else if (eq(kind, "ud")) {
    what = "an update";
  } else if (!kind.blank()) {
    internal_error("E-Unexpected IGTYPE", "ZVIER", err);
    return;
  }
  if (code != 2) {
    internal_error("E-Unexpected IERE", "ZVIER", err);
    return;
  }
  KQTO(R"(\n\%\% Division by zero (when this is not allowed).)", err);
  if (failed(err, "ZVIER")) return;
  if (what != nullptr) {
    KQTO1(R"(   (This occurred while doing %s.))", what, 0, err);
    if (failed(err, "ZVIER")) return;
  }
  err.assign("E-Division by zero");
}

int32_t ZPDFOR(int32_t n, const int32_t* idx, const int32_t* ext, Chr err) {
  if (n < 0 || n > 10) {
    KQTO1(R"(Not implemented for N = %i.)", " ", n, err);
    if (failed(err, "ZPDFOR")) return 0;
    error_return("E-NOT YET IMPLEMENTED", "ZPDFOR", err);
    return 0;
  }
  int64_t pos = 1;
  int64_t stride = 1;
  for (int32_t k = 0; k < n; ++k) {
    pos += stride * (int64_t{idx[k]} - 1);
    stride *= ext[k];
  }
  return static_cast<int32_t>(pos);
}

}  // namespace qm::update_standin
