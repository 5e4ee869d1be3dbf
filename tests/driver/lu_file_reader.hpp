// The scale factors of an LU file read back through the program's own
// readers: the row and the column factors of its "SCAL" section, which a
// run with scaled equations writes after the factors.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::drivertest {

struct LuScaling {
  std::string error;  // empty when the file was read
  bool found = false;  // the file has a "SCAL" section
  std::vector<float> rows, cols;
};

inline LuScaling lu_scaling(const std::string& path) {
  constexpr int32_t kCap = 200000;
  LuScaling s;
  ErrText e;
  int32_t u = 0;
  KQUNIT("new", u, e);
  if (records::open(u, path, unitio::Access::read) != 0) {
    s.error = "cannot open " + path;
  } else {
    Text<4> work, tagwork;
    const Text<4> tag("    ");
    PSFILS(u, "SCAL", work, s.found, e);
    for (std::vector<float>* v : {&s.rows, &s.cols}) {
      if (!s.found || isfatal(e)) break;
      int32_t n = 0;
      v->assign(kCap, 0.0f);
      R1R1BD(u, kCap, "SCAL", v->data(), 1, n, tag, tagwork, e);
      v->resize(static_cast<size_t>(std::max(n, 0)));
    }
    if (isfatal(e)) s.error = e.trimmed();
    records::close(u);
  }
  KQUNIT("end", u, e);
  return s;
}

}  // namespace qm::drivertest
