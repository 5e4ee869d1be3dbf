// The block BEQS (see general_submatrices.hpp).
//
// Each general submatrix is one equation, one variable and either the
// coefficient its group routine passes ("cf") or a constant ("co").  The
// description record gives the equation's row indices, the summation
// indices and, for every argument of the variable and of the coefficient,
// the index position it runs with.  The positions follow from the sets by
// one rule (docs/INSTANCE.md, section 8.6):
//
// - the row indices are the equation's arguments from its last to its first
//   (positions 1 to R, position 1 outermost), so that the rows are counted
//   first argument fastest, as the generated routines count them;
// - each argument of the variable takes the row index of the equation
//   argument of the same set not yet taken by it (the earliest such
//   argument; for the shipments of an import equation, whose area is the
//   destination, the latest), else a new summation index (positions 5 on);
// - a coefficient over the same sets as the variable runs with the
//   variable's indices; any other coefficient takes, argument by argument,
//   a row index by the same rule, else a summation index of the same set
//   opened by the variable and not yet taken by it, else a new one.
//
// Every constant is 1.  Every sign is settled from its equation's levels
// form against the signs of the generated routines (docs/INSTANCE.md,
// sections 8.6 to 8.6c and 8.9) and confirmed by the homogeneity of every
// row of the whole system on the tiny and shape data bases (section 8.6d).
#include "general_submatrices.hpp"

#include <string>

#include "model_tables.hpp"

