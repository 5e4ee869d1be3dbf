// The Display-file name check.
#include "data/display_name_check.hpp"

#include "data/data_units.hpp"
#include "files/file_names.hpp"
#include "files/open_sequential.hpp"
#include "runctl/basic_options.hpp"
#include "runctl/input_files.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {

void ZVNTDS(int32_t MMNFL, int32_t NUMFL, const CharArray& AFN, const CharArray& FLLNAM,
            const CharArray& FLTYP, int32_t dspunit, CChr dspname, int32_t dsplen, Chr err) {
  constexpr const char* kWho = "ZVNTDS";
  if (dspunit == 0) return;
  int32_t cs = 0;
  KQBNF1("case-sensitive file names", cs, err);
  if (failed(err, kWho)) return;
  for (int32_t i = 1; i <= MMNFL; ++i) {
    for (int32_t v = 1; v <= 9; ++v) {
      const CChr name = AFN(i, v);
      const int32_t n = name.len_trim();
      if (n == 0) continue;
      if (dsplen < 1 || dsplen > dspname.len()) {
        return internal_error("E-FLEN/LDSPF problem", kWho, err);
      }
      if (!same_file_name(name.sub(1, n), dspname.sub(1, dsplen), cs != 0)) continue;
      if (name.sub(1, n).len() != dsplen) continue;
      if (i <= NUMFL) {
        const char* kind = v >= 3   ? "intermediate"
                           : v == 2 ? "updated"
                           : eq(FLTYP(i), "new") ? "output"
                                                 : "original";
        return display_file_clash(kind, FLLNAM(i), dspname.sub(1, dsplen), kWho, err, name.sub(1, n));
      }
      if (i > NUMFL + 2) return internal_error("E-Unexpected LFNO", kWho, err);
      if (v == 1) return internal_error("E-Unexpected FSNO", kWho, err);
      const char* kind = v == 2 ? "updated terminal or formula initial" : "intermediate extra";
      return display_file_clash(kind, " ", dspname.sub(1, dsplen), kWho, err, name.sub(1, n));
    }
  }
  // A Display file named at its prompt, before the data files, over an
  // existing file is written beside it.  The existing file stays till the
  // prompts after this one have named the rest of what the run reads (the
  // data files, the file the closure is taken from, a file of shocks):
  // from its prompt on its name is a planned output (output/run_files.cpp),
  // which the file layer neither reads nor makes, and
  // place_waiting_display_file moves the Display file there.  A data file
  // that is the same file by another path (a hard link, which the planned
  // output's place does not see) is refused here, by device and inode.
  const std::string waits = deferred_file_name(dspunit);
  if (waits.empty()) return;
  if (const RUNINP::Input* in = input_file_at(waits); in != nullptr && !in->logical.empty())
    return display_file_clash("original", in->logical, dspname.sub(1, dsplen), kWho, err);
}

void place_waiting_display_file(int32_t dspunit, Chr err) {
  constexpr const char* kWho = "place_waiting_display_file";
  if (dspunit == 0) return;
  const std::string waits = deferred_file_name(dspunit);
  if (waits.empty()) return;
  // (Its own name is checked as a new file's: no longer a planned output.)
  forget_planned_output(waits);
  bool ok = false;
  place_deferred_file(dspunit, ok, err);
  if (failed(err, kWho)) return;
  if (!ok) return error_return("E-Display file not opened", kWho, err);
  KQFNRP("display file", dspunit, err);
  if (failed(err, kWho)) return;
}

void display_file_clash(CChr kind, CChr logical, CChr dspname, CChr who, Chr err, CChr other) {
  if (logical.blank()) {
    KQTO1(R"(\n \%\% The name of the %t file)", kind, 0, err);
  } else {
    KQTO2(R"(\n \%\% The name of the %t file with logical name '%t')", R"(\x)", kind, logical, 0,
          0, err);
  }
  if (failed(err, who)) return;
  KQTO2(R"(  must be different from the name \b'%t')", R"(\b of the Display file.)", dspname, " ",
        0, 0, err);
  if (failed(err, who)) return;
  if (!other.blank()) say_names_differ_in_case(other, dspname, err);
  if (failed(err, who)) return;
  KQTO(" You must change one of these names and rerun this.", err);
  if (failed(err, who)) return;
  error_return("E-Display file is same as for another file", who, err);
}

void place_waiting_files(int32_t dspunit, Chr err) {
  place_waiting_display_file(dspunit, err);
  if (failed(err, "place_waiting_files")) return;
  place_waiting_log(err);
  failed(err, "place_waiting_files");
}

}  // namespace qm
