// TEMPORARY: the stand-ins that stood here have all been replaced by their
// owners.  This header only forwards to the owner of KQDPHS
// (files/ha_header_list.hpp) for the files that still include it; include
// the owner's header instead and delete this file when none is left.
#pragma once

#include "files/ha_header_list.hpp"
