// The code stage of SET, SUBSET and TRANSFER statements: the "st", "ss"
// and "tr" actions of the EXS file.
#include "extras/code_stage.hpp"

#include "extras/exs_records.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/subset_walk.hpp"

namespace qm {

namespace {

// The construction kind of a set from its start and end coefficients.
char construction_kind(int32_t startcoef, int32_t endcoef) {
  if (startcoef != endcoef) return ' ';
  switch (startcoef) {
    case -100: return 'c';
    case -110:
    case -112: return 'u';
    case -120: return 'i';
    case -130: return '=';
    case -140: return 'p';
    default: return ' ';
  }
}

}  // namespace

void ZPCDST(int32_t exsun, int32_t n, CChr eltsrc, int32_t elfile, CChr elhd, int32_t sizecoef,
            int32_t startcoef, int32_t endcoef, int32_t startint, int32_t endint, CChr stem,
            Chr err) {
  if (!write_exs_action(exsun, "st", "ZPCDST", err)) return;
  const char ck = construction_kind(startcoef, endcoef);
  const int32_t op1 = ck == ' ' ? 0 : startint;
  const int32_t op2 = ck == ' ' ? 0 : endint;
  ExsRecord r;
  r.i(n).c(JVINC5::STNM(n), 12).i(JVINC5::SZUB(n)).c(JVINC5::STTP(n), 1).c(eltsrc, 1);
  r.c(JVINC5::STELST(n), 1).i(elfile).c(elhd, 4).i(startint).i(endint).i(sizecoef);
  r.i(startcoef).i(endcoef).c(stem, 6).c(CChr(&ck, 1), 1).i(op1).i(op2).i(0);
  write_exs(exsun, r, "ZPCDST", err);
}

void ZPCDSS(int32_t exsun, int32_t k, int32_t nssbef, CChr kind, int32_t elfile, CChr elhd,
            int32_t startcoef, int32_t endcoef, int32_t startint, int32_t endint, Chr err) {
  const int32_t s = JVINC5::SSLTSN(k);
  const int32_t b = JVINC5::SSBGSN(k);
  const char stype = JVINC5::STTP(s).first();
  const bool diff = kind.first() == 'C';
  // Every action gets the subset record its reader expects: a small set
  // that is neither plain nor intertemporal has none, so nothing is written.
  if (!diff && stype != 'n' && stype != 'i')
    return internal_error("E-Unexpected SETTP", "ZPCDSS", err);
  if (!diff && stype == 'i' && JVINC5::STELST(s).first() != JVINC5::STELST(b).first())
    return internal_error("E-Expected ELST equal", "ZPCDSS", err);

  // The chain of a difference, worked out before anything is written.
  constexpr int32_t kDSSDEC = 50;
  int32_t chain[kDSSDEC] = {};
  int32_t m = 0;
  int32_t removed = 0;
  if (diff) {
    if (startcoef != -100 || endcoef != -100)
      return internal_error("E-Unexpected STISECN values", "ZPCDSS", err);
    TSTEQI(startint, b, "E 1 765", err);
    if (isfatal(err)) return PERETM("ZPCDSS", err);
    removed = endint;
    bool inside = false;
    KQISS(removed, b, JVINC5::MMNSS, nssbef, JVINC5::SSLTSN.data(), JVINC5::SSBGSN.data(), inside,
          m, kDSSDEC, "DSSDEC declared locally in ZPCDSS", 0, chain, err);
    if (failed(err, "ZPCDSS")) return;
    if (!inside) return internal_error("E-Not subset", "ZPCDSS", err);
  }

  if (!write_exs_action(exsun, "ss", "ZPCDSS", err)) return;
  ExsRecord head;
  head.i(k).c(JVINC5::STTP(s), 1).i(s).c(kind, 1);
  if (!write_exs(exsun, head, "ZPCDSS", err)) return;

  ExsRecord r;
  if (diff) {
    r.i(b).i(removed).i(m);
    for (int32_t j = 0; j < m; ++j) r.i(chain[j]);
    r.c(JVINC5::STNM(s), 12).c(JVINC5::STNM(b), 12);
  } else if (stype == 'n') {
    const bool numbers = kind.first() == 'n';
    r.i(k).i(s).i(b).c(kind, 1).i(numbers ? elfile : 0).c(numbers ? elhd : CChr(), 4);
    r.c(JVINC5::STNM(s), 12).c(JVINC5::STNM(b), 12);
  } else {
    r.i(k).i(s).i(b).c(JVINC5::STELST(s), 1).c(JVINC5::STNM(s), 12).c(JVINC5::STNM(b), 12);
  }
  write_exs(exsun, r, "ZPCDSS", err);
}

void ZPCDTR(int32_t exsun, int32_t t, Chr err) {
  if (!write_exs_action(exsun, "tr", "ZPCDTR", err)) return;
  ExsRecord r;
  r.c(JVINC5::TRHD(t), 4).i(JVINC5::TRFLN1(t)).i(JVINC5::TRFLN2(t));
  write_exs(exsun, r, "ZPCDTR", err);
}

}  // namespace qm
