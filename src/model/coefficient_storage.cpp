// The select-by-number routines of the model's coefficients and update
// arrays (see coefficient_storage.hpp).
#include "model/coefficient_storage.hpp"

#include <algorithm>
#include <limits>

#include "cmdfile/run_options.hpp"
#include "model/allocation_protocol.hpp"
#include "model/catalogue.hpp"
#include "runctl/block_copies.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"

namespace qm {
namespace {

bool known(int32_t c) { return c >= 1 && c <= model_arrays::kCount; }

const std::vector<int32_t>& sets_of(int32_t c) {
  return catalogue::coefficients()[static_cast<size_t>(c - 1)].sets;
}

// The shape of an array over the coefficient's sets at the sizes SSZ (a
// negative size taken as 0).
Shape shape_of(int32_t c, const Array<int32_t>& SSZ) {
  Dim d[7];
  const auto& s = sets_of(c);
  for (size_t k = 0; k < s.size(); ++k) d[k] = Dim(std::max(0, SSZ(s[k])));
  return Shape(d, static_cast<int>(s.size()));
}

// Allocates a at the coefficient's shape: 0 on success, else the status
// for KQAERR (a still allocated array keeps its values).
int32_t allocate_array(Array<float>& a, int32_t c, const Array<int32_t>& SSZ) {
  if (a.allocated()) return allocation::kStillAllocated;
  const Shape s = shape_of(c, SSZ);
  // Every flat area that receives a coefficient counts in 4-byte integers.
  if (s.size() > std::numeric_limits<int32_t>::max()) return allocation::kNoMemory;
  if (allocation::took([&] { a.allocate(s); })) return 0;
  a.deallocate();
  return allocation::kNoMemory;
}

// The seven extents of a copy from SSZ, and the checks made before any
// value moves.  values: the number allocated; room: the area's places.
// False (err set) when the copy must not run; a negative extent is left to
// KQEQR7, which reports it.
bool copy_extents(int32_t c, const Array<int32_t>& SSZ, int64_t values, int64_t room,
                  CChr roomcode, CChr routine, int32_t ext[7], Chr err) {
  for (int k = 0; k < 7; ++k) ext[k] = 1;
  const auto& s = sets_of(c);
  bool negative = false;
  int64_t n = 1;
  for (size_t k = 0; k < s.size(); ++k) {
    ext[k] = SSZ(s[k]);
    if (ext[k] < 0) negative = true;
    n *= ext[k] < 0 ? 0 : ext[k];
  }
  if (negative) return true;
  if (n != values) {
    internal_error("E-SSZ/allocated size problem", routine, err);
    return false;
  }
  if (n > room) {
    internal_error(roomcode, routine, err);
    return false;
  }
  return true;
}

// The number of values the storage of coefficient c holds.
int64_t values_of(int32_t c) {
  const model_arrays::Storage& st = model_arrays::kCoefficients[c - 1];
  if (st.scalar != nullptr) return 1;
  return st.array->allocated() ? st.array->size() : 0;
}

// The storage of coefficient c as a flat block (nullptr for an empty one).
float* flat_of(int32_t c) {
  const model_arrays::Storage& st = model_arrays::kCoefficients[c - 1];
  return st.scalar != nullptr ? st.scalar : st.array->data();
}

}  // namespace

void SSAL1C(int32_t CSNO, int32_t /*MMNST*/, const Array<int32_t>& SSZ, Chr err) {
  if (!known(CSNO)) return;
  const model_arrays::Storage& st = model_arrays::kCoefficients[CSNO - 1];
  if (st.array != nullptr) {
    const int32_t status = allocate_array(*st.array, CSNO, SSZ);
    if (status != 0) {
      KQAERR(status, err);
      PERETM("SSAL1C", err);
      return;
    }
  }
  if (!RUNOPT.fill_flag) return;
  if (st.scalar != nullptr)
    *st.scalar = RUNOPT.fill_value;
  else
    st.array->fill(RUNOPT.fill_value);
}

int32_t SSCSZ(int32_t CSNO, Chr /*err*/) {
  if (!known(CSNO)) return 0;
  return static_cast<int32_t>(values_of(CSNO));
}

void SSCTRI(int32_t /*MMNST*/, const Array<int32_t>& SSZ, int32_t CSNO, int32_t DRCMEM,
            float* RCMEM, int32_t /*DICMEM*/, const int32_t* /*ICMEM*/, Chr err) {
  if (!known(CSNO)) {
    error_return("E-Unexpected CSNO", "SSCTRI", err);
    return;
  }
  int32_t e[7];
  if (!copy_extents(CSNO, SSZ, values_of(CSNO), DRCMEM, "E-DRCMEM too small", "SSCTRI", e, err))
    return;
  KQEQR7(e[0], e[1], e[2], e[3], e[4], e[5], e[6], flat_of(CSNO), RCMEM, err);
  if (failed(err, "SSCTRI")) return;
}

void SSRITC(int32_t /*MMNST*/, const Array<int32_t>& SSZ, int32_t CSNO, int32_t DRCMEM,
            const float* RCMEM, int32_t /*DICMEM*/, const int32_t* /*ICMEM*/, Chr err) {
  if (!known(CSNO)) {
    error_return("E-Unexpected CSNO", "SSRITC", err);
    return;
  }
  int32_t e[7];
  if (!copy_extents(CSNO, SSZ, values_of(CSNO), DRCMEM, "E-DRCMEM too small", "SSRITC", e, err))
    return;
  KQEQR7(e[0], e[1], e[2], e[3], e[4], e[5], e[6], RCMEM, flat_of(CSNO), err);
  if (failed(err, "SSRITC")) return;
}

void KQEQR7(int32_t N1, int32_t N2, int32_t N3, int32_t N4, int32_t N5, int32_t N6, int32_t N7,
            const float* A, float* B, Chr err) {
  KQEQAR(N1, N2, N3, N4, N5, N6, N7, A, B, 1, 1, 1, 1, 1, 1, 1, N1, N2, N3, N4, N5, N6, N7, err);
  if (failed(err, "KQEQR7")) return;
}

void KQEQR1(int32_t N, const float* A, float* B, Chr err) {
  KQEQR7(N, 1, 1, 1, 1, 1, 1, A, B, err);
  if (failed(err, "KQEQR1")) return;
}

void SSALUC(int32_t /*MMNST*/, const Array<int32_t>& SSZ, Chr err) {
  for (int32_t c = 1; c <= model_arrays::kCount; ++c) {
    Array<float>* u = model_arrays::kUpdates[c - 1];
    if (u == nullptr) continue;
    const int32_t status = allocate_array(*u, c, SSZ);
    if (status != 0) {
      KQAERR(status, err);
      PERETM("SSALUC", err);
      return;
    }
  }
}

void SSCTU(int32_t /*MMNST*/, const Array<int32_t>& SSZ, int32_t CSNO, int32_t DUCMEM,
           float* UCMEM, Chr err) {
  Array<float>* u = known(CSNO) ? model_arrays::kUpdates[CSNO - 1] : nullptr;
  if (u == nullptr) {
    error_return("E-Unexpected CSNO", "SSCTU", err);
    return;
  }
  int32_t e[7];
  const int64_t values = u->allocated() ? u->size() : 0;
  if (!copy_extents(CSNO, SSZ, values, DUCMEM, "E-DUCMEM too small", "SSCTU", e, err)) return;
  KQEQR7(e[0], e[1], e[2], e[3], e[4], e[5], e[6], u->data(), UCMEM, err);
  if (failed(err, "SSCTU")) return;
}

void reset_coefficient_tables() {
  for (int32_t c = 1; c <= model_arrays::kCount; ++c) {
    const model_arrays::Storage& st = model_arrays::kCoefficients[c - 1];
    if (st.array != nullptr) st.array->deallocate();
    if (st.scalar != nullptr) *st.scalar = 0.0f;
    if (model_arrays::kUpdates[c - 1] != nullptr) model_arrays::kUpdates[c - 1]->deallocate();
  }
}

}  // namespace qm
