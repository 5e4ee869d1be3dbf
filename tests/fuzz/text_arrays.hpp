// Text data files for the seeds of the harnesses, written by the program's
// own writers of text data (RWR7TX and RWI2TX with action "w"), and the
// opening of a text input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/ha_real_blocks.hpp"
#include "fuzz_engine.hpp"
#include "runctl/array7.hpp"
#include "runctl/fixtext.hpp"

namespace qm::fuzz {

// The two sets of the set tables the text harnesses read and write with:
// COM (element names known: c1 to c4) and REG (names not known).
struct TextSets {
  CharArray names{12, {2}};
  CharArray kinds{1, {2}};
  int32_t first[2] = {1, 0};
  CharArray elements{12, {4}};
  TextSets();
};

// One array of a text data file.
struct TextArray {
  Dims7 sizes{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> values;   // real data, first dimension fastest
  std::vector<int32_t> ints;   // integer data (a matrix of sizes[0] x sizes[1]) when not empty
  std::string order = "row";   // "row", "col" or "sso"
  bool labels = false;         // label comments over the sets of `sets`
  Dims7 sets{0, 0, 0, 0, 0, 0, 0};
  std::string header;          // "" for none
};

// The text of a file holding the arrays in turn ("" when a write failed).
Bytes text_data_file(const std::vector<TextArray>& arrays);

// The input opened for reading on a new text unit of width 512; 0 when it
// cannot be.
int32_t open_text(const std::string& path);

}  // namespace qm::fuzz
