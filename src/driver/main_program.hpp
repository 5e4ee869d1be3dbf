// The main program: the whole run of the simulation program, from the
// start-up of the run-control services to the stop of the run.
#pragma once

namespace qm {

// Runs the program; ends the process through KQSTOP.
[[noreturn]] void main_program();

}  // namespace qm
