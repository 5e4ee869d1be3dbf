/*
 * Prepares the block of arguments with which the statement executor carries out reads and formulas
 * in a test. build() first closes what an earlier build left, then sets shared file names and
 * working memories and fills the block from the catalogue; step() changes only its two step marks.
 * The working memories are shared by the program, so one object at a time can be in use, and
 * close() gives them back.
 */
#include "sweep_statement_run.hpp"

#include <vector>

#include "data/data_units.hpp"
#include "data/statement_executor.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"

namespace qm::modeltest {

// The run block points into its neighbours here, so the pointer handed out by build() serves only
// until the next build(), close() or the end of the object.
struct SweepStatementRun::Impl {
  DataUnits units;
  StatementRun run;
  std::vector<int32_t> rdcoef, rdfile;
  Array<int32_t> rdargs;
  CharArray rdletter, rdlong, rdorder, labels;
};

SweepStatementRun::SweepStatementRun() : impl_(std::make_unique<Impl>()) {}
SweepStatementRun::~SweepStatementRun() { close(); }

StatementRun* SweepStatementRun::build(const std::string& data_file, int32_t numfl, Chr err) {
  close();
  Impl& m = *impl_;
  JVINC5::AFN(2, 1).assign(data_file);
  JVINC5::AFN(3, 1).assign("report.har");
  ALLRCM("p", 1, err);
  ALLICM("p", 1, err);
  ALLUCM("p", 4096, err);
  if (isfatal(err)) return nullptr;
  const auto& reads = catalogue::reads();
  const int32_t nr = static_cast<int32_t>(reads.size());
  m.rdargs.allocate({Dim(nr), Dim(7)});
  m.rdletter.allocate(1, {Dim(nr)});
  m.rdlong.allocate(70, {Dim(nr)});
  m.rdorder.allocate(1, {Dim(nr)});
  for (int32_t k = 1; k <= nr; ++k) {
    const catalogue::ReadDef& d = reads[static_cast<size_t>(k - 1)];
    m.rdcoef.push_back(d.coef);
    m.rdfile.push_back(d.file);
    const auto& sets = catalogue::coefficients()[static_cast<size_t>(d.coef - 1)].sets;
    // Argument places beyond the coefficient's own sets are filled with 0: with two sets, places 3
    // to 7.
    for (int32_t j = 1; j <= 7; ++j)
      m.rdargs(k, j) = j <= static_cast<int32_t>(sets.size()) ? sets[static_cast<size_t>(j - 1)] : 0;
    m.rdletter(k).assign(std::string(1, d.rdin));
  }
  m.labels.allocate(80, {Dim(137)});
  for (int32_t k = 1; k <= 137; ++k) m.labels(k).assign(catalogue::coefficient_label(k));
  KQUNIT("new", m.units.RDUN, err);
  KQUNIT("new", m.units.WRUN, err);
  if (isfatal(err)) return nullptr;
  m.units.LFVORD = m.units.LFVOWR = 1;
  m.run = StatementRun{};
  m.run.prelim = true;
  m.run.numfl = numfl;
  m.run.du = &m.units;
  m.run.writes = m.run.displays = false;
  // Taken only after the loop, since adding to the vectors can move their storage.
  m.run.reads = StatementReads{nr, m.rdcoef.data(), &m.rdargs, m.rdfile.data(), &m.rdletter, &m.rdlong,
                           &m.rdorder};
  m.run.ncoef = 137;
  m.run.labels = &m.labels;
  m.run.check = "fffn";
  return &m.run;
}

void SweepStatementRun::step(bool prelim, bool firststep) {
  impl_->run.prelim = prelim;
  impl_->run.firststep = firststep;
}

void SweepStatementRun::close() {
  Impl& m = *impl_;
  for (int32_t u : {m.units.RDUN, m.units.WRUN})
    if (u != 0 && unitio::connected(u)) unitio::close(u);
  // Forgetting the unit numbers lets close() run again, as build() and the destructor both call
  // it.
  m.units = DataUnits{};
  m.rdcoef.clear();
  m.rdfile.clear();
  JVINC4::RCMEM.deallocate();
  JVINC4::ICMEM.deallocate();
  JVINC7::UCMEM.deallocate();
  JVINC4::DRCMEM = JVINC4::DICMEM = JVINC7::DUCMEM = 0;
}

}  // namespace qm::modeltest
