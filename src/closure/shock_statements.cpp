// CMCHSH (see the header).
#include "closure/shock_statements.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "closure/component_lists.hpp"
#include "closure/component_names.hpp"
#include "closure/value_counts.hpp"
#include "cmdfile/argument_lists.hpp"
#include "cmdfile/name_lookup.hpp"
#include "cmdfile/option_statements.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_real_read.hpp"
#include "files/open_sequential.hpp"
#include "files/saved_file_checks.hpp"
#include "files/unit_io.hpp"
#include "files/work_vector_reads.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/command_store.hpp"
#include "model/shared_tables.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/compact_listings.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_conversion.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"
#include "text/real_arrays.hpp"

namespace qm {
namespace {

// Turns the shock statements of a Command file into one packed vector of shock values, with
// matching counts, letters and component list. CMCHSH takes the statements kind by kind and hands
// each one to statement(), which resolves the variable and components, stages the values above the
// live part of SHOCK, converts levels input to linear shocks and merges the result through
// insert(). A Reader carries the state shared between statements: the caller's tables and results,
// the component offsets and whether a Header Array file is open. COUNTS, the SBSET1 letters, SHOCK
// and TSHOCK must agree whenever a statement ends, because the next one finds old shocks by
// counting letters. set_up() therefore has to run before the first statement, and "ashock" and
// "tshock" come after the kinds whose shocks they modify.
constexpr const char* kWho = "CMCHSH";

// A read-only view of the same storage, for routines that take Arr<const T>; no element is copied,
// so the view follows later changes to the array.
template <class T>
Arr<const T> cv(Arr<T> a) {
  return Arr<const T>(a.data(), a.shape());
}

// Returns a reference, so assigning to the result changes the stored letter. k counts components
// over all condensed variables, so a caller adds firsts[v] to the component number within variable
// v.
char& letter(CharArray& v, int64_t k) { return v(k).at(1); }

// The six kinds in the order they are read.
enum Kind { kShock = 0, kFinal, kChange, kPercent, kAshock, kTshock, kKinds };
// Indexed by Kind, as are kTitles and Reader::titled; a new kind needs its entry at the same
// position in each of them.
const char* const kKeys[kKinds] = {"shock", "final_level", "change", "percent_change", "ashock",
                                   "tshock"};

// The store in the order CMGNWC takes it.
void word_at(Chr word, int32_t num, int32_t start, int32_t& end, int32_t n, Chr err) {
  CMGNWC(word, num, start, end, n, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
         KQCM::CMST.view(), KQCM::CMEN.view(), err);
}

// CMST can hold a start with a negative sign; the magnitude is the position in CMCH, so the sign
// is dropped before any arithmetic on it.
int32_t abs_start(int32_t num) { return KQCM::CMST(num) < 0 ? -KQCM::CMST(num) : KQCM::CMST(num); }

// The located "Semantic" report at position pos of the statement.
void semantic(int32_t num, int32_t pos, Chr err) {
  // pos counts from 1 within the statement, while CMSEP is given a position in the whole store: a
  // statement starting at 201 with pos 5 gives 205. A pos of zero or less falls back to the first
  // character of the statement.
  CMSEP("sm", KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH,
        abs_start(num) + (pos > 0 ? pos : 1) - 1, KQCM::CMCH.view(), err);
}

bool same_word(CChr a, CChr b) {
  // The comparison gets an error string of its own, which is dropped: trouble inside it leaves the
  // caller's err untouched, and e starts as false.
  bool e = false;
  ErrText tmp;
  ICCEQ2(a, b, e, tmp);
  return e;
}

// The state of one call.
struct Reader {
  // Both references must outlive the Reader; results are written straight into the caller's
  // ShockResults as the statements are read.
  const ShockTables& t;
  ShockResults& r;
  // Summed in 64 bits so that set_up can compare the total with the letter arrays before narrowing
  // it to 32 bits.
  int64_t ncomp = 0;          // components of all condensed variables
  // Entry 0 is a filler, so that the variable number is the index: sizes 5, 4 and 3 give firsts[3]
  // = 9, and component 2 of variable 3 has letter 11.
  std::vector<int64_t> firsts;  // firsts[i]: components of variables 1..i-1
  Array<int32_t> offsets;     // the same, as CAI1V2 takes them
  Array<int32_t> numbers;     // component numbers of a statement
  // A text shock file uses the same unit, so this must be false before one is opened there;
  // close_ha_file sees to that.
  bool hafile = false;        // a Header Array shock file is open (on r.unit)
  bool titled[kKinds] = {false, false, false, false, false, false};

  Reader(const ShockTables& tt, ShockResults& rr) : t(tt), r(rr) {}

  int32_t size(int32_t v) const { return t.sizes(v); }
  CChr name(int32_t v) const { return (*t.names)(v); }
  std::string vname(int32_t v) const { return name(v).trimmed(); }

