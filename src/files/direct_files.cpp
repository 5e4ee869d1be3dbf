// Opening direct-access files.
#include "files/direct_files.hpp"

#include <cerrno>
#include <limits>
#include <string>

#include "files/file_names.hpp"
#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {
namespace {

bool same_word(CChr word, CChr table_word, Chr err) {
  bool same = false;
  ICCEQ2(word, table_word, same, err);
  return same;
}

// status: 1 old, 2 new, 0 neither; form: 1 formatted, 2 unformatted, 0 neither.
void map_words(CChr status, CChr form, int& s, int& f, Chr err) {
  s = same_word(status, "old", err) ? 1 : same_word(status, "new", err) ? 2 : 0;
  f = same_word(form, "formatted", err) ? 1 : same_word(form, "unformatted", err) ? 2 : 0;
}

}  // namespace

void OPDPFN(int32_t unit, CChr name, CChr status, CChr form, int32_t chars, int32_t ints,
            int32_t reals, bool& ok, Chr err) {
  ok = false;
  int s = 0, f = 0;
  map_words(status, form, s, f, err);
  if (failed(err, "OPDPFN")) return;
  if (s == 0 || f == 0) {
    error_return("E-UNEXPECTED STATUS OR TYPE", "OPDPFN", err);
    return;
  }
  OPDIR(unit, name, status, f == 1 ? "formatted" : "unformatted", chars, ints, reals, ok, err);
  if (failed(err, "OPDPFN")) return;
  if (!ok) {
    if (KQOPNM::OPFAIL == 4) return;  // an input of the run, refused and explained
    KQTO1(R"(\n **UNABLE TO OPEN FILE \b'%t'.)", name, 0, err);
    if (failed(err, "OPDPFN")) return;
    KQTO2(R"(\n This may be because this file does not exist, or)",
          R"(\n  because this is not a legal file name, or\n%s)", "   for one of several other reasons.",
          " ", 0, 0, err);
    if (failed(err, "OPDPFN")) return;
    return;
  }
  bool echo = false;
  KQEFO(echo, err);
  if (failed(err, "OPDPFN")) return;
  if (!echo) return;
  KQIEFN(0, unit, s == 2 ? "Opened new file" : "Opened existing file", err);
  if (failed(err, "OPDPFN")) return;
}

void OPDIR(int32_t unit, CChr name, CChr status, CChr form, int32_t chars, int32_t ints,
           int32_t reals, bool& ok, Chr err) {
  ok = false;
  KQOPNM::OPFAIL = 0;
  int s = 0, f = 0;
  map_words(status, form, s, f, err);
  if (failed(err, "OPDIR")) return;
  if (s == 0 || f == 0) {
    error_return("E-Unexpected STATUS or FORM", "OPDIR", err);
    return;
  }
  // The record length in 64 bits; one that is no positive 4-byte length
  // fails the open as an invalid argument.
  const int64_t wide = f == 1 ? int64_t{chars} : int64_t{chars} + 4 * (int64_t{ints} + reals);
  const int32_t recl =
      wide > 0 && wide <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(wide) : 0;
  const int32_t l = NLFNAM(name, name.len(), err);
  if (failed(err, "OPDIR")) return;
  const std::string nm = name.sub(1, l).str();

  int32_t st = ENOENT;  // a blank name names no file
  if (l > 0 && recl == 0) st = EINVAL;
  if (l > 0 && recl > 0) {
    if (s == 1) {
      if (refuse_pipe(nm, err)) return;
      st = unitio::open(unit, nm, unitio::Access::readwrite, unitio::Form::direct, recl);
      if (st == EACCES || st == EROFS)  // a file that may only be read
        st = unitio::open(unit, nm, unitio::Access::read, unitio::Form::direct, recl);
    } else {
      if (refuse_new_file(nm, err)) return;
      if (unitio::open(unit, nm, unitio::Access::read, unitio::Form::direct, recl) == 0) {
        unitio::close(unit, true);  // a failure here shows in the new open
        KQTO1(R"(\n  (Existing file \b'%s'\b has been deleted.))", nm, 0, err);
        if (failed(err, "OPDIR")) return;
      }
      // A free name is made afresh only: a file under it now is one another
      // run made in the moment, not to be truncated and shared.
      const bool free = !name_taken(nm);
      st = unitio::open(unit, nm, free ? unitio::Access::create_excl : unitio::Access::create, unitio::Form::direct,
                        recl);
      if (st == EEXIST && free) return made_by_another(nm, err);
    }
  }
  if (st == 0) {
    ok = true;
    return;
  }
  OPNOFH(nm, l, st, err);
  if (failed(err, "OPDIR")) return;
  KQTO1("     (IOSTAT value is %i.)", " ", st, err);
  if (failed(err, "OPDIR")) return;
}

}  // namespace qm
