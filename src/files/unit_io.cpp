#include "files/unit_io.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <new>
#include <set>
#include <tuple>
#include <utility>

namespace qm::unitio {
namespace {

struct Connection {
  std::FILE* f = nullptr;
  std::string name;
  Form form = Form::formatted;
  int32_t recl = 0;
  bool writable = false;
  bool partial_ok = false;  // keep_what_reached
  // The status of the first write that failed (0 none): the file takes no
  // write after it, so that it holds what reached it and no later part
  // (a full disk that has room again once the run deletes its scratch
  // files took the later buffers of a log, which then ended normally with
  // its middle, the error among it, missing).
  int32_t write_failure = 0;
  // A line read held a carriage return with more of the line after it (a
  // file whose lines end with a carriage return alone reads as one long
  // line; one at a line's end, before its line feed, is not counted).
  bool lone_cr = false;
};

// The status of a write to c: a failure is kept, and every later write
// fails with it.
int32_t written(Connection& c, int32_t status) {
  if (status != 0 && c.write_failure == 0) c.write_failure = status;
  return status;
}

std::map<int32_t, Connection>& table() {
  static std::map<int32_t, Connection> t;
  return t;
}

Connection* find(int32_t unit) {
  auto it = table().find(unit);
  return it == table().end() ? nullptr : &it->second;
}

int32_t err() { return errno > 0 ? errno : EIO; }

FileIdentity identity_of_stat(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), nullptr};
}

// The identity of the file open on descriptor fd (0, 0 when unknown).
FileIdentity identity_of_fd(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return {};
  return identity_of_stat(st);
}

// The files this run made, each with a descriptor of the open that locked
// it, kept for the rest of the run: the lock marks the file as this run's
// also while no unit has it open (intermediate versions are closed between
// steps), so that another run of the same job in the folder is refused
// instead of deleting it.  By name made absolute; a file made again under
// the name, or removed by the run, lets its old descriptor go.
struct Keeper {
  int fd = -1;
  FileIdentity id;
};
std::map<std::string, Keeper>& keepers() {
  static std::map<std::string, Keeper> k;
  return k;
}

// Whether some file the run made is not among the keepers (a mark given up
// or never had): then a file not kept may still be the run's own.
bool& marks_lost() {
  static bool lost = false;
  return lost;
}

std::string absolute_name(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(name, ec);
  return ec ? name : p.lexically_normal().string();
}

void let_go(const std::string& name) {
  auto it = keepers().find(absolute_name(name));
  if (it == keepers().end()) return;
  ::close(it->second.fd);
  keepers().erase(it);
}

void keep_lock(const std::string& name, int fd) {
  let_go(name);
  // Descriptors of files no longer under their names (removed or replaced
  // by other means) go first; with too many alive, a file is marked while
  // it is open only.
  // (And no more than a quarter of the descriptors the process may have:
  // the run's own opens come first.)
  static const size_t kMost = [] {
    struct rlimit lim {};
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return size_t{256};
    return std::min<size_t>(256, static_cast<size_t>(lim.rlim_cur / 4));
  }();
  if (keepers().size() >= kMost) {
    for (auto it = keepers().begin(); it != keepers().end();) {
      if (identity_of(it->first) == it->second.id) {
        ++it;
        continue;
      }
      ::close(it->second.fd);
      it = keepers().erase(it);
    }
    if (keepers().size() >= kMost) {
      marks_lost() = true;
      return;
    }
  }
  // (The name first: memory refused for it leaves no descriptor behind.)
  const std::string absolute = absolute_name(name);
  const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (kept < 0) {  // (no descriptor left: the file is marked while open only)
    marks_lost() = true;
    return;
  }
  try {
    keepers()[absolute] = Keeper{kept, identity_of_fd(kept)};
  } catch (const std::bad_alloc&) {
    ::close(kept);
    throw;
  }
}

bool kept_by_this_run(const FileIdentity& id) {
  if (id == FileIdentity{}) return false;
  for (const auto& [name, k] : keepers())
    if (k.id == id) return true;
  return false;
}

