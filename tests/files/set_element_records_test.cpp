/*
 * Checks how the set and element-name records of an array are read, mostly through RDHASE. The
 * records are built byte by byte with setinfo and names_block, put in a file by file_of, and read
 * into a Tables object whose starting values show which entries a call touched. A good read must
 * leave the file at the record after the names, which expect_at_values proves by reading
 * kDimRecord. Damaged or contradictory records must end in a given error text, and one test reads
 * back what PUT7RE wrote.
 */
#include "files/set_element_records.hpp"

#include <gtest/gtest.h>

#include <array>

#include "files/ha_real_write.hpp"
#include "ha_test_support.hpp"

using namespace qm;
using namespace qm::filestest;
using namespace qm::recbytes;

namespace {

// The contents of one set record. The tests fill it by position, so the order of the fields
// matters: a new one belongs at the end, or the brace lists below change their meaning.
struct SetInfo {
  int32_t nblocks = 0;
  int32_t complete = 1;
  std::string coef = "COEF";
  int32_t elnames = 1;
  std::vector<std::string> names;
  std::string letters;
  std::vector<int32_t> sizes;
  std::vector<std::string> singles;
  // Stands for "count the list". It has to be a value no test wants to write, and since one test
  // writes a count of -2, a plain -1 or 0 would be a poor choice.
  static constexpr int32_t kAuto = -1000;
  int32_t acdim = kAuto;    // the count written; kAuto: names.size()
  int32_t nsingle = kAuto;  // likewise for the single names
};

// The fixed front is 4 + 4 + 4 + 4 + 12 + 4 = 32 bytes. Each set adds 12 for its name, 1 for its
// letter and 4 for its size, and after all the sets come the count of single names and 12 bytes
// for each. The lists are not checked against each other, so a test can write a record that
// contradicts itself.
std::string setinfo(const SetInfo& s) {
  std::string r = "    " + i32(s.nblocks) + i32(s.complete) +
                  i32(s.acdim != SetInfo::kAuto ? s.acdim : static_cast<int32_t>(s.names.size())) + pad(s.coef, 12) +
                  i32(s.elnames);
  for (const auto& n : s.names) r += pad(n, 12);
  r += s.letters;
  for (int32_t z : s.sizes) r += i32(z);
  r += i32(s.nsingle != SetInfo::kAuto ? s.nsingle : static_cast<int32_t>(s.singles.size()));
  for (const auto& n : s.singles) r += pad(n, 12);
  return r;
}

// An element-name block of one record.
std::string names_block(const std::vector<std::string>& names) {
  std::string data;
  for (const auto& n : names) data += pad(n, 12);
  const int32_t k = static_cast<int32_t>(names.size());
  return block(1, k, k, data);
}

// A 40-byte record that marks where the reader must stop. Its numbers are compared as bytes only.
const std::string kDimRecord = "    " + i32(3) + i32(7) + ints(1, 7);

// The caller's side of a read: set tables of `setsize` entries, an element
// list of `cap` names.
struct Tables {
  explicit Tables(int32_t setsize = 7, int32_t cap = 20)
      : setsize(setsize), cap(cap), setnames(12, {setsize}), stelst(1, {setsize}), elist(12, {cap}) {
    // -9 is no valid owner, position or size, so an entry that still holds it was not written.
    owners.assign(static_cast<size_t>(setsize), -9);
    elpos.assign(static_cast<size_t>(setsize), -9);
    setsizes.assign(static_cast<size_t>(setsize), -9);
    blocksizes.assign(static_cast<size_t>(setsize), -9);
  }
  int32_t setsize, cap;
  CharArray setnames, stelst, elist;
  std::vector<int32_t> owners, elpos, setsizes, blocksizes;
  bool complete = false, elnames = false;
  int32_t acdim = -1, blocksread = -1, elcount = -9;
  Text<12> coef;

