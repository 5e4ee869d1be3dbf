// The Environment file: its records, the closure read back from it and
// from files that hold the same groups among others, and the failures.
#include "closure/environment_file.hpp"

#include "closure/pointer_blocks.hpp"
#include "closure_fixture.hpp"
#include "files/record_bytes.hpp"
#include "runctl/stop.hpp"
#include "support/file_bytes.hpp"

namespace qm::closuretest {
namespace {

using namespace recbytes;

// A model of four variables: a(3), b(1), c(4), d(0), with a closure in
// which a is partly exogenous (2 of 3), b exogenous, c partly (1 of 4).
struct Closure {
  std::vector<std::string> names = {"a", "b", "ccc", "d"};
  std::vector<int32_t> sizes = {3, 1, 4, 0};
  // Both lists are built from sizes, so sizes must be declared before them. Together they name
  // each component once: a has 1 and 3 here and 2 in end, c has 4 here and 1 to 3 in end.
  List exo = make_list(sizes, {{1, 3}, {1}, {4}, {}}, 10);
  List end = make_list(sizes, {{2}, {}, {1, 2, 3}, {}}, 10);
};

// What RDEN4 gives back.
struct ReadBack {
  Text<8> name;
  Text<60> ident;
  int32_t version = 0;
  int32_t nvar = 0;
  CharArray names{15, {10}};
  // Ten places for four variables, with -1 in those the reader does not reach.
  std::vector<int32_t> sizes = std::vector<int32_t>(10, -1);
  List exo{10, 10};
  List end{10, 10};
};

class EnvironmentFile : public ClosureTest {
protected:
  // Writes a closure as version 7 and closes the file, so that a test can then look at its bytes
  // or read it back. Errors go to e and are left to the caller.
  void write(const std::string& path, const Closure& c, CChr name, CChr ident, Chr e) {
    const int32_t u = binary(path, unitio::Access::create);
    const CharArray n = names15(c.names);
    WREN4(u, name, 7, ident, static_cast<int32_t>(c.names.size()), n, cview(c.sizes), c.exo.cc(),
          c.end.cc(), 10, c.exo.t, c.exo.cl(), c.end.t, c.end.cl(), 8000, 30000, e);
    close(u);
  }
  // mmvar is the number of variables the caller has room for. The arrays always hold ten, so a
  // smaller value tests the limit without risk to them.
  void read(const std::string& path, ReadBack& r, bool echo, Chr e, int32_t mmvar = 10) {
    const int32_t u = binary(path, unitio::Access::read);
    RDEN4(u, r.name, r.version, r.ident, mmvar, "NUMCVC", 100, "MMCOMP", r.nvar, r.names,
          view(r.sizes), r.exo.c(), r.end.c(), 10, "MMLIST", r.exo.t, r.exo.l(), r.end.t,
          r.end.l(), echo, e);
    close(u);
  }
  static void expect_same(const Closure& c, const ReadBack& r) {
    const size_t n = c.names.size();
    // A wrong count ends the comparison here, before it is used to walk through the arrays.
    ASSERT_EQ(r.nvar, static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(r.names(static_cast<int64_t>(i + 1)).trimmed(), c.names[i]);
    // The arrays read back have ten places, so only the first n are compared.
    EXPECT_EQ(std::vector<int32_t>(r.sizes.begin(), r.sizes.begin() + static_cast<long>(n)), c.sizes);
    EXPECT_EQ(std::vector<int32_t>(r.exo.counts.begin(), r.exo.counts.begin() + static_cast<long>(n)),
              c.exo.counts);
    EXPECT_EQ(std::vector<int32_t>(r.end.counts.begin(), r.end.counts.begin() + static_cast<long>(n)),
              c.end.counts);
    EXPECT_EQ(r.exo.used(), c.exo.used());
    EXPECT_EQ(r.end.used(), c.end.used());
  }
};

TEST_F(EnvironmentFile, RecordsInTheirOrder) {
  const Closure c;
  write("c.en4", c, "QM4471", "identifier of the run", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const std::vector<std::string> recs = split_records(file("c.en4"));
  std::vector<std::string> sizes;
  for (int32_t s : c.sizes) sizes.push_back(i32(s));
  const std::string blk = "    " + i32(1);
  // Each group is a header record followed by its data. The list records hold entries only for
  // partly chosen variables: OREX has counts 2, 1, 1, 0 but just three entries, 1 and 3 for a and
  // 4 for c, since b is exogenous as a whole. ORND has 2 for a and 1, 2, 3 for c.
  const std::vector<std::string> expected = {
      "MODL",
      "    " + pad("QM4471", 8) + i32(7) + pad("identifier of the run", 60),
      "VARS",
      blk + i32(4) + i32(4) + pad("a", 15) + pad("b", 15) + pad("ccc", 15) + pad("d", 15),
      blk + i32(4) + i32(4) + i32(3) + i32(1) + i32(4) + i32(0),
      "OREX",
      blk + i32(4) + i32(4) + i32(2) + i32(1) + i32(1) + i32(0),
      blk + i32(3) + i32(3) + i32(1) + i32(3) + i32(4),
      "ORND",
      blk + i32(4) + i32(4) + i32(1) + i32(0) + i32(3) + i32(0),
      blk + i32(4) + i32(4) + i32(2) + i32(1) + i32(2) + i32(3),
  };
  EXPECT_EQ(recs, expected);
  // Four blanks, 8 characters of name, 4 bytes of version and 60 of identifier.
  EXPECT_EQ(recs[1].size(), 76u);
}

TEST_F(EnvironmentFile, ModelNameAndIdentifierAreExactlyEightAndSixtyCharacters) {
  const Closure c;
  // Longer than the field, as is the model name of 13 characters. Both must be cut when written,
  // or the version would not stand at its place in the record.
  const std::string longid(70, 'i');
  write("c.en4", c, "LONGMODELNAME", longid, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(split_records(file("c.en4"))[1], "    " + std::string("LONGMODE") + i32(7) + std::string(60, 'i'));
  // Read into fields of other lengths: the record is still read at its own.
  const int32_t u = binary("c.en4", unitio::Access::read);
  // Twenty characters is too long for the name and too short for the identifier. The name is
  // filled up with blanks and the identifier cut, while the version between them still reads as 7.
  Text<20> name, ident;
  int32_t version = 0, nvar = 0, exot = 0, endt = 0;
  CharArray names(15, {4});
  std::vector<int32_t> sizes(4), ec(4), nc(4), el(10), nl(10);
  // The limit of 4 variables is met exactly and must not be refused.
  RDEN4(u, name, version, ident, 4, "NUMCVC", 10, "MMCOMP", nvar, names, view(sizes), view(ec),
        view(nc), 10, "MMLIST", exot, view(el), endt, view(nl), false, err);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(name.str(), "LONGMODE            ");
  EXPECT_EQ(ident.str(), std::string(20, 'i'));
  EXPECT_EQ(version, 7);
}

TEST_F(EnvironmentFile, ReadsBackTheClosureAndEchoesTheModelWhenAsked) {
  const Closure c;
  write("c.en4", c, "QM4471", "first run", err);
  ASSERT_TRUE(err.blank());
  ReadBack quiet;
  read("c.en4", quiet, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // This also means that the output compared below comes from the second read alone.
  EXPECT_EQ(out(), "");
  expect_same(c, quiet);
  EXPECT_EQ(quiet.name.trimmed(), "QM4471");
  EXPECT_EQ(quiet.version, 7);
  EXPECT_EQ(quiet.ident.trimmed(), "first run");

  ReadBack echoed;
  read("c.en4", echoed, true, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  expect_same(c, echoed);
  const std::vector<std::string> expected = {
      "  INFORMATION FROM THE OLD FILE IS AS FOLLOWS:",
      "  ",
      "  THE UNDERLYING MODEL IS 'QM4471'.",
      "   VERSION NUMBER IS 7",
      "    IDENTIFIER IS 'first run'",
  };
  EXPECT_EQ(lines(), expected);
}

TEST_F(EnvironmentFile, WholeVariablesReadBackWithEmptyLists) {
  Closure c;
  // Each variable lies wholly on one side, a and c exogenous and b endogenous, so the counts say
  // everything.
  c.exo = make_list(c.sizes, {{1, 2, 3}, {}, {1, 2, 3, 4}, {}}, 10);
  c.end = make_list(c.sizes, {{}, {1}, {}, {}}, 10);
  write("c.en4", c, "QM4471", "whole", err);
  ASSERT_TRUE(err.blank());
  const std::vector<std::string> recs = split_records(file("c.en4"));
  // An empty list still has its record, with both lengths 0. The file therefore keeps its eleven
  // records, and 7 and 10 are the list records of OREX and ORND.
  const std::string empty = "    " + i32(1) + i32(0) + i32(0);
  EXPECT_EQ(recs[7], empty);
  EXPECT_EQ(recs[10], empty);
  ReadBack r;
  // A total of 99 can only become 0 if the reader sets it for an empty list as well.
  r.exo.t = r.end.t = 99;
  read("c.en4", r, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(r.exo.t, 0);
  EXPECT_EQ(r.end.t, 0);
  expect_same(c, r);
}

// The closure part of an LU or a Solution file: the same groups among
// others, in another order.
TEST_F(EnvironmentFile, TheClosureIsFoundAmongOtherBlocks) {
  const Closure c;
  // ORND comes before VARS and OREX, and MODL is last. A reader that only moved forward in the
  // order WREN4 writes would miss groups, so each must be found by its header.
  const int32_t u = binary("s.sl4", unitio::Access::create);
  ASSERT_EQ(records::write(u, "XXHS", 4), 0);
  ASSERT_EQ(records::write(u, "    other", 9), 0);
  WRPTR(u, "ORND", "    ", 8000, 4, 4, c.end.cc(), c.end.t, 10, c.end.cl(), err);
  // This block has the same layout as OREX but another header, and must be passed over.
  WRPTR(u, "SHCK", "    ", 8000, 4, 4, c.exo.cc(), c.exo.t, 10, c.exo.cl(), err);
  const CharArray n = names15(c.names);
  WRVARS(u, 4, 4, n, cview(c.sizes), 8000, 30000, "    ", err);
  WRPTR(u, "OREX", "    ", 8000, 4, 4, c.exo.cc(), c.exo.t, 10, c.exo.cl(), err);
  const std::string model = "    " + pad("QM4471", 8) + i32(2) + pad("sol", 60);
  ASSERT_EQ(records::write(u, "MODL", 4), 0);
  ASSERT_EQ(records::write(u, model.data(), static_cast<int64_t>(model.size())), 0);
  ASSERT_TRUE(err.blank());
  close(u);
  ReadBack r;
  read("s.sl4", r, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  expect_same(c, r);
  EXPECT_EQ(r.version, 2);
}

TEST_F(EnvironmentFile, AWarningOfTheBlockReaderStaysInTheErrorString) {
  Closure c;
  // The two entries of a change places. They are still valid component numbers, only not in rising
  // order.
  c.exo.list[0] = 3;
  c.exo.list[1] = 1;  // a: 3, 1
  write("c.en4", c, "QM4471", "w", err);
  ASSERT_TRUE(err.blank());
  ReadBack r;
  read("c.en4", r, false, err);
  EXPECT_EQ(err.trimmed(), "W-Components not in increasing order");
  // Reading went on after the warning: ORND follows OREX in the file and its list is complete.
  EXPECT_EQ(r.end.used(), c.end.used());
  EXPECT_EQ(warnings(), 1);
}

TEST_F(EnvironmentFile, DamagedAndIncompleteFiles) {
  const Closure c;
  write("c.en4", c, "QM4471", "x", err);
  ASSERT_TRUE(err.blank());
  const std::vector<std::string> recs = split_records(file("c.en4"));
  ASSERT_EQ(recs.size(), 11u);
  // Leaves out records from up to but not including to. Thus 8 to 11 drops the whole ORND group,
  // while 7 to 11 keeps the header and counts of OREX and ends the file where its list should
  // follow.
  auto without = [&](size_t from, size_t to) {
    std::vector<std::string> v;
    for (size_t k = 0; k < recs.size(); ++k)
      if (k < from || k >= to) v.push_back(recs[k]);
    return v;
  };
  struct Case {
    const char* what;
    std::vector<std::string> recs;
    const char* code;
    const char* line;
  };
  const Case cases[] = {
      {"no ORND", without(8, 11), "E--TYPE: 5", "unable to find header 'ORND'."},
      {"no MODL", without(0, 2), "E--TYPE: 5", "unable to find header 'MODL'."},
      {"no VARS", without(2, 5), "E--TYPE: 5", "unable to find header 'VARS'."},
      {"cut inside OREX", without(7, 11), "E--END OF FILE DURING READ",
       "**STOP since end of file reached during"},
      {"too many variables", recs, "E-Parameter value problem", "(Parameter problem with 'NUMCVC'.)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    out().clear();
    testsupport::spit(run_.dir.path() + "/bad.en4", marked_file(k.recs));
    ReadBack r;
    ErrText e;
    // The records of this case are undamaged. It fails because four variables meet a limit of 3.
    read("bad.en4", r, false, e, std::string(k.what) == "too many variables" ? 3 : 10);
    EXPECT_EQ(e.trimmed(), k.code);
    EXPECT_TRUE(printed(k.line)) << out();
    EXPECT_TRUE(printed("ROUTINE: RDEN4")) << out();
  }
}

// A caller that stops the run on the reader's error ends it with exit
// status 1 and the reader's message.
TEST_F(EnvironmentFile, AFileCutInsideABlockEndsTheRunWithStatusOne) {
  const Closure c;
  write("c.en4", c, "QM4471", "x", err);
  ASSERT_TRUE(err.blank());
  std::vector<std::string> recs = split_records(file("c.en4"));
  // Seven records end the file after the counts of OREX, where its list is due.
  recs.resize(7);
  testsupport::spit(run_.dir.path() + "/cut.en4", marked_file(recs));
  // The records are split again because the first cut has shortened them. Eight keep OREX
  // complete, so here the search for ORND is what fails.
  recs = split_records(file("c.en4"));
  recs.resize(8);
  testsupport::spit(run_.dir.path() + "/noornd.en4", marked_file(recs));
  for (const char* name : {"cut.en4", "noornd.en4"}) {
    const std::string path = run_.dir.path() + "/" + name;
    const char* expect = std::string(name) == "cut.en4" ? "E--END OF FILE DURING READ"
                                                         : "while searching unit number";
    // The statement runs in a child process, which opens the file itself. The test then checks the
    // exit status and looks for the expected text in the child's standard error.
    EXPECT_EXIT(coretest::run_to_stop([&] {
                  ErrText e;
                  int32_t u = 0;
                  KQUNIT("new", u, e);
                  records::open(u, path, unitio::Access::read);
                  ReadBack r;
                  RDEN4(u, r.name, r.version, r.ident, 10, "NUMCVC", 100, "MMCOMP", r.nvar, r.names,
                        view(r.sizes), r.exo.c(), r.end.c(), 10, "MMLIST", r.exo.t, r.exo.l(),
                        r.end.t, r.end.l(), true, e);
                  if (failed(e, "CALLER")) KQSTOP(e);
                  // Reached only if the reader reported no failure. Status 7 differs from the
                  // expected 1, so the test cannot pass by this way out.
                  std::exit(7);
                }),
                ::testing::ExitedWithCode(1), expect);
  }
}

}  // namespace
}  // namespace qm::closuretest
