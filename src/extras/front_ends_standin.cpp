#include "extras/front_ends_standin.hpp"

#include "extras/statement_diagnostics.hpp"
#include "extras/preliminary_switch_standin.hpp"
#include "extras/set_checker.hpp"
#include "extras/statement_tokeniser.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

// Reads the statement to its ";" (or its first lexical error); a sound
// statement ends the run.
void stand_in(const char* what, const char* routine, const StmtContext& sc, Chr err) {
  Text<1> kind;
  Text<80> text;
  int32_t start = 0, len = 0;
  for (;;) {
    ZPSNT2(kind, start, text, len, sc, err);
    if (failed(err, routine)) return;
    if (kind.first() == 'e' || kind.first() == 'f') break;
    if (kind.first() == 'o' && eq(text.sub(1, len), ";")) break;
  }
  if (!ZPXCOM::STMTOK) return;
  KQTO1(R"(\n (This program cannot yet carry out "extra" %t statements.))", what, 0, err);
  if (failed(err, routine)) return;
  error_return("E-Extra statement not carried out", routine, err);
}

}  // namespace

void ZVPEST(int32_t numfl, int32_t& nelnm, const ModelTables& mt, const StmtContext& sc,
            int32_t& hasxtr, Chr err) {
  (void)hasxtr;
  // The front end sets its group's statement records itself: none here.
  JVINC5::NCSRIG(JVINC5::NUMIG) = 0;
  // The checker's reports reach the user; a sound set is entered, but its
  // action cannot be written yet.
  CharArray eltsrc(1, {Dim(JVINC5::MMNST)});
  for (int32_t s = 1; s <= JVINC5::MMNST; ++s) eltsrc(s).assign("u");
  SetCheckTables t{&mt.cs, &mt.vc, numfl, &nelnm, &eltsrc, prelim_standin::PRELIMINARY_STEP};
  SetDescription d;
  ZPSST(t, d, sc, err);
  if (failed(err, "ZVPEST")) return;
  if (d.endflag != 0) return internal_error("E-EOF error", "ZVPEST", err);
  if (!ZPXCOM::STMTOK) return;
  KQTO1(R"(\n (This program cannot yet carry out "extra" %t statements.))", "SET", 0, err);
  if (failed(err, "ZVPEST")) return;
  error_return("E-Extra statement not carried out", "ZVPEST", err);
}

void ZVPESS(const StmtContext& sc, int32_t& hasxtr, Chr err) {
  (void)hasxtr;
  stand_in("SUBSET", "ZVPESS", sc, err);
}

}  // namespace qm
