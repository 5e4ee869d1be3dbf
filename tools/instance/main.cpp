// qm4471inst: writes the project's instance of the model: the two
// Auxiliary files of the program, and synthetic data bases with their
// example Command files.
//
//   qm4471inst aux DIR [report=text]
//       DIR/qm4471.axs and DIR/qm4471.axt
//   qm4471inst data DIR CASE [key=value ...]
//       DIR/CASE-sets.har, DIR/CASE-data.har and the example Command files
//       of the case.  CASE is a preset (tiny, shape, bench-m, bench-l,
//       bench-xl) or any other name when the sizes are given; the keys
//       n1 n2 n7 n8 n9 n10 seed cap change a preset's values, taxes=on|off
//       its tax switch, spoil=zero-viws|zero-govexp|zero-vpa|nan-vst makes
//       a failure variant.
//   report=text (both modes): the variant whose logical file REPORT is a
//       text data file; its Command files name REPORT "...-report.txt".
//
// Exit status 0 on success, 1 with a message on standard error otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "auxiliary_statements.hpp"
#include "auxiliary_table.hpp"
#include "command_files.hpp"
#include "data_files.hpp"
#include "file_output.hpp"
#include "model_tables.hpp"
#include "runctl/errstr.hpp"
#include "synthetic_data.hpp"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: qm4471inst aux DIR [report=text]\n"
               "       qm4471inst data DIR CASE [n1=.. n2=.. n7=.. n8=.. n9=.. n10=.. seed=.. cap=..\n"
               "                               taxes=on|off spoil=.. report=text]\n");
  return 1;
}

// A whole number of decimal digits within [lo, hi] (0 <= lo), any value up
// to the largest 64-bit one.
bool to_int(const std::string& s, int64_t lo, int64_t hi, int64_t& v) {
  if (s.empty()) return false;
  v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
    const int64_t d = ch - '0';
    if (v > (INT64_MAX - d) / 10) return false;
    v = v * 10 + d;
  }
  return v >= lo && v <= hi;
}

int stop(const std::string& why) {
  std::fprintf(stderr, "qm4471inst: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qm;
  using namespace qm::instance;
  if (argc < 3) return usage();
  const std::string mode = argv[1], dir = argv[2];
  ErrText err;
  output_setup(err);
  if (isfatal(err)) return stop(err.trimmed());
  if (mode == "aux") {
    if (argc == 4 && std::string(argv[3]) == "report=text") {
      set_report_form('t');
    } else if (argc != 3) {
      return usage();
    }
    write_auxiliary_table(dir + "/qm4471.axt", err);
    if (isfatal(err)) return stop(err.trimmed());
    write_auxiliary_statements(dir + "/qm4471.axs", err);
    if (isfatal(err)) return stop(err.trimmed());
    return 0;
  }
  if (mode != "data" || argc < 4) return usage();
  CaseDef c;
  const std::string name = argv[3];
  if (!preset_case(name, c)) c.name = name;
  for (int k = 4; k < argc; ++k) {
    const std::string a = argv[k];
    const size_t eq = a.find('=');
    if (eq == std::string::npos) return usage();
    const std::string key = a.substr(0, eq), val = a.substr(eq + 1);
    int64_t v = 0;
    if (key == "report" && val == "text") {
      set_report_form('t');
    } else if (key == "taxes" && (val == "on" || val == "off")) {
      c.taxes = val == "on";
    } else if (key == "spoil") {
      c.spoil = val;
    } else if (key == "seed" && to_int(val, 0, INT64_MAX, v)) {
      c.seed = static_cast<uint64_t>(v);
    } else if (to_int(val, 0, 100000, v) &&
               (key == "n1" || key == "n2" || key == "n7" || key == "n8" || key == "n9" ||
                key == "n10" || key == "cap")) {
      const int32_t x = static_cast<int32_t>(v);
      if (key == "n1") c.n1 = x;
      if (key == "n2") c.n2 = x;
      if (key == "n7") c.n7 = x;
      if (key == "n8") c.n8 = x;
      if (key == "n9") c.n9 = x;
      if (key == "n10") c.n10 = x;
      if (key == "cap") c.cap = x;
    } else {
      return stop("bad argument '" + a + "'");
    }
  }
  DataBase db;
  const std::string why = generate(c, db);
  if (!why.empty()) return stop("case '" + c.name + "' refused: " + why);
  write_data_base(db, dir, err);
  if (isfatal(err)) return stop(err.trimmed());
  write_command_files(db.casedef.name, dir, err, db.casedef.n9);
  if (isfatal(err)) return stop(err.trimmed());
  return 0;
}