  // Passes the tables on with this object's own room: setsize for the set tables, cap for the
  // element list. MYLIST is the list name that an error message quotes.
  void rdhase(int32_t unit, const Dims7& sizes, bool read, Chr err) {
    RDHASE(unit, sizes, read, complete, acdim, coef, elnames, setsize, setnames, owners.data(),
           stelst, setsizes.data(), elpos.data(), blocksread, blocksizes.data(), cap, "MYLIST", elist,
           elcount, err);
  }
  std::vector<std::string> list(int32_t n) const {
    std::vector<std::string> v;
    // CharArray counts from 1, and so do the positions in elpos, while the vectors are indexed
    // from 0.
    for (int32_t i = 1; i <= n; ++i) v.push_back(elist(i).trimmed());
    return v;
  }
};

class SetElementRecords : public HaTest {
protected:
  int32_t file_of(const std::vector<std::string>& recs) {
    spit("re.bin", marked_file(recs));
    const int32_t u = unit();
    // This is an EXPECT because an ASSERT can stand only in a function that returns void.
    EXPECT_EQ(records::open(u, "re.bin", unitio::Access::read), 0);
    return u;
  }
  // The file stands at the dimension record.
  void expect_at_values(int32_t u) {
    // The whole record is compared, so stopping one record too early or too late shows up either
    // as a failed read or as other bytes.
    std::string r(kDimRecord.size(), '\0');
    ASSERT_EQ(records::read(u, r.data(), static_cast<int64_t>(r.size())), 0);
    EXPECT_EQ(r, kDimRecord);
  }
};

}  // namespace

