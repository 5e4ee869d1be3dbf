// The model tables loaded from the Auxiliary Table file: the instance
// compared field by field with the model's catalogue, the gates of the
// blocks, the conversions, and the refusal of arrays of the wrong shape and
// of tables that later code would index out of range.
#include <map>

#include "auxiliary_fixture.hpp"
#include "model/catalogue.hpp"
#include "runctl/run_control.hpp"

namespace qm::modeltest {
namespace {

using catalogue::coefficients;
using catalogue::equations;
using catalogue::variables;

// Loads the model tables from files on disk and checks what ends up in memory, or how the load
// fails. A test damages or trims one file first, by dropping an array, changing its shape or
// spoiling one value, and then runs the load. Results arrive in the JVINC5 tables, in the
// fixture's tables, in err, and in the printed text in out. The later tests loop over many damages
// in one body, so they must put files, tables, err and out back to a clean start before each case.
class TableFile : public AuxiliaryTest {
protected:
  // The headers the readers asked for, in order, from the echo of reads.
  std::vector<std::string> headers_read() const {
    std::vector<std::string> v;
    const std::string key = "Header '";
    // Searching again from at + 1 moves past the match just taken, so the loop ends. Each hit
    // yields the four characters after the opening quote, the fixed length of a header.
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1))
      v.push_back(out.substr(at + key.size(), 4));
    return v;
  }
  // The load's failure: its code and the routine that reported it.
  void expect_refused(const std::string& code, const std::string& text) {
    // The helper runs the load itself, so a test must finish its damage to the file before the
    // call and must not load first. What was printed stays in out, so further texts can be checked
    // afterwards.
    load();
    EXPECT_EQ(err.trimmed(), code) << out;
    EXPECT_TRUE(printed(text)) << out;
  }
};

