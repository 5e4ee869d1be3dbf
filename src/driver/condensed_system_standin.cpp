/*
 * Both functions return at once and leave the error string unchanged.
 */
#include "driver/condensed_system_standin.hpp"

namespace qm {

void condensed_system_layout(Chr) {}
void write_information_file(CChr, CChr, Chr) {}

}  // namespace qm
