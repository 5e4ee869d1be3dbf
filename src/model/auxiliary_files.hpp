// The two Auxiliary files of the program: their names, their opening, the
// head blocks of the Auxiliary Statement file and the check that the
// program and both files come from one translation.
//
//   qm4471.axs  the Auxiliary Statement file: binary sequential records in
//               blocks found by their 4-character headers (the head blocks
//               "XSVN", "BENF", "JVEN", "BPNF" are read here; the statement
//               records later, block by block)
//   qm4471.axt  the Auxiliary Table file: a Header Array file of the
//               model's tables (model/table_file_readers.hpp)
//
// Both are input only and stay open on their units for the whole run.  The
// main program calls ZVOAXF, ZVRAXS, the allocators of the shared tables
// (model/shared_tables.hpp), ZVCAXD and then the table readers.
#pragma once

#include <array>
#include <cstdint>

#include "runctl/array7.hpp"
#include "runctl/errstr.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// The version of the Auxiliary Statement file this program reads.
inline constexpr int32_t kAxsVersion = 51;

// Derives the names of the two files and opens both ("old", "unformatted",
// as essential files: a failed open is "E-Unable to open an essential
// file" after the opener's own explanation).
//
//   kind      in   program kind tag, "zv"
//   axsnam    in/out (512) the model's name "qm4471" on entry; on return
//                  the name, without suffix, under which the files were
//                  opened
//   axtnam    in/out (512) the same
//   axsun     out  unit of the Auxiliary Statement file
//   axtun     out  unit of the Auxiliary Table file
//   axsopen   out  the Statement file is open
//   axtopen   out  the Table file is open
//   cmfon     in   a Command file is in use
//   MMCMCH .. NCM  the Command-file store (model/command_store.hpp)
//
// The name: the program's own path when it is known, without a final
// ".exe" (any case) when it has one and whole otherwise; else, with a
// Command file, the statement "Auxiliary files = <name> ;" (its "<cmf>"
// replaced by the Command file's name without ".cmf"; "E-<cmf>
// replacement not allowed here" when that name does not end in ".cmf"),
// and without the statement "E-Auxiliary file names not specified"; else
// the names as given, in the current directory.  The echo of creation
// information is off while the files are opened (and stays off after a
// failure).  Both units are noted for the statement readers
// (note_auxiliary_units, model/statement_records.hpp).
void ZVOAXF(CChr kind, Chr axsnam, Chr axtnam, int32_t& axsun, int32_t& axtun, bool& axsopen,
            bool& axtopen, bool cmfon, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, Chr err);

// The values of the head blocks of the Auxiliary Statement file, record by
// record as they stand in the file (positions 1-based in the accessors,
// after the record's tag), with the kept copies that options or extra
// statements of the run may later change.
struct AxsHead {
  std::array<int32_t, 14> BENF1{};
  std::array<int32_t, 5> BENF2{};
  std::array<int32_t, 3> BENF3{};
  std::array<int32_t, 8> JVEN{};
  std::array<int32_t, 17> BPNF1{};
  std::array<int32_t, 15> BPNF2{};
  std::array<int32_t, 5> BPNF3{};
  Text<512> BPNF4;  // not used
  Text<40> STAMP;   // creation stamp of the Statement file (BPNF 5)

  // Kept copies (the model's own values; the working values above may be
  // changed by the run).
  int32_t kept_displays = 0;     // BPNF 2 pos 9 (the difference to the working
                                 // value is added to the DISPLAY statements)
  int32_t kept_writes = 0;       // BPNF 2 pos 8
  int32_t kept_assertions = 0;   // BPNF 2 pos 13 (the count in the capability report)
  int32_t kept_assertions2 = 0;  // BPNF 2 pos 13, a second copy
  int32_t NUMIG0 = 0;            // BENF 3 pos 1: groups before the extra statements
  int32_t NUMFL0 = 0;            // BPNF 2 pos 4: files before the extra statements
  int32_t kept_transfers = 0;    // BPNF 2 pos 14
  int32_t kept_do_displays = 0;  // BPNF 1 pos 1
  int32_t kept_do_writes = 0;    // BPNF 1 pos 8
  int32_t kept_do_assert = 0;    // BPNF 1 pos 16

  // Start values of the run-wide counters of STEL and SSMP places already
  // handed out (BENF 1 positions 2 and 1); the element-name reader and the
  // set builder raise them.
  int32_t names_in_use = 0;
  int32_t map_positions_in_use = 0;

  int32_t benf1(int p) const { return BENF1[static_cast<size_t>(p - 1)]; }
  int32_t bpnf1(int p) const { return BPNF1[static_cast<size_t>(p - 1)]; }
  int32_t bpnf2(int p) const { return BPNF2[static_cast<size_t>(p - 1)]; }
  int32_t bpnf3(int p) const { return BPNF3[static_cast<size_t>(p - 1)]; }

