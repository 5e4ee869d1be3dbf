// The naming and opening of the program's own files at set-up.
#include "output/run_files.hpp"

#include <string>

#include "cmdfile/statement_lookup.hpp"
#include "data/display_name_check.hpp"
#include "files/ask_file_names.hpp"
#include "files/creation_info.hpp"
#include "files/direct_files.hpp"
#include "files/file_names.hpp"
#include "files/open_sequential.hpp"
#include "files/temp_names.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/answer_checks.hpp"
#include "runctl/clock.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/input_files.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"
#include "runctl/run_control.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm::setup {

namespace {

constexpr const char* kWho = "ZVONDF";

// Opens full as a new sequential file of the kind (the file layer
// refuses a name that is a file the run reads).  ok false: not opened
// (explained).
void open_new(int32_t unit, CChr full, CChr kind, bool& ok, Chr err) {
  OPFLPN(unit, full, "new", kind, ok, err);
}

// The same for a direct-access file of MMRDR 4-byte words a record.
void open_new_direct(int32_t unit, CChr full, int32_t words, bool& ok, Chr err) {
  OPDPFN(unit, full, "new", "unformatted", 0, 0, words, ok, err);
}

// A statement's file name cleaned: "<cmf>" replaced by the root, enclosing
// quotes and a trailing copy of the suffix removed.
void clean_name(FileStep& s, Chr name, CChr suffix, Chr err) {
  KQREPS("cmf", !s.f.CMROOT.blank(), s.f.CMROOT, name, err);
  if (failed(err, kWho)) return;
  KQOMSF(name, suffix, err);
  if (failed(err, kWho)) return;
}

// The two messages of a missing file name.
void name_missing(CChr what, CChr statement, CChr also, CChr alsoarg, Chr err) {
  KQTOG("t", 0, what, R"(\n (Put a statement of the form)", statement, " in your Command file.)",
        " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (isfatal(err)) return;
  KQTO2(R"((Alternatively, change Command file name suffix to ".CMF".)", also, alsoarg, " ", 0, 0,
        err);
}

void solution_name_missing(Chr err) {
  name_missing(R"(\n \%\% Solution file name has not been specified.)", R"(\n  "solution file = <file_name> ;"\n%s)",
               R"(\n Then Solution file will be given same name as %s.)", "Command file", err);
  if (failed(err, kWho)) return;
  error_return("E-Solution file name not specified", kWho, err);
}

void display_name_missing(Chr err) {
  name_missing(R"(\n \%\% Display file name has not been specified.)", R"(\n  "display file = <file_name> ;"\n%s)",
               R"(\n Then Display file will be given same root name as %s.)", "the Command file", err);
  if (failed(err, kWho)) return;
  error_return("E-Display file name not specified", kWho, err);
}

// The UDC file's temporary files, one for each multi-step solution
// (".uc5" to ".uc7" after the UDC file's root), are made only after their
// solutions and read back at the run's end.  A name that is a file the run
// reads or has open (an input, the Command file, the log) is refused now,
// as the run's other files are when opened, not after the simulation; and
// each is noted as a planned output, so that no file the run opens later
// (the Display file, a data file, an xfile) takes it either.
void udc_temporaries(FileStep& s, Chr err) {
  FileName stem = s.f.UDCNAME;
  KQOMSF(stem, ".udc", err);
  if (failed(err, kWho)) return;
  for (int32_t p = 1; p <= s.m.NSOL; ++p) {
    const std::string name = stem.trimmed() + ".uc" + std::to_string(p + 4);
    if (refuse_new_file(name, err)) {
      if (!isfatal(err)) error_return("E-Could not open temporary UDC file", kWho, err);
      return;
    }
    if (failed(err, kWho)) return;
    note_planned_output(name, "a temporary file of the UDC file of this run",
                        "The run makes it after a solution, to read at its end.");
  }
}

}  // namespace

void command_file_root(Chr root, Chr err) {
  root.blank_out();
  bool cmf = false;
  KQCMDF(cmf, err);
  if (failed(err, kWho)) return;
  if (!cmf) return;
  const CChr name = KQBAS1::CMDFIL;
  const int32_t l = name.len_trim();
  if (l <= 4) return;
  bool same = false;
  ICCHEQ(name.sub(l - 3, l), ".cmf", same, err);
  if (failed(err, kWho)) return;
  if (!same) return;
  if (l - 4 > root.len()) {
    internal_error("E-CMROOT not long enough", kWho, err);
    return;
  }
  root.assign(name.sub(1, l - 4));
}

void entry_step(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  struct UnitWord {
    int32_t* unit;
    const char* desc;
  };
  const UnitWord words[] = {
      {&f.EQSUN, "EQSUN"}, {&f.DSPUN, "DSPUN"}, {&f.BCVUN, "BCVUN"},   {&f.CWKUN, "CWKUN"},
      {&f.SWKUN, "SWKUN"}, {&f.PWKUN, "PWKUN"}, {&f.SLNUN, "SLNUN"},   {&f.DWKUN, "DWKUN"},
      {&f.IWKUN, "IWKUN"}, {&f.SLXUN, "SLXUN"}, {&f.EWKUN, "EWKUN"},   {&f.UWUN, "UWUN"},
      {&f.ENVUN, "ENVUN"}, {&f.SHUN, "SHUN"},   {&f.UXUN[0], "UXUN1"}, {&f.UXUN[1], "UXUN2"},
      {&f.UXUN[2], "UXUN3"}, {&f.UXUN[3], "UXUN4"}, {&f.RDTUN, "RDTUN"}, {&f.E2KUN, "E2KUN"},
      {&f.PNSUN, "PNSUN"}, {&f.ENSUN, "ENSUN"}, {&f.SBTUN, "SBTUN"},
  };
  for (const UnitWord& w : words) {
    Text<6> d = w.desc;
    KQUNI2("new", *w.unit, d, err);
    if (failed(err, kWho)) return;
  }
  KQBNF1("mmrli", f.MMRLI, err);
  if (failed(err, kWho)) return;
  KQBNF1("mmrlr", f.MMRLR, err);
  if (failed(err, kWho)) return;
  KQBNF1("mmrlch", f.MMRLCH, err);
  if (failed(err, kWho)) return;
  KQBNF1("mmrdr", f.MMRDR, err);
  if (failed(err, kWho)) return;
  f.NFILES = 0;
  struct Sfx {
    const char* code;
    Text<4>* into;
  };
  Suffixes& x = s.sfx;
  for (const Sfx& c : {Sfx{"eq", &x.eq}, Sfx{"bcv", &x.bcv}, Sfx{"sln", &x.sln}, Sfx{"xac", &x.xac},
                       Sfx{"cwk", &x.cwk}, Sfx{"ewk", &x.ewk}, Sfx{"uwk", &x.uwk},
                       Sfx{"swk", &x.swk}, Sfx{"pwk", &x.pwk}, Sfx{"dwk", &x.dwk},
                       Sfx{"iwk", &x.iwk}}) {
    int32_t l = 0;
    KQSUF(c.code, *c.into, l, err);
    if (failed(err, kWho)) return;
  }
  command_file_root(f.CMROOT, err);
  if (isfatal(err)) return;
  f.EQNAME.blank_out();
  f.DSPNAME.blank_out();
  f.SLNNAME.blank_out();
  f.EQNLEN = f.DSPNLEN = f.SLNNLEN = 1;
  f.USEEXS = false;
  f.EQOLD = false;
  f.DOEQ = s.in.DOEQ;
  f.WREQ = s.in.WREQ;
}

void solution_file(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  bool ok = false;
  FileName stem;
  if (!s.cmf) {
    KQTO1(R"(\n Solution file\n%s)", " -------------", 0, err);
    if (failed(err, kWho)) return;
    OPAPPS(f.SLNUN, "new", "unformatted", s.sfx.sln, f.SLNNAME, ok, err);
    if (failed(err, kWho)) return;
    const int32_t l = f.SLNNAME.len_trim();
    if (ok) stem = f.SLNNAME.sub(1, l > 4 ? l - 4 : 0);
  } else {
    bool found = false;
    int32_t ival = 0;
    float rval = 0.0f;
    s.st.value("solution file", "c", 4, found, stem, ival, rval, err);
    if (failed(err, kWho)) return;
    if (found) {
      clean_name(s, stem, s.sfx.sln, err);
      if (isfatal(err)) return;
    } else if (!f.CMROOT.blank()) {
      stem = f.CMROOT;
    } else {
      return solution_name_missing(err);
    }
    suffixed_name(stem, s.sfx.sln, f.SLNNAME, err);
    if (failed(err, kWho)) return;
    open_new(f.SLNUN, f.SLNNAME, "unformatted", ok, err);
    if (failed(err, kWho)) return;
    if (ok) {
      KQIEFN(0, f.SLNUN, "Solution file is", err);
      if (failed(err, kWho)) return;
    }
  }
  if (!ok) {
    error_return("E-Unable to open Solution file", kWho, err);
    return;
  }
  f.SLNOPN = true;
  f.SLNNLEN = std::max(f.SLNNAME.len_trim(), 1);
  f.SLNROOT = stem;
  solution_first_records(s, err);
}

void coefficient_files(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  const bool sim = s.in.DOSIM;
  f.SLCFLG = sim;
  if (s.cmf && sim) {
    s.st.yes_no("slc file", f.SLCFLG, "Will produce SLC file", "Will not produce SLC file", err);
    if (failed(err, kWho)) return;
  }
  f.UDCFLG = f.AVCFLG = false;
  if (s.cmf && sim) {
    s.st.yes_no("udc file", f.UDCFLG, "Will produce UDC file", "Will not produce UDC file", err);
    if (failed(err, kWho)) return;
    s.st.yes_no("avc file", f.AVCFLG, "Will produce AVC file", "Will not produce AVC file", err);
    if (failed(err, kWho)) return;
  }
  // A run from existing Equations and BCV files reads no data, so it
  // writes no SLC file whatever is asked, and the AVC file (the average of
  // the SLC and UDC files) cannot be made: refused here, not after the
  // simulation.
  if (f.AVCFLG && !(f.SLCFLG && f.UDCFLG && !f.USEEXS)) {
    KQTO1(R"(\n \%\% Can only write AVC file if producing both %t.\n)", "SLC and UDC files", 0,
          err);
    if (failed(err, kWho)) return;
    if (f.USEEXS) {
      KQTO(R"( (A run starting from existing Equations and BCV files produces no SLC file.)\n)", err);
      if (failed(err, kWho)) return;
    }
    error_return("E-AVC/SLC/UDC problem", kWho, err);
    return;
  }
  if (s.cmf) {
    bool found = false;
    int32_t ival = 0;
    float rval = 0.0f;
    Text<kFileNameLen> w;
    s.st.value("CVL file", "c", 4, found, w, ival, rval, err);
    if (failed(err, kWho)) return;
    if (found) {
      f.CVLFLG = true;
      bool isyes = false;
      ICCHEQ(w.sub(1, 3), "yes", isyes, err);
      if (failed(err, kWho)) return;
      f.CVLNAME = isyes && w.len_trim() == 3 ? CChr("<cmf>") : CChr(w);
    }
    if (f.CVLFLG && sim) {
      KQTO1(R"(\n Ignoring request to write CVL file since %t.\n)", "are doing simulation", 0, err);
      if (failed(err, kWho)) return;
      f.CVLFLG = false;
    }
  }
  if (f.SLCFLG && f.CVLFLG) {
    internal_error("E-DOSLC/WRCVL problem", kWho, err);
    return;
  }
  if (f.SLCFLG || f.CVLFLG) {
    const char* kind = f.SLCFLG ? "slc" : "cvl";
    const char* upper = f.SLCFLG ? "SLC" : "CVL";
    if (s.cmf) {
      s.st.yes_no(std::string(kind) + " system_coefficients", f.SYSCOF,
                  std::string("Will write system-initiated coefficients to ") + upper + " file",
                  std::string("Will not write system-initiated coefficients to ") + upper +
                      " file",
                  err);
      if (failed(err, kWho)) return;
    }
    Text<6> d = f.SLCFLG ? "SLCUN" : "CVLUN";
    KQUNI2("new", f.SLCUN, d, err);
    if (failed(err, kWho)) return;
  }
  bool ok = false;
  if (f.CVLFLG) {
    KQTO(R"(\n (Will write CVL file))", err);
    if (failed(err, kWho)) return;
    clean_name(s, f.CVLNAME, ".cvl", err);
    if (isfatal(err)) return;
    suffixed_name(f.CVLNAME, ".cvl", f.CVLNAME, err);
    if (failed(err, kWho)) return;
    open_new(f.SLCUN, f.CVLNAME, "header", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to open CVL file", kWho, err);
      return;
    }
    f.CVLOPN = true;
    if (!s.stamped) {
      KQTDC(s.stamp, err);
      if (failed(err, kWho)) return;
      s.stamped = true;
    }
    WRTMDT(f.SLCUN, "unformatted", s.stamp, "XXTD", "when CVL file created", err);
    if (failed(err, kWho)) return;
  }
  if (f.SLCFLG) {
    suffixed_name(f.SLNROOT, ".slc", f.SLCNAME, err);
    if (failed(err, kWho)) return;
    open_new(f.SLCUN, f.SLCNAME, "header", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to open SLC file", kWho, err);
      return;
    }
    f.SLCOPN = true;
  }
  if (f.SLCFLG || f.CVLFLG) {
    WRCREF(f.SLCUN, s.in.IDLINE, "header", err);
    if (failed(err, kWho)) return;
  }
  struct Extra {
    bool want;
    int32_t* unit;
    const char* desc;
    const char* suffix;
    FileName* name;
    bool* open;
    const char* code;
  };
  for (const Extra& e : {Extra{f.UDCFLG, &f.UDCUN, "UDCUN", ".udc", &f.UDCNAME, &f.UDCOPN,
                               "E-Unable to open UDC file"},
                         Extra{f.AVCFLG, &f.AVCUN, "AVCUN", ".avc", &f.AVCNAME, &f.AVCOPN,
                               "E-Unable to open AVC file"}}) {
    if (!e.want) continue;
    Text<6> d = e.desc;
    KQUNI2("new", *e.unit, d, err);
    if (failed(err, kWho)) return;
    suffixed_name(f.SLNROOT, e.suffix, *e.name, err);
    if (failed(err, kWho)) return;
    open_new(*e.unit, *e.name, "header", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return(e.code, kWho, err);
      return;
    }
    *e.open = true;
    WRCREF(*e.unit, s.in.IDLINE, "header", err);
    if (failed(err, kWho)) return;
  }
  if (f.UDCFLG) {
    udc_temporaries(s, err);
    if (isfatal(err)) return;
  }
  opening_records_group(s, err);
}

void xac_and_work_files(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  if (!s.in.DOSIM) return;
  suffixed_name(f.SLNROOT, s.sfx.ewk, f.EWKNAME, err);
  if (failed(err, kWho)) return;
  suffixed_name(f.SLNROOT, s.sfx.uwk, f.UWKNAME, err);
  if (failed(err, kWho)) return;
  f.XACFLG = false;
  const bool dbg1 = s.in.NDEBG >= 1 && s.in.DEBG(1) != 0;
  if (dbg1 || s.m.EXTRAP) {
    Text<1> ans = "n";
    if (!s.cmf) {
      KQTO(R"(\n Do you want an Extrapolation Accuracy file?  [y/N]  )", err);
      if (failed(err, kWho)) return;
      ANSCK(ans, "yn ", err);
      if (failed(err, kWho)) return;
    } else {
      bool found = false;
      s.st.choice("extrapolation accuracy file", 5, "yn", found, ans, err);
      if (failed(err, kWho)) return;
    }
    if (ans.first() == 'y') {
      suffixed_name(f.SLNROOT, s.sfx.xac, f.XACNAME, err);
      if (failed(err, kWho)) return;
      bool ok = false;
      open_new(f.SLXUN, f.XACNAME, "formatted", ok, err);
      if (failed(err, kWho)) return;
      if (!ok) {
        if (s.cmf) {
          error_return("E-Could not open XAC file", kWho, err);
          return;
        }
        KQTO(" (Not creating an Extrapolation Accuracy file)", err);
        if (failed(err, kWho)) return;
      } else {
        f.XACFLG = true;
        xac_heading(s, err);
        if (isfatal(err)) return;
        KQIEFN(0, f.SLXUN, "Extrapolation Accuracy file is", err);
        if (failed(err, kWho)) return;
      }
    }
  }
  // The shock and pivot work files, without the report of opened files.
  bool ok = false;
  KQSEFO(false);
  const TemporaryNameLock temporaries;
  suffixed_name(f.SLNROOT, s.sfx.swk, f.SWKNAME, err);
  if (failed(err, kWho)) return;
  pass_over_existing(s.sfx.swk, f.SWKNAME, err);
  if (failed(err, kWho)) return;
  open_new(f.SWKUN, f.SWKNAME, "unformatted", ok, err);
  if (failed(err, kWho)) return;
  if (!ok) {
    error_return("E-Unable to open SWK file", kWho, err);
    return;
  }
  f.SWKOPN = true;
  KQSEFO(false);
  suffixed_name(f.SLNROOT, s.sfx.pwk, f.PWKNAME, err);
  if (failed(err, kWho)) return;
  pass_over_existing(s.sfx.pwk, f.PWKNAME, err);
  if (failed(err, kWho)) return;
  open_new(f.PWKUN, f.PWKNAME, "unformatted", ok, err);
  if (failed(err, kWho)) return;
  if (!ok) {
    error_return("E-Unable to open PWK file", kWho, err);
    return;
  }
  f.PWKOPN = true;
  KQSEFO(true);
}

void names_given(const FileStep& s, Chr err) {
  if (!s.cmf || !s.f.CMROOT.blank()) return;
  // (Looked at and given back untaken: what is wrong in the statement is
  // said where it is taken.)
  const auto named = [&](const char* keys) {
    int32_t num = 0;
    ErrText own;
    CMGNCK(keys, num, s.st.MMCMCH, s.st.CMCH, s.st.MMCM, s.st.CMST, s.st.CMEN, s.st.NCM, own);
    if (num > 0 && s.st.CMST(num) < 0) s.st.CMST(num) = -s.st.CMST(num);
    return num > 0;
  };
  if (s.in.DOSIM && !named("solution file")) return solution_name_missing(err);
  // (A run from existing Equations and BCV files makes no Display file.)
  if (s.in.DODSP && !named("use equations file") && !named("display file")) return display_name_missing(err);
}

void display_file(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  if (!s.in.DODSP || f.USEEXS) return;
  bool ok = false;
  int32_t reclused = 0;
  if (!s.cmf) {
    KQTO1(R"( Name of the Display file \n%s)", " ------------------------", 0, err);
    if (failed(err, kWho)) return;
    // The data files, the closure's file and a file of shocks are named at
    // prompts after this one: an existing file of this name stays as it is
    // (it may be one of them) till they are all known (ZVNTDS, then
    // place_waiting_display_file), the Display file written beside it.
    int32_t l = 0;
    OPSFL(f.DSPUN, false, " ", "nwd", "formatted", false, " ", false, " ", s.in.DSPWID, reclused,
          f.DSPNAME, l, false, ok, err);
    if (failed(err, kWho)) return;
    // From now on no file is read from the waiting name nor made under it
    // (a new data file named so deleted the existing file at once).
    if (const std::string waits = deferred_file_name(f.DSPUN); ok && !waits.empty()) {
      note_planned_output(waits, "the name of the Display file of this run",
                          "The Display file takes this name once the closure and the shocks are set.");
    }
  } else {
    bool found = false;
    int32_t ival = 0;
    float rval = 0.0f;
    s.st.value("display file", "c", 4, found, f.DSPNAME, ival, rval, err);
    if (failed(err, kWho)) return;
    if (found) {
      // The name is taken whole: "<cmf>" replaced, quotes removed, no suffix.
      KQREPS("cmf", !f.CMROOT.blank(), f.CMROOT, f.DSPNAME, err);
      if (failed(err, kWho)) return;
      KQOMQ(f.DSPNAME, err);
      if (failed(err, kWho)) return;
    } else if (!f.CMROOT.blank()) {
      suffixed_name(f.CMROOT, ".dis", f.DSPNAME, err);
      if (failed(err, kWho)) return;
    } else {
      return display_name_missing(err);
    }
    // A data file the run reads stops the run as the Display-file check
    // after the binding would; the file layer refuses any other input.
    if (const RUNINP::Input* in = input_file_at(f.DSPNAME.trimmed());
        in != nullptr && !in->logical.empty()) {
      display_file_clash("original", in->logical, f.DSPNAME.sub(1, f.DSPNAME.len_trim()), kWho,
                         err);
      return;
    }
    OPSFPN(f.DSPUN, f.DSPNAME, "new", "formatted", s.in.DSPWID, reclused, ok, err);
    if (failed(err, kWho)) return;
    if (ok) {
      KQIEFN(0, f.DSPUN, "Display file is", err);
      if (failed(err, kWho)) return;
    }
  }
  if (!ok) {
    error_return("E-Display file not opened", kWho, err);
    return;
  }
  f.DSPOPN = true;
  f.DSPNLEN = std::max(f.DSPNAME.len_trim(), 1);
  const std::string waits = deferred_file_name(f.DSPUN);
  if (waits.empty()) {
    KQIEFN(f.DSPUN, f.DSPUN, "This Display file is", err);
  } else {
    name_comment_line(f.DSPUN, waits, "This Display file is", err);
  }
  if (failed(err, kWho)) return;
  WRCREF(f.DSPUN, s.in.IDLINE, "print", err);
  if (failed(err, kWho)) return;
  KQUNIT("w" + std::to_string(s.in.DSPWID), f.DSPUN, err);
  if (failed(err, kWho)) return;
  // (A Display file waiting beside an existing file goes into the report
  // file when it takes its name.)
  if (waits.empty()) {
    KQFNRP("display file", f.DSPUN, err);
    if (failed(err, kWho)) return;
  }
  ++f.NFILES;
}

void other_work_files(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  const bool sim = s.in.DOSIM;
  bool ok = false;
  // (Temporary names, for the CWK, RDT and E2K files, are chosen and their
  // files made with no other run choosing meanwhile.)
  const TemporaryNameLock temporaries;
  KQSEFO(false);
  if (s.in.CWKFLG) {
    if (sim) {
      suffixed_name(f.SLNROOT, s.sfx.cwk, f.CWKNAME, err);
      if (failed(err, kWho)) return;
      pass_over_existing(s.sfx.cwk, f.CWKNAME, err);
      if (failed(err, kWho)) return;
    } else {
      KQTMPN(s.sfx.cwk, f.CWKNAME, err);
      if (failed(err, kWho)) return;
    }
    open_new_direct(f.CWKUN, f.CWKNAME, f.MMRDR, ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to open CWK file", kWho, err);
      return;
    }
    f.CWKOPN = true;
  }
  if (sim) {
    suffixed_name(f.SLNROOT, ".rdt", f.RDTNAME, err);
    if (failed(err, kWho)) return;
    pass_over_existing(".rdt", f.RDTNAME, err);
    if (failed(err, kWho)) return;
  } else {
    KQTMPN(".rdt", f.RDTNAME, err);
    if (failed(err, kWho)) return;
  }
  open_new(f.RDTUN, f.RDTNAME, "header", ok, err);
  if (failed(err, kWho)) return;
  if (!ok) {
    error_return("E-Unable to open RDT file", kWho, err);
    return;
  }
  f.RDTOPN = true;
  if (sim && (eq(s.m.METHOD, "gragg") || eq(s.m.METHOD, "midpt"))) {
    suffixed_name(f.SLNROOT, s.sfx.dwk, f.DWKNAME, err);
    if (failed(err, kWho)) return;
    pass_over_existing(s.sfx.dwk, f.DWKNAME, err);
    if (failed(err, kWho)) return;
    open_new_direct(f.DWKUN, f.DWKNAME, f.MMRDR, ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to open DWK file", kWho, err);
      return;
    }
    f.DWKOPN = true;
  }
  if (sim && (s.m.NSUBIN > 1 || s.acc.AUTACC)) {
    suffixed_name(f.SLNROOT, s.sfx.iwk, f.IWKNAME, err);
    if (failed(err, kWho)) return;
    pass_over_existing(s.sfx.iwk, f.IWKNAME, err);
    if (failed(err, kWho)) return;
    open_new(f.IWKUN, f.IWKNAME, "header", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to open IWK file", kWho, err);
      return;
    }
    f.IWKOPN = true;
  }
  const bool dbg74 = s.in.NDEBG >= 74 && s.in.DEBG(74) != 0;
  if (sim && f.DOEQ && (s.in.EWKFLG || (s.acc.AUTACC && !dbg74))) {
    pass_over_existing(s.sfx.ewk, f.EWKNAME, err);
    if (failed(err, kWho)) return;
    open_new(f.EWKUN, f.EWKNAME, "unformatted", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      internal_error("E-EWK file not opened", kWho, err);
      return;
    }
    f.EWKOPN = true;
  }
  if (f.DOEQ && s.in.E2KFLG) {
    // The spill file is scratch: beside the Command file unless a file of
    // that name is there already (the user's, or one a killed run left:
    // never replaced), else under a temporary name.
    if (!f.CMROOT.blank()) {
      suffixed_name(f.CMROOT, ".e2k", f.E2KNAME, err);
      if (failed(err, kWho)) return;
      pass_over_existing(".e2k", f.E2KNAME, err);
    } else {
      KQTMPN(".e2k", f.E2KNAME, err);
    }
    if (failed(err, kWho)) return;
    open_new(f.E2KUN, f.E2KNAME, "unformatted", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      internal_error("E-E2K file not opened", kWho, err);
      return;
    }
    f.E2KOPN = true;
  }
  KQSEFO(true);
}

void subtotal_and_aal_files(FileStep& s, Chr err) {
  RunFiles& f = s.f;
  if (!s.in.DOSIM) return;
  bool ok = false;
  if (s.in.NSUBTO > 0 && (s.m.NSUBIN > 1 || s.acc.AUTACC)) {
    const TemporaryNameLock temporaries;
    suffixed_name(f.SLNROOT, ".pn0", f.PNNAME, err);
    if (failed(err, kWho)) return;
    pass_over_existing(".pn0", f.PNNAME, err);
    if (failed(err, kWho)) return;
    open_new(f.PNSUN, f.PNNAME, "unformatted", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to open PN work file", kWho, err);
      return;
    }
    f.PNOPN = true;
    suffixed_name(f.SLNROOT, ".en0", f.ENNAME, err);
    if (failed(err, kWho)) return;
    pass_over_existing(".en0", f.ENNAME, err);
    if (failed(err, kWho)) return;
    open_new(f.ENSUN, f.ENNAME, "unformatted", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      error_return("E-Unable to open EN work file", kWho, err);
      return;
    }
    f.ENOPN = true;
  }
  if (s.acc.AUTACC) {
    FileName stem = f.SLNNAME;
    KQOMSF(stem, ".sl4", err);
    if (failed(err, kWho)) return;
    suffixed_name(stem, ".aal", f.AALNAME, err);
    if (failed(err, kWho)) return;
    int32_t u = 0;
    KQUNIT("new", u, err);
    if (failed(err, kWho)) return;
    open_new(u, f.AALNAME, "formatted", ok, err);
    if (failed(err, kWho)) return;
    if (!ok) {
      KQUNIT("end", u, err);
      error_return("E-Could not open AAL file", kWho, err);
      return;
    }
    CLSEQ(u, "keep", err);
    if (failed(err, kWho)) return;
    KQUNIT("end", u, err);
    if (failed(err, kWho)) return;
    // Held closed between its lines: no later new file of the run may take
    // its name (the REPORT file, an xfile, the updated data).
    note_kept_output(f.AALNAME.trimmed(), "the AAL file of this run");
    f.AALFLG = true;
  }
}

}  // namespace qm::setup
