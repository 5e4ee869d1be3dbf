// The harness of the Command-file reader: the counting pass, the store
// sized from it, the storing pass, then the option statements and the
// statement look-ups that the main program runs on the store.
#include <string>
#include <vector>

#include "cmdfile/command_file.hpp"
#include "cmdfile/debug_options.hpp"
#include "cmdfile/option_statements.hpp"
#include "cmdfile/run_options.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "command_files.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_pool.hpp"
#include "fuzz_harnesses.hpp"
#include "model/command_store.hpp"
#include "runctl/errstr.hpp"
#include "runctl/startup.hpp"

namespace qm::fuzz {

namespace {

enum Reader { kCount, kStore, kOptions, kSizes, kLookup, kReaders };

const std::vector<const char*> kNames = {"ZVRCMF (counting)", "ZVRCMF (storing)", "ZVOPCF", "ZVSNZ", "CMPSC"};

std::vector<Bytes> seeds() {
  std::vector<Bytes> v;
  for (const char* c : {"tiny", "shape"}) {
    v.push_back(instance::check_command_file(c, "", std::string(c) + "-check"));
    v.push_back(instance::simulation_command_file(c, "data/", std::string(c) + "-sim"));
  }
  // Statements the examples do not use: quoted words, comments, a verbal
  // description over several lines, options of every kind.
  v.push_back(
      "! options\n"
      "auxiliary files = \"qm 4471\" ;  ! quoted\n"
      "file basedata = base.har ;\n"
      "updated file basedata = <cmf>.upd ;\n"
      "method = euler ;\nsteps = 2 4 6 ;\n"
      "verbal description =\nfirst line of the description\n  second line ;\n"
      "log file = yes ;\ncpu = yes ;\nextrapolation accuracy file = no ;\n"
      "start with MMNZ = 2000 ;\nstart with MMNZ1 = 3000 ;\n"
      "exogenous p1 x2(\"a\",REG) ;\nrest endogenous ;\nshock p1 = uniform 10 ;\n"
      "solution file = sol !! no comment here ;\n");
  return v;
}

void target(const std::string& path, Reached& r) {
  ErrText err;
  KQBAS1::CMDFIL = CChr(path);
  int32_t u = 0;
  KQUNIT("new", u, err);
  bool ok = false;
  OPFLPN(u, path, "old", "formatted", ok, err);
  if (!ok || isfatal(err)) return;
  KQALCM("p", 1, 1, err);
  if (isfatal(err)) return;
  ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(), KQCM::CMEN.view(),
         KQCM::NCM, true, ZVDEBG::kSize, ZVDEBG::table(), err);
  if (isfatal(err)) return;
  r.mark(kCount);
  // The store sized from the count, as the main program does (within a
  // bound of the harness's own: the file is small).
  if (KQCM::NCM > 100000 || KQCM::CMST(1) > 10000000) return;
  KQALCM("d", KQCM::NCM, KQCM::CMST(1), err);
  if (isfatal(err)) return;
  ZVRCMF(u, KQCM::MMCMCH, "MMCMCH", KQCM::CMCH.view(), KQCM::MMCM, "MMCM", KQCM::CMST.view(), KQCM::CMEN.view(),
         KQCM::NCM, false, ZVDEBG::kSize, ZVDEBG::table(), err);
  if (isfatal(err)) return;
  r.mark(kStore);
  RunOptions o;
  ZVOPCF("zv", o, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM,
         "QM4471 fuzz", err);
  if (!isfatal(err)) r.mark(kOptions);
  err.blank_out();
  int32_t mmnz = 0, mmnz1 = 0;
  ZVSNZ(true, mmnz, mmnz1, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(),
        KQCM::NCM, err);
  if (!isfatal(err)) r.mark(kSizes);
  struct Key {
    const char* keys;
    const char* kind;
    int32_t wordnum;
  };
  for (const Key& k : {Key{"method", "c", 3}, Key{"steps", "i", 3}, Key{"auxiliary files", "c", 4},
                       Key{"file basedata", "c", 4}, Key{"start with mmnz", "i", 5}}) {
    err.blank_out();
    bool found = false;
    Text<256> word;
    int32_t ival = 0;
    float rval = 0;
    CMPSC(k.keys, k.kind, k.wordnum, found, word, ival, rval, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
          KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
    if (!isfatal(err) && found) r.mark(kLookup);
  }
}

}  // namespace

Harness command_file_harness() { return {"command-file", Shape::text, kNames, seeds, target}; }

}  // namespace qm::fuzz
