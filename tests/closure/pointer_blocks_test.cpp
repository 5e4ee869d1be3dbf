// Component-pointer blocks and the VARS record group: the bytes written,
// the read back, and every check of the reader on damaged blocks.
#include "closure/pointer_blocks.hpp"

#include "closure/old_file_variables.hpp"
#include "closure_fixture.hpp"
#include "files/record_bytes.hpp"
#include "support/file_bytes.hpp"

namespace qm::closuretest {
namespace {

using namespace recbytes;

// The records of one blocked integer array of one record.
std::string ints(const std::vector<int32_t>& v, int32_t tocome = 1, int32_t total = -1) {
  // A record opens with four blanks and three integers: the records still to come with this one
  // counted, the total of the whole array and the number held here. Then come the values.
  // ints({2}) is thus the 16 bytes of blanks, 1, 1, 1 followed by 2; a negative total stands for
  // the length of v.
  std::string r = "    " + i32(tocome) + i32(total < 0 ? static_cast<int32_t>(v.size()) : total) +
                  i32(static_cast<int32_t>(v.size()));
  for (int32_t x : v) r += i32(x);
  return r;
}

// Fixture for both directions: written() runs a writer and returns the records of its file,
// read_block() puts hand-made records into a file and runs RPTRD over it. Expected bytes are built
// with ints(), so writer and reader can be checked apart from each other.
class PointerBlocks : public ClosureTest {
protected:
  // The records of a file written by `write` on a fresh unit.
  template <class F>
  std::vector<std::string> written(F write) {
    const int32_t u = binary("w.bin", unitio::Access::create);
    write(u);
    close(u);
    return split_records(file("w.bin"));
  }
  // A file of the given records, open for reading.
  int32_t file_of(const std::vector<std::string>& recs) {
    testsupport::spit(run_.dir.path() + "/r.bin", marked_file(recs));
    return binary("r.bin", unitio::Access::read);
  }
  // RPTRD of "OREX" from a file of records.
  void read_block(const std::vector<std::string>& recs, const std::vector<int32_t>& sizes,
                  List& l, Chr e) {
    const int32_t u = file_of(recs);
    Text<4> tagbuf;
    RPTRD(u, "OREX", static_cast<int32_t>(sizes.size()), cview(sizes), l.c(), l.t, l.cap(), "MMLIST",
          l.l(), "    ", tagbuf, e);
    close(u);
  }
};

TEST_F(PointerBlocks, ListWithoutPartlyChosenVariablesIsOneEmptyRecord) {
  // A list entry exists for partly chosen variables only. The first variable has its 3 of 3
  // components and the others none, so the list is empty, yet it still takes a record, with total
  // 0 and 0 held.
  const std::vector<int32_t> sizes = {3, 1, 2};
  const List l = make_list(sizes, {{1, 2, 3}, {}, {}}, 10);
  const auto recs = written([&](int32_t u) {
    WRPTR(u, "OREX", "    ", 8000, 3, 3, l.cc(), l.t, l.cap(), l.cl(), err);
  });
  ASSERT_TRUE(err.blank()) << err.trimmed();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], "OREX");
  EXPECT_EQ(recs[1], ints({3, 0, 0}));
  EXPECT_EQ(recs[2], "    " + i32(1) + i32(0) + i32(0));

