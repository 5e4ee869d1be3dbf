// Small set tables for the display and labelled-text tests: COM (c1 c2 c3),
// REG (r1 r2), SEC (s1 s2) with element names, NUM (3 elements without
// names), and a text file on a pool unit whose lines the tests read.
#pragma once

#include <string>
#include <vector>

#include "runctl/array7.hpp"
#include "text/labelled_tables.hpp"
#include "text_file_fixture.hpp"

namespace qm::texttest {

struct SmallSets {
  CharArray stnm{12, {4}};
  CharArray kinds{1, {4}};
  CharArray stel{12, {7}};
  int32_t elad[4] = {1, 4, 6, 0};
  int32_t ssz[4] = {3, 2, 2, 3};
  SetLabels labels;

  SmallSets() {
    const char* names[] = {"COM", "REG", "SEC", "NUM"};
    for (int32_t s = 1; s <= 4; ++s) {
      stnm(s).assign(names[s - 1]);
      kinds(s).assign(s == 4 ? "u" : "k");
    }
    const char* elems[] = {"c1", "c2", "c3", "r1", "r2", "s1", "s2"};
    for (int32_t k = 1; k <= 7; ++k) stel(k).assign(elems[k - 1]);
    labels = SetLabels{4, &stnm, &kinds, elad, 7, &stel};
  }
  SmallSets(const SmallSets&) = delete;
};

// Template lines (200 characters) from texts.
inline CharArray templates(const std::vector<std::string>& lines, int32_t room = 0) {
  const int32_t n = std::max<int32_t>(static_cast<int32_t>(lines.size()), std::max(room, 1));
  CharArray a(200, {n});
  for (size_t k = 0; k < lines.size(); ++k) a(static_cast<int64_t>(k + 1)).assign(lines[k]);
  return a;
}

}  // namespace qm::texttest
