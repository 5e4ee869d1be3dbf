#include "files/temp_names.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "files/open_sequential.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"
#include "runctl/words.hpp"

namespace qm {

namespace {

// The run's hold of the folder's lock: its depth and the folder's descriptor.
int g_lock_depth = 0;
int g_lock_fd = -1;
bool g_lock_given_up = false;  // (waited for once in vain: not again)

}  // namespace

TemporaryNameLock::TemporaryNameLock() {
  if (g_lock_depth++ > 0 || g_lock_given_up) return;
  g_lock_fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_lock_fd < 0) return;
  // Held for moments only; a holder stopped meanwhile (a run suspended at
  // the terminal) is waited for ten seconds at most, once in the run, and
  // the names are then chosen without the lock, as before it.
  for (int tries = 0; tries < 10000; ++tries) {
    if (::flock(g_lock_fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
    ::usleep(1000);
  }
  g_lock_given_up = true;
  ::close(g_lock_fd);
  g_lock_fd = -1;
}

TemporaryNameLock::~TemporaryNameLock() {
  if (--g_lock_depth > 0 || g_lock_fd < 0) return;
  ::close(g_lock_fd);  // (which lets the lock go)
  g_lock_fd = -1;
}

void KQTMPN(CChr suffix, Chr name, Chr err) {
  KQTMN2(suffix, " ", name, err);
  if (failed(err, "KQTMPN")) return;
}

std::vector<std::string> short_temporary_names(const std::string& suffix) {
  std::vector<std::string> v;
  v.reserve(100);
  for (int i = 1; i <= 99; ++i) {
    // The digits of i overwrite the end of the root: kqxx1 ... kqx99.
    std::string root = "kqxxx";
    const std::string digits = std::to_string(i);
    root.replace(root.size() - digits.size(), digits.size(), digits);
    v.push_back(root + suffix);
  }
  v.push_back("kqxxx" + suffix);
  return v;
}

bool free_short_temporary_name(CChr suffix, CChr avoid, Chr name, Chr err) {
  const TemporaryNameLock chosen;
  const std::vector<std::string> names = short_temporary_names(suffix.trimmed());
  for (size_t k = 0; k + 1 < names.size(); ++k) {
    name.assign(names[k]);
    bool same = false;
    ICCEQ2(name, avoid, same, err);
    if (failed(err, "KQTMN2")) return false;
    if (same) continue;
    if (!name_taken(name.trimmed())) return true;
  }
  // The last resort must not be somebody's file either.
  name.assign(names.back());
  return !name_taken(name.trimmed());
}

void KQTMN2(CChr suffix, CChr avoid, Chr name, Chr err) {
  if (free_short_temporary_name(suffix, avoid, name, err)) return;
  if (isfatal(err)) return;
  internal_error("E-Cannot find new temporary file name", "KQTMN2", err);
}

void pass_over_existing(CChr suffix, Chr name, Chr err) {
  const std::string nm = name.trimmed();
  if (!name_taken(nm)) return;
  KQTMPN(suffix, name, err);
  if (isfatal(err)) return;
  say_passed_over(nm, name, err);
}

void say_passed_over(CChr was, CChr now, Chr err) {
  // (Said, so that a file left by a run that was killed can be found and
  // removed: no run removes a file it did not make.  A file this run holds
  // open, its log say, is one of its own, not one that was there.)
  const std::string nm = was.trimmed();
  KQTOG("t", 0,
        unitio::unit_holding(nm) >= 0 ? R"(\n  (File \b'%t'\b is one of this run's own files: this run's)"
                                      : R"(\n  (File \b'%t'\b is there already and is left as it is: this run's)",
        R"(\n   work file of that name is \b'%t'\b.))", R"(\x)", CChr(nm), now.trimmed(), " ", 0, 0, 0.0f,
        0.0f, err);
}

void KQLAHTMN(CChr suffix, Chr name, Chr err) {
  // (TEMP whole: cut to a field, it named another folder.)
  std::string temp = platform::env("TEMP");
  temp.erase(0, std::min(temp.size(), temp.find_first_not_of(' ')));
  temp.erase(temp.find_last_not_of(' ') + 1);
  std::string dir = temp.empty() ? std::string(".") : temp;
  const int32_t day = KQRCONM::number(49);
  if (day < 1 || day > 366) {
    internal_error("E-Unexpected DAYNO", "KQLAHTMN", err);
    return;
  }
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  const std::string suf = suffix.trimmed();
  int32_t unit = 0;
  KQUNIT("new", unit, err);
  if (failed(err, "KQLAHTMN")) return;
  for (int c = 1; c <= 9999; ++c) {
    char tail[32];
    std::snprintf(tail, sizeof tail, "g%03d%04d", day, c);
    const std::string cand = dir + tail + suf;
    // Exclusive creation: a name that exists is passed over, never reused.
    const bool too_long = cand.size() > static_cast<size_t>(name.len());
    int32_t st = too_long ? ENAMETOOLONG
                          : unitio::open(unit, cand, unitio::Access::create_excl, unitio::Form::formatted);
    if (st == EEXIST) continue;
    if (st != 0) {
      KQTO1(R"(\n  ** FILE OPEN error  (IOSTAT value is %i.))", " ", st, err);
      if (failed(err, "KQLAHTMN")) return;
      // (Which file, whence its folder and why: read under a data file's
      // heading, the line alone told of a fault in the data file.)
      KQTO1(R"(  (The temporary file \b'%t'\b could not be made.))", cand, 0, err);
      if (failed(err, "KQLAHTMN")) return;
      if (!temp.empty()) {
        KQTO("  (Its folder is the one the environment variable TEMP names.)", err);
        if (failed(err, "KQLAHTMN")) return;
      }
      // (A name too long for the program's field is its own limit, not the
      // system's.)
      if (too_long) {
        KQTO1(R"(  (Its name would be longer than the %i characters a name may have here.))", " ", name.len(), err);
        if (failed(err, "KQLAHTMN")) return;
      } else {
        KQTIOS(st);
      }
      ErrText own;
      KQUNIT("end", unit, own);
      error_return("E-FILE OPEN error", "KQLAHTMN", err);
      return;
    }
    st = unitio::close(unit, true);
    if (st != 0) {
      KQTO1(R"(\n  ** FILE CLOSE error  (IOSTAT value is %i.))", " ", st, err);
      if (failed(err, "KQLAHTMN")) return;
      error_return("E-FILE CLOSE error", "KQLAHTMN", err);
      return;
    }
    KQUNIT("end", unit, err);
    if (failed(err, "KQLAHTMN")) return;
    name.assign(cand);
    return;
  }
  KQUNIT("end", unit, err);
  if (failed(err, "KQLAHTMN")) return;
  internal_error("E-Cannot find new temporary file name", "KQLAHTMN", err);
}

}  // namespace qm
