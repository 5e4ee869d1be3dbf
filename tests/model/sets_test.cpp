// SET and SUBSET statements: the instance's twenty statements carried out
// as the set and subset group does it, and crafted set and subset records
// for the other kinds of sets, the name checks and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auxiliary_fixture.hpp"
#include "auxiliary_statements.hpp"
#include "data_files.hpp"
#include "file_output.hpp"
#include "files/file_position.hpp"
#include "files/ha_headers.hpp"
#include "model/catalogue.hpp"
#include "model/area_growth.hpp"
#include "model/element_scratch_file.hpp"
#include "includes/run_words.hpp"
#include "model/sets.hpp"
#include "model/subsets.hpp"
#include "synthetic_data.hpp"

namespace qm::modeltest {
namespace {

using instance::RecordBytes;

// A set record: the fields the tests vary, the others as the instance
// writes them.
struct SetRec {
  int32_t n1 = 1;
  std::string name = "S";
  int32_t szub0 = 0;
  char type = 'n', szst = 'e', elst = 'r';
  int32_t efile = 1;
  std::string header = "EL01";
  int32_t startc = 0, endc = 0, szcn = 0, iscn = 0, iecn = 0;
  std::string stem;
  char iscomp = ' ';
  int32_t op1 = 0, op2 = 0, setcnd = 0;
  RecordBytes bytes() const {
    RecordBytes r;
    r.tag().i32(n1).text(name, 12).i32(szub0).ch(type).ch(szst).ch(elst).i32(efile).text(header, 4);
    r.i32(startc).i32(endc).i32(szcn).i32(iscn).i32(iecn).text(stem, 6).ch(iscomp);
    r.i32(op1).i32(op2).i32(setcnd);
    return r;
  }
};

RecordBytes action(const char* a) {
  RecordBytes r;
  r.tag().text(a, 2).i32(0);
  return r;
}

class SetStatements : public AuxiliaryTest {
protected:
  void SetUp() override {
    AuxiliaryTest::SetUp();
    saved_prelst = run_words::PRELST;
    run_words::PRELST = true;
    ICMEM.allocate({Dim(3)});
  }
  void TearDown() override {
    for (int32_t* u : {&stu, &dataunit}) give_back(*u);
    run_words::PRELST = saved_prelst;
    AuxiliaryTest::TearDown();
  }

