// The harness of the Equations file's readers as a run from an existing
// Equations file uses them: the sizes (RDNEQ), compared with the model's
// as the main program compares them, the equation store sized from the
// number of entries (twice it, as for a simulation), then the matrix
// (RDEQ4) into tables of the model's capacities.
#include <algorithm>
#include <string>
#include <vector>

#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "fuzz_harnesses.hpp"
#include "output/equations_file.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "saved_files.hpp"

namespace qm::fuzz {

namespace {

enum Reader { kSizes, kMatrix, kReaders };

const std::vector<const char*> kNames = {"RDNEQ", "RDEQ4"};

// The model's sizes, from the seed.
EquationsSizes model;
int32_t largest = 0;

int32_t open(const std::string& path) {
  ErrText err;
  int32_t u = 0;
  KQUNIT("new", u, err);
  bool ok = false;
  OPFLPN(u, path, "old", "unformatted", ok, err);
  return ok && !isfatal(err) ? u : 0;
}

// RDEQ4 of the file on unit u with the capacities; false when refused.
bool read_matrix(int32_t u, const EquationCapacities& cap, EquationsRead& out) {
  ErrText err;
  CharArray names(15, {std::max(cap.mmvar, 1)});
  std::vector<int32_t> sizes(static_cast<size_t>(std::max(cap.mmvar, 1)));
  std::vector<float> val(static_cast<size_t>(std::max(cap.mmval, 1)));
  std::vector<int32_t> row(static_cast<size_t>(std::max(cap.mmirn, 1))), cptr(static_cast<size_t>(std::max(cap.mmcptr, 1)));
  out.names = &names;
  out.sizes = Arr<int32_t>(sizes.data(), cap.mmvar);
  out.VAL = Arr<float>(val.data(), cap.mmval);
  out.ROW = Arr<int32_t>(row.data(), cap.mmirn);
  out.CPTR = Arr<int32_t>(cptr.data(), cap.mmcptr);
  RDEQ4(u, cap, out, err);
  if (!isfatal(err))
    for (int32_t i = 1; i <= out.nvar; ++i) largest = std::max(largest, out.sizes(i));
  out.names = nullptr;
  return !isfatal(err);
}

std::vector<Bytes> seeds() {
  const SavedFiles& s = saved_files();
  if (!s.made) return {};
  const std::string probe = s.dir + "/probe.eq4";
  write_file(probe, s.eq4);
  const int32_t u = open(probe);
  ErrText err;
  RDNEQ(u, model, err);
  if (u == 0 || isfatal(err)) return {};
  EquationCapacities cap;
  cap.mmvar = model.nvar;
  cap.mmcomp = 1 << 24;
  cap.mmrow = model.NROW;
  cap.mmval = cap.mmirn = model.NNZ;
  cap.mmcptr = model.NCOL + 1;
  EquationsRead got;
  if (!read_matrix(u, cap, got)) return {};
  return {s.eq4};
}

void target(const std::string& path, Reached& r) {
  const int32_t u = open(path);
  if (u == 0) return;
  ErrText err;
  EquationsSizes f;
  RDNEQ(u, f, err);
  if (isfatal(err)) return;
  r.mark(kSizes);
  if (f.nvar != model.nvar || f.NROW != model.NROW || f.NCOL != model.NCOL) return;  // not of the model
  EquationCapacities cap;
  cap.mmvar = model.nvar;
  cap.mmcomp = largest;
  cap.mmrow = model.NROW;
  cap.mmval = cap.mmirn = std::max(2 * f.NNZ, 1);
  cap.mmcptr = model.NCOL + 1;
  EquationsRead got;
  if (read_matrix(u, cap, got)) r.mark(kMatrix);
}

}  // namespace

Harness equations_file_harness() { return {"equations-file", Shape::records, kNames, seeds, target, true}; }

}  // namespace qm::fuzz
