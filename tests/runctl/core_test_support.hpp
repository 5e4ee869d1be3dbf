// Shared fixtures of the tests of the messages, the line writers and the
// error routines: a fresh run-control state and unit pool, the terminal and
// the second console stream captured as lines, text files on pool units,
// and a way to run code that ends in the stop of the run.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"

namespace qm::coretest {

inline std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> v;
  std::string cur;
  for (char c : s) {
    if (c == '\n') {
      v.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) v.push_back(cur);
  return v;
}

// The run-control string and the unit pool as after the start-up, the
// terminal and the second console stream captured.
class Screen {
public:
  Screen() {
    ErrText e;
    run_control_initial_state("ZVPROG", 32000, e);
    int32_t u = 0;
    KQUNIT("begin", u, e);
    platform::set_terminal_sink(&out);
    platform::set_console2_sink(&con2);
  }
  ~Screen() {
    for (const auto& f : files_) {
      unitio::close(f.first, true);
    }
    platform::set_terminal_sink(nullptr);
    platform::set_console2_sink(nullptr);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  std::vector<std::string> lines() const { return split_lines(out); }
  std::vector<std::string> con2_lines() const { return split_lines(con2); }

  // A new text file on a unit of the pool, with the given line width.
  int32_t open_file(int32_t width) {
    ErrText e;
    int32_t u = 0;
    KQUNIT("new", u, e);
    KQUNIT("w" + std::to_string(width), u, e);
    const std::string name = "core_test_" + std::to_string(::getpid()) + "_" +
                             std::to_string(u) + ".txt";
    unitio::open(u, name, unitio::Access::create, unitio::Form::formatted);
    files_.push_back({u, name});
    return u;
  }
  // The lines written so far to a unit opened by open_file.
  std::vector<std::string> file_lines(int32_t unit) {
    unitio::flush(unit);
    for (const auto& f : files_) {
      if (f.first != unit) continue;
      std::ifstream in(f.second, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      return split_lines(ss.str());
    }
    return {};
  }

  std::string out;
  std::string con2;

private:
  std::vector<std::pair<int32_t, std::string>> files_;
};

// Runs `f`, which is expected to end the process through the stop of the
// run; the terminal output it made is copied to the error stream on exit so
// that a death test can match it.
inline std::string& stop_capture() {
  static std::string s;
  return s;
}
inline void dump_stop_capture() { std::fputs(stop_capture().c_str(), stderr); }
template <class F>
void run_to_stop(F f) {
  ErrText e;
  run_control_initial_state("ZVPROG", 32000, e);
  stop_capture().clear();
  platform::set_terminal_sink(&stop_capture());
  std::atexit(dump_stop_capture);
  f();
}

}  // namespace qm::coretest
