// Stand-ins for the closure services (see the header).
#include "closure/closure_services_standin.hpp"

#include "runctl/messages.hpp"

namespace qm {

void ENMOD(bool& valid, Chr err) {
  KQTO(R"( (Closure editing is not available in this build.))", err);
  if (failed(err, "ENMOD")) return;
  valid = false;
}

}  // namespace qm
