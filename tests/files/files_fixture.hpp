// A fixture for the tests of the file routines: the run-control state and
// the unit pool as after the start-up (start day 7), the terminal captured,
// a private scratch directory that is also the directory of temporary files
// (TEMP) and, while a test runs, the current directory; and small helpers to
// make and read files byte by byte.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/layout_conversion.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "support/file_bytes.hpp"
#include "support/scratch_dirs.hpp"
#include "support/text_lines.hpp"

namespace qm::filestest {

using testsupport::hex;
using testsupport::slurp;
using testsupport::spit;
using testsupport::split_lines;

// A 4-byte little-endian integer as bytes.
inline std::string le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// A record of the plain layout.
inline std::string plain(const std::string& data) {
  return le32(static_cast<int32_t>(data.size())) + data + le32(static_cast<int32_t>(data.size()));
}

class FilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    run_control_initial_state("ZVPROG", 32000, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    KQRCONM::number(49) = 7;
    KQRCONM::number(50) = 2026;
    int32_t u = 0;
    KQUNIT("begin", u, err);
    unitio::forget_marks();  // (an earlier test's run may have given some up)
    testsupport::enter_scratch_dir("files_test", home, dir);
    platform::set_terminal_sink(&out);
    platform::set_console2_sink(&con2);
  }
  void TearDown() override {
    converted_copies_remove();
    for (int32_t u = 1; u <= 99; ++u) records::close(u);
    platform::set_terminal_sink(nullptr);
    platform::set_console2_sink(nullptr);
    platform::set_terminal_source(nullptr);
    testsupport::leave_scratch_dir(home, dir);
  }

  std::vector<std::string> lines() const { return split_lines(out); }
  bool printed(const std::string& piece) const { return out.find(piece) != std::string::npos; }
  // The same test on the output with its line breaks undone (a long file
  // name is broken where the message reaches the terminal's width).
  bool printed_unbroken(const std::string& piece) const {
    return testsupport::unbroken(out).find(piece) != std::string::npos;
  }
  // The names of the files in the scratch directory.
  std::vector<std::string> files() const {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  // A unit from the pool.
  int32_t unit() {
    int32_t u = 0;
    KQUNIT("new", u, err);
    return u;
  }

  ErrText err;
  std::string out, con2;
  std::string dir, home;
};

}  // namespace qm::filestest
