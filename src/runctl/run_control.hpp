// The run-control string and its number table.
//
// The settings that steer a whole run live in one process-wide string of
// 128 characters, KQRCON, one setting per position, beside a table of 50
// integers (units and numbers that go with some settings).  Each position is
// read and written through its own query and set routine; only the start-up
// fills the whole string.  Position 19 (log mode) and entry 3 (log unit) are
// also read directly by the unchecked line writer.
//
// Positions: 1 recovery "r"/"n"; 2 reserved; 3 "c"/"n"; 5 prompts "f"/"b";
// 7 Command file "y"/"n"; 8 silent "s"/"n"; 9 Stored input "u"/"a"/"n";
// 10 check record layout "y"/"n"; 11 storing inputs "y"/"n"; 12 convert
// "n"/"y"/"Y"; 13 Header Array echo "y"/"n"/"l"; 15 echo of openings; 16
// duplicate-header policy; 17 echo of creation information; 18 duplicates
// occurred; 19 log mode "n"/"b"/"l"; 20 delete on success; 21 stopping; 22
// delete on error; 23 report file; 25 write failure reported; 27-28 build
// code; 31-38 program name.
//
// Number table: 1 Stored-input unit, 2 storing unit, 3 log unit, 4 warning
// count, 5 report unit, 6 and 7 units of the files to delete on success and
// on error (-1000 none), 14 release number, 15 program version, 49 start day
// of the year, 50 start year.
#pragma once

#include <cstdint>

#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

namespace KQRCONM {

inline constexpr int32_t kLength = 128;
inline constexpr int32_t kNumbers = 50;

// The run-control string (blank until the start-up fills it).
inline Text<kLength> KQRCON;
// The run-control number table, entries 1 to 50: use number(i).
inline int32_t NUMTAB[kNumbers] = {};
// Entry i (1 to 50) of the number table; an index outside is a fault of the
// program and aborts.
int32_t& number(int32_t i);

// The files to delete when the run ends without error / with an error.
inline Text<512> DELOKN;
inline Text<512> DELERN;

// Input-line memory: record 1 the terminal, record 2 the Stored-input file.
struct InputLineRecord {
  char ch = ' ';
  int32_t line = 0;
  int32_t pos = 0;
  int32_t count = 0;
};
inline InputLineRecord INLINE[2];

// The three known builds: their two-character codes (positions 27-28) and
// names.  This build and the older build of the same kind write binary files
// in the marked record layout, the third in the plain record layout.
inline constexpr const char* kCodeThis = "LM";
inline constexpr const char* kNameThis = "LXMARK";
inline constexpr const char* kCodeOldMarked = "OM";
inline constexpr const char* kNameOldMarked = "OLMARK";
inline constexpr const char* kCodePlain = "PL";
inline constexpr const char* kNamePlain = "PLAIN";

}  // namespace KQRCONM

// --- queries ------------------------------------------------------------------
void KQREC(bool& flag, Chr err);                 // 1: "r" true, "n" false
void KQAPN(Chr letter);                          // 2
void KQFPRT(bool& flag, Chr err);                // 5: "f" true, "b" false
void KQCMDF(bool& flag, Chr err);                // 7
void KQSIL(bool& flag, Chr err);                 // 8: "s" true
void KQSTI(Chr letter, int32_t& unit, Chr err);  // 9 (+ entry 1 for "u", "a")
void KQTLF(bool& flag, Chr err);                 // 10
void KQSIF(bool& flag, int32_t& unit, Chr err);  // 11 (+ entry 2 for "y")
void KQCLF(bool& convert, bool& report, Chr err);  // 12
void KQEHA(Chr word, Chr err);                   // 13: "on", "off", "local"
void KQEFO(bool& flag, Chr err);                 // 15
void KQECI(bool& flag, Chr err);                 // 17
void KQLOG(Chr letter, int32_t& unit, Chr err);  // 19 (+ entry 3 for "l", "b")
void KQISTP(bool& flag);                         // 21: "y" true; never fails
void KQRPT(bool& flag, int32_t& unit, Chr err);  // 23 (+ entry 5 for "y")
void KQCCMP(Chr name, Chr err);                  // 27-28 as a build name; never fails
void KQPVI(int32_t& version);                    // entry 15, 1 when negative
void KQPRN(Chr name);                            // 31-38

// --- settings -------------------------------------------------------------------
void KQSREC(bool flag);
void KQSAPN(CChr letter);
void KQSSCC(bool flag);
void KQSFPR(bool flag);
void KQSCMF(bool flag);
void KQSSIL(bool flag);
void KQSSTI(CChr letter, int32_t unit, Chr err);
void KQSTLF(bool flag);
void KQSSIF(bool flag, int32_t unit);
void KQSCLF(bool convert, bool report);
void KQSEHA(CChr word, Chr err);
void KQSEFO(bool flag);
void KQSECI(bool flag);
void KQSLOG(bool on, int32_t unit, CChr mode, Chr err);
// Whether the start-up has set the log setting (KQSLOG): before it no line
// can be written through KQTO, whose log query would find it blank.
bool log_setting_made();
void KQSSTP(bool flag);
void KQSRPT(bool flag, int32_t unit);
void KQSWER(bool flag);
void KQSCMP();
void KQSPVI(int32_t version);
void KQSPRN(CChr name, Chr err);

// Files to delete when the run ends: action "so"/"se" set (on, unit, name
// in), "?o"/"?e" query (on, unit, name out).
void KQDFRO(CChr action, bool& on, int32_t& unit, Chr name, Chr err);

// Input-line memory: action "b" clear both, "s" set, "i" raise the counter,
// "?" query, "L" the counter; source "n" the terminal record, any other
// letter the Stored-input record.
void KQSTIL(CChr action, CChr source, Chr ch, int32_t& line, int32_t& pos,
            int32_t& count, Chr err);

// --- starting state ----------------------------------------------------------------
// The start-up's first step on the run-control data: every entry of the
// number table -1, every position "?".
void run_control_clear();
// The start-up's starting settings, in the start-up's order: log off,
// recovery, prompts, no Command file, no Stored input, no storing, the
// echoes on, no report file, no write failure, layout check and conversion
// with report, no files to delete, the build code, and the duplicate-header
// policy "d" with "n" occurred.
void run_control_starting_settings(Chr err);
// The whole starting state of the run-control data, for the tests of the
// routines that depend on it and for programs that have no start-up:
// run_control_clear, the program version, position 2 blank, the input-line
// memory cleared, the program name, position 21 "n", the warning count 0 and
// run_control_starting_settings.  (The start-up itself makes these steps
// one by one, with the start date, the unit pool and the log between them.)
void run_control_initial_state(CChr program_kind, int32_t version, Chr err);

}  // namespace qm
