// The build's own Auxiliary files, one value of one of them changed (or the
// Statement file cut short), beside a copy of the program that runs the
// simulation of the tiny data base with extrapolation.  Each damaged file
// ends the run with the program's own message, saying the file is damaged
// and naming it (both files where the two say different things of the
// model), exit status 1, no internal-error banner and no updated data; a
// run that fails before its simulation is solved leaves no Solution file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "command_files.hpp"
#include "run_process.hpp"
#include "support/file_bytes.hpp"

namespace {

using namespace qm::drivertest;
namespace fs = std::filesystem;

using Record = qm::testsupport::MarkedRecord;
using qm::testsupport::marked_records;

// Where a damage goes: the record `after` places past the `nth` record
// (from 1, after the block header `within` when there is one) whose data
// are `text` at `offset` and `len` long.
struct Place {
  const char* text;
  size_t offset, len;
  int nth, after;
  const char* within = nullptr;
};
// The Statement file's records by the action record before them ("st",
// "ss", "rd", "wr" of 10 bytes), by the header of a block, or by a code of
// the update after extrapolation (6 bytes, in its block "BUDX"); the Table
// file's data record of an array (two records past its header).
Place action(const char* a, int nth, int after = 1) { return {a, 4, 10, nth, after}; }
Place block(const char* header, int after) { return {header, 0, 4, 1, after}; }
Place code(const char* c, int nth, int after = 1) { return {c, 4, 6, nth, after, "BUDX"}; }
Place array(const char* header) { return {header, 0, 4, 1, 2}; }

// The record at the place (nullptr when there is none).
const Record* record_at(const std::vector<Record>& v, const std::string& f, const Place& p) {
  const size_t n = std::strlen(p.text);
  bool inside = p.within == nullptr;
  int seen = 0;
  for (size_t k = 0; k < v.size(); ++k) {
    if (!inside) {
      inside = v[k].len == 4 && f.compare(v[k].at, 4, p.within) == 0;
      continue;
    }
    if (v[k].len != p.len || f.compare(v[k].at + p.offset, n, p.text) != 0 || ++seen < p.nth) continue;
    const size_t r = k + static_cast<size_t>(p.after);
    return r < v.size() ? &v[r] : nullptr;
  }
  return nullptr;
}

// The new byte of a damage, or where the file ends instead.
constexpr int kCutInside = -1;  // at the offset in the record's data
constexpr int kCutBefore = -2;  // before the record

enum class Said { statement, table, both, count, stamps, cut };

struct Damage {
  const char* what;
  const char* suffix;  // "axs" or "axt"
  Place place;
  size_t offset;       // in the record's data
  int byte;            // the new byte there, or kCutInside, kCutBefore
  Said said;
  const char* text;    // a piece of the message (with the breaks undone)
  bool solved;         // the run has its Solution file by then
};

class DamagedAuxiliaryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = (w.path() / "qm4471").string();
    fs::copy_file(QM4471_EXE, exe);
    const fs::path built = fs::path(QM4471_EXE).parent_path();
    good[0] = slurp((built / "qm4471.axs").string());
    good[1] = slurp((built / "qm4471.axt").string());
    ASSERT_GT(good[0].size(), 1000u);
    ASSERT_GT(good[1].size(), 1000u);
    const std::string examples = QM_EXAMPLES_DIR;
    w.write("sim.cmf", qm::instance::simulation_command_file("tiny", examples + "/", "sim"));
  }
  std::string file(const char* suffix) const { return (w.path() / ("qm4471." + std::string(suffix))).string(); }
  static std::string named(const std::string& text, const std::string& path) {
    return squeezed("(" + text + " '" + path + "'.)");
  }

  // Writes the two files, the one of the case damaged, and runs the
  // simulation; checks what every damaged file must give.
  void run_damaged(const Damage& d) {
    SCOPED_TRACE(d.what);
    const int k = d.suffix[2] == 's' ? 0 : 1;
    std::string bad = good[k];
    const std::vector<Record> v = marked_records(bad);
    const Record* rec = record_at(v, bad, d.place);
    ASSERT_NE(rec, nullptr) << "no such record";
    ASSERT_LT(d.offset, rec->len);
    const size_t at = rec->at + d.offset;
    if (d.byte == kCutBefore) {
      bad.resize(rec->start);
    } else if (d.byte == kCutInside) {
      bad.resize(at);
    } else {
      ASSERT_NE(static_cast<unsigned char>(bad[at]), d.byte) << "no change";
      bad[at] = static_cast<char>(d.byte);
    }
    w.write("qm4471.axs", k == 0 ? bad : good[0]);
    w.write("qm4471.axt", k == 1 ? bad : good[1]);
    for (const char* out : {"sim.sl4", "sim-data-upd.har"}) fs::remove(w.path() / out);
    const Result r = run(w, {"-cmf", "sim.cmf"}, exe);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_FALSE(contains(r.out, "A fatal error has occurred")) << r.out;
    EXPECT_FALSE(contains(r.out, "internal program error")) << r.out;
    EXPECT_TRUE(contains(r.out, "  (The program terminated with an error.)\n")) << r.out;
    EXPECT_TRUE(contains(squeezed(r.out), squeezed(d.text))) << r.out;
    const std::string flat = squeezed(r.out);
    switch (d.said) {
      case Said::statement:
        EXPECT_TRUE(contains(r.out, "%% The Auxiliary Statement file is damaged:")) << r.out;
        EXPECT_TRUE(contains(flat, named("The damaged file is", file("axs")))) << r.out;
        EXPECT_TRUE(contains(r.out, "(E-Damaged file)")) << r.out;
        break;
      case Said::table:
        EXPECT_TRUE(contains(r.out, "of the Auxiliary Table file is damaged:") ||
                    contains(r.out, "%% The Auxiliary Table file is damaged:"))
            << r.out;
        EXPECT_TRUE(contains(flat, named("The damaged file is", file("axt")))) << r.out;
        EXPECT_TRUE(contains(r.out, "(E-Damaged")) << r.out;
        break;
      case Said::both:
      case Said::count:
      case Said::stamps: {
        const bool both = d.said == Said::both, count = d.said == Said::count;
        EXPECT_TRUE(contains(r.out, both    ? "%% The Auxiliary files do not agree (one of them is damaged):"
                                    : count ? " The Auxiliary Statement file is damaged: record "
                                            : "%% Auxiliary files were created at different times."))
            << r.out;
        EXPECT_TRUE(contains(flat, named("The Auxiliary Statement file is", file("axs")))) << r.out;
        EXPECT_TRUE(contains(flat, named("The Auxiliary Table file is", file("axt")))) << r.out;
        EXPECT_TRUE(contains(r.out, both    ? "(E-Damaged file)"
                                    : count ? "(E-Bad count on Auxiliary Statement file)"
                                            : "(E-AX date problem)"))
            << r.out;
        break;
      }
      case Said::cut:
        EXPECT_TRUE(contains(r.out, "**STOP since end of file reached during")) << r.out;
        EXPECT_TRUE(contains(flat, squeezed("(cut short or damaged): '" + file("axs") + "'.)"))) << r.out;
        EXPECT_TRUE(contains(r.out, "(E--END OF FILE DURING READ)")) << r.out;
        EXPECT_FALSE(contains(r.out, "IOSTAT")) << r.out;
        EXPECT_FALSE(contains(r.out, "READ ERROR")) << r.out;
        break;
    }
    // Nothing left as if the run had done its work: no updated data, and
    // no Solution file unless it was complete before the failure.
    EXPECT_FALSE(w.has("sim-data-upd.har")) << r.out;
    if (!d.solved) {
      EXPECT_FALSE(w.has("sim.sl4")) << r.out;
    }
  }

  Workdir w;
  std::string exe;
  std::string good[2];
};

