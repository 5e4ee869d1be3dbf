// Reading a real array back from a direct-access work file.
#include "data/work_file_arrays.hpp"

#include "files/ha_real_read.hpp"
#include "runctl/errors.hpp"

namespace qm {

void R7RDC(int32_t unit, int32_t recno, const Dims7& d, float* a, const Dims7& s, const Dims7& e,
           Chr err) {
  Dims7 found{};
  RD7RM(unit, "dir", " ", recno, d, a, s, found, err);
  if (failed(err, "R7RDC ")) return;
  if (found != e) error_return("E-Sizes not as expected", "R7RDC ", err);
}

}  // namespace qm
