#include "output/run_closing.hpp"

#include <filesystem>

#include <string>

#include "cmdfile/debug_options.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/line_output.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

// The state of one call: the error string and the fatal situation, which
// becomes true for the rest of the call once the error string begins "E".
struct Closing {
  Chr err;
  bool fatal;

  void note() {
    if (isfatal(err)) fatal = true;
  }
  void close(int32_t unit, const char* status) {
    CLSEQ(unit, status, err);
    note();
  }
  void close_direct(int32_t unit, const char* status) {
    CLFILE(unit, status, err);
    note();
  }
  void report(int32_t unit, const char* text) {
    KQIEFN(0, unit, text, err);
    note();
  }
  // A file deleted and the deletion said, once the file is gone (CLFILE
  // names a file that could not be deleted): with `before`, "(before
  // 'name'.)" as KQIEFN says it; with `after`, that line as it stands.
  void delete_and_say(int32_t unit, const char* before, const char* after = nullptr) {
    const std::string name = unitio::name_of(unit);
    close(unit, "delete");
    if (name.empty() || unitio::exists(name)) return;
    if (before != nullptr) name_comment_line(0, name, before, err);
    if (after != nullptr) KQTOWE("t", 0, "x", after);
    note();
  }
  void report_line(const char* description, int32_t unit) {
    KQFNRP(description, unit, err);
    note();
  }
  // An internal error, raised only outside a fatal situation.
  void raise(const char* code) {
    internal_error(code, "ZVCMF", err);
    fatal = true;
  }
};

std::string digits(int32_t v) { return std::to_string(v); }

void summary_lines(const RunSummary& s, Closing& c) {
  bool report = false;
  int32_t runit = 0;
  KQRPT(report, runit, c.err);
  c.note();
  if (!report) return;
  auto line = [&](const std::string& t) { KQTOWE("f", runit, "a", t); };
  line("Cumulative solutions = yes");
  line(s.individual ? "Individual solutions = yes" : "Individual solutions = no");
  line(s.nsubto != 0 ? "Subtotal solutions = yes" : "Subtotal solutions = no");
  if (s.levels) {
    line("Levels solutions = yes");
    line("Levels STLV = yes");
  } else {
    line("Levels solutions = no");
  }
  line("Number multistep solutions = " + digits(s.nsol));
  for (int32_t i = 1; i <= s.nsol && i <= 3; ++i)
    line("Solution steps " + digits(i) + " = " + digits(s.mstsl[i - 1]));
  line("Number subintervals = " + digits(s.nsubin));
  line("Solution method = " + std::string(s.method.data(), static_cast<size_t>(s.method.len_trim())));
  line(s.autoacc ? "Automatic accuracy = yes" : "Automatic accuracy = no");
  line("Number complementarities = " + digits(s.numcp));
}

}  // namespace