TEST_F(DamagedAuxiliaryFiles, TheBuildsOwnFilesRunTheSimulation) {
  w.write("qm4471.axs", good[0]);
  w.write("qm4471.axt", good[1]);
  const Result r = run(w, {"-cmf", "sim.cmf"}, exe);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(w.has("sim.sl4"));
  EXPECT_TRUE(w.has("sim-data-upd.har"));
}

// Records of the Statement file read as the simulation goes: the sets and
// subsets, the READs, WRITEs and updated-data writes, the submatrices of
// the equations and the update after extrapolation.
TEST_F(DamagedAuxiliaryFiles, ADamagedStatementRecordIsRefusedNamingTheFile) {
  const Damage cases[] = {
      // SET records: tag, N1 4, name 8, SZUB0 20, TYPE 24, SZST 25, ELST 26,
      // element file 27, ..., SZCN 43.
      {"a set record of another set", "axs", action("st", 1), 4, 2, Said::statement,
       "record of set 2 ('AREA') stands where the record of set 1 should", false},
      {"a set record's element file", "axs", action("st", 1), 27, 255, Said::statement,
       "reads its elements from logical file 255, which the model does not have", false},
      {"a set record's type letters", "axs", action("st", 1), 24, 'x', Said::statement,
       "holds the type, size and element letters 'xer'", false},
      {"a set record's size coefficient", "axs", action("st", 3), 43, 127, Said::statement,
       "takes its size from coefficient 127, which is no coefficient of one value", false},
      {"a set record's size bound", "axs", action("st", 1), 20, 1, Said::both,
       "gives it the size bound 1, the Table file's array 'SZUB' 0", false},
      // SUBSET records: N1 4, small set 8, big set 12, SSTP 16.
      {"a subset's action record", "axs", action("ss", 1, 0), 4, 'x', Said::statement, "holds 'xs', not ss", false},
      {"a subset record's small set", "axs", action("ss", 1), 8, 255, Said::statement,
       "makes set 255 a subset of set 3, outside the model's sets", false},
      // READ, WRITE and updated-data records: ACTP 4, CSNO 5, NARG 9, the
      // sets 13, then (t = 13 + 4 NARG) FLNO t, NWFLNO t+4, form t+8, CSTP
      // t+21, work-file flag t+22, READNO t+51.
      {"a READ's action record", "axs", action("rd", 1, 0), 4, 'x', Said::statement,
       "a statement's action record holds 'xd', not rd, wr, ds or wm", false},
      {"a READ's argument set", "axs", action("rd", 1), 13, 255, Said::statement,
       "the statement of 'URATIO' gives coefficient 25 other arguments than it is declared with", false},
      {"a READ's type letter", "axs", action("rd", 3), 21 + 21, 'x', Said::statement,
       "the statement of 'EVOA' has the type 'x', not r, i, s or S", false},
      {"a READ's work-file flag", "axs", action("rd", 3), 21 + 22, 1, Said::statement,
       "keeps its values in a Data Work file", false},
      {"a READ's number", "axs", action("rd", 3), 21 + 51, 255, Said::statement,
       "holds the READ number 255, which the model does not have", false},
      {"a WRITE's file number", "axs", action("wr", 1), 21, 4, Said::statement,
       "the statement of 'COMPDEM' uses logical file 4, which is none of the model's files", false},
      {"a WRITE's file form", "axs", action("wr", 1), 21 + 8, 'x', Said::statement,
       "the statement of 'COMPDEM' has the file form 'x', not h, t or g", false},
      {"an updated-data write's extra-data file", "axs", block("BUPD", 2), 17 + 4, 1, Said::statement,
       "writes updated data to logical file 1, not to the extra data", false},
      // Submatrices: the marker "sf", then the description: sign 4, kind 5,
      // ..., R, S, NALL at 51.
      {"a submatrix's marker", "axs", block("BEQS", 1), 4, 'x', Said::statement,
       "a submatrix's marker record holds 'xf', not sf", false},
      {"a submatrix's count of index sets", "axs", block("BEQS", 2), 51, 3, Said::statement,
       "a submatrix's record has 3 index sets, not", false},
      {"a submatrix's sign", "axs", block("BEQS", 2), 4, 'x', Said::statement,
       "has the sign 'x', not + or -", false},
      {"a submatrix's kind", "axs", block("BEQS", 2), 5, 'x', Said::statement, "which is no number", false},
      // The update after extrapolation (BUDX), after the Solution file.
      {"a step of the update", "axs", block("BUDX", 1), 4, 'x', Said::statement,
       "holds the code 'xt', which is no step of the update", true},
      {"a file of the update", "axs", code("sf", 1), 4, 255, Said::statement,
       "names the logical files 255 and 2, outside the model's files", true},
      {"a range test's relation", "axs", code("cv", 1), 4, 'x', Said::statement,
       "of a range test holds 'xE 0.0', not GE, LE, GT or LT and a number", true},
      {"a range test's bound", "axs", code("cv", 1), 6, 'x', Said::statement,
       "of a range test holds 'GE x.0'", true},
      {"an update write's set", "axs", code("wr", 1), 13, 5, Said::statement,
       "of 'EVOA' gives it other arguments than it is declared with", true},
      {"the end of a file of the update", "axs", code("ef", 1), 4, 'x', Said::statement,
       "that ends a file holds 'x', not d or k", true},
      {"an update write's coefficient", "axs", code("wr", 1), 21 + 30, 'x', Said::both,
       "writes the coefficient 'xVOA', which the Table file's array 'CSNM' does not hold", true},
  };
  for (const Damage& d : cases) run_damaged(d);
}