// Gives up the kept descriptors: their files are marked while open only.
void let_all_go() {
  for (auto& [name, k] : keepers()) ::close(k.fd);
  if (!keepers().empty()) marks_lost() = true;
  keepers().clear();
}

// Locks the file open on fd against other runs.  A file this open has just
// made (O_EXCL) is the run's own: another run's look at it (held_by_another,
// which takes the lock for a moment) may hold the lock just then, so the
// lock is tried again for a while (half a second at most).
bool lock_against_others(int fd, bool made_here) {
  for (int tries = 0;; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK || !made_here || tries >= 500) return false;
    ::usleep(1000);
  }
}

MakeHook& make_hook() {
  static MakeHook hook = nullptr;
  return hook;
}

MakeHook& reopen_hook() {
  static MakeHook hook = nullptr;
  return hook;
}

MakeHook& made_hook() {
  static MakeHook hook = nullptr;
  return hook;
}

std::FILE* open_stream(const std::string& name, Access access) {
  if (make_hook() != nullptr && access != Access::read && access != Access::readwrite) make_hook()(name);
  if (reopen_hook() != nullptr && access == Access::readwrite) reopen_hook()(name);
  std::FILE* f = nullptr;
  switch (access) {
    case Access::read: f = std::fopen(name.c_str(), "rb"); break;
    case Access::readwrite: f = std::fopen(name.c_str(), "r+b"); break;
    case Access::create: f = std::fopen(name.c_str(), "w+b"); break;
    case Access::create_excl: {
      const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
      if (fd >= 0) {
        f = fdopen(fd, "w+b");
        if (!f) {
          // (No stream for the file just made, memory refused for its
          // buffer say: the empty file does not stay under the name.)
          const int e = errno;
          ::close(fd);
          ::unlink(name.c_str());
          errno = e;
        } else if (made_hook() != nullptr) {
          made_hook()(name);
        }
      }
      break;
    }
  }
  return f;
}

}  // namespace

int32_t open(int32_t unit, const std::string& name, Access access, Form form, int32_t recl) {
  if (find(unit)) return EBUSY;
  if (name.empty()) return ENOENT;
  if (form == Form::direct && recl <= 0) return EINVAL;
  errno = 0;
  std::FILE* f = open_stream(name, access);
  if (!f && (errno == EMFILE || errno == ENFILE) && !keepers().empty()) {
    // The descriptors kept to mark the run's files are the first to go:
    // the run's opens need them more than the marks do.
    let_all_go();
    errno = 0;
    f = open_stream(name, access);
  }
  if (!f) return err();
  struct stat st {};
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return EISDIR;
  }
  // A file this run writes is marked as in use (an advisory lock, held
  // while the unit is open), so that another run of the program in the same
  // folder does not delete it to make it anew (held_by_another).  A file
  // the lock cannot be had on is written all the same.
  const bool creates = access == Access::create || access == Access::create_excl;
  try {
    if (access != Access::read) {
      const bool locked = lock_against_others(fileno(f), access == Access::create_excl);
      if (locked && access == Access::create_excl && identity_of(name) != identity_of_stat(st)) {
        // Removed from under the name while the lock was waited for: by
        // another run that found the file made here unlocked and took it
        // for an old one of its own to make anew.  Written, it would be lost
        // (a run ended with status 0 and no Solution file); this open fails
        // as for a file another run is writing.
        std::fclose(f);
        return EBUSY;
      }
      if (locked && creates) {
        keep_lock(name, fileno(f));
      } else if (access == Access::create_excl && errno == EWOULDBLOCK) {
        // The file just made is held by another run of the program, which
        // found it under the name in the moment before this run locked it
        // and took it for an existing file of its own: it is that run's
        // now, and this open fails as for a file another run is writing.
        // (A file system without such locks writes the file all the same.)
        std::fclose(f);
        return EBUSY;
      } else if (creates) {
        marks_lost() = true;
      }
    }
    Connection c;
    c.f = f;
    c.name = name;
    c.form = form;
    c.recl = recl;
    c.writable = access != Access::read;
    // (One step: a unit whose entry could not be made is not connected.)
    table().emplace(unit, std::move(c));
  } catch (const std::bad_alloc&) {
    // Memory refused for the unit's tables: a failed open like any other,
    // and a file it made (empty) is not left under the name.
    try {
      let_go(name);
    } catch (const std::bad_alloc&) {
      // (The mark stays, on a file no longer under the name: let go later.)
    }
    std::fclose(f);
    if (creates) ::unlink(name.c_str());
    return ENOMEM;
  }
  return 0;
}

