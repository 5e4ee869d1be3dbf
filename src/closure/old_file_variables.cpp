// The variables of an old closure file, and complements (see the header).
#include "closure/old_file_variables.hpp"

#include <cctype>
#include <cstdint>
#include <string>

#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "files/saved_file_checks.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

// Reads the variables of an old closure file, compares them with the model's, and forms the
// complement of a component choice. RDVARS fills names and sizes in file order and refuses damaged
// or oversized variables; COMPAT takes two such sets, stops at the first difference and reports it
// on the terminal. Its verdict is in result, not in the error string, so a caller must look at
// both. OPPTR stands apart from these two and works on choice lists, where only partly chosen
// variables have entries.
void RDVARS(int32_t unit, int32_t mmvar, CChr mmvarname, int32_t mmcomp, CChr mmcompname,
            int32_t& NVAR, CharArray& names, Arr<int32_t> sizes, CChr tag, Chr tagbuf, Chr err) {
  // Must come before the read of the sizes, which gets a bare pointer without the array's length
  // and knows only mmvar.
  if (mmvar > sizes.size()) array_index_fault(1, mmvar, 1, sizes.size());
  Text<4> work;
  POSFIL(unit, "VARS", work, err);
  if (failed(err, "RDVARS")) return;
  // Both arrays must fit the tables and the file before they are read.
  int32_t declared = 0;
  if (!blocked_array_fits(unit, " ", "VARS names", names.len(), mmvar, mmvarname, declared,
                          "RDVARS", err))
    return;
  int32_t n = 0;
  R1C1BD(unit, mmvar, mmvarname, names, 1, n, tag, tagbuf, err);
  if (failed(err, "RDVARS")) return;
  // Sizes are stored as 4-byte integers, directly after the names, so this check can be made only
  // once the names have been read.
  if (!blocked_array_fits(unit, " ", "VARS sizes", 4, mmvar, mmvarname, declared, "RDVARS", err))
    return;
  int32_t nsizes = 0;
  R1I1BD(unit, mmvar, mmvarname, sizes.data(), 1, nsizes, tag, tagbuf, err);
  if (failed(err, "RDVARS")) return;
  // names(i) and sizes(i) are used as a pair from here on, so unequal counts would attach sizes to
  // the wrong variables.
  TSTEQI(nsizes, n, "E 2 110", err);
  if (isfatal(err)) {
    PERETM("RDVARS", err);
    return;
  }
  // Set only after both reads agree; the earlier errors leave the caller's NVAR as it was. The
  // size checks below can still fail with NVAR already set.
  NVAR = n;
  int32_t largest = 0, at = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (sizes(i) < 0) {
      damaged_file(unit, " ",
                   "variable " + std::to_string(i) + " of the VARS group has the size " +
                       std::to_string(sizes(i)),
                   "RDVARS", err);
      return;
    }
    // at == 0 lets the first variable in even with size 0, and >= moves on to the last of equals:
    // sizes 3, 7, 7 end with at = 3.
    if (at == 0 || sizes(i) >= largest) {
      largest = sizes(i);
      at = i;
    }
  }
  // at is still 0 when the file has no variables, which is accepted.
  if (at == 0 || largest <= mmcomp) return;
  KQTO1(" **STOP because must increase the parameter %t", mmcompname, 0, err);
  if (failed(err, "RDVARS")) return;
  KQTO1(" to at least %i.", " ", largest, err);
  if (failed(err, "RDVARS")) return;
  KQTO2(R"( Vector '%t' has length %i.)", R"(\x)", names(at), " ", largest, 0, err);
  if (failed(err, "RDVARS")) return;
  // (The parameter is sized for this model's variables: a longer one is of
  // another data base, or a damaged size, which a modeller asked to increase
  // a parameter he cannot set would not find.)
  KQTO2(" (No variable of this model is so long: the file is likely to be damaged,",
        R"(\n  or one of another data base.)\n)", " ", " ", 0, 0, err);
  if (failed(err, "RDVARS")) return;
  error_return("E-MMAXLE too small", "RDVARS", err);
}

namespace {

// Equal names: every character, letters in either case (the shorter
// field counts as blank-padded).
bool same_name(CChr a, CChr b) {
  // The loop runs over the longer field, with blanks for the missing positions, so "LAB" equals
  // "lab  " but not "LABX".
  const int32_t n = a.len() > b.len() ? a.len() : b.len();
  for (int32_t k = 1; k <= n; ++k) {
    const char x = k <= a.len() ? a.at(k) : ' ';
    const char y = k <= b.len() ? b.at(k) : ' ';
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // above 127 can have.
    if (std::tolower(static_cast<unsigned char>(x)) != std::tolower(static_cast<unsigned char>(y)))
      return false;
  }
  return true;
}

}  // namespace

