// The statement being carried out by ZVSCRS, shared by its branches
// (statement_executor.cpp: records, decisions, dispatch;
// statement_reads.cpp, statement_writes.cpp, statement_displays.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "data/statement_executor.hpp"
#include "files/ha_real_blocks.hpp"
#include "text/labelled_tables.hpp"

namespace qm::statement {

inline constexpr int32_t kMaxMap = 60;   // map entries kept (MXMPSK)
inline constexpr const char* kWho = "ZVSCRS";

struct Statement {
  int32_t from = 0;  // the statement unit the records are read from
  // action and mapping records
  Text<2> action;
  int32_t group = 0;
  bool read = false, write = false, display = false, mapping = false;
  Text<1> mapkind;
  Text<12> mapname;
  int32_t mapfrom = 0, mapto = 0;
  // statement record
  Text<1> ACTP;
  int32_t CSNO = 0, NARG = 0;
  int32_t sets[7] = {};
  int32_t FLNO = 0, NWFLNO = 0;
  Text<1> form;
  Text<4> header, header2;
  int32_t LNLEN = 0;
  Text<1> CSTP;
  int32_t wkflag = 0, CSPOS = 0;
  Text<12> name;
  int32_t UPDMOD = 0;
  Text<1> stage;
  Text<3> order;
  Text<1> sep;
  int32_t READNO = 0;
  Text<1> HASV;
  int32_t UPOS = 0;
  Text<80> label;
  // long-name and argument records
  Text<70> longname;
  bool lnblank = false;
  int32_t fixed[7] = {}, ranged[7] = {}, maplen[7] = {};
  int32_t total = 0, entries[kMaxMap] = {}, clear = 0;
  // derived
  bool ha = false;          // the file is a Header Array file
  int32_t file = 0;         // logical file used (FLNO, or NWFLNO)
  bool terminal = false;    // text on the terminal
  int32_t unit = 0;         // the unit read or written (0 the terminal)
  Dims7 D{1, 1, 1, 1, 1, 1, 1}, S{1, 1, 1, 1, 1, 1, 1}, N{1, 1, 1, 1, 1, 1, 1};
  int32_t setsize[7] = {1, 1, 1, 1, 1, 1, 1};
  int64_t nvals = 1;        // product of SSZ of the argument sets
  // chains for the subset movers (ACTP "S")
  Dims7 chain{0, 0, 0, 0, 0, 0, 0};
  // every argument's own entries; negative map lengths as offsets
};

// The model's set tables (JVINC5, JVINC3) as the text routines take them.
SetLabels model_sets();

void do_read(Statement& s, StatementRun& run, Chr err);
void later_step_read(Statement& s, StatementRun& run, Chr err);
void default_long_name(Statement& s, const StatementRun& run, Chr err);
void do_write(Statement& s, StatementRun& run, Chr err);
void do_display(Statement& s, StatementRun& run, Chr err);
void do_set_write(Statement& s, StatementRun& run, Chr err);

// Helpers.
// A value of the statement's records out of place (bad_statement_record:
// the Auxiliary Statement file damaged, else the internal error `code`).
void bad_record(const Statement& s, const std::string& what, CChr code, Chr err);
void position_out_of_range(int32_t pos, int32_t len, const char* lenname, Chr err);
bool integer_checks(const Statement& s, Chr err);
// Gathers (dir "f") or scatters ("t") the box between the compact work
// array and the coefficient at big, through the maps of the statement.
void move_real(const Statement& s, CChr dir, float* small, int32_t room, float* big, Chr err);
void move_int(const Statement& s, CChr dir, int32_t* small, int32_t room, int32_t* big, Chr err);

}  // namespace qm::statement