void set_make_hook(MakeHook hook) { make_hook() = hook; }

void set_reopen_hook(MakeHook hook) { reopen_hook() = hook; }

void set_made_hook(MakeHook hook) { made_hook() = hook; }

namespace {

// One lock query or change on the byte `at` of the folder open on fd (an
// open file description's own lock: a second open of the folder, also in
// this process, is another holder).  Query: whether a holder other than
// this descriptor's has the byte.
bool other_holds(int fd, off_t at, bool& failed) {
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = at;
  l.l_len = 1;
  failed = ::fcntl(fd, F_OFD_GETLK, &l) != 0;
  return !failed && l.l_type != F_UNLCK;
}

bool set_byte(int fd, off_t at, short type) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = at;
  l.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// The folders open for holds (one descriptor each, by identity: the lock
// is one of each open, so a second open of the folder by this process
// would be another holder), and the roots held, as folder and name.
std::map<std::pair<uint64_t, uint64_t>, int>& root_folders() {
  static std::map<std::pair<uint64_t, uint64_t>, int> folders;
  return folders;
}
std::set<std::tuple<uint64_t, uint64_t, std::string>>& held_roots() {
  static std::set<std::tuple<uint64_t, uint64_t, std::string>> roots;
  return roots;
}

// The byte of a root's folder that stands for the name (FNV-1a of it).
off_t root_byte(const std::string& base) {
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : base) h = (h ^ c) * 1099511628211ull;
  return static_cast<off_t>(1 + (h & ((uint64_t{1} << 61) - 1)));
}

// The folder and the name of a root.
bool root_place(const std::string& root, std::pair<uint64_t, uint64_t>& id, std::string& dir, std::string& base) {
  const std::filesystem::path p(root);
  dir = p.parent_path().empty() ? "." : p.parent_path().string();
  base = p.filename().string();
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

}  // namespace

bool hold_root(const std::string& root) {
  // The root's folder, open once for the rest of the run; the root's name
  // in it chooses one byte of the folder to lock (a shared lock: a folder
  // can only be opened to be read, and a shared lock is what that allows).
  // A holder is alone when no other holds the byte after it has taken it;
  // two that took it at once both let go and try again after a random
  // pause, so that one of them is first.
  // (The name is "" for "sub/": its versions are "sub/.ud3" ...)
  std::pair<uint64_t, uint64_t> id;
  std::string dir, base;
  if (!root_place(root, id, dir, base)) return true;
  if (held_roots().count({id.first, id.second, base}) != 0) return true;
  auto f = root_folders().find(id);
  if (f == root_folders().end()) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    f = root_folders().emplace(id, fd).first;
  }
  const int fd = f->second;
  const off_t at = root_byte(base);
  static uint64_t seed = static_cast<uint64_t>(::getpid()) * 2654435761ull;
  for (int tries = 0; tries < 50; ++tries) {
    bool failed = false;
    if (other_holds(fd, at, failed)) return false;
    if (failed || !set_byte(fd, at, F_RDLCK)) return true;  // (a file system without such locks)
    if (!other_holds(fd, at, failed) || failed) {
      held_roots().insert({id.first, id.second, base});
      return true;
    }
    set_byte(fd, at, F_UNLCK);
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    ::usleep(static_cast<useconds_t>(1000 + (seed >> 33) % 20000));
  }
  return false;
}

