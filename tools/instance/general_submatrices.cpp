// The block BEQS (see general_submatrices.hpp).
#include "general_submatrices.hpp"

namespace qm::instance {

void general_submatrix_records(std::vector<RecordBytes>& out) {
  RecordBytes h;
  h.text("BEQS", 4);
  out.push_back(h);
}

}  // namespace qm::instance
