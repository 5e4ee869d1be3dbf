// The WRITE branch of ZVSCRS for a coefficient or a mapping, and the long
// names written with the arrays.
#include <algorithm>
#include <string>
#include <vector>

#include "data/statement_parts.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_write.hpp"
#include "files/unit_pool.hpp"
#include "model/coefficient_memory.hpp"
#include "model/shared_tables.hpp"
#include "runctl/errors.hpp"
#include "runctl/work_arrays.hpp"
#include "text/index_texts.hpp"
#include "text/integer_matrices.hpp"
#include "text/labelled_writes.hpp"
#include "text/mapping_texts.hpp"
#include "text/real_arrays.hpp"

namespace qm::statement {

// Writes a coefficient or mapping to a Header Array file or a text unit, and chooses the long name
// stored with an array. do_write splits on CSTP between real_write and integer_write. Both point
// at values in the shared model memory, pack scattered elements into a work array when ACTP is
// "S", and then pick one output routine by file kind and form. default_long_name only fills
// s.longname, which the writers pass on, so its result counts only if it runs before the write.
// Failures travel in err, and a step that fails ends the write at once.
SetLabels model_sets() {
  SetLabels t;
  t.nsets = JVINC5::NUMST;
  t.setnames = &JVINC5::STNM;
  t.kinds = &JVINC5::STELST;
  t.firstelem = JVINC5::ELAD.data();
  t.nnames = JVINC3::MMEL;
  t.names = &JVINC3::STEL;
  return t;
}

namespace {

// The pointer must lead to seven values, as all seven are copied whatever the number of arguments
// in use.
Dims7 as7(const int32_t* v) {
  Dims7 d{};
  for (size_t k = 0; k < 7; ++k) d[k] = v[k];
  return d;
}

// The argument codes of the statement: the ranged set, or minus the fixed
// element.
void argument_codes(const Statement& s, int32_t codes[7]) {
  // Slots past NARG are 0, so codes of different argument counts differ. With NARG 2, ranged {5,
  // 7} and fixed {0, 3} the result is {5, -3, 0, 0, 0, 0, 0}: set 5 ranged over, then element 3
  // held fixed.
  for (int32_t k = 0; k < 7; ++k)
    codes[k] = k >= s.NARG ? 0 : (s.fixed[k] > 0 ? -s.fixed[k] : s.ranged[k]);
}

// Builds a text such as "Mapping M from REG(10) to AGG(3)", the figures in brackets being the set
// sizes.
void mapping_long_name(Statement& s) {
  auto set = [](std::string& t, int32_t n) {
    // A set number outside the tables gives "?" instead of indexing them; the name is only
    // descriptive, so no error is raised for it here.
    if (n < 1 || n > JVINC5::NUMST) {
      t += '?';
      return;
    }
    t += JVINC5::STNM(n).trimmed();
    t += '(';
    t += std::to_string(JVINC5::SSZ(n));
    t += ')';
  };
  std::string t = "Mapping ";
  t += s.mapname.trimmed();
  t += " from ";
  set(t, s.mapfrom);
  t += " to ";
  set(t, s.mapto);
  // A long name holds 70 characters, so long set names lose the tail of the text.
  s.longname = CChr(t.substr(0, 70));
}

}  // namespace

// Acts on Header Array output only. For updated data the name comes from the READ or the label.
// Otherwise a name is supplied only where lnblank says that none was given, trying in turn an
// earlier matching READ, the label alone, and a text made of name, arguments and label.
void default_long_name(Statement& s, const StatementRun& r, Chr err) {
  if (!s.ha) return;
  if (s.UPDMOD != 0) {
    // The long name found when the data were read, else the label.
    if (eq(s.stage, "f")) return;
    // Cleared first, so that the blank test below tells whether the READ supplied a name, and no
    // older name survives when neither source has one.
    s.longname.blank_out();
    if (s.READNO >= 1 && s.READNO <= r.reads.size && r.reads.longname != nullptr)
      s.longname = (*r.reads.longname)(s.READNO);
    if (s.longname.blank() && s.CSNO > 0 && s.CSNO <= r.ncoef && r.labels != nullptr)
      s.longname = (*r.labels)(s.CSNO).sub(1, 70);
    return;
  }
  if (s.CSNO <= 0 || !s.lnblank) return;
  if (s.mapping) return mapping_long_name(s);
  // The codes array below has exactly seven slots.
  if (s.NARG > 7) return internal_error("E - MMIND problem", kWho, err);
  int32_t codes[7];
  argument_codes(s, codes);
  // The first earlier READ of the coefficient from a Header Array file
  // with the same arguments and a long name.
  int32_t readno = 0;
  const StatementReads& t = r.reads;
  // The READ tables are indexed by the count of "rd" groups, not by group number: with groups rd,
  // wr, rd the third group is READ 2. So readno must advance before any test that skips a READ.
  // Stopping short of s.group leaves out later READs.
  for (int32_t g = 1; g < s.group && g <= JVINC5::NUMIG; ++g) {
    if (!eq(JVINC5::IGTP(g), "rd")) continue;
    ++readno;
    // Without the tables, or past their end, the search is given up and the name is built from the
    // label and arguments below.
    if (readno > t.size || !t.coef || !t.args || !t.file || !t.letter || !t.longname) break;
    const int32_t f = t.file[readno - 1];
    // The file number is tested before it indexes FLFM. The plain pointers count from 0 and the
    // text tables from 1, hence readno - 1 beside readno.
    if (f <= 0 || f > r.numfl || !eq((*t.letter)(readno), "y")) continue;
    if (!eq(JVINC5::FLFM(f), "h") || t.coef[readno - 1] != s.CSNO) continue;
    bool same = true;
    // All seven codes are compared, so the zeros in unused slots make the number of arguments
    // match as well.
    for (int32_t j = 1; j <= 7 && same; ++j) same = (*t.args)(readno, j) == codes[j - 1];
    if (!same) continue;
    // A match without a long name does not end the search; a later READ may have one.
    if ((*t.longname)(readno).blank()) continue;
    s.longname = (*t.longname)(readno);
    return;
  }
  const bool haslabel = s.CSNO <= r.ncoef && r.labels != nullptr && !(*r.labels)(s.CSNO).blank();
  if (eq(s.ACTP, "s") && haslabel) {
    s.longname = (*r.labels)(s.CSNO).sub(1, 70);
    return;
  }
  // The parts are joined in order of importance, because the cut to 70 characters at the end drops
  // the label's tail first.
  std::string ln = s.name.trimmed();
  if (s.NARG > 0) {
    Text<70> args;
    int32_t len = 0;
    const SetLabels v = model_sets();
    KQSES2(s.NARG, ":", s.ranged, s.fixed, v.nsets, *v.setnames, *v.kinds, v.firstelem,
           v.nnames, *v.names, args, len, err);
    if (failed(err, kWho)) return;
    // The reported length is held to the buffer's 70 characters before it is used to copy from it.
    ln += std::string(args.data(), static_cast<size_t>(std::clamp(len, 0, 70)));
  }
  if (haslabel) {
    ln += ' ';
    ln += (*r.labels)(s.CSNO).trimmed();
  }
  s.longname = CChr(ln.substr(0, std::min<size_t>(ln.size(), 70)));
}

namespace {

// The record length of a text file written in spreadsheet order: a whole
// row of each matrix on a line, the width being the size of the second
// argument with more than one element, as the file's length was meant to
// hold.  That length comes from the sets' declared bounds, which a model may
// leave unset (0), so that the file was opened for one value a line and its
// rows were split four values a line; the unit's line width grows with it,
// up to the longest line the program's own text reader takes (500
// characters: 31 values), so that a later run can read the file back.
int32_t spreadsheet_record_length(const Statement& s, CChr order, int32_t recl, Chr err) {
  // Only a logical file in spreadsheet order has its length widened; everything else keeps the
  // length passed in.
  if (s.FLNO < 1 || !eq(order, "sso")) return recl;
  int32_t width = 1, seen = 0;
  for (int32_t k = 0; k < s.NARG && k < 7; ++k) {
    // Arguments of one element do not count. N = {1, 4, 3, 5} meets 4 first and 3 second, so the
    // width is 3 and the length 16 * 3 + 1 = 49. With fewer than two such arguments the width
    // stays 1 and the length is 17.
    if (s.N[k] <= 1) continue;
    if (++seen == 2) {
      width = s.N[k];
      break;
    }
  }
  constexpr int64_t kLongestRead = 500;
  const int64_t want = std::min<int64_t>(16 * int64_t{width} + 1, kLongestRead);
  if (want <= recl) return recl;
  int32_t now = s.unit;  // (the pool writes the width over its unit argument)
  KQUNIT("width", now, err);
  if (failed(err, kWho)) return recl;
  // The unit's line is only ever widened. A fresh copy of the unit number is needed, since now
  // holds the width by this point.
  if (now < want) {
    int32_t unit = s.unit;
    KQUNIT("w" + std::to_string(want), unit, err);
    if (failed(err, kWho)) return recl;
  }
  return static_cast<int32_t>(want);
}

void real_write(Statement& s, StatementRun& r, Chr err) {
  const bool upd = s.UPDMOD != 0 && eq(s.HASV, "y");
  float* values = upd ? JVINC7::UCMEM.data() : JVINC4::RCMEM.data();
  if (!upd && (s.CSPOS < 1 || s.CSPOS > JVINC4::DRCMEM))
    return position_out_of_range(s.CSPOS, JVINC4::DRCMEM, "DRCMEM", err);
  if (upd && realblock::volume(s.D) > JVINC7::DUCMEM) return internal_error("E-DUCMEM too small", kWho, err);
  const bool subsets = eq(s.ACTP, "S");
  Dims7 d = s.D, st = s.S;
  // Packing leaves the wanted elements contiguous, so the dimensions become the sizes and each
  // start becomes 1. Sizes of 0 give a dimension of 1, never 0.
  if (subsets) {
    move_real(s, "f", KQRWK::RWORK.data(), KQRWK::DRWORK, values, err);
    if (failed(err, kWho)) return;
    values = KQRWK::RWORK.data();
    for (size_t k = 0; k < 7; ++k) {
      d[k] = std::max(1, s.N[k]);
      st[k] = 1;
    }
  }
  const SetLabels v = model_sets();
  if (s.ha) {
    // The set information of each argument.
    CharArray names(12, {7}), letters(1, {7});
    int32_t sizes[7] = {}, elad[7] = {};
    for (int32_t k = 0; k < s.NARG; ++k) {
      const int32_t set = s.ranged[k];
      names(k + 1).assign(JVINC5::STNM(set));
      // A fixed argument is described as a single element: letter "e", size 1 and the address of
      // that element. If the set starts at 101, fixed element 4 gives 104.
      if (s.fixed[k] > 0) {
        letters(k + 1).assign("e");
        elad[k] = JVINC5::ELAD(set) + s.fixed[k] - 1;
      } else {
        letters(k + 1).assign(JVINC5::STELST(set));
        elad[k] = JVINC5::ELAD(set);
      }
      sizes[k] = s.fixed[k] > 0 ? 1 : JVINC5::SSZ(set);
    }
    PUT7RE(s.unit, s.header, values, d, st, s.N, true, true, s.NARG, s.name, true, 7, names,
           letters, sizes, elad, JVINC3::MMEL, JVINC3::STEL, s.longname, 7500, false, err);
    if (failed(err, kWho)) return;
    return;
  }
  Text<3> order = s.FLNO == -1 && s.UPDMOD == 0 ? r.tworder : s.order;
  const int32_t recl = spreadsheet_record_length(s, order, s.FLNO >= 1 ? JVINC5::FLRLS(s.FLNO) : 0, err);
  if (failed(err, kWho)) return;
  const Dims7 sets = as7(s.ranged), fixed = as7(s.fixed);
  // ZVWRIG is handed the full dimensions and no start positions, so it serves only unpacked data.
  // Packed data of form "g" goes straight to RWR7TX, without the ZVHWCT call.
  if (!subsets) {
    if (eq(s.form, "g")) {
      ZVWRIG(s.unit, "r", s.NARG, s.D.data(), values, nullptr, s.name, s.sets,
             JVINC5::SSZ.data(), v, false, s.label, err);
      if (failed(err, kWho)) return;
      return;
    }
    ZVHWCT(s.unit, s.name, s.NARG, s.N.data(), s.ranged, s.fixed, v, err);
    if (failed(err, kWho)) return;
  } else if (!eq(s.form, "g")) {
    ZVHWCT(s.unit, s.name, s.NARG, s.N.data(), s.ranged, s.fixed, v, err);
    if (failed(err, kWho)) return;
  }
  bool valid = false;
  Dims7 sizes = s.N;
  RWR7TX("w", s.unit, subsets ? "v" : "a", true, false, s.NARG, d, values, st, KQRWK::DRWORK,
         "DWA", KQRWK::RWORK.data(), 1, sizes, order, s.sep, false, recl, r.nolabels, true,
         s.name, sets, fixed, v.nsets, *v.setnames, *v.kinds, v.firstelem, v.nnames, *v.names,
         false, valid, false, s.header, s.longname, err);
  if (failed(err, kWho)) return;
  // The writer can refuse its arguments through valid alone, without setting err, so both are
  // tested.
  if (!valid) return internal_error("E-Stop because of RWR7TX error", kWho, err);
}

void integer_write(Statement& s, StatementRun& r, Chr err) {
  if (!integer_checks(s, err)) return;
  int32_t* values = JVINC4::ICMEM.data();
  const SetLabels v = model_sets();
  if (s.mapping) {
    // Both set numbers index SSZ or ELAD further on, so they are checked before any branch uses
    // them.
    if (s.mapfrom < 1 || s.mapfrom > JVINC5::NUMST || s.mapto < 1 || s.mapto > JVINC5::NUMST)
      return bad_record(s,
                        "the mapping '" + s.mapname.trimmed() + "' is from set " + std::to_string(s.mapfrom) +
                            " to set " + std::to_string(s.mapto) + ", outside the model's sets",
                        "E-Unexpected set number", err);
    // A mapping of kind "c" is stored as element names, not numbers. If the target set starts at
    // 41, the value 2 writes name 42 of STEL. Mappings of other kinds bound for a Header Array
    // file go on to the integer matrix code below.
    if (s.ha && eq(s.mapkind, "c")) {
      const int32_t n = JVINC5::SSZ(s.mapfrom);
      if (int64_t{n} > JVINC4::DICMEM) return internal_error("E-DICMEM too small", kWho, err);
      // An empty set still gets one row of storage, while the count n passed to PUTCV stays 0.
      CharArray list(12, {Dim(std::max(1, n))});
      for (int32_t i = 1; i <= n; ++i) {
        const int32_t e = values[i - 1];
        if (e < 1 || e > JVINC5::SSZ(s.mapto)) return internal_error("E-Mapping value out of range", kWho, err);
        list(i).assign(JVINC3::STEL(JVINC5::ELAD(s.mapto) + e - 1));
      }
      PUTCV(s.unit, s.header, list, std::max(1, n), 1, n, 12, s.longname, err);
      if (failed(err, kWho)) return;
      return;
    }
    if (!s.ha) {
      WRMPTX(s.mapkind, s.unit, s.mapname, JVINC4::DICMEM, JVINC4::ICMEM.data(), 0, s.mapfrom,
             s.mapto, JVINC5::SSZ.data(), v, err);
      if (failed(err, kWho)) return;
      return;
    }
  }
  const bool subsets = eq(s.ACTP, "S");
  int32_t d1 = s.D[0], d2 = s.D[1], s1 = s.S[0], s2 = s.S[1];
  if (subsets) {
    move_int(s, "f", KQIWK::IWORK.data(), KQIWK::DIWORK, values, err);
    if (failed(err, kWho)) return;
    values = KQIWK::IWORK.data();
    d1 = std::max(1, s.N[0]);
    d2 = std::max(1, s.N[1]);
    s1 = s2 = 1;
  }
  if (s.ha) {
    // PUTIM takes no start positions, so the first element is reached by moving the pointer,
    // columns being contiguous. With d1 = 10, s1 = 2 and s2 = 3 the shift is 2 * 10 + 1 = 21, and
    // d2 - 2 columns remain from there.
    const int64_t at = int64_t{s2 - 1} * d1 + (s1 - 1);
    PUTIM(s.unit, s.header, values + at, d1, d2 - s2 + 1, s.N[0], s.N[1], s.longname, err);
    if (failed(err, kWho)) return;
    return;
  }
  if (!subsets && eq(s.form, "g")) {
    ZVWRIG(s.unit, "i", s.NARG, s.D.data(), nullptr, values, s.name, s.sets, JVINC5::SSZ.data(),
           v, false, s.label, err);
    if (failed(err, kWho)) return;
    return;
  }
  if (!eq(s.form, "g")) {
    ZVHWCT(s.unit, s.name, s.NARG, s.N.data(), s.ranged, s.fixed, v, err);
    if (failed(err, kWho)) return;
  }
  Text<3> order = s.FLNO == -1 && s.UPDMOD == 0 ? r.tworder : s.order;
  const int32_t recl = spreadsheet_record_length(s, order, s.FLNO >= 1 ? JVINC5::FLRLS(s.FLNO) : 0, err);
  if (failed(err, kWho)) return;
  bool valid = false;
  // Set number 0 stands for an argument the coefficient does not have.
  const int32_t rs = s.NARG >= 1 ? s.ranged[0] : 0, cs = s.NARG >= 2 ? s.ranged[1] : 0;
  RWI2TX("w", s.unit, order, s.NARG, values, s.sep, recl, d1, d2, s1, s2, s.N[0], s.N[1],
         r.nolabels, true, s.name, rs, cs, v.nsets, *v.setnames, *v.kinds, v.firstelem,
         v.nnames, *v.names, false, valid, false, s.header, s.longname, err);
  if (failed(err, kWho)) return;
  if (!valid) return internal_error("E-Stop because of RWI2TX error", kWho, err);
}

}  // namespace

void do_write(Statement& s, StatementRun& r, Chr err) {
  if (eq(s.CSTP, "r")) real_write(s, r, err);
  else integer_write(s, r, err);
}

}  // namespace qm::statement
