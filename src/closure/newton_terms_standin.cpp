#include "closure/newton_terms_standin.hpp"

namespace qm {

void ZVRELE(Chr /*err*/) {}

}  // namespace qm