// Values of the Table file that later code dispatches on or sizes by; and
// the Table file's use of a file that the Statement file's records read.
TEST_F(DamagedAuxiliaryFiles, ADamagedTableIsRefusedNamingTheFile) {
  const Damage cases[] = {
      // The data record of a "1C" array: tag, three integers, the strings
      // from 16; of a "2I" array: tag, seven integers, the values from 32.
      {"a coefficient's type letter", "axt", array("CSTP"), 16, 'x', Said::table,
       "The array 'CSTP' of the Auxiliary Table file is damaged", false},
      {"a set's type letter", "axt", array("STTP"), 17, 'x', Said::table,
       "The array 'STTP' of the Auxiliary Table file is damaged", false},
      {"a file's type", "axt", array("FLTP"), 16, 'x', Said::table,
       "The array 'FLTP' of the Auxiliary Table file is damaged", false},
      {"a coefficient's argument set", "axt", array("CSTN"), 32 + 4 * 65, 5, Said::table,
       "entry 66 should be set 4, the program's argument", false},
      {"a variable's argument set", "axt", array("VSTN"), 32 + 4 * 12, 7, Said::table,
       "The array 'VSTN' of the Auxiliary Table file is damaged", false},
      {"the header of the creation stamp", "axt", block("DTXT", 0), 2, 'x', Said::table,
       "its creation stamp (array 'DTXT') is not there", false},
      {"a set's size bound", "axt", array("SZUB"), 32, 1, Said::both,
       "the record of set 1 ('AREA') gives it the size bound 0, the Table file's array 'SZUB' 1", false},
      {"a file's use", "axt", array("FLSM"), 17, 'x', Said::both,
       "uses logical file 2 ('BASEDATA'), but the Table file's tables give it no file", false},
  };
  for (const Damage& d : cases) run_damaged(d);
}

