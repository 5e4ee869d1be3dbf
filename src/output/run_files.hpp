// The program's own files at set-up (the steps of ZVONDF that name and
// open them and write their opening records).  Only ZVONDF calls these;
// each prints its trace-back under the name "ZVONDF".
#pragma once

#include <cstdint>

#include "output/accuracy_options.hpp"
#include "output/run_setup.hpp"
#include "output/setup_steps.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::setup {

// The suffixes of the codewords, fetched at entry.
struct Suffixes {
  Text<4> sln, xac, cwk, ewk, uwk, swk, pwk, dwk, iwk, eq, bcv;
};

// State shared by the file steps of one ZVONDF call.
struct FileStep {
  const SetupInputs& in;
  const MethodSettings& m;
  const AccuracyOptions& acc;
  RunFiles& f;
  const CmfView& st;
  bool cmf;               // the run has a Command file
  Suffixes sfx;
  Text<40> stamp;         // the creation stamp "XXTD", taken once
  bool stamped = false;
};

// Step 1: the unit words, record capacities, file counter, suffixes and the
// Command-file root.
void entry_step(FileStep& s, Chr err);
// Step 3: the Solution file and its first opening records.
void solution_file(FileStep& s, Chr err);
// Steps 4 to 6: the coefficient files and every file's opening records.
void coefficient_files(FileStep& s, Chr err);
// Steps 7 to 11 and 13: work-file names, the XAC file, the shock and pivot
// work files, the Display file and the other work files; the PN, EN and AAL
// files after the bookkeeping.
void xac_and_work_files(FileStep& s, Chr err);
void display_file(FileStep& s, Chr err);
// Before any output is opened, with a Command file whose name gives no root
// (it does not end in ".cmf"): a Solution or Display file the run makes
// that no statement names is refused (the Equations and Solution files
// opened before the Display file's refusal had replaced an earlier run's).
void names_given(const FileStep& s, Chr err);
void other_work_files(FileStep& s, Chr err);
void subtotal_and_aal_files(FileStep& s, Chr err);

// Between steps 2 and 3: the Equations and BCV files (equations_bcv_setup.cpp).
void equations_and_bcv_files(FileStep& s, Chr err);
// Late: existing Equations/BCV files and a Set/Variable Information file
// exclude each other ("E-WRSVI,USOEBC incompatible").
void existing_files_and_svi(FileStep& s, Chr err);

// The opening records (opening_records.cpp).
void solution_first_records(FileStep& s, Chr err);
void opening_records_group(FileStep& s, Chr err);
void xac_heading(FileStep& s, Chr err);

// The Command file's name without ".cmf" (any case), or blank; a root too
// long for its field is "E-CMROOT not long enough" (banner).
void command_file_root(Chr root, Chr err);

}  // namespace qm::setup
