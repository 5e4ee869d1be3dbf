// A Solution file read back through the program's own readers: the
// reported variables ("VARS"), the shocked components and their shocks
// ("SHCK"), the cumulatively-retained components ("CMND"), the cumulative results ("CUMS") and the blocks of a "STLS"
// series (individual solutions or subtotals).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::drivertest {

struct SolutionBlock {
  int32_t number = 0;
  std::string description;
  std::vector<float> values;
};

struct SolutionRead {
  std::string error;                // empty when everything was read
  std::vector<std::string> names;   // reported variables, VARS order
  std::vector<int32_t> sizes;       // their numbers of components
  std::vector<int32_t> shkcounts;   // shocked components of each
  std::vector<int32_t> shklist;     // the shocked component numbers
  std::vector<float> shocks;        // the shocks recorded, SHCK order
  std::vector<int32_t> counts;      // retained components of each
  std::vector<int32_t> list;        // the retained component numbers
  std::vector<float> cums;          // the cumulative results
  std::vector<SolutionBlock> stls;  // the blocks of the "STLS" series
  // Variable name -> (component number -> position in cums).
  std::map<std::string, std::map<int32_t, size_t>> where;
  // The number of components of a reported variable (0 when not reported).
  int32_t size_of(const std::string& name) const {
    for (size_t v = 0; v < names.size(); ++v)
      if (names[v] == name) return sizes[v];
    return 0;
  }
};