TEST_F(TableFile, TheInstanceLoadsAsTheCatalogueSays) {
  load();
  // Stops here on a failed load, as the comparisons below would index tables that were never
  // filled.
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(stamp.trimmed(), catalogue::kCreationStamp);

  // Statement groups.
  EXPECT_EQ(JVINC5::NUMIG, 558);
  int64_t entries = 0;
  for (int32_t g = 1; g <= JVINC5::NUMIG; ++g) entries += JVINC5::NCSRIG(g);
  EXPECT_EQ(entries, 445);
  EXPECT_EQ(CChr(JVINC5::IGTP(238)).str(), "zd");
  std::map<int32_t, const catalogue::Group*> active;
  // The map keeps pointers to the catalogue's groups, so active_groups() has to return a container
  // that outlives this loop, not a temporary.
  for (const auto& g : catalogue::active_groups()) active[g.number] = &g;
  // This position is never set back between groups: CSRIG is one flat list with the entries of
  // group 1, then group 2 and so on. A wrong count in one group would shift all later comparisons,
  // hence the ASSERT on NCSRIG before the entries are read.
  int32_t at = 1;
  for (int32_t g = 1; g <= JVINC5::NUMIG; ++g) {
    const auto it = active.find(g);
    // A group number the catalogue does not list as active must still have a row, with a type of
    // two blanks and no entries.
    const std::string type = it == active.end() ? "  " : it->second->type;
    ASSERT_EQ(CChr(JVINC5::IGTP(g)).str(), type) << g;
    // The two branches differ in kind, so the result is a temporary copy of the entries, which the
    // const reference keeps alive to the end of the loop body.
    const auto& want = it == active.end() ? std::vector<int32_t>{} : it->second->entries;
    ASSERT_EQ(JVINC5::NCSRIG(g), static_cast<int32_t>(want.size())) << g;
    for (int32_t e : want) EXPECT_EQ(JVINC5::CSRIG(at++), e) << g;
  }

  // The read-coefficient list: 25, 26, 1 ... 23, 27 ... 34, 24.
  std::vector<int32_t> list = {25, 26};
  for (int32_t c = 1; c <= 23; ++c) list.push_back(c);
  for (int32_t c = 27; c <= 34; ++c) list.push_back(c);
  list.push_back(24);
  ASSERT_EQ(tables.rd.NRDCS, static_cast<int32_t>(list.size()));
  // The vector counts from 0 and the tables from 1, hence k + 1. The list has 2 + 23 + 8 + 1 = 34
  // numbers.
  for (size_t k = 0; k < list.size(); ++k) EXPECT_EQ(tables.rd.RDCS(static_cast<int32_t>(k + 1)), list[k]);
  for (int32_t k = 1; k <= catalogue::kNumRead; ++k) {
    const auto& r = catalogue::reads()[static_cast<size_t>(k - 1)];
    EXPECT_EQ(tables.rd.RDFN(k), r.file) << k;
    EXPECT_EQ(CChr(tables.rd.RDHD(k)).str(), r.header) << k;
    EXPECT_EQ(tables.rd.RDIN(k).at(1), r.rdin) << k;
  }

  // Coefficients, their sets and argument starts.
  const CoefficientTables& cs = tables.cs;
  // The counts are asserted because they bound the loop, and the catalogue vector is indexed by c
  // - 1 without a check.
  ASSERT_EQ(cs.NUMCS, 137);
  for (int32_t c = 1; c <= cs.NUMCS; ++c) {
    const auto& co = coefficients()[static_cast<size_t>(c - 1)];
    ASSERT_EQ(cs.CSNM(c).trimmed(), co.name) << c;
    ASSERT_EQ(cs.CNIN(c), static_cast<int32_t>(co.sets.size())) << c;
    // The sets of all coefficients lie end to end in CSTN, and CSTNST(c) is the place of the first
    // argument. Argument a, counted from 0, is therefore at CSTNST(c) + a.
    for (size_t a = 0; a < co.sets.size(); ++a)
      ASSERT_EQ(cs.CSTN(cs.CSTNST(c) + static_cast<int32_t>(a)), co.sets[a]) << c;
    EXPECT_EQ(cs.CSOW(c), 0);
    EXPECT_EQ(cs.CSLB(c).trimmed(), catalogue::coefficient_label(c));
    EXPECT_EQ(cs.CSNU(c).at(1), catalogue::needed_in_simulation(c) ? 'y' : 'n');
  }
  // Start plus count of the last coefficient is one past the end of the list, so 255 means that
  // CSTN has 254 entries in use.
  EXPECT_EQ(cs.CSTNST(137) + cs.CNIN(137), 255);
  EXPECT_EQ(cs.NCSRT, 1);
  EXPECT_EQ(cs.NUCS, 89);

  // Sets, subsets, files.
  for (int32_t s = 1; s <= JVINC5::NUMST; ++s) {
    EXPECT_EQ(JVINC5::STNM(s).trimmed(), catalogue::sets()[static_cast<size_t>(s - 1)].name);
    // Loading the tables gives no set a size: each SSZ is still -1 afterwards.
    EXPECT_EQ(JVINC5::SSZ(s), -1);
  }
  for (int32_t k = 1; k <= JVINC5::NUMSS; ++k) {
    const auto& d = catalogue::subsets()[static_cast<size_t>(k - 1)];
    EXPECT_EQ(JVINC5::SSLTSN(k), d.small);
    EXPECT_EQ(JVINC5::SSBGSN(k), d.big);
    EXPECT_EQ(JVINC5::SSENFN(k), d.file);
  }
  // The array of starts has one place more than there are subsets, and that extra place is set
  // too.
  EXPECT_EQ(JVINC5::SSMPST(JVINC5::NUMSS + 1), 1);
  for (int32_t f = 1; f <= catalogue::kNumFile; ++f) {
    const auto& d = catalogue::logical_files()[static_cast<size_t>(f - 1)];
    EXPECT_EQ(JVINC5::FLLNAM(f).trimmed(), d.name);
    EXPECT_EQ(JVINC5::FLTYP(f).trimmed(), d.type);
    EXPECT_EQ(JVINC5::FLUDST(f).at(1), d.updated);
    EXPECT_EQ(JVINC5::FLSM(f), 1);
  }
  // The row after the last logical file is also defined, with the letter n.
  EXPECT_EQ(JVINC5::FLUDST(catalogue::kNumFile + 1).at(1), 'n');
  EXPECT_EQ(CChr(JVINC5::WRHD(1)).str(), "R081");

  // Variables and equations.
  const VariableTables& vc = tables.vc;
  ASSERT_EQ(vc.NUMVC, 119);
  for (int32_t v = 1; v <= vc.NUMVC; ++v) {
    const auto& d = variables()[static_cast<size_t>(v - 1)];
    ASSERT_EQ(vc.VCNM(v).trimmed(), d.name) << v;
    ASSERT_EQ(vc.VCST(v).at(1), d.status) << v;
    ASSERT_EQ(vc.VNIN(v), static_cast<int32_t>(d.sets.size())) << v;
    for (size_t a = 0; a < d.sets.size(); ++a)
      ASSERT_EQ(vc.VSTN(vc.VSTNST(v) + static_cast<int32_t>(a)), d.sets[a]) << v;
  }
  EXPECT_EQ(vc.NCVTP, catalogue::condensed_variables());
  EXPECT_EQ(vc.NBVTP, catalogue::kept_variables());
  const EquationTables& eq = tables.eq;
  ASSERT_EQ(eq.NUMEQ, 97);
  for (int32_t e = 1; e <= eq.NUMEQ; ++e) {
    const auto& d = equations()[static_cast<size_t>(e - 1)];
    ASSERT_EQ(eq.EQNM(e).trimmed(), d.name) << e;
    ASSERT_EQ(eq.EQST(e).at(1), d.status) << e;
    ASSERT_EQ(eq.ENIN(e), static_cast<int32_t>(d.sets.size())) << e;
    for (size_t a = 0; a < d.sets.size(); ++a)
      ASSERT_EQ(eq.ESTN(eq.ESTNST(e) + static_cast<int32_t>(a)), d.sets[a]) << e;
  }
}

