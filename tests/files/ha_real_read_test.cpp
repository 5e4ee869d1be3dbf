// Real arrays of up to seven dimensions: reading, the size comparison and
// the set and element information.
#include "files/ha_real_read.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "files/direct_files.hpp"
#include "files/ha_char_arrays.hpp"
#include "files/ha_matrices.hpp"
#include "files/ha_real_write.hpp"
#include "files/set_element_records.hpp"
#include "files/unit_io.hpp"
#include "ha_test_support.hpp"

namespace qm::filestest {
namespace {

using recbytes::i32;

const Dims7 kOnes{1, 1, 1, 1, 1, 1, 1};

std::vector<float> counting(int64_t n) {
  std::vector<float> a(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) a[static_cast<size_t>(i)] = static_cast<float>(i) + 0.25f;
  return a;
}

// The set tables that FGR7CE fills.
struct SetOut {
  bool complete = true, elnames = false;
  int32_t acdim = -1;
  Text<12> coef{"unchanged"};
  CharArray names{12, {7}}, letters{1, {7}}, elist{12, {20}};
  int32_t owners[7] = {}, sizes[7] = {}, elpos[7] = {};
};

class RealRead : public HaTest {
protected:
  // Reads with FGR7CE, labels read.
  void read_labelled(int32_t u, const char* header, std::vector<float>& a, const Dims7& d, const Dims7& s,
                     const Dims7& n, SetOut& o, std::vector<float>& work) {
    Text<70> name;
    FGR7CE(u, header, a.data(), d, s, n, true, name, true, o.complete, o.acdim, o.coef, o.elnames, 7, o.names,
           o.owners, o.letters, o.sizes, o.elpos, 20, "MMEL", o.elist, static_cast<int32_t>(work.size()),
           work.data(), 1, err);
  }
  void read_plain(int32_t u, const char* header, std::vector<float>& a, const Dims7& d, const Dims7& s,
                  const Dims7& n, std::vector<float>& work, int32_t first = 1) {
    Text<70> name;
    FGTR7C(u, header, a.data(), d, s, n, false, name, static_cast<int32_t>(work.size()), work.data(), first, err);
  }
};

TEST_F(RealRead, AnREArrayReadsBackWithItsLabels) {
  const int32_t u = new_file("re.har");
  WriterSets t;
  t.elements({"agri", "manu", "serv", "north", "south"});
  t.set(1, "IND", 'k', 3, 1);
  t.set(2, "REG", 'k', 2, 4);
  const Dims7 n{3, 2, 1, 1, 1, 1, 1};
  const std::vector<float> a = counting(6);
  PUT7RE(u, "IRVA", a.data(), n, kOnes, n, true, true, 2, "coefname", true, 7, t.names, t.letters, t.sizes, t.elad,
         t.nelist, t.elist, "labelled", 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::vector<float> b(6, -1.0f), work;
  SetOut o;
  read_labelled(u, "irva", b, n, kOnes, n, o, work);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(b, a);
  EXPECT_TRUE(o.complete);
  EXPECT_TRUE(o.elnames);
  EXPECT_EQ(o.acdim, 2);
  EXPECT_EQ(o.coef.trimmed(), "coefname");
  EXPECT_EQ(o.names(1).trimmed() + "," + o.names(2).trimmed() + "," + o.names(3).trimmed(), "IND,REG,");
  EXPECT_EQ(o.letters(1).str() + o.letters(2).str() + o.letters(3).str(), "kk ");
  EXPECT_EQ(std::vector<int32_t>(o.sizes, o.sizes + 3), (std::vector<int32_t>{3, 2, 0}));
  EXPECT_EQ(std::vector<int32_t>(o.owners, o.owners + 3), (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(std::vector<int32_t>(o.elpos, o.elpos + 2), (std::vector<int32_t>{1, 4}));
  for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(o.elist(i).str(), t.elist(i).str());
  EXPECT_TRUE(printed("(Read real array, size 3x2, header 'irva'.)")) << out;

  // Passed over: the set outputs are empty and the file is left after the
  // array.
  PUTRV(u, "NEXT", a.data(), 6, 1, 2, 3, "next", err);
  std::vector<float> c(6, -1.0f);
  read_plain(u, "IRVA", c, n, kOnes, n, work);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(c, a);
  EXPECT_EQ(records_of(u).size(), 11u);
  Text<4> next;
  records::rewind(u);
  for (int i = 0; i < 8; ++i) records::skip(u);
  ASSERT_EQ(records::read(u, next.data(), 4), 0);
  EXPECT_EQ(next.str(), "NEXT");
}

TEST_F(RealRead, SharedAndSingleElementNames) {
  const int32_t u = new_file("shared.har");
  WriterSets t;
  t.elements({"north", "south", "apple", "pear"});
  t.set(1, "REG", 'k', 2, 1);
  t.set(2, "reg", 'k', 2, 1);
  t.set(3, "FRUIT", 'e', 2, 4);
  t.set(4, "OTHER", 'u', 1, 0);
  const Dims7 n{2, 2, 1, 1, 1, 1, 1};
  const std::vector<float> a = counting(4);
  PUT7RE(u, "SHAR", a.data(), n, kOnes, n, true, true, 4, "c", true, 7, t.names, t.letters, t.sizes, t.elad,
         t.nelist, t.elist, "shared", 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::vector<float> b(4), work;
  SetOut o;
  read_labelled(u, "SHAR", b, n, kOnes, n, o, work);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(std::vector<int32_t>(o.owners, o.owners + 5), (std::vector<int32_t>{1, 1, 3, 4, 0}));
  EXPECT_EQ(std::vector<int32_t>(o.elpos, o.elpos + 4), (std::vector<int32_t>{1, 1, 3, 0}));
  EXPECT_EQ(o.elist(3).trimmed(), "pear");
}

TEST_F(RealRead, AMatrixIsReadStraightOrThroughTheWorkVector) {
  const int32_t u = new_file("matrix.har");
  const std::vector<float> m = counting(12);
  PUTRV(u, "MATR", m.data(), 12, 1, 3, 4, "a 3 x 4 matrix", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  struct Case {
    Dims7 d, s, n;
    bool work;  // through the work vector
  } cases[] = {
      {{3, 4, 1, 1, 1, 1, 1}, kOnes, {3, 4, 1, 1, 1, 1, 1}, false},
      {{3, 1, 4, 1, 1, 1, 1}, kOnes, {3, 1, 4, 1, 1, 1, 1}, true},
      {{3, 4, 2, 1, 1, 1, 1}, {1, 1, 2, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}, true},
      {{5, 6, 1, 1, 1, 1, 1}, {2, 3, 1, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}, false},
  };
  for (const auto& c : cases) {
    std::vector<float> a(static_cast<size_t>(realblock::volume(c.d)), -1.0f);
    std::vector<float> work(c.work ? 12 : 0, -2.0f);
    read_plain(u, "MATR", a, c.d, c.s, c.n, work);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    // Element (r, c) of the matrix is at the block's (r, c) in column-major order.
    std::vector<float> got;
    realblock::Box box;
    for (int k = 0; k < 7; ++k) box.hi[k] = c.n[k];
    realblock::runs(box, c.d, c.s, [&](int64_t off, int64_t len) { got.insert(got.end(), &a[off], &a[off] + len); });
    EXPECT_EQ(got, m);
    if (c.work) {
      EXPECT_EQ(work, m);
    }
  }
  // A work vector too small for a read that needs it.
  std::vector<float> a(12), small(11);
  read_plain(u, "MATR", a, {3, 1, 4, 1, 1, 1, 1}, kOnes, {3, 1, 4, 1, 1, 1, 1}, small);
  EXPECT_EQ(err.trimmed(), "E-DWORK too small");
  EXPECT_TRUE(printed("Must increase dimension of WORK array.")) << out;
}

TEST_F(RealRead, SizesThatDoNotMatchAreRefused) {
  const int32_t u = new_file("sizes.har");
  const std::vector<float> m = counting(12);
  PUTRV(u, "MATR", m.data(), 12, 1, 3, 4, "3 x 4", err);
  PUT7R(u, "FIVE", m.data(), {5, 1, 1, 1, 1, 1, 1}, kOnes, {5, 1, 1, 1, 1, 1, 1}, "five", 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  struct Case {
    const char* header;
    Dims7 n;
    const char* expected;
    const char* found;
  } cases[] = {
      {"MATR", {4, 3, 1, 1, 1, 1, 1}, "4x3", "3x4x1x1x1x1x1"},
      {"MATR", {12, 1, 1, 1, 1, 1, 1}, "12", "3x4x1x1x1x1x1"},
      {"FIVE", {0, 5, 1, 1, 1, 1, 1}, "0x5", "5x1x1x1x1x1x1"},
      {"FIVE", {1, 1, 1, 1, 1, 1, 1}, "1", "5x1x1x1x1x1x1"},
  };
  for (const auto& c : cases) {
    err.blank_out();
    out.clear();
    std::vector<float> a(64, -1.0f), work(64, -2.0f);
    const Dims7 d{4, 4, 4, 1, 1, 1, 1};
    read_plain(u, c.header, a, d, kOnes, c.n, work);
    EXPECT_EQ(err.trimmed(), "E-Unexpected amount of data") << c.expected;
    std::string flat = out;
    for (auto& ch : flat)
      if (ch == '\n') ch = ' ';
    EXPECT_NE(flat.find(std::string("Expecting data of size ") + c.expected + " but found data of size " + c.found),
              std::string::npos)
        << out;
    EXPECT_TRUE(printed(std::string(" Amount of data at header '") + c.header + "' is not as expected.")) << out;
    EXPECT_EQ(a, std::vector<float>(64, -1.0f));  // nothing stored
  }
  // KQCHMD alone: the message in its own words, the error string untouched.
  out.clear();
  err.blank_out();
  const int32_t found[2] = {3, 4};
  bool match = true, exact = true;
  KQCHMD({4, 3, 1, 1, 1, 1, 1}, 2, found, match, exact, err);
  EXPECT_FALSE(match);
  EXPECT_FALSE(exact);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(lines().at(1), "  Expecting data of size 4x3 but found data of size 3x4 on the file.");
  KQCHMD({3, 1, 4, 1, 1, 1, 1}, 2, found, match, exact, err);
  EXPECT_TRUE(match);
  EXPECT_FALSE(exact);
  KQCHMD({3, 4, 1, 1, 1, 1, 1}, 2, found, match, exact, err);
  EXPECT_TRUE(match && exact);
  // A negative size from a file matches nothing and is shown alone (it has
  // no text of sizes).
  out.clear();
  const int32_t negative[2] = {-4, 3};
  KQCHMD({4, 3, 1, 1, 1, 1, 1}, 2, negative, match, exact, err);
  EXPECT_FALSE(match);
  EXPECT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed(" Found data of the negative size -4 on the file.")) << out;
  EXPECT_FALSE(printed("A fatal error")) << out;
}

TEST_F(RealRead, OtherTypesAndShortSecondRecordsAreRefused) {
  const int32_t u = new_file("types.har");
  const int32_t iv[4] = {1, 2, 3, 4};
  PUTIV(u, "INTS", iv, 4, 1, 2, 2, "integers", err);
  CharArray s(4, {1});
  PUTCV(u, "CHRS", s, 1, 1, 1, 4, "strings", err);
  // An "RL" array whose second record has 5 dimensions, and one with a
  // negative size (a damaged file).
  for (const std::string& r : {std::string("FIV5"), recbytes::second("RL", "five", {1, 1, 1, 1, 1}),
                               std::string("NEG2"), recbytes::second("RL", "negative", {-2, 2, 1, 1, 1, 1, 1})})
    records::write(u, r.data(), static_cast<int64_t>(r.size()));
  ASSERT_TRUE(err.blank()) << err.trimmed();
  struct Case {
    const char* header;
    const char* code;
    const char* line;
  } cases[] = {
      {"INTS", "E-Unexpected data type and storage method", "Expected real data, found integer data\n   at header 'INTS'."},
      {"CHRS", "E-Unexpected data type and storage method", "Expected real data, found character data\n   at header 'CHRS'."},
      {"FIV5", "E-Not implemented", "The real array at header 'FIV5' has fewer than seven dimensions."},
      {"NEG2", "E-Damaged file", "the array at header 'NEG2' has the size -2 in dimension 1."},
      {"NONE", "E-HEADER NOT FOUND", "There is no header 'NONE' on the file."},
      {"NON", "E-UNEXPECTED HEADER LENGTH", "FGR7CE"},
  };
  for (const auto& c : cases) {
    err.blank_out();
    out.clear();
    std::vector<float> a(4), work;
    read_plain(u, c.header, a, {2, 2, 1, 1, 1, 1, 1}, kOnes, {2, 2, 1, 1, 1, 1, 1}, work);
    EXPECT_EQ(err.trimmed(), c.code) << c.header;
    EXPECT_TRUE(printed(c.line)) << out;
    EXPECT_FALSE(printed("A fatal error")) << out;  // the file's form, not the program
  }
  // A block that does not fit the caller's array.
  err.blank_out();
  const std::vector<float> m = counting(4);
  PUT7R(u, "FOUR", m.data(), {2, 2, 1, 1, 1, 1, 1}, kOnes, {2, 2, 1, 1, 1, 1, 1}, "four", 8000, false, err);
  std::vector<float> a(4), work;
  read_plain(u, "FOUR", a, {2, 2, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1, 1}, work);
  EXPECT_EQ(err.trimmed(), "E-INSUFFICIENT MEMORY TO READ DATA");
  EXPECT_TRUE(printed("Unable to read array with header 'FOUR'.")) << out;
  EXPECT_TRUE(printed(" because insufficient memory has been allocated to read this array.")) << out;
}

TEST_F(RealRead, TheValueReaderReportsABlockThatDoesNotFit) {
  const int32_t u = new_file("room.har");
  const std::vector<float> m = counting(6);
  WR7RM(u, "seq", "    ", 0, {3, 2, 1, 1, 1, 1, 1}, m.data(), kOnes, {3, 2, 1, 1, 1, 1, 1}, 8000, err);
  records::rewind(u);
  std::vector<float> a(4);
  Dims7 n = kOnes;
  RD7RM(u, "seq", "    ", 0, {2, 2, 1, 1, 1, 1, 1}, a.data(), kOnes, n, err);
  EXPECT_EQ(err.trimmed(), "E-Not enough room in array");
  EXPECT_EQ(n, (Dims7{3, 2, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(printed(" Start at positions:       1      1      1      1      1      1      1.")) << out;
  EXPECT_TRUE(printed(" Data size is:       3      2      1      1      1      1      1.")) << out;
  EXPECT_TRUE(printed(" Array size is:       2      2      1      1      1      1      1.")) << out;
  // The same into a work vector that is too small.
  err.blank_out();
  out.clear();
  records::rewind(u);
  RD7RB1(u, "    ", 5, a.data(), 1, n, err);
  EXPECT_EQ(err.trimmed(), "E-Not enough room in array");
  EXPECT_TRUE(printed(" Start at position 1.")) << out;
  EXPECT_TRUE(printed(" Array size is 5.")) << out;
  // Prefixes and access words.
  err.blank_out();
  RD7RM(u, "direct", "    ", 0, {2, 2, 1, 1, 1, 1, 1}, a.data(), kOnes, n, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected access type");
  err.blank_out();
  RD7RM(u, "seq", std::string(201, ' '), 0, {2, 2, 1, 1, 1, 1, 1}, a.data(), kOnes, n, err);
  EXPECT_EQ(err.trimmed(), "E-Blanks too long");
}

TEST_F(RealRead, TheDirectFormReadsFromTheRecordNumberGiven) {
  const int32_t u = unit();
  bool ok = false;
  OPDIR(u, "work.dir", "new", "unformatted", 0, 0, 200 - 5, ok, err);  // limit 200
  ASSERT_TRUE(ok);
  const Dims7 n{7, 60, 1, 1, 1, 1, 1};
  const std::vector<float> m = counting(420);
  WR7RM(u, "dir", " ", 5, n, m.data(), kOnes, n, 200, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  std::vector<float> a(420, -1.0f);
  Dims7 got = kOnes;
  const int32_t recno = 5;
  RD7RM(u, "dir", " ", recno, n, a.data(), kOnes, got, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(got, n);
  EXPECT_EQ(a, m);
  // A damaged chunk record is a read error with its record number.
  std::string rec(60, '\0');
  ASSERT_EQ(unitio::read_direct(u, 6, rec.data(), 60), 0);
  rec = put32(rec, 4, 0);  // a box that starts at position 0
  ASSERT_EQ(unitio::write_direct(u, 6, rec.data(), 60), 0);
  RD7RM(u, "dir", " ", recno, n, a.data(), kOnes, got, err);
  EXPECT_EQ(err.trimmed(), "E--READ ERROR");
  EXPECT_TRUE(printed(" Reading record number 6.")) << out;
}

TEST_F(RealRead, EmptyArraysReadBack) {
  const int32_t u = new_file("empty.har");
  const std::vector<float> none(1, 9.0f);
  const Dims7 shapes[] = {{8000, 0, 1, 1, 1, 1, 1}, {5, 0, 3, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1}};
  int i = 0;
  for (const auto& n : shapes) {
    const std::string h = "EMP" + std::to_string(++i);
    PUT7R(u, h, none.data(), n, kOnes, n, "empty", 8000, false, err);
  }
  PUTRV(u, "EMPM", none.data(), 1, 1, 0, 5, "empty matrix", err);
  PUTCV(u, "LAST", CharArray(4, {1}), 1, 1, 1, 4, "last", err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  i = 0;
  for (const auto& n : shapes) {
    const std::string h = "EMP" + std::to_string(++i);
    std::vector<float> a(1, 7.0f), work;
    read_plain(u, h.c_str(), a, n, kOnes, n, work);
    ASSERT_TRUE(err.blank()) << h << ": " << err.trimmed();
    EXPECT_EQ(a[0], 7.0f);
    // The file stands at the next header.
    Text<4> next;
    ASSERT_EQ(records::read(u, next.data(), 4), 0);
    EXPECT_EQ(next.str(), i < 3 ? "EMP" + std::to_string(i + 1) : "EMPM");
  }
  std::vector<float> a(1, 7.0f), work;
  read_plain(u, "EMPM", a, {0, 5, 1, 1, 1, 1, 1}, kOnes, {0, 5, 1, 1, 1, 1, 1}, work);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  Text<4> next;
  ASSERT_EQ(records::read(u, next.data(), 4), 0);
  EXPECT_EQ(next.str(), "LAST");
}

TEST_F(RealRead, DamagedValueRecordsAreReadErrors) {
  const int32_t u = new_file("damaged.har");
  const Dims7 n{4, 3, 1, 1, 1, 1, 1};
  const std::vector<float> m = counting(12);
  PUT7R(u, "DAMG", m.data(), n, kOnes, n, "d", 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto good = records_of(u);  // header, second, dimension, box, values
  ASSERT_EQ(good.size(), 5u);
  struct Case {
    size_t record;
    std::string data;
    const char* code;
  } cases[] = {
      {2, put32(good[2], 8, 6), "E-Unexpected value of DIM"},
      {2, put32(good[2], 8, 9), "E-DIM out of range"},
      {2, put32(good[2], 12, -4), "E--READ ERROR"},         // a negative size
      {2, put32(good[2], 4, 0), "E--READ ERROR"},           // no count of records
      {2, put32(good[2], 4, 5), "E-NREC not as expected"},  // more records than there are
      {2, put32(good[2], 4, 1), "E--READ ERROR"},           // no chunk for values that exist
      {3, put32(good[3], 12, 5), "E--READ ERROR"},          // a box beyond the block
      {3, put32(good[3], 8, 0), "E--READ ERROR"},           // a box before it
      {3, put32(good[3], 12, 2), "E--READ ERROR"},          // a box that leaves values out
      {3, "xx" + good[3].substr(2), "E-Expected blanks not found"},
      {4, good[4].substr(0, 20), "E--READ ERROR"},          // fewer values than the box
      {4, good[4] + "abcd", "E--READ ERROR"},               // more values than the box
      {4, put32(good[4], 4, 3), "E-NREC not as expected"},
      {3, good[3].substr(0, 30), "E--READ ERROR"},          // a box record cut short
  };
  for (const auto& c : cases) {
    std::vector<std::string> recs = good;
    recs[c.record] = c.data;
    rewrite(u, recs);
    err.blank_out();
    std::vector<float> a(12, -1.0f), work;
    out.clear();
    read_plain(u, "DAMG", a, n, kOnes, n, work);
    EXPECT_EQ(err.trimmed(), c.code) << c.record << " " << recbytes::as_i32(c.data, 4);
    // A damaged file, not a fault of the program.
    EXPECT_FALSE(printed("A fatal error")) << out;
  }
  // The file cut inside its values record (a killed run's updated data):
  // the end of the file, and the file named as cut short.
  rewrite(u, good);
  std::filesystem::resize_file(dir + "/damaged.har", std::filesystem::file_size(dir + "/damaged.har") - 6);
  err.blank_out();
  out.clear();
  {
    std::vector<float> a(12, -1.0f), work;
    read_plain(u, "DAMG", a, n, kOnes, n, work);
  }
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("This file ends inside a record (cut short or damaged):")) << out;
  EXPECT_TRUE(printed("damaged.har")) << out;
  // The file cut between the array's records (after its header, its second
  // record, its dimensions or its box): cut short as well, and named so.
  for (size_t keep = 1; keep < good.size(); ++keep) {
    SCOPED_TRACE(keep);
    rewrite(u, std::vector<std::string>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep)));
    err.blank_out();
    out.clear();
    std::vector<float> a(12, -1.0f), work;
    read_plain(u, "DAMG", a, n, kOnes, n, work);
    EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
    EXPECT_TRUE(printed("This file ends before a record it must hold (cut short or damaged):")) << out;
    EXPECT_TRUE(printed("damaged.har")) << out;
  }
  // A value reader with fewer than seven sizes stops with an error.
  std::vector<std::string> recs = good;
  recs[2] = "    " + i32(3) + i32(2) + i32(4) + i32(3);
  rewrite(u, recs);
  records::skip(u);
  records::skip(u);
  err.blank_out();
  out.clear();
  std::vector<float> work(12);
  Dims7 got = kOnes;
  RD7RB1(u, "    ", 12, work.data(), 1, got, err);
  EXPECT_EQ(err.trimmed(), "E-Not implemented");
  EXPECT_TRUE(printed(" Not yet implemented.")) << out;
}

// A box of a block on the file's scale from its first and last positions,
// dimension by dimension (the dimensions not given 1 ... 1).
realblock::Box box_of(std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
  realblock::Box b;
  int k = 0;
  for (const auto& [lo, hi] : ranges) {
    b.lo[k] = lo;
    b.hi[k++] = hi;
  }
  return b;
}

// The values of a box of a block of sizes n whose value at position p
// (column-major, from 0) is p + 1, as a chunk carries them.
std::string box_values(const realblock::Box& b, const Dims7& n) {
  std::string v;
  if (realblock::volume(b) == 0) return v;
  realblock::runs(b, n, kOnes, [&](int64_t off, int64_t len) {
    for (int64_t i = 0; i < len; ++i) v += recbytes::f32(static_cast<float>(off + i + 1));
  });
  return v;
}

std::string box_ints(const realblock::Box& b) {
  std::string s;
  for (int k = 0; k < 7; ++k) s += i32(b.lo[k]) + i32(b.hi[k]);
  return s;
}

TEST_F(RealRead, TheChunksMustCoverTheBlockExactlyOnce) {
  const int32_t u = new_file("boxes.har");
  const int32_t w = unit();
  bool ok = false;
  OPDIR(w, "boxes.dir", "new", "unformatted", 0, 0, 195, ok, err);
  ASSERT_TRUE(ok);
  const size_t recl = static_cast<size_t>(unitio::record_length(w));
  struct Case {
    const char* name;
    Dims7 n;
    std::vector<realblock::Box> boxes;
    const char* fault;  // what the refusal says after "The boxes of ...", or nullptr: read right
  } cases[] = {
      {"one box", {2, 3, 1, 1, 1, 1, 1}, {box_of({{1, 2}, {1, 3}})}, nullptr},
      {"columns in order", {2, 3, 1, 1, 1, 1, 1}, {box_of({{1, 2}, {1, 1}}), box_of({{1, 2}, {2, 3}})}, nullptr},
      {"rows", {2, 3, 1, 1, 1, 1, 1}, {box_of({{1, 1}, {1, 3}}), box_of({{2, 2}, {1, 3}})}, nullptr},
      {"out of order",
       {2, 3, 1, 1, 1, 1, 1},
       {box_of({{1, 2}, {3, 3}}), box_of({{2, 2}, {1, 2}}), box_of({{1, 1}, {1, 2}})},
       nullptr},
      {"three dimensions, an empty box among them",
       {2, 2, 2, 1, 1, 1, 1},
       {box_of({{1, 2}, {1, 2}, {2, 2}}), box_of({{1, 2}, {2, 1}, {1, 1}}), box_of({{1, 2}, {1, 2}, {1, 1}})},
       nullptr},
      // The count of values is that of the block, so only the boxes tell.
      {"the same box twice", {2, 1, 1, 1, 1, 1, 1}, {box_of({{1, 1}}), box_of({{1, 1}})},
       "overlap: a value of it is in two of them."},
      {"a row over a column",
       {2, 3, 1, 1, 1, 1, 1},
       {box_of({{1, 2}, {1, 2}}), box_of({{1, 1}, {2, 3}})},
       "overlap: a value of it is in two of them."},
      {"a later dimension",
       {2, 2, 2, 1, 1, 1, 1},
       {box_of({{1, 2}, {1, 2}, {1, 1}}), box_of({{1, 2}, {2, 2}, {1, 2}}), box_of({{1, 2}, {1, 1}, {2, 2}})},
       "overlap: a value of it is in two of them."},
      {"a column left out", {2, 3, 1, 1, 1, 1, 1}, {box_of({{1, 2}, {1, 2}})}, "leave 2 of its 6 values out."},
      {"a value left out", {2, 3, 1, 1, 1, 1, 1}, {box_of({{1, 2}, {1, 2}}), box_of({{2, 2}, {3, 3}})},
       "leave 1 of its 6 values out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t want = realblock::volume(c.n);
    const int32_t nrec = 1 + 2 * static_cast<int32_t>(c.boxes.size());
    std::vector<std::string> recs = {"BOXS", recbytes::second("RL", "boxes", {c.n.begin(), c.n.end()})};
    std::string dims = "    " + i32(nrec) + i32(7);
    for (int32_t x : c.n) dims += i32(x);
    recs.push_back(dims);
    int32_t tocome = nrec - 1;
    for (const auto& b : c.boxes) {
      recs.push_back("    " + i32(tocome--) + box_ints(b));
      recs.push_back("    " + i32(tocome--) + box_values(b, c.n));
    }
    recs.push_back("NEXT");
    rewrite(u, recs);
    // Straight into the block, and through the work vector (sizes that
    // match without agreeing exactly).
    Dims7 loose = kOnes;
    loose[0] = c.n[0];
    for (int k = 1; k < 6; ++k) loose[k + 1] = c.n[k];
    for (const Dims7& expected : {c.n, loose}) {
      err.blank_out();
      out.clear();
      std::vector<float> a(static_cast<size_t>(want), -1.0f), work(static_cast<size_t>(want), -2.0f);
      read_plain(u, "BOXS", a, expected, kOnes, expected, work);
      if (!c.fault) {
        ASSERT_TRUE(err.blank()) << err.trimmed() << out;
        for (int64_t p = 0; p < want; ++p) {
          EXPECT_EQ(a[static_cast<size_t>(p)], static_cast<float>(p + 1)) << p;
        }
        Text<4> next;
        ASSERT_EQ(records::read(u, next.data(), 4), 0);
        EXPECT_EQ(next.str(), "NEXT");
        continue;
      }
      EXPECT_EQ(err.trimmed(), "E--READ ERROR");
      EXPECT_TRUE(printed_unbroken(std::string("The boxes of the real array at header 'BOXS' ") + c.fault)) << out;
      EXPECT_TRUE(printed_unbroken("damaged record (its length or contents are not as written): 'boxes.har'"))
          << out;
      EXPECT_FALSE(printed("A fatal error")) << out;
    }
    // The direct form of a work file: the same chunks in records 3 on.
    std::string head = i32(1 + static_cast<int32_t>(c.boxes.size())) + i32(7);
    for (int32_t x : c.n) head += i32(x);
    head.resize(recl, '\0');
    ASSERT_EQ(unitio::write_direct(w, 2, head.data(), recl), 0);
    int32_t rec = 3;
    tocome = static_cast<int32_t>(c.boxes.size());
    for (const auto& b : c.boxes) {
      std::string chunk = i32(tocome--) + box_ints(b) + box_values(b, c.n);
      chunk.resize(recl, '\0');
      ASSERT_EQ(unitio::write_direct(w, rec++, chunk.data(), recl), 0);
    }
    err.blank_out();
    out.clear();
    std::vector<float> a(static_cast<size_t>(want), -1.0f);
    Dims7 got = kOnes;
    RD7RM(w, "dir", " ", 2, c.n, a.data(), kOnes, got, err);
    if (!c.fault) {
      ASSERT_TRUE(err.blank()) << err.trimmed() << out;
      for (int64_t p = 0; p < want; ++p) {
        EXPECT_EQ(a[static_cast<size_t>(p)], static_cast<float>(p + 1)) << p;
      }
    } else {
      EXPECT_EQ(err.trimmed(), "E--READ ERROR");
      EXPECT_TRUE(printed_unbroken(std::string("The boxes of a real array on the file ") + c.fault)) << out;
      EXPECT_TRUE(printed(" Reading record number ")) << out;
    }
  }
}

TEST_F(RealRead, TheSetInformationIsCheckedBeforeItIsStored) {
  const int32_t u = new_file("sets.har");
  WriterSets t;
  t.elements({"agri", "manu", "serv", "north", "south"});
  t.set(1, "IND", 'k', 3, 1);
  t.set(2, "REG", 'k', 2, 4);
  const Dims7 n{3, 2, 1, 1, 1, 1, 1};
  const std::vector<float> a = counting(6);
  PUT7RE(u, "SETS", a.data(), n, kOnes, n, true, true, 2, "c", true, 7, t.names, t.letters, t.sizes, t.elad,
         t.nelist, t.elist, "sets", 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  const auto good = records_of(u);
  struct Case {
    std::string setrec;
    const char* code;
  } cases[] = {
      {put32(good[2], 12, 8), "E-Damaged file"},
      {put32(good[2], 12, -1), "E-Damaged file"},
      {put32(good[2], 66, 9), "E-Damaged file"},
      {good[2].substr(0, 40), "E--READ ERROR"},
      {good[2].substr(0, 56) + "kq" + good[2].substr(58), "E-Damaged file"},
      {put32(good[2], 4, 3), "E--TYPE: 1  POSITION: 160"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> recs = good;
    recs[2] = c.setrec;
    rewrite(u, recs);
    err.blank_out();
    std::vector<float> b(6), work;
    SetOut o;
    read_labelled(u, "SETS", b, n, kOnes, n, o, work);
    EXPECT_EQ(err.trimmed(), c.code);
  }
  // An element list too small for the names.
  rewrite(u, good);
  err.blank_out();
  std::vector<float> b(6);
  SetOut o;
  Text<70> name;
  FGR7CE(u, "SETS", b.data(), n, kOnes, n, false, name, true, o.complete, o.acdim, o.coef, o.elnames, 7, o.names,
         o.owners, o.letters, o.sizes, o.elpos, 4, "MMEL", o.elist, 0, nullptr, 1, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMEL'.)")) << out;
  // A set table smaller than 7 cannot be read into.
  err.blank_out();
  FGR7CE(u, "SETS", b.data(), n, kOnes, n, false, name, true, o.complete, o.acdim, o.coef, o.elnames, 6, o.names,
         o.owners, o.letters, o.sizes, o.elpos, 20, "MMEL", o.elist, 0, nullptr, 1, err);
  EXPECT_EQ(err.trimmed(), "E-DDSET problem");
}

}  // namespace
}  // namespace qm::filestest
