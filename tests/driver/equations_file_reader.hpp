// The matrix of an Equations file read back through the program's own
// readers (RDNEQ for the sizes, RDEQ4 for the matrix), and the check that
// a Johansen solution of the tiny case's standard closure satisfies it:
// the left-hand side over every column of the condensed system times the
// solution (the exogenous components at their shocks) vanishes row by row.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_position.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "model/catalogue.hpp"
#include "output/equations_file.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errstr.hpp"

namespace qm::drivertest {

// The matrix of an Equations file, by columns (cptr 1-based, NCOL + 1).
struct EquationsMatrix {
  int32_t NROW = 0, NCOL = 0, NNZ = 0, nvar = 0;
  std::vector<int32_t> sizes, row, cptr;
  std::vector<float> val;
  std::vector<std::string> names;
  bool sets = false, elements = false, variables = false;
};

namespace eqfile_detail {

inline int32_t open_old(const std::string& path, const char* kind, ErrText& err) {
  int32_t u = 0;
  bool ok = false;
  KQUNIT("new", u, err);
  OPFLPN(u, path, "old", kind, ok, err);
  EXPECT_TRUE(ok && !isfatal(err)) << path << " " << err.trimmed();
  return u;
}

inline void close(int32_t u) {
  ErrText e2;
  CLSEQ(u, "keep", e2);
  KQUNIT("end", u, e2);
}

}  // namespace eqfile_detail

// The Equations file at `path` (the file layer set up by the caller).
inline EquationsMatrix read_equations_matrix(const std::string& path, ErrText& err) {
  EquationsMatrix m;
  const int32_t u = eqfile_detail::open_old(path, "unformatted", err);
  EquationsSizes sz;
  RDNEQ(u, sz, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  if (isfatal(err) || sz.NNZ < 1 || sz.nvar < 1) {
    eqfile_detail::close(u);
    return m;
  }
  m.sets = sz.sets;
  m.elements = sz.elements;
  m.variables = sz.variables;
  EquationCapacities cap;
  cap.mmvar = sz.nvar;
  cap.mmcomp = sz.NCOL;
  cap.mmrow = sz.NROW;
  cap.mmval = sz.NNZ;
  cap.mmirn = sz.NNZ;
  cap.mmcptr = sz.NCOL + 1;
  CharArray names(15, {sz.nvar});
  m.sizes.assign(static_cast<size_t>(sz.nvar), 0);
  m.row.assign(static_cast<size_t>(sz.NNZ), 0);
  m.cptr.assign(static_cast<size_t>(sz.NCOL) + 1, 0);
  m.val.assign(static_cast<size_t>(sz.NNZ), 0.0f);
  EquationsRead got;
  got.names = &names;
  got.sizes = Arr<int32_t>(m.sizes.data(), sz.nvar);
  got.VAL = Arr<float>(m.val.data(), sz.NNZ);
  got.ROW = Arr<int32_t>(m.row.data(), sz.NNZ);
  got.CPTR = Arr<int32_t>(m.cptr.data(), sz.NCOL + 1);
  KQREW(u, err);
  RDEQ4(u, cap, got, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  eqfile_detail::close(u);
  m.NROW = got.NROW;
  m.NCOL = got.NCOL;
  m.NNZ = got.NNZ;
  m.nvar = got.nvar;
  for (int32_t k = 1; k <= got.nvar; ++k) m.names.push_back(names(k).trimmed());
  return m;
}

// The column values x of the tiny case's Equations file `m` for the
// standard closure of the example simulation with "shock pop = uniform 1":
// an exogenous component takes its shock (pop 1 per cent, the others 0),
// an endogenous one its cumulative result from `cums`, the "CUMS" block of
// the Solution file (the retained components of the reported variables,
// status c or b, in model order: every component of a backsolved
// variable, the endogenous ones of a condensed variable).  `sets` is the
// tiny case's sets file (the elements of OUTPUT).  Empty on a mismatch,
// which is reported.
inline std::vector<double> tiny_standard_columns(const EquationsMatrix& m,
                                                 const std::vector<float>& cums,
                                                 const std::string& sets, ErrText& err) {
  const int32_t setsize[] = {0, 2, 2, 5, 4, 3, 2, 1, 1, 1, 1};  // the tiny case's ten sets
  // The places of OUTPUT (set 3) that are RESOURCE elements: the exogenous
  // rows of qo(OUTPUT, AREA) (the tiny case's one builder is endogenous).
  std::vector<bool> fixed_output;
  {
    const int32_t u = eqfile_detail::open_old(sets, "header", err);
    CharArray el(12, {5});
    Text<70> ln;
    GETCVC(u, "EL03", el, 5, 1, 5, 12, ln, err);
    eqfile_detail::close(u);
    EXPECT_FALSE(isfatal(err)) << err.trimmed();
    if (isfatal(err)) return {};
    for (int32_t k = 1; k <= 5; ++k) {
      const std::string e = el(k).trimmed();
      fixed_output.push_back(e.rfind("tres", 0) == 0 || e.rfind("fres", 0) == 0);
    }
  }
  const std::vector<std::string> exogenous = {
      "pop", "v113", "v115", "v116", "v117", "tm", "tx", "tradslack", "atr", "txs", "tms", "v082",
      "ao", "ava", "profitslack", "endwslack", "af", "afe", "v059"};
  std::vector<double> x;
  size_t at = 0, cv = 0;
  for (const catalogue::Variable& v : catalogue::variables()) {
    if (v.status != 'c' && v.status != 'b') continue;
    int32_t n = 1;
    for (int32_t s : v.sets) n *= setsize[s];
    const std::string name = v.name;
    if (v.status == 'b') {
      at += static_cast<size_t>(n);
      continue;
    }
    if (cv >= m.names.size() || m.names[cv] != name || m.sizes[cv] != n) {
      ADD_FAILURE() << "the file's variable " << cv + 1 << " is not " << name << "(" << n << ")";
      return {};
    }
    ++cv;
    const bool exo = std::find(exogenous.begin(), exogenous.end(), name) != exogenous.end();
    for (int32_t k = 0; k < n; ++k) {
      const bool fixed = exo || (name == "qo" && fixed_output[static_cast<size_t>(k % 5)]);
      if (fixed) {
        x.push_back(name == "pop" ? 1.0 : 0.0);
      } else if (at < cums.size()) {
        x.push_back(cums[at++]);
      } else {
        ADD_FAILURE() << "fewer results than endogenous components";
        return {};
      }
    }
  }
  if (at != cums.size() || static_cast<int32_t>(x.size()) != m.NCOL) {
    ADD_FAILURE() << "the retained components and the closure disagree";
    return {};
  }
  return x;
}

// Checks that the matrix times x vanishes in every row, relative to the
// sum of the row's absolute terms (below 1e-4: single precision).
inline void expect_equations_satisfied(const EquationsMatrix& m, const std::vector<double>& x) {
  ASSERT_EQ(static_cast<int32_t>(x.size()), m.NCOL);
  std::vector<double> sum(static_cast<size_t>(m.NROW), 0.0), scale(static_cast<size_t>(m.NROW), 0.0);
  for (int32_t j = 1; j <= m.NCOL; ++j)
    for (int32_t k = m.cptr[static_cast<size_t>(j - 1)]; k < m.cptr[static_cast<size_t>(j)]; ++k) {
      const size_t i = static_cast<size_t>(m.row[static_cast<size_t>(k - 1)] - 1);
      const double t = static_cast<double>(m.val[static_cast<size_t>(k - 1)]) * x[static_cast<size_t>(j - 1)];
      sum[i] += t;
      scale[i] += std::fabs(t);
    }
  double total = 0.0;
  for (double s : scale) total += s;
  ASSERT_GT(total, 0.0) << "the shock moves nothing";
  for (size_t i = 0; i < sum.size(); ++i) {
    if (scale[i] == 0.0) continue;
    EXPECT_LT(std::fabs(sum[i]) / scale[i], 1e-4) << "row " << i + 1;
  }
}

}  // namespace qm::drivertest
