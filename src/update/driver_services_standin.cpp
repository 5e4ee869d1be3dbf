/*
 * Logs the flags of every call and can raise an error at a chosen one.
 */
#include "update/driver_services_standin.hpp"

#include "cmdfile/debug_options.hpp"
#include "files/ha_real_read.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm::update_standin {

void SSSCRS(CChr /*tag*/, int32_t count, int32_t /*axsunit*/, int32_t finalstep, int32_t echo,
            Chr err) {
  ssscrs_log.push_back({count, finalstep, echo});
  // The entry is already logged here, so calls count from 1 and 0 never matches.
  if (ssscrs_fail_at == static_cast<int32_t>(ssscrs_log.size())) {
    error_return("E-Expect wr in UPDMOD", "SSSCRS", err);
  }
}

}  // namespace qm::update_standin
