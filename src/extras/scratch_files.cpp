#include "extras/scratch_files.hpp"

#include <cerrno>
#include <string>

#include "extras/extra_words.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files/temp_names.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/close_sequential.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/startup.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// The name derived from the Command file's name, or blank when that name
// gives none.
void derived_name(CChr suffix, Chr name, Chr err) {
  name.blank_out();
  const CChr cmf = KQBAS1::CMDFIL;
  const int32_t n = NLFNAM(cmf, cmf.len(), err);
  if (failed(err, "ZVPEBG")) return;
  if (n <= 4) return;
  bool cmfend = false;
  ICCHEQ(cmf.sub(n - 3, n), ".cmf", cmfend, err);
  if (failed(err, "ZVPEBG")) return;
  if (!cmfend) return;
  const std::string full = cmf.sub(1, n - 4).str() + suffix.str();
  if (static_cast<int32_t>(full.size()) > name.len()) return;
  name.assign(full);
}

// Creates a new file of the codeword's suffix on unit (binary or text),
// exclusively, under the first name that no file has; opened tells whether
// it worked (a failure has been explained).
void open_new(int32_t unit, CChr codeword, bool binary, bool& opened, Chr err) {
  opened = false;
  Text<8> suffix;
  int32_t suflen = 0;
  KQSUF(codeword, suffix, suflen, err);
  if (failed(err, "ZVPEBG")) return;
  const CChr suf = suffix.sub(1, suflen);
  Text<512> name;
  derived_name(suf, name, err);
  if (isfatal(err)) return;
  // A taken name is passed over (said: a file a killed run left is found
  // so); a name taken between the test and the creation is passed over as
  // well.
  const TemporaryNameLock temporaries;
  if (name.blank()) {
    KQTMPN(suf, name, err);
  } else {
    pass_over_existing(suf, name, err);
  }
  if (failed(err, "ZVPEBG")) return;
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (attempt > 0) {
      KQTMPN(suf, name, err);
      if (failed(err, "ZVPEBG")) return;
    }
    const std::string nm = name.trimmed();
    const int32_t st = binary ? records::open(unit, nm, unitio::Access::create_excl)
                              : unitio::open(unit, nm, unitio::Access::create_excl,
                                             unitio::Form::formatted);
    if (st == 0) {
      opened = true;
      return;
    }
    if (st == EEXIST) continue;
    KQTO1(R"(\n **UNABLE TO OPEN NEW FILE \b'%t'.)", name, 0, err);
    if (failed(err, "ZVPEBG")) return;
    KQTO1("     (IOSTAT value is %i.)", " ", st, err);
    if (failed(err, "ZVPEBG")) return;
    KQTIOS(st);
    return;
  }
}

}  // namespace

void ZVPEBG(int32_t& exsun, bool& exsopn, int32_t infun, bool& infopn, Chr err) {
  KQUNIT("new", exsun, err);
  if (failed(err, "ZVPEBG")) return;
  open_new(exsun, "exs", true, exsopn, err);
  if (isfatal(err)) return;
  if (!exsopn) {
    KQUNIT("end", exsun, err);
    if (failed(err, "ZVPEBG")) return;
    error_return("E-Unable to open EXS file", "ZVPEBG", err);
    return;
  }
  open_new(infun, "inx", false, infopn, err);
  if (isfatal(err)) return;
  if (!infopn) {
    error_return("E-Unable to open INF file", "ZVPEBG", err);
    return;
  }
  ZPXCOM::SEMCHK = true;
  ZPXCOM::PASSOK = true;
}

void ZVPEND(int32_t exsun, int32_t hasxtr, int32_t infun, bool& infopn, Chr err) {
  CLSEQ(infun, "delete", err);
  if (failed(err, "ZVPEND")) return;
  infopn = false;
  int32_t u = infun;
  KQUNIT("end", u, err);
  if (failed(err, "ZVPEND")) return;
  if (!ZPXCOM::PASSOK) {
    KQTO1(R"(\n \%\% Stopping because errors have been found in\n%s)",
          R"(  the "extra" ZEPLA-like statements on the Command file.)", 0, err);
    if (failed(err, "ZVPEND")) return;
    error_return(R"(E-Errors found in "extra" statements on Command file)", "ZVPEND", err);
    return;
  }
  if (hasxtr == 0) return;
  const int32_t st = records::write(exsun, "    dn", 6);
  if (st > 0) {
    KQWERR(exsun, st, err);
    PERETM("ZVPEND", err);
    return;
  }
  KQREW(exsun, err);
  if (failed(err, "ZVPEND")) return;
}

}  // namespace qm