  // The counts and flags by name.
  int32_t condensed_variables() const { return BENF1[8]; }  // length of "CVTP"
  int32_t kept_variables() const { return BENF1[10]; }      // length of "BVTP"
  int32_t groups() const { return BENF3[0]; }               // NUMIG
  int32_t csri_length() const { return BENF3[1]; }
  int32_t csmv_length() const { return BENF3[2]; }
  bool do_displays() const { return BPNF1[0] != 0; }
  bool has_equations() const { return BPNF1[1] != 0; }      // the equations flag
  bool second_simulation() const { return BPNF1[2] != 0; }
  bool equations_file() const { return BPNF1[3] != 0; }
  bool multi_step() const { return BPNF1[4] != 0; }          // the multi-step flag
  bool low_memory() const { return BPNF1[6] != 0; }
  bool do_writes() const { return BPNF1[7] != 0; }
  bool do_assertions() const { return BPNF1[15] != 0; }
  int32_t coefficients() const { return BPNF2[0]; }
  int32_t variables() const { return BPNF2[1]; }
  int32_t equations() const { return BPNF2[2]; }
  int32_t files() const { return BPNF2[3]; }                 // NUMFL
  int32_t sets() const { return BPNF2[4]; }                  // NUMST
  int32_t subsets() const { return BPNF2[5]; }               // NUMSS
  int32_t reads() const { return BPNF2[6]; }                 // NUMRD
  int32_t writes() const { return BPNF2[7]; }                // NUMWR
  int32_t displays() const { return BPNF2[8]; }
  int32_t vstn_length() const { return BPNF2[9]; }
  int32_t estn_length() const { return BPNF2[10]; }
  int32_t cstn_length() const { return BPNF2[11]; }
  int32_t assertions() const { return BPNF2[12]; }
  int32_t transfers() const { return BPNF2[13]; }            // NUMTR
  int32_t complementarities() const { return BPNF2[14]; }    // NUMCP
};

// Reads the head blocks of the Auxiliary Statement file on unit axsun.
//
//   axsun    in   unit of the Statement file
//   version  in   the version expected, kAxsVersion (51)
//   head     out  the values of the head blocks and the kept copies
//   cpaprq   in/out  the complementarity-run flag: cleared when the model
//                 has no complementarities
//
// Fills JVINC5::NUMIG, NUMST, NUMSS, NUMWR, NUMTR and JVCOMP::NUMCP.
// Failures: no "XSVN" or another version: "E-Incompatible Auxiliary files"
// after the three-line explanation; a missing "BENF", "JVEN" or "BPNF"
// block: POSFIL's message; end of file in any record: "E--END OF FILE
// DURING READ"; a read error or a record shorter than its values: "E--READ
// ERROR" (either naming the file); a count that is negative or above 2^30
// (a damaged file): "E-Bad count on Auxiliary Statement file", naming the
// record, the position and both files.
// After success the file stands after the last BPNF record.
void ZVRAXS(int32_t axsun, int32_t version, AxsHead& head, bool& cpaprq, Chr err);

// The counts of the head blocks that size the shared tables (statement
// groups, "CSRI", logical files, sets, subsets, writes, transfers and
// complementarities), checked against the arrays of the Auxiliary Table
// file on unit axtun that hold one entry each ("IGTP", "CSRI", "FLUS"
// (one more), "STNM", "SSLS", "WRFN", "TRF1", "CPCH"; "STNM" and "WRFN"
// only for a count above 0) and against the size of that file, before
// anything is allocated by them; and the other counts against the arrays
// the Table readers read at them, where the array is there ("CSNM",
// "CSTN", "RDDR", "VCNM", "VSTN", "CSMV", "CVTP", "BVTP", "EQNM", "ESTN"),
// so that the Table readers do not take the Statement file's count for a
// damaged array.  A count that disagrees: "E-Bad count on Auxiliary
// Statement file" after the explanation naming the record, the position
// and the array, and both files; a missing array of the first list:
// HAHMD1's "E-HEADER NOT FOUND", the Table file named.
void check_head_counts(int32_t axtun, const AxsHead& head, Chr err);

// Checks the creation stamps and the library generation.
//
//   kind      in   program kind tag, "zv"
//   axsstamp  in   (40) the Statement file's stamp (AxsHead::STAMP)
//   axtstamp  out  (40) the Table file's stamp, array "DTXT"
//   axtun     in   unit of the Table file
//   pgstamp   in   (40) the program's own stamp
//
// Stamps differing between the files: "E-AX date problem" (before the
// program's stamp counts); the program's stamp differing: "E-PG date
// problem"; "90CD" "n": "E-Older generation program with newer
// libraries"; "90CD" neither "y" nor "n": "E-Unexpected CH90CD" after the
// explanation of a damaged Table file naming it (no banner: the file, not
// the program, is at fault).  The two date problems name both files; a
// refused read of "DTXT" or "90CD" names the Table file.
void ZVCAXD(CChr kind, CChr axsstamp, Chr axtstamp, int32_t axtun, CChr pgstamp, Chr err);

}  // namespace qm
