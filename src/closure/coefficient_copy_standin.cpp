// Stand-in of ZVCTRI and ZVUTV: the model's select-by-number copies from a
// start position.
#include "closure/coefficient_copy_standin.hpp"

#include "model/coefficient_storage.hpp"

namespace qm {

void ZVCTRI(int32_t mmnst, const Array<int32_t>& ssz, int32_t csno, int32_t room, float* area,
            int32_t pos, Chr err) {
  SSCTRI(mmnst, ssz, csno, room - pos + 1, area + pos - 1, 0, nullptr, err);
  if (failed(err, "ZVCTRI")) return;
}

void ZVUTV(int32_t mmnst, const Array<int32_t>& ssz, int32_t csno, int32_t room, float* area,
           int32_t pos, Chr err) {
  SSCTU(mmnst, ssz, csno, room - pos + 1, area + pos - 1, err);
  if (failed(err, "ZVUTV")) return;
}

}  // namespace qm
