// Check-on-read of labelled real arrays.
#include "data/check_on_read.hpp"

#include <algorithm>

#include "cmdfile/name_lookup.hpp"
#include "files/ha_real_read.hpp"
#include "files/work_vector_reads.hpp"
#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

constexpr const char* kWho = "ZVCSE";

// Labels that cannot be what a writer left: the header is named, since the
// error code alone does not say which array of the file it was.
void damaged_labels(CChr header, Chr err) {
  KQTO1(R"(\n (The set information at header '%t' is damaged.))", header, 0, err);
  if (failed(err, kWho)) return;
  error_return("E-Damaged set information on file", kWho, err);
}

struct ExpectedArg {
  int32_t set;
  // 0 for the whole set, otherwise the element's place in the model's set counted from 1, which
  // model_element turns into a place in STEL.
  int32_t elem;
};
struct FileArg {
  int32_t j;     // the argument's position on the file (1..acdim)
  int32_t elem;  // 0 whole set, 1 the single element (its name at elpos)
};

// The state of one comparison.
struct Check {
  const ExpectedCoefficient& ex;
  const ModelSetTables& t;
  const FileLabels& f;
  // Upper limit for a place in elist; file_name holds a place to this limit and to the list's own
  // size.
  int32_t elcap;
  const CharArray& elist;
  CChr header;
  Chr err;
  // Levels for set names, element names, the coefficient name and the argument count: 'n' reports
  // no mismatch, 'f' makes one fatal, another letter makes it a warning.
  char S, E, C, A;
  bool exact;
  ExpectedArg exp[7] = {};
  int32_t nexp = 0;
  FileArg file[7] = {};
  int32_t nfile = 0;

  Check(const ExpectedCoefficient& ex_, const ModelSetTables& t_, const FileLabels& f_,
        int32_t elcap_, const CharArray& elist_, CChr header_, Chr err_, CChr code)
      : ex(ex_), t(t_), f(f_), elcap(elcap_), elist(elist_), header(header_), err(err_) {
    const Text<4> lv(code);
    S = lv.at(1);
    E = lv.at(2);
    C = lv.at(3);
    exact = lv.at(4) == 'y';
    // The count has no letter of its own and follows the set level. Outside exact mode it is not
    // compared, because ZVCSE has then dropped single elements and one-element sets from both
    // sides.
    A = exact ? S : 'n';
  }

  // Pass 1 acts on fatal levels alone and pass 2 on whatever is not 'n'. With S 'w' and E 'f',
  // pass 1 steps over a differing set name and can still end on an element; only if it finds
  // nothing fatal does pass 2 come back to the set.
  bool applies(char level, int pass) const { return pass == 1 ? level == 'f' : level != 'n'; }
  char file_letter(int32_t j) const { return f.stelst(j).first(); }
  CChr model_element(int32_t set, int32_t k) const { return t.STEL(t.ELAD(set) + k - 1); }
  // The argument, j itself or an earlier one, whose stored names also stand for j. ZVCSE checks
  // the range 1..j first, so the result can be used as an index.
  int32_t serving(int32_t j) const { return f.owners[j - 1]; }
  // The file's name at position elpos(serving argument) + k - 1; false
  // (and the damaged-file code) when it lies outside the list.
  bool file_name(int32_t j, int32_t k, CChr& name) {
    // The place comes from the file, so the sum is done in 64 bits and tested before it is
    // narrowed. A list position of 11 and k = 3 give place 13.
    const int64_t at = int64_t{f.elpos[serving(j) - 1]} + k - 1;
    if (at < 1 || at > elcap || at > elist.size()) {
      damaged_labels(header, err);
      return false;
    }
    name = elist(static_cast<int32_t>(at));
    return true;
  }
  bool same(CChr a, CChr b, bool& equal) {
    ICCHEQ(a, b, equal, err);
    return !failed(err, kWho);
  }
  bool say2(int pass, CChr t1, CChr t2, CChr s1, CChr s2, int32_t i1, int32_t i2) {
    // The details are printed in pass 1 only; a mismatch found in pass 2 is reported by
    // warning_ending alone.
    if (pass != 1) return true;
    KQTO2(t1, t2, s1, s2, i1, i2, err);
    return !failed(err, kWho);
  }
};

