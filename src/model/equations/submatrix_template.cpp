// The submatrix template, the general-submatrix call and the equation line
// shared by all equation group routines.
#include "model/arithmetic_errors.hpp"
#include "model/equations/equation_args.hpp"
#include "runctl/arithmetic_checks.hpp"
#include "runctl/messages.hpp"
#include "solve/simple_submatrices.hpp"

namespace qm::equations {

namespace {

// a, then "name" (without trailing blanks) in double quotes, built in
// place: the checks run around every submatrix of every step, which must
// allocate nothing.
struct Quoted {
  // The text " before calculating submatrix for variable " takes 43 characters, so with the two
  // quotes a name of up to 51 fits; put drops what goes beyond 96.
  char buf[96];
  int32_t n = 0;
  void put(char c) {
    if (n < static_cast<int32_t>(sizeof buf)) buf[n++] = c;
  }
  Quoted(const char* a, CChr name) {
    for (const char* p = a; *p != '\0'; ++p) put(*p);
    put('"');
    int32_t len = name.len();
    while (len > 0 && name.at(len) == ' ') --len;
    for (int32_t i = 1; i <= len; ++i) put(name.at(i));
    put('"');
  }
  CChr text() const { return CChr(buf, n); }
};

}  // namespace

bool Submatrix::begin(Chr err, bool sums) {
  const Quoted v(" before calculating submatrix for variable ", var_), e(" in equation ", eqn_);
  // Checked before the needed flag, so an earlier arithmetic problem is reported even where this
  // submatrix is skipped.
  KQAPRW(v.text(), e.text(), err);
  if (failed(err, routine_)) return false;
  if (a_.needed(varno_) == 'n') return false;
  row_ = nbuf_ = lhs_ = shocks_ = flag_ = 0;
  if (!a_.calc) return false;
  if (a_.logging) {
    KQTO1(R"(    Submatrix for variable '%t')", var_, 0, err);
    if (failed(err, routine_)) return false;
  }
  // put_sum takes LRW(c) >= row_ as the sign that component c already has an entry in this row. A
  // stamp left by another submatrix could pass that test, so the stamps are reset to 0, below the
  // first row number 1.
  if (sums)
    for (int32_t c = 1; c <= a_.VARSZ(varno_); ++c) a_.LRW(c) = 0;
  return true;
}

bool Submatrix::end_row(Chr err) {
  ZVANZ2(a_.MCO, nbuf_, row_, a_.ENT, a_.ICN, a_.store, a_.EQROFF(eqno_), a_.VCOFF(varno_), a_.EQNZ,
         lhs_, a_.ctx, shocks_, a_.reccount, err);
  return !failed(err, routine_);
}

void Submatrix::finish(Chr err) {
  // With the division guard's flag set, the counts and the closing check are left out and only
  // this error is reported.
  if (flag_ != 0) {
    ZVIER("eq", flag_, err);
    PERET(routine_);
    return;
  }
  if (a_.logging) {
    if (a_.ctx.reduced)
      ZVENZ2(lhs_, shocks_, err);
    else
      ZPECNZ(lhs_, err);
    if (failed(err, routine_)) return;
  }
  const Quoted v(" while calculating submatrix for variable ", var_), e(" in equation ", eqn_);
  KQAPRW(v.text(), e.text(), err);
  if (failed(err, routine_)) return;
}

// The list holds set numbers, not sizes, and at most seven of them: {2, 1} with set sizes 10 and 4
// gives the shape (10, 4, 1, 1, 1, 1, 1).
Arr<float> coefficient_view(const EquationArgs& a, Array<float>& c, std::initializer_list<int32_t> sets) {
  Dim d[7];
  int k = 0;
  for (int32_t s : sets) d[k++] = Dim(a.sets.size(s));
  for (; k < 7; ++k) d[k] = Dim(1);
  return Arr<float>(c.data(), Shape(d, 7));
}

Arr<float> scalar_view(float& c) {
  const Dim d[7] = {Dim(1), Dim(1), Dim(1), Dim(1), Dim(1), Dim(1), Dim(1)};
  return Arr<float>(&c, Shape(d, 7));
}

// The word is static, so the returned view stays valid after the return; every caller gets the
// same word.
Arr<float> placeholder() {
  // The real word of the argument list that nothing sets.
  static float word = 0.0f;
  const Dim d[7] = {Dim(1), Dim(1), Dim(1), Dim(1), Dim(1), Dim(1), Dim(1)};
  return Arr<float>(&word, Shape(d, 7));
}

void general(EquationArgs& a, int32_t eqno, int32_t varno, Arr<float> coef, Chr err) {
  SimpleSubmatrixArgs s;
  s.tag = "zv";
  s.equations_computed = a.calc;
  s.aux_unit = a.aux_unit;
  s.SSZ = Arr<int32_t>(const_cast<int32_t*>(a.sets.ssz.data()), a.sets.mmnst);
  // Handed over rather than tested here: ZVCSM2 has to be called in either case to move past the
  // description.
  s.needed = a.needed(varno);
  s.logging = a.logging;
  s.rowoff = a.EQROFF(eqno);
  s.coloff = a.VCOFF(varno);
  s.coef = coef;
  s.work_file = a.work_file;
  // No debug options: one option word that holds 0.
  static int32_t nodebug = 0;
  // An empty DEBG replaces ndebg by 1 together with the one zero word, so count and array agree.
  if (a.DEBG.size() == 0)
    ZVCSM2(s, a.store, a.EQNZ, a.ctx, a.reccount, 1, Arr<int32_t>(&nodebug, 1), err);
  else
    ZVCSM2(s, a.store, a.EQNZ, a.ctx, a.reccount, a.ndebg, a.DEBG, err);
}

void equation_line(const EquationArgs& a, CChr name, Chr err) {
  if (a.calc && a.logging) KQTO1(R"(\n Equation '%t')", name, 0, err);
}

}  // namespace qm::equations
