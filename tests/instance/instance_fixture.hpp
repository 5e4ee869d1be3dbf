// The fixture of the instance tests: the run-control state and the unit
// pool of a program without a start-up, the terminal captured, a private
// scratch directory that is the current directory while a test runs, and
// readers of the generated files through the project's own file layer.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "files/file_position.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_read.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "support/scratch_dirs.hpp"

namespace qm::instancetest {

class InstanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    instance::output_setup(err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    testsupport::enter_scratch_dir("instance_test", home, dir);
    platform::set_terminal_sink(&out);
    platform::set_console2_sink(&con2);
  }
  void TearDown() override {
    for (int32_t u : open_units) {
      ErrText e;
      CLFILE(u, "keep", e);
    }
    platform::set_terminal_sink(nullptr);
    platform::set_console2_sink(nullptr);
    testsupport::leave_scratch_dir(home, dir);
  }

  // An existing file opened for reading: "header" or "unformatted".
  int32_t open_old(const std::string& name, const char* kind) {
    int32_t u = 0;
    KQUNIT("new", u, err);
    bool ok = false;
    OPFLPN(u, name, "old", kind, ok, err);
    EXPECT_TRUE(ok && !isfatal(err)) << name << " " << err.trimmed();
    if (ok) open_units.push_back(u);
    return u;
  }

  // The strings of a "1C" array whatever its size (slen receives the
  // string length found).
  std::vector<std::string> strings(int32_t u, const char* header, int32_t& slen, int32_t cap = 5000) {
    CharArray a(80, {cap});
    int32_t n = 0;
    slen = 0;
    Text<70> ln;
    GETCVN(u, header, a, cap, 1, n, slen, ln, err);
    EXPECT_FALSE(isfatal(err)) << header << " " << err.trimmed();
    std::vector<std::string> v;
    for (int32_t k = 1; k <= n && !isfatal(err); ++k) v.push_back(CChr(a(k)).sub(1, slen).trimmed());
    return v;
  }
  // The integers of a "2I" array whatever its size.
  std::vector<int32_t> ints(int32_t u, const char* header, int32_t& nrow, int32_t& ncol,
                            int32_t cap = 100000) {
    std::vector<int32_t> v(static_cast<size_t>(cap), 0);
    Text<70> ln;
    nrow = ncol = 0;
    GETIVN(u, header, v.data(), cap, 1, nrow, ncol, ln, err);
    EXPECT_FALSE(isfatal(err)) << header << " " << err.trimmed();
    v.resize(isfatal(err) ? 0 : static_cast<size_t>(int64_t{nrow} * ncol));
    return v;
  }

  ErrText err;
  std::string out, con2;
  std::string dir, home;
  std::vector<int32_t> open_units;
};

}  // namespace qm::instancetest