// Damage that a later reader took for damage of the other file, or told
// without naming any: a count of the Statement file that the Table file's
// array does not hold (both files named, not "a damaged array" of the
// Table file), a subset of the Table file over other sets than the
// program's (the Table file, not the Statement file's record), a READ of
// another coefficient (its record, before the coefficient is copied), a
// creation stamp of one file that is not the other's (both named).
TEST_F(DamagedAuxiliaryFiles, DamageIsBlamedOnTheFileThatHoldsIt) {
  const Damage cases[] = {
      {"a count of the head blocks", "axs", block("BENF", 3), 12, 120, Said::count,
       "holds the count 120, but the array 'CSMV' of the Auxiliary Table file holds 116 entries", false},
      {"a subset's small set", "axt", array("SSLS"), 32, 6, Said::table,
       "The array 'SSLS' of the Auxiliary Table file is damaged", false},
      {"the Statement file's creation stamp", "axs", block("BPNF", 5), 4, 'x', Said::stamps,
       "AXS file was created xt 07:04:30", false},
      {"a READ's coefficient", "axs", action("rd", 8), 5, 127, Said::statement,
       "takes update values of coefficient 127, which has none", false},
  };
  for (const Damage& d : cases) run_damaged(d);
}

// The Statement file cut where the simulation reads it: the end of the
// file in its own words, once, naming the file (a cut before the long-name
// record of a WRITE gave the end-of-file lines and the read-error lines).
TEST_F(DamagedAuxiliaryFiles, ACutStatementFileIsNamedOnce) {
  const Damage cases[] = {
      {"cut before a WRITE's long name", "axs", action("wr", 1, 2), 0, kCutBefore, Said::cut,
       "This file ends before a record it must hold", false},
      {"cut inside a READ record", "axs", action("rd", 3), 40, kCutInside, Said::cut,
       "This file ends inside a record", false},
      {"cut inside a set record", "axs", action("st", 2), 30, kCutInside, Said::cut,
       "This file ends inside a record", false},
      {"cut inside a subset record", "axs", action("ss", 2), 20, kCutInside, Said::cut,
       "This file ends inside a record", false},
      {"cut in the update after extrapolation", "axs", code("cv", 2, 0), 0, kCutBefore, Said::cut,
       "This file ends before a record it must hold", true},
  };
  for (const Damage& d : cases) run_damaged(d);
}

}  // namespace
