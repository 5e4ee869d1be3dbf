// Rewind and close of a sequential file.
#include "runctl/close_sequential.hpp"

#include "files/file_position.hpp"
#include "files/unit_io.hpp"
#include "runctl/run_control.hpp"

namespace qm {

void CLSEQ(int32_t unit, CChr status, Chr err) {
  bool stopping = false;
  KQISTP(stopping);
  const bool quiet = stopping || isfatal(err);
  // A file to delete is not rewound: its last buffer need not reach the
  // disk, and a full disk that refused it would be reported for a file
  // that goes anyway (a scratch file at the end of a run the disk stopped).
  if (eq(status, "delete")) {
    CLFILE(unit, status, err);
    if (!quiet) (void)failed(err, "CLSEQ");
    return;
  }
  KQREW(unit, err);
  // The rewind is where the last buffer of a written file reaches the disk.
  // When that is what failed (a full disk, a file size limit), the file is
  // closed all the same: CLFILE deletes a file to keep as incomplete, with
  // its message, or a file to delete as asked, instead of leaving it open
  // and cut under its name.  (CLFILE is quiet then and leaves the rewind's
  // error.)  Another failed rewind leaves the file open to the caller.
  if (!quiet && isfatal(err) && !unitio::writes_lost(unit)) {
    PERET("CLSEQ");
    return;
  }
  CLFILE(unit, status, err);
  if (!quiet && failed(err, "CLSEQ")) return;
}

}  // namespace qm
