// ZVCSBT, FXUIST and ZVRWSB: the subtotals and the subtotal work file.
#include "closure/subtotals.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "closure/component_lists.hpp"
#include "cmdfile/statement_lookup.hpp"
#include "files/blocked_records.hpp"
#include "files/file_names.hpp"
#include "files/file_position.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/temp_names.hpp"
#include "model/command_store.hpp"
#include "runctl/errors.hpp"
#include "runctl/io_failures.hpp"
#include "runctl/messages.hpp"
#include "runctl/number_text.hpp"
#include "runctl/numeric_facts.hpp"

namespace qm {
namespace {

// Four blanks, the tag that opens each tagged record here. Its length is given as 4 wherever a
// record is written or read, so writer and reader must change together.
constexpr const char* kTag = "    ";

// One record of a tag and an integer (and a second one).
int32_t write_tag_int(int32_t unit, int32_t v) {
  return records::write(unit, {{kTag, 4}, {&v, 4}});
}

}  // namespace

// NSUBTO is cleared before the early return, so a run without a Command file or a model reports no
// subtotals. Otherwise the first word of each statement is compared with "subtotal".
void ZVCSBT(bool CMFON, bool MODEL, int32_t MMCMCH, Arr<char> CMCH, int32_t MMCM,
            Arr<int32_t> CMST, Arr<int32_t> CMEN, int32_t NCM, int32_t& NSUBTO,
            Arr<const int32_t> DEBG, Chr err) {
  NSUBTO = 0;
  if (!CMFON || !MODEL) return;
  Text<128> word;
  for (int32_t i = 1; i <= NCM; ++i) {
    // A statement whose start is already negative is left out of the count and keeps its sign.
    if (CMST(i) < 0) continue;
    int32_t end = 0;
    CMGNWC(word, i, 1, end, 0, MMCMCH, CMCH, MMCM, CMST, CMEN, err);
    if (failed(err, "ZVCSBT")) return;
    if (eq(word, "subtotal")) ++NSUBTO;
    // Only statements with a non-negative start get this far, so a negative start here came from
    // the word lookup; turning it back keeps the statement available to later scans such as the
    // one in FXUIST.
    if (CMST(i) < 0) CMST(i) = -CMST(i);
  }
  if (DEBG.size() >= 81 && DEBG(81) != 0) {
    KQTO1(" NSUBTO=%i", " ", NSUBTO, err);
    (void)failed(err, "ZVCSBT");
  }
}

// False has two meanings: err is fatal when a suffix lookup failed, and untouched when the result
// does not fit in name. The caller has to test err to tell them apart. Were the suffixes ".sln"
// and ".sbt", "run.SLN" would give "run.sbt" and "run.dat" would give "run.dat.sbt".
bool subtotal_file_name(CChr slname, Chr name, Chr err) {
  Text<4> sln, sbt;
  int32_t ls = 0, lb = 0;
  KQSUF("sln", sln, ls, err);
  if (isfatal(err)) return false;
  KQSUF("sbt", sbt, lb, err);
  if (isfatal(err)) return false;
  std::string n = slname.trimmed();
  // Only a name that ends with the Solution file's suffix loses it.
  bool ends = n.size() >= static_cast<size_t>(ls);
  // The comparison ignores case. n counts from 0 and sln from 1, hence the i + 1; the casts keep
  // negative char values out of tolower, where they are undefined.
  for (int32_t i = 0; ends && i < ls; ++i)
    ends = std::tolower(static_cast<unsigned char>(n[n.size() - ls + i])) ==
           std::tolower(static_cast<unsigned char>(sln.at(i + 1)));
  if (ends) n.resize(n.size() - ls);
  n += sbt.trimmed();
  // A name that is too long is refused, because a truncated one would denote another file.
  if (static_cast<int64_t>(n.size()) > name.len()) return false;
  name.assign(n);
  return true;
}

// Writes one definition to the work file per "subtotal" statement, in the order CMGNCK finds them.
// The file is created only once a first statement is found, and it is left open on a.unit for the
// readers.
void FXUIST(SubtotalSetUp& a, Chr err) {
  constexpr const char* kWho = "FXUIST";
  if (!eq(a.tag, "zv")) return internal_error("E-Unexpected CALLER", kWho, err);
  int32_t NTOT = 0;
  INTTOT(a.NVAR, a.NVAR, a.sizes.data(), NTOT, err);
  if (failed(err, kWho)) return;
  int32_t cap = 0;
  KQBNF1("mmrlr", cap, err);
  if (failed(err, kWho)) return;

  // Any subtotals?  Only a Command file has them.
  if (!a.CMFON) return;
  int32_t num = 0;
  CMGNCK("subtotal", num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
         KQCM::CMEN.view(), KQCM::NCM, err);
  if (failed(err, kWho)) return;
  if (num == 0) return;
  KQCM::CMST(num) = std::abs(KQCM::CMST(num));

  // The subtotal work file.
  Text<512> name;
  Text<4> sbt;
  int32_t lb = 0;
  KQSUF("sbt", sbt, lb, err);
  if (failed(err, kWho)) return;
  const std::string nofile = "E--could not open " + sbt.trimmed() + " file.";
  // With err not fatal the name was too long, which is reported as a file that could not be
  // opened.
  if (!subtotal_file_name(a.slname, name, err)) {
    if (failed(err, kWho)) return;
    return error_return(nofile, kWho, err);
  }
  bool ok = false;
  {
    // A file of its name that is there already, the user's or one a killed
    // run left, is passed over, not deleted: this is a work file.
    const TemporaryNameLock temporaries;
    // The lock spans both the choice of the name and the open, and is released at the end of this
    // block.
    pass_over_existing(sbt, name, err);
    if (failed(err, kWho)) return;
    OPFLPN(a.unit, name, "new", "unformatted", ok, err);
  }
  if (isfatal(err)) return (void)failed(err, kWho);
  *a.opened = ok;
  // err is not fatal here, so whatever text the open left is blanked before the one message is
  // set.
  if (!ok) {
    err.blank_out();
    return error_return(nofile, kWho, err);
  }

  CharArray& A = *a.letA;
  CharArray& B = *a.letB;
  // A and B are indexed by the same component position, so the shorter array sets the limit for
  // both.
  const int32_t mmlet = static_cast<int32_t>(std::min<int64_t>(A.size(), B.size()));
  for (;;) {
    // The count goes on from the caller's value and is written as the record's number.
    // read_subtotal_items compares it with k, so it must be 0 on entry for the first definition to
    // be read as number 1.
    ++*a.NSUBCT;
    KQTO1(R"(\n SHOCKED VARIABLES DEFINING SUBTOTAL NUMBER %i \n)", " ", *a.NSUBCT, err);
    if (failed(err, kWho)) return;
    int32_t total = 0;
    CMCHSS("exogenous", "subtotal", "?", a.NVAR, *a.names, a.sizes, a.exogenous, a.exogenous,
           a.MMLIST, a.subtotal, total, a.desc, a.args, err);
    if (failed(err, kWho)) return;
    if (total == 0) {
      KQTO("No components chosen to be summed over.", err);
      if (failed(err, kWho)) return;
      return error_return("E-Nothing summed over", kWho, err);
    }
    // Only the shocked components are summed over.
    SSLTC("y", "n", a.shocked.COUNTS, a.shocked.LIST, a.sizes, NTOT, a.NVAR, a.NVAR, mmlet, 1, A,
          err);
    if (failed(err, kWho)) return;
    const ConstChoiceList chosen{Arr<const int32_t>(a.subtotal.COUNTS.data(), a.subtotal.COUNTS.shape()),
                                 a.subtotal.T,
                                 Arr<const int32_t>(a.subtotal.LIST.data(), a.subtotal.LIST.shape())};
    SSLTC("y", "n", chosen.COUNTS, chosen.LIST, a.sizes, NTOT, a.NVAR, a.NVAR, mmlet, 1, B, err);
    if (failed(err, kWho)) return;
    int64_t c = 0;
    for (int32_t v = 1; v <= a.NVAR; ++v) {
      for (int32_t j = 1; j <= a.sizes(v); ++j) {
        ++c;
        // A component chosen but not shocked loses its letter and its place in the count. For a
        // variable of size 3 with all components chosen and only the second shocked, B goes from y
        // y y to n y n and the count from 3 to 1.
        if (B(c).at(1) == 'y' && A(c).at(1) == 'n') {
          B(c).at(1) = 'n';
          --a.subtotal.COUNTS(v);
        }
      }
    }
    if (c != NTOT) return internal_error("E-KPOS,NCOL problem", kWho, err);
    // The list and its total are rebuilt from the letters left in B. chosen.COUNTS looks at the
    // same storage as a.subtotal.COUNTS, so the lowered counts are the ones used.
    SSCTL("y", mmlet, 1, B, a.NVAR, a.sizes, a.NVAR, 0, chosen.COUNTS, a.MMLIST, "MMLIST", 0,
          a.subtotal.LIST, a.subtotal.T, err);
    if (failed(err, kWho)) return;

    // The five items of the definition.
    int32_t st = write_tag_int(a.unit, *a.NSUBCT);
    const Text<77> d(a.desc);
    if (st == 0) st = records::write(a.unit, {{kTag, 4}, {d.data(), 77}});
    if (st == 0) st = write_tag_int(a.unit, a.subtotal.T);
    if (st != 0) {
      KQWERR(a.unit, st, err);
      return PERETM(kWho, err);
    }
    WR1I1B(a.unit, a.NVAR, a.subtotal.COUNTS.data(), 1, a.NVAR, cap, kTag, err);
    if (failed(err, kWho)) return;
    WR1I1B(a.unit, a.MMLIST, a.subtotal.LIST.data(), 1, a.subtotal.T, cap, kTag, err);
    if (failed(err, kWho)) return;

    CMGNCK("subtotal", num, KQCM::MMCMCH, KQCM::CMCH.view(), KQCM::MMCM, KQCM::CMST.view(),
           KQCM::CMEN.view(), KQCM::NCM, err);
    if (failed(err, kWho)) return;
    // No further statement: the normal way out of the loop.
    if (num == 0) return;
    KQCM::CMST(num) = std::abs(KQCM::CMST(num));
  }
}

// A nonzero result is the status of a failed read of the first three records, left to the caller
// to report. Every other failure returns 0 with err fatal, so callers must test both.
int32_t read_subtotal_items(int32_t unit, int32_t k, int32_t NVAR, int32_t MMLIST,
                            Arr<int32_t> counts, Arr<int32_t> list, Chr desc, int32_t& T,
                            CChr who, CChr codek, bool origin, Chr err) {
  char tag[4];
  int32_t kk = 0;
  auto stop = [&]() {
    if (origin) PERETM(who, err);
    else PERET(who);
  };
  int32_t st = records::read(unit, {{tag, 4}, {&kk, 4}});
  if (st != 0) return st;
  // The file is read in sequence, so a differing number means that it is not positioned at
  // definition k.
  TSTEQI(kk, k, codek, err);
  if (isfatal(err)) return stop(), 0;
  Text<77> d;
  st = records::read(unit, {{tag, 4}, {d.data(), 77}});
  if (st != 0) return st;
  desc.assign(d);
  st = records::read(unit, {{tag, 4}, {&T, 4}});
  if (st != 0) return st;
  Text<4> work;
  int32_t n = 0;
  RD1I1B(unit, NVAR, counts.data(), 1, n, kTag, work, err);
  if (failed(err, who)) return 0;
  TSTEQI(n, NVAR, "E 2 460", err);
  if (isfatal(err)) return stop(), 0;
  // A count beyond the list is refused before the list is read.
  TSTLEI(T, MMLIST, "E 2 470", err);
  if (isfatal(err)) return stop(), 0;
  RD1I1B(unit, MMLIST, list.data(), 1, n, kTag, work, err);
  if (failed(err, who)) return 0;
  // The length actually read must also equal the announced total, or the counts and the list would
  // disagree.
  TSTEQI(n, T, "E 2 470", err);
  if (isfatal(err)) stop();
  return 0;
}

// Copies definition k from the work file to the Solution file. The work file is rewound only for k
// = 1, so the calls must run k = 1, 2, ... with no other reads of that unit in between.
void ZVRWSB(int32_t NUMVC, const CharArray& VCST, int32_t NVAR, int32_t R, int32_t MMLIST,
            int32_t k, int32_t NSUBTO, int32_t NTOTC, bool open, int32_t sbtunit,
            int32_t slnunit, int32_t cap, Arr<int32_t> counts, Arr<int32_t> SBLIST, Chr desc,
            Chr err) {
  constexpr const char* kWho = "ZVRWSB";
  if (!open) return error_return("E - Subtotal unit not open", kWho, err);
  if (k == 1) {
    KQREW(sbtunit, err);
    if (failed(err, kWho)) return;
  }
  int32_t L = 0;
  const int32_t st = read_subtotal_items(sbtunit, k, NVAR, MMLIST, counts, SBLIST, desc, L, kWho,
                                         "E 2 450", true, err);
  if (st != 0) {
    if (st < 0) KQEOFE(sbtunit, err);
    else KQRERR(sbtunit, st, err);
    return PERETM(kWho, err);
  }
  if (isfatal(err)) return;
  if (NVAR < R) {
    // Spread the counts over the reported variables: 0 for the
    // backsolved ones.
    const int32_t shift = R - NVAR;
    // The counts move to the top end of the array, last one first so that none is overwritten
    // before it is moved. counts must therefore hold R entries.
    for (int32_t i = NVAR; i >= 1; --i) counts(i + shift) = counts(i);
    int32_t next = shift, out = 0;
    // With NVAR = 2, R = 3, counts 5 7 and letters c b c, the shift leaves 5 7 in places 2 and 3,
    // and this loop then gives 5 0 7. Variables with other letters take no place.
    for (int32_t v = 1; v <= NUMVC && out < R; ++v) {
      const char s = VCST(v).at(1);
      if (s == 'c') {
        ++next;
        counts(++out) = counts(next);
      } else if (s == 'b') {
        counts(++out) = 0;
      }
    }
  }
  int32_t w = 0;
  // The header and the two totals go out once, ahead of the first definition.
  if (k == 1) {
    w = records::write(slnunit, "STLS", 4);
    if (w == 0) w = write_tag_int(slnunit, NSUBTO);
    if (w == 0) w = write_tag_int(slnunit, NTOTC);
  }
  if (w == 0) {
    const int32_t zero = 0;
    w = records::write(slnunit, {{kTag, 4}, {&zero, 4}, {&k, 4}});
  }
  const Text<77> d(desc);
  if (w == 0) w = records::write(slnunit, {{kTag, 4}, {d.data(), 77}});
  if (w != 0) {
    KQWERR(slnunit, w, err);
    return PERETM(kWho, err);
  }
  WR1I1B(slnunit, R, counts.data(), 1, R, cap, kTag, err);
  if (failed(err, kWho)) return;
  // The list needs no spreading: a backsolved variable has count 0 and so owns no entries in it.
  WR1I1B(slnunit, MMLIST, SBLIST.data(), 1, L, cap, kTag, err);
  (void)failed(err, kWho);
}

}  // namespace qm
