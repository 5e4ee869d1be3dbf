// A folder's inode flags set and cleared by the tests (append-only: files
// can be made there, none deleted; immutable: nothing made or deleted),
// which bind the test user even when it is the superuser.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace qm::drivertest {

// Sets or clears flag (FS_APPEND_FL, FS_IMMUTABLE_FL) on a folder; false
// when the file system or the user's rights do not allow it.
inline bool folder_flag(const std::filesystem::path& dir, int flag, bool on) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | flag) : (flags & ~flag);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace qm::drivertest