// One pass; kind receives the kind of the first mismatch (blank: none).
// False after an error.
bool run_pass(Check& c, int pass, Chr kind) {
  kind.blank_out();
  const bool labelled = c.f.complete && c.f.elnames;
  if (labelled && c.A != 'n' && c.nexp != c.nfile && c.applies(c.A, pass)) {
    if (!c.say2(pass, R"(\n\%\% Number of arguments on file is %i, expected %i.)", R"(\x)", " ",
                " ", c.nfile, c.nexp))
      return false;
    kind.assign("Number of arguments");
    return true;
  }
  if (labelled && (c.S != 'n' || c.E != 'n')) {
    for (int32_t i = 1; i <= c.nexp; ++i) {
      const int32_t set = c.exp[i - 1].set;
      const CChr mset = c.t.STNM(set);
      if (i > c.nfile) {
        // The file has run out of arguments. If the set level does not act in this pass the loop
        // goes on without touching file[i - 1], which was not filled.
        if (!c.applies(c.S, pass)) continue;
        if (!c.say2(pass, R"(\n\%\% No set at argument %i on file but)", R"( expected '%t'.)", mset,
                    " ", i, 0))
          return false;
        kind.assign("Set");
        return true;
      }
      const int32_t j = c.file[i - 1].j;
      const int32_t sv = c.serving(j);
      const CChr fset = c.f.setnames(sv);
      bool agree = false;
      if (!c.same(mset, fset, agree)) return false;
      // A set mismatch that this pass does not act on falls through, so the element tests below
      // still get their turn. Those that compare names ask for agree, since elements of different
      // sets have nothing to match.
      if (!agree && c.applies(c.S, pass)) {
        if (!c.say2(pass, R"(\n\%\% Set at argument %i on file is '%t' but)", R"( expected '%t'.)",
                    fset, mset, i, 0))
          return false;
        kind.assign("Set");
        return true;
      }
      const int32_t ee = c.exp[i - 1].elem, fe = c.file[i - 1].elem;
      const bool known = c.t.STELST(set).first() == 'k';
      const char fl = c.file_letter(j);
      if (ee > 0 && fe > 0) {
        // Both sides hold a single element. Names can be compared only if the model's are known
        // and the file's letter says that it stores them.
        if (agree && known && (fl == 'k' || fl == 'e')) {
          CChr fname;
          if (!c.file_name(j, fe, fname)) return false;
          bool equal = false;
          if (!c.same(c.model_element(set, ee), fname, equal)) return false;
          if (!equal && c.applies(c.E, pass)) {
            if (!c.say2(pass, R"(\n\%\% Element at argument %i on file is '%t' but)",
                        R"(\n  expected '%t'.)", fname, c.model_element(set, ee), i, 0))
              return false;
            kind.assign("Element");
            return true;
          }
        }
      } else if (c.exact && ee > 0 && fe == 0) {
        // The file holds a whole set where one element was expected. Either the set or the element
        // level can report it, but the message quotes the model's element, so its names must be
        // known.
        if ((c.applies(c.E, pass) || c.applies(c.S, pass)) && known) {
          if (!c.say2(pass, R"(\n\%\% Found set '%t' at argument %i on file but)",
                      R"(\n  expected element '%t'.)", fset, c.model_element(set, ee), i, 0))
            return false;
          kind.assign("Set/Element");
          return true;
        }
      } else if (c.exact && ee == 0 && fe > 0) {
        // The reverse case: the name quoted is the file's own, so the model's names need not be
        // known, but its place must lie inside the list.
        if (c.applies(c.E, pass) || c.applies(c.S, pass)) {
          CChr fname;
          if (!c.file_name(j, fe, fname)) return false;
          if (!c.say2(pass, R"(\n\%\% Found element '%t' at argument %i on file but)",
                      R"(\n  expected set '%t'.)", fname, mset, i, 0))
            return false;
          kind.assign("Set/Element");
          return true;
        }
      }
    }
    // Whole sets are compared name by name in a loop of their own, after the set names and single
    // elements of all arguments, so a mismatch in those is the one reported first.
    if (c.E != 'n') {
      for (int32_t i = 1; i <= std::min(c.nexp, c.nfile); ++i) {
        const int32_t set = c.exp[i - 1].set;
        const int32_t j = c.file[i - 1].j;
        if (c.exp[i - 1].elem != 0 || c.file[i - 1].elem != 0) continue;
        if (c.t.STELST(set).first() != 'k' || c.file_letter(j) != 'k') continue;
        bool agree = false;
        if (!c.same(c.t.STNM(set), c.f.setnames(c.serving(j)), agree)) return false;
        if (!agree) continue;
        for (int32_t k = 1; k <= c.t.SSZ(set); ++k) {
          CChr fname;
          if (!c.file_name(j, k, fname)) return false;
          bool equal = false;
          if (!c.same(c.model_element(set, k), fname, equal)) return false;
          if (equal) continue;
          // One differing name is enough to leave this argument when the level does not act in
          // this pass; the next argument is still looked at, and pass 2 finds the difference
          // again.
          if (!c.applies(c.E, pass)) break;
          if (!c.say2(pass, R"(\n\%\% Element number %i in set at argument %i on file)",
                      R"(\n  is '%t' but expected '%t'.)", fname, c.model_element(set, k), k, i))
            return false;
          if (pass == 1) {
            KQTO1(R"((Set is '%t'.))", c.t.STNM(set), 0, c.err);
            if (failed(c.err, kWho)) return false;
          }
          kind.assign("Element");
          return true;
        }
      }
    }
  }
  // Comes last, so set and element mismatches take precedence. It needs only complete labels, and
  // is therefore made even when the file has no element names.
  if (c.C != 'n' && c.f.complete) {
    Text<12> expected(c.ex.name);
    bool equal = false;
    if (!c.same(expected, c.f.coefname, equal)) return false;
    if (!equal && c.applies(c.C, pass)) {
      if (!c.say2(pass, R"(\n\%\% Coefficient name on file is '%t' but)", R"( expected '%t'.)",
                  c.f.coefname, expected, 0, 0))
        return false;
      kind.assign("Coefficient");
      return true;
    }
  }
  return true;
}