  const int32_t u = binary("w.bin", unitio::Access::read);
  List back(3, 10);
  // The 5 is there to be overwritten: a 0 afterwards must come from the reader.
  back.t = 5;
  Text<4> tagbuf;
  RPTRD(u, "OREX", 3, cview(sizes), back.c(), back.t, 10, "MMLIST", back.l(), "    ", tagbuf, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(back.counts, l.counts);
  EXPECT_EQ(back.t, 0);
}

TEST_F(PointerBlocks, CountsFillRecordsOf7996Integers) {
  // Of the 8000 integers given to the writer as record length, four go to the opening 16 bytes,
  // which leaves 7996. With 7997 variables the last count falls into a second record.
  for (const int32_t nvar : {7996, 7997}) {
    SCOPED_TRACE(nvar);
    std::vector<int32_t> sizes(static_cast<size_t>(nvar), 2);
    std::vector<std::vector<int32_t>> chosen(static_cast<size_t>(nvar));
    // One of the first variable's 2 components is chosen, so its number 2 goes to the list; the
    // last variable has both and adds the count 2 but no entry. The list record is ints({2}) for
    // both values of nvar.
    chosen[0] = {2};
    chosen.back() = {1, 2};
    const List l = make_list(sizes, chosen, 4);
    const auto recs = written([&](int32_t u) {
      WRPTR(u, "CMND", "    ", 8000, nvar, nvar, l.cc(), l.t, l.cap(), l.cl(), err);
    });
    ASSERT_TRUE(err.blank()) << err.trimmed();
    const size_t counts_records = nvar == 7996 ? 1 : 2;
    ASSERT_EQ(recs.size(), 2 + counts_records);
    EXPECT_EQ(recs[1].substr(0, 16), "    " + i32(static_cast<int32_t>(counts_records)) + i32(nvar) +
                                         i32(7996));
    EXPECT_EQ(recs[1].size(), 16u + 4 * 7996);
    EXPECT_EQ(as_i32(recs[1], 16), 1);
    if (nvar == 7997) {
      EXPECT_EQ(recs[2], "    " + i32(1) + i32(7997) + i32(1) + i32(2));
    }
    EXPECT_EQ(recs.back(), ints({2}));

    const int32_t u = binary("w.bin", unitio::Access::read);
    List back(nvar, 4);
    Text<4> tagbuf;
    RPTRD(u, "CMND", nvar, cview(sizes), back.c(), back.t, 4, "MMLIST", back.l(), "    ", tagbuf, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(back.counts, l.counts);
    EXPECT_EQ(back.used(), l.used());
    close(u);
  }
}

TEST_F(PointerBlocks, TheVarsGroupPutsAtMost1999NamesInARecord) {
  for (const int32_t nvar : {1999, 2000}) {
    SCOPED_TRACE(nvar);
    std::vector<std::string> n;
    std::vector<int32_t> sizes;
    for (int32_t i = 1; i <= nvar; ++i) {
      n.push_back("v" + std::to_string(i));
      // The sizes run from 0 to 6, and 6 is the limit given to RDVARS below; a larger size would
      // make the read fail.
      sizes.push_back(i % 7);
    }
    const CharArray names = names15(n);
    const auto recs = written([&](int32_t u) {
      WRVARS(u, nvar, nvar, names, cview(sizes), 8000, 30000, "    ", err);
    });
    ASSERT_TRUE(err.blank()) << err.trimmed();
    // Two thousand names of 15 characters already take 30000 characters, the limit passed to
    // WRVARS, before the record's opening fields, so the last one moves to a second record.
    const size_t name_records = nvar == 1999 ? 1 : 2;
    ASSERT_EQ(recs.size(), 2 + name_records);
    EXPECT_EQ(recs[0], "VARS");
    EXPECT_EQ(recs[1].substr(0, 16), "    " + i32(static_cast<int32_t>(name_records)) + i32(nvar) +
                                         i32(1999));
    EXPECT_EQ(recs[1].substr(16, 15), pad("v1", 15));
    if (nvar == 2000) {
      EXPECT_EQ(recs[2], "    " + i32(1) + i32(2000) + i32(1) + pad("v2000", 15));
    }
    EXPECT_EQ(recs.back(), ints(sizes));

    // The reader of the group gives the names and sizes back.
    const int32_t u = binary("w.bin", unitio::Access::read);
    CharArray back(15, {2000});
    std::vector<int32_t> bsizes(2000, -1);
    int32_t count = 0;
    Text<4> tagbuf;
    RDVARS(u, 2000, "NUMCVC", 6, "MMCOMP", count, back, view(bsizes), "    ", tagbuf, err);
    EXPECT_TRUE(err.blank()) << err.trimmed();
    EXPECT_EQ(count, nvar);
    EXPECT_EQ(back(nvar).trimmed(), "v" + std::to_string(nvar));
    EXPECT_EQ(std::vector<int32_t>(bsizes.begin(), bsizes.begin() + nvar), sizes);
    close(u);
  }
}

TEST_F(PointerBlocks, WriterAssertions) {
  struct Case {
    int32_t nvar, mmvar, t, mmlist;
    const char* code;
  };
  // One limit is broken per case: 3 entries for a list of 2, no variables, 3 variables where 2
  // fit.
  const Case cases[] = {
      {2, 2, 3, 2, "E--TYPE: 1  POSITION: 110"},
      {0, 2, 0, 2, "E--TYPE: 1  POSITION: 120"},
      {3, 2, 0, 2, "E--TYPE: 1  POSITION: 130"},
  };
  const std::vector<int32_t> counts = {0, 0, 0};
  const std::vector<int32_t> list = {1, 2, 3};
  for (const Case& c : cases) {
    ErrText e;
    const auto recs = written([&](int32_t u) {
      WRPTR(u, "OREX", "    ", 8000, c.nvar, c.mmvar, cview(counts), c.t, c.mmlist, cview(list), e);
    });
    EXPECT_EQ(e.trimmed(), c.code);
    // The arguments are checked before the first write, so not even the header record is in the
    // file.
    EXPECT_TRUE(recs.empty());
  }
}

TEST_F(PointerBlocks, EntriesOutOfOrderAreAWarningPairByPair) {
  const std::vector<int32_t> sizes = {6, 3, 6};
  List l(3, 8);
  // The counts 2, 0, 3 split the list into 5, 2 for the first variable and 1, 4, 6 for the third.
  // Just the pair 5, 2 is out of order; the step from 2 to 1 crosses from one variable to another
  // and is not compared. The entries are kept as read, not sorted.
  read_block({"OREX", ints({2, 0, 3}), ints({5, 2, 1, 4, 6})}, sizes, l, err);
  EXPECT_EQ(err.trimmed(), "W-Components not in increasing order");
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(l.counts, (std::vector<int32_t>{2, 0, 3}));
  EXPECT_EQ(l.used(), (std::vector<int32_t>{5, 2, 1, 4, 6}));
  const std::vector<std::string> expected = {
      "  ",
      "  %%WARNING IN RPTRD",
      "  Components in list for variable number  1",
      "  are not in strictly increasing order.",
      "  When J= 1",
      "  N3= 5 and N4= 2",
      "  ",
  };
  EXPECT_EQ(lines(), expected);
}

TEST_F(PointerBlocks, EveryDisorderedPairIsReported) {
  const std::vector<int32_t> sizes = {6, 5};
  List l(2, 8);
  // The first variable has 6, 4, 5, 1: J is the place of a pair's first entry, so J = 1 and J = 3
  // are reported and the rising pair 4, 5 at J = 2 is not. J starts again at 1 for the second
  // variable's 3, 2.
  read_block({"OREX", ints({4, 2}), ints({6, 4, 5, 1, 3, 2})}, sizes, l, err);
  EXPECT_EQ(err.trimmed(), "W-Components not in increasing order");
  EXPECT_EQ(warnings(), 3);
  EXPECT_TRUE(printed("  When J= 1\n  N3= 6 and N4= 4\n")) << out();
  EXPECT_TRUE(printed("  When J= 3\n  N3= 5 and N4= 1\n")) << out();
  EXPECT_TRUE(printed("  Components in list for variable number  2\n  are not in strictly "
                      "increasing order.\n  When J= 1\n  N3= 3 and N4= 2\n"))
      << out();
}

TEST_F(PointerBlocks, AComponentNamedTwiceIsWarnedAboutThenRefused) {
  struct Case {
    std::vector<int32_t> entries;
    const char* pair;
  };
  // The second case repeats 2 with 5 between, so comparing neighbours finds just the disorder at J
  // = 2; the repeat needs a look at the variable's whole list.
  const Case cases[] = {
      {{3, 3}, "  When J= 1\n  N3= 3 and N4= 3\n"},
      {{2, 5, 2}, "  When J= 2\n  N3= 5 and N4= 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    out().clear();
    const int32_t before = warnings();
    const std::vector<int32_t> sizes = {6};
    List l(1, 8);
    ErrText e;
    read_block({"OREX", ints({static_cast<int32_t>(c.entries.size())}), ints(c.entries)}, sizes, l, e);
    EXPECT_EQ(e.trimmed(), "E--REPEATED COMPONENT IN LIST");
    EXPECT_EQ(warnings(), before + 1);
    EXPECT_TRUE(printed(c.pair)) << out();
    EXPECT_TRUE(printed("Component 2 is named more than once") || printed("Component 3 is named more than once"))
        << out();
    EXPECT_TRUE(printed("in the block 'OREX': the block is damaged.")) << out();
    EXPECT_TRUE(printed("ROUTINE: RPTRD")) << out();
  }
}

TEST_F(PointerBlocks, InconsistentBlocksAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::string> recs;
    const char* code;
  };
  const std::vector<int32_t> sizes = {4, 3};
  // "entry above size" gives the 4 to the second variable, which has 3 components. "entries beyond
  // T" has counts that ask for 2 + 2 entries where the list holds 3, and "T above the counts" has
  // 3 where 2 are asked for. "list above capacity" brings 9 entries for 8 places. "record cut"
  // ends before the third of its opening integers.
  const Case cases[] = {
      {"count above size", {"OREX", ints({5, 0}), ints({})}, "E--TYPE: 2  POSITION: 220"},
      {"negative count", {"OREX", ints({-1, 0}), ints({})}, "E--TYPE: 2  POSITION: 210"},
      {"fewer counts", {"OREX", ints({2}), ints({1, 2})}, "E--TYPE: 2  POSITION: 150"},
      {"more counts", {"OREX", ints({2, 0, 0}), ints({1, 2})}, "E--TYPE: 3  POSITION: 240"},
      {"entry below 1", {"OREX", ints({2, 0}), ints({0, 2})}, "E--TYPE: 2  POSITION: 230"},
      {"entry above size", {"OREX", ints({2, 1}), ints({1, 2, 4})}, "E--TYPE: 2  POSITION: 240"},
      {"entries beyond T", {"OREX", ints({2, 2}), ints({1, 2, 3})}, "E--TYPE: 4  POSITION: 230"},
      {"T above the counts", {"OREX", ints({2, 0}), ints({1, 2, 3})}, "E--TYPE: 4  POSITION: 240"},
      {"list above capacity", {"OREX", ints({0, 0}), ints({1, 2, 3, 4, 5, 6, 7, 8, 9})},
       "E-Parameter value problem"},
      {"list missing", {"OREX", ints({2, 0})}, "E--END OF FILE DURING READ"},
      {"record cut", {"OREX", ints({2, 0}), "    " + i32(1) + i32(2)}, "E--READ ERROR"},
      {"no block", {"ORND", ints({0, 0}), ints({})}, "E--TYPE: 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing per case leaves the last case's text in out() after the loop. The checks there look
    // for the message of the failed header search, so "no block" must stay the last case.
    out().clear();
    List l(2, 8);
    ErrText e;
    read_block(c.recs, sizes, l, e);
    EXPECT_EQ(e.trimmed(), c.code);
    EXPECT_TRUE(printed("ROUTINE: RPTRD")) << out();
  }
  // The search's own message names the unit and the header.
  EXPECT_TRUE(printed(" ?? while searching unit number")) << out();
  EXPECT_TRUE(printed("unable to find header 'OREX'.")) << out();
}

TEST_F(PointerBlocks, ABlockBeforeThePositionIsFoundByWrappingRound) {
  const std::vector<int32_t> sizes = {4, 3};
  // The second variable's count 3 is its full size, so both entries belong to the first.
  const int32_t u = file_of({"OREX", ints({2, 3}), ints({1, 3}), "ORND", ints({2, 0}), ints({2, 4})});
  // Five of the six records are skipped, so the unit stands inside the block ORND, behind OREX.
  // RPTRD reaches OREX by going on from the end of the file to its start.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(records::skip(u), 0);
  List l(2, 8);
  Text<4> tagbuf;
  RPTRD(u, "OREX", 2, cview(sizes), l.c(), l.t, 8, "MMLIST", l.l(), "    ", tagbuf, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(l.counts, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(l.used(), (std::vector<int32_t>{1, 3}));
  // The file is left after the block.
  char h[4];
  ASSERT_EQ(records::read(u, h, 4), 0);
  EXPECT_EQ(std::string(h, 4), "ORND");
}

TEST_F(PointerBlocks, ReaderAssertionsOnItsArguments) {
  const std::vector<int32_t> sizes = {4};
  List l(1, 8);
  const int32_t u = file_of({"OREX", ints({0}), ints({})});
  Text<4> tagbuf;
  RPTRD(u, "OREX", 0, cview(sizes), l.c(), l.t, 8, "MMLIST", l.l(), "    ", tagbuf, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 110");
  ErrText e2;
  Text<3> shortbuf;
  RPTRD(u, "OREX", 1, cview(sizes), l.c(), l.t, 8, "MMLIST", l.l(), "    ", shortbuf, e2);
  EXPECT_EQ(e2.trimmed(), "E--TYPE: 1  POSITION: 130");
}

TEST_F(PointerBlocks, VariablesTooManyOrTooLargeForTheTables) {
  const CharArray names = names15({"alpha", "beta", "gamma"});
  const std::vector<int32_t> sizes = {4, 9, 9};
  const auto recs = written([&](int32_t u) {
    WRVARS(u, 3, 3, names, cview(sizes), 8000, 30000, "    ", err);
  });
  ASSERT_TRUE(err.blank());
  {
    const int32_t u = binary("w.bin", unitio::Access::read);
    CharArray back(15, {3});
    std::vector<int32_t> bsizes(3, 0);
    int32_t n = 0;
    Text<4> tagbuf;
    // The count of 3 fits, but beta and gamma have 9 components against a limit of 8.
    RDVARS(u, 3, "NUMCVC", 8, "MMCOMP", n, back, view(bsizes), "    ", tagbuf, err);
    EXPECT_EQ(err.trimmed(), "E-MMAXLE too small");
    // Of two variables sharing the largest size the later is named.
    EXPECT_TRUE(printed(" **STOP because must increase the parameter MMCOMP\n  to at least 9.\n"
                        "  Vector 'gamma' has length 9.\n"))
        << out();
    // (And that the file is likely damaged or of another data base: no
    // parameter a modeller sets would mend it.)
    EXPECT_TRUE(printed("  (No variable of this model is so long: the file is likely to be damaged,\n"
                        "   or one of another data base.)\n"))
        << out();
    close(u);
  }
  {
    out().clear();
    const int32_t u = binary("w.bin", unitio::Access::read);
    CharArray back(15, {2});
    std::vector<int32_t> bsizes(2, 0);
    int32_t n = 0;
    Text<4> tagbuf;
    ErrText e;
    // Here 10 is enough for the sizes, and the 3 variables do not fit the 2 places of the name
    // table.
    RDVARS(u, 2, "NUMCVC", 10, "MMCOMP", n, back, view(bsizes), "    ", tagbuf, e);
    EXPECT_EQ(e.trimmed(), "E-Parameter value problem");
    EXPECT_TRUE(printed("(Parameter problem with 'NUMCVC'.)")) << out();
    close(u);
  }
}

}  // namespace
}  // namespace qm::closuretest
