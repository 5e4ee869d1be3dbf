// ZVTRHD: transfer actions of the extra statements, to the updated version
// of an old file and to a new file.
#include "files/creation_info.hpp"
#include "files/ha_header_list.hpp"
#include "files/ha_headers.hpp"
#include "files/ha_matrices.hpp"
#include "files/open_sequential.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "update/header_transfer_statement.hpp"
#include "update_fixture.hpp"

namespace qm::updatetest {
namespace {

// Checks ZVTRHD by the headers it leaves in the target files. The fixture makes three small Header
// Array files, describes them in the tables of fl and the model's read, set, write and transfer
// statements in st, and opens an empty action file. A test writes action records, rewinds that
// file and calls ZVTRHD, mostly through run, which takes the next record; headers_of then lists
// what a target holds. The views in fl and st refer to the fixture's own arrays and vectors, so
// these must keep their storage after SetUp.
class Transfer : public UpdateTest {
protected:
  CharArray afn{512, {3, 9}}, afs{1, {3, 9}}, flname{12, {3}}, flfm{1, {3}}, fltyp{3, {3}};
  CharArray rdhd{4, {2}}, sthd{4, {1}}, wrhd{4, {1}}, trhd{4, {1}};
  std::vector<int32_t> rdfl{1, 1}, stfl{1}, wrfl{2}, trfr{1}, trto{-1}, nupd{0, 0, 0};
  TransferFiles fl;
  TransferStatements st;
  DataUnits du;
  int32_t act = 0;

