// Shared fixtures of the tests of the messages, the line writers and the
// error routines: a fresh run-control state and unit pool, the terminal and
// the second console stream captured as lines, text files on pool units,
// and a way to run code that ends in the stop of the run.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errstr.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "runctl/command_line.hpp"
#include "support/file_bytes.hpp"
#include "support/scratch_dirs.hpp"
#include "support/text_lines.hpp"

namespace qm::coretest {

using testsupport::split_lines;

// The identification the tests' runs give to the start-up and the log.
inline constexpr const char* kIdent = "<qm4471 31-MAR-2005 (a ZEPLA-generated program)>";

// The header of a log of such a run under the fixed clock below, as the
// file holds it (an empty line of a file is one blank).
inline const std::string kLogHeader =
    " \n"
    " This KORVANE log file was created at 07:04:30 on 31-MAR-2005 by the program\n"
    "  <qm4471 31-MAR-2005 (a ZEPLA-generated program)>\n"
    " which accesses some of the routines in the KORVANE software release\n"
    "  <KORVANE  Release 8.0-006   October 2004>\n"
    " \n";

// The clock fixed at 07:04:30 on 31 March 2005 (platform::reset_clock
// gives the real one back).
inline void fixed_clock() {
  platform::DateTime t;
  t.year = 2005;
  t.month = 3;
  t.day = 31;
  t.hour = 7;
  t.minute = 4;
  t.second = 30;
  platform::set_clock(t);
}

// A new text file on a unit of the pool, with the given line width.
inline int32_t text_unit(const std::string& name, int32_t width = 80) {
  ErrText e;
  int32_t u = 0;
  KQUNIT("new", u, e);
  KQUNIT("w" + std::to_string(width), u, e);
  unitio::open(u, name, unitio::Access::create, unitio::Form::formatted);
  return u;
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
      return split_lines(testsupport::slurp(f.second));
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
// that a death test can match it.  The run is not silent (the command line
// of the start-up sets that position).
inline std::string& stop_capture() {
  static std::string s;
  return s;
}
inline void dump_stop_capture() { std::fputs(stop_capture().c_str(), stderr); }
template <class F>
void run_to_stop(F f) {
  ErrText e;
  run_control_initial_state("ZVPROG", 32000, e);
  KQSSIL(false);  // set by the command line at start-up
  stop_capture().clear();
  platform::set_terminal_sink(&stop_capture());
  std::atexit(dump_stop_capture);
  f();
}

// The terminal's input scripted: each read takes the next line; at the end
// of the script the terminal input ends.
class Typing {
public:
  explicit Typing(std::vector<std::string> lines) : lines_(lines.begin(), lines.end()) {
    platform::set_terminal_source([this](std::string& l) {
      if (lines_.empty()) return false;
      l = lines_.front();
      lines_.pop_front();
      return true;
    });
  }
  ~Typing() { platform::set_terminal_source(nullptr); }
  Typing(const Typing&) = delete;
  Typing& operator=(const Typing&) = delete;
  size_t left() const { return lines_.size(); }

private:
  std::deque<std::string> lines_;
};

// The program's arguments for the time of a test (none afterwards).
class Args {
public:
  explicit Args(const std::vector<std::string>& args) { set_command_line(args); }
  ~Args() { set_command_line(std::vector<std::string>{}); }
  Args(const Args&) = delete;
  Args& operator=(const Args&) = delete;
};

// A private scratch directory that is the current directory while the
// test runs (temporary logs and files named by tests land there); removed
// with everything in it afterwards.
class ScratchDir {
public:
  ScratchDir() {
    namespace fs = std::filesystem;
    old_ = fs::current_path();
    dir_ = testsupport::make_temp_dir("qm_core_");
    fs::current_path(dir_);
  }
  ~ScratchDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::current_path(old_, ec);
    fs::remove_all(dir_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return dir_; }
  // The content of a file of the scratch directory ("" when missing).
  std::string read(const std::string& name) const { return testsupport::slurp(dir_ + "/" + name); }
  bool has(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << content;
  }
  // The names of the files in the directory.
  std::vector<std::string> files() const {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) v.push_back(e.path().filename().string());
    return v;
  }

private:
  std::filesystem::path old_;
  std::string dir_;
};

// A run after its start-up in a scratch directory, the terminal captured
// and the clock fixed (fixed_clock): not silent, day 90 of 2005.
struct StartedRun {
  ScratchDir dir;
  Screen screen;
  StartedRun() {
    fixed_clock();
    KQSSIL(false);
    KQRCONM::number(49) = 90;
    KQRCONM::number(50) = 2005;
  }
  ~StartedRun() { platform::reset_clock(); }
  StartedRun(const StartedRun&) = delete;
  StartedRun& operator=(const StartedRun&) = delete;
};

}  // namespace qm::coretest
