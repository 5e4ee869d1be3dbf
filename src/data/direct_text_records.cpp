// Text records of direct-access files.
#include "data/direct_text_records.hpp"

#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"

namespace qm {

// Status 0 returns with err untouched. For any other status the record number is announced first,
// so that it stands ahead of KQRERR's report; if that announcement fails, the read report is
// skipped.
void ZPGTRC(int32_t unit, int32_t recno, Chr text, Chr err) {
  const int32_t st = unitio::read_direct(unit, recno, text.data(), text.len());
  if (st == 0) return;
  KQTO1(R"(\n [Attempting to read record number %i of direct %t.])", "access file", recno, err);
  if (failed(err, "ZPGTRC")) return;
  KQRERR(unit, st, err);
  PERETM("ZPGTRC", err);
}

// Same order of messages as ZPGTRC, with KQWERR reporting the status of the write.
void ZPPTRC(int32_t unit, int32_t recno, CChr text, Chr err) {
  const int32_t st = unitio::write_direct(unit, recno, text.data(), text.len());
  if (st == 0) return;
  KQTO1(R"(\n [Attempting to write record number %i of direct %t.])", "access file", recno, err);
  if (failed(err, "ZPPTRC")) return;
  KQWERR(unit, st, err);
  PERETM("ZPPTRC", err);
}

}  // namespace qm