  void SetUp() override {
    UpdateTest::SetUp();
    // File 1 "BASE" (old, with its updated version), file 2 "FRESH" (new).
    afn(1, 1).assign("base.har");
    // The second index is 1 for the file itself and 2 for its updated version. Statements and
    // actions name the updated version by the negative file number, so -1 in trto means base.upd.
    afn(1, 2).assign("base.upd");
    afn(2, 1).assign("new.har");
    flname(1).assign("BASE");
    flname(2).assign("FRESH");
    flname(3).assign("OTHER");
    for (int32_t i = 1; i <= 3; ++i) flfm(i).assign("h");
    fltyp(1).assign("old");
    fltyp(2).assign("new");
    // File 3 exists in the tables alone; being old, it serves as a target that BadActionRecords
    // expects to be refused.
    fltyp(3).assign("old");
    ha_file("base.har", {"ABCD", "SETA", "TRAN", "KEEP", "MORE"});
    ha_file("base.upd", {"UPD1"});
    ha_file("new.har", {"NEW1"});
    fl.MMNFL = 3;
    fl.AFN = &afn;
    fl.AFS = &afs;
    fl.FLNAME = &flname;
    fl.FLFM = &flfm;
    fl.FLTYP = &fltyp;
    // The model reads "abcd" (another case) and "NONE" from BASE, set
    // elements from "SETA", writes "MORE" to FRESH and transfers "TRAN" to
    // the updated BASE.
    rdhd(1).assign("abcd");
    rdhd(2).assign("NONE");
    sthd(1).assign("SETA");
    wrhd(1).assign("MORE");
    trhd(1).assign("TRAN");
    st.NRD = 2;
    st.RDHD = &rdhd;
    st.RDFL = in(rdfl);
    st.NST = 1;
    st.STHD = &sthd;
    st.STFL = in(stfl);
    st.NWR = 1;
    st.WRHD = &wrhd;
    st.WRFL = in(wrfl);
    st.NTR = 1;
    st.TRHD = &trhd;
    st.TRFR = in(trfr);
    st.TRTO = in(trto);
    KQUNIT("new", du.RDUN, err);
    KQUNIT("new", du.WRUN, err);
    act = unit();
    ASSERT_EQ(records::open(act, "actions.bin", unitio::Access::create), 0);
  }
  void ha_file(const std::string& name, std::vector<std::string> heads) {
    const int32_t u = new_file(name);
    WRCREF(u, "<qm4471 test>", "header", err);
    int32_t v = 7;
    for (const auto& h : heads) PUTIM(u, h, &v, 1, 1, 1, 1, "an array " + h, err);
    ASSERT_TRUE(err.blank()) << err.trimmed();
    unitio::close(u);
  }
  // Writes one 16-byte record: four blanks, the header name or a code such as " % r", the source
  // file number and the target file number.
  void action(const char* head, int32_t fln1, int32_t fln2) {
    Text<4> h(head);
    records::write(act, {{"    ", 4}, {h.data(), 4}, {&fln1, 4}, {&fln2, 4}});
  }
  void run(bool first = true) {
    ZVTRHD("jv", act, true, true, first, true, false, du, fl, io(nupd), st, err);
  }
  std::vector<std::string> headers_of(const std::string& name) {
    // The target may still be connected to the write unit, so that unit is closed before the file
    // is opened again by name.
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
};

TEST_F(Transfer, UnreadHeadersGoToTheUpdatedFile) {
  // Of BASE's five headers, "abcd" accounts for ABCD despite its case, SETA is read for set
  // elements and TRAN has its own transfer statement. KEEP and MORE remain, hence the count of 2
  // in nupd.
  action(" % r", 1, -1);
  records::rewind(act);
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed("Transferring unread from file 'BASE' to updated file"));
  EXPECT_EQ(headers_of("base.upd"), (std::vector<std::string>{"XXCR", "XXCD", "UPD1", "KEEP", "MORE"}));
  EXPECT_EQ(nupd[0], 2);
  EXPECT_EQ(du.LFNORD, 1);
}

TEST_F(Transfer, UnwrittenHeadersGoToTheNewFileWhichIsReopened) {
  // Only MORE is written to FRESH by the model, so the other four headers go across. TRAN is among
  // them because its transfer statement goes to the updated BASE, not to FRESH.
  action(" % w", 1, 2);
  records::rewind(act);
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed("Transferring unwritten from file 'BASE' to file 'FRESH'"));
  EXPECT_EQ(du.LFNOWR, 2);
  EXPECT_EQ(headers_of("new.har"), (std::vector<std::string>{"XXCR", "XXCD", "NEW1", "ABCD", "SETA", "TRAN", "KEEP"}));
  EXPECT_EQ(nupd[0], 0);
}

TEST_F(Transfer, ANamedHeaderAndAnActionSkippedBeforeTheFirstStep) {
  action("KEEP", 1, 2);
  action("MORE", 1, -1);
  records::rewind(act);
  out.clear();
  run(false);  // read, nothing done
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(out, "");
  // The skipped call has already consumed the KEEP record, so this one takes MORE, and new.har
  // must stay as it was.
  run();
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_TRUE(printed(R"(Transferring "MORE" from file 'BASE' to updated file)"));
  EXPECT_EQ(headers_of("base.upd"), (std::vector<std::string>{"XXCR", "XXCD", "UPD1", "MORE"}));
  EXPECT_EQ(headers_of("new.har"), (std::vector<std::string>{"XXCR", "XXCD", "NEW1"}));
}

TEST_F(Transfer, TheProgramKindReadsTheActionCodeFirst) {
  records::write(act, {{"    ", 4}, {"tr", 2}});
  action("KEEP", 1, -1);
  records::write(act, {{"    ", 4}, {"xx", 2}});
  records::rewind(act);
  ZVTRHD("zv", act, true, true, true, false, false, du, fl, io(nupd), st, err);
  ASSERT_TRUE(err.blank()) << err.trimmed();
  EXPECT_EQ(headers_of("base.upd"), (std::vector<std::string>{"XXCR", "XXCD", "UPD1", "KEEP"}));
  // The first call took two records, the code and its action; this one meets "xx" where the code
  // "tr" is required.
  ZVTRHD("zv", act, true, true, true, false, false, du, fl, io(nupd), st, err);
  EXPECT_EQ(err.trimmed(), "E-Expected TR");
}

TEST_F(Transfer, BadActionRecords) {
  struct Case {
    const char* head;
    int32_t fln1, fln2;
    const char* code;
  };
  for (const Case& c : {Case{"KEEP", 1, 0, "E-FLN2 problem"}, Case{"KEEP", 0, 2, "E-FLN1 problem"},
                        Case{"KEEP", 1, -3, "E-FLN2 problem"}, Case{"KEEP", 2, 3, "E-FLTYP(FLN2) problem"},
                        Case{"    ", 1, 2, "E-TRHEAD is blank"}}) {
    // The first rewind makes the case the first record of the file, the second lets run read it
    // back.
    records::rewind(act);
    action(c.head, c.fln1, c.fln2);
    records::rewind(act);
    err.blank_out();
    run();
    EXPECT_EQ(err.trimmed(), c.code) << c.head << c.fln1 << c.fln2;
  }
  // The end of the action file.
  err.blank_out();
  // The last case has used up the only record, so this read meets the end of the file.
  run();
  EXPECT_EQ(err.trimmed().substr(0, 5), "E--EN");
}

}  // namespace
}  // namespace qm::updatetest
