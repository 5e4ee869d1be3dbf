/*
 * Consumes the tokens of an extra SUBSET statement and then ends with an error, unless
 * ZPXCOM::STMTOK has been cleared by then.
 */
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
    // The kinds 'e' and 'f' also end the loop, since a statement with a lexical error or a text
    // that runs out may never deliver its ";".
    if (kind.first() == 'e' || kind.first() == 'f') break;
    if (kind.first() == 'o' && eq(text.sub(1, len), ";")) break;
  }
  // A statement already marked as wrong returns with err free of the error below.
  if (!ZPXCOM::STMTOK) return;
  KQTO1(R"(\n (This program cannot yet carry out "extra" %t statements.))", what, 0, err);
  if (failed(err, routine)) return;
  error_return("E-Extra statement not carried out", routine, err);
}

}  // namespace

void ZVPESS(const StmtContext& sc, int32_t& hasxtr, Chr err) {
  (void)hasxtr;
  stand_in("SUBSET", "ZVPESS", sc, err);
}

}  // namespace qm
