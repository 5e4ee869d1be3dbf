#include "runctl/kept_logs.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "files/temp_names.hpp"

namespace qm {
namespace {

// How much of the start and of the end of a file is read to judge it.
constexpr size_t kLookAt = 4096;

// The lines of a text, without their line ends (LF, or CR LF).
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    std::string line = text.substr(from, to - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    v.push_back(line);
    from = to + 1;
  }
  return v;
}

bool starts_with(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool ends_with(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// Up to n bytes of the file from offset.
std::string bytes_at(int fd, off_t offset, size_t n) {
  std::string s(n, '\0');
  size_t got = 0;
  while (got < n) {
    const ssize_t k = ::pread(fd, s.data() + got, n - got, offset + static_cast<off_t>(got));
    if (k <= 0) break;
    got += static_cast<size_t>(k);
  }
  s.resize(got);
  return s;
}

struct Candidate {
  std::string name;
  struct timespec modified {};
  size_t order = 0;
};

// The file under name when it may be one of this program's kept logs: a
// regular file of this user with one link; its status in st.
bool plain_own_file(int fd, struct stat& st) {
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
         st.st_uid == ::geteuid();
}

// The text of the open file judged as finished_log_of judges it.
bool finished_log(int fd, const struct stat& st, CChr identification) {
  const size_t size = static_cast<size_t>(st.st_size);
  const std::string head = bytes_at(fd, 0, std::min(size, kLookAt));
  const size_t from = size > kLookAt ? size - kLookAt : 0;
  const std::string tail = bytes_at(fd, static_cast<off_t>(from), size - from);
  return finished_log_of(head, tail, identification);
}

}  // namespace

bool finished_log_of(const std::string& head, const std::string& tail, CChr identification) {
  // The log header of the start-up, as the log holds it.
  const std::vector<std::string> h = lines_of(head);
  if (h.size() < 5) return false;
  if (h[0].find_first_not_of(' ') != std::string::npos) return false;
  if (!starts_with(h[1], " This KORVANE log file was created ") || !ends_with(h[1], " by the program"))
    return false;
  if (h[2] != "  " + identification.trimmed()) return false;
  if (h[3] != " which accesses some of the routines in the KORVANE software release") return false;
  // The closing line of the stop of the run, on a line of its own at the
  // very end: a log still in use has none.
  if (tail.empty() || tail.back() != '\n') return false;
  const std::vector<std::string> t = lines_of(tail);
  return !t.empty() && starts_with(t.back(), " This run ended ");
}

bool remove_oldest_kept_log(const std::string& suffix, CChr identification, std::string& name) {
  name.clear();
  const std::vector<std::string> names = short_temporary_names(suffix);
  std::vector<Candidate> found;
  for (size_t k = 0; k < names.size(); ++k) {
    struct stat st {};
    if (::lstat(names[k].c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    found.push_back({names[k], st.st_mtim, k});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec < b.modified.tv_sec;
    if (a.modified.tv_nsec != b.modified.tv_nsec) return a.modified.tv_nsec < b.modified.tv_nsec;
    return a.order < b.order;
  });
  for (const Candidate& c : found) {
    const int fd = ::open(c.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    bool removed = false;
    struct stat st {};
    // The lock keeps a second run that judges the same file at the same
    // moment from removing it too (or the new log made under its name).
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && plain_own_file(fd, st) &&
        finished_log(fd, st, identification)) {
      struct stat now {};
      // Still the file that was judged under that name: then it goes.
      if (::lstat(c.name.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
        removed = ::unlink(c.name.c_str()) == 0;
    }
    ::close(fd);
    if (removed) {
      name = c.name;
      return true;
    }
  }
  return false;
}

}  // namespace qm
