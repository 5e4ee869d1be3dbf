// Rewind and close of a sequential file.
#include "runctl/close_sequential.hpp"

#include "files/file_position.hpp"
#include "runctl/run_control.hpp"

namespace qm {

void CLSEQ(int32_t unit, CChr status, Chr err) {
  bool stopping = false;
  KQISTP(stopping);
  const bool quiet = stopping || isfatal(err);
  KQREW(unit, err);
  if (!quiet && failed(err, "CLSEQ")) return;
  CLFILE(unit, status, err);
  if (!quiet && failed(err, "CLSEQ")) return;
}

}  // namespace qm
