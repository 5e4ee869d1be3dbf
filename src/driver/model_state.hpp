// What the main program learns about the model at its preparation and
// keeps for the whole run: the Auxiliary files and their head blocks, the
// fixed tables of the model, the start-up's counts, the method and the
// program's own files, the data units, and the statement run and sweep
// words through which the step's statement groups run.  One instance
// lives for the whole run (main_program.cpp); the phases of a step reach
// it through MainPhases::model.
#pragma once

#include <cstdint>

#include "data/data_binding.hpp"
#include "data/data_units.hpp"
#include "data/statement_executor.hpp"
#include "driver/run_checks.hpp"
#include "model/auxiliary_files.hpp"
#include "model/fixed_tables.hpp"
#include "model/formulas/sweep.hpp"
#include "output/accuracy_options.hpp"
#include "output/run_closing.hpp"
#include "output/run_setup.hpp"
#include "runctl/array7.hpp"
#include "runctl/fixtext.hpp"
#include "text/display_file.hpp"

namespace qm {

// What the preparation learns about the model: the Auxiliary files, their
// head blocks, the main program's fixed tables and the start-up's counts.
struct ModelState {
  Text<512> AXSNAM, AXTNAM;  // the files' name without suffix
  int32_t AXSUN = 0;         // unit of the Auxiliary Statement file
  int32_t AXTUN = 0;         // unit of the Auxiliary Table file
  bool AXSOPN = false, AXTOPN = false;
  bool CMFON = false;        // a Command file is in use
  bool CPAPRQ = false;       // complementarity run asked for
  AxsHead head;              // the head blocks of the Statement file
  Text<40> AXTSTP;           // the Table file's creation stamp
  ModelTables tables;        // the fixed tables of the model
  int32_t NUMFL = 0;         // logical files (the model's, then the extra ones)
  int32_t NUMDSP = 0;        // DISPLAY statements (the model's, then the extra ones)
  int32_t NCSRUS = 0;        // used length of CSRIG
  int32_t NSSMP = 0;         // subset-map places in use
  int32_t NELUSE = 0;        // names-in-use count: places of STEL handed out
  int32_t EL2UN = 0;         // unit of the element-name scratch file (ZVRFE to ZVTEM)
  ExtraCounts extra;         // the extra statements by kind
  int32_t HASXTR = 0;        // 1: the extra statements wrote actions to the EXS file
  // The last SET or SUBSET statement (ZVLSS) and the statement after which
  // the shocks can be read (ZVLSSW); the closure and shock points stay at
  // the end of the first group until they are found.
  Text<2> LSTSKD = "1 ", LSTWKD = "1 ";
  int32_t LSTSNO = 0, LSTWNO = 0;
  bool CLSGP1 = true, SHKGP1 = true;
  // What the run does and what the capability report counts.
  bool MDLSIM = false;       // the model allows a simulation
  int32_t NEQDO = 0, NDSPDO = 0, NWRDO = 0, NASRDO = 0;
  bool HASCLS = false, HASSHK = false, HASRSH = false;
  int32_t NSUBSV = 0;        // NSUBTO as counted from the subtotal statements
  bool LEVCAL = true;        // levels values are computed
  // The method, the accuracy and the program's own files; the data units.
  MethodSettings method;
  AccuracyOptions accuracy;
  RunFiles files;
  DataUnits data;
  BindSettings bind;
  // The saved method of the complementarity runs.
  Text<6> SVMETH;
  int32_t SVNMSL = 1, SVMSTS[3] = {0, 0, 0};
  // Start sizes of the sparse equation store.
  int32_t MMNZ0 = 0, MMNZ10 = 0;
  // Per-variable and per-READ words.
  CharArray VNEED, RDSTAT, RDTEXT;
  // The statement run of the step's READ, WRITE and DISPLAY statements
  // (built once at preparation, build_statement_run), its display
  // settings and the Display file's page and lines used; the words of the
  // model's statement sweeps (data unit, statement unit, the run-wide
  // counters).
  StatementRun run;
  DisplayOptions display;
  int32_t DSPPAG = 0, DSPLIN = 0;
  SweepContext sweep;
  // CSRDNO(c): the READ statement that read coefficient c in this step, -1
  // none (reset before the first statement group).
  Array<int32_t> CSRDNO;
  // The open and completion flags of the files the program's own closing
  // (ZVCMF) decides on, beside RunFiles; their writers set them.
  EndOfRunFlags ends;
  // CSRC(c): "y" when the coming sweep requires coefficient c (ZVRFTD).
  CharArray CSRC;
};

// Builds m.run and m.sweep from the data units, the run options, the
// program's own files and the model's READ tables (once, after the data
// files are bound); m.run's data units are m.data.
void build_statement_run(ModelState& m);

struct RunState;
// The words of the step in the statement run (preliminary and first step,
// pass and subinterval with their counts, echo): set by the reads and
// formulas of a step, and again by the update, whose step may have taken
// its reads and formulas over from an earlier one (the first pass of a
// later cycle, the first step of a redone subinterval).
void step_run_words(const RunState& s, StatementRun& r);

}  // namespace qm
