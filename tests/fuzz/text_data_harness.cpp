// The harness of the readers of text data files: the how-much-data
// statement (TXHMDF), real arrays of up to seven dimensions read with the
// sizes the file gives (RWR7TX, as a shock or closure values file is read)
// and into a block of a declared array with the sizes known (as a READ
// statement reads a coefficient), and integer matrices (RWI2TX).
#include <string>
#include <vector>

#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "fuzz_harnesses.hpp"
#include "runctl/errstr.hpp"
#include "runctl/run_control.hpp"
#include "text/how_much_data.hpp"
#include "text/integer_matrices.hpp"
#include "text/real_arrays.hpp"
#include "text_arrays.hpp"

namespace qm::fuzz {

namespace {

enum Reader { kStatement, kReals, kBlock, kIntegers, kReaders };

const std::vector<const char*> kNames = {"TXHMDF", "RWR7TX (sizes from the file)", "RWR7TX (a block, sizes known)",
                                         "RWI2TX"};

constexpr int32_t kWork = 4096;  // the work vector of the reads with the file's sizes

std::vector<Bytes> seeds() {
  std::vector<float> v24(24);
  for (size_t i = 0; i < v24.size(); ++i) v24[i] = 0.5f * static_cast<float>(i) - 3.0f;
  TextArray cube;  // 2 x 3 x 4, labelled over COM in its first dimension
  cube.sizes = {2, 3, 4, 1, 1, 1, 1};
  cube.values = v24;
  cube.labels = true;
  cube.sets = {1, 2, 0, 0, 0, 0, 0};
  cube.header = "CUBE";
  TextArray block;  // 4 x 3 over COM x REG, as the block read takes it
  block.sizes = {4, 3, 1, 1, 1, 1, 1};
  block.values = std::vector<float>(v24.begin(), v24.begin() + 12);
  block.sets = {1, 2, 0, 0, 0, 0, 0};
  block.labels = true;
  TextArray block_col = block;
  block_col.order = "col";
  block_col.labels = false;
  TextArray sheet = block;
  sheet.order = "sso";
  sheet.labels = false;
  TextArray ints;  // 3 x 2 integers
  ints.sizes = {3, 2, 1, 1, 1, 1, 1};
  ints.ints = {1, -2, 30, 400, 5000, 60000};
  TextArray ints_col = ints;
  ints_col.order = "col";
  ints_col.header = "INTS";
  std::vector<Bytes> out;
  for (const std::vector<TextArray>& f : std::vector<std::vector<TextArray>>{
           {block, cube}, {block_col, ints}, {sheet}, {ints_col, ints}, {cube, block, sheet}}) {
    const Bytes b = text_data_file(f);
    if (!b.empty()) out.push_back(b);
  }
  return out;
}

void target(const std::string& path, Reached& r) {
  KQSREC(false);
  const TextSets s;
  if (const int32_t u = open_text(path)) {
    ErrText err;
    Dims7 sizes;
    int32_t ndim = 0;
    Text<1> type("r");
    Text<3> order;
    Text<4> header;
    Text<70> longname;
    Text<12> coef;
    bool nothing = false, valid = false, hgiven = false, lgiven = false, cgiven = false;
    TXHMDF(u, sizes, ndim, false, type, order, nothing, valid, hgiven, header, lgiven, longname, cgiven, coef,
           err);
    if (!isfatal(err) && valid && !nothing) r.mark(kStatement);
    unitio::close(u);
  }
  if (const int32_t u = open_text(path)) {
    // Array after array with the sizes the file gives, as far as they read.
    std::vector<float> work(kWork);
    for (int k = 0; k < 6; ++k) {
      ErrText err;
      Dims7 sizes{1, 1, 1, 1, 1, 1, 1};
      Text<3> order;
      Text<4> header;
      bool valid = false;
      const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
      RWR7TX("r", u, "v", false, false, 0, ones, nullptr, ones, kWork, "MMWORK", work.data(), 1, sizes, order, " ",
             false, 81, true, false, "X", Dims7{}, Dims7{}, 2, s.names, s.kinds, s.first, 4, s.elements, false,
             valid, false, header, " ", err);
      if (isfatal(err) || !valid) break;
      r.mark(kReals);
    }
    unitio::close(u);
  }
  if (const int32_t u = open_text(path)) {
    // The first array into rows 2 to 5 and columns 1 to 3 of a 6 x 4 x 2
    // array over COM x REG.
    std::vector<float> array(48), work(12);
    ErrText err;
    Dims7 sizes{4, 3, 1, 1, 1, 1, 1};
    Text<3> order;
    Text<4> header;
    bool valid = false;
    RWR7TX("r", u, "a", true, false, 2, Dims7{6, 4, 2, 1, 1, 1, 1}, array.data(), Dims7{2, 1, 2, 1, 1, 1, 1}, 12,
           "MMWORK", work.data(), 1, sizes, order, " ", false, 81, true, true, "X", Dims7{1, 2, 0, 0, 0, 0, 0},
           Dims7{}, 2, s.names, s.kinds, s.first, 4, s.elements, false, valid, false, header, " ", err);
    if (!isfatal(err) && valid) r.mark(kBlock);
    unitio::close(u);
  }
  if (const int32_t u = open_text(path)) {
    // Integer matrices into the 3 x 2 block at (2, 2) of a 5 x 4 matrix.
    std::vector<int32_t> m(20);
    for (int k = 0; k < 6; ++k) {
      ErrText err;
      Text<3> order;
      bool valid = false;
      RWI2TX("r", u, order, 2, m.data(), " ", 81, 5, 4, 2, 2, 3, 2, true, false, "MAP", 1, 2, 2, s.names, s.kinds,
             s.first, 4, s.elements, false, valid, false, "    ", " ", err);
      if (isfatal(err) || !valid) break;
      r.mark(kIntegers);
    }
    unitio::close(u);
  }
}

}  // namespace

Harness text_data_harness() { return {"text-data", Shape::text, kNames, seeds, target, true}; }

}  // namespace qm::fuzz
