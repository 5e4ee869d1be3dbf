// The catalogue of the model QM4471: the one source of the model's facts.
//
// Everything the program and the instance generator must agree on lives
// here and nowhere else: the capacities of the main program's fixed tables,
// the version and creation stamp of the Auxiliary files, and the catalogues
// of coefficients, variables, equations, sets, subsets, logical files,
// statement groups, READ statements and update records.  The generator
// (tools/instance/) writes qm4471.axs and qm4471.axt from these tables; the
// program sizes its fixed tables by the capacities below, and its tests
// compare what the Auxiliary Table readers load with these tables field by
// field.  Later code (coefficient and variable storage, formulas, equations)
// reads the catalogue for the facts compiled into the generated program
// (sets of each coefficient and variable, status letters) and never keeps a
// copy of its own.
//
// Numbering: coefficients, variables, equations, sets, subsets, files,
// groups and READs are numbered from 1; the vectors below are indexed from
// 0, so coefficient c is coefficients()[c - 1].  docs/INSTANCE.md says
// where each value of the instance comes from and why it was chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::catalogue {

// The model's name: the default name of the Auxiliary files.
inline constexpr const char* kModelName = "qm4471";

// Capacities of the fixed tables of the main program (the model's own
// sizes compiled into it).  The Auxiliary Table readers refuse a file whose
// counts exceed them.
inline constexpr int32_t kCapCoef = 137;   // coefficients
inline constexpr int32_t kCapCstn = 254;   // entries of "CSTN" (sets of all coefficients)
inline constexpr int32_t kCapCsrt = 1;     // strings of "CSRT"
inline constexpr int32_t kCapRead = 34;    // READ statements
inline constexpr int32_t kCapVar = 119;    // variables
inline constexpr int32_t kCapVstn = 192;   // entries of "VSTN"
inline constexpr int32_t kCapEq = 97;      // equations
inline constexpr int32_t kCapEstn = 147;   // entries of "ESTN"
inline constexpr int32_t kCapCsmv = 234;   // entries of "CSMV"
inline constexpr int32_t kCpinRows = 11;   // integers per complementarity ("CPIN")
inline constexpr int32_t kMaxArgs = 7;     // arguments of a coefficient, variable or equation

// The counts of the instance (what the head blocks of the Auxiliary
// Statement file say).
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

// The fixed tables hold the whole model.
static_assert(kNumCoef <= kCapCoef && kNumVar <= kCapVar && kNumEq <= kCapEq &&
              kNumRead <= kCapRead);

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
// a text data file (the generator's text-REPORT variant, docs/INSTANCE.md
// section 4.1).  Only the generator sets it; the logical files, the write
// statements and the Command files it writes follow it.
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
// CSNU: the coefficients that equation, backsolve and update code reads,
// and the parameters later steps keep from the first step (C00027).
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

}  // namespace qm::catalogue
