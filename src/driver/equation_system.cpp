// SSEQB: the organisation and solve of the linear system of a pass.
#include "driver/equation_system.hpp"

#include <algorithm>

#include "model/equation_store.hpp"
#include "runctl/clock.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "solve/condensed_layout.hpp"
#include "solve/equation_store.hpp"
#include "solve/mc20a.hpp"
#include "solve/store_completion.hpp"

namespace qm {

namespace {

void set_mmnz48() { ZVMNZ::MMNZ48 = std::min(ZVMNZ::MMNZ, ZVMNZ::MMNZ1); }

}  // namespace

void SSEQB(EquationSystemArgs& a, EquationSystemParts& parts, Chr err) {
  set_mmnz48();
  ZVTZZ1("zv", ZVMNZ::MMNZ1, ZVMNZ::MMNZ, err);
  if (failed(err, "SSEQB")) return;
  Text<5> echo;
  KQEHA(echo, err);
  if (failed(err, "SSEQB")) return;
  KQSEHA("off", err);
  if (failed(err, "SSEQB")) return;
  ZVCVC("c", a.NUMVC, *a.VCNM, a.VCSIZE, *a.VCST, a.NCVC, *a.CVNM, a.CVSIZE, err);
  if (failed(err, "SSEQB")) return;
  ZVCVC("b", a.NUMVC, *a.VCNM, a.VCSIZE, *a.VCST, a.NBVC, *a.BVNM, a.BVSIZE, err);
  if (failed(err, "SSEQB")) return;

  if (a.RDFORM) {
    float start = 0.0f;
    KQCPU(start, err);
    if (failed(err, "SSEQB")) return;
    const bool writes =
        writes_equations_file(a.EQONLY, a.NEWEQF, a.KSINTA, a.KSTEPA, a.MMNZAN, a.CPRDST);
    const bool redoes =
        a.DOSIM && redoes_equations_file_pass(a.EQWRIT, a.KSINTA, a.KSTEPA, a.MMNZAN, a.CPRDST);
    // A start from the Equations file solves the file's matrix in a store
    // of twice its entries (or the start size when larger), and a redo in
    // the store its shortage gave, with no room beyond: the pass that writes
    // the file, and its redo, are solved in the store that start has, so
    // that the analysis runs short, or compresses its files, as the start's
    // does.
    const bool as_file = a.DOSIM && (writes || redoes);
    ZVCMNZ(a.DOSIM, as_file ? 0 : a.NROW, a.E2KUN, 200, a.DEBG, err);
    if (failed(err, "SSEQB")) return;
    // The store may have grown: the factorisation may use all of it.
    set_mmnz48();
    if (writes) {
      parts.write_equations_file(err);
      if (failed(err, "SSEQB")) return;
      if (a.DOSIM) {
        // The store started at the start sizes and has room for twice the
        // entries: it only shrinks here.
        const int64_t twice = 2 * int64_t{ZVMNZ::EQNZ};
        const int64_t n1 = std::max<int64_t>(twice, a.MMNZ0), n2 = std::max<int64_t>(twice, a.MMNZ10);
        if (n2 <= ZVMNZ::MMNZ1 && n1 <= ZVMNZ::MMNZ) {
          size_store_as_file_start(static_cast<int32_t>(n1), static_cast<int32_t>(n2), a.E2KUN, err);
          if (failed(err, "SSEQB")) return;
          set_mmnz48();
        }
      }
    } else if (redoes) {
      parts.sort_as_equations_file(err);
      if (failed(err, "SSEQB")) return;
    } else if (!a.SLVSRT) {
      const int32_t nz = ZVMNZ::EQNZ;
      MC20A(a.NCOL, nz, Arr<float>(ZVMNZ::EQCOEF.data(), ZVMNZ::MMNZ1),
            Arr<int32_t>(ZVMNZ::EQROW.data(), ZVMNZ::MMNZ), a.COLPTR,
            Arr<int32_t>(ZVMNZ::EQCOL.data(), ZVMNZ::MMNZ1), 0);
      a.COLPTR(a.NCOL + 1) = nz + 1;
    }
    float now = 0.0f;
    KQCPU(now, err);
    if (failed(err, "SSEQB")) return;
    if (!a.SLVSRT && a.CPUREP) {
      KQTOG("t", 0, "[CPU for organising equations is %r seconds.]", R"(\x)", R"(\x)", " ", " ",
            " ", 0, 0, now - start, 0.0f, err);
      if (failed(err, "SSEQB")) return;
    }
    if (!a.DOSIM && a.NEWTON) {
      parts.newton_terms(err);
      if (failed(err, "SSEQB")) return;
    }
    if (a.CLSTOP || !a.DOSIM) return;
  }

  parts.solve(err);
  if (failed(err, "SSEQB")) return;
  if (err.blank() && !*a.MMNZSM && !a.CLSTOP && a.DEBG(1) != 0 && a.XACOPN) {
    parts.echo_solution(err);
    if (failed(err, "SSEQB")) return;
    *a.XACWRT = true;
  }
}

}  // namespace qm
