// The reader of the second record of a Header Array array.
#include "files/ha_second_record.hpp"

#include <algorithm>
#include <vector>

#include "files/blocked_records.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

// The sum 4 + 2 + 4 + 70 + 4 of the byte counts read below; a record of 112 bytes therefore holds
// (112 - 84) / 4 = 7 dimensions.
constexpr int64_t kFixedPart = 84;  // tag, type, storage, long name, number of dimensions

bool stopped(Chr err) {
  if (!isfatal(err)) return false;
  PERETM("RDR2HA", err);
  return true;
}

}  // namespace

void RDR2HA(int32_t unit, Chr type, Chr storage, int32_t listsize, int32_t& ndim, int32_t* dims,
            Chr longname, Chr err) {
  const char* wrong = nullptr;
  // The read below stores exactly 2, 4 and 70 bytes straight into these buffers, so a shorter one
  // would be overrun and a longer one would keep old characters at its end.
  if (type.len() != 2) {
    wrong = "E-UNEXPECTED DATA TYPE LENGTH";
  } else if (storage.len() != 4) {
    wrong = "E-UNEXPECTED STORAGE METHOD LENGTH";
  } else if (longname.len() != 70) {
    wrong = "E-UNEXPECTED LONG NAME LENGTH";
  }
  if (wrong) {
    error_return(wrong, "RDR2HA", err);
    return;
  }

  // The record's length says how many dimensions it can hold; only as many
  // as the list takes are read, and only as many as the record says it has
  // are kept.
  int64_t len = 0;
  int32_t st = records::next_length(unit, len);
  Text<4> tag;
  int32_t n = 0;
  std::vector<int32_t> read_dims;
  if (st == 0) {
    // A record shorter than the fixed part counts as holding no dimensions, which keeps the
    // division from giving a negative size.
    const int64_t held = len >= kFixedPart ? (len - kFixedPart) / 4 : 0;
    read_dims.assign(static_cast<size_t>(std::min<int64_t>(held, std::max(listsize, 0))), 0);
    st = records::read(unit, {{tag.data(), 4},
                              {type.data(), 2},
                              {storage.data(), 4},
                              {longname.data(), 70},
                              {&n, 4},
                              {read_dims.data(), 4 * static_cast<int64_t>(read_dims.size())}});
  }
  if (st == 0) {
    // A negative n copies nothing and is left to the test of n below. With listsize 7, n = 9 keeps
    // 7 sizes before n is refused, while n = 7 in a record holding 5 becomes a short record, since
    // two sizes would otherwise stay unset.
    const int64_t keep = std::min<int64_t>(n, listsize);
    if (keep > static_cast<int64_t>(read_dims.size())) st = records::kShortRecord;  // fewer than n dimensions
    for (int64_t i = 0; st == 0 && i < keep; ++i) dims[i] = read_dims[static_cast<size_t>(i)];
  }
  if (st == -1 || st == unitio::kEndInside) {
    KQTO2(R"(\n  ** END OF FILE reached during)", R"(\n    a read statement from unit number %i.)",
          " ", " ", unit, 0, err);
    if (failed(err, "RDR2HA")) return;
    // The array's header stood before: the file is cut short.
    cut_short_file(unit, st);
    error_return("E--END OF FILE DURING READ", "RDR2HA", err);
    return;
  }
  if (st != 0) {
    KQTO2(R"(\n  ** ERROR during read from unit number %i.)", R"~(\n     (IOSTAT value is %i.))~",
          " ", " ", unit, st, err);
    if (failed(err, "RDR2HA")) return;
    error_return("E--READ ERROR", "RDR2HA", err);
    return;
  }
  // From here on ndim and dims already hold what was read, even when a later check sets the error.
  ndim = n;

  TSTLEI(1, n, "E 3 105", err);
  if (stopped(err)) return;
  TSTLEI(n, listsize, "E 3 110", err);
  if (stopped(err)) return;
  TSTEQC(tag, "    ", "E 3 120", err);
  if (stopped(err)) return;

  const bool strings = eq(type, "1C");
  const bool matrix = eq(type, "2I") || eq(type, "2R");
  const bool real7 = eq(type, "RL") || eq(type, "RE");
  if (!strings && !matrix && !real7) {
    error_return("E-UNEXPECTED DATA TYPE", "RDR2HA", err);
    return;
  }
  if (ne(storage, "FULL")) {
    error_return("E-UNEXPECTED STORAGE METHOD", "RDR2HA", err);
    return;
  }
  // Testing n = 2 first ensures that dims[0] and dims[1] were filled by this read. Zero strings
  // are accepted, but not a string length of zero.
  if (strings) {
    TSTEQI(n, 2, "E 3 230", err);
    if (stopped(err)) return;
    TSTLEI(0, dims[0], "E 3 240", err);
    if (stopped(err)) return;
    TSTLEI(1, dims[1], "E 3 250", err);
    if (stopped(err)) return;
  } else if (matrix) {
    // Either size of a matrix may be 0. For "RL" and "RE" the sizes go back to the caller
    // untested.
    TSTEQI(n, 2, "E 3 330", err);
    if (stopped(err)) return;
    TSTLEI(0, dims[0], "E 3 340", err);
    if (stopped(err)) return;
    TSTLEI(0, dims[1], "E 3 350", err);
    if (stopped(err)) return;
  }
}

}  // namespace qm
