// The main program.  It starts the run-control services, opens the
// Auxiliary files, allocates the shared tables and loads the model's tables
// from the Auxiliary Table file, settles the log file and stops the run;
// every other stage of the run comes between these as it is built.
#include "driver/main_program.hpp"

#include <algorithm>

#include "cmdfile/debug_options.hpp"
#include "driver/program_identity.hpp"
#include "model/auxiliary_files.hpp"
#include "model/catalogue.hpp"
#include "model/coefficient_memory.hpp"
#include "model/command_store.hpp"
#include "model/element_scratch_file.hpp"
#include "model/fixed_tables.hpp"
#include "model/shared_tables.hpp"
#include "model/simulation_tables.hpp"
#include "model/statement_selection.hpp"
#include "model/table_file_readers.hpp"
#include "runctl/errstr.hpp"
#include "runctl/run_control.hpp"
#include "runctl/log_file.hpp"
#include "runctl/startup.hpp"
#include "runctl/stop.hpp"

namespace qm {
namespace {

// The run-state words of the main program that decide the error exit.
struct RunState {
  // The log file is settled: the error exit writes no log-file entry of
  // the report file then.
  bool LOGSET = false;
  // The temporary log of the start-up is still the log, and whether to
  // keep it when no log file is chosen.
  bool TMPLOG = true;
  bool KEEPTL = false;
};

// What the preparation learns about the model: the Auxiliary files, their
// head blocks and the main program's fixed tables.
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
  int32_t NELUSE = 0;        // names-in-use count: places of STEL handed out
  int32_t EL2UN = 0;         // unit of the element-name scratch file (ZVRFE to ZVTEM)
  // The last SET or SUBSET statement (ZVLSS) and the statement after which
  // the shocks can be read (ZVLSSW); the closure and shock points stay at
  // the end of the first group until they are found.
  Text<2> LSTSKD = "1 ", LSTWKD = "1 ";
  int32_t LSTSNO = 0, LSTWNO = 0;
  bool CLSGP1 = true, SHKGP1 = true;
};

ModelState& model_state() {
  static ModelState m;
  return m;
}

// The stages of the preparation that open and read the Auxiliary files:
// their opening, the head blocks, the allocation of the shared tables (no
// extra statements are counted yet, so every extra count is 0), the
// creation stamps (unless debug option 26) and the model's tables.
void prepare_model(ModelState& m, Chr err) {
  KQCMDF(m.CMFON, err);
  if (isfatal(err)) return;
  m.AXSNAM = catalogue::kModelName;
  m.AXTNAM = m.AXSNAM;
  // The coefficient working memory at size 1.
  ALLRCM("p", 1, err);
  if (isfatal(err)) return;
  ALLICM("p", 1, err);
  if (isfatal(err)) return;
  // The Command-file store at its smallest size (the Command file itself is
  // read by a later stage; the Auxiliary file names come from the
  // program's path whenever it is known).
  KQALCM("p", 1, 1, err);
  if (isfatal(err)) return;

  ZVOAXF("zv", m.AXSNAM, m.AXTNAM, m.AXSUN, m.AXTUN, m.AXSOPN, m.AXTOPN, m.CMFON, KQCM::MMCMCH,
         KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::NCM, err);
  if (isfatal(err)) return;
  ZVRAXS(m.AXSUN, kAxsVersion, m.head, m.CPAPRQ, err);
  if (isfatal(err)) return;

  // The shared tables, each with at least 1 entry.
  const AxsHead& h = m.head;
  ALLIG(std::max(1, JVINC5::NUMIG + 100), err);
  if (isfatal(err)) return;
  ALLRIG(std::max(1, h.csri_length()), err);
  if (isfatal(err)) return;
  ALLST("p", std::max(1, JVINC5::NUMST + 50), err);
  if (isfatal(err)) return;
  ALLSS("p", std::max(1, JVINC5::NUMSS + 50), err);
  if (isfatal(err)) return;
  ALLWR(std::max(1, JVINC5::NUMWR), err);
  if (isfatal(err)) return;
  ALLTR(std::max(1, JVINC5::NUMTR), err);
  if (isfatal(err)) return;
  ALLFL(std::max(1, h.files() + 3), err);
  if (isfatal(err)) return;
  ZVALCP("p", std::max(1, JVCOMP::NUMCP), err);
  if (isfatal(err)) return;
  ALLSMV("p", 100, err);
  if (isfatal(err)) return;
  ZVSMVL::TPSMVL = 0;
  // The file-status table: no actual file name in use yet.
  ZVIAFS(JVINC5::MMNFL, JVINC5::AFS, err);
  if (isfatal(err)) return;

  if (ZVDEBG::DEBG[26 - 1] == 0) {
    ZVCAXD("zv", h.STAMP, m.AXTSTP, m.AXTUN, catalogue::kCreationStamp, err);
    if (isfatal(err)) return;
  }
  ZVRXT1(m.AXTUN, "zv", m.AXTSTP, h, m.tables, err);
  if (isfatal(err)) return;
  ZVRXT2(m.AXTUN, "zv", h.has_equations(), h.multi_step(), h, m.tables, err);
  if (isfatal(err)) return;

  // The fixed element names go to the scratch file; once the extra
  // statements have added their sets they come back into STEL, and the
  // sets whose names are known are marked so.
  ZVRFE(m.AXSUN, JVINC5::MMNST, JVINC5::NUMST, JVINC5::STELST, JVINC5::ELAD, JVINC5::SZUB,
        m.NELUSE, m.EL2UN, err);
  if (isfatal(err)) return;
  ZVTEM(m.NELUSE, m.EL2UN, err);
  if (isfatal(err)) return;
  ZVMELS(JVINC5::NUMST, JVINC5::STELST, err);
  if (isfatal(err)) return;

  // Where the closure and shock statements are taken (once, before the
  // loops; only a model with equations has them).
  if (h.has_equations()) {
    ZVLSS(JVINC5::NUMIG, JVINC5::IGTP, h.NUMIG0, m.LSTSKD, m.LSTSNO, m.CLSGP1, err);
    if (isfatal(err)) return;
    ZVLSSW(JVINC5::NUMIG, JVINC5::IGTP, h.NUMIG0, JVINC5::MMNWR, JVINC5::WRFLN,
           JVINC5::MMNFL, JVINC5::FLTYP, JVINC5::FLFM, false, m.LSTWKD, m.LSTWNO, m.SHKGP1, err);
    if (isfatal(err)) return;
  }
}

// The error exit: the trace-back line of the main program, the log's entry
// of the report file while the log is not settled, then the stop.
[[noreturn]] void error_exit(RunState& s, Chr err) {
  PERET("Main Program");
  if (!s.LOGSET) KQLFRP(err);
  KQSTOP(err);
}

}  // namespace

void main_program() {
  ErrText ERRMES;
  RunState s;

  // The run-control services: defaults, command line, log, Stored-input
  // file.
  KQSTRT(driver::kIdentification, driver::kProgramKind, driver::kProgramVersion, ERRMES);
  if (isfatal(ERRMES)) error_exit(s, ERRMES);
  // A log file named on the command line has taken over the temporary log.
  if (KQBAS1::LOGCML || KQBAS1::LONCML) {
    s.LOGSET = true;
    s.TMPLOG = false;
  }

  prepare_model(model_state(), ERRMES);
  if (isfatal(ERRMES)) error_exit(s, ERRMES);

  // The temporary log becomes the log file or is deleted.
  KQTLG(s.TMPLOG, s.KEEPTL, ERRMES);
  if (isfatal(ERRMES)) error_exit(s, ERRMES);
  s.LOGSET = true;

  KQSTOP(ERRMES);
}

}  // namespace qm