namespace detail {

inline constexpr int32_t kCap = 200000;

inline std::string trimmed(const char* p, size_t n) {
  std::string s(p, n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline bool fail(SolutionRead& r, const std::string& what, const ErrText& e) {
  r.error = what + ": " + e.trimmed();
  return false;
}

inline bool read_file(int32_t u, SolutionRead& r) {
  ErrText e;
  Text<4> work, tagwork;
  const Text<4> tag("    ");
  int32_t n = 0;
  POSFIL(u, "VARS", work, e);
  if (isfatal(e)) return fail(r, "VARS", e);
  std::vector<char> names(size_t{15} * kCap, ' ');
  R1C1BD(u, kCap, "NAMES", names.data(), 15, 1, n, tag, tagwork, e);
  if (isfatal(e)) return fail(r, "VARS names", e);
  for (int32_t i = 0; i < n; ++i) r.names.push_back(trimmed(&names[size_t{15} * i], 15));
  r.sizes.assign(kCap, 0);
  RD1I1B(u, kCap, r.sizes.data(), 1, n, tag, tagwork, e);
  if (isfatal(e)) return fail(r, "VARS sizes", e);
  r.sizes.resize(n);

  POSFIL(u, "SHCK", work, e);
  if (isfatal(e)) return fail(r, "SHCK", e);
  r.shkcounts.assign(kCap, 0);
  RD1I1B(u, kCap, r.shkcounts.data(), 1, n, tag, tagwork, e);
  if (isfatal(e)) return fail(r, "SHCK counts", e);
  r.shkcounts.resize(n);
  int32_t t = 0;
  r.shklist.assign(kCap, 0);
  RD1I1B(u, kCap, r.shklist.data(), 1, t, tag, tagwork, e);
  if (isfatal(e)) return fail(r, "SHCK list", e);
  r.shklist.resize(t);
  r.shocks.assign(kCap, 0.0f);
  R1R1BD(u, kCap, "SHCK", r.shocks.data(), 1, t, tag, tagwork, e);
  if (isfatal(e)) return fail(r, "SHCK values", e);
  r.shocks.resize(t);

  POSFIL(u, "CMND", work, e);
  if (isfatal(e)) return fail(r, "CMND", e);
  r.counts.assign(kCap, 0);
  RD1I1B(u, kCap, r.counts.data(), 1, n, tag, tagwork, e);
  if (isfatal(e)) return fail(r, "CMND counts", e);
  r.counts.resize(n);
  r.list.assign(kCap, 0);
  RD1I1B(u, kCap, r.list.data(), 1, n, tag, tagwork, e);
  if (isfatal(e)) return fail(r, "CMND list", e);
  r.list.resize(n);

  POSFIL(u, "CUMS", work, e);
  if (isfatal(e)) return fail(r, "CUMS", e);
  char t4[4];
  int32_t m = 0, z1 = 0, z2 = 0;
  if (records::read(u, {{t4, 4}, {&m, 4}}) != 0) return fail(r, "CUMS head", e);
  if (records::read(u, {{t4, 4}, {&z1, 4}, {&z2, 4}}) != 0) return fail(r, "CUMS head", e);
  r.cums.assign(kCap, 0.0f);
  R1R1BD(u, kCap, "CUMS", r.cums.data(), 1, n, tag, tagwork, e);
  if (isfatal(e)) return fail(r, "CUMS values", e);
  if (n != m) {
    r.error = "CUMS: " + std::to_string(n) + " values, head says " + std::to_string(m);
    return false;
  }
  r.cums.resize(n);

  // The positions: reported variables in order, each with its retained
  // components (all of them when its count is its size and the list holds
  // none of its entries).
  size_t pos = 0, at = 0;
  for (size_t v = 0; v < r.names.size(); ++v) {
    for (int32_t c = 0; c < r.counts[v]; ++c) {
      const int32_t comp = r.counts[v] == r.sizes[v] ? c + 1 : r.list.at(at++);
      r.where[r.names[v]][comp] = pos++;
    }
  }
  if (pos != r.cums.size()) {
    r.error = "retained counts add to " + std::to_string(pos) + ", CUMS has " +
              std::to_string(r.cums.size());
    return false;
  }

  bool found = false;
  PSFILS(u, "STLS", work, found, e);
  if (isfatal(e)) return fail(r, "STLS", e);
  if (!found) return true;
  int32_t nblocks = 0, ms = 0;
  if (records::read(u, {{t4, 4}, {&nblocks, 4}}) != 0) return fail(r, "STLS head", e);
  if (records::read(u, {{t4, 4}, {&ms, 4}}) != 0) return fail(r, "STLS head", e);
  std::vector<int32_t> ibuf(kCap);
  for (int32_t b = 0; b < nblocks; ++b) {
    SolutionBlock blk;
    char desc[77];
    if (records::read(u, {{t4, 4}, {&z1, 4}, {&blk.number, 4}}) != 0)
      return fail(r, "STLS block", e);
    if (records::read(u, {{t4, 4}, {desc, 77}}) != 0) return fail(r, "STLS description", e);
    blk.description = trimmed(desc, 77);
    RD1I1B(u, kCap, ibuf.data(), 1, n, tag, tagwork, e);
    if (isfatal(e)) return fail(r, "STLS counts", e);
    RD1I1B(u, kCap, ibuf.data(), 1, n, tag, tagwork, e);
    if (isfatal(e)) return fail(r, "STLS list", e);
    blk.values.assign(kCap, 0.0f);
    R1R1BD(u, kCap, "STLS", blk.values.data(), 1, n, tag, tagwork, e);
    if (isfatal(e)) return fail(r, "STLS values", e);
    blk.values.resize(n);
    r.stls.push_back(std::move(blk));
  }
  return true;
}

}  // namespace detail

inline SolutionRead read_solution(const std::string& path) {
  SolutionRead r;
  ErrText e;
  int32_t u = 0;
  KQUNIT("new", u, e);
  if (isfatal(e)) {
    r.error = "unit: " + e.trimmed();
    return r;
  }
  if (records::open(u, path, unitio::Access::read) != 0) {
    r.error = "cannot open " + path;
  } else {
    detail::read_file(u, r);
    records::close(u);
  }
  KQUNIT("end", u, e);
  return r;
}

}  // namespace qm::drivertest