  // Position in SHOCK before the first shock of variable v.
  int32_t before(int32_t v) const {
    // Summed afresh at each call because COUNTS changes from statement to statement. With counts
    // 2, 0 and 3, the shocks of variable 3 start at SHOCK(3), so the result is 2.
    int32_t p = 0;
    for (int32_t i = 1; i < v; ++i) p += r.shocked.COUNTS(i);
    return p;
  }
};

// The exogenous components of variable v in increasing order into out.
bool exogenous_components(const Reader& R, int32_t v, std::vector<int32_t>& out, Chr err) {
  const ShockTables& t = R.t;
  out.clear();
  const int32_t n = t.exo.COUNTS(v);
  // A wholly exogenous variable has no entries in the list, so its components are simply numbered
  // 1 to n.
  if (n == R.size(v)) {
    for (int32_t k = 1; k <= n; ++k) out.push_back(k);
    return true;
  }
  if (n == 0) return true;
  // The list holds entries just for variables that are exogenous in part, so those with no or all
  // components exogenous add nothing to the offset. With sizes 5, 4, 3 and exogenous counts 5, 2,
  // 1, variable 3 skips 2 entries and reads LIST(3).
  int32_t skip = 0;
  for (int32_t i = 1; i < v; ++i) {
    const int32_t c = t.exo.COUNTS(i);
    if (c != 0 && c != R.size(i)) skip += c;
  }
  if (skip + n > t.exo.T) {
    internal_error("E-SKIP/TEXLIS problem", kWho, err);
    return false;
  }
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t k = t.exo.LIST(skip + j);
    // Strictly increasing order also rules out duplicates. Callers rely on it: the values of a
    // statement are paired with the components in this order.
    if (!out.empty() && k <= out.back()) {
      internal_error("E-EXOLIS problem", kWho, err);
      return false;
    }
    out.push_back(k);
  }
  return true;
}

// The text of component c of variable v with the coefficient's name in
// place of the variable's (the bare coefficient name without arguments).
bool coefficient_component_text(const Reader& R, int32_t v, int32_t c, CChr coef,
                                std::string& text, Chr err) {
  const ShockTables& t = R.t;
  text = coef.trimmed();
  if (t.nargs(v) == 0) return true;
  const ArgumentTables* a = t.args;
  // The element names come from these three tables; with one of them absent the text cannot be
  // built, and that is reported here as an internal error before anything is dereferenced.
  if (a == nullptr || a->STELST == nullptr || a->SSZ == nullptr || a->STEL == nullptr) {
    internal_error("E-Problem converting component to string", kWho, err);
    return false;
  }
  Text<512> full;
  int32_t len = 0;
  KQCTA2(v, c, t.NVAR, t.NVAR, *t.names, t.nargs.data(), static_cast<int32_t>(t.argsets.size()),
         t.argsets.data(), a->MMNST, *a->STELST, a->SSZ, static_cast<int32_t>(a->STEL->size()),
         *a->STEL, ",", 1, full, len, err);
  if (isfatal(err)) {
    // The code left by KQCTA2 is wiped first, so that the caller sees the one error of this
    // routine.
    err.blank_out();
    internal_error("E-Problem converting component to string", kWho, err);
    return false;
  }
  const std::string s(full.data(), static_cast<size_t>(len));
  // The argument part is kept from the bracket on and put behind the coefficient name: "x(a,b)"
  // with coefficient "Y" becomes "Y(a,b)". A text without a bracket is an error, since a variable
  // without arguments has already returned above.
  const size_t open = s.find('(');
  if (open == std::string::npos) {
    internal_error("E-Problem converting component to string", kWho, err);
    return false;
  }
  text += s.substr(open);
  return true;
}

// The pre-simulation levels values of the chosen components (levels[j] of
// CMPWK1(j), j = 1..count) of variable v; false after an error.
bool levels_values(Reader& R, Kind kind, bool rate, int32_t v, int32_t count,
                   std::vector<double>& levels, std::string& coefname, Chr err) {
  const ShockTables& t = R.t;
  bool found = false;
  int32_t mv = 0;
  // The VCLEV and VCLEVC tables are numbered by the variables before condensation, while v is a
  // condensed number, so the name serves as the bridge between the two.
  GICFD(R.name(v), t.NMVAR, *t.mvnames, 1, t.NMVAR, found, mv, err);
  if (failed(err, kWho)) return false;
  if (!found) {
    internal_error("E-Error finding non-condensed number", kWho, err);
    return false;
  }
  const std::string var = R.vname(v);
  const std::string lev = (*t.levnames)(v).trimmed();
  // Three cases follow: 0 means that no levels values can be had and the statement is refused, -1
  // means one constant kept as text for the whole variable, and 1 to NCOEF is the number of the
  // coefficient holding the values.
  const int32_t cl = t.VCLEV(mv);
  levels.assign(static_cast<size_t>(count), 0.0);
  coefname = lev;
  if (cl == 0) {
    if (!lev.empty()) {
      KQTOG("t", 0, R"(\n \%\% The values of the coefficient "%t" giving the levels)",
            R"(   values assocated with linear variable "%t" %s.)", R"(\x)", lev, var,
            "are not available", 0, 0, 0.0f, 0.0f, err);
    } else {
      KQTOG("t", 0, R"(\n \%\% No levels values %t for variable "%t".)",
            R"(\n  This linear variable is not associated with a)",
            R"(\n    levels variable, and there is no ORIG_LEVEL\n%t.)", "have been specified",
            var, "     qualifier in its declaration", 0, 0, 0.0f, 0.0f, err);
    }
    if (failed(err, kWho)) return false;
    const char* word = rate ? R"(rate\%)" : kKeys[kind];
    const std::string line = std::string(R"(  Hence the corresponding ")") + word + R"(" statement %t.)";
    KQTO1(line, "is not allowed", 0, err);
    if (failed(err, kWho)) return false;
    error_return("E-Values of coeff not available", kWho, err);
    return false;
  }
  if (cl == -1) {
    if (!lev.empty()) {
      internal_error("E-VCLEV/CVCLVN problem", kWho, err);
      return false;
    }
    bool ok = false;
    float value = 0;
    const std::string text = (*t.VCLEVC)(mv).trimmed();
    KQCHTR(text, ok, value, err);
    if (failed(err, kWho)) return false;
    if (!ok) {
      internal_error("E-VCLEVC conversion error", kWho, err);
      return false;
    }
    // The single constant serves each chosen component, whatever its number.
    for (double& l : levels) l = value;
    return true;
  }
  if (cl < 1 || cl > t.NCOEF) {
    internal_error("E-VCLEV/CVCLVN problem", kWho, err);
    return false;
  }
  coefname = (*t.csnames)(cl).trimmed();
  if ((*t.csavail)(cl).first() != 'y') {
    internal_error("E-Values of coeff " + coefname + " not calculated", kWho, err);
    return false;
  }
  int64_t n = R.size(v);
  if (eq(t.caller, "zv")) {
    // With caller "zv" the coefficient is read into RCMEM here, after room for the variable's full
    // size has been asked for (at least 1, even for an empty variable). The values then start at
    // RCMEM(1), so the component number is the index itself.
    ALLRCM("?", static_cast<int32_t>(n > 0 ? n : 1), err);
    if (failed(err, kWho)) return false;
    ALLICM("?", 1, err);
    if (failed(err, kWho)) return false;
    SSCTRI(JVINC5::MMNST, JVINC5::SSZ, cl, JVINC4::DRCMEM, JVINC4::RCMEM.data(), JVINC4::DICMEM,
           JVINC4::ICMEM.data(), err);
    if (failed(err, kWho)) return false;
    for (int32_t j = 1; j <= count; ++j) levels[static_cast<size_t>(j - 1)] = JVINC4::RCMEM(R.r.CMPWK1(j));
  } else {
    // For the other callers the coefficient already lies in RCMEM from its start position on:
    // start 101 and component 3 give RCMEM(103). The index is formed in 64 bits and checked
    // against the size of the memory before it is used.
    const int64_t s = t.csstart(cl);
    for (int32_t j = 1; j <= count; ++j) {
      const int64_t p = s + R.r.CMPWK1(j) - 1;
      if (p < 1 || p > JVINC4::DRCMEM) {
        internal_error("E-Values of coeff " + coefname + " not calculated", kWho, err);
        return false;
      }
      levels[static_cast<size_t>(j - 1)] = JVINC4::RCMEM(p);
    }
  }
  return true;
}


// The set-up before the first statement: the exogenous and shocked
// letters, the counts, the offsets and the automatic shock of "$del_Comp".
bool set_up(Reader& R, bool fotra, Chr err) {
  const ShockTables& t = R.t;
  ShockResults& r = R.r;
  R.ncomp = 0;
  R.firsts.assign(static_cast<size_t>(t.NVAR) + 1, 0);
  R.offsets.allocate({{1, t.NVAR > 0 ? t.NVAR : 1}});
  for (int32_t i = 1; i <= t.NVAR; ++i) {
    // Stored before the size of variable i is added, so that the entry counts just the variables
    // in front of it.
    R.firsts[static_cast<size_t>(i)] = R.ncomp;
    R.offsets(i) = static_cast<int32_t>(R.ncomp);
    R.ncomp += R.size(i);
    // The counts start at zero for each variable, because CAI1V2 is handed them and each statement
    // builds on what the earlier ones left.
    r.shocked.COUNTS(i) = 0;
  }
  R.numbers.allocate({{1, t.MMCOMP > 0 ? t.MMCOMP : 1}});
  const int32_t mmlet = static_cast<int32_t>(r.BGSET1->size());
  // Both letter arrays need one entry per component. The check must come before SSLTC and the loop
  // below write to them, and before ncomp is narrowed to 32 bits.
  if (R.ncomp > mmlet || R.ncomp > static_cast<int64_t>(r.SBSET1->size())) {
    // The total is clipped to INT32_MAX so that a huge one still reads as too large instead of
    // wrapping to a negative number.
    TSTLEI(static_cast<int32_t>(R.ncomp > INT32_MAX ? INT32_MAX : R.ncomp), mmlet, "E 1 110", err);
    failed(err, kWho);
    return false;
  }
  const int32_t n = static_cast<int32_t>(R.ncomp);
  SSLTC("y", "n", t.exo.COUNTS, t.exo.LIST, t.sizes, n, t.NVAR, t.NVAR, mmlet, 1, *r.BGSET1, err);
  if (failed(err, kWho)) return false;
  // With "n" everywhere, the letters agree with the zero counts set above.
  for (int32_t k = 1; k <= n; ++k) letter(*r.SBSET1, k) = 'n';
  if (fotra || !t.autoshocks) return true;
  bool found = false;
  int32_t v = 0;
  GICFD("$del_Comp", t.NVAR, *t.names, 1, t.NVAR, found, v, err);
  if (failed(err, kWho)) return false;
  if (!found || R.size(v) < 1) return true;
  // Count, value, total and letter are set together, as they would be after a statement. It is
  // component 1 of the variable, and SHOCK is still empty here, so position 1 is its place
  // whatever the variable's number.
  r.shocked.COUNTS(v) = 1;
  r.SHOCK(1) = 1.0f;
  r.TSHOCK = 1;
  letter(*r.SBSET1, R.firsts[static_cast<size_t>(v)] + 1) = 'y';
  KQTO1(R"( (Complementarity variable %t automatically shocked by 1.))", R.name(v), 0, err);
  return !failed(err, kWho);
}

// Closes the Header Array shock file when it is open.
bool close_ha_file(Reader& R, Chr err) {
  if (!R.hafile) return true;
  // Cleared before the close, so that a close that fails is not tried a second time on the same
  // unit.
  R.hafile = false;
  CLSEQ(R.r.unit, "keep", err);
  return !failed(err, kWho);
}

// Opens the shock file (run-control position 17 off meanwhile).
bool open_shock_file(Reader& R, CChr fname, bool header, Chr err) {
  bool prev = false;
  // The setting is saved first and put back straight after OPFLPN, before the error test, so that
  // a failed open restores it too.
  KQECI(prev, err);
  if (failed(err, kWho)) return false;
  KQSECI(false);
  bool ok = false;
  OPFLPN(R.r.unit, fname, "old", header ? "header" : "formatted", ok, err);
  KQSECI(prev);
  if (failed(err, kWho)) return false;
  if (!ok) {
    error_return("E-Shock file not opened", kWho, err);
    return false;
  }
  R.r.filename.assign(fname);
  return true;
}

// The refusal of a value that is not a finite number among the count values
// just read from header head of the Header Array shock file fname into
// SHOCK(stage+1 ..) for variable v (value j is component j with "select
// from", else component CMPWK1(j)): a shock of NaN or infinity would only
// stop the run later in an unrelated equation, or end in a wrong solution.
// The text files refuse such a value as they read it.
bool finite_file_values(Reader& R, int32_t v, int32_t count, bool selectfrom, int32_t stage,
                        CChr head, CChr fname, Chr err) {
  const ShockTables& t = R.t;
  for (int32_t j = 1; j <= count; ++j) {
    const float x = R.r.SHOCK(stage + j);
    if (std::isfinite(x)) continue;
    // With "select from" the staged values cover the whole variable and have not been picked out
    // yet, so the position is the component number; otherwise CMPWK1 maps the position to it.
    const int32_t c = selectfrom ? j : R.r.CMPWK1(j);
    std::string what;
    // The element names are used when they can be had. Without the argument tables the report
    // falls back to the component number, as coefficient_component_text would fail there and hide
    // the real reason. The variable's own name is passed in place of a coefficient's.
    if (t.nargs(v) == 0 || (t.args != nullptr && t.args->STELST != nullptr && t.args->SSZ != nullptr &&
                            t.args->STEL != nullptr)) {
      if (!coefficient_component_text(R, v, c, R.name(v), what, err)) return false;
    } else {
      what = "component " + std::to_string(c) + " of '" + R.vname(v) + "'";
    }
    const char* kind = non_finite_word(x);
    KQTOG("t", 0, R"(\n \%\% Value number %i at header "%s" of shock file '%t')",
          R"(\n  is not a finite number (%t).)", R"(\x)", head.trimmed(), fname.trimmed(), kind, j, 0,
          0.0f, 0.0f, err);
    if (failed(err, kWho)) return false;
    KQTO1(R"(  It is the value for %t.)", what, 0, err);
    if (failed(err, kWho)) return false;
    KQTO1(R"(\n  There was an error reading %s)", "data from a Header Array file.", 0, err);
    if (failed(err, kWho)) return false;
    error_return("E-Error reading shocks", kWho, err);
    return false;
  }
  return true;
}

// The values of a "file" statement into SHOCK(stage+1 ..): the words after
// "file" begin at position pos.  count: the values expected.
bool file_values(Reader& R, int32_t num, int32_t pos, int32_t v, int32_t count, bool selectfrom,
                 int32_t nchosen, int32_t stage, Chr err) {
  const ShockTables& t = R.t;
  ShockResults& r = R.r;
  Text<512> fname, word;
  int32_t end = 0;
  value_word(fname, num, pos, end, 0, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
             KQCM::CMST.view(), KQCM::CMEN.view(), kWho, err);
  if (isfatal(err)) return false;
  // (Unquoted, and "<cmf>" replaced, as in every file-name statement.)
  replace_cmf(fname, err);
  if (failed(err, kWho)) return false;
  // Kept because the next word is only looked at: without "header" it may already be the
  // semicolon, and the search for ";" must then start again right behind the file name.
  const int32_t after_name = end;
  word_at(word, num, end, end, 0, err);
  if (failed(err, kWho)) return false;
  bool header = false;
  Text<4> head;
  int32_t semi = after_name;
  if (same_word(word, "header")) {
    word_at(word, num, end, end, 0, err);
    if (failed(err, kWho)) return false;
    const std::string h = word.trimmed();
    // The name must stand in double quotes, which are counted here: 3 to 6 characters with the
    // quotes leave 1 to 4 for the name, the capacity of head.
    if (h.size() < 3 || h.size() > 6 || h.front() != '"' || h.back() != '"') {
      semantic(num, end - static_cast<int32_t>(h.size()), err);
      if (failed(err, kWho)) return false;
      KQTO1(R"( Incorrect syntax for header name [%t])", h, 0, err);
      if (failed(err, kWho)) return false;
      error_return("E - Syntax error reading CMF shock statement", kWho, err);
      return false;
    }
    head = h.substr(1, h.size() - 2);
    header = true;
    semi = end;
  }
  CMEXWD(";", semi, end, 0, KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH,
         KQCM::CMCH.view(), err);
  if (failed(err, kWho)) return false;

  Dims7 found;
  found.fill(1);
  if (!header) {
    // Both kinds of file are read on r.unit, so an open Header Array file has to be closed before
    // a text file can take the unit. A later "header" statement then opens its file anew.
    if (!close_ha_file(R, err)) return false;
    if (!open_shock_file(R, fname, false, err)) return false;
    Dims7 sizes;
    sizes.fill(1);
    Text<3> order("   ");
    CharArray setnames(12, {1}), kinds(1, {1}), elems(12, {1});
    bool valid = false;
    // The values go to SHOCK from stage + 1 on, so the shocks already accepted in 1..TSHOCK are
    // not overwritten by the read.
    RWR7TX("r", r.unit, "v", false, false, 0, sizes, r.SHOCK.data(), sizes, t.MMSHK, "MMSHK",
           r.SHOCK.data(), stage + 1, sizes, order, " ", false, 0, true, false, " ", Dims7{},
           Dims7{}, 0, setnames, kinds, nullptr, 0, elems, false, valid, false, "    ", " ", err);
    if (failed(err, kWho)) return false;
    if (!valid) {
      // Sizes read but too many values for the shock vector: the reader
      // asks for a larger MMSHK, which no user can give; the count says
      // what is wrong with the file.
      if (count_refused_read(realblock::volume(sizes), t.MMSHK - stage, count)) {
        semantic(num, pos, err);
        if (failed(err, kWho)) return false;
        say_value_count(count, realblock::volume(sizes), err);
        if (failed(err, kWho)) return false;
      }
      error_return("E-Error reading shocks", kWho, err);
      return false;
    }
    found = sizes;
  } else {
    // The file already open serves this statement only when the name leads
    // to it (the same device and inode, however the path is spelt): names
    // that differ only in case are two files here.
    bool same = false;
    if (R.hafile) {
      // An identity with both numbers zero is not accepted as a match, so the file is then opened
      // again instead of values being taken from the wrong one.
      const unitio::FileIdentity named = unitio::identity_of(fname.trimmed());
      same = (named.dev != 0 || named.ino != 0) && named == unitio::identity_of_unit(r.unit);
    }
    if (!same) {
      // The file opened before is closed first. hafile is set after the open has succeeded, so it
      // never stands for a failed one.
      if (!close_ha_file(R, err)) return false;
      if (!open_shock_file(R, fname, true, err)) return false;
      R.hafile = true;
    }
    bool there = false;
    PS4BFS(r.unit, head, there, err);
    if (failed(err, kWho)) return false;
    if (!there) {
      KQTOG("t", 0, R"( Header "%s" not found on shock file)", R"( \n "%t")", R"(\x)", head,
            fname.trimmed(), " ", 0, 0, 0.0f, 0.0f, err);
      if (failed(err, kWho)) return false;
      error_return("E - Header not found on shock file", kWho, err);
      return false;
    }
    int32_t sizes[7] = {1, 1, 1, 1, 1, 1, 1};
    Text<70> longname;
    GTRVAD(r.unit, head, r.SHOCK.data(), t.MMSHK, "MMSHK", stage + 1, sizes, 7, longname, false,
           err);
    if (isfatal(err)) {
      // (A damaged file: named, as the record readers' codes do not.)
      name_refused_file(r.unit, err);
      // (Refused for the vector's size: the count too, on an error string
      // of its own, the reader's code kept.)
      Dims7 declared;
      for (int k = 0; k < 7; ++k) declared[static_cast<size_t>(k)] = sizes[k];
      if (count_refused_read(realblock::volume(declared), t.MMSHK - stage, count)) {
        ErrText own;
        semantic(num, pos, own);
        if (!isfatal(own)) say_value_count(count, realblock::volume(declared), own);
      }
      // Called for its effect on err; the result does not matter, since the read has failed
      // already.
      failed(err, kWho);
      return false;
    }
    for (int k = 0; k < 7; ++k) found[static_cast<size_t>(k)] = sizes[k];
  }
  // Missing dimensions were preset to 1, so the product over seven sizes is the number of values
  // whatever the rank of the array.
  const int64_t product = realblock::volume(found);
  if (product != count) {
    semantic(num, pos, err);
    if (failed(err, kWho)) return false;
    say_value_count(count, product, err);
    if (failed(err, kWho)) return false;
    error_return("E-Error reading shocks", kWho, err);
    return false;
  }
  int32_t big = 0;
  // The shape is checked when two or more dimensions exceed 1 and the values cover the whole
  // variable. The count alone cannot tell a 3 by 2 array from the 2 by 3 one expected, as both
  // hold 6 values, and the shocks would land on the wrong components. For a part of the variable
  // there is no full shape to compare with.
  for (int32_t d : found) big += d > 1;
  if (big > 1 && (nchosen == R.size(v) || selectfrom) && t.args != nullptr &&
      t.args->SSZ != nullptr) {
    Dims7 expected;
    expected.fill(1);
    int32_t at = 0;
    // argsets lists the argument sets of the variables one after another. With 2, 1 and 2
    // arguments, variable 3 skips 3 entries and its sets are entries 4 and 5.
    for (int32_t i = 1; i < v; ++i) at += t.nargs(i);
    for (int32_t k = 1; k <= t.nargs(v) && k <= 7; ++k)
      expected[static_cast<size_t>(k - 1)] = t.args->SSZ[t.argsets(at + k) - 1];
    bool match = false, exact = false;
    KQCHMD(expected, 7, found.data(), match, exact, err);
    if (failed(err, kWho)) return false;
    if (!match) {
      KQTO(R"( [See section 5.8 of KQD-3.]\n)", err);
      if (failed(err, kWho)) return false;
      error_return("E-Error reading shocks", kWho, err);
      return false;
    }
  }
  // Done last, once count and shape are known to fit, so that each position can be named by its
  // component.
  if (header && !finite_file_values(R, v, count, selectfrom, stage, head, fname, err)) return false;
  if (!header) {
    // A text file serves one statement and is closed at once. A Header Array file stays open, so
    // that the next statement naming it can read another header without opening it again.
    CLSEQ(r.unit, "keep", err);
    if (failed(err, kWho)) return false;
  }
  return true;
}

// The echo of n staged values from position first.
bool echo_values(ShockResults& r, int32_t first, int32_t n, Chr err) {
  // One or two values are listed as they are; from three on, equal ones are shortened to a single
  // line. The comparison is exact, on the stored 4-byte values.
  bool equal = n > 2;
  for (int32_t j = 2; j <= n && equal; ++j) equal = r.SHOCK(first + j - 1) == r.SHOCK(first);
  if (equal) {
    KQTOG("t", 0, R"(  All %i are equal to %r.)", R"(\x)", R"(\x)", " ", " ", " ", n, 0,
          r.SHOCK(first), 0.0f, err);
  } else {
    KQTOAR("t", 0, static_cast<int32_t>(r.SHOCK.size()), r.SHOCK.data(), first, n, 1, err);
  }
  return !failed(err, kWho);
}

// The levels conversion of the n staged values of a final_level, change,
// percent_change or rate statement on variable v.
bool convert(Reader& R, Kind kind, bool rate, int32_t v, int32_t n, int32_t first, Chr err) {
  const ShockTables& t = R.t;
  ShockResults& r = R.r;
  std::vector<double> levels;
  std::string coef;
  // Needed for percent_change on a percentage variable too, although its values pass unchanged
  // below: the statement is refused when the variable has no levels values.
  if (!levels_values(R, kind, rate, v, n, levels, coef, err)) return false;
  const char type = (*t.types)(v).first();
  const std::string var = R.vname(v);
  if (type != 'c' && type != 'p') {
    internal_error(std::string("E-Unexpected CVCTP: ") + type, kWho, err);
    return false;
  }
  if (rate && type == 'c') {
    KQTO2(R"(\n \%\% Change variables such as "%t" are not allowed in)",
          R"(\n    Rate\% shock statements.)", var, " ", 0, 0, err);
    if (failed(err, kWho)) return false;
    error_return("E-Change variables not allowed with Rate%", kWho, err);
    return false;
  }
  for (int32_t j = 1; j <= n; ++j) {
    const double V = r.SHOCK(first + j - 1);
    const double L = levels[static_cast<size_t>(j - 1)];
    // The value is kept as given where it already is a linear shock: "change" on a change variable
    // and "percent_change" on a percentage variable.
    double X = V;
    if (rate) {
      if (L <= 0) {
        KQTOG("t", 0, R"(\n \%\% %t value in this Rate\% shock is zero or negative.)",
              R"(\n  This is not allowed. [Pre-sim value is %r.])", R"(\x)", "A pre-simulation",
              " ", " ", 0, 0, static_cast<float>(L), 0.0f, err);
        if (failed(err, kWho)) return false;
        error_return("E-Pre-sim value must be positive for Rate%", kWho, err);
        return false;
      }
      // The level is a power, one plus the rate, and V is the percentage change in the rate. Level
      // 1.25 is a rate of 25; V = -20 makes it 20, the new power is 1.2, and the shock is 100 (1.2
      // - 1.25) / 1.25 = -4.
      const double R0 = 100.0 * (L - 1.0);
      const double R1 = R0 * (1.0 + V / 100.0);
      // A rate of -100 is a power of zero, so it is refused along with anything below. Level 0.5
      // is a rate of -50, and V = 100 doubles it to -100.
      if (R1 <= -100.0) {
        KQTOG("t", 0, R"(\n \%\% %t rate in this Rate\% shock is negative)",
              R"(\n  and larger than 100. This is not allowed.)",
              R"(\n  [Pre-sim power is %r, Post-sim ad valorem rate %t %r.])", "A post-simulation",
              "would be", " ", 0, 0, static_cast<float>(L), static_cast<float>(R1), err);
        if (failed(err, kWho)) return false;
        error_return("E-Post-sim rate out of range in Rate% case", kWho, err);
        return false;
      }
      const double P1 = 1.0 + R1 / 100.0;
      X = 100.0 * (P1 - L) / L;
    } else if (type == 'c') {
      // With a level of 50, a final level of 60 gives a change of 10, and a percent change of 20
      // gives 20 * 50 / 100 = 10.
      if (kind == kFinal) X = V - L;
      if (kind == kPercent) X = V * L / 100.0;
    } else if (kind != kPercent) {
      // No percentage change can move a zero level, and the division below would fail on it. A
      // value of 0 asks for no move and gives a zero shock; for a final level that means staying
      // at zero, for a change no change.
      if (L == 0) {
        if (V != 0) {
          std::string text;
          if (!coefficient_component_text(R, v, R.r.CMPWK1(j), coef, text, err)) return false;
          KQTOG("t", 0, R"(\n \%\% Coefficient "%t" corresponding to linear variable "%t".)",
                R"(\n  Original levels value of %t is zero.)", R"(\x)", coef, var, text, 0, 0,
                0.0f, 0.0f, err);
          if (failed(err, kWho)) return false;
          const bool fin = kind == kFinal;
          KQTOG("t", 0, R"(  Cannot %t %r via a %t.)", R"(\x)", R"(\x)",
                fin ? "move to levels value" : "change value by", "percentage-change shock", " ",
                0, 0, static_cast<float>(V), 0.0f, err);
          if (failed(err, kWho)) return false;
          error_return(fin ? "E-LEVEL not possible via %-change shock"
                           : "E-CHANGE not possible via %-change shock",
                       kWho, err);
          return false;
        }
        X = 0;
      } else {
        // With a level of 50, a final level of 60 and a change of 10 both give a shock of 20
        // percent.
        X = kind == kFinal ? 100.0 * (V - L) / L : 100.0 * V / L;
      }
    }
    r.SHOCK(first + j - 1) = static_cast<float>(X);
  }
  KQTO(type == 'c' ? "Shock values (changes):" : "Shock values (percent changes):", err);
  if (failed(err, kWho)) return false;
  KQTOAR("t", 0, static_cast<int32_t>(r.SHOCK.size()), r.SHOCK.data(), first, n, 1, err);
  return !failed(err, kWho);
}

// Merges the new shocks (component, value) of variable v into SHOCK after
// the shocks of the lower-numbered variables, in increasing component
// order.  The shocked count of v already includes them.
bool insert(Reader& R, int32_t v, const std::vector<int32_t>& comps,
            const std::vector<float>& values, Chr err) {
  ShockResults& r = R.r;
  const int32_t nnew = static_cast<int32_t>(comps.size());
  if (nnew == 0) return true;
  const int32_t size = R.size(v);
  const int64_t f0 = R.firsts[static_cast<size_t>(v)];
  // Indexed by component number, entry 0 unused, so the merge can walk the components in order
  // whatever the order in which comps came.
  std::vector<char> isnew(static_cast<size_t>(size) + 1, 0);
  std::vector<float> newval(static_cast<size_t>(size) + 1, 0.0f);
  for (int32_t j = 0; j < nnew; ++j) {
    const int32_t k = comps[static_cast<size_t>(j)];
    // A component given twice would be counted twice in nnew but stored once, so a repeat is
    // refused here with numbers out of range.
    if (k < 1 || k > size || isnew[static_cast<size_t>(k)]) {
      internal_error("E-TPSHK error", kWho, err);
      return false;
    }
    isnew[static_cast<size_t>(k)] = 1;
    newval[static_cast<size_t>(k)] = values[static_cast<size_t>(j)];
  }
  const int32_t p0 = R.before(v);
  // COUNTS already includes the new shocks, while SHOCK and TSHOCK do not yet; the difference is
  // what SHOCK holds for v now.
  const int32_t old = r.shocked.COUNTS(v) - nnew;
  // The letters of the new components are already set, so these are left out of the count. What
  // remains must equal the shocks stored, or the merge would pair old values with the wrong
  // components.
  int32_t existing = 0;
  for (int32_t k = 1; k <= size; ++k)
    if (!isnew[static_cast<size_t>(k)] && letter(*r.SBSET1, f0 + k) != 'n') ++existing;
  if (old < 0 || existing != old || p0 + old > r.TSHOCK) {
    internal_error("E-SHKPOS problem", kWho, err);
    return false;
  }
  // Tested before anything moves, in 64 bits so that the sum cannot overflow; a refusal leaves
  // SHOCK as it was.
  if (int64_t{r.TSHOCK} + nnew > r.SHOCK.size()) {
    internal_error("E-Problem inserting shocks", kWho, err);
    return false;
  }
  // The old values are copied out because the merge writes over their places. With shocks 7 and 9
  // on components 2 and 5, a new 4 on component 3 gives 7, 4, 9, and the 4 lands where the 9
  // stood.
  std::vector<float> kept(static_cast<size_t>(old));
  for (int32_t j = 1; j <= old; ++j) kept[static_cast<size_t>(j - 1)] = r.SHOCK(p0 + j);
  // The shocks of later variables move up by nnew, from the top down; going upwards would
  // overwrite values not yet moved whenever the tail is longer than nnew.
  for (int32_t p = r.TSHOCK; p > p0 + old; --p) r.SHOCK(p + nnew) = r.SHOCK(p);
  int32_t put = 0, used = 0;
  for (int32_t k = 1; k <= size; ++k) {
    if (isnew[static_cast<size_t>(k)]) {
      r.SHOCK(p0 + ++put) = newval[static_cast<size_t>(k)];
    } else if (letter(*r.SBSET1, f0 + k) != 'n') {
      r.SHOCK(p0 + ++put) = kept[static_cast<size_t>(used++)];
    }
  }
  if (put != old + nnew || used != old) {
    internal_error("E-Expect NCSH=NUMBER version 2", kWho, err);
    return false;
  }
  r.TSHOCK += nnew;
  return true;
}

// Heading and underline for each kind, printed once before its first statement. The "shock" entry
// is blank since CMCHSH prints no title for that kind.
const char* const kTitles[kKinds][2] = {
    {"", ""},
    {R"(\n FINAL_LEVEL STATEMENTS\n%s\n)", " ----------------------"},
    {R"(\n CHANGE STATEMENTS\n%s\n)", " -----------------"},
    {R"(\n PERCENT_CHANGE STATEMENTS\n%s\n)", " -------------------------"},
    {R"(\n ADDITIONAL SHOCKS (ashocks)\n%s\n)", " ---------------------------"},
    {R"(\n TARGET SHOCKS (tshocks)\n%s\n)", " -----------------------"}};

// One statement.
bool statement(Reader& R, Kind kind, int32_t num, Chr err) {
  const ShockTables& t = R.t;
  ShockResults& r = R.r;
  Text<512> word, vname;
  int32_t end = 0;
  word_at(word, num, 1, end, 1, err);
  if (failed(err, kWho)) return false;
  const std::string w = word.trimmed();
  // The end position lies just behind the word, so its start is worked back from the length: end
  // 12 and five letters give 7. CMGAS, CMGVCL and the located reports start from here.
  const int32_t wpos = end - static_cast<int32_t>(w.size());
  const size_t open = w.find('(');
  // A bracket means that components are chosen by elements or sets, as in "x(a,b)", which needs
  // the argument tables. Other forms go through CMGVCL, which sets the mode to "a" for the whole
  // variable or "s" for listed components.
  const bool byargs = open != std::string::npos;
  Text<1> mode("a");
  int32_t count = 0;
  int32_t v = 0;
  if (byargs) {
    const ArgumentTables* a = t.args;
    if (a == nullptr) {
      semantic(num, wpos, err);
      if (failed(err, kWho)) return false;
      KQTO2(R"(Cannot process '%t'.)", R"(\n Set,subset and/or variable argument info is not available.)",
            w, " ", 0, 0, err);
      if (failed(err, kWho)) return false;
      error_return("E-Set or variable info not available", kWho, err);
      return false;
    }
    vname = w.substr(0, open);
    bool found = false;
    // The linear name is tried first, then the name of the levels variable; a match on either is
    // turned into the linear name, which the calls below work with. When neither matches, v stays
    // zero and the unknown name is passed on to CLCMPA.
    GICFD(vname.trimmed(), t.NVAR, *t.names, 1, t.NVAR, found, v, err);
    if (failed(err, kWho)) return false;
    if (!found) {
      GICFD(vname.trimmed(), t.NVAR, *t.levnames, 1, t.NVAR, found, v, err);
      if (failed(err, kWho)) return false;
    }
    if (found) vname = R.name(v);
    int32_t narg = 0;
    int32_t setlist[10] = {};
    CharArray argtxt(12, {{1, 10}});
    CMGAS(num, wpos, end, a->MMNST, a->NUMST, *a->STNM, true, 10, narg,
          Arr<int32_t>(setlist, {{1, 10}}), argtxt, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
          KQCM::CMST.view(), KQCM::CMEN.view(), err);
    if (failed(err, kWho)) return false;
    bool ok = false, sorted = false;
    CLCMPA(vname, 10, narg, Arr<const int32_t>(setlist, {{1, 10}}), argtxt, *a, t.MMCOMP, "MMCOMP",
           0, R.numbers.view(), count, ok, sorted, err);
    if (failed(err, kWho)) return false;
    if (!ok) {
      internal_error("E-CLCMPA error", kWho, err);
      return false;
    }
    mode = "s";
  } else {
    bool sorted = false;
    CMGVCL(num, wpos, end, vname, mode, t.NVAR, *t.names, t.sizes, true, *t.levnames, t.MMCOMP,
           "MMCOMP", R.numbers.view(), count, sorted, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
           KQCM::CMST.view(), KQCM::CMEN.view(), err);
    if (failed(err, kWho)) return false;
  }
  CMEXWD("=", end, end, 0, KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH,
         KQCM::CMCH.view(), err);
  if (failed(err, kWho)) return false;

  // The choice.
  const char* chosen = kind == kAshock ? "a" : kind == kTshock ? "t" : "y";
  int32_t iv = 0, nnew = 0, nold = 0;
  bool ok = false;
  // Marks the chosen components in SBSET1 and raises COUNTS for v by the new ones, so from here on
  // COUNTS runs ahead of SHOCK until insert() has stored the values. nnew counts the new
  // components; nold above zero means a repeat this kind does not allow.
  CAI1V2(t.NVAR, t.sizes, *t.names, cv(R.offsets.view()), "exogenous", "shocked", *r.BGSET1,
         *r.SBSET1, vname, mode, chosen, "?", iv, count, cv(R.numbers.view()), true, t.exo.COUNTS,
         r.shocked.COUNTS, 80, nnew, nold, true, *t.levnames, t.noneexook, ok, err);
  if (failed(err, kWho)) return false;
  if (!ok) {
    internal_error("E-CHAI1V error", kWho, err);
    return false;
  }
  if (byargs && v != 0 && iv != v) {
    internal_error("E-VNUM,VNUM2 problem", kWho, err);
    return false;
  }
  v = iv;
  const std::string var = R.vname(v);
  if (nold > 0) {
    semantic(num, wpos, err);
    if (failed(err, kWho)) return false;
    if (kind == kAshock) {
      KQTO2(R"(\n Some components of '%t' have been specified )",
            R"(   more than once in "ashock" statements.)", var, " ", 0, 0, err);
      if (failed(err, kWho)) return false;
      error_return("E-NOTNEW > 0 after CHAI1V called (ashock case)", kWho, err);
    } else if (kind == kTshock) {
      KQTO2(R"(\n Some components of '%t' have been specified )",
            R"(   more than once in "tshock"/"ashock" statements.)", var, " ", 0, 0, err);
      if (failed(err, kWho)) return false;
      KQTO2(R"(  [Cannot give two "tshock"s to the same component of %s.])",
            R"(  [Cannot give "tshock" to component %s.])", "a variable",
            R"(already given "ashock")", 0, 0, err);
      if (failed(err, kWho)) return false;
      error_return("E-NOTNEW > 0 after CHAI1V called (tshock case)", kWho, err);
    } else {
      KQTO2(R"(\n Some components of '%t' have been specified )", "more than once.", var, " ", 0,
            0, err);
      if (failed(err, kWho)) return false;
      error_return("E-NOTNEW > 0 after CHAI1V called.", kWho, err);
    }
    return false;
  }
  // The components chosen, in the order of the choice.
  std::vector<int32_t> comps;
  // Mode "a" stands for the exogenous components, not for the full variable: with 3 of 5
  // exogenous, three values are expected. With none exogenous the list stays empty.
  if (eq(mode, "a")) {
    if (t.exo.COUNTS(v) > 0 && !exogenous_components(R, v, comps, err)) return false;
  } else {
    for (int32_t j = 1; j <= count; ++j) comps.push_back(R.numbers(j));
  }
  const int32_t nchosen = static_cast<int32_t>(comps.size());
  INCPAR(nchosen, t.MMCOMP, "MMCOMP", err);
  if (failed(err, kWho)) return false;
  // CMPWK1 is how the helpers learn which component staged value j belongs to, so it must be
  // filled before file_values and convert run.
  for (int32_t j = 1; j <= nchosen; ++j) r.CMPWK1(j) = comps[static_cast<size_t>(j - 1)];
  int32_t NEW = nchosen;
  // The count from CAI1V2 is kept apart, since NEW is changed below for ashock and tshock and is
  // then checked against it.
  const int32_t cainew = nnew;

  // "select from".
  word_at(word, num, end, end, 0, err);
  if (failed(err, kWho)) return false;
  bool selectfrom = false;
  if (same_word(word, "select")) {
    CMEXWD("from", end, end, 0, KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(),
           KQCM::MMCMCH, KQCM::CMCH.view(), err);
    if (failed(err, kWho)) return false;
    selectfrom = true;
    word_at(word, num, end, end, 0, err);
    if (failed(err, kWho)) return false;
  }
  // With "select from", values for the whole variable are read and the chosen ones picked out
  // afterwards; otherwise one value per chosen component.
  const int32_t COUNT = selectfrom ? R.size(v) : NEW;
  // Room is asked for the accepted shocks, the new ones and the staged values together. With
  // TSHOCK 10, NEW 3 and COUNT 8, that is 21 places: the stage is 13 and the values go to 14..21.
  // Later writes to the staging area and insert() rely on this check.
  const int64_t need = int64_t{r.TSHOCK} + NEW + COUNT;
  if (need > t.MMSHK) {
    const int32_t n32 = static_cast<int32_t>(need > INT32_MAX ? INT32_MAX : need);
    KQTO1(R"(\n (Need room in SHOCK array for at least %i numbers.))", " ", n32, err);
    if (failed(err, kWho)) return false;
    INCPAR(n32, t.MMSHK, "MMSHK", err);
    failed(err, kWho);
    return false;
  }
  const int32_t stage = r.TSHOCK + NEW;

  // The value part.
  const std::string W = word.trimmed();
  const int32_t Wpos = end - static_cast<int32_t>(W.size());
  // Recognised before the kind is tested, so that the word gets its own message in other kinds of
  // statement instead of failing as a number.
  const bool rate = same_word(word, "rate%");
  if (rate && kind != kShock) {
    KQTO1(R"(\n \%\% The word "rate\%" is only allowed in statements\n%t.)",
          R"(  beginning "shock", not in ashock,final_level etc statements)", 0, err);
    if (failed(err, kWho)) return false;
    error_return("E-Rate% only allowed in shock statements", kWho, err);
    return false;
  }
  if (!selectfrom && (rate || same_word(word, "uniform"))) {
    word_at(word, num, end, end, 0, err);
    if (failed(err, kWho)) return false;
    bool okr = false;
    float value = 0;
    KQCHTR(word.trimmed(), okr, value, err);
    if (failed(err, kWho)) return false;
    if (!okr) {
      KQTO1(R"(\n \%\% Expected a real number but found '%t'.)", word.trimmed(), 0, err);
      if (failed(err, kWho)) return false;
      error_return("E-problem converting character to real in shock command", kWho, err);
      return false;
    }
    CMEXWD(";", end, end, 0, KQCM::MMCM, num, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH,
           KQCM::CMCH.view(), err);
    if (failed(err, kWho)) return false;
    // One value is spread over the COUNT staged places, so the steps below need not know that it
    // was "uniform".
    for (int32_t j = 1; j <= COUNT; ++j) r.SHOCK(stage + j) = value;
  } else {
    // Values are matched to components by position, so listed components must increase unless one
    // value serves them all. Components given by arguments with "select from" are exempt, because
    // their values are picked by component number.
    bool increasing = true;
    for (int32_t j = 2; j <= nchosen; ++j)
      increasing = increasing && comps[static_cast<size_t>(j - 1)] > comps[static_cast<size_t>(j - 2)];
    if (eq(mode, "s") && !increasing && !(byargs && selectfrom)) {
      semantic(num, wpos, err);
      if (failed(err, kWho)) return false;
      KQTO2(R"(\n \%\% When specifying non-uniform shocks of only %s,)",
            R"(\n   the component numbers must be given in \n%s)", "some components",
            "   INCREASING order. [See section 5.5.3 of KQD-3.]", 0, 0, err);
      if (failed(err, kWho)) return false;
      KQTO1(R"( The components of '%t' are not in increasing order.)", var, 0, err);
      if (failed(err, kWho)) return false;
      error_return("E-Component numbers not in increasing order", kWho, err);
      return false;
    }
    if (same_word(word, "file")) {
      if (!file_values(R, num, end, v, COUNT, selectfrom, nchosen, stage, err)) return false;
    } else {
      int32_t got = 0;
      int32_t at = Wpos;
      for (;;) {
        // Each word is a value, possibly with a repeat count, and the loop runs to the semicolon.
        // A statement with no components thus accepts an immediate ";" and reads nothing.
        const std::string x = word.trimmed();
        if (x == ";") break;
        bool okv = false;
        int32_t rep = 0, pos = 0;
        float value = 0;
        Text<80> message;
        KQCTMR(x, okv, rep, value, message, pos, err);
        if (failed(err, kWho)) return false;
        if (!okv) {
          KQTO1(R"(\n Shock value input '%t' not as expected.)", x, 0, err);
          if (failed(err, kWho)) return false;
          error_return("E-problem converting character to real in shock command", kWho, err);
          return false;
        }
        // Tested before the values are stored, so a large repeat count cannot write past the
        // staged places: with 8 expected and 6 read, a repeat of 3 is refused. The sum is formed
        // in 64 bits for the same reason.
        if (int64_t{got} + rep > COUNT) {
          semantic(num, at, err);
          if (failed(err, kWho)) return false;
          const int64_t reached = int64_t{got} + rep;
          KQTOG("t", 0, R"(\n Expected to find %i shock values for '%t', )",
                "but found at least %i.", R"(\x)", var, " ", " ", COUNT,
                static_cast<int32_t>(reached > INT32_MAX ? INT32_MAX : reached), 0.0f, 0.0f, err);
          if (failed(err, kWho)) return false;
          error_return("E-Too many shock values", kWho, err);
          return false;
        }
        for (int32_t j = 1; j <= rep; ++j) r.SHOCK(stage + got + j) = value;
        got += rep;
        word_at(word, num, end, end, 0, err);
        if (failed(err, kWho)) return false;
        at = end - static_cast<int32_t>(word.trimmed().size());
      }
      if (got < COUNT) {
        semantic(num, at, err);
        if (failed(err, kWho)) return false;
        KQTOG("t", 0, R"(\n Expected to find %i shock values for '%t',)", " but found only %i.",
              R"(\x)", var, " ", " ", COUNT, got, 0.0f, 0.0f, err);
        if (failed(err, kWho)) return false;
        // A single value for several components suggests that "uniform" was meant, so a hint is
        // added before the error.
        if (got == 1) {
          KQTOG("t", 0, R"( [If you want the specified %i components of "%t" to have the)",
                R"(\n  same shock, use the word "uniform" as in\n%t .)",
                R"(\n    (See sections 5.5 and 5.5.1 of KQD-3.)])", var,
                R"(   "shock x = uniform 5 ;")", " ", COUNT, 0, 0.0f, 0.0f, err);
          if (failed(err, kWho)) return false;
        }
        error_return("E-Too few shock values", kWho, err);
        return false;
      }
    }
  }

  // "select from": the chosen components' values, in the order of the choice.
  if (selectfrom) {
    // A full copy is needed, because the picks go back to the start of the same area in the order
    // of the choice. For components 3 and 1, writing the first pick in place would destroy the
    // value of component 1 before it is read.
    std::vector<float> full(static_cast<size_t>(COUNT));
    for (int32_t c = 1; c <= COUNT; ++c) full[static_cast<size_t>(c - 1)] = r.SHOCK(stage + c);
    for (int32_t j = 1; j <= NEW; ++j) r.SHOCK(stage + j) = full[static_cast<size_t>(r.CMPWK1(j) - 1)];
  }

  // Echo and levels conversion.
  const bool levels = kind == kFinal || kind == kChange || kind == kPercent || rate;
  if (levels) {
    const char* head = rate ? R"(Rate\% values:)"
                     : kind == kFinal ? "Final Level values:"
                     : kind == kChange ? "Change values:"
                                       : "Percent_change values:";
    KQTO(head, err);
    if (failed(err, kWho)) return false;
  }
  // Echoed before the conversion, so that the listing shows the numbers as the user gave them;
  // convert() prints the resulting shocks itself.
  if (!echo_values(r, stage + 1, NEW, err)) return false;
  if (levels && NEW > 0 && !convert(R, kind, rate, v, NEW, stage + 1, err)) return false;

  // The new shocks, after "ashock" and "tshock" have changed the old ones.
  std::vector<int32_t> newcomps;
  std::vector<float> newvalues;
  const int64_t f0 = R.firsts[static_cast<size_t>(v)];
  if (kind == kAshock || kind == kTshock) {
    const int32_t p0 = R.before(v);
    // The shocks of v stored before this statement: CAI1V2 has already added the new ones to
    // COUNTS, while SHOCK still lacks them.
    const int32_t old = r.shocked.COUNTS(v) - cainew;
    const char type = (*t.types)(v).first();
    for (int32_t j = 1; j <= NEW; ++j) {
      const int32_t k = r.CMPWK1(j);
      char& L = letter(*r.SBSET1, f0 + k);
      const float V = r.SHOCK(stage + j);
      // A or T marks a chosen component that already has a shock, N one that has none. Any other
      // letter means the choice and the letters disagree.
      if (L == 'A' || L == 'T') {
        // The place of component k among the stored shocks of v, found by counting the shocked
        // letters up to it. Letters y, N, A give component 3 the rank 2, so its value is SHOCK(p0
        // + 2).
        int32_t rank = 0;
        for (int32_t c = 1; c <= k; ++c) {
          const char l = letter(*r.SBSET1, f0 + c);
          if (l != 'n' && l != 'N') ++rank;
        }
        if (rank < 1 || rank > old || p0 + rank > r.TSHOCK) {
          internal_error("E-SHKPOS problem", kWho, err);
          return false;
        }
        float& S = r.SHOCK(p0 + rank);
        if (kind == kAshock) {
          if (type == 'p') {
            // Percentage shocks compound: 10 followed by an ashock of 20 gives 100 (1.1 * 1.2 - 1)
            // = 32, not 30.
            S = static_cast<float>(100.0 * ((1.0 + S / 100.0) * (1.0 + V / 100.0) - 1.0));
          } else if (type == 'c') {
            // Changes add: 3 followed by an ashock of 2 gives 5.
            S = static_cast<float>(double{S} + V);
          } else {
            KQTO2(R"(\n \%\% ashock only allowed for change and %s.)",
                  R"(\n  Hence not allowed for variable '%t'.)", "percentage-change variables",
                  var, 0, 0, err);
            if (failed(err, kWho)) return false;
            error_return("E-Invalid ashock statement", kWho, err);
            return false;
          }
          KQTOG("t", 0, R"((Accumulated shock for component number %i of)",
                R"( variable '%t' is %r.))", R"(\x)", var, " ", " ", k, 0, S, 0.0f, err);
        } else {
          // A target shock is the total wanted, so it replaces the stored value without regard to
          // its size or the variable's type.
          S = V;
          KQTOG("t", 0, R"((Target shock of %r for component number %i of)",
                R"( variable '%t' overrides other shock to this.))", R"(\x)", var, " ", " ", k, 0,
                V, 0.0f, err);
        }
        if (failed(err, kWho)) return false;
        // Back to lower case, the form CMCHSH folds into "y" at the end. The letter still counts
        // as shocked, so the ranks of the components that follow do not change.
        L = kind == kAshock ? 'a' : 't';
      } else if (L == 'N') {
        // Marked once every old shock of the statement is placed: a new
        // component is not in SHOCK yet, so it must not count in the
        // rank of a higher old one.
        newcomps.push_back(k);
        newvalues.push_back(V);
      } else {
        internal_error("E-Expect SSET equal to N", kWho, err);
        return false;
      }
    }
    // Left as N, these components would be missing from the list that CMCHSH builds from the "y"
    // letters at the end.
    for (const int32_t k : newcomps) letter(*r.SBSET1, f0 + k) = kind == kAshock ? 'a' : 't';
    NEW = static_cast<int32_t>(newcomps.size());
    if (NEW != cainew) {
      internal_error("E-Expect NCSH=NUMBER", kWho, err);
      return false;
    }
    // Every chosen component had a shock already and was changed in place, so SHOCK keeps its
    // length.
    if (NEW == 0) return true;
  } else {
    // For the other kinds a repeated component was refused above, so each chosen component is new
    // and goes to insert() with its value.
    for (int32_t j = 1; j <= NEW; ++j) {
      newcomps.push_back(r.CMPWK1(j));
      newvalues.push_back(r.SHOCK(stage + j));
    }
    if (NEW != cainew) {
      internal_error("E-Expect NCSH=NUMBER", kWho, err);
      return false;
    }
  }
  return insert(R, v, newcomps, newvalues, err);
}

}  // namespace

void CMCHSH(const ShockTables& t, ShockResults& r, Chr err) {
  if (!eq(t.caller, "zv") && !eq(t.caller, "jv") && !eq(t.caller, "fx")) {
    internal_error("E-Unexpected CALLER: " + CChr(t.caller).str(), kWho, err);
    return;
  }
  // Must come before set_up, which may already place the automatic shock and set the total to 1.
  r.TSHOCK = 0;
  Text<8> prog;
  KQPRN(prog);
  const bool fotra = eq(prog, "FOTRA");
  Reader R(t, r);
  bool any = false;
  for (;;) {
    int32_t num = 0;
    int k = 0;
    // The search starts again from the first kind on each pass, so a later kind is reached once
    // the earlier ones yield no more statements. An ashock or tshock therefore finds the ordinary
    // shocks in place, wherever it stands in the Command file. num left at zero after the last
    // kind ends the outer loop.
    for (; k < kKinds; ++k) {
      CMGNCK(kKeys[k], num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
             KQCM::CMEN.view(), KQCM::NCM, err);
      if (failed(err, kWho)) return;
      if (num != 0) break;
    }
    if (num == 0) break;
    const Kind kind = static_cast<Kind>(k);
    if (fotra && kind != kShock) {
      if (kind == kAshock) internal_error("E-no ashock with fotra", kWho, err);
      else if (kind == kTshock) internal_error("E-no tshock with fotra", kWho, err);
      else
        internal_error(std::string("E-no ") + kKeys[kind] + "/change/percent_change with FOTRA",
                       kWho, err);
      return;
    }
    // Set-up waits for a first statement, so a Command file without any ends with the error below
    // and no automatic shock announced.
    if (!any) {
      any = true;
      if (!set_up(R, fotra, err)) return;
    }
    if (kind != kShock && !R.titled[kind]) {
      R.titled[kind] = true;
      KQTO1(kTitles[kind][0], kTitles[kind][1], 0, err);
      if (failed(err, kWho)) return;
    }
    if (!statement(R, kind, num, err)) return;
  }
  if (!any) {
    KQTO2(R"(\n \%\% There are no "shock" statements in the %s.)",
          R"(\n At least one shock must be specified.)", "Command file", " ", 0, 0, err);
    if (failed(err, kWho)) return;
    error_return("E-No shock statements", kWho, err);
    return;
  }
  const int32_t n = static_cast<int32_t>(R.ncomp);
  // The letters a and t were needed to tell repeats apart while reading. SSCTL looks for "y", so
  // without this step components shocked by ashock or tshock would drop out of the list although
  // SHOCK and COUNTS include them.
  for (int32_t k = 1; k <= n; ++k) {
    char& l = letter(*r.SBSET1, k);
    if (l == 'a' || l == 't') l = 'y';
  }
  SSCTL("y", static_cast<int32_t>(r.SBSET1->size()), 1, *r.SBSET1, t.NVAR, t.sizes, t.NVAR, 0,
        cv(r.shocked.COUNTS), t.MMLIST, "MMLIST", 0, r.shocked.LIST, r.shocked.T, err);
  if (failed(err, kWho)) return;
  KQTO(" ", err);
  if (failed(err, kWho)) return;
  // Comes last, as the final statement may have left the Header Array file open for a further one.
  close_ha_file(R, err);
}

}  // namespace qm