namespace qm::instance {

const std::vector<GeneralSubmatrix>& general_submatrices() {
  static const std::vector<GeneralSubmatrix> t = {
      {6, 1, 3, 12, '-', false},    // MKTCLTRD: -VXMD qxs
      {6, 1, 4, 13, '-', false},    // MKTCLTRD: -VST v004
      {6, 1, 5, 37, '-', false},    // MKTCLTRD: -VDM v005
      {6, 2, 20, 0, '+', false},    // MKTCLIMP: +v020
      {6, 2, 106, 54, '-', false},  // MKTCLIMP: -SHRIGM v106
      {6, 3, 5, 0, '+', false},     // MKTCLDOM: +v005
      {6, 3, 106, 51, '-', false},  // MKTCLDOM: -SHRDGM v106
      {6, 5, 2, 0, '+', false},     // MKTCLENDWS: +v002
      {6, 6, 19, 3, '+', false},    // PRIVATEXP: +SAVE v019
      {6, 6, 70, 3, '+', false},    // PRIVATEXP: +SAVE v070
      {6, 6, 103, 44, '-', false},  // PRIVATEXP: -INCOME v103
      {6, 6, 104, 41, '+', false},  // PRIVATEXP: +PRIVEXP yp
      {6, 6, 106, 120, '+', false},  // PRIVATEXP: +C00120 v106
      {6, 7, 29, 11, '+', false},   // REGIONALINCOME: +VDEP kb
      {6, 7, 33, 135, '+', false},  // REGIONALINCOME: +C00135 pop
      {6, 7, 43, 136, '+', false},  // REGIONALINCOME: +C00136 pp
      {6, 7, 65, 100, '+', false},  // REGIONALINCOME: +C00100 pt
      {6, 7, 71, 11, '+', false},   // REGIONALINCOME: +VDEP pcgds
      {6, 7, 77, 118, '+', false},  // REGIONALINCOME: +C00118 ao
      {6, 7, 80, 114, '-', false},  // REGIONALINCOME: -C00114 ava
      {6, 7, 91, 21, '-', true},    // REGIONALINCOME: -VIMS tms (summed over sources)
      {6, 7, 92, 94, '+', false},   // REGIONALINCOME: +C00094 tm
      {6, 7, 103, 44, '+', false},  // REGIONALINCOME: +INCOME v103
      {6, 7, 104, 137, '+', false},  // REGIONALINCOME: +C00137 yp
      {6, 7, 106, 128, '+', false},  // REGIONALINCOME: +C00128 v106
      {6, 7, 113, 44, '-', false},  // REGIONALINCOME: -INCOME v113
      {7, 8, 18, 76, '-', false},  // KEND: -INVKERATIO qcgds
      {7, 8, 30, 0, '+', false},  // KEND: +ke
      {7, 9, 31, 0, '+', false},  // WALRAS_S: +globalcgds
      {7, 9, 35, 0, '-', false},  // WALRAS_S: -walras_sup
      {7, 10, 19, 3, '+', false},  // WALRAS_D: +SAVE qsave (summed)
      {7, 10, 34, 57, '-', false},  // WALRAS_D: -GLOBINV walras_dem
      {7, 11, 34, 0, '-', false},  // WALRAS: -walras_dem
      {7, 11, 35, 0, '+', false},  // WALRAS: +walras_sup
      {7, 11, 119, 0, '-', false},  // WALRAS: -walslack
      {7, 12, 37, 0, '-', false},  // SUPPLYPRICES: -ps
      {7, 12, 51, 0, '+', false},  // SUPPLYPRICES: +pm
      {7, 12, 82, 0, '-', false},  // SUPPLYPRICES: -to
      {7, 14, 61, 0, '-', false},  // SPFACTPRICE: -pmes
      {7, 22, 52, 0, '+', false},  // PRICETGT: +pim
      {7, 22, 75, 0, '-', false},  // PRICETGT: -v075
      {7, 24, 52, 0, '+', false},  // DPRICEIMP: +pim
      {7, 24, 65, 101, '+', false},  // DPRICEIMP: +C00101 pt
      {7, 24, 91, 73, '-', true},  // DPRICEIMP: -MSHRS tms (summed over sources)
      {7, 24, 92, 95, '+', false},  // DPRICEIMP: +C00095 tm (C00095 = -sum MSHRS)
      {7, 25, 3, 0, '+', false},  // IMPORTDEMAND: +qxs
      {7, 25, 20, 86, '-', true},  // IMPORTDEMAND: -D_VXWD v020 (destination)
      {7, 33, 80, 105, '+', false},  // ZEROPROFITS: +C00105 ava
      {7, 34, 19, 3, '-', false},  // UTILITY: -SAVE v019
      {7, 34, 105, 41, '-', false},  // UTILITY: -PRIVEXP up
      {7, 34, 106, 43, '-', false},  // UTILITY: -GOVEXP v106
      {7, 34, 107, 44, '+', false},  // UTILITY: +INCOME u
      {8, 35, 19, 0, '+', false},  // SAVINGS
      {8, 35, 70, 0, '+', false},  // SAVINGS
      {8, 35, 103, 0, '-', false},  // SAVINGS
      {8, 35, 116, 0, '-', false},  // SAVINGS
      {8, 36, 103, 0, '-', false},  // GOVERTU
      {8, 36, 106, 0, '+', false},  // GOVERTU
      {8, 36, 117, 0, '-', false},  // GOVERTU
      {8, 42, 33, 0, '-', false},  // PRIVATEU
      {8, 42, 43, 74, '-', false},  // PRIVATEU
      {8, 42, 104, 0, '+', false},  // PRIVATEU
      {8, 44, 43, 0, '+', false},  // PCOMPRICE
      {8, 44, 52, 70, '-', false},  // PCOMPRICE
      {8, 48, 2, 0, '+', false},  // ENDW_SUPPLY
      {8, 48, 61, 32, '+', false},  // ENDW_SUPPLY
      {8, 49, 17, 0, '+', false},  // KAPSVCES
      {8, 50, 66, 0, '+', false},  // KAPRENTAL
      {8, 51, 18, 0, '+', false},  // CAPGOODS
      {8, 52, 71, 0, '+', false},  // PRCGOODS
      {8, 53, 17, 0, '+', false},  // KBEGINNING
      {8, 53, 29, 0, '-', false},  // KBEGINNING
      {8, 54, 66, 77, '-', false},  // RORCURRENT
      {8, 54, 67, 0, '+', false},  // RORCURRENT
      {8, 54, 71, 77, '+', false},  // RORCURRENT
      {8, 55, 29, 33, '-', false},  // ROREXPECTED
      {8, 55, 30, 33, '+', false},  // ROREXPECTED
      {8, 55, 67, 0, '-', false},  // ROREXPECTED
      {8, 55, 68, 0, '+', false},  // ROREXPECTED
      {8, 56, 68, 34, '+', false},  // RORGLOBAL
      {8, 56, 69, 34, '-', false},  // RORGLOBAL
      {8, 56, 115, 0, '-', false},  // RORGLOBAL
      {8, 57, 31, 34, '+', false},  // GLOBALINV
      {9, 58, 70, 0, '+', false},  // PRICGDS
      {9, 59, 65, 48, '+', false},  // PTRANS
      {9, 60, 4, 0, '+', false},  // TRANSVCES
      {9, 60, 32, 87, '-', false},  // TRANSVCES
      {9, 60, 65, 87, '-', false},  // TRANSVCES
      {9, 61, 3, 45, '-', false},  // QTRANS
      {9, 61, 32, 48, '+', false},  // QTRANS
      {9, 61, 81, 45, '+', false},  // QTRANS
      {9, 63, 71, 56, '-', false},  // REGSUPRICE
      {9, 63, 72, 65, '+', false},  // REGSUPRICE
      {9, 63, 90, 22, '+', false},  // REGSUPRICE
      {9, 63, 93, 99, '+', false},  // REGSUPRICE
      {9, 64, 65, 102, '+', false},  // REGDEMPRICE
      {9, 64, 70, 3, '-', false},  // REGDEMPRICE
      {9, 64, 73, 65, '+', false},  // REGDEMPRICE
      {9, 65, 72, 0, '-', false},  // TOTeq
      {9, 65, 73, 0, '+', false},  // TOTeq
      {9, 65, 74, 0, '+', false},  // TOTeq
      {9, 66, 108, 0, '+', false},  // EVREG
      {9, 67, 108, 0, '-', false},  // EVWLD
      {9, 67, 109, 0, '+', false},  // EVWLD
      {9, 68, 43, 40, '-', false},  // PHHLDINDEX
      {9, 68, 47, 41, '+', false},  // PHHLDINDEX
      {9, 69, 4, 13, '-', false},  // VGDP_r
      {9, 69, 18, 55, '-', false},  // VGDP_r
      {9, 69, 33, 129, '+', false},  // VGDP_r
      {9, 69, 43, 130, '+', false},  // VGDP_r
      {9, 69, 65, 103, '+', false},  // VGDP_r
      {9, 69, 71, 55, '-', false},  // VGDP_r
      {9, 69, 102, 78, '+', false},  // VGDP_r
      {9, 69, 104, 131, '+', false},  // VGDP_r
      {9, 69, 106, 122, '+', false},  // VGDP_r
      {9, 70, 43, 40, '-', false},  // PGDP_r
      {9, 70, 65, 103, '+', false},  // PGDP_r
      {9, 70, 71, 55, '-', false},  // PGDP_r
      {9, 70, 76, 78, '+', false},  // PGDP_r
      {10, 71, 36, 0, '+', false},  // QGDP_r
      {10, 71, 76, 0, '+', false},  // QGDP_r
      {10, 71, 102, 0, '-', false},  // QGDP_r
      {10, 72, 3, 22, '-', false},  // VREGEX_ir
      {10, 72, 4, 13, '-', false},  // VREGEX_ir
      {10, 72, 90, 22, '+', false},  // VREGEX_ir
      {10, 72, 93, 99, '+', false},  // VREGEX_ir
      {10, 72, 97, 58, '+', false},  // VREGEX_ir
      {10, 73, 3, 23, '-', true},  // VREGIM_is
      {10, 73, 65, 104, '+', false},  // VREGIM_is
      {10, 73, 96, 61, '+', false},  // VREGIM_is
      {10, 74, 94, 59, '+', false},  // VREGEX_r
      {10, 74, 97, 58, '-', false},  // VREGEX_r
      {10, 75, 95, 62, '+', false},  // VREGIM_s
      {10, 75, 96, 61, '-', false},  // VREGIM_s
      {10, 76, 97, 58, '-', false},  // VWLDEX_i
      {10, 76, 98, 60, '+', false},  // VWLDEX_i
      {10, 77, 96, 61, '-', false},  // VWLDIM_i
      {10, 77, 99, 63, '+', false},  // VWLDIM_i
      {10, 78, 94, 59, '-', false},  // VWLDEX
      {10, 78, 100, 64, '+', false},  // VWLDEX
      {10, 79, 54, 67, '-', false},  // VWLDOUT
      {10, 79, 101, 68, '+', false},  // VWLDOUT
      {10, 80, 54, 58, '+', false},  // PREGEX_ir
      {10, 80, 90, 22, '+', false},  // PREGEX_ir
      {10, 80, 93, 99, '+', false},  // PREGEX_ir
      {10, 81, 53, 61, '+', false},  // PREGIM_is
      {10, 81, 65, 104, '+', false},  // PREGIM_is
      {10, 82, 54, 58, '-', false},  // PREGEX_r
      {10, 82, 55, 59, '+', false},  // PREGEX_r
      {10, 83, 53, 61, '-', false},  // PREGIM_s
      {10, 83, 56, 62, '+', false},  // PREGIM_s
      {10, 84, 54, 58, '-', false},  // PWLDEX_i
      {10, 84, 57, 60, '+', false},  // PWLDEX_i
      {10, 85, 53, 61, '-', false},  // PWLDIM_i
      {10, 85, 58, 63, '+', false},  // PWLDIM_i
      {10, 86, 55, 59, '-', false},  // PWLDEX
      {10, 86, 59, 64, '+', false},  // PWLDEX
      {10, 87, 54, 67, '-', false},  // PWLDOUT
      {10, 87, 60, 68, '+', false},  // PWLDOUT
      {11, 88, 22, 0, '+', false},  // QREGEX_ir
      {11, 88, 54, 0, '+', false},  // QREGEX_ir
      {11, 88, 97, 0, '-', false},  // QREGEX_ir
      {11, 89, 21, 0, '+', false},  // QREGIM_is
      {11, 89, 53, 0, '+', false},  // QREGIM_is
      {11, 89, 96, 0, '-', false},  // QREGIM_is
      {11, 90, 23, 0, '+', false},  // QREGEX_r
      {11, 90, 55, 0, '+', false},  // QREGEX_r
      {11, 90, 94, 0, '-', false},  // QREGEX_r
      {11, 91, 24, 0, '+', false},  // QREGIM_s
      {11, 91, 56, 0, '+', false},  // QREGIM_s
      {11, 91, 95, 0, '-', false},  // QREGIM_s
      {11, 92, 25, 0, '+', false},  // QWLDEX_i
      {11, 92, 57, 0, '+', false},  // QWLDEX_i
      {11, 92, 98, 0, '-', false},  // QWLDEX_i
      {11, 93, 26, 0, '+', false},  // QWLDIM_i
      {11, 93, 58, 0, '+', false},  // QWLDIM_i
      {11, 93, 99, 0, '-', false},  // QWLDIM_i
      {11, 94, 27, 0, '+', false},  // QWLDEX
      {11, 94, 59, 0, '+', false},  // QWLDEX
      {11, 94, 100, 0, '-', false},  // QWLDEX
      {11, 95, 28, 0, '+', false},  // QWLDOUT
      {11, 95, 60, 0, '+', false},  // QWLDOUT
      {11, 95, 101, 0, '-', false},  // QWLDOUT
      {11, 96, 111, 0, '+', false},  // TRADEBAL_i
      {11, 97, 110, 0, '+', false},  // TRADEBALANCE
  };
  return t;
}

namespace {

// The index position each argument runs with; rowsets are the sets of the
// row positions (position j = equation argument R - j + 1).
struct Matcher {
  std::vector<int32_t> eqsets;    // the equation's argument sets, first to last
  std::vector<int32_t> sumsets;   // the sets of the summation positions opened
  bool destination = false;

