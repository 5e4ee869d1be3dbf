// Growing the shared areas (see area_growth.hpp).
#include "model/area_growth.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "model/allocation_protocol.hpp"
#include "model/coefficient_memory.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"

namespace qm {
namespace {

// The new length: at least half as much again as the current one.
int32_t grown_length(int32_t needed, int32_t curval) {
  const int64_t half_more = int64_t{curval} * 3 / 2;
  return static_cast<int32_t>(std::max<int64_t>(needed, std::min<int64_t>(half_more, INT32_MAX)));
}

// Saves `count` elements of the area (element size `width` bytes) at p,
// reallocates through `realloc` and copies them back to the new start.
template <class Realloc, class Data>
void grow(int32_t needed, int32_t curval, int64_t width, Data data, Realloc realloc, Chr err) {
  std::vector<char> saved;
  try {
    saved.assign(static_cast<size_t>(int64_t{curval} * width), '\0');
  } catch (const std::bad_alloc&) {
    KQAERR(allocation::kNoMemory, err);
    PERETM("ZVINCP", err);
    return;
  } catch (const std::length_error&) {
    KQAERR(allocation::kNoMemory, err);
    PERETM("ZVINCP", err);
    return;
  }
  std::copy_n(data(), saved.size(), saved.data());
  realloc(grown_length(needed, curval), err);
  if (failed(err, "ZVINCP")) return;
  std::copy_n(saved.data(), saved.size(), data());
}

template <class T>
char* bytes(Array<T>& a) {
  return reinterpret_cast<char*>(a.data());
}

}  // namespace

void ZVINCP(int32_t needed, int32_t curval, CChr dname, Chr err) {
  if (needed <= curval) return;
  const std::string name = dname.trimmed();
  int32_t length = 0;
  if (name == "MMEL") {
    length = JVINC3::MMEL;
  } else if (name == "DRCMEM") {
    length = JVINC4::DRCMEM;
  } else if (name == "DICMEM") {
    length = JVINC4::DICMEM;
  } else if (name == "DSSMP") {
    length = JVINC6::DSSMP;
  } else {
    internal_error("E-Unexpected DNAME '" + dname.str() + "'", "ZVINCP", err);
    return;
  }
  if (curval != length) {
    internal_error("E-curval/" + name + " problem", "ZVINCP", err);
    return;
  }
  // A negative current length holds nothing to keep.
  const int32_t keep = std::max(curval, 0);
  if (name == "MMEL") {
    grow(needed, keep, 12, [] { return JVINC3::STEL.data(); },
         [](int32_t n, Chr e) { ALLEL("d", n, e); }, err);
  } else if (name == "DRCMEM") {
    grow(needed, keep, 4, [] { return bytes(JVINC4::RCMEM); },
         [](int32_t n, Chr e) { ALLRCM("d", n, e); }, err);
  } else if (name == "DICMEM") {
    grow(needed, keep, 4, [] { return bytes(JVINC4::ICMEM); },
         [](int32_t n, Chr e) { ALLICM("d", n, e); }, err);
  } else {
    grow(needed, keep, 4, [] { return bytes(JVINC6::SSMP); },
         [](int32_t n, Chr e) { ALLSSM("d", n, e); }, err);
  }
}

}  // namespace qm
