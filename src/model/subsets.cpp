// SUBSET statements by element names or numbers (see subsets.hpp).
#include "model/subsets.hpp"

#include <string>

#include "data/subset_maps.hpp"
#include "files/record_layout.hpp"
#include "files/saved_file_checks.hpp"
#include "model/shared_tables.hpp"
#include "includes/run_words.hpp"
#include "model/statement_records.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"

namespace qm {
namespace {

int32_t le32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}
CChr text(const unsigned char* p, int32_t len) {
  return CChr(reinterpret_cast<const char*>(p), len);
}

}  // namespace

void ZVNISS(CChr kind, int32_t unit, int32_t SSNO, int32_t DSSMP, Array<int32_t>& SSMP,
            const CharArray& STNM, const Array<int32_t>& SSZ, const Array<int32_t>& ELAD,
            const CharArray& STEL, int32_t MMNFL, const CharArray& AFN, CharArray& AFS,
            int32_t& lfno, int32_t& lfver, int32_t version, int32_t dataunit,
            const Array<int32_t>& SSMPST, Chr err) {
  if (eq(kind, "zv")) {
    unsigned char act[6];
    const int32_t st = records::read(unit, act, sizeof act);
    if (st != 0) {
      statement_read_failure(unit, st, "ZVNISS", err);
      return;
    }
    if (!eq(text(act + 4, 2), "ss")) {
      bad_statement_record(unit,
                           "the action record of subset " + std::to_string(SSNO) + " holds '" +
                               text(act + 4, 2).str() + "', not ss",
                           "E-Expected SS", "ZVNISS", err);
      return;
    }
  } else if (!eq(kind, "jv")) {
    internal_error("E-Unexpected CALLER", "ZVNISS", err);
    return;
  }
  unsigned char rec[49];
  const int32_t st = records::read(unit, rec, sizeof rec);
  if (st != 0) {
    statement_read_failure(unit, st, "ZVNISS", err);
    return;
  }
  // Subset maps are laid out once, in the preliminary step.
  if (!run_words::PRELST) return;
  const int32_t N1 = le32(rec + 4), small = le32(rec + 8), big = le32(rec + 12);
  const CChr SSTP = text(rec + 16, 1);
  const int32_t efile = le32(rec + 17);
  const CChr eheader = text(rec + 21, 4);
  KQTO2(R"('%t' as a subset of '%t')", R"(\x)", text(rec + 25, 12), text(rec + 37, 12), 0, 0, err);
  if (failed(err, "ZVNISS")) return;
  const std::string of = "the record of subset " + std::to_string(SSNO) + " ";
  if (N1 != SSNO) {
    bad_statement_record(unit, of + "holds the subset number " + std::to_string(N1), "E-Unexpected N1", "ZVNISS",
                         err);
    return;
  }
  if (eq(SSTP, "f")) return;  // the formula that computes the subset fills its map
  if (!eq(SSTP, "e") && !eq(SSTP, "n")) {
    bad_statement_record(unit, of + "holds the kind '" + SSTP.str() + "', not e, n or f", "E-Unexpected SSTP",
                         "ZVNISS", err);
    return;
  }
  const int32_t start = SSMPST(SSNO);
  if (start <= 0) {
    internal_error("E-Expect SSMPST(SSNO) > 0", "ZVNISS", err);
    return;
  }
  // The set numbers come from the record: a set outside the tables is a
  // record out of step with the model.
  const int32_t nsets = static_cast<int32_t>(SSZ.size());
  if (small < 1 || small > nsets || big < 1 || big > nsets) {
    bad_statement_record(unit,
                         of + "makes set " + std::to_string(small) + " a subset of set " + std::to_string(big) +
                             ", outside the model's sets",
                         "E-Unexpected small or big set", "ZVNISS", err);
    return;
  }
  // Nor sets other than the subset's own in the Table file: the map would be
  // laid out for the record's small set and the rest of it left 0, an
  // element number of no set, which later formulas index with.
  // (Where the tables name them: 0 is no set.)
  if (SSNO >= 1 && SSNO <= JVINC5::SSLTSN.size() && SSNO <= JVINC5::SSBGSN.size() && JVINC5::SSLTSN(SSNO) > 0 &&
      JVINC5::SSBGSN(SSNO) > 0 && (small != JVINC5::SSLTSN(SSNO) || big != JVINC5::SSBGSN(SSNO))) {
    damaged_file(unit, "Auxiliary Statement",
                 "the record of subset " + std::to_string(SSNO) + " makes set " + std::to_string(small) +
                     " a subset of set " + std::to_string(big) + ", where the Table file's subset " +
                     std::to_string(SSNO) + " is set " + std::to_string(JVINC5::SSLTSN(SSNO)) + " in set " +
                     std::to_string(JVINC5::SSBGSN(SSNO)),
                 "ZVNISS", err);
    return;
  }
  // The room from the map's start to the end of SSMP.
  const int32_t room = start <= DSSMP ? DSSMP - start + 1 : 0;
  int32_t none = 0;
  int32_t* map = room > 0 ? SSMP.data() + (start - 1) : &none;
  // Numbers read from a file: the file is one of the model's (a damaged
  // record names another) and has a file in this run (else the two
  // Auxiliary files disagree).
  if (eq(SSTP, "n") && on_auxiliary_statement_file(unit)) {
    if (efile < 1 || efile > MMNFL) {
      bad_statement_record(unit,
                           of + "reads its element numbers from logical file " + std::to_string(efile) +
                               ", which the model does not have",
                           "E-ARG1 problem", "ZVNISS", err);
      return;
    }
    if (AFN(efile, version).blank()) {
      auxiliary_files_disagree(of + "reads its element numbers from logical file " + std::to_string(efile) +
                                   ", which the Table file's tables give no file in this run",
                               "ZVNISS", err);
      return;
    }
  }
  if (eq(SSTP, "e")) {
    ZVSSEL(small, big, room, map, STEL, STNM, SSZ, ELAD, err);
  } else {
    ZVSSEN(efile, lfno, lfver, version, MMNFL, AFN, AFS, dataunit, eheader, SSZ(small), SSZ(big),
           room, map, err);
  }
  if (failed(err, "ZVNISS")) return;
}

}  // namespace qm