  int32_t row_position(int32_t eqarg) const { return static_cast<int32_t>(eqsets.size()) - eqarg; }

  // Positions for a list of argument sets.  taken marks the equation
  // arguments used by this list; sumtaken the summation positions used.
  std::vector<int32_t> match(const std::vector<int32_t>& sets, bool may_open, bool use_opened) {
    const int32_t n = static_cast<int32_t>(sets.size());
    std::vector<int32_t> pos(static_cast<size_t>(n), 0);
    std::vector<bool> taken(eqsets.size(), false), sumtaken(sumsets.size(), false);
    // The order in which the arguments claim rows: first to last, or, for
    // the area arguments of an import equation, last to first.
    std::vector<int32_t> order;
    for (int32_t a = 0; a < n; ++a) order.push_back(a);
    if (destination) {
      std::vector<int32_t> areas;
      for (int32_t a = 0; a < n; ++a)
        if (sets[static_cast<size_t>(a)] == 1) areas.push_back(a);
      size_t k = areas.size();
      for (int32_t& a : order)
        if (sets[static_cast<size_t>(a)] == 1) a = areas[--k];
    }
    for (int32_t a : order) {
      const int32_t set = sets[static_cast<size_t>(a)];
      const int32_t ne = static_cast<int32_t>(eqsets.size());
      int32_t found = -1;
      for (int32_t k = 0; k < ne && found < 0; ++k) {
        const int32_t e = destination && set == 1 ? ne - 1 - k : k;
        if (!taken[static_cast<size_t>(e)] && eqsets[static_cast<size_t>(e)] == set) found = e;
      }
      if (found >= 0) {
        taken[static_cast<size_t>(found)] = true;
        pos[static_cast<size_t>(a)] = row_position(found);
        continue;
      }
      if (use_opened) {
        for (size_t k = 0; k < sumsets.size() && found < 0; ++k)
          if (!sumtaken[k] && sumsets[k] == set) found = static_cast<int32_t>(k);
        if (found >= 0) {
          sumtaken[static_cast<size_t>(found)] = true;
          pos[static_cast<size_t>(a)] = 5 + found;
          continue;
        }
      }
      if (may_open) {
        sumsets.push_back(set);
        sumtaken.push_back(true);
        pos[static_cast<size_t>(a)] = 4 + static_cast<int32_t>(sumsets.size());
      }
    }
    return pos;
  }
};

}  // namespace

GeneralRecord describe(const GeneralSubmatrix& g) {
  const Equation& eq = equations()[static_cast<size_t>(g.equation - 1)];
  const Variable& var = variables()[static_cast<size_t>(g.variable - 1)];
  GeneralRecord r;
  r.sign = g.sign;
  r.coefficient = g.coefficient;
  r.variable_name = var.name;
  r.variable_sets = var.sets;
  for (auto it = eq.sets.rbegin(); it != eq.sets.rend(); ++it) r.row_sets.push_back(*it);
  Matcher m;
  m.eqsets = eq.sets;
  m.destination = g.destination;
  r.variable_sources = m.match(var.sets, true, false);
  if (g.coefficient > 0) {
    const auto& csets = coefficients()[static_cast<size_t>(g.coefficient - 1)].sets;
    r.coefficient_sets = csets;
    r.coefficient_sources = csets == var.sets ? r.variable_sources : m.match(csets, true, true);
  }
  r.sum_sets = m.sumsets;
  return r;
}

void general_submatrix_records(std::vector<RecordBytes>& out) {
  RecordBytes h;
  h.text("BEQS", 4);
  out.push_back(h);
  for (const GeneralSubmatrix& g : general_submatrices()) {
    const GeneralRecord d = describe(g);
    RecordBytes marker;
    marker.i32(0).text("sf", 2);
    out.push_back(marker);
    RecordBytes r;
    r.i32(0).ch(d.sign);
    if (d.coefficient > 0) {
      r.text("cf", 2).i32(0).text("", 20);
    } else {
      r.text("co", 2).i32(1).text("1", 20);
    }
    r.text("", 20);
    const int32_t R = static_cast<int32_t>(d.row_sets.size()), S = static_cast<int32_t>(d.sum_sets.size());
    r.i32(R).i32(S).i32(R + S);
    for (int32_t s : d.row_sets) r.i32(s);
    for (int32_t s : d.sum_sets) r.i32(s);
    r.i32(0).text(d.variable_name, 15).i32(static_cast<int32_t>(d.variable_sets.size()));
    for (int32_t p : d.variable_sources) r.i32(p);
    for (int32_t s : d.variable_sets) r.i32(s);
    r.i32(static_cast<int32_t>(d.coefficient_sets.size()));
    for (int32_t p : d.coefficient_sources) r.i32(p);
    for (int32_t s : d.coefficient_sets) r.i32(s);
    out.push_back(r);
  }
}

}  // namespace qm::instance
