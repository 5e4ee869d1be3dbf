#include "extras/front_ends_standin.hpp"

#include "extras/statement_diagnostics.hpp"
#include "extras/set_checker.hpp"
#include "extras/statement_tokeniser.hpp"
#include "extras/token_records.hpp"
#include "extras/transfer_checker.hpp"
#include "extras/write_display_checker.hpp"
#include "includes/run_words.hpp"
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

void ZVPEFL(const StmtContext& sc, int32_t& hasxtr, Chr err) {
  (void)hasxtr;
  stand_in("FILE", "ZVPEFL", sc, err);
}

void ZVPEST(int32_t numfl, int32_t& nelnm, const ModelTables& mt, const StmtContext& sc,
            int32_t& hasxtr, Chr err) {
  (void)hasxtr;
  // The front end sets its group's statement records itself: none here.
  JVINC5::NCSRIG(JVINC5::NUMIG) = 0;
  // The checker's reports reach the user; a sound set is entered, but its
  // action cannot be written yet.
  CharArray eltsrc(1, {Dim(JVINC5::MMNST)});
  for (int32_t s = 1; s <= JVINC5::MMNST; ++s) eltsrc(s).assign("u");
  SetCheckTables t{&mt.cs, &mt.vc, numfl, &nelnm, &eltsrc, run_words::PRELST};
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

// A sound statement that the stand-in cannot carry out ends the run.
static void not_carried_out(const char* what, const char* routine, Chr err) {
  KQTO1(R"(\n (This program cannot yet carry out "extra" %t statements.))", what, 0, err);
  if (failed(err, routine)) return;
  error_return("E-Extra statement not carried out", routine, err);
}

void ZVPE3T(CChr kindtag, CChr code, CharArray& indexnames, int32_t& nindex,
            const ModelTables& mt, int32_t numfl, int32_t& nelnm, int32_t& numdsp,
            const StmtContext& sc, int32_t& hasxtr, Chr err) {
  (void)kindtag;
  (void)hasxtr;
  JVINC5::NCSRIG(JVINC5::NUMIG) = 0;
  const bool write = eq(code, "wr");
  if (write) {
    INCPAR(JVINC5::NUMWR + 1, JVINC5::MMNWR, "MMNWR", err);
    if (failed(err, "ZVPE3T")) return;
  }
  CharArray buf(4, {Dim(kMMREC)});
  int32_t nrec = 0, endflag = 0;
  WriteDisplayResults res;
  ZPSRWD(code, endflag, mt, numfl, indexnames, nindex, nelnm, kMMREC, buf, nrec, numdsp, res, sc,
         err);
  if (failed(err, "ZVPE3T")) return;
  if (endflag != 0) {
    extra_internal_error("E-EOF encountered", "ZVPE3T", err);
    return;
  }
  if (!ZPXCOM::PASSOK) return;
  if (write) {
    JVINC5::WRFLN(JVINC5::NUMWR) = res.fileno;
    JVINC5::WRHD(JVINC5::NUMWR).assign(res.header);
  }
  not_carried_out(write ? "WRITE" : "DISPLAY", "ZVPE3T", err);
}

void ZVPETR(const ModelTables& mt, int32_t numfl, const StmtContext& sc, int32_t& hasxtr,
            Chr err) {
  (void)hasxtr;
  int32_t eotf = 0, newtr = 0;
  ZPSTR(eotf, numfl, mt.rd, newtr, sc, err);
  if (failed(err, "ZVPETR")) return;
  if (eotf != 0) {
    extra_internal_error("E-EOF error", "ZVPETR", err);
    return;
  }
  if (ZPXCOM::STMTOK && newtr > 0 && JVINC5::TRFLN2(newtr) == -JVINC5::TRFLN1(newtr)) {
    const int32_t f = JVINC5::TRFLN1(newtr);
    if (JVINC5::FLUDST(f).first() != 'y') {
      KQTOG("b", ZPXCOM::INFUN, R"(\%\% Semantic problem. Nothing on file '%t' is being)",
            R"(\n   updated, so updated version of this file is %s.)",
            R"(\n  Hence transferring to updated version is not allowed.)", JVINC5::FLLNAM(f),
            " ", " ", 0, 0, 0.0f, 0.0f, err);
      if (failed(err, "ZVPETR")) return;
      ZPXCOM::STMTOK = false;
      ZPXCOM::PASSOK = false;
    }
  }
  if (!ZPXCOM::STMTOK) return;
  not_carried_out("TRANSFER", "ZVPETR", err);
}

}  // namespace qm
