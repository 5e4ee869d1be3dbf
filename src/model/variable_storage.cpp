// The select-by-number routines of the model's variables and the results
// array (see variable_storage.hpp).
#include "model/variable_storage.hpp"

#include <algorithm>
#include <limits>

#include "model/allocation_protocol.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_storage.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"

namespace qm {
namespace {

using model_variables::kVariables;
using model_variables::kStatus;

// Reaches a model variable by its number through the table kVariables, whose entries point to an
// array or to a scalar. SSALVC allocates the arrays and ALLSMR the results array SIMRES; until
// both have run, SSVFTS cannot move an array's values. SSVFTS walks the status letters with a
// running position, takes the length of each block from SSVSZ and hands the block to SSVTS1 or
// SSSTV1, which share copy_block.
bool numbered(int32_t v) { return v >= 1 && v <= model_variables::kCount; }

const model_variables::Storage* storage_of(int32_t v) {
  if (!numbered(v)) return nullptr;
  const model_variables::Storage& s = kVariables[v - 1];
  // An entry with neither pointer is a variable without storage. It gives null just as a number
  // out of range does, so callers need one test for both.
  return s.array == nullptr && s.scalar == nullptr ? nullptr : &s;
}

// Allocates the array of variable v at the sizes SSZ: 0 on success, else
// the status for KQAERR.
int32_t allocate_variable(Array<float>& a, int32_t v, const Array<int32_t>& SSZ) {
  if (a.allocated()) return allocation::kStillAllocated;
  const auto& sets = catalogue::variables()[static_cast<size_t>(v - 1)].sets;
  Dim d[7];
  // A negative set size counts as 0, which makes the whole array empty.
  for (size_t k = 0; k < sets.size(); ++k) d[k] = Dim(std::max(0, SSZ(sets[k])));
  const Shape s(d, static_cast<int>(sets.size()));
  // SSVSZ returns the count as int32_t, so a larger array is refused here. Three sets of 2000
  // elements would need 8,000,000,000 values, far past 2,147,483,647.
  if (s.size() > std::numeric_limits<int32_t>::max()) return allocation::kNoMemory;
  if (allocation::took([&] { a.allocate(s); })) return 0;
  a.deallocate();
  return allocation::kNoMemory;
}

bool is_letter(const CharArray& VCST, int32_t k, const char* letter) {
  return VCST(k).trimmed() == letter;
}

// The values of one variable in SIMRES as one block, in either direction.
void copy_block(int32_t VCNO, int32_t POS, char wanted, bool into_simres, CChr routine,
                Chr err) {
  const model_variables::Storage* s = storage_of(VCNO);
  // The storage test comes first because it also proves that VCNO may index kStatus.
  if (s == nullptr || kStatus[VCNO - 1] != wanted) {
    error_return("E-Unexpected VCNO", routine, err);
    return;
  }
  if (s->array != nullptr && !s->array->allocated()) {
    internal_error("E-Variable not allocated", routine, err);
    return;
  }
  float* values = s->array != nullptr ? s->array->data() : s->scalar;
  const int32_t n = s->array != nullptr ? static_cast<int32_t>(s->array->size()) : 1;
  // An empty array is done before SIMRES is looked at, so its POS may lie one past the end.
  if (n == 0) return;
  // The layout is sized from the same letters and sizes; values that would
  // pass the end of SIMRES are refused before anything moves.
  if (POS < 1 || !QM4471_V1::SIMRES.allocated() ||
      static_cast<int64_t>(POS) + n - 1 > QM4471_V1::SIMRES.size()) {
    internal_error("E-SIMRES too small", routine, err);
    return;
  }
  // POS counts from 1, the pointer from 0. With 10 values in SIMRES, POS 8 and n 3 end at 10 and
  // pass; n 4 would end at 11.
  float* at = QM4471_V1::SIMRES.data() + (POS - 1);
  if (into_simres) {
    KQEQR1(n, values, at, err);
  } else {
    KQEQR1(n, at, values, err);
  }
  if (failed(err, routine)) return;
}

}  // namespace

void SSALVC(int32_t /*MMNST*/, const Array<int32_t>& SSZ, Chr err) {
  for (int32_t v = 1; v <= model_variables::kCount; ++v) {
    Array<float>* a = kVariables[v - 1].array;
    if (a == nullptr) continue;
    const int32_t status = allocate_variable(*a, v, SSZ);
    if (status != 0) {
      KQAERR(status, err);
      PERETM("SSALVC", err);
      return;
    }
  }
}

int32_t SSVSZ(int32_t VCNO, Chr err) {
  const model_variables::Storage* s = storage_of(VCNO);
  if (s == nullptr) {
    error_return("E-Unexpected VCNO", "SSVSZ ", err);
    return 0;
  }
  if (s->scalar != nullptr) return 1;
  if (!s->array->allocated()) {
    internal_error("E-Variable not allocated", "SSVSZ", err);
    return 0;
  }
  return static_cast<int32_t>(s->array->size());
}

void ALLSMR(int32_t N, Chr err) {
  QM4471_V1::DSMRES = N;
  int32_t status = 0;
  if (QM4471_V1::SIMRES.allocated()) {
    status = allocation::kStillAllocated;
  } else if (N < 0) {
    status = allocation::kNoMemory;
  } else if (!allocation::took([N] { QM4471_V1::SIMRES.allocate({Dim(N)}); })) {
    QM4471_V1::SIMRES.deallocate();
    status = allocation::kNoMemory;
  }
  if (status != 0) {
    KQAERR(status, err);
    PERETM("ALLSMR", err);
  }
}

void SSVFTS(CChr FROMTO, int32_t NVAR, const CharArray& VCST, Chr err) {
  const std::string dir = FROMTO.trimmed();
  if (dir != "f" && dir != "t") {
    internal_error("E-Unexpected FROMTO", "SSVFTS", err);
    return;
  }
  const bool from = dir == "f";
  int64_t pos = 1;  // 64-bit: a running position past int32_t is refused below
  for (int32_t k = 1; k <= NVAR; ++k) {
    const bool c = is_letter(VCST, k, "c");
    const bool b = is_letter(VCST, k, "b") || is_letter(VCST, k, "B");
    if (!c && !b) continue;
    // Blocks of both kinds take room in SIMRES, so the size is needed even for a variable that
    // this direction does not move.
    const int32_t n = SSVSZ(k, err);
    if (failed(err, "SSVFTS")) return;
    if (from ? c : b) {
      if (pos > std::numeric_limits<int32_t>::max()) {
        internal_error("E-SIMRES too small", "SSVFTS", err);
        return;
      }
      if (from) {
        SSSTV1(k, static_cast<int32_t>(pos), err);
      } else {
        SSVTS1(k, static_cast<int32_t>(pos), err);
      }
      if (failed(err, "SSVFTS")) return;
    }
    // With letters c, b, c and sizes 4, 3, 2, direction "f" copies variable 1 from position 1,
    // passes over 5 to 7 and copies variable 3 from position 8.
    pos += n;
  }
}

void SSVTS1(int32_t VCNO, int32_t POS, Chr err) { copy_block(VCNO, POS, 'b', true, "SSVTS1", err); }

void SSSTV1(int32_t VCNO, int32_t POS, Chr err) { copy_block(VCNO, POS, 'c', false, "SSSTV1", err); }

void reset_variable_tables() {
  for (int32_t v = 1; v <= model_variables::kCount; ++v) {
    const model_variables::Storage& s = kVariables[v - 1];
    // SSALVC refuses an array that is still allocated, so it can run again only after this.
    if (s.array != nullptr) s.array->deallocate();
    if (s.scalar != nullptr) *s.scalar = 0.0f;
  }
  QM4471_V1::SIMRES.deallocate();
  QM4471_V1::DSMRES = 0;
}

}  // namespace qm