void COMPAT(int32_t NVAR, const CharArray& names, Arr<const int32_t> sizes, int32_t oNVAR,
            const CharArray& onames, Arr<const int32_t> osizes, CChr own, CChr filename,
            CChr kind, Chr result, Chr err) {
  (void)kind;
  // 0 alike, 1 the number of variables, 2 a name, 3 a size.
  int32_t diff = NVAR != oNVAR ? 1 : 0, v = 0;
  // With unequal numbers of variables the loop does not run, so the old arrays are never indexed
  // beyond their count. Otherwise it ends at the first difference and v keeps that variable's
  // number; a name is tested before a size.
  for (int32_t i = 1; i <= NVAR && diff == 0; ++i) {
    if (!same_name(names(i), onames(i))) diff = 2;
    else if (sizes(i) != osizes(i)) diff = 3;
    v = i;
  }
  if (diff == 0) {
    result.assign("ok");
    return;
  }
  // Set before the messages, so that the verdict stands even if one of them fails and COMPAT
  // returns early.
  result.assign("no");
  const CChr file = filename;
  KQTO(R"(\n  ??ERROR reading old economic environment.)", err);
  if (failed(err, "COMPAT")) return;
  KQTO1(R"( Some information on the old file '%t')", file, 0, err);
  if (failed(err, "COMPAT")) return;
  KQTO(R"( is incompatible with the corresponding )", err);
  if (failed(err, "COMPAT")) return;
  KQTO1(R"( information on the original '%t' file.)", own, 0, err);
  if (failed(err, "COMPAT")) return;
  if (diff == 1) {
    KQTO1(R"( The '%t' file shows the model has %i vector variables )", own, NVAR, err);
    if (failed(err, "COMPAT")) return;
    KQTO1(R"(  but the information on old file '%t' )", file, 0, err);
    if (failed(err, "COMPAT")) return;
    KQTO1(R"( is that there are %i vector variables.)", " ", oNVAR, err);
  } else if (diff == 2) {
    KQTO1(R"( The '%t' file indicates that variable number %i)", own, v, err);
    if (failed(err, "COMPAT")) return;
    KQTO1(R"( has name '%t')", names(v), 0, err);
    if (failed(err, "COMPAT")) return;
    KQTO1(R"(  but the information on old file '%t' )", file, 0, err);
    if (failed(err, "COMPAT")) return;
    KQTO1(R"( is that its name is '%t'.)", shown_as_text(onames(v).str()), 0, err);
  } else {
    KQTO2(R"(\n The '%t' file indicates that variable '%t')", R"(\x)", own, names(v), 0, 0, err);
    if (failed(err, "COMPAT")) return;
    KQTO1(R"( has length %i)", " ", sizes(v), err);
    if (failed(err, "COMPAT")) return;
    KQTO1(R"(  but the information on old file '%t' )", file, 0, err);
    if (failed(err, "COMPAT")) return;
    KQTO1(R"( is that its length is %i)", " ", osizes(v), err);
  }
  if (failed(err, "COMPAT")) return;
}

void OPPTR(int32_t NVAR, Arr<const int32_t> sizes, const ConstChoiceList& given, int32_t mmlist,
           Arr<int32_t> work, ChoiceList& comp, Chr err) {
  comp.T = 0;
  int32_t pin = 0;  // entries of the given list used so far
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t n = sizes(v), c = given.COUNTS(v);
    comp.COUNTS(v) = n - c;
    // A variable chosen wholly or not at all is described by its count alone. It has no entries in
    // either list, so pin must not move.
    if (c == 0 || c == n) continue;
    // work is shared by all variables, so marks of the previous one have to be cleared first.
    for (int32_t j = 1; j <= n; ++j) work(j) = 0;
    for (int32_t k = 1; k <= c; ++k) {
      // An impossible number is passed over here, as it would index outside the variable's part of
      // work; the count check below then reports it.
      const int32_t j = given.LIST(pin + k);
      if (j >= 1 && j <= n) work(j) = 1;
    }
    pin += c;
    const int32_t before = comp.T;
    for (int32_t j = 1; j <= n; ++j) {
      if (work(j) != 0) continue;
      // Capacity is tested for the entry about to be added, before T is raised, so a full list is
      // not written past its end.
      INCPAR(comp.T + 1, mmlist, "MMLIST", err);
      if (failed(err, "OPPTR")) return;
      comp.LIST(++comp.T) = j;
    }
    // Repeated numbers show up here: size 5 with given 2, 4, 4 marks two components and leaves 1,
    // 3, 5, which is three entries against 5 - 3 = 2.
    if (comp.T - before != n - c) {
      error_return("E-addition check failed", "OPPTR", err);
      return;
    }
  }
}

}  // namespace qm
