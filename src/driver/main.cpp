// qm4471: the simulation program.
#include <csignal>
#include <new>

#include "driver/main_program.hpp"
#include "runctl/command_line.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/platform.hpp"

int main(int argc, char** argv) {
  // A file size limit reached is a failed write that the program reports and
  // cleans up after, as a full disk is, instead of a signal that ends the
  // process with its files half written.
  std::signal(SIGXFSZ, SIG_IGN);
  qm::platform::reserve_standard_streams();
  // An interrupt (Ctrl-C, a batch system's SIGTERM) ends the run through its
  // error exit at its next line of output, so that it leaves no files cut
  // short under their names.
  qm::platform::catch_interrupts();
  // (Memory refused before the run's own handling of it: the fixed end,
  // exit status 1, not an abort.)
  try {
    qm::set_command_line(argc, argv);
    qm::main_program();
  } catch (const std::bad_alloc&) {
    qm::refused_memory_stop();
  }
}