TEST_F(TableFile, TheEchoOfReadsIsRestored) {
  Text<5> word;
  // The echo is switched on beforehand so that a reader which turned it off and left it off would
  // be caught by the query after the load.
  KQSEHA("on", err);
  load();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  KQEHA(word, err);
  EXPECT_EQ(word.trimmed(), "on");
  EXPECT_TRUE(headers_read().empty()) << "no echo inside the readers";
}

TEST_F(TableFile, WithoutEquationsOnlyFourArraysOfZVRXT2AreRead) {
  // The equations flag clear and the variable and equation arrays gone but
  // the four: the load still succeeds.
  Records v = axs_records();
  // The settings file is changed before open_and_allocate, which has to see the cleared flag.
  set_int(v, block_at(v, "BPNF") + 1, 2, 0);
  write_records("qm4471.axs", v);
  rewrite_axt({"VCNM", "VCST", "VNIN", "VSTN", "VCPG", "VCLB", "NCSV", "CSMV", "VCLV", "VCLC",
               "CVTP", "BVTP", "EQNM", "EQLB", "EQST", "ENIN", "ESTN", "EQPG"});
  open_and_allocate();
  // The two readers are called one by one here instead of through load(), with ZVRXT1 first, so
  // that a failure can be tied to one of them.
  ZVRXT1(axtun, "zv", stamp, head, tables, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  KQSEHA("on", err);
  out.clear();
  ZVRXT2(axtun, "zv", head.has_equations(), head.multi_step(), head, tables, err);
  // Success is the proof that none of the dropped arrays was asked for, since a header that is
  // missing ends a load with E-HEADER NOT FOUND.
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  // The four were read (the echo is off inside, so the file must hold them
  // at their sizes: VCDM one row per variable).
  EXPECT_EQ(tables.vc.NUMVC, 119);
}

TEST_F(TableFile, VcdmNeedsOneRowPerVariableEvenWithoutEquations) {
  Records v = axs_records();
  set_int(v, block_at(v, "BPNF") + 1, 2, 0);
  write_records("qm4471.axs", v);
  rewrite_axt({"VCDM"}, [&](int32_t u) {
    // The array has 118 rows where the model has 119 variables, one short, and keeps its 7
    // columns.
    instance::put_int_matrix(u, "VCDM", std::vector<int32_t>(118 * 7, 0), 118, 7, "short", err);
  });
  load();
  EXPECT_TRUE(isfatal(err));
  // The routine named shows that the second reader refused the array, after the first had passed.
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRXT2)")) << out;
}

