// Scratch directories for tests: a fresh directory for files that tests
// make and the program writes, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace qm::testsupport {

// A new directory of its own under the system's temporary directory, its
// name prefix followed by six characters that make it unique; "" when none
// could be made.
inline std::string make_temp_dir(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  return ::mkdtemp(buf.data()) != nullptr ? std::string(buf.data()) : std::string();
}

// Makes a fresh directory prefix_<process id> below the current one (an
// old one of that name is removed first), the current directory and the
// directory of temporary files (TEMP): home receives the directory left,
// dir the scratch directory's absolute path.
inline void enter_scratch_dir(const std::string& prefix, std::string& home, std::string& dir) {
  std::error_code ec;
  home = std::filesystem::current_path(ec).string();
  dir = std::filesystem::absolute(prefix + "_" + std::to_string(::getpid())).string();
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directory(dir, ec);
  std::filesystem::current_path(dir, ec);
  ::setenv("TEMP", dir.c_str(), 1);
}

// Undoes enter_scratch_dir: TEMP unset, back in home, the scratch
// directory removed.
inline void leave_scratch_dir(const std::string& home, const std::string& dir) {
  ::unsetenv("TEMP");
  std::error_code ec;
  std::filesystem::current_path(home, ec);
  std::filesystem::remove_all(dir, ec);
}

}  // namespace qm::testsupport
