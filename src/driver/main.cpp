// qm4471: the simulation program.
#include "driver/main_program.hpp"
#include "runctl/command_line.hpp"

int main(int argc, char** argv) {
  qm::set_command_line(argc, argv);
  qm::main_program();
}
