// The closure point's layout of the condensed system and its two
// information files, over the model's tables and the closure's counts.
#include "cmdfile/run_options.hpp"
#include "driver/condensed_system.hpp"
#include "driver/model_state.hpp"
#include "driver/phases.hpp"
#include "driver/phases_environment.hpp"
#include "model/simulation_tables.hpp"
#include "runctl/errors.hpp"

namespace qm {

void MainPhases::condensed_layout(RunState&, Chr err) {
  if (model == nullptr) return;
  lay_out_condensed_system(model->tables, condensed_system(), err);
}

void MainPhases::equations_file_columns(RunState&, Chr) {
  if (env != nullptr && env->tables != nullptr) condensed_variables(*env);
}

void MainPhases::information_file(CChr kind, Chr err) {
  if (model == nullptr) return;
  const RunOptions& o = RUNOPT;
  const bool cli = eq(kind, "cli");
  InformationClosure closure;
  if (cli && env != nullptr) {
    closure.exocounts = &env->exocounts;
    closure.MMLIST = JVINC5::MMLIST;
    closure.EXLST = Arr<const int32_t>(JVINC5::EXLST.data(), JVINC5::EXLST.shape());
  }
  write_information_file(kind, cli ? CChr(o.CIFNAM) : CChr(o.SVINAM), model->tables,
                         condensed_system(), closure, err);
}

}  // namespace qm
