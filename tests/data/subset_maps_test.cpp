// Subset maps by names, by numbers, as complements and as intertemporal
// offsets, and the moves of values between a set-shaped block and its
// subsets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/subset_maps.hpp"
#include "data/subset_moves.hpp"
#include "data_fixture.hpp"
#include "files/ha_matrices.hpp"
#include "files/record_layout.hpp"
#include "runctl/work_arrays.hpp"

namespace qm::datatest {
namespace {

// Sets given by their names and element names, laid out as the shared
// tables are.
struct Sets {
  // The elements of all sets lie in one list, STEL, one set after another, with ELAD giving the
  // 1-based position of a set's first element. COM with 3 elements followed by TRAD with 2 gives
  // ELAD 1 and 4. STIST is allocated but not filled, so a test of intertemporal sets must set it
  // afterwards.
  explicit Sets(const std::vector<std::pair<std::string, std::vector<std::string>>>& sets) {
    const int32_t n = static_cast<int32_t>(sets.size());
    int32_t total = 0;
    for (const auto& s : sets) total += static_cast<int32_t>(s.second.size());
    STEL.allocate(12, {Dim(std::max(total, 1))});
    STNM.allocate(12, {Dim(n)});
    SSZ.allocate({Dim(n)});
    ELAD.allocate({Dim(n)});
    STIST.allocate({Dim(n)});
    int32_t at = 1;
    for (int32_t i = 1; i <= n; ++i) {
      const auto& s = sets[static_cast<size_t>(i - 1)];
      STNM(i).assign(s.first);
      SSZ(i) = static_cast<int32_t>(s.second.size());
      ELAD(i) = at;
      for (const std::string& e : s.second) STEL(at++).assign(e);
    }
  }
  CharArray STEL, STNM;
  Array<int32_t> SSZ, ELAD, STIST;
};

using SubsetMapTest = DataFilesTest;

// The map holds 1-based positions in COM, in the order of TRAD's own elements: SERV is COM's third
// element and Agric its first, hence 3 and then 1.
TEST_F(SubsetMapTest, MapByNamesIgnoresCase) {
  Sets s({{"COM", {"agric", "manuf", "serv"}}, {"TRAD", {"SERV", "Agric"}}});
  int32_t map[2] = {};
  ZVSSEL(2, 1, 2, map, s.STEL, s.STNM, s.SSZ, s.ELAD, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(map[0], 3);
  EXPECT_EQ(map[1], 1);
  ZVSSEL(2, 1, 1, map, s.STEL, s.STNM, s.SSZ, s.ELAD, err);
  EXPECT_EQ(err.trimmed(), "E-DIMMAP is too small");
}

// 'food' is missing from COM in every case, so the stop and its first message are common to them.
// The hint needs both a name beginning with S@, in either case, and a single element; two elements
// or the plain name FOODS rule it out.
TEST_F(SubsetMapTest, MissingElementStopsWithTheHintOnlyForOneElementSetsOfQuotedElements) {
  struct Case {
    const char* name;
    std::vector<std::string> elements;
    bool hint;
  } cases[] = {{"S@food", {"food"}, true}, {"s@food", {"food"}, true},
               {"S@food", {"agric", "food"}, false}, {"FOODS", {"food"}, false}};
  for (const Case& c : cases) {
    Sets s({{"COM", {"agric", "manuf"}}, {c.name, c.elements}});
    int32_t map[2] = {};
    // err and out outlive a pass of the loop; a hint left from an earlier case would be found in
    // one that must not show it.
    err.blank_out();
    out.clear();
    ZVSSEL(2, 1, 2, map, s.STEL, s.STNM, s.SSZ, s.ELAD, err);
    EXPECT_EQ(err.trimmed(), "E-Subset declaration not satisfied");
    const std::string n = c.name;
    EXPECT_TRUE(shows("\n Must stop because set '" + n + "' is not\n  a subset of the set 'COM'. This is because\n"
                        "   element 'food' of set '" + n + "' is not\n    an element of set 'COM'.\n"))
        << out;
    EXPECT_EQ(shows(" Please note that the set '" + n + "' is probably a set\n  introduced by ZEPLA to handle"
                      " the quoted element\n  \"food\" in a statement in your ZEPLA Input file.\n"
                      "  [See section 4.2.4 of KQD-2.]"),
              c.hint)
        << out;
  }
}

// A test calls numbers() first, to write the file and enter its name in AFN, and then read(),
// which has ZVSSEN find that file through the tables. The unit, the logical file numbers and the
// map are kept here between the two calls.
class ElementNumbersTest : public DataFilesTest {
protected:
  // A Header Array file with the integers at "NUMS" (nrow x ncol) bound as
  // version 1 of logical file 1.
  void numbers(const std::vector<int32_t>& v, int32_t nrow, int32_t ncol) {
    fresh();
    model_files({{"SETDEFS"}});
    int32_t u = unit();
    bool ok = false;
    OPFLPN(u, "nums.har", "new", "header", ok, err);
    ASSERT_TRUE(ok);
    WRCREF(u, "<test>", "header", err);
    PUTIV(u, "NUMS", v.data(), static_cast<int32_t>(v.size()), 1, nrow, ncol, "numbers", err);
    CLNWHF(u, "keep", err);
    KQUNIT("end", u, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    JVINC5::AFN(1, 1).assign("nums.har");
    rd = unit();
    // Zero at the start, so that a later lfno of 1 must have come from ZVSSEN.
    lfno = lfver = 0;
    out.clear();
  }
  // expected is the count wanted, bigsize the largest number allowed, and room both the length of
  // the map and the limit that ZVSSEN is told.
  void read(int32_t expected, int32_t bigsize, int32_t room = 8) {
    map.assign(static_cast<size_t>(room), 0);
    ZVSSEN(1, lfno, lfver, 1, JVINC5::MMNFL, JVINC5::AFN, JVINC5::AFS, rd, "NUMS", expected,
           bigsize, room, map.data(), err);
  }
  int32_t rd = 0, lfno = 0, lfver = 0;
  std::vector<int32_t> map;
};

TEST_F(ElementNumbersTest, DistinctNumbersAreKeptInFileOrder) {
  numbers({3, 1, 2}, 3, 1);
  read(3, 3);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(std::vector<int32_t>(map.begin(), map.begin() + 3), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(lfno, 1);
  EXPECT_EQ(JVINC5::AFS(1, 1).str(), "r");
  numbers({1, 2, 3}, 1, 3);  // 1 by n as well
  read(3, 5);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  // An empty subset: 0 by 1 (or 1 by 0) holds no numbers, as expected
  // (it was counted as 1 and refused as "found 1").
  for (const auto& [nrow, ncol] : {std::pair{0, 1}, std::pair{1, 0}}) {
    // The vector still holds a 0 although the stated shape has no elements. Taken as a number of
    // the subset, that 0 would lie outside 1 to 5.
    numbers({0}, nrow, ncol);
    read(0, 5);
    EXPECT_TRUE(err.blank()) << err.trimmed() << out;
  }
}

// read() gets 3 as the larger set's size, so valid numbers are 1 to 3. The shape is judged before
// the count and the values: the 3 by 2 case holds six numbers where 3 are expected, and the 2 by 2
// case repeats 1, yet both are reported as matrices.
TEST_F(ElementNumbersTest, BadNumbersAreRefusedWithTheirMessages) {
  struct Case {
    std::vector<int32_t> v;
    int32_t nrow, ncol, expected;
    const char* code;
    std::string message;
    int32_t room = 8;
  } cases[] = {
      {{1, 3, 3}, 3, 1, 3, "E-Values not distinct",
       "\n  At header 'NUMS' expected numbers to be distinct,but\n   found two equal to 3.\n"},
      {{0, 1, 2}, 3, 1, 3, "E-Value out of range",
       "\n  At header 'NUMS' expected numbers between one and 3\n    but one is equal to 0.\n"},
      {{1, 4, 2}, 3, 1, 3, "E-Value out of range", "    but one is equal to 4."},
      {{1, 2, 3, 1}, 2, 2, 4, "E-Matrix found when vector expected",
       "\n  At header 'NUMS' expected vector of 4 integers but\n   found a matrix of size 2 by 2.\n"},
      {{1, 2}, 2, 1, 3, "E-Size mismatch", "\n  At header 'NUMS' expected 3 integers but found 2.\n"},
      {{0}, 0, 1, 2, "E-Size mismatch", "\n  At header 'NUMS' expected 2 integers but found 0.\n"},
      // More numbers than the map has room for: the same check, not a call
      // for more memory.
      {{1, 2, 3, 4}, 4, 1, 2, "E-Size mismatch", "\n  At header 'NUMS' expected 2 integers but found 4.\n", 2},
      {{1, 2, 3, 1, 2, 3}, 3, 2, 3, "E-Matrix found when vector expected",
       "\n  At header 'NUMS' expected vector of 3 integers but\n   found a matrix of size 3 by 2.\n", 3},
  };
  for (const Case& c : cases) {
    numbers(c.v, c.nrow, c.ncol);
    read(c.expected, 3, c.room);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(shows(c.message)) << out;
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVSSEN)"));
  }
}

// Record files of subset records as the extra-statement code stage writes
// them.
class SubsetRecordTest : public DataFilesTest {
protected:
  // One string becomes one record. The rewind leaves the unit at the first record, ready for the
  // routine under test. The unit stays open, and a test closes it before building another file,
  // since the name is the same.
  int32_t records_file(const std::vector<std::string>& recs) {
    const int32_t u = unit();
    EXPECT_EQ(records::open(u, "exs.bin", unitio::Access::create), 0);
    for (const std::string& r : recs) records::write(u, r.data(), static_cast<int64_t>(r.size()));
    records::rewind(u);
    return u;
  }
  static std::string i4(int32_t v) { return le32(v); }
  // Pads to the fixed width of a name field. The name must have at most 12 characters, because the
  // count of blanks is unsigned and cannot go below zero.
  static std::string name12(const std::string& s) { return s + std::string(12 - s.size(), ' '); }
};

// B's 1 to 5 without 2 and 4 leaves 1, 3 and 5, which agrees with the declared size 3 of set 3.
// ssmpst(2) = 3 puts them in SSMP(3) to SSMP(5), directly behind A's map.
TEST_F(SubsetRecordTest, ComplementOfASubsetThroughItsMap) {
  // Set 1 = B (5 elements), set 2 = A mapped by subset 1 to B's 2 and 4,
  // set 3 the new set.  The new set's map goes to subset 2's room.
  Array<int32_t> ssz{Dim(3)}, ssmpst{Dim(2)}, ssmp{Dim(10)};
  ssz(1) = 5;
  ssz(2) = 2;
  ssz(3) = 3;
  ssmpst(1) = 1;
  ssmpst(2) = 3;
  ssmp(1) = 2;
  ssmp(2) = 4;
  const std::string rec = "SSCM" + i4(1) + i4(2) + i4(1) + i4(1) + name12("REST") + name12("BIG");
  // The caller "zv" expects an action record in front of the SSCM record; the "jv" calls of the
  // next test are given files without one.
  int32_t u = records_file({"ACTNss", rec});
  ZVSSC("zv", u, true, 2, ssmpst, 3, 3, ssz, 10, "DSSMP", ssmp, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed("'REST' as a subset of 'BIG'"));
  EXPECT_EQ(ssmp(3), 1);
  EXPECT_EQ(ssmp(4), 3);
  EXPECT_EQ(ssmp(5), 5);
  EXPECT_EQ(KQIWK::IWORK.allocated(), false);  // the work array was given back

  // A declared size other than 3 is the assertion; nothing is written past
  // the room the new set was given.
  ssz(3) = 2;
  ssmp(5) = -7;
  records::close(u);
  u = records_file({"ACTNss", rec});
  err.blank_out();
  ZVSSC("zv", u, true, 2, ssmpst, 3, 3, ssz, 10, "DSSMP", ssmp, err);
  EXPECT_TRUE(err.str().find("TYPE: 1  POSITION: 100") != std::string::npos) << err.trimmed();
  EXPECT_EQ(ssmp(5), -7);
  EXPECT_FALSE(KQIWK::IWORK.allocated());
}

TEST_F(SubsetRecordTest, ComplementRefusesDamagedRecordsAndOnlyReadsWhenNotActing) {
  Array<int32_t> ssz{Dim(3)}, ssmpst{Dim(2)}, ssmp{Dim(10)};
  ssz(1) = 5;
  ssz(2) = 2;
  ssz(3) = 3;
  ssmpst(1) = 1;
  ssmpst(2) = 3;
  ssmp(1) = 2;
  ssmp(2) = 9;  // beyond B
  const std::string bad_map = "SSCM" + i4(1) + i4(2) + i4(1) + i4(1) + name12("REST") + name12("BIG");
  const std::string bad_chain = "SSCM" + i4(1) + i4(2) + i4(1) + i4(7) + name12("REST") + name12("BIG");
  // In bad_map the record is well formed, but A's map points to 9 in a set of 5. In bad_chain the
  // record itself gives 7 as a subset, while ssmpst has two entries.
  for (const std::string& rec : {bad_map, bad_chain}) {
    const int32_t u = records_file({rec});
    err.blank_out();
    ZVSSC("jv", u, true, 2, ssmpst, 3, 3, ssz, 10, "DSSMP", ssmp, err);
    EXPECT_EQ(err.trimmed(), "E-Damaged subset record");
    EXPECT_FALSE(KQIWK::IWORK.allocated());
    records::close(u);
  }
  int32_t u = records_file({bad_map});
  err.blank_out();
  // With the action flag off, the same 9 brings no error, and SSMP(3), where the new map would
  // begin, keeps its 0.
  ZVSSC("jv", u, false, 2, ssmpst, 3, 3, ssz, 10, "DSSMP", ssmp, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(ssmp(3), 0);
  records::close(u);
  u = records_file({"SSCM" + i4(1)});  // a short record
  ZVSSC("jv", u, true, 2, ssmpst, 3, 3, ssz, 10, "DSSMP", ssmp, err);
  EXPECT_EQ(err.trimmed(), "E--READ ERROR");
  records::close(u);
  u = records_file({});
  err.blank_out();
  out.clear();
  ZVSSC("jv", u, true, 2, ssmpst, 3, 3, ssz, 10, "DSSMP", ssmp, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("**STOP since end of file reached during"));
}

// FWD starts at 1 and TIME at 0, so the offset is 1 - 0 = 1 and element k of FWD is element k + 1
// of TIME. LONG has the same offset but four elements, so its last would be number 5 in a set of
// 4.
TEST_F(SubsetRecordTest, IntertemporalOffsets) {
  Sets s({{"TIME", {"t0", "t1", "t2", "t3"}}, {"FWD", {"t1", "t2", "t3"}}, {"LONG", {"t1", "t2", "t3", "t4"}}});
  s.STIST(1) = 0;
  s.STIST(2) = 1;
  s.STIST(3) = 1;
  Array<int32_t> ssios{Dim(3)};
  // The names are the same whatever set number is given, which is why the message about set 3,
  // LONG, speaks of 'FWD'.
  const auto rec = [&](int32_t subset, int32_t small, char type) {
    return "ISUB" + i4(subset) + i4(small) + i4(1) + std::string(1, type) + name12("FWD") + name12("TIME");
  };
  // The calls below read on through this one file, an action record and the ISUB record behind it
  // at a time, so their order must match the order here.
  int32_t u = records_file({"ACTNss", rec(2, 2, 'i'), "ACTNss", rec(2, 2, 'f'), "ACTNss", rec(2, 3, 'i'),
                            "ACTNss", rec(3, 2, 'i'), "ACTNxx"});
  ZVISS("zv", u, 2, 3, ssios, 3, s.SSZ, s.STIST, s.ELAD, s.STEL, true, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(ssios(2), 1);
  EXPECT_TRUE(printed("'FWD' as a subset of 'TIME'"));
  // Cleared so that the 1 left by type 'i' cannot satisfy the next check, where type 'f' finds t1
  // as TIME's second element.
  ssios(2) = 0;
  ZVISS("zv", u, 2, 3, ssios, 3, s.SSZ, s.STIST, s.ELAD, s.STEL, true, err);
  EXPECT_EQ(ssios(2), 1);  // by the first element's name
  out.clear();
  ZVISS("zv", u, 2, 3, ssios, 3, s.SSZ, s.STIST, s.ELAD, s.STEL, true, err);
  EXPECT_EQ(err.trimmed(), "E-Not a subset");
  EXPECT_TRUE(shows("\n The last element of 'FWD' is not in 'TIME'.\n"));
  err.blank_out();
  // The record is for subset 3 while the call is for subset 2.
  ZVISS("zv", u, 2, 3, ssios, 3, s.SSZ, s.STIST, s.ELAD, s.STEL, true, err);
  EXPECT_EQ(err.trimmed(), "E-N1 unexpected value");
  err.blank_out();
  ZVISS("zv", u, 2, 3, ssios, 3, s.SSZ, s.STIST, s.ELAD, s.STEL, true, err);
  EXPECT_EQ(err.trimmed(), "E-Expected SS");
  err.blank_out();
  // The records are used up by now, so a report on the caller and not on the end of the file shows
  // that the caller is checked first.
  ZVISS("xx", u, 2, 3, ssios, 3, s.SSZ, s.STIST, s.ELAD, s.STEL, true, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected CALLER");
}

// EARLY starts at 0 and TIME at 1, an offset of -1 that puts EARLY's first element in front of
// TIME. The record is written twice because the call that does not act uses one up as well.
TEST_F(SubsetRecordTest, IntertemporalSubsetStartingBeforeItsSet) {
  Sets s({{"TIME", {"t1", "t2"}}, {"EARLY", {"t0", "t1"}}});
  s.STIST(1) = 1;
  s.STIST(2) = 0;
  Array<int32_t> ssios{Dim(1)};
  ssios(1) = 5;
  const std::string rec = "ISUB" + i4(1) + i4(2) + i4(1) + "i" + name12("EARLY") + name12("TIME");
  int32_t u = records_file({rec, rec});
  ZVISS("jv", u, 1, 1, ssios, 2, s.SSZ, s.STIST, s.ELAD, s.STEL, false, err);
  EXPECT_TRUE(err.blank());  // not acting: only read
  EXPECT_EQ(ssios(1), 5);
  ZVISS("jv", u, 1, 1, ssios, 2, s.SSZ, s.STIST, s.ELAD, s.STEL, true, err);
  EXPECT_EQ(err.trimmed(), "E-Not a subset");
  EXPECT_TRUE(shows("\n The first element of 'EARLY' is not in 'TIME'.\n"));
}

// --- moves between a big array and its subsets -----------------------------

struct Move {
  // N counts the elements moved in a dimension and E is the big array's extent. C says how a small
  // index becomes a big one: 0 counts on from B, a positive number applies that many maps, and -1
  // adds an offset. As set here, one element moves to position 1 without maps.
  Dims7 N{1, 1, 1, 1, 1, 1, 1}, E{1, 1, 1, 1, 1, 1, 1}, B{1, 1, 1, 1, 1, 1, 1}, C{};
  // Entries are taken in dimension order. For a map the entry is the number of SSMP places in
  // front of it; for an offset it is the position in offsets.
  std::vector<int32_t> steps{0};
  Array<int32_t> ssmp{Dim(20)}, offsets{Dim(3)};
};

TEST_F(SubsetMapTest, ValuesGoToTheMappedRowsAndComeBack) {
  Move m;
  m.N[0] = 3;
  m.N[1] = 4;
  m.E[0] = 8;
  m.E[1] = 4;
  m.C[0] = 1;
  m.steps = {4};  // the subset's map starts at SSMP(5)
  m.ssmp(5) = 2;
  m.ssmp(6) = 5;
  m.ssmp(7) = 7;
  std::vector<float> small(12), big(32, 0.0f);
  // The values count up column by column, so small(k, j) is k + 3 * (j - 1). For example, small(2,
  // 3) is 8 and belongs in row 5, column 3 of the big array.
  for (int32_t i = 0; i < 12; ++i) small[static_cast<size_t>(i)] = static_cast<float>(i + 1);
  ZVTRSS("t", 12, "?", small.data(), m.N, m.E, big.data(), m.B, m.ssmp, m.C, m.steps.data(), 1,
         m.offsets, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  for (int32_t j = 1; j <= 4; ++j)
    for (int32_t r = 1; r <= 8; ++r) {
      const int32_t k = r == 2 ? 1 : r == 5 ? 2 : r == 7 ? 3 : 0;
      EXPECT_EQ(big[static_cast<size_t>(r - 1 + 8 * (j - 1))], k ? static_cast<float>(k + 3 * (j - 1)) : 0.0f)
          << r << "," << j;
    }
  std::vector<float> back(12, 0.0f);
  ZVTRSS("f", 12, "?", back.data(), m.N, m.E, big.data(), m.B, m.ssmp, m.C, m.steps.data(), 1,
         m.offsets, err);
  EXPECT_EQ(back, small);
}

TEST_F(SubsetMapTest, ChainsOfMapsOffsetsAndSingleElements) {
  // Dimension 1: a subset of a subset (inner map first); dimension 2: an
  // intertemporal offset of 1; dimension 3: the single element 3 (B3 = 3).
  Move m;
  m.N = {2, 2, 1, 1, 1, 1, 1};
  m.E = {6, 4, 5, 1, 1, 1, 1};
  m.B = {1, 1, 3, 1, 1, 1, 1};
  m.C = {2, -1, 0, 0, 0, 0, 0};
  // Dimension 1 uses the first two entries, for maps starting at SSMP(1) and SSMP(11). Dimension 2
  // uses the third, the 2 that leads to offsets(2). Dimension 3 has no map and uses none.
  m.steps = {0, 10, 2};
  m.ssmp(1) = 3;  // inner: small element k -> 3, 1 of the middle set
  m.ssmp(2) = 1;
  m.ssmp(11) = 2;  // outer: middle element p -> 2, 4, 6
  m.ssmp(12) = 4;
  m.ssmp(13) = 6;
  m.offsets(2) = 1;
  std::vector<float> small{1, 2, 3, 4}, big(6 * 4 * 5, 0.0f);
  ZVTRSS("t", 4, "?", small.data(), m.N, m.E, big.data(), m.B, m.ssmp, m.C, m.steps.data(), 3,
         m.offsets, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  // Turns 1-based indices into a 0-based column-major position: at(6, 2, 3) is 5 + 6 * (1 + 4 * 2)
  // = 59.
  const auto at = [&](int32_t i, int32_t j, int32_t k) { return big[static_cast<size_t>(i - 1 + 6 * (j - 1 + 4 * (k - 1)))]; };
  EXPECT_EQ(at(6, 2, 3), 1.0f);  // (1,1): 1 -> 3 -> 6; 1 + 1 = 2
  EXPECT_EQ(at(2, 2, 3), 2.0f);
  EXPECT_EQ(at(6, 3, 3), 3.0f);
  EXPECT_EQ(at(2, 3, 3), 4.0f);
}

// The first case combines a map with a start of 2, where a mapped dimension must start at 1. The
// second has no map and needs rows 1 to 3 of an extent of 2. The fourth offers 11 places for 3 * 4
// = 12 values.
TEST_F(SubsetMapTest, RefusedMovesLeaveBothArraysUnchanged) {
  struct Case {
    int32_t n1, b1, e1, room;
    int32_t last;  // the map's last entry
    const char* dir;
    const char* code;
  } cases[] = {
      {3, 2, 8, 12, 7, "t", "E-BS,N problem"},
      {3, 1, 2, 12, 2, "t", "E-BS,N,BD problem"},
      {3, 1, 8, 12, 9, "t", "E-BS,N,BD problem"},  // a carried position past E1
      {3, 1, 8, 11, 7, "t", "E-DSVECT problem"},
      {3, 1, 8, 12, 7, "x", "E-ACT problem"},
  };
  for (const Case& c : cases) {
    Move m;
    m.N[0] = c.n1;
    m.N[1] = 4;
    m.E[0] = c.e1;
    m.E[1] = 4;
    m.B[0] = c.b1;
    m.C[0] = c.e1 >= 8 ? 1 : 0;
    m.steps = {0};
    m.ssmp(1) = 1;
    m.ssmp(2) = 2;
    m.ssmp(3) = c.last;
    // big is longer than its 8 by 4 extent needs: row 9 of column 4 is place 33 of 40, so a write
    // through the bad map entry would show up here and not fall outside the vector.
    std::vector<float> small(12, 1.0f), big(40, 2.0f);
    err.blank_out();
    ZVTRSS(c.dir, c.room, "?", small.data(), m.N, m.E, big.data(), m.B, m.ssmp, m.C, m.steps.data(),
           1, m.offsets, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_EQ(small, std::vector<float>(12, 1.0f));
    EXPECT_EQ(big, std::vector<float>(40, 2.0f));
  }
  // Gathering into a small array too small is the parameter report.
  Move m;
  m.N[0] = 3;
  m.E[0] = 3;
  std::vector<float> small(3), big(3);
  err.blank_out();
  ZVTRSS("f", 2, "DSVECT", small.data(), m.N, m.E, big.data(), m.B, m.ssmp, m.C, m.steps.data(), 1,
         m.offsets, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
}

TEST_F(SubsetMapTest, IntegerMovesAndAPlainCopy) {
  Dims2 N{2, 3}, E{4, 3}, B{1, 1}, C{0, 0};
  Array<int32_t> ssmp{Dim(1)}, offsets{Dim(1)};
  const int32_t steps[1] = {0};
  std::vector<int32_t> small{1, 2, 3, 4, 5, 6}, big(12, 0);
  ZVTISS("t", 6, "?", small.data(), N, E, big.data(), B, ssmp, C, steps, 0, offsets, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(big, (std::vector<int32_t>{1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0}));
  N = {1, 3};
  // B selects the row. Start 3 reads places 3, 7 and 11 of big, which the scatter left at 0; start
  // 2 below reads places 2, 6 and 10, which hold 2, 4 and 6.
  B = {3, 1};
  std::vector<int32_t> col(3, 0);
  ZVTISS("f", 3, "?", col.data(), N, E, big.data(), B, ssmp, C, steps, 0, offsets, err);
  EXPECT_EQ(col, (std::vector<int32_t>{0, 0, 0}));
  B = {2, 1};
  ZVTISS("f", 3, "?", col.data(), N, E, big.data(), B, ssmp, C, steps, 0, offsets, err);
  EXPECT_EQ(col, (std::vector<int32_t>{2, 4, 6}));
}

}  // namespace
}  // namespace qm::datatest
