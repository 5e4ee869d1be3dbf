/*
 * Turns names met while a statement is checked into numbers: an element into a set and a position
 * in it, an index into its place in the name table, a plain name into a coefficient or variable.
 * Element checks may add rows to the shared set, subset and statement-group tables, and later
 * calls search those rows first, so a repeated name is found instead of made again. Wrong input is
 * reported through the statement context. Callers must test err after each call and, for an
 * element, also elpos, which stays 0 when the name was refused.
 */
#include "extras/element_index_checks.hpp"

#include <string>

#include "cmdfile/name_lookup.hpp"
#include "data/direct_text_records.hpp"
#include "extras/statement_diagnostics.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/subset_walk.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr int32_t kMSSDEC = 100;

// Whether set k has fixed elements and exactly one, named like name.
bool single_named(int32_t k, CChr name, Chr err) {
  // Status and size are tested first, so the scratch file is read only for a set that can match. A
  // read failure also gives false, which is why callers test err before they use the answer.
  if (JVINC5::STELST(k).first() != 'f' || JVINC5::SZUB(k) != 1) return false;
  Text<12> rec;
  ZPGTRC(ZPXCOM::EL2UN, JVINC5::ELAD(k), rec, err);
  if (isfatal(err)) return false;
  bool same = false;
  ICCEQ2(rec, name, same, err);
  return same;
}

bool name_taken(CChr name, int32_t before, Chr err) {
  bool found = false;
  int32_t at = 0;
  if (before < 1) return false;
  GICFD(name, JVINC5::MMNST, JVINC5::STNM, 1, before, found, at, err);
  return found;
}

// A new subset declaration small in big with its statement group "ss".
void declare_subset(int32_t small, int32_t big, Chr err) {
  // Both tables are tested for room before either count goes up, so a refusal leaves no subset row
  // without its statement group.
  INCPAR(JVINC5::NUMSS + 1, JVINC5::MMNSS, "MMNSS", err);
  if (isfatal(err)) return;
  INCPAR(JVINC5::NUMIG + 1, JVINC5::MMNIG, "MMNIG", err);
  if (isfatal(err)) return;
  const int32_t r = ++JVINC5::NUMSS;
  JVINC5::SSLTSN(r) = small;
  JVINC5::SSBGSN(r) = big;
  JVINC5::SSENHD(r).blank_out();
  JVINC5::SSENFN(r) = 0;
  JVINC5::IGTP(++JVINC5::NUMIG).assign("ss");
}

// A new single-element set for name (n characters), of the type of argset.
void make_single(CChr name, int32_t argset, int32_t& nelnm, int32_t& made, Chr err) {
  INCPAR(JVINC5::NUMST + 1, JVINC5::MMNST, "MMNST", err);
  if (isfatal(err)) return;
  INCPAR(JVINC5::NUMIG + 1, JVINC5::MMNIG, "MMNIG", err);
  if (isfatal(err)) return;

  // The set's name before the element record is written, so that nothing
  // is added when every numbered name is taken.
  Text<12> setname{CChr("S@" + name.trimmed())};
  if (name_taken(setname, JVINC5::NUMST, err)) {
    if (isfatal(err)) return;
    bool free = false;
    for (int32_t k = 1; k <= 99999 && !free; ++k) {
      std::string digits = std::to_string(k);
      std::string s = "S@xxxxx";
      // The digits replace the last x characters: 42 gives "S@xxx42" and 99999 gives "S@99999".
      s.replace(s.size() - digits.size(), digits.size(), digits);
      setname = s;
      free = !name_taken(setname, JVINC5::NUMST, err);
      if (isfatal(err)) return;
    }
    if (!free) {
      KQTO(" Too many elements of run-time sets used in ZEPLA Input file", err);
      if (isfatal(err)) return;
      error_return("E - Element set names exhausted", "ZPSCEN", err);
      return;
    }
  }
  if (isfatal(err)) return;

  Text<12> rec = name.sub(1, ZPSLL(name));
  ZPPTRC(ZPXCOM::EL2UN, nelnm + 1, rec, err);
  if (isfatal(err)) return;
  ++nelnm;
  const int32_t s = ++JVINC5::NUMST;
  JVINC5::STNM(s).assign(setname);
  Text<12> padded = setname;
  JVINC5::STLB(s).assign("Set " + padded.str() + "for element " + name.trimmed());
  JVINC5::STELST(s).assign("f");
  JVINC5::SZUB(s) = 1;
  // The type follows the argument's set; ZPCD3T reads it to choose the sign of the map count.
  JVINC5::STTP(s).assign(JVINC5::STTP(argset));
  JVINC5::ELAD(s) = nelnm;
  JVINC5::STELFN(s) = 0;
  JVINC5::STELHD(s).blank_out();
  JVINC5::STISCN(s) = -1;
  JVINC5::STIECN(s) = -1;
  JVINC5::STISIN(s) = 0;
  JVINC5::STIEIN(s) = 0;
  JVINC5::STISTM(s).blank_out();
  JVINC5::IGTP(++JVINC5::NUMIG).assign("st");
  made = s;
}

}  // namespace

