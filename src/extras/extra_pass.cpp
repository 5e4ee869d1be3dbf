#include "extras/extra_pass.hpp"

#include <cstdlib>
#include <exception>

#include "cmdfile/statement_lookup.hpp"
#include "extras/extra_words.hpp"
#include "extras/front_end_file.hpp"
#include "extras/front_end_set.hpp"
#include "extras/front_end_subset.hpp"
#include "extras/front_ends_write_transfer.hpp"
#include "extras/scratch_files.hpp"
#include "files/unit_pool.hpp"
#include "model/command_store.hpp"
#include "model/shared_tables.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

enum class Keyword { none, file, set, subset, write, display, transfer };

Keyword keyword_of(CChr word) {
  // Exactly as stored: the Command-file reader stores the keywords in lower
  // case, so "XSET" never reaches the pass in that form.
  if (eq(word, "xfile")) return Keyword::file;
  if (eq(word, "xset")) return Keyword::set;
  if (eq(word, "xsubset")) return Keyword::subset;
  if (eq(word, "xwrite")) return Keyword::write;
  if (eq(word, "xdisplay")) return Keyword::display;
  if (eq(word, "xtransfer")) return Keyword::transfer;
  return Keyword::none;
}

// The pass's state on its way out after a fatal error: the INF file is
// deleted when it is open and its unit given back.
void drop_inf(bool& infopn, Chr err) {
  if (infopn) {
    CLSEQ(ZPXCOM::INFUN, "delete", err);
    infopn = false;
  }
  int32_t u = ZPXCOM::INFUN;
  if (u > 0) KQUNIT("end", u, err);
}

// The explanation of a limit the statements go beyond, set while the pass
// checks them.
struct UserLimits {
  UserLimits() {
    parameter_limits::user_limit_text =
        R"(\n The "extra" statements on the Command file go beyond this limit of)"
        R"(\n the program: use fewer or simpler "extra" statements.)";
  }
  ~UserLimits() { parameter_limits::user_limit_text = nullptr; }
  UserLimits(const UserLimits&) = delete;
  UserLimits& operator=(const UserLimits&) = delete;
};

}  // namespace

void ZVPEAC(int32_t& exsun, bool& exsopn, int32_t& hasxtr, bool xtralw, int32_t& numfl,
            int32_t& nelnm, int32_t& numdsp, int32_t& ncsrus, const ModelTables& mt,
            int32_t el2un, Chr err) {

  const UserLimits limits;
  KQUNIT("new", ZPXCOM::INFUN, err);
  if (failed(err, "ZVPEAC")) return;
  ZPXCOM::EL2UN = el2un;
  ZPXCOM::TKSTOR = 0;
  ZPXCOM::SEMCHK = true;
  ZPXCOM::PASSOK = true;
  bool infopn = false;
  CharArray indexnames(12, {Dim(kMMNIN)});
  int32_t nindex = 0;

  auto leave = [&]() {
    PERET("ZVPEAC");
    drop_inf(infopn, err);
  };
  // Memory refused on the way (an exception out of a reader, for the main
  // program's handling of refused memory) leaves no INF file either: it is
  // deleted as on a fatal error, and the exception goes on (the empty file
  // had been left under the Command file's name).
  struct DropInfOnException {
    bool& open;
    const int before = std::uncaught_exceptions();
    ~DropInfOnException() {
      if (std::uncaught_exceptions() == before || !open) return;
      try {
        ErrText own;
        drop_inf(open, own);
      } catch (...) {  // (no memory left even for that: the exception goes on)
      }
    }
  } drop_on_exception{infopn};

  ZVPEBG(exsun, exsopn, ZPXCOM::INFUN, infopn, err);
  if (isfatal(err)) return leave();

  const int32_t ncm = KQCM::NCM;
  Text<512> word;
  for (int32_t i = 1; i <= ncm; ++i) {
    if (KQCM::CMST(i) < 0) continue;  // taken by another reader
    int32_t wend = 0;
    CMGNWC(word, i, 1, wend, 0, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), err);
    if (isfatal(err)) return leave();
    const Keyword kw = keyword_of(word);
    if (kw == Keyword::none) continue;
    if (!xtralw) {
      KQTO2(R"(\n Cannot have "extra" statements here.)",
            R"(\n (These can only be allowed if you rerun ZEPLA\n%s)",
            "  without selecting option NXS at the Code stage.)", " ", 0, 0, err);
      if (isfatal(err)) return leave();
      error_return("E-Extra statements not allowed", "ZVPEAC", err);
      drop_inf(infopn, err);
      return;
    }
    const StmtContext sc = command_store_context(i);
    ZPXCOM::RDCPOS = std::abs(KQCM::CMST(i)) + ZPSLL(word);
    ZPXCOM::NSSBEF = JVINC5::NUMSS;
    ++JVINC5::NUMIG;
    INCPAR(JVINC5::NUMIG, JVINC5::MMNIG, "MMNIG", err);
    if (isfatal(err)) return leave();
    ZPXCOM::STMTOK = true;
    const int32_t g = JVINC5::NUMIG;
    switch (kw) {
      case Keyword::file:
        JVINC5::IGTP(g).assign("fl");
        INCPAR(numfl + 1, JVINC5::MMNFL, "MMNFL", err);
        if (isfatal(err)) return leave();
        ZVPEFL(numfl, sc, err);
        if (isfatal(err)) return leave();
        JVINC5::NCSRIG(g) = 0;
        break;
      case Keyword::set:
        JVINC5::IGTP(g).assign("st");
        INCPAR(JVINC5::NUMST + 1, JVINC5::MMNST, "MMNST", err);
        if (isfatal(err)) return leave();
        ZVPEST(exsun, numfl, nelnm, mt, ncsrus, sc, hasxtr, err);
        if (isfatal(err)) return leave();
        break;
      case Keyword::subset:
        JVINC5::IGTP(g).assign("ss");
        INCPAR(JVINC5::NUMSS + 1, JVINC5::MMNSS, "MMNSS", err);
        if (isfatal(err)) return leave();
        ZVPESS(exsun, numfl, sc, hasxtr, err);
        if (isfatal(err)) return leave();
        JVINC5::NCSRIG(g) = 0;
        break;
      case Keyword::write:
      case Keyword::display: {
        const char* code = kw == Keyword::write ? "wr" : "ds";
        JVINC5::IGTP(g).assign(code);
        ZVPE3T("jv", code, exsun, indexnames, nindex, mt, numfl, nelnm, numdsp, ncsrus, sc, hasxtr,
               err);
        if (isfatal(err)) return leave();
        break;
      }
      case Keyword::transfer:
        // No type of its own: two blanks, which no reader of the group
        // table acts on.
        JVINC5::IGTP(g).assign("  ");
        ZVPETR(exsun, mt, numfl, sc, hasxtr, err);
        if (isfatal(err)) return leave();
        JVINC5::NCSRIG(g) = 0;
        break;
      case Keyword::none:
        break;
    }
  }

  ZVPEND(exsun, hasxtr, ZPXCOM::INFUN, infopn, err);
  if (isfatal(err)) {
    PERET("ZVPEAC");
    if (infopn) drop_inf(infopn, err);  // ZVPEND failed before it deleted the file
    return;
  }
}

}  // namespace qm
