// A small model for the checker tests: sets COM, REG and SCOM (a declared
// subset of COM), the intertemporal set TIME, coefficients C(COM,REG),
// D(COM) and Z (no arguments), one variable, the token-record buffer and
// the index tables of a statement, and the element-name scratch file.
#pragma once

#include <string>

#include "data/direct_text_records.hpp"
#include "extras/element_index_checks.hpp"
#include "extras/quantifier_checker.hpp"
#include "extras/statement_tokeniser.hpp"
#include "extras/token_records.hpp"
#include "extras_fixture.hpp"
#include "model/fixed_tables.hpp"

namespace qm::extrastest {

class StatementChecksTest : public ExtrasTest {
protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    tables(0, 20);
    ErrText e;
    KQUNIT("new", el2, e);
    unitio::open(el2, dir.path() + "/model.el2", unitio::Access::create, unitio::Form::direct,
                 12);
    ZPXCOM::EL2UN = el2;
    com = add_set("COM", "f", {"food", "mfg"});
    reg = add_set("REG", "f", {"USA", "EU"});
    scom = add_set("SCOM", "f", {"food"});
    time = add_set("TIME", "f", {"t0", "t1"});
    JVINC5::STTP(time).assign("i");
    JVINC5::NUMSS = 1;
    JVINC5::SSLTSN(1) = scom;
    JVINC5::SSBGSN(1) = com;
    cs.NUMCS = 3;
    cs.CSNM(1).assign("C");
    cs.CSNM(2).assign("D");
    cs.CSNM(3).assign("Z");
    cs.CNIN(1) = 2;
    cs.CNIN(2) = 1;
    cs.CNIN(3) = 0;
    cs.CSTNST(1) = 1;
    cs.CSTNST(2) = 3;
    cs.CSTNST(3) = 4;
    cs.CSTN(1) = com;
    cs.CSTN(2) = reg;
    cs.CSTN(3) = com;
    cs.NCSTN = 3;
  }
  void TearDown() override {
    if (unitio::connected(el2)) unitio::close(el2, true);
    ExtrasTest::TearDown();
  }
  int32_t add_set(const std::string& name, const char* status,
                  const std::vector<std::string>& elements) {
    const int32_t s = ++JVINC5::NUMST;
    JVINC5::STNM(s).assign(name);
    JVINC5::STELST(s).assign(status);
    JVINC5::STTP(s).assign("n");
    JVINC5::ELAD(s) = nelnm + 1;
    JVINC5::SZUB(s) = static_cast<int32_t>(elements.size());
    for (const auto& el : elements) ZPPTRC(el2, ++nelnm, Text<12>(el), err);
    return s;
  }

  // The statement alone in the store, read up to behind its keyword.
  void statement(const std::string& text) {
    store({text});
    sc = begin();
    token();
    screen.out.clear();
  }
  // The next token.
  void token() { ZPSNT2(kind, start, text, len, sc, err); }
  std::string tok() const { return text.sub(1, len).str(); }
  // One quantifier.
  void quantifier() {
    ZPSGQ("wr", qend, qsyn, qidx, qidxlen, qidxno, qset, qsetlen, qsetno, qcond, innames, nin,
          act, kMMREC, nrec, buf, sc, err);
  }
  std::string records() const {
    std::string r;
    for (int32_t i = 1; i <= nrec; ++i) r += buf(i).str() + "|";
    return r;
  }
  int count(const std::string& piece) const {
    int n = 0;
    for (size_t p = screen.out.find(piece); p != std::string::npos;
         p = screen.out.find(piece, p + 1))
      ++n;
    return n;
  }

  int32_t el2 = 0, nelnm = 0;
  int32_t com = 0, reg = 0, scom = 0, time = 0;
  CoefficientTables cs;
  StmtContext sc;
  Text<1> kind;
  Text<80> text;
  int32_t start = 0, len = 0;
  CharArray innames = CharArray(12, {Dim(100)});
  int32_t nin = 0;
  ActiveIndices act;
  CharArray buf = CharArray(4, {Dim(kMMREC)});
  int32_t nrec = 0;
  bool qend = false, qsyn = false, qcond = false;
  Text<80> qidx, qset;
  int32_t qidxlen = 0, qidxno = 0, qsetlen = 0, qsetno = 0;
};

}  // namespace qm::extrastest