bool root_held_by_another(const std::string& root) {
  std::pair<uint64_t, uint64_t> id;
  std::string dir, base;
  if (!root_place(root, id, dir, base) || held_roots().count({id.first, id.second, base}) != 0) return false;
  // (The run's own open of the folder when it has one: its locks are on
  // other bytes.  An open made here to ask goes at once, with no lock.)
  const auto f = root_folders().find(id);
  const int fd = f != root_folders().end() ? f->second : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool failed = false;
  const bool held = other_holds(fd, root_byte(base), failed);
  if (f == root_folders().end()) ::close(fd);
  return held && !failed;
}

void let_root_go(const std::string& root) {
  std::pair<uint64_t, uint64_t> id;
  std::string dir, base;
  if (!root_place(root, id, dir, base) || held_roots().erase({id.first, id.second, base}) == 0) return;
  set_byte(root_folders().at(id), root_byte(base), F_UNLCK);
}

bool made_by_this_run(const std::string& name) { return kept_by_this_run(identity_of(name)); }

bool marks_all_kept() { return !marks_lost(); }

void forget_marks() {
  let_all_go();
  marks_lost() = false;
  // (A child process shares its parent's opens: closing its descriptors
  // leaves the parent's holds as they are.)
  for (const auto& [id, fd] : root_folders()) ::close(fd);
  root_folders().clear();
  held_roots().clear();
}

bool held_by_another(const std::string& name) {
  if (kept_by_this_run(identity_of(name))) return false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // (and with it any lock taken here)
  return held;
}

int32_t claim_file(const std::string& name) {
  if (name.empty()) return ENOENT;
  if (kept_by_this_run(identity_of(name))) return 0;
  // (Not waiting for a writer, should the name be a pipe's.)
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return err();
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int32_t st = errno == EWOULDBLOCK ? EBUSY : err();
    ::close(fd);
    return st;
  }
  // (The kept duplicate holds the lock once this descriptor is closed.)
  try {
    keep_lock(name, fd);
  } catch (const std::bad_alloc&) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return 0;
}

int32_t close(int32_t unit, bool remove) {
  Connection* c = find(unit);
  if (!c) return 0;  // closing a unit that is not connected does nothing
  // The file the unit holds, so that a delete removes that file only: when
  // its name leads elsewhere by now (another run of the same job in the
  // same folder has replaced it), the file under the name is not this
  // run's and stays; the unit's own file has no name left to remove.
  // A device or pipe the unit was opened on is never removed.
  struct stat kind {};
  const bool known = fstat(fileno(c->f), &kind) == 0;
  const bool regular = known && S_ISREG(kind.st_mode);
  const FileIdentity held = known ? identity_of_stat(kind) : FileIdentity{};
  const std::string name = c->name;
  // The file is removed before it is closed, while the unit still holds
  // whatever lock it has: closed first, the file stood a moment unlocked
  // under its name, for another run to take for its own.
  const bool removes = remove && regular && (held == FileIdentity{} || identity_of(name) == held);
  const int32_t removal = removes && std::remove(name.c_str()) != 0 ? err() : 0;
  int32_t st = std::fclose(c->f) == 0 ? 0 : err();
  table().erase(unit);
  if (!removes) return st;
  // (A file to delete that stays: the removal's reason, not the close's
  // (a last flush refused), is what its caller says.)
  if (removal != 0) st = removal;
  let_go(name);
  return st;
}

