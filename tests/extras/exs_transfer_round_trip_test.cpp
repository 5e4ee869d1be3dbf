// The "tr" actions of extra TRANSFER statements carried out by the run's
// header transfer: the main program's loop reads each action header and
// hands the transfer record to ZVTRHD.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extras/code_stage.hpp"
#include "files/creation_info.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "model/shared_tables.hpp"
#include "update/header_transfer_statement.hpp"
#include "update/update_fixture.hpp"

namespace qm::extrastest {
namespace {

using updatetest::in;
using updatetest::io;

// Writes "tr" actions with ZPCDTR and has ZVTRHD carry them out on real header files. SetUp builds
// two files, the updated version of the first and the tables that describe them; a test then fills
// the transfer tables, writes the actions and a closing "dn", and calls carry_out. The loop there
// reads action headers while ZVTRHD reads the record after each, so both share one position in the
// EXS file. Results are judged by listing the headers of the files afterwards.
class ExsTransferRoundTrip : public updatetest::UpdateTest {
protected:
  CharArray afn{512, {2, 9}}, afs{1, {2, 9}}, flname{12, {2}}, flfm{1, {2}}, fltyp{3, {2}};
  CharArray rdhd{4, {1}}, sthd{4, {1}}, wrhd{4, {1}}, trhd{4, {1}};
  std::vector<int32_t> rdfl{1}, stfl{0}, wrfl{0}, trfr{0}, trto{0}, nupd{0, 0};
  TransferFiles fl;
  TransferStatements st;
  DataUnits du;
  int32_t exsun = 0;

  void SetUp() override {
    UpdateTest::SetUp();
    reset_shared_tables();
    // File 1 "BASE" (old, with its updated version), file 2 "REPORT" (new).
    afn(1, 1).assign("base.har");
    // The second subscript picks the version: 1 is the file itself, 2 its updated version.
    afn(1, 2).assign("base.upd");
    afn(2, 1).assign("report.har");
    flname(1).assign("BASE");
    flname(2).assign("REPORT");
    for (int32_t i = 1; i <= 2; ++i) flfm(i).assign("h");
    fltyp(1).assign("old");
    fltyp(2).assign("new");
    ha_file("base.har", {"MP04", "READ", "KEEP"});
    ha_file("base.upd", {"UPD1"});
    ha_file("report.har", {"XCMP"});
    fl.MMNFL = 2;
    // fl and st point at the fixture's arrays, which must therefore live as long as the test.
    fl.AFN = &afn;
    fl.AFS = &afs;
    fl.FLNAME = &flname;
    fl.FLFM = &flfm;
    fl.FLTYP = &fltyp;
    rdhd(1).assign("READ");  // the model reads "READ" from BASE
    st.NRD = 1;
    st.RDHD = &rdhd;
    st.RDFL = in(rdfl);
    st.STHD = &sthd;
    st.STFL = in(stfl);
    st.WRHD = &wrhd;
    st.WRFL = in(wrfl);
    st.TRHD = &trhd;
    st.TRFR = in(trfr);
    st.TRTO = in(trto);
    KQUNIT("new", du.RDUN, err);
    KQUNIT("new", du.WRUN, err);
    exsun = unit();
    ASSERT_EQ(records::open(exsun, "model.exs", unitio::Access::create), 0);
    // Must follow reset_shared_tables and precede the filling of transfer entries 1 and 2.
    ALLTR(2, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
  }
  void TearDown() override {
    reset_shared_tables();
    UpdateTest::TearDown();
  }
  void ha_file(const std::string& name, std::vector<std::string> heads) {
    const int32_t u = new_file(name);
    // The creation records come first, which is why XXCR and XXCD head the list read back from
    // report.har.
    WRCREF(u, "<qm4471 test>", "header", err);
    int32_t v = 7;
    for (const auto& h : heads) PUTIM(u, h, &v, 1, 1, 1, 1, "an array " + h, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    unitio::close(u);
  }
  std::vector<std::string> headers_of(const std::string& name) {
    // The transfer may leave its output unit connected; it is closed before the same file is
    // opened for listing.
    if (unitio::connected(du.WRUN)) unitio::close(du.WRUN);
    const int32_t u = unit();
    bool ok = false;
    OPFLPN(u, name, "old", "header", ok, err);
    CharArray h(4, {20});
    int32_t n = 0;
    LSTHD2(u, false, 20, "H", h, n, err);
    unitio::close(u);
    std::vector<std::string> v;
    for (int32_t i = 1; i <= n; ++i) v.push_back(h(i).str());
    return v;
  }
  // The main program's loop over the actions up to "dn".
  void carry_out() {
    // Writing left the file at its end.
    ASSERT_EQ(records::rewind(exsun), 0);
    for (;;) {
      // An action header is four blanks and a two-letter code.
      char head[6];
      ASSERT_EQ(records::read(exsun, head, 6), 0);
      const std::string code(head + 4, 2);
      if (code == "dn") break;
      ASSERT_EQ(code, "tr");
      // Takes the transfer record that follows the header, so the next read meets a header again.
      ZVTRHD("jv", exsun, true, true, true, true, false, du, fl, io(nupd), st, err);
      ASSERT_TRUE(err.blank()) << err.trimmed() << out;
    }
  }
};

TEST_F(ExsTransferRoundTrip, NamedHeaderToANewFileAndUnreadToTheUpdatedFile) {
  JVINC5::TRHD(1).assign("MP04");
  JVINC5::TRFLN1(1) = 1;
  JVINC5::TRFLN2(1) = 2;
  // " % r" stands for the unread headers, and a target of -1 for the updated version of the source
  // file.
  JVINC5::TRHD(2).assign(" % r");
  JVINC5::TRFLN1(2) = 1;
  JVINC5::TRFLN2(2) = -1;
  ZPCDTR(exsun, 1, err);
  ZPCDTR(exsun, 2, err);
  // Ends the loop in carry_out; without it the next header read would fail at the end of the file.
  ASSERT_EQ(records::write(exsun, "    dn", 6), 0);
  carry_out();
  EXPECT_TRUE(printed(R"(Transferring "MP04" from file 'BASE' to file 'REPORT')")) << out;
  EXPECT_TRUE(printed("Transferring unread from file 'BASE' to updated file")) << out;
  // MP04 is added behind XCMP, so what the target held is kept.
  EXPECT_EQ(headers_of("report.har"), (std::vector<std::string>{"XXCR", "XXCD", "XCMP", "MP04"}));
  const std::vector<std::string> upd = headers_of("base.upd");
  EXPECT_NE(std::find(upd.begin(), upd.end(), "KEEP"), upd.end());
  EXPECT_EQ(std::find(upd.begin(), upd.end(), "READ"), upd.end()) << "read by the model";
}

}  // namespace
}  // namespace qm::extrastest
