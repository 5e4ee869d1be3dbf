// The Closure Information and Set/Variable Information files: every
// section column by column on a small hand-made model, and the failures.
#include "closure/information_files.hpp"

#include "closure_fixture.hpp"
#include "files/record_bytes.hpp"

namespace qm::closuretest {
namespace {

using recbytes::pad;

// Right-justified in w columns.
std::string rj(int32_t v, size_t w) {
  std::string s = std::to_string(v);
  // The size test keeps the unsigned subtraction from wrapping to a huge fill; text wider than w
  // comes back whole. rj(8, 10) gives nine blanks and the digit.
  return std::string(w > s.size() ? w - s.size() : 0, ' ') + s;
}

// Sets: AREA (2, names known), WARE (0, names "known"), NUM (3, names not
// known, blank label).  Variables: q over AREA^3 (8 components, 2, 3, 4
// and 7 exogenous), z over WARE (no components), s scalar (endogenous), w
// over AREA^7 (all exogenous), part over NUM (component 3 exogenous).
struct Small {
  CharArray stnm{12, {3}}, stlb{80, {3}}, stelst{1, {3}}, stel{12, {4}};
  // elad is the 1-based place in stel where a set's names start, so AREA owns entries 1 and 2.
  // NUM's three names from entry 3 would run past the four entries, which does no harm because its
  // status is n.
  std::vector<int32_t> ssz = {2, 0, 3}, elad = {1, 3, 3};
  CharArray vnames{15, {5}}, vlabels{80, {5}}, vstatus{1, {5}}, vctp{1, {5}};
  // ncomp and exo together decide the mark in the output: 4 of 8 gives x, 0 of 0 gives X, 0 of 1
  // gives N, 128 of 128 gives X, 1 of 3 gives x.
  std::vector<int32_t> nargs = {3, 1, 0, 7, 1}, ncomp = {8, 0, 1, 128, 3}, exo = {4, 0, 0, 128, 1};
  // The set numbers run on from variable to variable and nargs divides them: three for q, one for
  // z, none for s, seven for w, one for part, twelve in total.
  std::vector<int32_t> argsets = {1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 3};
  // Entries belong to partly exogenous variables: 2, 3, 4, 7 to q and the following 3 to part. The
  // wholly exogenous w has none, and the final 0 is spare.
  std::vector<int32_t> exolist = {2, 3, 4, 7, 3, 0};
  std::vector<int32_t> small = {3, 2}, big = {1, 1};
  Small() {
    const char* sn[] = {"AREA", "WARE", "NUM"};
    const char* sl[] = {"AREA areas", "WARE no wares here", ""};
    for (int s = 0; s < 3; ++s) {
      stnm(s + 1).assign(sn[s]);
      stlb(s + 1).assign(sl[s]);
      stelst(s + 1).assign(s == 2 ? "n" : "k");
    }
    stel(1).assign("zone01");
    stel(2).assign("zone02");
    stel(3).assign("never");
    stel(4).assign("shown");
    const char* vn[] = {"q", "z", "s", "w", "part"};
    const char* st = "cccBc";
    const char* tp = "ppcpp";
    for (int v = 0; v < 5; ++v) {
      vnames(v + 1).assign(vn[v]);
      vlabels(v + 1).assign(std::string("variable ") + vn[v]);
      vstatus(v + 1).at(1) = st[v];
      vctp(v + 1).at(1) = tp[v];
    }
  }
};

class InformationFiles : public ClosureTest {
protected:
  // The lines that ENWCLI writes for the action, and its error string.
  std::vector<std::string> write(const Small& m, CChr action, int32_t withstatus, int32_t withsubsets,
                                 Chr e, int32_t numst = 3) {
    const int32_t u = run_.screen.open_file(132);
    // numst is separate from the room for 3 sets, so a test can ask for more sets than fit.
    ENWCLI(action, u, 3, numst, m.stnm, cview(m.ssz), m.stlb, m.stelst, cview(m.elad), m.stelst, 4, m.stel,
           0, 5, 5, m.vnames, cview(m.nargs), m.vlabels, cview(m.ncomp), cview(m.exo), 12, cview(m.argsets),
           6, cview(m.exolist), withstatus, m.vstatus, m.vctp, withsubsets, 2, 2, cview(m.small),
           cview(m.big), e);
    // The lines are read back after an error too, which lets the failure tests see how much was
    // written before the stop.
    return run_.screen.file_lines(u);
  }
  static std::string var_line(int32_t n, const std::string& name, int32_t comps, int32_t args, char mark) {
    // Thirty-nine columns (5+1+15+1+10+1+5+1) come before the mark, so the mark stands in column
    // 40 and the label follows it directly.
    return rj(n, 5) + " " + pad(name, 15) + " " + rj(comps, 10) + " " + rj(args, 5) + " " + mark +
           "variable " + name;
  }
  static std::vector<std::string> sets_section() {
    // Element lines follow AREA alone: WARE has names "known" but size 0, and NUM's names are not
    // known.
    return {
        "#SETS",
        "    3",
        "    1 " + pad("AREA", 12) + rj(2, 6) + "  kAREA areas",
        "zone01      ",
        "zone02      ",
        "    2 " + pad("WARE", 12) + rj(0, 6) + "  kWARE no wares here",
        "    3 " + pad("NUM", 12) + rj(3, 6) + "  n",
    };
  }
};

TEST_F(InformationFiles, ClosureInformationFile) {
  const Small m;
  const std::vector<std::string> got = write(m, "cli", 1, 1, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::vector<std::string> expected = sets_section();
  // For a variable marked x the argument line is followed by the exogenous count, then first and
  // last of each run, then a pair of zeros: 2, 3, 4, 7 becomes 2-4 and 7-7. The status B of w is
  // written as s.
  const std::vector<std::string> rest = {
      "#VARIABLES",
      "         5",
      var_line(1, "q", 8, 3, 'x'),
      "    1    1    1",
      "        4",
      "        2        4",
      "        7        7",
      "        0        0",
      var_line(2, "z", 0, 1, 'X'),
      "    2",
      var_line(3, "s", 1, 0, 'N'),
      var_line(4, "w", 128, 7, 'X'),
      "    1    1    1    1    1    1    1",
      var_line(5, "part", 3, 1, 'x'),
      "    3",
      "        1",
      "        3        3",
      "        0        0",
      "#VCSTAT",
      "cccsc",
      "#VCTP",
      "ppcpp",
      "#SUBSETS",
      "     2",
      "     1     3     1",
      "     2     2     1",
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(m.vstatus(4).first(), 'B');  // the caller's letters stay as they were
}

TEST_F(InformationFiles, SetVariableInformationFileHasQuestionMarksAndNoRanges) {
  const Small m;
  // Neither statuses nor subsets are asked for, so the file ends with the last variable's argument
  // line.
  const std::vector<std::string> got = write(m, "svi", 0, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::vector<std::string> expected = sets_section();
  const std::vector<std::string> rest = {
      "#VARIABLES",
      "         5",
      var_line(1, "q", 8, 3, '?'),
      "    1    1    1",
      var_line(2, "z", 0, 1, '?'),
      "    2",
      var_line(3, "s", 1, 0, '?'),
      var_line(4, "w", 128, 7, '?'),
      "    1    1    1    1    1    1    1",
      var_line(5, "part", 3, 1, '?'),
      "    3",
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, expected);
}

TEST_F(InformationFiles, UnknownStatusesDropTheStatusSectionButKeepTheChangeTypes) {
  Small m;
  // One unknown letter among five is enough to drop the whole status section, although withstatus
  // is still 1.
  m.vstatus(1).assign("?");
  const std::vector<std::string> got = write(m, "cli", 1, 0, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // Without two lines, size() - 2 would wrap and back() would be undefined, so the test stops
  // here.
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[got.size() - 2], "#VCTP");
  EXPECT_EQ(got.back(), "ppcpp");
  for (const std::string& l : got) EXPECT_NE(l, "#VCSTAT");
}

TEST_F(InformationFiles, LettersGoFortyToALine) {
  // 85 variables of one component each, none with arguments.
  const int32_t n = 85;
  CharArray stnm(12, {1}), stlb(80, {1}), stelst(1, {1}), stel(12, {1});
  const std::vector<int32_t> ssz = {0}, elad = {1};
  CharArray names(15, {n}), labels(80, {n}), status(1, {n}), ctp(1, {n});
  std::vector<int32_t> nargs(n, 0), ncomp(n, 1), exo(n, 1), args(1, 0), list(1, 0), none(1, 0);
  std::string want_status, want_ctp;
  for (int32_t v = 1; v <= n; ++v) {
    names(v).assign("v" + std::to_string(v));
    // The letters differ from the wanted ones in the third place only: b stays b, while B is
    // expected as s.
    status(v).at(1) = "cbB"[v % 3];
    ctp(v).at(1) = "pc"[v % 2];
    want_status += "cbs"[v % 3];
    want_ctp += "pc"[v % 2];
  }
  const int32_t u = run_.screen.open_file(132);
  ENWCLI("cli", u, 1, 0, stnm, cview(ssz), stlb, stelst, cview(elad), stelst, 1, stel, 0, n, n, names,
         cview(nargs), labels, cview(ncomp), cview(exo), 1, cview(args), 1, cview(list), 1, status, ctp, 0, 1,
         0, cview(none), cview(none), err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const std::vector<std::string> got = run_.screen.file_lines(u);
  // Two headings with three lines of letters each make eight lines, and they come last because no
  // subsets are asked for.
  std::vector<std::string> tail(got.end() - 8, got.end());
  const std::vector<std::string> expected = {
      "#VCSTAT", want_status.substr(0, 40), want_status.substr(40, 40), want_status.substr(80),
      "#VCTP",   want_ctp.substr(0, 40),    want_ctp.substr(40, 40),    want_ctp.substr(80),
  };
  EXPECT_EQ(tail, expected);
  EXPECT_EQ(got[0], "#SETS");
  EXPECT_EQ(got[1], "    0");
  // A variable line whose label is blank ends at its mark.
  EXPECT_EQ(got[4], var_line(1, "v1", 1, 0, 'X').substr(0, 40));
}

TEST_F(InformationFiles, Failures) {
  struct Case {
    const char* what;
    const char* action;
    int32_t numst;
    const char* code;
    bool banner;
  };
  const Case cases[] = {
      {"another action", "xyz", 3, "E-Unexpected ACTION", true},
      {"more sets than room", "cli", 4, "E--TYPE: 1  POSITION: 110", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Old output must go first, or the text of the case before could satisfy the printed check.
    out().clear();
    const Small m;
    ErrText e;
    const std::vector<std::string> got = write(m, c.action, 1, 1, e, c.numst);
    EXPECT_EQ(e.trimmed(), c.code);
    EXPECT_EQ(banner(), c.banner);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(printed("ROUTINE: ENWCLI")) << out();
  }
  {
    // A negative set size after the lines of the sets before it.
    out().clear();
    Small m;
    m.ssz[1] = -1;
    ErrText e;
    const std::vector<std::string> got = write(m, "svi", 1, 1, e);
    EXPECT_EQ(e.trimmed(), "E-SSZ negative");
    EXPECT_TRUE(banner());
    // The five lines are the heading, the set count, AREA and its two names.
    EXPECT_EQ(got.size(), 5u);
  }
  {
    // Eight arguments, and a number too wide for its column.
    out().clear();
    Small m;
    // Seven arguments still fit, as w shows; eight do not.
    m.nargs[0] = 8;
    ErrText e;
    write(m, "cli", 1, 1, e);
    EXPECT_EQ(e.trimmed(), "E-Internal write error");
    EXPECT_TRUE(printed("** ERROR during internal write.")) << out();
    Small m2;
    m2.nargs[2] = 123456;
    ErrText e2;
    write(m2, "cli", 1, 1, e2);
    EXPECT_EQ(e2.trimmed(), "E-Internal write error");
  }
  {
    // Element names outside the table, exogenous entries beyond the list.
    Small m;
    // AREA's two names would now be entries 4 and 5 of a table of 4.
    m.elad[0] = 4;
    ErrText e;
    write(m, "cli", 1, 1, e);
    EXPECT_EQ(e.trimmed(), "E--TYPE: 2  POSITION: 120");
    Small m2;
    // q uses four list entries, so part's three would be 5 to 7 of a list of 6. Raising ncomp to 5
    // keeps part partly exogenous; with 3 of 3 it would need no entries.
    m2.exo[4] = 3;
    m2.ncomp[4] = 5;
    ErrText e2;
    write(m2, "cli", 1, 1, e2);
    EXPECT_EQ(e2.trimmed(), "E--TYPE: 2  POSITION: 140");
  }
}

}  // namespace
}  // namespace qm::closuretest
