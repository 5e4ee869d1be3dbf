// Building one record of the EXS file (the layouts are listed in
// extras/code_stage.hpp): items are appended in order, characters
// blank-padded to their width, integers as 4 bytes in the machine's byte
// order; the record starts with its 4 blanks.  The whole record is then
// written with the record layer (marked layout).
#pragma once

#include <cstdint>
#include <cstring>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

class ExsRecord {
public:
  // The largest record of the file: the "S" argument-value record of 7
  // arguments and 60 maps is 12 + 84 + 240 bytes, the description record
  // of 7 arguments 181.
  static constexpr int32_t kCap = 512;

  ExsRecord() { c("    ", 4); }
  // Text t in a field of width w (cut or padded with blanks).
  ExsRecord& c(CChr t, int32_t w) {
    for (int32_t i = 1; i <= w && n_ < kCap; ++i) b_[n_++] = i <= t.len() ? t.at(i) : ' ';
    return *this;
  }
  ExsRecord& i(int32_t v) {
    if (n_ + 4 <= kCap) {
      std::memcpy(b_ + n_, &v, 4);
      n_ += 4;
    }
    return *this;
  }
  int32_t size() const { return n_; }
  const char* data() const { return b_; }

private:
  char b_[kCap];
  int32_t n_ = 0;
};

// Writes the record to the EXS unit.  A failed write is reported by KQWERR
// ("E-WRITE ERROR") and the origin lines of `routine`; false then.
bool write_exs(int32_t exsun, const ExsRecord& r, CChr routine, Chr err);
// The action header: 4 blanks and the action code.
bool write_exs_action(int32_t exsun, CChr code, CChr routine, Chr err);

}  // namespace qm
