// The working state of one call of ZPSST, shared by its three pieces: the
// frame (set_checker.cpp), the element lists and intertemporal elements
// (set_element_lists.cpp) and the sets defined from other sets
// (set_operations.cpp).  Nothing of it survives the call.
//
// Invariants while a statement is read: row = NUMST + 1 is the new row;
// its element records are nelnm + 1 .. nelnm + count; state is one of the
// checker's state numbers; fetch says whether the next dispatch reads a new
// token or acts on the current one again.
#pragma once

#include <cstdint>

#include "extras/set_checker.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::setcheck {

// What one action of the state table leads to.
enum class Step { go, syntax, stop };

struct SetCheck {
  SetCheck(SetCheckTables& tt, SetDescription& dd, const StmtContext& s, Chr e)
      : t(tt), d(dd), sc(s), err(e) {}
  SetCheckTables& t;
  SetDescription& d;
  const StmtContext& sc;
  Chr err;

  int32_t row = 0;
  int32_t state = 1;
  bool fetch = true;
  Text<1> kind;
  Text<80> text;
  int32_t len = 0, start = 0;
  bool qualseen = false, qualknown = false, maxflag = false, infoseen = false;

  // Element list.
  int32_t count = 0;
  bool range = false;
  Text<12> prev;
  int32_t prevlen = 0;
  int32_t rangepos = 0;

  // The intertemporal element being read.
  bool firstel = true;
  Text<6> stem1, stem2;
  bool coefseen = false, intseen = false, leadminus = false;
  int32_t sign = 1;

  // Sets from other sets.
  int32_t set2 = 0, set3 = 0;
  char op = ' ';  // "c", "u", "i", "p"
  bool disjoint = false;

  CChr tok() const { return text.sub(1, len); }
  bool is_op(const char* s) const;
  bool is_word(const char* w, Chr e) const;
  int32_t nelnm() const { return *t.nelnm; }

  // Reports at the current token (p: at another position); each returns
  // false when a call failed (the error string then begins with "E").
  bool syntax_at(int32_t p);
  bool semantic_at(int32_t p);
  bool say(CChr t1, CChr t2 = R"(\x)", CChr t3 = R"(\x)", CChr s1 = " ", CChr s2 = " ",
           int32_t i1 = 0, int32_t i2 = 0);
  bool closing();
  // Whether `more` names behind the stored ones keep the element names of
  // all sets within kMaxElementNames; when they do not, the semantic error
  // at position p (the caller then writes none of them; a failed report
  // shows in err).
  bool names_fit(int64_t more, int32_t p);
};

// The states of each piece.
Step frame_state(SetCheck& c);
Step list_state(SetCheck& c);
Step intertemporal_state(SetCheck& c);
Step operation_state(SetCheck& c);
// State 2, operator "=": the condition look-ahead.
Step condition_lookahead(SetCheck& c);
// Coefficient checks of a SIZE coefficient or an intertemporal offset.
bool coefficient_kind_checks(SetCheck& c, int32_t coef);

// Digits as a value in 64 bits, capped beyond int32 (toobig set).
int64_t digits_value(CChr digits, bool& toobig);
// " The integer %t is too large ..." at position p.
bool too_large(SetCheck& c, int32_t p, CChr what);

}  // namespace qm::setcheck
