// Text data files for the tests: a file with given content opened for
// reading on a unit of the pool, and a new file opened for writing; both
// removed afterwards.
#pragma once

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "../runctl/core_test_support.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errstr.hpp"

namespace qm::texttest {

class TextFile {
public:
  // A file holding content, open for reading.
  static TextFile reading(const std::string& content) {
    TextFile f;
    std::ofstream(f.name_, std::ios::binary) << content;
    unitio::open(f.unit_, f.name_, unitio::Access::read, unitio::Form::formatted);
    return f;
  }
  // A new file open for writing, lines of at most width characters.
  static TextFile writing(int32_t width = 80) {
    TextFile f(width);
    unitio::open(f.unit_, f.name_, unitio::Access::create, unitio::Form::formatted);
    return f;
  }
  TextFile(TextFile&& o) noexcept : unit_(o.unit_), name_(o.name_) { o.unit_ = 0; }
  TextFile& operator=(TextFile&&) = delete;
  ~TextFile() {
    if (unit_ == 0) return;
    unitio::close(unit_, true);
    ErrText e;
    KQUNIT("end", unit_, e);
  }
  int32_t unit() const { return unit_; }
  const std::string& name() const { return name_; }
  // The file's lines so far.
  std::vector<std::string> lines() const {
    unitio::flush(unit_);
    return testsupport::split_lines(testsupport::slurp(name_));
  }
  // Closes the written file and opens it again for reading from its start.
  void reopen_for_reading() {
    unitio::close(unit_);
    unitio::open(unit_, name_, unitio::Access::read, unitio::Form::formatted);
  }

private:
  explicit TextFile(int32_t width = 80) {
    ErrText e;
    KQUNIT("new", unit_, e);
    KQUNIT("w" + std::to_string(width), unit_, e);
    static int serial = 0;
    name_ = "text_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".txt";
  }
  int32_t unit_ = 0;
  std::string name_;
};

}  // namespace qm::texttest