void fatal_ending(CChr kind, CChr header, Chr err) {
  KQTO2(R"((%t information mismatch reading)", R"( from header '%t'))", kind, header, 0, 0, err);
  if (failed(err, kWho)) return;
  KQTO(R"( To turn off check-on-read, see KQD-3 section 4.4.)", err);
  if (failed(err, kWho)) return;
  error_return("E:Check-on-read fatal error", kWho, err);
}

void warning_ending(CChr kind, CChr header, Chr err) {
  KQTO2(R"((\%\%WARNING. %t info mismatch reading)", R"( from header '%t'))", kind, header, 0, 0,
        err);
  if (failed(err, kWho)) return;
  // The warning is handed back as a W- text put straight into err, where fatal_ending goes through
  // error_return.
  err.assign("W-Check-on-read warning (see KQD-3, section 4.4)");
  KQWRN("in", 1);
}

}  // namespace

// Reduces the model's and the file's arguments to two lists that can be matched place by place,
// then runs pass 1 for fatal mismatches and pass 2 for warnings. At most one mismatch is reported
// for a header.
void ZVCSE(CChr code, CChr header, const ExpectedCoefficient& ex, const ModelSetTables& t,
           const FileLabels& f, int32_t elcap, const CharArray& elist, Chr err) {
  Check c(ex, t, f, elcap, elist, header, err, code);

  // The file's arguments, their serving indices checked first. Those come
  // with the element names: without them (the element-names flag false) the
  // reader leaves them unset, and no set or element is compared.
  const int32_t nf = f.acdim;
  // The label arrays and the lists in Check have room for 7 arguments, so this test must come
  // before the loops that index them.
  if (nf < 0 || nf > 7) return damaged_labels(header, err);
  const bool labelled = f.complete && f.elnames;
  if (labelled) {
    // An argument may be served by itself or an earlier one: owner 3 at j = 2 counts as damage.
    for (int32_t j = 1; j <= nf; ++j)
      if (f.owners[j - 1] < 1 || f.owners[j - 1] > j) return damaged_labels(header, err);
  }

  // A count outside 0..7 on the model's side is the program's own error, not the file's, and is
  // reported as internal.
  if (ex.m < 0 || ex.m > 7) return internal_error("E-Unexpected number of arguments", kWho, err);
  for (int32_t i = 1; i <= ex.m; ++i) {
    const int32_t s = ex.sets[i - 1], e = ex.elements[i - 1];
    // Outside exact mode only whole sets with more than one element are kept. Sets of sizes 5, 1
    // and 3 leave two expected arguments, which match a file holding just the sets of 5 and 3.
    if (!c.exact && (e != 0 || t.SSZ(s) <= 1)) continue;
    c.exp[c.nexp++] = {s, c.exact ? e : 0};
  }
  bool unknown_warning = false;
  for (int32_t j = 1; j <= nf; ++j) {
    const int32_t e = f.stelst(j).first() == 'e' ? 1 : 0;
    if (c.exact) {
      c.file[c.nfile++] = {j, e};
      continue;
    }
    if (e != 0) continue;
    bool found = false;
    int32_t at = 0;
    // The set is looked up among the model's sets to learn its size, so that one-element sets are
    // dropped from the file's side as they were from the expected side.
    GICFD(f.setnames(j), static_cast<int32_t>(t.STNM.size()), t.STNM, 1, t.numst, found, at, err);
    if (failed(err, kWho)) return;
    if (found) {
      if (t.SSZ(at) > 1) c.file[c.nfile++] = {j, 0};
      continue;
    }
    // A set the model does not know never enters the file list, so the passes cannot see it and it
    // has to be judged here.
    if (!labelled) continue;
    if (c.S == 'f') {
      KQTO1(R"(\n \%\% Unexpected set '%t' on the file.)", f.setnames(j), 0, err);
      if (failed(err, kWho)) return;
      return fatal_ending("Set", header, err);
    }
    // Only noted for now: a fatal mismatch in pass 1 must win over this warning.
    if (c.S != 'n') unknown_warning = true;
  }

  Text<80> kind;
  if (!run_pass(c, 1, kind)) return;
  if (!kind.blank()) return fatal_ending(kind.trimmed(), header, err);
  // Returning here skips pass 2, so the unknown set is the one warning given.
  if (unknown_warning) return warning_ending("Set", header, err);
  if (!run_pass(c, 2, kind)) return;
  if (!kind.blank()) return warning_ending(kind.trimmed(), header, err);
}