bool lock_for_removal(int32_t unit) {
  Connection* c = find(unit);
  if (c == nullptr) return false;
  struct stat kind {};
  if (fstat(fileno(c->f), &kind) != 0) return false;
  if (kept_by_this_run(identity_of_stat(kind))) return true;  // (its own mark holds the lock)
  while (::flock(fileno(c->f), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return errno != EWOULDBLOCK;  // (no locks here: nothing to wait for)
  }
  return true;
}

bool writes_lost(int32_t unit) {
  Connection* c = find(unit);
  // (The stream's error indicator stays set after a failed write or flush;
  // only a rewind would clear it, and the file layer seeks instead.)
  return c != nullptr && c->writable && !c->partial_ok &&
         (c->write_failure != 0 || std::ferror(c->f) != 0 || std::fflush(c->f) != 0);
}

int32_t first_write_failure(int32_t unit) {
  const Connection* c = find(unit);
  return c != nullptr ? c->write_failure : 0;
}

void keep_what_reached(int32_t unit) {
  if (Connection* c = find(unit)) c->partial_ok = true;
}

bool connected(int32_t unit) { return find(unit) != nullptr; }

std::string name_of(int32_t unit) {
  Connection* c = find(unit);
  return c ? c->name : std::string();
}

bool opened_as(int32_t unit, const std::string& name) {
  const Connection* c = find(unit);
  return c != nullptr && c->name == name;
}

int32_t unit_of(const std::string& name) {
  for (const auto& [u, c] : table())
    if (c.name == name) return u;
  return -1;
}

int32_t unit_holding(const std::string& name, int32_t except) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return -1;
  for (const auto& [u, c] : table()) {
    if (u == except) continue;
    struct stat held {};
    if (fstat(fileno(c.f), &held) == 0 && held.st_dev == st.st_dev && held.st_ino == st.st_ino)
      return u;
  }
  return -1;
}

bool writing(int32_t unit) {
  const Connection* c = find(unit);
  return c != nullptr && c->writable;
}

Form form_of(int32_t unit) {
  Connection* c = find(unit);
  return c ? c->form : Form::formatted;
}

bool exists(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0;
}

FileIdentity identity_of(const std::string& name) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return {};
  return identity_of_stat(st);
}

FileIdentity identity_of_unit(int32_t unit) {
  Connection* c = find(unit);
  return c ? identity_of_fd(fileno(c->f)) : FileIdentity{};
}

FileIdentity held_identity(const std::string& name) {
  if (name.empty()) return {};
  // (Not waiting for a writer, should the name be a pipe's.)
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  FileIdentity id = identity_of_fd(fd);
  if (id == FileIdentity{}) {
    ::close(fd);
    return {};
  }
  id.hold = std::shared_ptr<const int>(new int(fd), [](const int* p) {
    ::close(*p);
    delete p;
  });
  return id;
}

namespace {

// Whether name may be removed: a regular file or a symbolic link (the link
// goes, not what it leads to).  A folder would go by rmdir when empty, and a
// device node, a pipe or a socket is never this program's to remove.
bool removable(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

}  // namespace

int32_t remove_file(const std::string& name) {
  if (!name.empty() && !removable(name)) return exists(name) ? EPERM : ENOENT;
  // Nor a file another run of the program is writing (the same job in the
  // folder): a run's clean-up by name took the other's live versions.
  if (held_by_another(name)) return EBUSY;
  const int32_t st = std::remove(name.c_str()) == 0 ? 0 : err();
  if (st == 0) let_go(name);
  return st;
}

int32_t rename_to(int32_t unit, const std::string& name) {
  Connection* c = find(unit);
  if (!c) return EBADF;
  if (name.empty()) return ENOENT;
  const FileIdentity held = identity_of_fd(fileno(c->f));
  if (held == FileIdentity{} || identity_of(c->name) != held) return ESTALE;
  // (What the stream holds reaches the file first: nothing is lost if the
  // move fails.)
  std::fflush(c->f);
  if (std::rename(c->name.c_str(), name.c_str()) != 0) return err();
  c->name = name;
  return 0;
}

namespace {

// Whether name leads, directly or through links, to a descriptor's name
// ("/dev/stdout" is a link to "/proc/self/fd/1"): the file behind it is
// whatever the process has open there, not a file of that name.
bool names_a_descriptor(const std::string& name) {
  const auto descriptor_path = [](const std::string& t) {
    return t.rfind("/dev/fd/", 0) == 0 || (t.rfind("/proc/", 0) == 0 && t.find("/fd/") != std::string::npos);
  };
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(name, ec);
  if (ec) return false;
  for (int hops = 0; hops <= 40; ++hops) {
    if (descriptor_path(p.lexically_normal().string())) return true;
    // The folders through their links too: "fds/1" with fds a link to
    // "/proc/self/fd".
    const std::filesystem::path folder = std::filesystem::weakly_canonical(p.parent_path(), ec);
    if (!ec) {
      p = folder / p.filename();
      if (descriptor_path(p.string())) return true;
    }
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec)) || ec) return false;
    const std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) return false;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return false;
}

}  // namespace

