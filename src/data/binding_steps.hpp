// The state of one ZVOADF call, shared by its three sections.  Only the
// binder's own files include this; every step prints its trace-back under
// the name "ZVOADF".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/data_binding.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm::binding {

inline constexpr const char* kWho = "ZVOADF";

struct Binder {
  Binder(BindSettings& settings, DataUnits& units, int32_t& count)
      : b(settings), du(units), iou(count) {}
  BindSettings& b;
  DataUnits& du;
  int32_t& iou;
  int32_t NUMFL = 0;
  int32_t MMNFL = 0;
  bool cmf = false;        // a Command file is in use
  bool recovery = false;   // recovery mode
  bool casesens = false;   // "case-sensitive file names"
  bool report = false;     // a report file is in use
  int32_t rptun = 0;       // its unit
  Text<512> cmroot;        // the Command file's name without ".cmf", or blank
  std::array<Text<4>, 7> sfx;  // suffixes of "ud3" .. "ud9"
  int32_t L = 4;           // their common length
  // Rows whose intermediate versions are named and needed (section 3),
  // index 1..MMNFL.
  std::vector<char> inter;
  // The last row whose versions could not be created had the program's own
  // root, and another run of the program in the folder uses that root now.
  bool root_taken = false;
  // The status of its last trial open that failed (0: none failed).
  int32_t trial_status = 0;
  int32_t ntot2 = 0;       // rows of section 2
  int32_t ntot3 = 0;       // rows of section 3
};

// --- Command-file questions (module KQCM) ---------------------------------
// The next unused statement beginning with keys (0: none); it is taken.
int32_t next_statement(CChr keys, Chr err);
// Word n+1 of statement num (n = 1: its second word), which the statement
// must give: the word ";" in its place is the user's error (value_word).
void statement_word(int32_t num, int32_t n, Chr word, Chr err);
// The logical file named by word n+1 of statement num; an unknown name is
// reported at the statement: "E-Unknown logical file name".
int32_t statement_file(const Binder& s, int32_t num, int32_t n, Chr err);
// The semantic-error report at the statement's second character.
void semantic_error(int32_t num, Chr err);
// The value word of the single statement beginning with keys.
void single_value(CChr keys, int32_t wordnum, bool& found, Chr word, Chr err);
// "<cmf>" replaced by the Command-file root (quotes removed).
void replace_cmf(const Binder& s, Chr name, Chr err);

// --- names -------------------------------------------------------------------
bool same(const Binder& s, CChr a, CChr b);
// The same, or the same once made absolute with the links of their folders
// followed ("./a", "a" and "lnk/a" with lnk a link to ".").
bool same_place(const Binder& s, CChr a, CChr b);
// The logical name of row k for messages (the extra data beyond NUMFL).
std::string logical_name(const Binder& s, int32_t k);
// Refuses name (the version `version`, 2 to 9, of row k, or the
// formula(initial) file when k is 0) when it is the name of a version 1:
// "E-File name conflict".  An intermediate version (3 to 9) is named too,
// with the logical file whose data it holds.
void check_against_originals(const Binder& s, CChr name, int32_t k, int32_t version, Chr err);
// Whether the formula(initial) file's name is a file the run uses already
// (refuse_new_file) or a data file's final updated version however spelt
// (it would be refused only when made, after the whole simulation):
// reported as a name clash (name_clash_end).
bool fi_is_updated_file(const Binder& s, Chr err);
// The end of a report of one name used for two logical files: in recovery
// mode the user is asked again, otherwise told to re-run and the run fails
// with code.
void name_clash_end(const Binder& s, CChr code, Chr err);
// A name answered at a prompt that begins with a blank: "Filenames should
// not begin with a blank character." and true (it counts as a failed
// open).  False without a word otherwise.
bool blank_answer(CChr name, Chr err);
// After a failed open of a name answered at a prompt: in recovery mode
// asks whether to enter a different name (KQDFNM) and gives the answer;
// false without a word otherwise, the caller's failure following.
bool another_name(const Binder& s, Chr err);
// The two report-file lines of a data file open on unit: kind "input",
// "output" or "updated"; text true for a text file.
void report_lines(Binder& s, CChr kind, bool text, int32_t k, int32_t unit, Chr err);
// A trial file created exclusively on the write unit, and its removal.
// Returns the open's status (0: open; an existing file is left alone).
int32_t open_trial(const Binder& s, CChr name);
// 0, or the reason the trial file could not be deleted (it is named).
int32_t close_trial(const Binder& s);
// The trial of a pseudo-row's final version: a file of that name that
// exists already (the result of an earlier run) is opened for writing
// without being emptied and kept; otherwise as open_trial.
// Returns the open's status (0: open).
int32_t open_pseudo_trial(const Binder& s, CChr name, bool& existed);

// --- the sections ----------------------------------------------------------
void original_files(Binder& s, Chr err);            // section 1
// Section 2: with a Command file name_* names every row and create_* then
// creates them; without one both run row by row inside name_*.
void name_updated_versions(Binder& s, Chr err);
void create_updated_versions(Binder& s, Chr err);
void name_intermediate_versions(Binder& s, Chr err);  // section 3
void create_intermediate_versions(Binder& s, Chr err);
// Section 2's rows: the terminal-data row and the formula(initial) row.
bool is_terminal_row(const Binder& s, int32_t k);
bool is_fi_row(const Binder& s, int32_t k);
// Whether row k's final updated version is named and created.
bool has_updated_version(const Binder& s, int32_t k);
// The prompted naming and creation of one row of section 2 or 3.
void prompted_updated_row(Binder& s, int32_t k, Chr err);
void prompted_intermediate_row(Binder& s, int32_t k, Chr err);
// Section 2/3 checks of one row against the earlier rows.
bool updated_name_repeated(Binder& s, int32_t k, Chr err);
// Whether version v (3 to 9) of row k is one the run keeps for the user
// (SUP): a multi-step solution's version of data the user gets back.
bool kept_by_sup(const Binder& s, int32_t k, int32_t v);
bool intermediate_root_repeated(Binder& s, int32_t k, Chr err);
// Whether row k needs version v (3..9).
bool needs_version(const Binder& s, int32_t k, int32_t v);

}  // namespace qm::binding