void ZVCMF(RunFiles& f, EndOfRunFlags& g, const RunSummary& s, Arr<const int32_t> debg, Chr err) {
  Closing c{err, isfatal(err)};
  // 2. The Auxiliary files.
  if (g.AXSOPN) {
    c.close(g.AXSUN, "keep");
    g.AXSOPN = false;
  }
  if (g.AXTOPN) {
    c.close(g.AXTUN, "keep");
    g.AXTOPN = false;
  }
  // 3.-5. Coefficient work, RDT and Data Work files.
  if (f.CWKOPN) {
    c.close_direct(f.CWKUN, "delete");
    f.CWKOPN = false;
  }
  if (f.RDTOPN) {
    c.close(f.RDTUN, "delete");
    f.RDTOPN = false;
  }
  if (f.DWKOPN) {
    c.close_direct(f.DWKUN, "delete");
    f.DWKOPN = false;
  }
  // 6. Equations file.
  if (f.EQOPN) {
    // An existing Equations file is the user's: kept also when the run
    // failed before it could use it (its BCV file missing, say).
    if (f.USEEXS || f.EQOLD) {
      c.close(f.EQSUN, "keep");
    } else if (f.EQAVL) {
      if (debg.size() >= 9 && debg(9) != 0) {
        c.delete_and_say(f.EQSUN, "Deleted new Equations file");
      } else {
        c.report(f.EQSUN, "New Equations file is");
        c.close(f.EQSUN, "keep");
      }
    } else {
      if (!c.fatal) c.raise("E-EQS should be kept");
      c.delete_and_say(f.EQSUN, nullptr, " (Incomplete new Equations file has been deleted.)");
    }
    f.EQOPN = false;
  }
  // 7. BCV file.
  if (f.BCVOPN) {
    if (f.USEEXS) {
      c.close(f.BCVUN, "keep");
    } else if (g.BCVDON) {
      if (f.TMPBCV) {
        c.delete_and_say(f.BCVUN, "Deleted new Base Coefficient Values file");
      } else {
        c.report(f.BCVUN, "New Base Coefficient Values file is");
        c.close(f.BCVUN, "keep");
      }
    } else if (f.TMPBCV) {
      // The run's own scratch file, which the user did not name: gone
      // without a word, as its other work files are.
      c.close(f.BCVUN, "delete");
    } else {
      c.delete_and_say(f.BCVUN, nullptr, " (Incomplete new BCV file has been deleted.)");
    }
    f.BCVOPN = false;
  }
  // 8. Solution file.
  if (f.SLNOPN) {
    if (s.earlystop) {
      c.close(f.SLNUN, "delete");
      f.SLNOPN = false;
    } else if (g.SLNDON) {
      c.report(f.SLNUN, "Solution file is");
      // A failed run keeps the individual solutions it finished (SSL), but
      // they are not the simulation's results: said, as the file would
      // otherwise pass for a finished run's.
      if (c.fatal && !g.SLNCUM) {
        KQTOWE("t", 0, "x", "  (It holds only the individual solutions the run finished, not the results of");
        KQTOWE("t", 0, "x", "   the simulation, which the run did not reach.)");
      }
      c.report_line("Solution file", f.SLNUN);
      summary_lines(s, c);
      c.close(f.SLNUN, "keep");
      f.SLNOPN = false;
    } else if (c.fatal) {
      c.close(f.SLNUN, "delete");
      f.SLNOPN = false;
    } else {
      c.raise("E-SLN should be kept");
    }
  }
  // 9. Shock work, pivot work and element-name scratch files.
  if (f.SWKOPN) {
    c.close(f.SWKUN, "delete");
    f.SWKOPN = false;
  }
  if (f.PWKOPN) {
    c.close(f.PWKUN, "delete");
    f.PWKOPN = false;
  }
  if (g.ELSOPN) {
    c.close(g.ELSUN, "delete");
    g.ELSOPN = false;
  }
  // 10. XAC file.
  if (f.XACFLG) {
    if (g.XACDON) {
      c.report(f.SLXUN, "Extrapolation accuracy file is");
      c.report_line("XAC file", f.SLXUN);
      c.close(f.SLXUN, "keep");
    } else {
      if (!s.earlystop && !c.fatal && !g.XACNIL) c.raise("E-SLX should be kept");
      if (g.XACNIL) {
        c.delete_and_say(f.SLXUN, "Deleted Extrapolation accuracy file (no extrapolated results)");
      } else {
        c.close(f.SLXUN, "delete");
      }
    }
    f.XACFLG = false;
  }
  // 11. SLC file; then the CVL, UDC and AVC files when their writers did
  // not finish them (their writers close them once complete).
  if (f.SLCOPN) {
    if (g.SLCDON) {
      c.report(f.SLCUN, "SLC file is");
      c.report_line("SLC file", f.SLCUN);
      c.close(f.SLCUN, "keep");
    } else {
      c.close(f.SLCUN, "delete");
    }
    f.SLCOPN = false;
  }
  struct Extra {
    bool* open;
    bool done;
    int32_t unit;
  };
  for (const Extra& e : {Extra{&f.CVLOPN, g.CVLDON, f.SLCUN}, Extra{&f.UDCOPN, g.UDCDON, f.UDCUN},
                         Extra{&f.AVCOPN, g.AVCDON, f.AVCUN}}) {
    if (!*e.open) continue;
    c.close(e.unit, e.done ? "keep" : "delete");
    *e.open = false;
  }
  // The UDC file's temporary files (one per multi-step solution, read and
  // removed by its writer at the end) go with an unfinished UDC file,
  // unless debug option 161 keeps them.  Only those this run made: a file
  // of such a name that it did not make (a solution it never reached, a
  // run of one solution's .uc6 and .uc7, another run's) is not its own, and
  // one it reads or writes (an input, the log) never goes.
  if (f.UDCFLG && !g.UDCDON && !ZVDEBG::DEBG[161 - 1]) {
    FileName stem = f.UDCNAME;
    ErrText own;
    KQOMSF(stem, ".udc", own);
    if (!isfatal(own) && !stem.blank()) {
      for (int32_t p = 5; p <= 7; ++p) {
        const std::string t = stem.trimmed() + ".uc" + std::to_string(p);
        // One still open on its own unit is the temporary this run was
        // writing when it failed: it goes, cut short.
        const int32_t holder = unitio::unit_holding(t);
        const unitpool::Slot* slot = holder >= 0 ? unitpool::slot_of(holder) : nullptr;
        if (slot != nullptr && slot->inuse == 1 && eq(slot->desc, "UDCTUN")) {
          unitio::close(holder, true);
          continue;
        }
        // (The log is one the run made too.  With marks given up for want of
        // descriptors a file not marked may be the run's own.)
        if (!unitio::exists(t) || file_in_use(t)) continue;
        if (!unitio::made_by_this_run(t) && unitio::marks_all_kept()) continue;
        unitio::remove_file(t);
      }
    }
  }
  // The AAL file of automatic accuracy (closed between its lines) gets a
  // line for each accepted subinterval: empty, no subinterval was accepted
  // (the run failed, or modified equations made it one Euler step), and it
  // would look like a result.
  if (f.AALFLG && !f.AALNAME.blank()) {
    const std::string aal = f.AALNAME.trimmed();
    std::error_code ec;
    if (std::filesystem::is_regular_file(aal, ec) && std::filesystem::file_size(aal, ec) == 0 && !ec)
      unitio::remove_file(aal);
  }
  // 12. Display file.
  if (f.DSPOPN) {
    // (One still waiting to take an existing file's name goes: the
    // existing file stays as it was.)
    const std::string waits = deferred_file_name(f.DSPUN);
    if (waits.empty()) {
      c.report(f.DSPUN, "Display file is");
    } else {
      KQTOWE("t", 0, "x", " ");
      // (Said only of a file that is there: the run may have lost it some
      // other way, and the line must not say otherwise.)
      KQTOWE("t", 0, "x",
             unitio::exists(waits) ? " (No Display file was made: the existing file '" + waits + "' is as it was.)"
                                   : " (No Display file was made under the name '" + waits + "'.)");
    }
    c.close(f.DSPUN, "keep");
    f.DSPOPN = false;
  }
  // 13. Work files.
  struct Work {
    bool* open;
    int32_t unit;
  };
  for (const Work& w : {Work{&f.IWKOPN, f.IWKUN}, Work{&f.EWKOPN, f.EWKUN}, Work{&g.UWKOPN, f.UWUN},
                        Work{&f.E2KOPN, f.E2KUN}, Work{&g.SBTOPN, f.SBTUN}, Work{&f.PNOPN, f.PNSUN},
                        Work{&f.ENOPN, f.ENSUN}}) {
    if (!*w.open) continue;
    c.close(w.unit, "delete");
    *w.open = false;
  }
  // 14. Environment or LU file read for the closure.
  if (g.ENVOPN) {
    c.close(f.ENVUN, "keep");
    g.ENVOPN = false;
  }
  // 15. New LU file still being written.
  if (g.SAVELU) {
    if (c.fatal) {
      c.delete_and_say(g.LUUN, nullptr, " (Incomplete new LU file has been deleted.)");
      g.SAVELU = false;
    } else {
      c.raise("E-SAVELU should be false");
    }
  }
  // 16. Where the inputs came from.
  if (s.cmdfile) {
    if (!c.fatal) {
      KQTO1(R"(\n (Inputs have been taken from the Command file\b '%t'))", s.cmdname, 0, err);
    } else {
      KQTOWE("t", 0, "x", " ");
      KQTOWE("t", 0, "x", "Inputs have been taken from the Command file");
      KQTOWE("t", 0, "x", std::string(s.cmdname.data(), static_cast<size_t>(s.cmdname.len_trim())));
    }
  }
}

}  // namespace qm