void ZPSCEN(CChr elname, int32_t argset, int32_t& elpos, int32_t& elset, int32_t pos,
            int32_t& nelnm, const StmtContext& sc, Chr err) {
  elpos = 0;
  elset = 0;
  const int32_t n = ZPSLL(elname);
  CChr name = elname.sub(1, n);
  const int32_t s = argset;
  if (s < 1 || s > JVINC5::NUMST) {
    extra_internal_error("E-Argument set out of range", "ZPSCEN", err);
    return;
  }
  const char status = JVINC5::STELST(s).first();
  switch (status) {
    case 'f': {
      Text<12> rec;
      // Record numbers become positions within the set: with ELAD 20 and a match at record 21 the
      // position is 2.
      for (int32_t r = JVINC5::ELAD(s); r <= JVINC5::ELAD(s) + JVINC5::SZUB(s) - 1; ++r) {
        ZPGTRC(ZPXCOM::EL2UN, r, rec, err);
        if (failed(err, "ZPSCEN")) return;
        bool same = false;
        ICCEQ2(rec, name, same, err);
        if (same) {
          elpos = r - JVINC5::ELAD(s) + 1;
          elset = s;
          return;
        }
      }
      ZPSME2(pos, sc, err);
      if (failed(err, "ZPSCEN")) return;
      extra_message(" Expected an element of the set '%t'.", JVINC5::STNM(s), 0, err);
      if (failed(err, "ZPSCEN")) return;
      return;
    }
    case 'r':
    case '=':
    case 'C':
    case 'U':
    case 'I':
    case 'p':
    case 'F': {
      // 1. A single-element set for the name already inside s.
      int32_t stack[kMSSDEC];
      // Looks through all sets, those made earlier in the pass included. A hit already lies inside
      // s and needs no new rows, so this search comes before the one that ignores s.
      for (int32_t k = 1; k <= JVINC5::NUMST; ++k) {
        const bool one = single_named(k, name, err);
        if (failed(err, "ZPSCEN")) return;
        if (!one) continue;
        bool inside = false;
        int32_t level = 0;
        KQISS(k, s, JVINC5::MMNSS, JVINC5::NUMSS, JVINC5::SSLTSN.data(), JVINC5::SSBGSN.data(),
              inside, level, kMSSDEC, "MSSDEC declared locally in ZPSCEN", 0, stack, err);
        if (failed(err, "ZPSCEN")) return;
        if (inside) {
          elpos = 1;
          elset = k;
          return;
        }
      }
      // 2. One made for another set; 3. else a new one.
      int32_t found = 0;
      // By now no set with this name is known to lie inside s, so one found here can be reused but
      // still needs the subset row of step 4.
      for (int32_t k = 1; k <= JVINC5::NUMST && found == 0; ++k) {
        const bool one = single_named(k, name, err);
        if (failed(err, "ZPSCEN")) return;
        if (one) found = k;
      }
      if (found == 0) {
        make_single(name, s, nelnm, found, err);
        if (failed(err, "ZPSCEN")) return;
      }
      // 4. Declared a subset of s.
      declare_subset(found, s, err);
      if (failed(err, "ZPSCEN")) return;
      elpos = 1;
      elset = found;
      return;
    }
    case 'i':
      ZPSME2(pos, sc, err);
      if (failed(err, "ZPSCEN")) return;
      KQTOG("b", ZPXCOM::INFUN, " Intertemporal elements of intertemporal sets are not",
            R"(\n  allowed as arguments. See section 4.2.4 of KQD-2.)", R"(\x)", " ", " ", " ", 0,
            0, 0.0f, 0.0f, err);
      if (failed(err, "ZPSCEN")) return;
      return;
    case 'u':
      ZPSME2(pos, sc, err);
      if (failed(err, "ZPSCEN")) return;
      extra_message(" No elements of the set '%t' have been declared.", JVINC5::STNM(s), 0,
                    err);
      if (failed(err, "ZPSCEN")) return;
      return;
    default:
      KQTO1(R"(\n \%\% STELST(EXSETN)=%t)", JVINC5::STELST(s), 0, err);
      if (failed(err, "ZPSCEN")) return;
      extra_internal_error("E-Unexpected STELST", "ZPSCEN", err);
      return;
  }
}

