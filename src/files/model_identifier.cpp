// The model identifier record and the levels block of the Solution file.
#include "files/model_identifier.hpp"

#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

void RMODEL(int32_t unit, Chr modelname, int32_t& version, Chr identifier, Chr work, Chr err) {
  // The header is read into work as 4 characters, so a buffer of any other length is refused
  // before the file is touched.
  TSTEQI(work.len(), 4, "E 1 110", err);
  if (isfatal(err)) {
    PERETM("RMODEL", err);
    return;
  }
  POSFIL(unit, "MODL", work, err);
  if (failed(err, "RMODEL")) return;
  // Read into a local, so that the caller's version changes only after a read that succeeded.
  int32_t v = 0;
  // One record holds the header, the model name, a 4-byte version and the identifier, in that
  // order. The lengths of the caller's buffers set how many bytes are taken for each text.
  const int32_t st = records::read(unit, {{work.data(), work.len()},
                                          {modelname.data(), modelname.len()},
                                          {&v, 4},
                                          {identifier.data(), identifier.len()}});
  if (st != 0) {
    blocked_read_failure(unit, st, "RMODEL", err);
    return;
  }
  version = v;
}

void TMODEL(int32_t outunit, CChr modelname, int32_t version, CChr identifier, Chr err) {
  TSTLEI(0, outunit, "E 1 110", err);
  if (isfatal(err)) {
    PERETM("TMODEL", err);
    return;
  }
  // The two names fill the %t places in the order given, and version fills the %i.
  KQTOG("u", outunit, R"(\n THE UNDERLYING MODEL IS '%t'.)", R"(\n  VERSION NUMBER IS %i)",
        R"(\n   IDENTIFIER IS \b'%t')", modelname, identifier, " ", version, 0, 0.0f, 0.0f, err);
  failed(err, "TMODEL");
}

void WRLSL4(int32_t unit, int32_t nflags, const CharArray& flags, int32_t rescap,
            int32_t nresults, const float* results, int32_t levcap, int32_t nlevels,
            const float* before, const float* after, Chr err) {
  int32_t mmrlr = 0, mmrlch = 0;
  // Both limits are fetched before the first write, so a failure here leaves nothing of the block
  // in the file.
  KQBNF1("mmrlr", mmrlr, err);
  if (failed(err, "WRLSL4")) return;
  KQBNF1("mmrlch", mmrlch, err);
  if (failed(err, "WRLSL4")) return;
  // Writes a header as a record of its own. On false the error has already been reported, so the
  // callers just return.
  auto header = [&](const char* h) {
    const int32_t st = records::write(unit, h, 4);
    if (st == 0) return true;
    KQWERR(unit, st, err);
    PERETM("WRLSL4", err);
    return false;
  };
  // The order of headers and arrays from here on is the layout of the block; a reader that goes
  // through it in sequence depends on it.
  if (!header("LV61") || !header("LVOK")) return;
  WR1C1B(unit, static_cast<int32_t>(flags.size()), flags, 1, nflags, mmrlch, "    ", err);
  if (failed(err, "WRLSL4")) return;
  if (!header("LINS")) return;
  WR1R1B(unit, rescap, results, 1, nresults, mmrlr, "    ", err);
  if (failed(err, "WRLSL4")) return;
  if (!header("LEVB")) return;
  // levcap is the extent of the array in memory and nlevels the number of values written from it.
  WR1R1B(unit, levcap, before, 1, nlevels, mmrlr, "    ", err);
  if (failed(err, "WRLSL4")) return;
  if (!header("LEVA")) return;
  WR1R1B(unit, levcap, after, 1, nlevels, mmrlr, "    ", err);
  failed(err, "WRLSL4");
}

}  // namespace qm
