#include "extras/translator_entry_points.hpp"

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/stop.hpp"

namespace qm {

void KQNCAL(CChr name, Chr err) {
  KQTO1(R"(\n Subroutine '%t' should not be called in this setting.)", name, 0, err);
  if (failed(err, "KQNCAL")) return;
  internal_error("E-Routine should not be called", "KQNCAL", err);
}

namespace {
// The body of every entry point: the report, then the trace-back line.
void not_here(const char* name, Chr err) {
  KQNCAL(name, err);
  if (failed(err, name)) return;
}
}  // namespace

void ZPCDFA(Chr err) { not_here("ZPCDFA", err); }
void ZPCDSC(Chr err) { not_here("ZPCDSC", err); }
void ZPSAOR(Chr err) { not_here("ZPSAOR", err); }
void ZPSCVI(Chr err) { not_here("ZPSCVI", err); }
void ZPSEL(Chr err) { not_here("ZPSEL", err); }
void ZPSESC(Chr err) { not_here("ZPSESC", err); }
void ZPSGNL(Chr err) { not_here("ZPSGNL", err); }
void ZPSGNT(Chr err) { not_here("ZPSGNT", err); }
void ZPSGSC(Chr err) { not_here("ZPSGSC", err); }
void ZPSME(Chr err) { not_here("ZPSME", err); }
void ZPSSE(Chr err) { not_here("ZPSSE", err); }
void ZPSSNM(Chr err) { not_here("ZPSSNM", err); }
void ZPTTK9(Chr err) { not_here("ZPTTK9", err); }
void ZPINCP(Chr err) { not_here("ZPINCP", err); }
void ZPTMO(Chr err) { not_here("ZPTMO", err); }

int32_t ZPCVMS(CChr type, int32_t count) {
  (void)type;
  (void)count;
  // A fatal error must not end the run as a success: the stop of the run
  // sees the code and gives exit status 1.
  ErrText err;
  KQNCAL("ZPCVMS", err);
  KQSTOP(err);
}

}  // namespace qm
