// Check-on-read of the instance's data base: every array of the tiny case
// read against the model's own tables, and the mismatches of one header
// read for another coefficient at each level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/check_on_read.hpp"
#include "data_files.hpp"
#include "data_fixture.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_real_write.hpp"
#include "files/open_sequential.hpp"
#include "model/catalogue.hpp"
#include "runctl/line_output.hpp"
#include "synthetic_data.hpp"

namespace qm::datatest {
namespace {

// Writes the generated tiny data base to disk, builds the model's set tables from the same
// generated sets, and reads arrays back with check-on-read switched to various levels. SetUp
// leaves the data file open on unit u, and read() takes whatever file u is connected to, so a test
// can point it at another file by reassigning u. Tests then compare values with the generated
// numbers and look at err, the printed output and the warning count.
class InstanceCheckOnReadTest : public DataFilesTest {
protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    instance::CaseDef c;
    ASSERT_TRUE(instance::preset_case("tiny", c));
    ASSERT_EQ(instance::generate(c, db), "");
    instance::write_data_base(db, dir, err);
    ASSERT_FALSE(isfatal(err)) << err.trimmed();
    // The model's set tables from the generated sets.
    const int32_t nsets = static_cast<int32_t>(catalogue::sets().size());
    int32_t total = 0;
    // db.size and db.names are indexed from 1 by set number, whereas catalogue::sets() counts from
    // 0, hence the s - 1 further down.
    for (int32_t s = 1; s <= nsets; ++s) total += db.size[static_cast<size_t>(s)];
    STNM.allocate(12, {Dim(nsets)});
    STELST.allocate(1, {Dim(nsets)});
    SSZ.allocate({Dim(nsets)});
    ELAD.allocate({Dim(nsets)});
    STEL.allocate(12, {Dim(total)});
    int32_t at = 1;
    for (int32_t s = 1; s <= nsets; ++s) {
      STNM(s).assign(catalogue::sets()[static_cast<size_t>(s - 1)].name);
      STELST(s).assign("k");
      SSZ(s) = db.size[static_cast<size_t>(s)];
      // Records the set's first place in STEL before its names are appended: sizes 2 and 3 would
      // give starts 1 and 3. The number of names must agree with db.size, since STEL was allocated
      // from the sum of the sizes.
      ELAD(s) = at;
      for (const std::string& e : db.names[static_cast<size_t>(s)]) STEL(at++).assign(e);
    }
    bool ok = false;
    u = unit();
    OPFLPN(u, instance::data_file_name("tiny"), "old", "header", ok, err);
    ASSERT_TRUE(ok);
    out.clear();
  }

  // Reads header `header` for coefficient `coef` with the code.
  void read(int32_t coef, const std::string& header, const char* code) {
    // Coefficient numbers start at 1, the catalogue vector at 0.
    const auto& co = catalogue::coefficients()[static_cast<size_t>(coef - 1)];
    // Dimensions beyond the coefficient's own sets stay 1, so the seven-dimensional read still
    // covers exactly count values.
    Dims7 d{1, 1, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1}, n{1, 1, 1, 1, 1, 1, 1};
    int64_t count = 1;
    for (size_t a = 0; a < co.sets.size(); ++a) {
      n[a] = d[a] = SSZ(co.sets[a]);
      count *= n[a];
    }
    // The filler of -1 keeps results of an earlier read from passing for this one when values is
    // compared afterwards.
    values.assign(static_cast<size_t>(count), -1.0f);
    // Zero means that the argument is a whole set and not a single expected element.
    std::vector<int32_t> elements(co.sets.size(), 0);
    ExpectedCoefficient ex{co.name, static_cast<int32_t>(co.sets.size()), co.sets.data(), elements.data()};
    ModelSetTables t{static_cast<int32_t>(SSZ.size()), STNM, SSZ, STELST, ELAD, STEL};
    CharArray elist(12, {Dim(200)});
    Text<70> longname;
    float work[1];
    // Clears the error left by an earlier read, so err afterwards tells about this call alone.
    err.blank_out();
    ZVGR7C(u, header, values.data(), d, s, n, false, longname, 1, work, 1, code, ex, t, 200, elist, err);
  }
  int32_t warnings() {
    int32_t w = 0;
    KQWRN("hm", w);
    return w;
  }

  instance::DataBase db;
  CharArray STNM, STELST, STEL;
  Array<int32_t> SSZ, ELAD;
  std::vector<float> values;
  int32_t u = 0;
};

TEST_F(InstanceCheckOnReadTest, EveryArrayOfTheTinyCasePassesExactChecks) {
  for (int32_t c : catalogue::data_coefficients()) {
    // The first three letters set the level for sets, elements and coefficient name (f fatal, w
    // warning, n no check); the fourth, y, asks for exact mode, where one-element sets are not
    // dropped from the comparison.
    read(c, catalogue::data_header(c), "fffy");
    EXPECT_TRUE(err.blank()) << c << " " << err.trimmed();
    EXPECT_EQ(values, db.values[static_cast<size_t>(c)]) << c;
  }
  EXPECT_FALSE(printed("mismatch")) << out;
}

TEST_F(InstanceCheckOnReadTest, ArrayOfAnotherCoefficientAtEachLevel) {
  // Indices 3 and 4 are coefficients 4 and 5. Their sets must be equal, otherwise a set mismatch
  // would be reported before the name is compared.
  ASSERT_EQ(catalogue::coefficients()[3].sets, catalogue::coefficients()[4].sets);
  const std::string d4 = catalogue::data_header(4);
  read(5, d4, "fffn");
  EXPECT_TRUE(shows("\n%% Coefficient name on file is 'VDFA' but expected 'VIFA'.")) << out;
  EXPECT_TRUE(shows("(Coefficient information mismatch reading from header '" + d4 + "')")) << out;
  EXPECT_TRUE(shows(" To turn off check-on-read, see KQD-3 section 4.4.")) << out;
  EXPECT_EQ(err.trimmed(), "E:Check-on-read fatal error");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVGR7C)"));
  EXPECT_EQ(values, db.values[4]);  // read in full all the same

