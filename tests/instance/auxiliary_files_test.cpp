// The two Auxiliary files read back: the Auxiliary Table file with the
// project's Header Array readers, every array at the type and size the
// program's table readers ask for, and the Auxiliary Statement file with
// the record layer, its head blocks agreeing with the tables and its
// statement records with the statement groups.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "auxiliary_statements.hpp"
#include "auxiliary_table.hpp"
#include "general_submatrices.hpp"
#include "files/ha_header_list.hpp"
#include "instance_fixture.hpp"
#include "model_tables.hpp"
#include "support/record_reads.hpp"

namespace qm::instancetest {
namespace {

// Reads a record's fields in order.
struct Cursor {
  const std::string& r;
  size_t at = 0;
  int32_t i32() {
    int32_t v = 0;
    if (at + 4 <= r.size()) std::memcpy(&v, r.data() + at, 4);
    at += 4;
    return v;
  }
  std::string text(size_t n) {
    std::string s = at + n <= r.size() ? r.substr(at, n) : std::string();
    at += n;
    return s;
  }
  std::string trimmed(size_t n) {
    std::string s = text(n);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

class AuxiliaryFilesTest : public InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    instance::write_auxiliary_table("qm4471.axt", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    instance::write_auxiliary_statements("qm4471.axs", err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }

  // The records of the Auxiliary Statement file, read through the record
  // layer.
  std::vector<std::string> axs_records() {
    const int32_t u = open_old("qm4471.axs", "unformatted");
    return testsupport::remaining_records(u);
  }
  // A block header: a record of its 4 characters alone (a long-name record
  // of length 0 is the blank tag alone, which names no block).
  static bool is_header(const std::string& r) { return r.size() == 4 && r != "    "; }
  // The records of one block (after its header, up to the next header).
  static std::vector<std::string> block(const std::vector<std::string>& all, const std::string& h) {
    std::vector<std::string> v;
    bool in = false;
    for (const std::string& r : all) {
      if (is_header(r)) {
        if (in) break;
        in = r == h;
        continue;
      }
      if (in) v.push_back(r);
    }
    return v;
  }
  static std::vector<int32_t> record_ints(const std::string& r) {
    std::vector<int32_t> v;
    Cursor c{r, 4};
    while (c.at + 4 <= r.size()) v.push_back(c.i32());
    return v;
  }
};

// Every array of the Auxiliary Table file at exactly the type and size the
// table readers expect (a reader refuses any other size).
TEST_F(AuxiliaryFilesTest, TableFileHoldsEveryArrayAtItsSize) {
  struct Char {
    const char* header;
    int32_t n, slen;
  };
  const Char chars[] = {
      {"DTXT", 1, 40},   {"90CD", 1, 1},    {"IGTP", 558, 2},  {"CSNM", 137, 12}, {"CSOW", 137, 1},
      {"CSTP", 137, 1},  {"CSAS", 137, 1},  {"CSNU", 137, 1},  {"CSLB", 137, 80}, {"CSRT", 1, 1},
      {"CSRC", 137, 1},  {"STNM", 10, 12},  {"STLB", 10, 80},  {"STEH", 10, 4},   {"ELST", 10, 1},
      {"STTP", 10, 1},   {"STTM", 10, 6},   {"SSEH", 10, 4},   {"FLSM", 3, 1},    {"FLTP", 3, 3},
      {"FLST", 3, 1},    {"FLFM", 3, 1},    {"FLLN", 3, 20},   {"FLAN", 3, 40},   {"FLTO", 3, 3},
      {"FLSP", 3, 1},    {"FLUS", 4, 1},    {"RDIN", 34, 1},   {"RDHD", 34, 4},   {"TRHD", 0, 4},
      {"WRHD", 3, 4},    {"VCNM", 119, 15}, {"VCST", 119, 1},  {"VCPG", 119, 1},  {"VCLB", 119, 80},
      {"VCLC", 119, 16}, {"CVTP", 88, 1},   {"BVTP", 112, 1},  {"EQNM", 97, 20},  {"EQLB", 97, 80},
      {"EQST", 97, 1},   {"EQPG", 97, 1},   {"CPCH", 0, 63},
  };
  struct Int {
    const char* header;
    int32_t nrow, ncol;
  };
  const Int ints2[] = {
      {"NCSR", 558, 1}, {"CSRI", 445, 1}, {"CNIN", 137, 1}, {"CSTN", 254, 1}, {"CSPS", 137, 1},
      {"CSMD", 137, 1}, {"CSMC", 137, 1}, {"CSDI", 137, 1}, {"CSRP", 137, 1}, {"TPCR", 1, 1},
      {"NUCS", 1, 1},   {"SZUB", 10, 1},  {"ELAD", 10, 1},  {"STEF", 10, 1},  {"STIS", 10, 1},
      {"STIE", 10, 1},  {"STSI", 10, 1},  {"STEI", 10, 1},  {"SSLS", 10, 1},  {"SSBS", 10, 1},
      {"SSEF", 10, 1},  {"SSMS", 11, 1},  {"FLDR", 3, 1},   {"DWKP", 137, 1}, {"RDDR", 34, 1},
      {"RDFN", 34, 1},  {"RDAG", 34, 7},  {"TRF1", 0, 1},   {"TRF2", 0, 1},   {"WRFN", 3, 1},
      {"CSDM", 137, 7}, {"UCWS", 138, 1}, {"VNIN", 119, 1}, {"VSTN", 192, 1}, {"NCSV", 119, 1},
      {"CSMV", 116, 1},   {"VCLV", 119, 1}, {"ENIN", 97, 1},  {"ESTN", 147, 1}, {"VCDM", 119, 7},
      {"VCWS", 120, 1}, {"CPIN", 11, 0},
  };
  const int32_t u = open_old("qm4471.axt", "header");
  for (const Char& c : chars) {
    CharArray a(80, {600});
    Text<70> ln;
    GETCVC(u, c.header, a, 600, 1, c.n, c.slen, ln, err);
    EXPECT_FALSE(isfatal(err)) << c.header << " " << err.trimmed();
    EXPECT_EQ(ln.trimmed(), std::string("Auxiliary table ") + c.header);
    err = " ";
  }
  for (const Int& c : ints2) {
    std::vector<int32_t> a(static_cast<size_t>(std::max(1, c.nrow * std::max(1, c.ncol))));
    Text<70> ln;
    GETIMC(u, c.header, a.data(), std::max(1, c.nrow), std::max(1, c.ncol), c.nrow, c.ncol, ln, err);
    EXPECT_FALSE(isfatal(err)) << c.header << " " << err.trimmed();
    err = " ";
  }
  // No header twice, and no array beyond those above.
  CharArray hd(4, {200});
  int32_t count = 0;
  LISTHD(u, 200, "headers", hd, count, err);
  EXPECT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(count, static_cast<int32_t>(std::size(chars) + std::size(ints2)));
}

// The tables read back agree with each other and with the counts of the
// head blocks of the Auxiliary Statement file.
TEST_F(AuxiliaryFilesTest, TablesAgreeWithTheHeadBlocks) {
  const std::vector<std::string> axs = axs_records();
  const auto xsvn = block(axs, "XSVN"), benf = block(axs, "BENF"), jven = block(axs, "JVEN"),
             bpnf = block(axs, "BPNF");
  ASSERT_EQ(xsvn.size(), 1u);
  ASSERT_EQ(benf.size(), 3u);
  ASSERT_EQ(jven.size(), 1u);
  ASSERT_EQ(bpnf.size(), 5u);
  EXPECT_EQ(record_ints(xsvn[0]), (std::vector<int32_t>{51}));
  const auto benf1 = record_ints(benf[0]), benf3 = record_ints(benf[2]);
  const auto bpnf1 = record_ints(bpnf[0]), bpnf2 = record_ints(bpnf[1]), bpnf3 = record_ints(bpnf[2]);
  ASSERT_EQ(benf1.size(), 14u);
  ASSERT_EQ(record_ints(benf[1]).size(), 5u);
  ASSERT_EQ(benf3.size(), 3u);
  ASSERT_EQ(record_ints(jven[0]).size(), 8u);
  ASSERT_EQ(bpnf1.size(), 17u);
  ASSERT_EQ(bpnf2.size(), 15u);
  ASSERT_EQ(bpnf3.size(), 5u);
  ASSERT_EQ(bpnf[3].size(), 4u + 512u);
  ASSERT_EQ(bpnf[4].size(), 4u + 40u);
  // The counts of the design: 137 coefficients over 254 set entries, 119
  // variables, 97 equations, 3 files, 10 sets, 10 subsets, 34 reads, 3
  // writes, 1 display.
  EXPECT_EQ(bpnf2, (std::vector<int32_t>{137, 119, 97, 3, 10, 10, 34, 3, 1, 192, 147, 254, 0, 0, 0}));
  EXPECT_EQ(bpnf3, (std::vector<int32_t>{97, 1, 3, 73, 0}));
  // "CSMV" lists the 116 coefficients of CSNU "y" under variable 1.
  EXPECT_EQ(benf3, (std::vector<int32_t>{558, 445, 116}));

  const int32_t u = open_old("qm4471.axt", "header");
  int32_t slen = 0, nr = 0, nc = 0;
  // The stamps of both files and the program's.
  const auto dtxt = strings(u, "DTXT", slen);
  ASSERT_EQ(dtxt.size(), 1u);
  EXPECT_EQ(dtxt[0], "at 07:04:30 on 31-MAR-2005");
  EXPECT_EQ(bpnf[4].substr(4), std::string("at 07:04:30 on 31-MAR-2005") + std::string(14, ' '));
  EXPECT_EQ(strings(u, "90CD", slen), (std::vector<std::string>{"y"}));

  // Statement groups: the types, entries per group and the entries.
  const auto igtp = strings(u, "IGTP", slen);
  const auto ncsr = ints(u, "NCSR", nr, nc);
  const auto csri = ints(u, "CSRI", nr, nc);
  ASSERT_EQ(igtp.size(), static_cast<size_t>(benf3[0]));
  int64_t total = 0;
  for (int32_t n : ncsr) total += n;
  EXPECT_EQ(total, benf3[1]);
  EXPECT_EQ(csri.size(), static_cast<size_t>(benf3[1]));
  std::map<std::string, int32_t> kinds;
  for (const std::string& t : igtp) ++kinds[t];
  EXPECT_EQ(kinds["st"], bpnf2[4]);
  EXPECT_EQ(kinds["ss"], bpnf2[5]);
  EXPECT_EQ(kinds["rd"], bpnf2[6]);
  EXPECT_EQ(kinds["wr"], bpnf2[7]);
  EXPECT_EQ(kinds["ds"], bpnf2[8]);
  EXPECT_EQ(kinds["fm"], 116);
  EXPECT_EQ(kinds["zd"], 1);
  // The selection's rules: a display or write has one entry; a read one
  // (its coefficient); a formula at least its coefficient; every entry a
  // coefficient number.
  const auto rdhd = strings(u, "RDHD", slen);
  const auto rdfn = ints(u, "RDFN", nr, nc);
  const auto rdag = ints(u, "RDAG", nr, nc);
  const auto cnin = ints(u, "CNIN", nr, nc);
  const auto cstn = ints(u, "CSTN", nr, nc);
  const auto csnm = strings(u, "CSNM", slen);
  ASSERT_EQ(cnin.size(), 137u);
  int64_t setsum = 0;
  for (int32_t n : cnin) setsum += n;
  EXPECT_EQ(setsum, bpnf2[11]);
  EXPECT_EQ(cstn.size(), static_cast<size_t>(bpnf2[11]));
  std::vector<int32_t> start(138, 0);
  for (int32_t c = 1; c <= 137; ++c) start[static_cast<size_t>(c)] = start[static_cast<size_t>(c - 1)] + cnin[static_cast<size_t>(c - 1)];
  int32_t q = 0, readno = 0;
  std::vector<int32_t> readcoef;
  for (int32_t g = 1; g <= 558; ++g) {
    const std::string& t = igtp[static_cast<size_t>(g - 1)];
    const int32_t n = ncsr[static_cast<size_t>(g - 1)];
    for (int32_t k = 0; k < n; ++k) {
      const int32_t c = csri[static_cast<size_t>(q + k)];
      EXPECT_GE(c, 1) << "group " << g;
      EXPECT_LE(c, 137) << "group " << g;
    }
    if (t == "ds" || t == "wr" || t == "rd") {
      EXPECT_EQ(n, 1) << "group " << g;
    }
    if (t == "fm") {
      EXPECT_GE(n, 1) << "group " << g;
    }
    if (t == "  " || t == "st" || t == "ss" || t == "zd") {
      EXPECT_EQ(n, 0) << "group " << g;
    }
    if (t == "rd") {
      const int32_t c = csri[static_cast<size_t>(q)];
      readcoef.push_back(c);
      // The read tables of this read: its header and its argument sets.
      ++readno;
      const auto& d = instance::reads()[static_cast<size_t>(readno - 1)];
      EXPECT_EQ(d.coef, c);
      EXPECT_EQ(rdhd[static_cast<size_t>(readno - 1)], d.header);
      EXPECT_EQ(rdfn[static_cast<size_t>(readno - 1)], d.file);
      for (int32_t a = 0; a < 7; ++a) {
        const int32_t want = a < cnin[static_cast<size_t>(c - 1)] ? cstn[static_cast<size_t>(start[static_cast<size_t>(c - 1)] + a)] : 0;
        EXPECT_EQ(rdag[static_cast<size_t>(a * 34 + readno - 1)], want) << "read " << readno;
      }
    }
    q += n;
  }
  // Every coefficient is read once, or computed by a formula: the reads are
  // the data coefficients and the three FORMULA(INITIAL) coefficients.
  std::vector<int32_t> sorted = readcoef;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int32_t> want;
  for (int32_t c = 1; c <= 34; ++c) want.push_back(c);
  EXPECT_EQ(sorted, want);

  // Coefficient names: unique ignoring case, at most 12 characters.
  std::set<std::string> names;
  for (const std::string& n : csnm) {
    std::string low = n;
    for (char& ch : low) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(names.insert(low).second) << n;
  }
  // Variables and equations: their list lengths and status letters.
  const auto vcst = strings(u, "VCST", slen);
  const auto vnin = ints(u, "VNIN", nr, nc);
  const auto enin = ints(u, "ENIN", nr, nc);
  const auto eqst = strings(u, "EQST", slen);
  const auto cvtp = strings(u, "CVTP", slen);
  const auto bvtp = strings(u, "BVTP", slen);
  int64_t vsum = 0, esum = 0;
  for (int32_t n : vnin) vsum += n;
  for (int32_t n : enin) esum += n;
  EXPECT_EQ(vsum, bpnf2[9]);
  EXPECT_EQ(esum, bpnf2[10]);
  EXPECT_EQ(std::count(vcst.begin(), vcst.end(), "c"), benf1[8]);
  EXPECT_EQ(static_cast<int32_t>(cvtp.size()), benf1[8]);
  EXPECT_EQ(std::count(vcst.begin(), vcst.end(), "c") + std::count(vcst.begin(), vcst.end(), "b"), benf1[10]);
  EXPECT_EQ(static_cast<int32_t>(bvtp.size()), benf1[10]);
  EXPECT_EQ(std::count(vcst.begin(), vcst.end(), "s"), 7);
  EXPECT_EQ(std::count(eqst.begin(), eqst.end(), "c"), bpnf3[3]);
  for (const std::string& t : cvtp) EXPECT_TRUE(t == "p" || t == "c") << t;
  // Sets and subsets: the names and element headers the SET records name.
  EXPECT_EQ(strings(u, "STNM", slen),
            (std::vector<std::string>{"AREA", "WARE", "OUTPUT", "INPUT", "ACTIVITY", "RESOURCE", "RESTIED",
                                      "RESFREE", "BUILDER", "STOCKRES"}));
  EXPECT_EQ(ints(u, "SSLS", nr, nc), (std::vector<int32_t>{5, 4, 2, 2, 6, 9, 9, 7, 8, 10}));
  EXPECT_EQ(ints(u, "SSBS", nr, nc), (std::vector<int32_t>{3, 3, 4, 5, 4, 3, 5, 6, 6, 3}));
  EXPECT_EQ(ints(u, "SSMS", nr, nc), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(strings(u, "FLLN", slen), (std::vector<std::string>{"SETDEFS", "BASEDATA", "REPORT"}));
  EXPECT_EQ(strings(u, "FLUS", slen), (std::vector<std::string>{"n", "y", "n", "n"}));
  EXPECT_EQ(ints(u, "WRFN", nr, nc), (std::vector<int32_t>{3, 3, 3}));
  EXPECT_EQ(strings(u, "WRHD", slen), (std::vector<std::string>{"R081", "R088", "R089"}));
}

// The statement records of a sweep match the statement groups, in the
// order the group routines consume them.
TEST_F(AuxiliaryFilesTest, StatementRecordsFollowTheGroups) {
  const std::vector<std::string> axs = axs_records();
  // The blocks in order; every data record begins with the blank tag.
  std::vector<std::string> headers;
  for (const std::string& r : axs) {
    if (is_header(r)) {
      headers.push_back(r);
    } else if (headers.empty() || headers.back() != "BEQS") {
      EXPECT_EQ(r.substr(0, 4), "    ");
    } else {
      EXPECT_EQ(r.substr(0, 4), std::string(4, '\0'));  // the records of a general submatrix
    }
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"XSVN", "BENF", "JVEN", "BPNF", "BFE ", "BCBC", "BEQS", "BUPD", "BUDX"}));
  EXPECT_TRUE(block(axs, "BFE ").empty());

  const auto bcbc = block(axs, "BCBC");
  size_t k = 0;
  const auto next = [&]() -> const std::string& {
    static const std::string none;
    return k < bcbc.size() ? bcbc[k++] : none;
  };
  for (int32_t s = 1; s <= 10; ++s) {
    Cursor a{next(), 4};
    EXPECT_EQ(a.text(2), "st");
    EXPECT_EQ(a.i32(), 3 + s);
    Cursor r{next(), 4};
    EXPECT_EQ(r.i32(), s);
    EXPECT_EQ(r.trimmed(12), instance::sets()[static_cast<size_t>(s - 1)].name);
    EXPECT_EQ(r.i32(), 0);
    EXPECT_EQ(r.text(3), "ner");
    EXPECT_EQ(r.i32(), 1);
    EXPECT_EQ(r.text(4), s < 10 ? "EL0" + std::to_string(s) : "EL10");
    EXPECT_EQ(r.at + 5 * 4 + 7 + 3 * 4, r.r.size());
  }
  for (int32_t s = 1; s <= 10; ++s) {
    Cursor a{next(), 4};
    EXPECT_EQ(a.text(2), "ss");
    EXPECT_EQ(a.i32(), 13 + s);
    Cursor r{next(), 4};
    const auto& d = instance::subsets()[static_cast<size_t>(s - 1)];
    EXPECT_EQ(r.i32(), s);
    EXPECT_EQ(r.i32(), d.small);
    EXPECT_EQ(r.i32(), d.big);
    EXPECT_EQ(r.text(1), std::string(1, d.kind));
    EXPECT_EQ(r.i32(), d.file);
    EXPECT_EQ(r.text(4), d.header);
    EXPECT_EQ(r.trimmed(12), instance::sets()[static_cast<size_t>(d.small - 1)].name);
    EXPECT_EQ(r.trimmed(12), instance::sets()[static_cast<size_t>(d.big - 1)].name);
  }
  // The executor statements: each names the coefficient its group's first
  // entry names, with that coefficient's sets.
  struct Stmt {
    std::string act, actp, kind, header, header2, name, stage, hasv, label;
    int32_t group, coef, narg, file, file2, lnlen, updmod, readno;
    std::vector<int32_t> sets;
  };
  const auto parse = [](const std::string& action, const std::string& rec) {
    Stmt s{};
    Cursor a{action, 4};
    s.act = a.text(2);
    s.group = a.i32();
    Cursor r{rec, 4};
    s.actp = r.text(1);
    s.coef = r.i32();
    s.narg = r.i32();
    for (int32_t j = 0; j < s.narg && j < 7; ++j) s.sets.push_back(r.i32());
    s.file = r.i32();
    s.file2 = r.i32();
    s.kind = r.text(1);
    s.header = r.text(4);
    s.header2 = r.text(4);
    s.lnlen = r.i32();
    EXPECT_EQ(r.text(1), "r");
    EXPECT_EQ(r.i32(), 0);
    EXPECT_EQ(r.i32(), 1);
    s.name = r.trimmed(12);
    s.updmod = r.i32();
    s.stage = r.text(1);
    EXPECT_EQ(r.text(4), "    ");
    s.readno = r.i32();
    s.hasv = r.text(1);
    EXPECT_EQ(r.i32(), 1);
    s.label = r.trimmed(80);
    EXPECT_EQ(r.at, rec.size());
    return s;
  };
  const auto check_coef = [](const Stmt& s) {
    const auto& co = instance::coefficients()[static_cast<size_t>(s.coef - 1)];
    EXPECT_EQ(s.name, co.name);
    EXPECT_EQ(s.sets, co.sets);
    EXPECT_EQ(s.actp, "s");
  };
  for (int32_t r = 1; r <= 34; ++r) {
    const std::string& act = next();
    const Stmt s = parse(act, next());
    const auto& d = instance::reads()[static_cast<size_t>(r - 1)];
    EXPECT_EQ(s.act, "rd");
    EXPECT_EQ(s.group, d.group);
    EXPECT_EQ(s.coef, d.coef);
    EXPECT_EQ(s.readno, r);
    EXPECT_EQ(s.header, d.header);
    EXPECT_EQ(s.updmod, 0);
    // Data reads: BASEDATA, Header Array, at the first step; the three
    // FORMULA(INITIAL) coefficients from the extra-data row.
    if (d.coef <= 23 || d.coef >= 27) {
      EXPECT_EQ(s.file, 2);
      EXPECT_EQ(s.kind, "h");
      EXPECT_EQ(s.stage, "y");
      EXPECT_EQ(s.header, instance::data_header(d.coef));
    } else {
      EXPECT_EQ(s.file, 0);
      EXPECT_EQ(s.kind, "t");
      EXPECT_EQ(s.stage, "n");
      EXPECT_EQ(s.header2, s.header);
    }
    EXPECT_EQ(s.hasv, instance::has_update_array(d.coef) ? "y" : "n");
    check_coef(s);
  }
  for (const auto& show : instance::shows()) {
    const std::string& act = next();
    const Stmt s = parse(act, next());
    EXPECT_EQ(s.act, show.action);
    EXPECT_EQ(s.group, show.group);
    EXPECT_EQ(s.coef, show.coef);
    check_coef(s);
    if (s.act == "wr") {
      EXPECT_EQ(s.file, 3);
      EXPECT_EQ(s.header, show.header);
      const std::string& ln = next();
      EXPECT_EQ(ln.substr(4), show.longname);
      EXPECT_EQ(static_cast<int32_t>(ln.size()) - 4, s.lnlen);
    } else {
      EXPECT_EQ(s.label, instance::coefficient_label(show.coef));
    }
  }
  EXPECT_EQ(k, bcbc.size()) << "records left over in BCBC";

  // The updated-data writes: one per READ, as the READ with UPDMOD 1.
  const auto bupd = block(axs, "BUPD");
  ASSERT_EQ(bupd.size(), 3u * 34u);
  std::set<int32_t> seen;
  for (size_t j = 0; j < 34; ++j) {
    const Stmt s = parse(bupd[3 * j], bupd[3 * j + 1]);
    EXPECT_EQ(s.act, "wr");
    EXPECT_EQ(s.updmod, 1);
    EXPECT_EQ(s.lnlen, 0);
    EXPECT_EQ(bupd[3 * j + 2], "    ");
    const auto& d = instance::reads()[static_cast<size_t>(s.readno - 1)];
    EXPECT_EQ(s.coef, d.coef);
    EXPECT_EQ(s.group, d.group);
    EXPECT_EQ(s.header, d.header);
    EXPECT_TRUE(seen.insert(s.readno).second);
  }

  // The update after extrapolation: a program of actions ending in "dn",
  // "cv" only right before "wr", file sections bracketed by "sf" and "ef".
  const auto budx = block(axs, "BUDX");
  std::vector<std::string> acts;
  int32_t writes = 0, ranges = 0;
  bool infile = false;
  for (size_t j = 0; j < budx.size();) {
    Cursor a{budx[j++], 4};
    const std::string act = a.text(2);
    acts.push_back(act);
    if (act == "sf") {
      EXPECT_FALSE(infile);
      infile = true;
      ++j;
    } else if (act == "ef") {
      EXPECT_TRUE(infile);
      infile = false;
      EXPECT_EQ(budx[j++].substr(4), "d");
    } else if (act == "cv") {
      EXPECT_EQ(budx[j++].substr(4), "GE0.0" + std::string(17, ' '));
      ++ranges;
    } else if (act == "wr") {
      EXPECT_TRUE(infile);
      // The write record has the layout of a statement record: the
      // READ's coefficient, file and header, the origin letter "y" for
      // the data read from BASEDATA and "n" for the others.
      const Stmt s = parse(budx[j - 1] + std::string(4, '\0'), budx[j]);
      const auto& d = instance::reads()[static_cast<size_t>(s.readno - 1)];
      EXPECT_EQ(s.coef, d.coef);
      EXPECT_EQ(s.header, d.header);
      EXPECT_EQ(s.stage, std::string(1, d.stage));
      EXPECT_EQ(s.hasv, instance::has_update_array(d.coef) ? "y" : "n");
      EXPECT_EQ(budx[j + 1], "    ");
      j += 2;
      ++writes;
    }
  }
  ASSERT_FALSE(acts.empty());
  EXPECT_EQ(acts.front(), "st");
  EXPECT_EQ(acts.back(), "dn");
  for (size_t j = 0; j + 1 < acts.size(); ++j)
    if (acts[j] == "cv") {
      EXPECT_EQ(acts[j + 1], "wr");
    }
  EXPECT_EQ(writes, 34);
  EXPECT_EQ(ranges, 23);
}

// The description records of the general submatrices: one pair per call
// of the group routines, in their order, each consistent in itself: every
// index position exists and runs over the set of the argument it feeds,
// the variable and the coefficient carry their catalogue sets, and the rows
// are the equation's arguments from the last to the first.
TEST_F(AuxiliaryFilesTest, GeneralSubmatrixRecordsAreConsistent) {
  const auto beqs = block(axs_records(), "BEQS");
  const auto& calls = instance::general_submatrices();
  ASSERT_EQ(calls.size(), 185u);
  ASSERT_EQ(beqs.size(), 2 * calls.size());
  std::map<int32_t, int32_t> per_group;
  int32_t with_coefficient = 0;
  for (size_t k = 0; k < calls.size(); ++k) {
    SCOPED_TRACE("general submatrix " + std::to_string(k + 1));
    const auto& call = calls[k];
    ++per_group[call.group];
    Cursor m{beqs[2 * k], 4};
    EXPECT_EQ(m.text(2), "sf");
    const std::string& rec = beqs[2 * k + 1];
    Cursor c{rec, 4};
    const std::string sign = c.text(1), kind = c.text(2);
    const int32_t clen = c.i32();
    const std::string constant = c.text(20);
    c.text(20);
    EXPECT_TRUE(sign == "+" || sign == "-");
    const int32_t R = c.i32(), S = c.i32(), NALL = c.i32();
    ASSERT_LE(R, 4);
    ASSERT_LE(S, 4);
    ASSERT_GE(S, 0);
    ASSERT_EQ(NALL, R + S);
    std::vector<int32_t> rows, sums;
    for (int32_t j = 0; j < R; ++j) rows.push_back(c.i32());
    for (int32_t j = 0; j < S; ++j) sums.push_back(c.i32());
    const auto& eq = instance::equations()[static_cast<size_t>(call.equation - 1)];
    EXPECT_EQ(rows, std::vector<int32_t>(eq.sets.rbegin(), eq.sets.rend()));
    c.i32();
    const std::string vname = c.trimmed(15);
    const auto& var = instance::variables()[static_cast<size_t>(call.variable - 1)];
    EXPECT_EQ(vname, var.name);
    EXPECT_EQ(var.status, 'c');
    std::vector<bool> used(static_cast<size_t>(S), false);
    const auto sources = [&](int32_t n, const std::vector<int32_t>& want_sets) {
      std::vector<int32_t> src, st;
      for (int32_t j = 0; j < n; ++j) src.push_back(c.i32());
      for (int32_t j = 0; j < n; ++j) st.push_back(c.i32());
      EXPECT_EQ(st, want_sets);
      for (int32_t j = 0; j < n && j < static_cast<int32_t>(want_sets.size()); ++j) {
        const int32_t p = src[static_cast<size_t>(j)];
        const int32_t set = want_sets[static_cast<size_t>(j)];
        if (p >= 1 && p <= R) {
          EXPECT_EQ(rows[static_cast<size_t>(p - 1)], set) << "position " << p;
        } else if (p >= 5 && p <= 4 + S) {
          EXPECT_EQ(sums[static_cast<size_t>(p - 5)], set) << "position " << p;
          used[static_cast<size_t>(p - 5)] = true;
        } else {
          ADD_FAILURE() << "index position " << p << " outside the loops";
        }
      }
    };
    const int32_t NV = c.i32();
    EXPECT_EQ(NV, static_cast<int32_t>(var.sets.size()));
    sources(NV, var.sets);
    const int32_t NC = c.i32();
    if (call.coefficient > 0) {
      ++with_coefficient;
      EXPECT_EQ(kind, "cf");
      const auto& co = instance::coefficients()[static_cast<size_t>(call.coefficient - 1)];
      EXPECT_EQ(NC, static_cast<int32_t>(co.sets.size()));
      sources(NC, co.sets);
    } else {
      EXPECT_EQ(kind, "co");
      EXPECT_EQ(NC, 0);
      ASSERT_GE(clen, 1);
      ASSERT_LE(clen, 20);
      EXPECT_EQ(constant.substr(0, static_cast<size_t>(clen)), "1");
    }
    EXPECT_EQ(c.at, rec.size());
    // Every summation index feeds the variable or the coefficient.
    for (int32_t j = 0; j < S; ++j) EXPECT_TRUE(used[static_cast<size_t>(j)]) << "summation " << j + 1;
  }
  EXPECT_EQ(per_group, (std::map<int32_t, int32_t>{{6, 26}, {7, 26}, {8, 31}, {9, 36}, {10, 40}, {11, 26}}));
  EXPECT_EQ(with_coefficient, 110);
  // The shipments of the first: qxs(i, r, s) with VXMD, rows r then i, the
  // destination s summed.
  const auto d = instance::describe(calls[0]);
  EXPECT_EQ(d.variable_sources, (std::vector<int32_t>{2, 1, 5}));
  EXPECT_EQ(d.coefficient_sources, (std::vector<int32_t>{2, 1, 5}));
  EXPECT_EQ(d.sign, '-');
}

}  // namespace
}  // namespace qm::instancetest
