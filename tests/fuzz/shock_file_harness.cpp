// The harness of the shock files a Command file names: text data files
// read by the shock statements "shock v = file F ;" (the whole variable)
// and "shock v = select from file F ;" (the values of the shocked
// components picked from all of the variable's), each in a whole Johansen
// run of the tiny data base.
#include <cctype>
#include <string>
#include <vector>

#include "fuzz_harnesses.hpp"
#include "program_runs.hpp"
#include "text_arrays.hpp"

namespace qm::fuzz {

namespace {

enum Reader { kWhole, kSelected, kReaders };

const std::vector<const char*> kNames = {"CMCHSH file (pop)", "CMCHSH select from file (qo)"};

// The first whole number of the text outside comments: the first size of
// the first array.
int64_t first_size(const Bytes& b) {
  bool comment = false;
  for (size_t i = 0; i < b.size(); ++i) {
    const char c = b[i];
    if (c == '\n') comment = false;
    if (c == '!') comment = true;
    if (comment || !std::isdigit(static_cast<unsigned char>(c))) continue;
    int64_t v = 0;
    for (; i < b.size() && std::isdigit(static_cast<unsigned char>(b[i])) && v < 1000000; ++i) v = v * 10 + (b[i] - '0');
    return v;
  }
  return 0;
}

std::vector<Bytes> seeds() {
  program_files();
  // pop has 2 components (its AREA); qo 10 (COM x AREA), of which 1, 5, 6
  // and 10 are exogenous.
  TextArray pop;
  pop.sizes = {2, 1, 1, 1, 1, 1, 1};
  pop.values = {1.0f, 2.5f};
  TextArray pop_sso = pop;
  pop_sso.order = "sso";
  pop_sso.header = "POPS";
  TextArray qo;
  qo.sizes = {5, 2, 1, 1, 1, 1, 1};
  qo.values = {1.0f, 0.0f, 0.0f, 0.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 4.0f};
  TextArray qo_col = qo;
  qo_col.order = "col";
  TextArray qo_flat = qo;
  qo_flat.sizes = {10, 1, 1, 1, 1, 1, 1};
  std::vector<Bytes> v;
  for (const auto& a : {pop, pop_sso, qo, qo_col, qo_flat}) {
    const Bytes f = text_data_file({a});
    if (!f.empty()) v.push_back(f);
  }
  return v;
}

void target(const std::string& path, Reached& r) {
  // Two values make the shock of pop, any other first size that of qo.
  const bool whole = first_size(slurp_file(path)) == 2;
  const std::string shock = whole ? "shock pop = file " + path + " ;\n"
                                  : "shock qo = select from file " + path + " ;\n";
  run_program(tiny_command_file_head() + tiny_standard_closure() + shock,
              {{whole ? kWhole : kSelected, "(Total number of nonzero shocks is"}}, r);
}

}  // namespace

Harness shock_file_harness() { return {"shock-file", Shape::text, kNames, seeds, target, true}; }

}  // namespace qm::fuzz
