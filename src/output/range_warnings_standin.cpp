// Stand-in: see the header.
#include "output/range_warnings_standin.hpp"

namespace qm {

void ZVIRWA(RunOptions& o) {
  o.RWMAXI = o.RWMAXU = o.RWMAXE = o.ASWMAX = 5;
  o.RWCNTI = o.RWCNTU = o.RWCNTE = o.ASWCNT = 0;
}

}  // namespace qm