TEST_F(SetElementRecords, ReadsTwoSetsWithTheirNames) {
  const int32_t u = file_of({setinfo({2, 1, "PRICES", 1, {"IND", "REG"}, "kk", {3, 2}, {}}),
                             names_block({"agr", "mfg", "svc"}), names_block({"north", "south"}),
                             kDimRecord});
  Tables t;
  t.rdhase(u, {3, 2, 1, 1, 1, 1, 1}, true, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_TRUE(t.complete);
  EXPECT_TRUE(t.elnames);
  EXPECT_EQ(t.acdim, 2);
  EXPECT_EQ(t.coef.trimmed(), "PRICES");
  EXPECT_EQ(t.setnames(1).trimmed(), "IND");
  EXPECT_EQ(t.setnames(3).trimmed(), "");
  EXPECT_EQ(t.stelst(2).str(), "k");
  // Two sets were read, and the entries after them are set to 0 rather than left at -9.
  EXPECT_EQ(t.setsizes, (std::vector<int32_t>{3, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t.owners, (std::vector<int32_t>{1, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t.elpos[0], 1);
  // The first set takes places 1 to 3 of the element list, so the second starts at 1 + 3 = 4.
  EXPECT_EQ(t.elpos[1], 4);
  EXPECT_EQ(t.blocksread, 2);
  EXPECT_EQ(t.blocksizes[0], 3);
  EXPECT_EQ(t.blocksizes[1], 2);
  EXPECT_EQ(t.elcount, 5);
  EXPECT_EQ(t.list(5), (std::vector<std::string>{"agr", "mfg", "svc", "north", "south"}));
  expect_at_values(u);
}

TEST_F(SetElementRecords, SkippingPassesOverTheBlocks) {
  const int32_t u = file_of({setinfo({3, 1, "C", 1, {"A", "B", "C"}, "kkk", {1, 2, 1}, {}}),
                             names_block({"a1"}), names_block({"b1", "b2"}), names_block({"c1"}),
                             kDimRecord});
  // A reading call with 6 entries ends in "E-DDSET problem", as a case further down shows.
  Tables t(6);  // the size of the set tables does not matter when skipping
  t.rdhase(u, {1, 2, 1, 1, 1, 1, 1}, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(t.acdim, -1);  // nothing but the block count was read
  expect_at_values(u);
}

TEST_F(SetElementRecords, ARepeatedSetShareItsBlockAndSinglesFollowThePlacedNames) {
  // Three sets but a single block: "reg" is the same set as "REG" whatever the case of its
  // letters, and "dst", with the letter e, takes its one element from the single names at the end
  // of the record.
  const int32_t u = file_of({setinfo({1, 1, "FLOW", 1, {"REG", "dst", "reg"}, "kek", {2, 1, 2}, {"port"}}),
                             names_block({"north", "south"}), kDimRecord});
  Tables t;
  t.rdhase(u, {2, 1, 2, 1, 1, 1, 1}, true, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(t.blocksread, 1);
  // The third set is owned by set 1 and so gets the same position, 1.
  EXPECT_EQ(t.owners, (std::vector<int32_t>{1, 2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(t.elpos[0], 1);
  // The block fills places 1 and 2, and the single name "port" follows at 3.
  EXPECT_EQ(t.elpos[1], 3);
  EXPECT_EQ(t.elpos[2], 1);
  EXPECT_EQ(t.elcount, 3);
  EXPECT_EQ(t.list(3), (std::vector<std::string>{"north", "south", "port"}));
  expect_at_values(u);
}

TEST_F(SetElementRecords, WithoutElementNamesTheWalkIsLeftOut) {
  // The element names flag is 0 here. The letter x then does no harm, though with the flag at 1 it
  // counts as damage.
  const int32_t u = file_of({setinfo({0, 0, "C", 0, {"A", "B"}, "kx", {4, 5}, {}}), kDimRecord});
  Tables t;
  t.rdhase(u, {4, 5, 1, 1, 1, 1, 1}, true, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_FALSE(t.elnames);
  EXPECT_EQ(t.elcount, -9);
  EXPECT_EQ(t.owners[0], -9);
  EXPECT_EQ(t.elpos[0], -9);
  // The sizes still come from the record, even without element names.
  EXPECT_EQ(t.setsizes[0], 4);
  EXPECT_EQ(t.setsizes[2], -9);  // sizes after ACDIM are zeroed only with element names
  EXPECT_EQ(t.blocksread, 0);
  expect_at_values(u);

  // The record must then give both counts 0.
  const int32_t v = file_of({setinfo({1, 0, "C", 0, {"A"}, "k", {4}, {}}), kDimRecord});
  Tables t2;
  t2.rdhase(v, {4, 1, 1, 1, 1, 1, 1}, true, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 1  POSITION: 160");
}

TEST_F(SetElementRecords, BadRecordsAreRefused) {
  struct Case {
    std::vector<std::string> recs;
    std::array<int32_t, 7> sizes;
    int32_t setsize;
    const char* code;
  };
  // The sound record that several cases spoil: one set of 2 elements, with its names in one block.
  const std::string ok = setinfo({1, 1, "C", 1, {"A"}, "k", {2}, {}});
  // Eight sets. The case gives the tables 8 entries as well, so the refusal cannot come from
  // tables that are too small.
  SetInfo eight{0, 1, "C", 1, {"A", "B", "C", "D", "E", "F", "G", "H"}, "kkkkkkkk", {1, 1, 1, 1, 1, 1, 1, 1}, {}};
  // One set that needs one single name, with eight of them in the record.
  SetInfo singles{0, 1, "C", 1, {"A"}, "e", {1}, {"a", "b", "c", "d", "e", "f", "g", "h"}};
  SetInfo negative{0, 1, "C", 1, {}, "", {}, {}};
  // The count is set by hand because an empty list of names would write 0.
  negative.acdim = -2;
  // Cutting 6 bytes off the good record removes the count of single names and half of the last
  // size. "R" and "r" are one set, so the sizes 2 and 3 contradict each other. TYPE 1 at POSITION
  // 160 is a block count that does not fit the sets (2 announced, 1 needed), at POSITION 170 a
  // count of single names that does not (0 given, 1 needed).
  const Case cases[] = {
      {{setinfo(eight)}, {1, 1, 1, 1, 1, 1, 1}, 8, "E-Damaged file"},
      {{setinfo(negative)}, {1, 1, 1, 1, 1, 1, 1}, 7, "E-Damaged file"},
      {{setinfo(singles)}, {1, 1, 1, 1, 1, 1, 1}, 7, "E-Damaged file"},
      {{ok.substr(0, ok.size() - 6)}, {2, 1, 1, 1, 1, 1, 1}, 7, "E--READ ERROR"},
      {{}, {2, 1, 1, 1, 1, 1, 1}, 7, "E--END OF FILE DURING READ"},
      {{ok, names_block({"a1"})}, {2, 1, 1, 1, 1, 1, 1}, 7, "E-Damaged file"},
      // (A block that claims more names than the set has is damage too, not
      // an element list too small.)
      {{ok, block(1, 1000000000, 2, pad("a1", 12) + pad("a2", 12))}, {2, 1, 1, 1, 1, 1, 1}, 7, "E-Damaged file"},
      {{setinfo({1, 1, "C", 1, {"R", "r"}, "kk", {2, 3}, {}}), names_block({"a", "b"})},
       {2, 3, 1, 1, 1, 1, 1}, 7, "E-Damaged file"},
      {{setinfo({0, 1, "C", 1, {"A"}, "x", {2}, {}})}, {2, 1, 1, 1, 1, 1, 1}, 7, "E-Damaged file"},
      {{ok, names_block({"a1", "a2"})}, {2, 1, 1, 1, 1, 1, 1}, 6, "E-DDSET problem"},
      {{setinfo({2, 1, "C", 1, {"A"}, "k", {2}, {}}), names_block({"a1", "a2"}), kDimRecord},
       {2, 1, 1, 1, 1, 1, 1}, 7, "E--TYPE: 1  POSITION: 160"},
      {{setinfo({0, 1, "C", 1, {"A"}, "e", {1}, {}, SetInfo::kAuto, 0})}, {1, 1, 1, 1, 1, 1, 1}, 7,
       "E--TYPE: 1  POSITION: 170"},
  };
  for (const Case& c : cases) {
    // A new error text for each case, so a code left by the case before cannot pass for this
    // one's.
    ErrText e;
    out.clear();
    const int32_t u = file_of(c.recs);
    Tables t(c.setsize);
    t.rdhase(u, c.sizes, true, e);
    EXPECT_EQ(e.trimmed(), c.code) << out;
    records::close(u);
  }
}

TEST_F(SetElementRecords, ModesAndTheRoomInTheElementList) {
  const int32_t u = file_of({setinfo({1, 1, "C", 1, {"A"}, "k", {3}, {}}), names_block({"a", "b", "c"})});
  // The list has room for 2 names and the set has 3. The file itself is in order, so the fault is
  // put on the caller's parameter and not called damage.
  Tables t(7, 2);
  t.rdhase(u, {3, 1, 1, 1, 1, 1, 1}, true, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MYLIST'.)")) << out;

  // The engine's mode letters differ in case; others are refused.
  err.blank_out();
  Tables s;
  int32_t nb = 0, ns = 0;
  CharArray singles(12, {7});
  RDHSE(u, Dims7{1, 1, 1, 1, 1, 1, 1}, "x", s.complete, s.acdim, s.coef, nb, ns, singles, s.elnames, 7, s.setnames,
        s.owners.data(), s.stelst, s.setsizes.data(), s.elpos.data(), s.blocksread, s.blocksizes.data(), 1,
        "L", s.elist, s.elcount, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected HMTORD");
}

TEST_F(SetElementRecords, ReadsWhatTheWriterWrites) {
  const int32_t u = new_file("w.har");
  std::vector<float> a(12, 1.0f);
  CharArray setnames(12, {7}), stelst(1, {7}), elist(12, {6});
  setnames(1).assign("COM");
  setnames(2).assign("REG");
  setnames(3).assign("reg");
  for (int d = 1; d <= 3; ++d) stelst(d).assign("k");
  const int32_t setsizes[7] = {3, 2, 2, 0, 0, 0, 0};
  // Sets 2 and 3 share the start 4 because they are one set in two spellings. The list therefore
  // holds 3 + 2 = 5 names and not 7.
  const int32_t elad[7] = {1, 4, 4, 0, 0, 0, 0};
  for (int i = 1; i <= 5; ++i) elist(i).assign("e" + std::to_string(i));
  PUT7RE(u, "ABCD", a.data(), {3, 2, 2, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {3, 2, 2, 1, 1, 1, 1}, true,
         true, 3, "COEFF", true, 7, setnames, stelst, setsizes, elad, 5, elist, "an array", 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  records::rewind(u);
  char h[4];
  // The header record and the second record come first; RDHASE expects to stand at the set record
  // behind them.
  records::read(u, h, 4);
  records::skip(u);
  Tables t;
  t.rdhase(u, {3, 2, 2, 1, 1, 1, 1}, true, err);
  ASSERT_TRUE(err.blank()) << err.trimmed() << out;
  EXPECT_EQ(t.coef.trimmed(), "COEFF");
  // Two blocks for three sets: the writer did not repeat the names of "reg".
  EXPECT_EQ(t.blocksread, 2);
  EXPECT_EQ(t.owners, (std::vector<int32_t>{1, 2, 2, 0, 0, 0, 0}));
  EXPECT_EQ(t.elpos[2], 4);
  EXPECT_EQ(t.list(5), (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5"}));
  std::string dim(12, '\0');
  // Only the first 12 bytes of the record are compared; the read steps over the rest.
  ASSERT_EQ(records::read(u, dim.data(), 12), 0);
  EXPECT_EQ(dim, "    " + i32(3) + i32(7));
}

TEST_F(SetElementRecords, TheCoefficientNameIsTwelveCharactersWhateverTheCallersField) {
  // A field of another length is filled (padded or cut) from the record's
  // 12 characters; the fields after it are read from their own places.
  for (int32_t len : {6, 20}) {
    const int32_t u = file_of({setinfo({1, 1, "LONGCOEFNAME", 1, {"IND"}, "k", {2}, {}}),
                               names_block({"agr", "mfg"}), kDimRecord});
    Tables t;
    // With 6 characters the field keeps "LONGCO", with 20 it holds the whole name and blanks. Had
    // the reader moved on by the length of the field, the flag and the set names checked below
    // would come from the wrong bytes.
    VText coef(len);
    RDHASE(u, {2, 1, 1, 1, 1, 1, 1}, true, t.complete, t.acdim, coef, t.elnames, t.setsize,
           t.setnames, t.owners.data(), t.stelst, t.setsizes.data(), t.elpos.data(), t.blocksread,
           t.blocksizes.data(), t.cap, "MYLIST", t.elist, t.elcount, err);
    ASSERT_TRUE(err.blank()) << len << " " << err.trimmed() << out;
    EXPECT_EQ(coef.trimmed(), std::string("LONGCOEFNAME").substr(0, static_cast<size_t>(len)));
    EXPECT_EQ(t.acdim, 1);
    EXPECT_EQ(t.setnames(1).trimmed(), "IND");
    EXPECT_EQ(t.list(2), (std::vector<std::string>{"agr", "mfg"}));
    expect_at_values(u);
    records::close(u);
  }
}

TEST_F(SetElementRecords, TheBottomHalfRefusesACountOfSetsBeyondItsTables) {
  // The bottom half is given ACDIM by its caller; a count beyond 7 is
  // refused before any table entry is touched.
  const int32_t u = file_of({names_block({"a1"}), kDimRecord});
  Tables t;
  CharArray singles(12, {7});
  RDHSEB(u, {1, 1, 1, 1, 1, 1, 1}, true, 8, 1, 0, singles, true, t.setsize, t.setnames,
         t.owners.data(), t.stelst, t.setsizes.data(), t.elpos.data(), t.blocksread,
         t.blocksizes.data(), t.cap, "MYLIST", t.elist, 1, err);
  EXPECT_EQ(err.trimmed(), "E-ACDIM problem");
  // All seven owners still hold -9 and blocksread its -1, which shows that the refusal came before
  // any work.
  EXPECT_EQ(t.owners, std::vector<int32_t>(7, -9));
  EXPECT_EQ(t.blocksread, -1);
}