const char* special_file_kind(const std::string& name) {
  struct stat st {};
  if (name.empty()) return nullptr;
  if (::stat(name.c_str(), &st) == 0) {
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISFIFO(st.st_mode)) return kPipe;
    if (S_ISSOCK(st.st_mode)) return "a socket";
  }
  // (After the kinds above: "<(...)" is a descriptor's name that is a pipe.)
  if (names_a_descriptor(name)) return "a name of a file this program has open";
  return nullptr;
}

int32_t write_line(int32_t unit, std::string_view line) {
  Connection* c = find(unit);
  if (!c) return EBADF;
  if (!c->writable) return EBADF;
  if (c->write_failure != 0) return c->write_failure;
  if (!line.empty() && std::fwrite(line.data(), 1, line.size(), c->f) != line.size()) return written(*c, err());
  if (std::fputc('\n', c->f) == EOF) return written(*c, err());
  return 0;
}

int32_t read_text_line(std::FILE* f, std::string& line) {
  line.clear();
  int ch;
  // (A comment begins at a "!" that is not one of a pair "!!", which
  // stands for one "!": bang, a "!" not yet paired.)
  bool any = false, comment = false, marked = false, bang = false;
  size_t length = 0;
  while ((ch = std::fgetc(f)) != EOF) {
    any = true;
    if (ch == '\n') break;
    if (++length > kLongestScan) return kLineTooLong;
    if (ch == '!') {
      bang = !bang;
    } else {
      comment = comment || bang;
      bang = false;
    }
    if (line.size() < kLongestLine) {
      line.push_back(static_cast<char>(ch));
    } else if (!comment && !marked && ch != ' ' && ch != '\t' && ch != '!' && ch != '\r') {
      line.back() = static_cast<char>(ch);
      marked = true;
    }
  }
  if (ch == EOF) {
    if (std::ferror(f)) return errno > 0 ? errno : EIO;
    if (!any) return -1;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}

int32_t read_line(int32_t unit, std::string& line) {
  line.clear();
  Connection* c = find(unit);
  if (!c) return EBADF;
  // A UTF-8 byte-order mark at the start of a text file (as some editors
  // write it) is not part of its first line: it made the first word of a
  // Command file an invisible unknown keyword.
  if (ftello(c->f) == 0) {
    unsigned char mark[3] = {};
    const size_t got = std::fread(mark, 1, 3, c->f);
    if (got != 3 || mark[0] != 0xEF || mark[1] != 0xBB || mark[2] != 0xBF) {
      std::clearerr(c->f);
      if (fseeko(c->f, 0, SEEK_SET) != 0) return err();
    }
  }
  const int32_t status = read_text_line(c->f, line);
  if (status == 0 && !c->lone_cr) {
    const size_t cr = line.find('\r');
    c->lone_cr = cr != std::string::npos && line.find_first_not_of('\r', cr) != std::string::npos;
  }
  return status;
}

bool lone_carriage_returns(int32_t unit) {
  const Connection* c = find(unit);
  return c != nullptr && c->lone_cr;
}

int32_t write_bytes(int32_t unit, const void* p, int64_t n) {
  Connection* c = find(unit);
  if (!c || !c->writable) return EBADF;
  if (c->write_failure != 0) return c->write_failure;
  if (n <= 0) return 0;
  if (std::fwrite(p, 1, static_cast<size_t>(n), c->f) != static_cast<size_t>(n)) return written(*c, err());
  return 0;
}

int32_t read_bytes(int32_t unit, void* p, int64_t n) {
  Connection* c = find(unit);
  if (!c) return EBADF;
  if (n <= 0) return 0;
  const size_t got = std::fread(p, 1, static_cast<size_t>(n), c->f);
  if (got == static_cast<size_t>(n)) return 0;
  if (std::ferror(c->f)) return err();
  return got == 0 ? -1 : kEndInside;  // a record cut short by the end of the file
}

int64_t tell(int32_t unit) {
  Connection* c = find(unit);
  return c ? static_cast<int64_t>(ftello(c->f)) : -1;
}

int32_t seek(int32_t unit, int64_t offset) {
  Connection* c = find(unit);
  if (!c) return EBADF;
  if (offset < 0) return EINVAL;
  return fseeko(c->f, static_cast<off_t>(offset), SEEK_SET) == 0 ? 0 : err();
}

int64_t size_of(int32_t unit) {
  Connection* c = find(unit);
  if (!c) return -1;
  std::fflush(c->f);
  struct stat st {};
  if (fstat(fileno(c->f), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

int32_t truncate_here(int32_t unit) {
  Connection* c = find(unit);
  if (!c || !c->writable) return EBADF;
  if (std::fflush(c->f) != 0) return err();
  const off_t pos = ftello(c->f);
  if (pos < 0) return err();
  return ftruncate(fileno(c->f), pos) == 0 ? 0 : err();
}

int32_t rewind(int32_t unit) {
  Connection* c = find(unit);
  if (!c) return EBADF;
  return fseeko(c->f, 0, SEEK_SET) == 0 ? 0 : err();
}

int32_t backspace_line(int32_t unit) {
  Connection* c = find(unit);
  if (!c) return EBADF;
  off_t pos = ftello(c->f);
  if (pos <= 0) return 0;  // at the start: nothing to do
  // Step over the line end of the previous line, then back to the byte after
  // the line end before it (or the start of the file).
  off_t p = pos - 1;
  for (;;) {
    if (p == 0) break;
    if (fseeko(c->f, p - 1, SEEK_SET) != 0) return err();
    const int ch = std::fgetc(c->f);
    if (ch == '\n') break;
    --p;
  }
  return fseeko(c->f, p, SEEK_SET) == 0 ? 0 : err();
}

int32_t flush(int32_t unit) {
  Connection* c = find(unit);
  if (!c) return EBADF;
  if (c->write_failure != 0) return c->write_failure;
  return std::fflush(c->f) == 0 ? 0 : written(*c, err());
}

int32_t write_direct(int32_t unit, int32_t rec, const void* p, int64_t n) {
  Connection* c = find(unit);
  if (!c || !c->writable || c->form != Form::direct) return EBADF;
  if (rec < 1 || n < 0 || n > c->recl) return EINVAL;
  if (c->write_failure != 0) return c->write_failure;
  if (fseeko(c->f, static_cast<off_t>(rec - 1) * c->recl, SEEK_SET) != 0) return written(*c, err());
  if (n > 0 && std::fwrite(p, 1, static_cast<size_t>(n), c->f) != static_cast<size_t>(n)) return written(*c, err());
  // A short write is padded with zero bytes to the record length.
  for (int64_t i = n; i < c->recl; ++i)
    if (std::fputc(0, c->f) == EOF) return written(*c, err());
  return 0;
}

int32_t read_direct(int32_t unit, int32_t rec, void* p, int64_t n) {
  Connection* c = find(unit);
  if (!c || c->form != Form::direct) return EBADF;
  if (rec < 1 || n < 0 || n > c->recl) return EINVAL;
  if (fseeko(c->f, static_cast<off_t>(rec - 1) * c->recl, SEEK_SET) != 0) return err();
  if (n == 0) return 0;
  const size_t got = std::fread(p, 1, static_cast<size_t>(n), c->f);
  if (got == static_cast<size_t>(n)) return 0;
  if (std::ferror(c->f)) return err();
  return got == 0 ? -1 : kEndInside;
}

int32_t record_length(int32_t unit) {
  Connection* c = find(unit);
  return c ? c->recl : 0;
}

}  // namespace qm::unitio