TEST_F(TableFile, MissingArrayNamesItsHeader) {
  // Called without a function that writes a replacement, rewrite_axt just leaves the array out.
  rewrite_axt({"CSNM"});
  expect_refused("E-HEADER NOT FOUND", " There is no header 'CSNM' on the file.");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRXT1)"));
}

TEST_F(TableFile, LettersOfCsowAndFlsm) {
  std::vector<std::string> csow(137, "n");
  // Index 40 of the vector is entry 41 in the message, which counts from 1.
  csow[40] = "x";
  replace_strings("CSOW", csow, 1);
  load();
  EXPECT_EQ(err.trimmed(), "E-Damaged Auxiliary Table file");
  EXPECT_TRUE(printed("The array 'CSOW' of the Auxiliary Table file is damaged:")) << out;
  EXPECT_TRUE(printed("entry 41 should be y or n;")) << out;
  EXPECT_FALSE(printed("A fatal error has occurred")) << out;
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRXT1)"));
}

TEST_F(TableFile, FlsmLetterOtherThanYGivesZero) {
  // Only a small y counts as yes. Unlike CSOW, where a strange letter stops the load, x and the
  // capital Y quietly become 0 here.
  replace_strings("FLSM", {"y", "x", "Y"}, 1);
  load();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(JVINC5::FLSM(1), 1);
  EXPECT_EQ(JVINC5::FLSM(2), 0);
  EXPECT_EQ(JVINC5::FLSM(3), 0);
  EXPECT_EQ(JVINC5::FLSTAT(2).at(1), ' ') << "FLSTAT holds FLST again";
}

TEST_F(TableFile, StringsOfAnotherLengthAreRefusedNotCut) {
  std::vector<std::string> names;
  for (const auto& c : coefficients()) names.push_back(c.name);
  // The names are the right ones and only their declared length, 15, differs, so the refusal can
  // come from nothing but the length.
  replace_strings("CSNM", names, 15);
  load();
  EXPECT_TRUE(isfatal(err));
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVRXT1)")) << out;
}

