#include "extras/front_end_set.hpp"

#include "extras/code_stage.hpp"
#include "includes/run_words.hpp"
#include "extras/set_checker.hpp"
#include "extras/statement_diagnostics.hpp"
#include "extras/statement_tokeniser.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"

namespace qm {

namespace {

// The element-source codes of the sets of this pass, read by "set1 =
// set2": "u" for the model's own sets, the checker's code for each extra
// set entered.  A pass starts afresh when it finds fewer sets than the
// last one recorded (the set count only grows within a pass).
CharArray& element_sources(int32_t numst) {
  static CharArray src(1, {Dim(1)});
  static int32_t last = 0;
  if (src.size() != JVINC5::MMNST || numst < last) {
    src = CharArray(1, {Dim(JVINC5::MMNST < 1 ? 1 : JVINC5::MMNST)});
    for (int32_t s = 1; s <= src.size(); ++s) src(s).assign("u");
    last = 0;
  }
  for (int32_t s = numst + 1; s <= src.size(); ++s) src(s).assign("u");
  last = numst;
  return src;
}

// The values-assigned check of coefficient c used to define set s.
void values_assigned(int32_t c, int32_t s, const CoefficientTables& cs, Chr err) {
  const char st = cs.CSAS(c).first();
  if (st == 'a') return;
  if (st != 'n' && st != 's') return extra_internal_error("E-Unexpected CSAS", "ZVPEST", err);
  KQTOG("b", ZPXCOM::INFUN, R"(\n Coefficient '%t' used in "extra" statement)",
        R"( to define set '%t'.\x)", R"(\x)", cs.CSNM(c), JVINC5::STNM(s), " ", 0, 0, 0.0f, 0.0f,
        err);
  if (failed(err, "ZVPEST")) return;
  if (st == 'n') {
    KQTOG("b", ZPXCOM::INFUN, R"(\%\% Semantic problem. No values have been %s)", R"(\x)",
          R"(\x)", "assigned to this coefficient.", " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err, "ZVPEST")) return;
    ZPXCOM::STMTOK = false;
    ZPXCOM::PASSOK = false;
    return;
  }
  KQTOG("b", ZPXCOM::INFUN, R"(\%\%WARNING Only some values have been %s)", R"(\x)", R"(\x)",
        "assigned to this coefficient.", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (failed(err, "ZVPEST")) return;
  int32_t one = 1;
  KQWRN("in", one);
  err.assign(R"(W-Only some values assigned to coefficient in "extra" set statement)");
}

// One coefficient record of group g behind those stored.
void record(int32_t g, int32_t c, int32_t& ncsrus, Chr err) {
  INCPAR(ncsrus + 1, JVINC5::DCSRIG, "DCSRIG", err);
  if (failed(err, "ZVPEST")) return;
  JVINC5::CSRIG(++ncsrus) = c;
  ++JVINC5::NCSRIG(g);
}

}  // namespace

void ZVPEST(int32_t exsun, int32_t numfl, int32_t& nelnm, const ModelTables& mt,
            int32_t& ncsrus, const StmtContext& sc, int32_t& hasxtr, Chr err) {
  const int32_t g0 = JVINC5::NUMIG;
  // Defined also for a refused statement (whose groups are never used).
  JVINC5::NCSRIG(g0) = 0;
  CharArray& sources = element_sources(JVINC5::NUMST);
  SetCheckTables t{&mt.cs, &mt.vc, numfl, &nelnm, &sources, run_words::PRELST};
  SetDescription d;
  ZPSST(t, d, sc, err);
  if (failed(err, "ZVPEST")) return;
  if (d.endflag != 0) return extra_internal_error("E-EOF error", "ZVPEST", err);
  if (!ZPXCOM::STMTOK) return;
  const int32_t s = JVINC5::NUMST;

  for (const int32_t c : {d.sizecoef, d.startcoef, d.endcoef}) {
    if (c <= 0) continue;
    values_assigned(c, s, mt.cs, err);
    if (failed(err, "ZVPEST")) return;
  }
  if (!ZPXCOM::STMTOK) return;

  JVINC5::STISCN(s) = d.startcoef;
  JVINC5::STIECN(s) = d.endcoef;
  JVINC5::STISIN(s) = d.startint;
  JVINC5::STIEIN(s) = d.endint;
  JVINC5::STISTM(s).assign(d.stem);
  JVINC5::STELHD(s).assign(d.elhead);
  JVINC5::STELFN(s) = d.elfile;
  sources(s).assign(d.eltsrc);

  for (int32_t g = g0; g <= JVINC5::NUMIG; ++g) JVINC5::NCSRIG(g) = 0;
  switch (JVINC5::STTP(s).first()) {
    case 'n':
      if (d.sizecoef > 0) record(g0, d.sizecoef, ncsrus, err);
      break;
    case 'i':
      if (d.startcoef > 0) record(g0, d.startcoef, ncsrus, err);
      if (!isfatal(err) && d.endcoef > 0) record(g0, d.endcoef, ncsrus, err);
      break;
    default:
      return extra_internal_error("E-Unexpected STTP", "ZVPEST", err);
  }
  if (failed(err, "ZVPEST")) return;

  ZPCDST(exsun, s, d.eltsrc, d.elfile, d.elhead, d.sizecoef, d.startcoef, d.endcoef, d.startint,
         d.endint, d.stem, err);
  if (failed(err, "ZVPEST")) return;
  hasxtr = 1;

  // The subsets the statement implies: one for a complement, two for a
  // union, an intersection or an equality (the last entries of the table).
  int32_t first = 0;
  switch (d.construct.first()) {
    case 'c':
      first = JVINC5::NUMSS;
      break;
    case 'u':
    case 'i':
    case '=':
      first = JVINC5::NUMSS - 1;
      break;
    default:
      return;
  }
  for (int32_t k = first; k <= JVINC5::NUMSS; ++k) {
    const int32_t small = JVINC5::SSLTSN(k);
    JVINC5::SSMPST(k + 1) = JVINC5::SSMPST(k) + JVINC5::SZUB(small);
    ZPCDSS(exsun, k, ZPXCOM::NSSBEF, d.sscode, d.ssfile, d.sshead, JVINC5::STISCN(small),
           JVINC5::STIECN(small), JVINC5::STISIN(small), JVINC5::STIEIN(small), err);
    if (failed(err, "ZVPEST")) return;
  }
}

}  // namespace qm
