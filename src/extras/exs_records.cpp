/*
 * Writes a finished record to the EXS unit in one call and turns a positive status into a reported
 * error and false, so that callers can stop.
 */
#include "extras/exs_records.hpp"

#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"

namespace qm {

bool write_exs(int32_t exsun, const ExsRecord& r, CChr routine, Chr err) {
  const int32_t st = records::write(exsun, r.data(), r.size());
  if (st <= 0) return true;
  KQWERR(exsun, st, err);
  PERETM(routine, err);
  return false;
}

bool write_exs_action(int32_t exsun, CChr code, CChr routine, Chr err) {
  ExsRecord r;
  r.c(code, 2);
  return write_exs(exsun, r, routine, err);
}

}  // namespace qm
