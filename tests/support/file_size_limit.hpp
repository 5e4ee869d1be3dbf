// A file size limit for this process from now on, as a disk that is full
// past it: the limit's signal is ignored (as the program's main ignores
// it), so that a write past the limit fails with EFBIG instead of ending
// the process.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace qm::testsupport {

// False when the limit cannot be set.
inline bool limit_file_size(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit l{};
  if (::getrlimit(RLIMIT_FSIZE, &l) != 0) return false;
  l.rlim_cur = bytes;
  return ::setrlimit(RLIMIT_FSIZE, &l) == 0;
}

}  // namespace qm::testsupport
