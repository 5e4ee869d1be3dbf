// Stand-in: the check that a version of a logical file has a name.
#include "data/file_name_check_standin.hpp"

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

void ZVCFN(int32_t MMNFL, const CharArray& AFN, int32_t row, int32_t version, Chr err) {
  if (row < 1 || row > MMNFL) return internal_error("E-ARG1 problem", "ZVCFN", err);
  if (version < 1 || version > 9) return internal_error("E-ARG2 problem", "ZVCFN", err);
  if (!AFN(row, version).blank()) return;
  KQTO2(R"(\n [AFN(%i,%i) is blank.])", " ", " ", " ", row, version, err);
  if (failed(err, "ZVCFN")) return;
  internal_error("E-AFN problem", "ZVCFN", err);
}

}  // namespace qm
