// The fixed tables of the model instance: the catalogues of coefficients,
// variables and equations, the sets and subsets, the logical files, the
// statement groups, the READ statements and the update records.  The
// Auxiliary files are written from these tables and the data generator
// uses the set structure; docs/INSTANCE.md says where each value comes
// from and why it was chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::instance {

inline constexpr int32_t kNumCoef = 137;
inline constexpr int32_t kNumVar = 119;
inline constexpr int32_t kNumEq = 97;
inline constexpr int32_t kNumSet = 10;
inline constexpr int32_t kNumSubset = 10;
inline constexpr int32_t kNumFile = 3;
inline constexpr int32_t kNumRead = 34;
inline constexpr int32_t kNumGroup = 558;
inline constexpr int32_t kNumWrite = 3;
inline constexpr int32_t kNumDisplay = 1;
// The version of the Auxiliary Statement file and the creation stamp the
// program carries (both Auxiliary files hold it, blank-filled to 40).
inline constexpr int32_t kAxsVersion = 51;
inline constexpr const char* kCreationStamp = "at 07:04:30 on 31-MAR-2005";

struct Coefficient {
  const char* name;           // CSNM (12 characters at most)
  std::vector<int32_t> sets;  // CSTN entries, in argument order
};
struct Variable {
  const char* name;           // VCNM (15 characters at most)
  std::vector<int32_t> sets;  // VSTN entries
  char status;                // VCST: c condensed, b backsolved, s substituted
  char type;                  // change type: p, c; blank for substituted
};
struct Equation {
  const char* name;           // EQNM (20 characters at most)
  std::vector<int32_t> sets;  // ESTN entries
  char status;                // EQST: c condensed, b backsolve
};
struct SetDef {
  const char* name;    // STNM
  const char* label;   // STLB
  const char* prefix;  // element-name prefix of the set's own elements (blank for unions)
};
struct SubsetDef {
  int32_t small;       // SSLS
  int32_t big;         // SSBS
  char kind;           // SSTP: e by names, n by numbers
  int32_t file;        // SSEF
  const char* header;  // SSEH
};
struct LogicalFile {
  const char* name;    // FLLNAM
  const char* type;    // FLTYP
  char form;           // FLFM
  char updated;        // FLUDST
};
// A statement group that acts at some sweep (every other group has the type
// two blanks and no entries).
struct Group {
  int32_t number;
  const char* type;              // IGTP
  std::vector<int32_t> entries;  // CSRI entries
};
// A READ statement.
struct ReadDef {
  int32_t group;       // its statement group
  int32_t coef;        // CSNO
  int32_t file;        // FLNO (0: none, the extra-data row)
  char kind;           // file kind: h, t
  const char* header;  // HEADER
  const char* header2; // second header
  char stage;          // stage letter
  char hasv;           // HASV
  char rdin;           // RDIN
};
// A WRITE or DISPLAY statement of the model (BCBC).
struct ShowDef {
  int32_t group;
  const char* action;    // "ds" or "wr"
  int32_t coef;
  int32_t file;          // 3 for a write, 0 for a display
  const char* header;    // Rnnn for a write
  const char* longname;  // long name of a write
};

const std::vector<Coefficient>& coefficients();   // 137, numbered from 1 (index 0 = C00001)
const std::vector<Variable>& variables();         // 119
const std::vector<Equation>& equations();         // 97
const std::vector<SetDef>& sets();                // 10
const std::vector<SubsetDef>& subsets();          // 10
const std::vector<LogicalFile>& logical_files();  // 3

// The form of REPORT: 'h' a Header Array file (the standard instance), 't'
// a text data file (the text-REPORT variant, docs/INSTANCE.md section
// 4.1).  The generator's tables, the write statements and the Command
// files follow it.
char report_form();
void set_report_form(char form);
const std::vector<Group>& active_groups();        // the groups with a type, ascending
const std::vector<ReadDef>& reads();              // 34, in READNO order
const std::vector<ShowDef>& shows();              // the display and the three writes

// The 31 coefficients read from BASEDATA, in READNO order (3 to 33).
const std::vector<int32_t>& data_coefficients();
// The data coefficient's header ("D" and its number in three digits), its
// long name and label (the label also goes to CSLB).
std::string data_header(int32_t coef);
std::string coefficient_label(int32_t coef);
// CSNU: the coefficients that equation, backsolve and update code reads.
bool needed_in_simulation(int32_t coef);
// Whether the coefficient has an update array (1 to 23, 25, 26).
bool has_update_array(int32_t coef);

// The updated-data writes of the update groups (BUPD), in order: each is
// the READ with that READNO written with UPDMOD 1.
const std::vector<int32_t>& update_record_reads();

// Counts derived from the tables.
int32_t cstn_length();  // 254
int32_t vstn_length();  // 192
int32_t estn_length();  // 147
int32_t csri_length();  // 445
int32_t condensed_variables();  // status c: 88
int32_t kept_variables();       // status c or b: 112
int32_t condensed_equations();  // 73

}  // namespace qm::instance
