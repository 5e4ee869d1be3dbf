// Shared by the tests of the update after extrapolation: the records of a
// BUDX program on an Auxiliary Statement file made by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/files_fixture.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "files/work_vector_reads.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errstr.hpp"

namespace qm::budxtest {

// A record of the Auxiliary Statement file: the tag, then fields.
struct Rec {
  std::string b = "    ";
  Rec& i(int32_t v) {
    b += filestest::le32(v);
    return *this;
  }
  Rec& t(const std::string& s, size_t n) {
    std::string x = s;
    x.resize(n, ' ');
    b += x;
    return *this;
  }
};

// Writes the program's file `name` on `unit` (the version and "BUDX"
// records, then the program) and leaves it rewound for the update.
inline void write_budx_program(int32_t unit, const std::string& name, const std::vector<Rec>& prog) {
  ASSERT_EQ(records::open(unit, name, unitio::Access::create), 0);
  records::write(unit, "XSVN", 4);
  records::write(unit, "BUDX", 4);
  for (const Rec& x : prog) records::write(unit, x.b.data(), static_cast<int64_t>(x.b.size()));
  records::rewind(unit);
}

}  // namespace qm::budxtest