  // Crafted tables of n sets (sizes unknown, no names), 4 files, the
  // element file "sets.har" as logical file 1.
  void tables(int32_t n) {
    err.blank_out();
    ALLST("p", n, err);
    ALLSS("p", n, err);
    ALLFL(4, err);
    ALLEL("p", 1, err);
    ALLSSM("p", 1, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    JVINC5::NUMST = n;
    for (int32_t s = 1; s <= n; ++s) {
      JVINC5::SZUB(s) = 0;
      JVINC5::ELAD(s) = 0;
      JVINC5::STNM(s).assign("SET" + std::to_string(s));
    }
    JVINC5::AFN(1, 1).assign("sets.har");
    // A second call within a test: the element file opened on the unit
    // before is closed first, so no file stays connected to a unit the
    // pool hands out again.
    give_back(dataunit);
    lfno = 0;
    KQUNIT("new", dataunit, err);
  }
  // Closes the file of unit u (if any) and gives the unit back to the pool.
  void give_back(int32_t& u) {
    if (u == 0) return;
    if (unitio::connected(u)) unitio::close(u);
    ErrText e;
    KQUNIT("end", u, e);
    u = 0;
  }
  // Names given to set s from the next free place of STEL.
  void give_names(int32_t s, const std::vector<std::string>& names) {
    ZVINCP(nel + static_cast<int32_t>(names.size()), JVINC3::MMEL, "MMEL", err);
    JVINC5::ELAD(s) = nel + 1;
    for (const std::string& e : names) JVINC3::STEL(++nel).assign(e);
    JVINC5::SSZ(s) = static_cast<int32_t>(names.size());
  }
  std::vector<std::string> names_of(int32_t s) {
    std::vector<std::string> v;
    for (int32_t k = 0; k < JVINC5::SSZ(s); ++k) v.push_back(JVINC3::STEL(JVINC5::ELAD(s) + k).trimmed());
    return v;
  }
  // The element file: 1C arrays of strings of slen characters, integer
  // vectors and matrices.
  struct IntArray {
    std::string header;
    std::vector<int32_t> v;
    int32_t nrow, ncol;
  };
  void element_file(const std::vector<std::pair<std::string, std::vector<std::string>>>& strings,
                    int32_t slen = 12, const std::vector<IntArray>& ints = {}) {
    err.blank_out();
    int32_t u = 0;
    instance::open_new_header_file("sets.har", u, err);
    for (const auto& [h, v] : strings) instance::put_strings(u, h, v, slen, "names", err);
    for (const IntArray& a : ints) instance::put_int_matrix(u, a.header, a.v, a.nrow, a.ncol, "numbers", err);
    instance::close_new_header_file(u, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
  }
  // The statement file of the records, opened for reading.
  void statements(const std::vector<RecordBytes>& recs) {
    err.blank_out();
    const std::string shown_before = out;
    if (stu != 0) {
      records::close(stu);
      KQUNIT("end", stu, err);
      stu = 0;
    }
    Records v;
    for (const RecordBytes& r : recs) v.emplace_back(r.bytes().begin(), r.bytes().end());
    write_records("stmts.bin", v);
    KQUNIT("new", stu, err);
    ASSERT_EQ(records::open(stu, "stmts.bin", unitio::Access::read), 0);
    out = shown_before;
  }
  // One SET statement.
  void set_statement(CChr kind, int32_t& setno, bool build = false, bool check = true) {
    err.blank_out();
    ZVST(kind, stu, setno, JVINC5::NUMST, JVINC5::SSZ, JVINC5::SZUB, JVINC5::STIST, JVINC5::ELAD,
         JVINC5::STNM, ICMEM, JVINC5::MMNFL, JVINC5::AFN, JVINC5::AFS, lfno, lfver, 1, dataunit,
         build, JVINC6::DSSMP, JVINC6::SSMP, JVINC5::SSMPST, check, nel, nssmp, err);
  }
  void set_record(const SetRec& r, bool build = false, bool check = true) {
    statements({r.bytes()});
    int32_t n = r.n1;
    set_statement("jv", n, build, check);
  }
  // One SUBSET statement.
  void subset_statement(CChr kind, int32_t ssno) {
    err.blank_out();
    ZVNISS(kind, stu, ssno, JVINC6::DSSMP, JVINC6::SSMP, JVINC5::STNM, JVINC5::SSZ, JVINC5::ELAD,
           JVINC3::STEL, JVINC5::MMNFL, JVINC5::AFN, JVINC5::AFS, lfno, lfver, 1, dataunit,
           JVINC5::SSMPST, err);
  }
  // The reservation of the set and subset group before each subset.
  void reserve(int32_t ssno, int32_t small) {
    if (JVINC5::SSMPST(ssno) > 0) return;
    JVINC5::SSMPST(ssno) = nssmp + 1;
    nssmp += JVINC5::SSZ(small);
    ZVINCP(std::max(1, JVINC5::SSZ(small)) + nssmp - JVINC5::SSZ(small), JVINC6::DSSMP, "DSSMP", err);
  }
  std::vector<int32_t> map_of(int32_t ssno, int32_t n) {
    std::vector<int32_t> v;
    for (int32_t k = 0; k < n; ++k) v.push_back(JVINC6::SSMP(JVINC5::SSMPST(ssno) + k));
    return v;
  }
  // The action of the next record of the statement file.
  std::string next_action(int32_t unit) {
    unsigned char b[6] = {};
    EXPECT_EQ(records::read(unit, b, sizeof b), 0);
    return std::string(reinterpret_cast<char*>(b + 4), 2);
  }

  Array<int32_t> ICMEM;
  int32_t stu = 0, dataunit = 0, lfno = 0, lfver = 0, nel = 0, nssmp = 0;
  bool saved_prelst = false;
};

// The instance's ten SET and ten SUBSET statements, in the preliminary step
// and again outside it.
TEST_F(SetStatements, TheInstanceSetsAndSubsetsComeOutAsGenerated) {
  load();
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  instance::CaseDef c;
  ASSERT_TRUE(instance::preset_case("tiny", c));
  instance::DataBase db;
  ASSERT_EQ(instance::generate(c, db), "");
  instance::write_data_base(db, ".", err);
  ASSERT_FALSE(isfatal(err));
  JVINC5::AFN(1, 1).assign(instance::sets_file_name("tiny"));
  KQUNIT("new", dataunit, err);
  ALLEL("p", 1, err);
  ALLSSM("p", 1, err);
  for (int32_t s = 1; s <= JVINC5::NUMSS; ++s) JVINC5::SSMPST(s) = 0;
  Text<4> work;
  POSFIL(axsun, "BCBC", work, err);
  ASSERT_FALSE(isfatal(err));
  stu = 0;
  out.clear();
  auto sweep = [&]() {
    for (int32_t k = 1; k <= 10; ++k) {
      int32_t n = k;
      set_statement("zv", n);
      ASSERT_FALSE(isfatal(err)) << k << " " << err.trimmed() << out;
    }
    for (int32_t s = 1; s <= 10; ++s) {
      if (run_words::PRELST) reserve(s, catalogue::subsets()[static_cast<size_t>(s - 1)].small);
      subset_statement("zv", s);
      ASSERT_FALSE(isfatal(err)) << s << " " << err.trimmed() << out;
    }
  };
  stu = axsun;
  sweep();
  const std::vector<int32_t> sizes{2, 2, 5, 4, 3, 2, 1, 1, 1, 1};
  for (int32_t s = 1; s <= 10; ++s) {
    EXPECT_EQ(JVINC5::SSZ(s), sizes[static_cast<size_t>(s - 1)]) << s;
    EXPECT_EQ(names_of(s), db.names[static_cast<size_t>(s)]) << s;
    if (s > 1) { EXPECT_EQ(JVINC5::ELAD(s), JVINC5::ELAD(s - 1) + JVINC5::SSZ(s - 1)); }
  }
  EXPECT_EQ(JVINC5::ELAD(1), 1);
  EXPECT_EQ(nel, 22);
  const std::vector<std::vector<int32_t>> maps{{3, 4, 2}, {3, 4, 1, 5}, {2, 1}, {2, 1}, {4, 3},
                                               {2},       {3},          {1},    {2},    {1}};
  for (int32_t s = 1; s <= 10; ++s)
    EXPECT_EQ(map_of(s, static_cast<int32_t>(maps[static_cast<size_t>(s - 1)].size())),
              maps[static_cast<size_t>(s - 1)]) << s;
  EXPECT_TRUE(printed("Set 'AREA'"));
  EXPECT_TRUE(printed("  [Set has size 2.]"));
  EXPECT_TRUE(printed("'ACTIVITY' as a subset of 'OUTPUT'"));
  EXPECT_EQ(next_action(axsun), "rd");
  // Outside the preliminary step, build flag off: nothing printed or
  // changed, and the file left at the same record.
  const int32_t nel0 = nel, nssmp0 = nssmp;
  std::vector<int32_t> ssmp0(JVINC6::SSMP.data(), JVINC6::SSMP.data() + JVINC6::DSSMP);
  POSFIL(axsun, "BCBC", work, err);
  run_words::PRELST = false;
  out.clear();
  sweep();
  EXPECT_EQ(out, "");
  EXPECT_EQ(nel, nel0);
  EXPECT_EQ(nssmp, nssmp0);
  EXPECT_EQ(std::vector<int32_t>(JVINC6::SSMP.data(), JVINC6::SSMP.data() + JVINC6::DSSMP), ssmp0);
  for (int32_t s = 1; s <= 10; ++s) EXPECT_EQ(JVINC5::SSZ(s), sizes[static_cast<size_t>(s - 1)]);
  EXPECT_EQ(next_action(axsun), "rd");
}

TEST_F(SetStatements, IntertemporalNamesFollowTheStemAndTheSize) {
  tables(2);
  SetRec r;
  r.type = 'i';
  r.szst = 'e';
  r.elst = 'i';
  r.stem = "t";
  r.endc = 4;
  set_record(r);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(names_of(1), (std::vector<std::string>{"t[0]", "t[1]", "t[2]", "t[3]", "t[4]"}));
  EXPECT_EQ(JVINC5::STIST(1), 0);
  // Start and end from the coefficients in ICMEM: 3 + 2 .. 1 + 5.
  r.n1 = 2;
  r.stem = "ab";
  r.startc = 3;
  r.endc = 1;
  r.iscn = 7;
  r.iecn = 8;
  ICMEM(2) = 2;
  ICMEM(3) = 5;
  set_record(r);
  EXPECT_EQ(names_of(2), (std::vector<std::string>{"ab[5]", "ab[6]"}));
  EXPECT_EQ(JVINC5::STIST(2), 5);
  // With a stem of 6 characters: brackets up to 9,999 elements.
  struct Case { int32_t n; const char* last; };
  for (const Case& c : {Case{9999, "abcdef[9999]"}, Case{10000, "abcdef10000"}}) {
    reset_shared_tables();
    nel = 0;
    tables(1);
    SetRec w;
    w.type = 'i';
    w.elst = 'i';
    w.stem = "abcdef";
    w.startc = 1;
    w.endc = c.n;
    set_record(w);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    EXPECT_EQ(JVINC5::SSZ(1), c.n);
    EXPECT_EQ(JVINC3::STEL(JVINC5::ELAD(1) + c.n - 1).trimmed(), c.last);
  }
  reset_shared_tables();
  nel = 0;
  tables(1);
  SetRec w;
  w.type = 'i';
  w.elst = 'i';
  w.stem = "abcdef";
  w.startc = 1;
  w.endc = 1000000;
  set_record(w);
  EXPECT_EQ(err.trimmed(), "E-ISTEM too long");
  // End below start: an empty set.
  reset_shared_tables();
  nel = 0;
  tables(1);
  w.startc = 5;
  w.endc = 2;
  set_record(w);
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(JVINC5::SSZ(1), 0);
}

TEST_F(SetStatements, UnionsKeepTheFirstNameAndADisjointUnionRefusesARepeat) {
  tables(3);
  give_names(1, {"a", "b"});
  give_names(2, {"A", "c"});
  SetRec r;
  r.n1 = 3;
  r.elst = 'U';
  r.iscomp = 'u';
  r.op1 = 1;
  r.op2 = 2;
  set_record(r);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(names_of(3), (std::vector<std::string>{"a", "b", "c"}));
  r.iscn = -112;
  JVINC5::SSZ(3) = -1;
  run_words::PRELST = true;
  set_record(r);
  EXPECT_EQ(err.trimmed(), "E-Sets not disjoint");
  EXPECT_TRUE(shown(R"(
 %% Union is not disjoint since element "A")"));
  EXPECT_TRUE(printed("is in both of the sets whose union is being formed."));
  EXPECT_FALSE(printed("%%%%%%%%"));
}

TEST_F(SetStatements, ComputedSetsTakeTheirOperandsNames) {
  tables(6);
  give_names(1, {"a", "b", "c"});
  give_names(2, {"B", "d"});
  struct Case { int32_t n1; char elst, iscomp; std::vector<std::string> want; };
  for (const Case& c : {Case{3, 'C', 'c', {"a", "c"}}, Case{4, 'I', 'i', {"b"}},
                        Case{5, '=', '=', {"a", "b", "c"}}}) {
    SetRec r;
    r.n1 = c.n1;
    r.elst = c.elst;
    r.iscomp = c.iscomp;
    r.op1 = 1;
    r.op2 = 2;
    // A complement's size is the difference of the sizes: here the
    // operand's names are all in the first set except one.
    if (c.elst == 'C') {
      give_names(6, {"b"});
      r.op2 = 6;
    }
    set_record(r);
    ASSERT_FALSE(isfatal(err)) << c.elst << " " << err.trimmed();
    EXPECT_EQ(names_of(c.n1), c.want) << c.elst;
  }
}

// The names of a set built before a later set that has names already move
// that set up by the number of names it holds.
TEST_F(SetStatements, NamesOfALaterSetMoveUpAndStayInSetOrder) {
  tables(3);
  give_names(3, {"x", "y"});  // as staged from the Auxiliary file; its bound says 0
  SetRec r;
  r.type = 'i';
  r.elst = 'i';
  r.stem = "t";
  r.endc = 2;
  set_record(r);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC5::ELAD(1), 1);
  EXPECT_EQ(names_of(1), (std::vector<std::string>{"t[0]", "t[1]", "t[2]"}));
  EXPECT_EQ(JVINC5::ELAD(3), 4);
  EXPECT_EQ(names_of(3), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(nel, 5);
}

TEST_F(SetStatements, NamesReadFromAFileAreCheckedOneByOne) {
  struct Case { std::vector<std::string> names; const char* code; const char* message; };
  const std::vector<Case> cases{
      {{"ok", "1abc"}, "E-Illegal element name (ZEPLA style)", R"(Element number 2 "1abc" does not begin with a letter.)"},
      {{"ab c"}, "E-Illegal element name (ZEPLA style)", R"(Element number 1 "ab c" has a space in its name.)"},
      {{"ab-c"}, "E-Illegal element name (ZEPLA style)", R"(Element number 1 "ab-c" contains character "-".)"},
      {{"ABC", "x", "abc"}, "E-Duplicate names", "Element numbers 1 and 3 are the same 'ABC' (ignoring case)."},
      {{"a", " "}, "E-One name blank", "Element name number 2 is all blanks."},
  };
  for (const Case& c : cases) {
    reset_shared_tables();
    nel = 0;
    tables(1);
    element_file({{"EL01", c.names}});
    lfno = lfver = 0;
    out.clear();
    set_record(SetRec{});
    EXPECT_EQ(err.trimmed(), c.code) << c.names.back();
    EXPECT_TRUE(printed(c.message)) << out;
    if (std::string(c.code).find("ZEPLA") != std::string::npos) {
      EXPECT_TRUE(printed(R"("set elements read style = flexible ;")")) << out;
    }
    unitio::close(dataunit);
    lfno = 0;
  }
  // The flag off: only blanks and repeats are refused.  Names of 8
  // characters on the file are blank-filled to 12.
  reset_shared_tables();
  nel = 0;
  tables(1);
  element_file({{"EL01", {"1abc", "ab-c"}}}, 8);
  set_record(SetRec{}, false, false);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC3::STEL(2).str(), "ab-c        ");
}

TEST_F(SetStatements, RecordsOutOfStepAndRebuildsAreRefused) {
  tables(2);
  element_file({{"EL01", {"a", "b", "c"}}});
  // A "zv" call whose action record is not "st".
  statements({action("ss"), SetRec{}.bytes()});
  int32_t n = 1;
  set_statement("zv", n);
  EXPECT_EQ(err.trimmed(), "E-Expected ST");
  // "jv" returns the record's set number.
  SetRec r;
  r.n1 = 2;
  r.header = "EL01";
  statements({r.bytes()});
  n = 0;
  set_statement("jv", n);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(n, 2);
  EXPECT_EQ(JVINC5::SSZ(2), 3);
  // A rebuild after the preliminary step with another size: refused,
  // naming the set; with the same size the names are written again.
  run_words::PRELST = false;
  unitio::close(dataunit);
  lfno = 0;
  element_file({{"EL01", {"a", "b", "c", "d"}}});
  r.name = "GROWS";
  set_record(r, true);
  EXPECT_EQ(err.trimmed(), "E-Set size changed on rebuild");
  EXPECT_TRUE(printed("Set 'GROWS' would have 4 elements when rebuilt,"));
  EXPECT_EQ(JVINC5::SSZ(2), 3);
  // Outside the preliminary step without the build flag: nothing at all.
  out.clear();
  set_record(r, false);
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(out, "");
}

TEST_F(SetStatements, SubsetsByNumbersAndByNamesAreChecked) {
  tables(3);
  give_names(1, {"Food", "Car"});
  give_names(2, {"car", "x", "FOOD"});
  give_names(3, {"p", "q", "r"});
  element_file({}, 12,
               {{"MP01", {3, 1, 2}, 3, 1}, {"MP02", {1, 1, 2}, 3, 1}, {"MP03", {1, 2, 3, 1, 2, 3}, 3, 2},
                {"MP04", {1, 2, 3}, 1, 3}});
  auto subset = [&](int32_t small, int32_t big, char kind, const char* header) {
    RecordBytes r;
    r.tag().i32(1).i32(small).i32(big).ch(kind).i32(1).text(header, 4).text("SMALL", 12).text("BIG", 12);
    return r;
  };
  // (Room for the whole 3 x 2 array, so that its shape is what is refused.)
  JVINC5::SSMPST(1) = 1;
  ZVINCP(6, JVINC6::DSSMP, "DSSMP", err);
  // By names, ignoring case: Food is FOOD.
  statements({subset(1, 2, 'e', "")});
  subset_statement("jv", 1);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(map_of(1, 2), (std::vector<int32_t>{3, 1}));
  EXPECT_TRUE(printed("'SMALL' as a subset of 'BIG'"));
  struct Case { const char* header; const char* code; std::vector<int32_t> map; };
  for (const Case& c : {Case{"MP01", "", {3, 1, 2}}, Case{"MP04", "", {1, 2, 3}},
                        Case{"MP02", "E-Values not distinct", {}},
                        Case{"MP03", "E-Matrix found when vector expected", {}}}) {
    statements({subset(3, 3, 'n', c.header)});
    subset_statement("jv", 1);
    EXPECT_EQ(err.trimmed(), c.code) << c.header;
    if (!c.map.empty()) { EXPECT_EQ(map_of(1, 3), c.map); }
  }
  // The record out of step with the group.
  statements({action("st"), subset(3, 3, 'n', "MP01")});
  subset_statement("zv", 1);
  EXPECT_EQ(err.trimmed(), "E-Expected SS");
  statements({subset(3, 3, 'n', "MP01")});
  subset_statement("jv", 2);
  EXPECT_EQ(err.trimmed(), "E-Unexpected N1");
  // Outside the preliminary step: the record is read, nothing else.
  run_words::PRELST = false;
  JVINC6::SSMP(1) = 99;
  out.clear();
  statements({subset(3, 3, 'n', "MP01"), action("rd")});
  subset_statement("jv", 1);
  EXPECT_FALSE(isfatal(err));
  EXPECT_EQ(out, "");
  EXPECT_EQ(JVINC6::SSMP(1), 99);
  EXPECT_EQ(next_action(stu), "rd");
}

TEST_F(SetStatements, BoundsFromABaseCoefficientFileBecomeTheSizes) {
  tables(3);
  Array<int32_t> bcv({Dim(3)});
  for (int32_t s = 1; s <= 3; ++s) {
    JVINC5::SSZ(s) = s;
    bcv(s) = s + 1;
  }
  int32_t inplace = 2;
  ZVSZUB("e", inplace, 3, JVINC5::SSZ, JVINC5::SZUB, bcv, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(JVINC5::SZUB(3), 3);
  EXPECT_EQ(inplace, 3);
  bcv(2) = 1;
  ZVSZUB("e", inplace, 3, JVINC5::SSZ, JVINC5::SZUB, bcv, err);
  EXPECT_EQ(err.trimmed(), "E-SZUBF/SSZ problem");
  err.blank_out();
  ZVSZUB("e", inplace, 2, JVINC5::SSZ, JVINC5::SZUB, bcv, err);
  EXPECT_EQ(err.trimmed(), "E-NUMST,NUMSTF problem");
}

}  // namespace
}  // namespace qm::modeltest

namespace qm::modeltest {
namespace {

TEST_F(SetStatements, ProductsConditionsAndSizesFromCoefficients) {
  tables(5);
  give_names(1, {"a", "b", "c"});
  give_names(2, {"x", "y"});
  SetRec r;
  r.n1 = 3;
  r.elst = 'p';
  r.iscomp = 'p';
  r.op1 = 1;
  r.op2 = 2;
  set_record(r);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(names_of(3), (std::vector<std::string>{"a_x", "b_x", "c_x", "a_y", "b_y", "c_y"}));
  // Selected by a condition: the results 1, 0, 1 over set 1 become the map
  // (1, 3) followed by 0, and the set holds the names selected.
  JVINC5::SSMPST(2) = 1;
  ZVINCP(3, JVINC6::DSSMP, "DSSMP", err);
  JVINC6::SSMP(1) = 1;
  JVINC6::SSMP(2) = 0;
  JVINC6::SSMP(3) = 1;
  SetRec f;
  f.n1 = 4;
  f.elst = 'F';
  f.setcnd = 1;
  f.op1 = 1;
  f.op2 = 2;
  nssmp = 0;
  set_record(f);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(names_of(4), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(map_of(2, 3), (std::vector<int32_t>{1, 3, 0}));
  EXPECT_EQ(nssmp, 2);
  // The size from a coefficient (the first place of ICMEM); none named is
  // refused.
  SetRec c;
  c.n1 = 5;
  c.szst = 'c';
  c.elst = ' ';
  c.szcn = 12;
  ICMEM(1) = 7;
  set_record(c);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC5::SSZ(5), 7);
  EXPECT_TRUE(printed("  [Set has size 7.]"));
  c.szcn = 0;
  JVINC5::SSZ(5) = -1;
  set_record(c);
  EXPECT_EQ(err.trimmed(), "E-Unexpected SZCN");
}

}  // namespace
}  // namespace qm::modeltest

namespace qm::modeltest {
namespace {

// An extra SET statement built for the first time after the preliminary
// step gets room for its names after the names handed out.
TEST_F(SetStatements, ASetFirstBuiltAfterThePreliminaryStepGetsItsRoom) {
  tables(2);
  give_names(1, {"a", "b"});
  run_words::PRELST = false;
  SetRec r;
  r.n1 = 2;
  r.elst = '=';
  r.iscomp = '=';
  r.op1 = 1;
  set_record(r, true);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC5::ELAD(2), 3);
  EXPECT_EQ(names_of(2), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(nel, 4);
  // Built again with the same size: the same place, no new room.
  set_record(r, true);
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  EXPECT_EQ(JVINC5::ELAD(2), 3);
  EXPECT_EQ(nel, 4);
}

}  // namespace
}  // namespace qm::modeltest

namespace qm::modeltest {
namespace {

TEST_F(SetStatements, AFixedSizeMustMatchTheNamesAndProductNamesMustDiffer) {
  tables(3);
  JVINC5::SZUB(1) = 3;
  element_file({{"EL01", {"a", "b"}}});
  SetRec r;
  r.szst = 'f';
  r.szub0 = 3;
  set_record(r);
  EXPECT_EQ(err.trimmed(), "E-Unexpected number of names");
  EXPECT_TRUE(printed("At header 'EL01' expected 3 names but found 2."));
  EXPECT_EQ(JVINC3::STEL(JVINC5::ELAD(1) + 2).trimmed(), "");  // nothing read past the room
  // Two product names that differ in case only.
  reset_shared_tables();
  nel = 0;
  tables(3);
  give_names(1, {"a", "A"});
  give_names(2, {"x"});
  SetRec p;
  p.n1 = 3;
  p.elst = 'p';
  p.iscomp = 'p';
  p.op1 = 1;
  p.op2 = 2;
  out.clear();
  set_record(p);
  EXPECT_EQ(err.trimmed(), "E-Product not set up");
  EXPECT_TRUE(printed("Unable to allocate names for elements of Set product."));
  EXPECT_TRUE(printed(R"([Problem occurs with element "A" (number 2) of first)")) << out;
}

}  // namespace
}  // namespace qm::modeltest

namespace qm::modeltest {
namespace {

// Sizes found in the data (here the end of an intertemporal range from a
// coefficient's value) that would take the element names past what the
// program can hold: the set is refused with its message and a user's
// error, before STEL grows or a place is handed out.
TEST_F(SetStatements, ASetTooLargeForTheElementNamesIsRefused) {
  tables(2);
  give_names(1, {"a", "b"});
  const int32_t mmel = JVINC3::MMEL;
  SetRec r;
  r.n1 = 2;
  r.name = "TIME";
  r.type = 'i';
  r.elst = 'i';
  r.stem = "t";
  r.iecn = 5;
  ICMEM(3) = static_cast<int32_t>(kMaxElementNames) - 2;
  set_record(r);
  EXPECT_EQ(err.trimmed(), "E-Too many element names");
  EXPECT_TRUE(printed("Set 'TIME' would have 99999999 elements: the sets would then have"))
      << out;
  EXPECT_TRUE(printed("more element names than the 100000000 that the program can hold."))
      << out;
  EXPECT_FALSE(printed("internal program error")) << out;
  EXPECT_EQ(nel, 2);
  EXPECT_EQ(JVINC3::MMEL, mmel);
}

}  // namespace
}  // namespace qm::modeltest