// Tables that later code indexes with: each damage is refused where it is
// read, naming the header.
TEST_F(TableFile, DamagedTablesAreRefusedNamingTheHeader) {
  std::vector<int32_t> cnin, cstn, ncsr;
  for (const auto& c : coefficients()) {
    cnin.push_back(static_cast<int32_t>(c.sets.size()));
    // The sets are appended in coefficient order, which gives the same flat list as CSTN on the
    // file.
    cstn.insert(cstn.end(), c.sets.begin(), c.sets.end());
  }
  std::vector<int32_t> vnin;
  for (const auto& v : variables()) vnin.push_back(static_cast<int32_t>(v.sets.size()));
  std::vector<int32_t> enin;
  for (const auto& e : equations()) enin.push_back(static_cast<int32_t>(e.sets.size()));
  {
    std::map<int32_t, int32_t> n;
    for (const auto& g : catalogue::active_groups()) n[g.number] = static_cast<int32_t>(g.entries.size());
    // Groups that are not active get 0, so the array keeps one number per group and its length is
    // not what gets refused.
    for (int32_t g = 1; g <= catalogue::kNumGroup; ++g) ncsr.push_back(n.count(g) ? n[g] : 0);
  }
  // The vector is taken by value, so the good arrays stay whole for the next case. The index k
  // counts from 0 while the messages count from 1: k = 300 is reported as entry 301.
  const auto with = [](std::vector<int32_t> v, size_t k, int32_t x) {
    v[k] = x;
    return v;
  };
  // CNIN: one coefficient with 8 arguments, another with one fewer to keep the total.
  auto cnin8 = cnin;
  // Entry 1 is set one over the limit of 7. The message expected is the one on its range, not the
  // one on the total.
  cnin8[0] = 8;
  cnin8[1] -= 6;
  // Each row gives a header, the full array to put in its place and the text that must appear.
  // Some values break a range, such as set 11 or 0 where 1 to 10 is allowed. Others are in range
  // but spoil a sum: one more entry in group 301 makes 446 against the 445 entries of CSRI.
  const struct {
    const char* header;
    std::vector<int32_t> values;
    const char* text;
  } cases[] = {
      {"NCSR", with(ncsr, 300, -1), "entry 301 should lie in 0 to"},
      {"NCSR", with(ncsr, 300, ncsr[300] + 1), "its entries add up to 446, not to 445, the length of 'CSRI'"},
      {"CNIN", cnin8, "entry 1 should lie in 0 to 7; it holds 8."},
      {"CNIN", with(cnin, 0, cnin[0] + 1), "the length of 'CSTN'"},
      {"CSTN", with(cstn, 5, 11), "entry 6 should lie in 1 to 10; it holds 11."},
      {"CSTN", with(cstn, 0, 0), "entry 1 should lie in 1 to 10; it holds 0."},
      {"VNIN", with(vnin, 3, vnin[3] + 1), "the length of 'VSTN'"},
      {"ENIN", with(enin, 3, -1), "entry 4 should lie in 0 to 7; it holds -1."},
      {"SSLS", with({5, 4, 2, 2, 6, 9, 9, 7, 8, 10}, 2, 0), "entry 3 should lie in 1 to 10"},
      {"SSBS", with({3, 3, 4, 5, 4, 3, 5, 6, 6, 3}, 9, 12), "entry 10 should lie in 1 to 10"},
      {"STEF", with(std::vector<int32_t>(10, 1), 4, 4), "entry 5 should lie in 0 to 3; it holds 4."},
      {"NUCS", {138}, "entry 1 should lie in 0 to 137; it holds 138."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " " + c.text);
    // Every case starts from empty tables and a freshly written good file, so only one array is
    // damaged at a time.
    reset_shared_tables();
    reset_simulation_tables();
    err.blank_out();
    instance::write_auxiliary_table("qm4471.axt", err);
    replace_ints(c.header, c.values);
    // Cleared after the file is written, so that the texts found can only come from the load.
    out.clear();
    err.blank_out();
    expect_refused("E-Damaged Auxiliary Table file",
                   std::string("The array '") + c.header + "' of the Auxiliary Table file is damaged:");
    EXPECT_TRUE(printed(c.text)) << out;
    // The next case rewrites the file and opens both units again, so they are released here.
    unitio::close(axsun);
    unitio::close(axtun);
  }
}

TEST_F(TableFile, CsriEntriesAndReadGroups) {
  // The groups' entries rebuilt with one spoilt entry.
  std::vector<int32_t> csri;
  std::map<int32_t, const catalogue::Group*> byno;
  for (const auto& g : catalogue::active_groups()) byno[g.number] = &g;
  // A std::map runs through its keys in rising order, so the entries come out by group number, the
  // order in which the flat list is read.
  for (const auto& [no, g] : byno) csri.insert(csri.end(), g->entries.begin(), g->entries.end());
  // The first two values bracket what is allowed: 138 is one over the last coefficient, and -2
  // shows that -1 and -100 are single codes, not the ends of a range. The third puts -1, valid
  // elsewhere, into a READ group.
  const struct {
    size_t at;
    int32_t value;
    const char* text;
  } cases[] = {
      {0, 138, "should be a coefficient number, -1 or -100; it holds 138."},
      {0, -2, "should be a coefficient number, -1 or -100; it holds -2."},
      {2, -1, "of a READ group should be a coefficient number"},  // group 197 reads coefficient 25
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    reset_shared_tables();
    reset_simulation_tables();
    err.blank_out();
    instance::write_auxiliary_table("qm4471.axt", err);
    auto v = csri;
    v[c.at] = c.value;
    replace_ints("CSRI", v);
    out.clear();
    err.blank_out();
    expect_refused("E-Damaged Auxiliary Table file", c.text);
    unitio::close(axsun);
    unitio::close(axtun);
  }
}

}  // namespace
}  // namespace qm::modeltest
