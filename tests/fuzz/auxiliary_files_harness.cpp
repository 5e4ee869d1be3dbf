// The harnesses of the Auxiliary files, each changed alone beside the
// generator's other file: the Statement file's head blocks (ZVRAXS) and
// their check against the Table file, the set records of its statements
// (ZVRSTI) and its fixed element names (ZVRFE, ZVTEM); the Table file's
// stamps (ZVCAXD) and tables (ZVRXT1, ZVRXT2) read with the head blocks'
// counts.  The whole preparation of the main program runs in each input.
#include <string>
#include <vector>

#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "files/record_layout.hpp"
#include "fuzz_harnesses.hpp"
#include "model/shared_tables.hpp"
#include "model/statement_records.hpp"
#include "model_setup.hpp"
#include "runctl/errstr.hpp"
#include "saved_files.hpp"

namespace qm::fuzz {

namespace {

enum Reader { kHead, kCounts, kStamps, kTables, kVariables, kElements, kSetRecords, kReaders };

const std::vector<const char*> kStatementNames = {"ZVRAXS", "check_head_counts", "ZVCAXD", "ZVRXT1",
                                                  "ZVRXT2", "ZVRFE", "ZVRSTI"};
const std::vector<const char*> kTableNames = {"ZVRAXS", "check_head_counts", "ZVCAXD", "ZVRXT1", "ZVRXT2",
                                              "ZVRFE"};

// The preparation with the input as the file of the suffix and the
// generator's other file; every step passed is marked.
ModelStep prepare(const std::string& path, const char* suffix, ModelState& m, Reached& r) {
  const bool statements = std::string(suffix) == ".axs";
  write_file(std::string("fz") + suffix, slurp_file(path));
  write_file(statements ? "fz.axt" : "fz.axs", statements ? instance_table_file() : instance_statement_file());
  const ModelStep last = prepare_model("fz", m);
  const Reader marks[] = {kHead, kCounts, kStamps, kTables, kVariables, kElements};
  for (int k = 0; k < static_cast<int>(last); ++k) r.mark(marks[k]);
  return last;
}

void statement_target(const std::string& path, Reached& r) {
  ModelState m;
  if (prepare(path, ".axs", m, r) != ModelStep::done) return;
  // The set records, as the set builder looks at each before it runs.
  ErrText err;
  Text<4> work;
  POSFIL(m.AXSUN, "BCBC", work, err);
  if (isfatal(err)) return;
  for (int32_t s = 1; s <= JVINC5::NUMST; ++s) {
    int32_t n1 = 0, szcn = 0, iscn = 0, iecn = 0;
    ZVRSTI("zv", m.AXSUN, n1, szcn, iscn, iecn, err);
    if (isfatal(err) || n1 != s) return;
    if (records::skip(m.AXSUN) != 0 || records::skip(m.AXSUN) != 0) return;
  }
  r.mark(kSetRecords);
}

void table_target(const std::string& path, Reached& r) {
  ModelState m;
  prepare(path, ".axt", m, r);
}

std::vector<Bytes> statement_seeds() {
  const Bytes& b = instance_statement_file();
  return b.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{b};
}
std::vector<Bytes> table_seeds() {
  const Bytes& b = instance_table_file();
  return b.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{b};
}

}  // namespace

Harness auxiliary_statement_harness() {
  return {"auxiliary-statement", Shape::records, kStatementNames, statement_seeds, statement_target, true};
}
Harness auxiliary_table_harness() {
  return {"auxiliary-table", Shape::records, kTableNames, table_seeds, table_target, true};
}

}  // namespace qm::fuzz
