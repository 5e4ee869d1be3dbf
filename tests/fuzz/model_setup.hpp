// The model's preparation as the main program makes it, for the harnesses
// of the Auxiliary files and of the BCV file: the instance generator's
// Auxiliary files written once, and in each child the files opened
// (ZVOAXF), the head blocks read (ZVRAXS) and checked against the Table
// file, the shared tables allocated from them, the stamps checked (ZVCAXD),
// the model tables read (ZVRXT1, ZVRXT2) and the fixed element names
// loaded (ZVRFE, ZVTEM).
#pragma once

#include <cstdint>
#include <string>

#include "driver/model_state.hpp"
#include "fuzz_engine.hpp"

namespace qm::fuzz {

// The generator's Auxiliary Statement and Table files (made on the first
// call, in the current directory).
const Bytes& instance_statement_file();
const Bytes& instance_table_file();

// The steps of the preparation, in order.
enum class ModelStep { head, counts, stamps, tables, variables, elements, done };

// The preparation from the files stem.axs and stem.axt into the main
// program's record of the model; the first step that failed
// (ModelStep::done: none).
ModelStep prepare_model(const std::string& stem, ModelState& m);

}  // namespace qm::fuzz