void ZPSMIX(CChr name, int32_t len, int32_t pos, int32_t& indexno, CharArray& innames,
            int32_t& ninnames, ActiveIndices& act, const StmtContext& sc, Chr err) {
  CChr word = name.sub(1, len);
  bool letter = false;
  KQISLT(word, letter, err);
  // Reported without leaving the routine: when SEMCHK is on, the name is still entered below, so
  // checking can go on.
  if (!letter) {
    ZPSSE2(pos, sc, err);
    if (failed(err, "ZPSMIX")) return;
    extra_message(" Index names must begin with a letter.", " ", 0, err);
    if (failed(err, "ZPSMIX")) return;
  }
  if (len > 12) {
    ZPSSE2(pos, sc, err);
    if (failed(err, "ZPSMIX")) return;
    extra_message(" Indices are limited to %i characters.", " ", 12, err);
    if (failed(err, "ZPSMIX")) return;
  }
  // Without SEMCHK only the spelling is checked: both tables and indexno stay untouched, so
  // indexno has no meaning then.
  if (!ZPXCOM::SEMCHK) return;
  const Text<12> nm = word.sub(1, 12);
  bool found = false;
  int32_t at = 0;
  if (act.TPINSK > 0) {
    GICFD(nm, ActiveIndices::MMINSK, act.INSKNM, 1, act.TPINSK, found, at, err);
    if (failed(err, "ZPSMIX")) return;
  }
  // A repeated name is reported and then pushed a second time, so the table still gains one entry
  // for each quantifier.
  if (found) {
    ZPSME2(pos, sc, err);
    if (failed(err, "ZPSMIX")) return;
    extra_message(" Index is already active.", " ", 0, err);
    if (failed(err, "ZPSMIX")) return;
  }
  INCPAR(act.TPINSK + 1, ActiveIndices::MMINSK, "MMINSK", err);
  if (failed(err, "ZPSMIX")) return;
  const int32_t e = ++act.TPINSK;
  act.INSKNM(e).assign(nm);
  act.INSKST(e) = 0;

  const int32_t mmnin = static_cast<int32_t>(innames.size());
  found = false;
  // The active table belongs to one statement, while this one lasts for the pass: a name numbered
  // 1 in an earlier statement gets 1 again, and only a new name adds a row.
  if (ninnames > 0) {
    GICFD(nm, mmnin, innames, 1, ninnames, found, at, err);
    if (failed(err, "ZPSMIX")) return;
  }
  if (!found) {
    INCPAR(ninnames + 1, mmnin, sc.EXTRAS ? "MMNIN declared locally in ZVPEAC" : "MMNIN", err);
    if (failed(err, "ZPSMIX")) return;
    at = ++ninnames;
    innames(at).assign(nm);
  }
  act.INSKNO(e) = at;
  indexno = at;
}

void ZPSMCV(CChr name, bool& found, Chr kind, int32_t& pos, int32_t numcs, const CharArray& csnm,
            int32_t numvc, const CharArray& vcnm, Chr err) {
  found = false;
  pos = 0;
  kind.blank_out();
  int32_t at = 0;
  // Coefficients come first, so a name in both tables counts as a coefficient. An empty table is
  // passed over without a search.
  if (numcs > 0) {
    GICFD(name, static_cast<int32_t>(csnm.size()), csnm, 1, numcs, found, at, err);
    if (failed(err, "ZPSMCV")) return;
    if (found) {
      kind.assign("c");
      pos = at;
      return;
    }
  }
  if (numvc > 0) {
    GICFD(name, static_cast<int32_t>(vcnm.size()), vcnm, 1, numvc, found, at, err);
    if (failed(err, "ZPSMCV")) return;
    if (found) {
      kind.assign("v");
      pos = at;
      return;
    }
  }
}

}  // namespace qm
