// Stand-ins, until their owners land, of the services the first closure
// point of a run calls: the layout of the condensed system and the list of
// its variables (ZVPREQ, ZVCVC over the variable and equation tables), and
// the Set/Variable and Closure Information files (ZVWCLI, VNCSVI, CLSEQ).
// They do nothing and leave the error string as it is.
#pragma once

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The rows and columns of the condensed system and its variables' list.
void condensed_system_layout(Chr err);

// kind "svi": the Set/Variable Information file; "cli": the Closure
// Information file; each with the variables' listing, then closed (kept).
void write_information_file(CChr kind, CChr name, Chr err);

}  // namespace qm
