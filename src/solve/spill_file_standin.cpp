// Stand-in: the spill file of the sparse equation store.
#include "solve/spill_file_standin.hpp"

#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files/temp_names.hpp"
#include "files/unit_pool.hpp"
#include "runctl/errors.hpp"

namespace qm {

void open_spill_file_standin(int32_t& unit, Chr err) {
  Text<512> name;
  KQLAHTMN(".e2k", name, err);
  if (failed(err, "SPILL")) return;
  Text<6> desc = "E2KUN";
  KQUNI2("new", unit, desc, err);
  if (failed(err, "SPILL")) return;
  // Exclusive creation fails if a file of that name exists, so no other file is overwritten. On
  // failure the unit goes back to the pool.
  if (records::open(unit, name.trimmed(), unitio::Access::create_excl) != 0) {
    KQUNIT("end", unit, err);
    return error_return("E-Unable to open spill file", "SPILL", err);
  }
}

void close_spill_file_standin(int32_t& unit, Chr err) {
  CLFILE(unit, "delete", err);
  if (failed(err, "SPILL")) return;
  KQUNIT("end", unit, err);
  if (failed(err, "SPILL")) return;
  // Cleared only after both steps succeed; after an error the caller still holds the unit's
  // number.
  unit = 0;
}

}  // namespace qm
