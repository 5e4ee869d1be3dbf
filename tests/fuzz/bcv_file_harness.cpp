// The harness of the BCV file's readers as a run from existing Equations
// and BCV files uses them, after the model's preparation: the set, subset
// and element tables (read_bcv_sets: ZVNTB1, ZVRTB1, ZVRTB2), which size
// the run's tables, then the file's arrays and the coefficient arrays
// (SSRWCV "r", through ZVRWCV) into memory sized by them.
#include <string>
#include <vector>

#include "driver/bcv_coefficients.hpp"
#include "driver/model_views.hpp"
#include "driver/pass_extras.hpp"
#include "driver/run_state.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "fuzz_harnesses.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/coefficient_storage.hpp"
#include "model/shared_tables.hpp"
#include "model_setup.hpp"
#include "output/bcv_file.hpp"
#include "runctl/errstr.hpp"
#include "saved_files.hpp"

namespace qm::fuzz {

namespace {

enum Reader { kSets, kCoefficients, kReaders };

const std::vector<const char*> kNames = {"ZVNTB1, ZVRTB1, ZVRTB2", "SSRWCV (ZVRWCV, FGTR7C)"};

std::vector<Bytes> seeds() {
  const SavedFiles& s = saved_files();
  if (!s.made || instance_statement_file().empty() || instance_table_file().empty()) return {};
  write_file("fz-bcv.axs", instance_statement_file());
  write_file("fz-bcv.axt", instance_table_file());
  return {s.bcv};
}

void target(const std::string& path, Reached& r) {
  ModelState m;
  if (prepare_model("fz-bcv", m) != ModelStep::done) return;
  ErrText err;
  // The preliminary tables of the first step.
  ALLSSM("p", 1, err);
  ALLCOW("p", 1, err);
  if (isfatal(err)) return;
  int32_t u = 0;
  KQUNIT("new", u, err);
  bool ok = false;
  OPFLPN(u, path, "old", "header", ok, err);
  if (!ok || isfatal(err)) return;
  RunState s;
  PassExtras x;
  x.BCVUN = u;
  int32_t nssmp = 0;
  read_bcv_sets(s, x, nssmp, err);
  if (isfatal(err)) return;
  r.mark(kSets);
  // The coefficients sized by the file's sets, as the memory plan of a
  // start from existing files sizes them.
  for (int32_t c = 1; c <= m.tables.cs.NUMCS; ++c) {
    SSAL1C(c, JVINC5::MMNST, JVINC5::SSZ, err);
    if (isfatal(err)) return;
  }
  m.RDSTAT.allocate(1, {catalogue::kCapRead});
  m.RDTEXT.allocate(70, {catalogue::kCapRead});
  BcvTables t = bcv_tables(m);
  SSRWCV("r", "b", u, 0, 1, false, t, m.tables.cs, 8000, err);
  if (!isfatal(err)) r.mark(kCoefficients);
}

}  // namespace

Harness bcv_file_harness() { return {"bcv-file", Shape::records, kNames, seeds, target, true}; }

}  // namespace qm::fuzz
