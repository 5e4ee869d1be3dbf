// The harness of the Environment file's reader as the closure driver runs
// it: the closure of the file (RDEN4) into tables of the model's capacities
// (its variables, its largest variable, all its components), then the
// comparison of the file's variables with the model's (COMPAT).  The seeds
// are the Environment files of two runs and an LU file, whose head is the
// same closure.
#include <algorithm>
#include <string>
#include <vector>

#include "closure/environment_file.hpp"
#include "closure/old_file_variables.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "fuzz_harnesses.hpp"
#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "saved_files.hpp"

namespace qm::fuzz {

namespace {

enum Reader { kRead, kCompare, kReaders };

const std::vector<const char*> kNames = {"RDEN4", "COMPAT"};

// The model's variables as the seed holds them.
struct Model {
  int32_t nvar = 0, largest = 0, components = 0;
  CharArray names{15, {1}};
  std::vector<int32_t> sizes;
};
Model model;

// The closure of the file at path read with the capacities given; false
// when it was refused.
struct Closure {
  int32_t nvar = 0, exoT = 0, endT = 0;
  CharArray names{15, {1}};
  std::vector<int32_t> sizes, exocounts, endcounts, exolist, endlist;
};
bool read_closure(const std::string& path, int32_t mmvar, int32_t mmcomp, int32_t mmlist, Closure& c) {
  ErrText err;
  int32_t u = 0;
  KQUNIT("new", u, err);
  bool ok = false;
  OPFLPN(u, path, "old", "unformatted", ok, err);
  if (!ok || isfatal(err)) return false;
  const size_t v = static_cast<size_t>(std::max(mmvar, 1)), l = static_cast<size_t>(std::max(mmlist, 1));
  c.names.allocate(15, {static_cast<int64_t>(v)});
  c.sizes.assign(v, 0);
  c.exocounts.assign(v, 0);
  c.endcounts.assign(v, 0);
  c.exolist.assign(l, 0);
  c.endlist.assign(l, 0);
  auto av = [](std::vector<int32_t>& x) { return Arr<int32_t>(x.data(), static_cast<int64_t>(x.size())); };
  Text<8> name;
  Text<60> ident;
  int32_t version = 0;
  RDEN4(u, name, version, ident, mmvar, "NUMCVC", mmcomp, "MMCOMP", c.nvar, c.names, av(c.sizes),
        av(c.exocounts), av(c.endcounts), mmlist, "MMLIST", c.exoT, av(c.exolist), c.endT, av(c.endlist),
        true, err);
  return !isfatal(err);
}

std::vector<Bytes> seeds() {
  const SavedFiles& s = saved_files();
  if (!s.made) return {};
  // The model's sizes: those of the first seed read with room for anything.
  const std::string probe = s.dir + "/probe.en4";
  write_file(probe, s.en4);
  Closure c;
  if (!read_closure(probe, 100000, 1 << 24, 1 << 22, c)) return {};
  model.nvar = c.nvar;
  model.names.allocate(15, {std::max(c.nvar, 1)});
  model.sizes.assign(c.sizes.begin(), c.sizes.begin() + c.nvar);
  for (int32_t i = 1; i <= c.nvar; ++i) {
    model.names(i).assign(c.names(i));
    model.largest = std::max(model.largest, c.sizes[static_cast<size_t>(i - 1)]);
    model.components += c.sizes[static_cast<size_t>(i - 1)];
  }
  return {s.en4, s.en4_ma28, s.lu4};
}

void target(const std::string& path, Reached& r) {
  Closure c;
  if (!read_closure(path, model.nvar, model.largest, model.components, c)) return;
  r.mark(kRead);
  ErrText err;
  Text<2> result;
  COMPAT(model.nvar, model.names, Arr<const int32_t>(model.sizes.data(), model.nvar), c.nvar, c.names,
         Arr<const int32_t>(c.sizes.data(), static_cast<int64_t>(c.sizes.size())), "Equations", path, "e",
         result, err);
  if (!isfatal(err)) r.mark(kCompare);
}

}  // namespace

Harness environment_file_harness() { return {"environment-file", Shape::records, kNames, seeds, target, true}; }

}  // namespace qm::fuzz