  // Sets the warning count to zero, so that the 1 expected below comes from the next read.
  KQWRN("st", 0);
  out.clear();
  read(5, d4, "wwwn");
  EXPECT_EQ(err.trimmed(), "W-Check-on-read warning (see KQD-3, section 4.4)");
  EXPECT_TRUE(shows("(%%WARNING. Coefficient info mismatch reading from header '" + d4 + "')")) << out;
  EXPECT_FALSE(printed("Coefficient name on file"));
  EXPECT_EQ(warnings(), 1);

  out.clear();
  read(5, d4, "nnnn");
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(printed("mismatch"));
  // Still 1 from the read before: read() does not reset the count, and the unchecked read added
  // nothing.
  EXPECT_EQ(warnings(), 1);
}

// An array whose set-information record lists its sets without their
// element names (a valid record, that this program's writers do not make):
// read at every checking level, only its coefficient name is compared.
TEST_F(InstanceCheckOnReadTest, AnArrayLabelledWithoutElementNamesIsRead) {
  const auto& co = catalogue::coefficients()[4];
  const int32_t nd = static_cast<int32_t>(co.sets.size());
  ASSERT_GE(nd, 2);
  CharArray setnames(12, {Dim(7)}), letters(1, {Dim(7)}), none(12, {Dim(1)});
  // The element positions stay zero because no names are stored with this array.
  int32_t sizes[7] = {}, elad[7] = {};
  Dims7 n{1, 1, 1, 1, 1, 1, 1};
  for (int32_t a = 1; a <= nd; ++a) {
    setnames(a).assign(STNM(co.sets[static_cast<size_t>(a - 1)]));
    letters(a).assign("k");
    n[a - 1] = sizes[a - 1] = SSZ(co.sets[static_cast<size_t>(a - 1)]);
  }
  const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
  // The first name matches coefficient 5, the second does not, so the same unnamed record is tried
  // with a right and a wrong label.
  for (const char* coefname : {"VIFA", "VDFA"}) {
    const std::string file = dir + "/unnamed-" + coefname + ".har";
    int32_t w = unit();
    bool ok = false;
    OPFLPN(w, file, "new", "header", ok, err);
    ASSERT_TRUE(ok) << err.trimmed();
    PUT7RE(w, "UNNM", db.values[5].data(), n, ones, n, true, true, nd, coefname, false, 7, setnames, letters, sizes,
           elad, 1, none, "no element names", 8000, false, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    CLNWHF(w, "keep", err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    // Points the fixture's unit at the file just written, which had to be closed before it could
    // be reopened as old.
    u = unit();
    OPFLPN(u, file, "old", "header", ok, err);
    ASSERT_TRUE(ok) << err.trimmed();
    // In wfnn the name level is n, so even the wrong name passes there; its fatal element level
    // shows that missing element names raise no error.
    for (const char* code : {"wfnn", "fffy", "fffn"}) {
      out.clear();
      read(5, "UNNM", code);
      if (std::string(coefname) == "VDFA" && code[2] == 'f') {
        EXPECT_EQ(err.trimmed(), "E:Check-on-read fatal error") << code;
        EXPECT_TRUE(shows("\n%% Coefficient name on file is 'VDFA' but expected 'VIFA'.")) << out;
      } else {
        EXPECT_TRUE(err.blank()) << coefname << " " << code << " " << err.trimmed() << out;
      }
      // Holds for the fatal cases too: the mismatch is reported, yet the values arrive in full.
      EXPECT_EQ(values, db.values[5]) << coefname << " " << code;
    }
  }
}

// Reads through ZVGTRV into a plain work vector instead of ZVGR7C, with the expectation fixed to
// coefficient 5. Header 5 must therefore pass and header 4 must fail on its name.
TEST_F(InstanceCheckOnReadTest, WorkVectorReadsAreCheckedAlike) {
  const auto& co = catalogue::coefficients()[4];
  std::vector<int32_t> elements(co.sets.size(), 0);
  ExpectedCoefficient ex{co.name, static_cast<int32_t>(co.sets.size()), co.sets.data(), elements.data()};
  ModelSetTables t{static_cast<int32_t>(SSZ.size()), STNM, SSZ, STELST, ELAD, STEL};
  CharArray elist(12, {Dim(200)});
  Text<70> longname;
  std::vector<float> work(400, 0.0f);
  int32_t sizes[7] = {};
  for (int32_t c : {5, 4}) {
    err.blank_out();
    out.clear();
    ZVGTRV(u, catalogue::data_header(c), work.data(), 400, "MMWORK", 1, sizes, 7, longname, false,
           "fffy", ex, t, 200, elist, err);
    if (c == 5) {
      EXPECT_TRUE(err.blank()) << err.trimmed();
      const auto& want = db.values[5];
      // The work vector has 400 places, more than the array needs, so just the leading want.size()
      // values are compared.
      EXPECT_EQ(std::vector<float>(work.begin(), work.begin() + static_cast<int64_t>(want.size())), want);
    } else {
      EXPECT_EQ(err.trimmed(), "E:Check-on-read fatal error");
      EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZVGTRV)"));
    }
  }
}

}  // namespace
}  // namespace qm::datatest
