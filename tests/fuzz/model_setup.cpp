// The model's preparation for the harnesses (see model_setup.hpp).
#include "model_setup.hpp"

#include <algorithm>

#include "auxiliary_statements.hpp"
#include "auxiliary_table.hpp"
#include "fuzz_harnesses.hpp"
#include "model/catalogue.hpp"
#include "model/command_store.hpp"
#include "model/element_scratch_file.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "model/table_file_readers.hpp"
#include "runctl/errstr.hpp"
#include "runctl/startup.hpp"

namespace qm::fuzz {

namespace {

// Writes the file under its name in the current directory and reads it back whole. A fatal error
// gives empty bytes, so callers can tell failure by empty().
Bytes made(const char* name, void (*write)(const std::string&, Chr)) {
  ErrText err;
  write(name, err);
  return isfatal(err) ? Bytes() : slurp_file(name);
}

void write_table(const std::string& path, Chr err) { instance::write_auxiliary_table(path, err); }

}  // namespace

// The local static runs the writer on the first call only; a failed result, empty bytes, is kept
// as well and not tried again.
const Bytes& instance_statement_file() {
  static const Bytes b = made("instance.axs", instance::write_auxiliary_statements);
  return b;
}
const Bytes& instance_table_file() {
  static const Bytes b = made("instance.axt", write_table);
  return b;
}

// One err runs through the whole preparation and is tested after each stage, because later stages
// work on the head, the tables and the allocations that earlier ones leave behind.
ModelStep prepare_model(const std::string& stem, ModelState& m) {
  ErrText err;
  KQBAS1::PROGRAMFULLPATHNAME.blank_out();
  KQBAS1::PROGRAMFULLPATHNAMEKNOWN = false;
  Text<512> s(stem), t(stem);
  ZVOAXF("zv", s, t, m.AXSUN, m.AXTUN, m.AXSOPN, m.AXTOPN, false, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM,
         KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
  if (isfatal(err)) return ModelStep::head;
  bool cpaprq = false;
  ZVRAXS(m.AXSUN, kAxsVersion, m.head, cpaprq, err);
  if (isfatal(err)) return ModelStep::head;
  check_head_counts(m.AXTUN, m.head, err);
  if (isfatal(err)) return ModelStep::counts;
  const AxsHead& h = m.head;
  // max(1, ...) keeps a count of zero or less from asking for an empty table: NUMWR = 0 still
  // gives ALLWR a length of 1, while NUMIG = 0 gives ALLIG its 100 spare places.
  ALLIG(std::max(1, JVINC5::NUMIG + 100), err);
  ALLRIG(std::max(1, h.csri_length()), err);
  ALLST("p", std::max(1, JVINC5::NUMST + 50), err);
  ALLSS("p", std::max(1, JVINC5::NUMSS + 50), err);
  ALLWR(std::max(1, JVINC5::NUMWR), err);
  ALLTR(std::max(1, JVINC5::NUMTR), err);
  ALLFL(std::max(1, h.files() + 3), err);
  ZVALCP("p", std::max(1, JVCOMP::NUMCP), err);
  // A single test covers the eight allocations, and their failure is reported as the same step as
  // a failed count check.
  if (isfatal(err)) return ModelStep::counts;
  ZVCAXD("zv", h.STAMP, m.AXTSTP, m.AXTUN, catalogue::kCreationStamp, err);
  if (isfatal(err)) return ModelStep::stamps;
  ZVRXT1(m.AXTUN, "zv", m.AXTSTP, h, m.tables, err);
  if (isfatal(err)) return ModelStep::tables;
  ZVRXT2(m.AXTUN, "zv", h.has_equations(), h.multi_step(), h, m.tables, err);
  if (isfatal(err)) return ModelStep::variables;
  // ZVRFE comes first because ZVTEM works on the m.NELUSE and m.EL2UN handed to it here.
  ZVRFE(m.AXSUN, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STELST, JVINC5::ELAD, JVINC5::SZUB, m.NELUSE,
        m.EL2UN, err);
  if (isfatal(err)) return ModelStep::elements;
  ZVTEM(m.NELUSE, m.EL2UN, err);
  if (isfatal(err)) return ModelStep::elements;
  return ModelStep::done;
}

}  // namespace qm::fuzz