namespace {

// With four 'n' letters the readers are told not to collect labels, and ZVCSE is not called.
bool checking(CChr code) { return ne(code, "nnnn"); }

}  // namespace

void ZVGR7C(int32_t unit, CChr header, float* a, const Dims7& d, const Dims7& s, const Dims7& n,
            bool echo, Chr longname, int32_t worksize, float* work, int32_t workfirst, CChr code,
            const ExpectedCoefficient& ex, const ModelSetTables& t, int32_t elcap,
            CharArray& elist, Chr err) {
  const bool collect = checking(code);
  FileLabels f;
  FGR7CE(unit, header, a, d, s, n, echo, longname, collect, f.complete, f.acdim, f.coefname,
         f.elnames, 7, f.setnames, f.owners, f.stelst, f.setsizes, f.elpos, elcap,
         "MMRDEL declared in ZVSCRS", elist, worksize, work, workfirst, err);
  if (failed(err, "ZVGR7C")) return;
  if (!collect) return;
  // Compared only after the read has succeeded, since the labels in f and the names in elist are
  // what that read collected.
  ZVCSE(code, header, ex, t, f, elcap, elist, err);
  if (failed(err, "ZVGR7C")) return;
}

// Follows the same course as ZVGR7C around a different reader, GRVADE, so a change to how labels
// are collected or compared has to suit both.
void ZVGTRV(int32_t unit, CChr header, float* work, int32_t worksize, CChr worksizename,
            int32_t first, int32_t* sizes, int32_t listsize, Chr longname, bool echo, CChr code,
            const ExpectedCoefficient& ex, const ModelSetTables& t, int32_t elcap,
            CharArray& elist, Chr err) {
  const bool collect = checking(code);
  FileLabels f;
  GRVADE(unit, header, work, worksize, worksizename, first, sizes, listsize, longname, collect,
         f.complete, f.acdim, f.coefname, f.elnames, 7, f.setnames, f.owners, f.stelst,
         f.setsizes, f.elpos, elcap, "MMRDEL declared in ZVSCRS", elist, echo, err);
  if (failed(err, "ZVGTRV")) return;
  if (!collect) return;
  ZVCSE(code, header, ex, t, f, elcap, elist, err);
  if (failed(err, "ZVGTRV")) return;
}

}  // namespace qm
