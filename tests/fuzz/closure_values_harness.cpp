// The harness of the closure values file: a text data file whose values
// choose the exogenous components of a variable ("exogenous qo = positive
// value on file F ;"), in a whole Johansen run of the tiny data base whose
// standard closure takes qo's exogenous components from the file.
#include <string>
#include <vector>

#include "fuzz_harnesses.hpp"
#include "program_runs.hpp"
#include "text_arrays.hpp"

namespace qm::fuzz {

namespace {

enum Reader { kValues, kReaders };

const std::vector<const char*> kNames = {"ENINCF values on file (qo)"};

std::vector<Bytes> seeds() {
  program_files();
  // qo's components 1, 5, 6 and 10 are those of the standard closure.
  TextArray qo;
  qo.sizes = {5, 2, 1, 1, 1, 1, 1};
  qo.values = {7.0f, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.5f};
  TextArray qo_col = qo;
  qo_col.order = "col";
  qo_col.header = "QOEX";
  TextArray qo_sso = qo;
  qo_sso.order = "sso";
  std::vector<Bytes> v;
  for (const auto& a : {qo, qo_col, qo_sso}) {
    const Bytes f = text_data_file({a});
    if (!f.empty()) v.push_back(f);
  }
  return v;
}

void target(const std::string& path, Reached& r) {
  std::string closure = tiny_standard_closure();
  const std::string fixed = "qo(RESOURCE,AREA) ;";
  closure.replace(closure.find(fixed), fixed.size(), "qo = positive value on file " + path + " ;");
  run_program(tiny_command_file_head() + closure + "shock pop = uniform 1 ;\n",
              {{kValues, "(Finished specifying closure.)"}}, r);
}

}  // namespace

Harness closure_values_harness() { return {"closure-values", Shape::text, kNames, seeds, target, true}; }

}  // namespace qm::fuzz
