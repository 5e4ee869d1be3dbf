// TEMPORARY STAND-IN (replace when the creation information of files lands):
// the reader of the creation information of an existing file, as far as the
// openers need it.  It finds no creation information in any file.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// TEMPORARY STAND-IN: reads the creation information of the file just
// opened on unit (kind "header", "formatted" or "unformatted"; any case) and,
// when report is true, reports it on reportunit (0: the terminal).  This
// stand-in rewinds the file and reports that there is no creation
// information.
void RCREPW(int32_t unit, CChr kind, bool report, int32_t reportunit, Chr err);

// TEMPORARY (tests only, goes with the stand-in): make the following calls
// of RCREPW fail as a damaged creation record does, with
// "E--ERROR READING CREATION INFORMATION".
void pending_rcrepw_fail(bool fail);

}  // namespace qm
