// Header Array files: the searches by header (from the start, from the
// middle, with the one rewind), the description of the array at a header,
// header lists, sorting, the checks before writing, the second record, and
// damaged files, which must give the system's own errors.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "files/ha_headers.hpp"
#include "files/ha_second_record.hpp"
#include "files/record_layout.hpp"
#include "files_fixture.hpp"
#include "record_bytes.hpp"
#include "runctl/line_output.hpp"
#include "runctl/words.hpp"
#include "support/file_size_limit.hpp"

namespace qm {
namespace {

using filestest::FilesTest;
using filestest::spit;
using namespace recbytes;

// The tests build a file from raw records, search it, and then read the next record to learn where
// the search left the file. That read moves the file on by one record, and the following search
// starts from there.
class HaHeaders : public FilesTest {
protected:
  // Within one test a second file needs a name of its own, since spit would otherwise overwrite
  // the file that is still open. The open is checked with EXPECT because ASSERT cannot be used in
  // a function that returns a value.
  int32_t open_made(const std::vector<std::string>& recs, const std::string& name = "made.har") {
    spit(name, marked_file(recs));
    const int32_t u = unit();
    EXPECT_EQ(records::open(u, name, unitio::Access::read), 0);
    return u;
  }
  // The first 4 bytes of the next record ("EOF" at the end of the file).
  std::string next4(int32_t u) {
    // Only the first four bytes are taken, yet the whole record is passed. A status of -1 means
    // the end of the file, and other nonzero values give "ERR".
    Text<4> t;
    const int32_t st = records::read(u, t.data(), 4);
    return st == -1 ? "EOF" : st != 0 ? "ERR" : t.str();
  }
  // The long name of the second record that follows.
  std::string next_longname(int32_t u) {
    // The long name takes bytes 11 to 80 of a second record, so a record shorter than 80 bytes
    // cannot hold it and gives "?". The buffer is larger than the part needed, and read_some tells
    // how much arrived.
    std::string r(200, ' ');
    int64_t len = 0;
    if (records::read_some(u, r.data(), 200, len) != 0 || len < 80) return "?";
    return CChr(r.substr(10, 70)).trimmed();
  }
  // A file with AB01 twice (long names "first" and "second") among others.
  std::vector<std::string> twice() {
    // XXCR comes first, so reading it next proves that the file is at its start. MATR stands
    // between the two AB01 arrays, so a search must also pass an array of another type.
    std::vector<std::string> f;
    append(f, strings_array("XXCR", "CREATION INFORMATION", {"a", "b"}, 70));
    append(f, strings_array("AB01", "first", {"x"}, 12));
    append(f, matrix_array("MATR", 2, 3));
    append(f, strings_array("AB01", "second", {"y"}, 12));
    append(f, strings_array("LAST", "last", {"z"}, 12));
    return f;
  }
};

// A search starts where the file stands, runs to the end, then rewinds once and goes on from the
// start. It stops after the header record, so the next record read is the second record with the
// long name.
TEST_F(HaHeaders, AHeaderTwiceIsFoundFirstThenSecondThenFirstAgain) {
  const int32_t u = open_made(twice());
  Text<4> work;
  POSFIL(u, "AB01", work, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(next_longname(u), "first");
  POSFIL(u, "AB01", work, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(next_longname(u), "second");
  POSFIL(u, "AB01", work, err);  // wraps round through the rewind
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(next_longname(u), "first");

  // The other searches behave alike.
  bool found = false;
  // The last read was in the first AB01 array, so this search meets the second one; each later
  // call then takes the other array in turn.
  PSFILS(u, "AB01", work, found, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(next_longname(u), "second");
  PS4BFS(u, "ab01", found, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(next_longname(u), "first");
  Text<4> stored;
  // The first flag lets case differ, so aB01 matches; stored returns the header as the file has
  // it, AB01. The second flag makes a missing header an error.
  PSFIL2(u, "aB01", work, true, true, found, stored, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_TRUE(found);
  EXPECT_EQ(stored.str(), "AB01");
  EXPECT_EQ(next_longname(u), "second");
}

// After a failure PSFILS and POSFIL leave the file at its end, while PS4BFS leaves it at its
// start. Callers that go on reading depend on this difference.
TEST_F(HaHeaders, FailedSearchesLeaveTheFileAtItsEndOrItsStart) {
  const int32_t u = open_made(twice());
  Text<4> work;
  // It starts as true, so the check below passes only if the search itself sets it to false.
  bool found = true;
  PSFILS(u, "NONE", work, found, err);
  EXPECT_FALSE(found);
  EXPECT_FALSE(isfatal(err));
  EXPECT_TRUE(out.empty()) << out;
  EXPECT_EQ(next4(u), "EOF");

  PS4BFS(u, "NONE", found, err);
  EXPECT_FALSE(found);
  EXPECT_EQ(next4(u), "XXCR");

  // This search begins after XXCR, which next4 has just read, so it goes through the rewind before
  // it gives up, and still ends at the end of the file.
  POSFIL(u, "NONE", work, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 5");
  EXPECT_TRUE(printed("?? while searching unit number " + std::to_string(u) + ",")) << out;
  EXPECT_TRUE(printed("unable to find header 'NONE'.")) << out;
  EXPECT_EQ(next4(u), "EOF");

  err.blank_out();
  // Old contents are put in so that the blank result shows the search clears the field when it
  // finds nothing.
  Text<4> stored("junk");
  PSFIL2(u, "NONE", work, false, false, found, stored, err);
  EXPECT_FALSE(found);
  EXPECT_FALSE(isfatal(err));
  EXPECT_TRUE(stored.blank());
  PSFIL2(u, "NONE", work, false, true, found, stored, err);
  EXPECT_EQ(err.trimmed(), R"(E-header "NONE" not found)");
  EXPECT_TRUE(printed(R"(unable to find header "NONE".)")) << out;
  // (And the file by its name, not only the unit's number.)
  EXPECT_TRUE(printed("(The file searched is 'made.har'.)")) << out;
}

// A search in a file just written whose last buffer does not reach the
// disk (a file size limit here, as a full disk would do): the seek that
// turns the file to be read fails at that buffer's flush, and the search
// reports the failed write it is ("error during write", "E-WRITE ERROR"),
// not an error during a read.  Run in a child process, which the limit is
// set for.
TEST_F(HaHeaders, ASearchFailingAtTheFlushOfWhatWasWrittenIsAWriteError) {
  // A file size limit holds for the whole process, so setting it here would also hit the tests
  // that follow.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exit codes 100 and 101 mark a failed setup; they cannot be mixed up with the sum of the
    // failure bits, which is at most 7.
    if (!testsupport::limit_file_size(8192)) _exit(100);
    const int32_t u = unit();
    if (records::open(u, "work.har", unitio::Access::create) != 0) _exit(101);
    const std::string record(1000, 'x');
    // Ten records of 1000 bytes come to more than the 8192 allowed. The results are ignored
    // because a write may only fill the buffer; the failure wanted here is the one the search
    // meets.
    for (int i = 0; i < 10; ++i) (void)records::write(u, record.data(), static_cast<int64_t>(record.size()));
    Text<4> work;
    POSFIL(u, "AB01", work, err);
    int failures = 0;
    failures += err.trimmed() == "E-WRITE ERROR" ? 0 : 1;
    failures += printed("** ERROR during write to unit number " + std::to_string(u) + ".") ? 0 : 2;
    failures += out.find("error during read") == std::string::npos ? 0 : 4;
    // _exit leaves at once, without running the exit handlers and the fixture's clean-up that the
    // parent will run itself.
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. A child that died
  // this way has no exit code, so this is checked before the code is read.
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failures (bits): 1 wrong error, 2 no write report, 4 a read error reported";
}

// PSFILS compares exactly and PS4BFS ignores case. PSFIL2 does what its first flag says; with
// false it compares exactly, so abcd does not match ABCD.
TEST_F(HaHeaders, CaseCountsForTheExactSearchesOnly) {
  const int32_t u = open_made(strings_array("ABCD", "upper", {"x"}, 12));
  Text<4> work;
  bool found = false;
  PSFILS(u, "abcd", work, found, err);
  EXPECT_FALSE(found);
  PS4BFS(u, "abcd", found, err);
  EXPECT_TRUE(found);
  Text<4> stored;
  PSFIL2(u, "abcd", work, false, false, found, stored, err);
  EXPECT_FALSE(found);
}

TEST_F(HaHeaders, ArgumentChecksOfTheSearches) {
  const int32_t u = open_made(twice());
  // The header and its work area are both 257 long, so the lengths agree and the call is refused
  // for size alone. The case before it, with 4 against 5, is the one for lengths that disagree.
  static const std::string too_long(257, 'A');
  struct Case {
    int which;
    const char* header;
    int32_t worklen;
    const char* code;
  };
  const Case cases[] = {
      {0, "AB01", 3, "E--TYPE: 1  POSITION: 110"},
      {1, "AB01", 5, "E-LENCH problem"},
      {1, too_long.c_str(), 257, "E-LENCH too large"},
      {2, "AB0", 0, "E-HEADER HAS WRONG LENGTH"},
      {2, "    ", 0, "E-INVALID HEADER: ALL BLANKS"},
      {3, "AB0", 0, "E-UNEXPECTED HEADER LENGTH"},
      {4, "    ", 0, "E-HEADER CANNOT BE ALL BLANKS"},
  };
  for (const Case& c : cases) {
    err.blank_out();
    // The length is set at run time because a wrong work length is what some cases test; the calls
    // that take no work area have 0 here.
    VText work(c.worklen);
    bool found = false;
    Text<4> stored, type2;
    Text<70> ln;
    int32_t size = 0, d1 = 0, d2 = 0;
    switch (c.which) {
      case 0: POSFIL(u, c.header, work, err); break;
      case 1: PSFIL2(u, c.header, work, true, true, found, stored, err); break;
      case 2: PS4BFS(u, c.header, found, err); break;
      case 3: HAHMD1(u, c.header, size, err); break;
      // Only two characters of the field are passed, the length a type must have, so the blank
      // header is the one thing wrong with this call.
      case 4: FNDARR(u, c.header, type2.sub(1, 2), d1, d2, ln, found, err); break;
    }
    EXPECT_EQ(err.trimmed(), c.code);
  }
}

// For strings the size is their number, 5, and not 5 times 12. For the other types it is the
// product of the dimensions: 3 x 4 gives 12 for MATR, and for REAL too, as the five further ones
// change nothing.
TEST_F(HaHeaders, SizesOfTheArraysAtHeaders) {
  std::vector<std::string> f;
  append(f, strings_array("STRS", "strings", {"a", "b", "c", "d", "e"}, 12));
  append(f, matrix_array("MATR", 3, 4));
  f.push_back("REAL");
  f.push_back(second("RE", "seven", {3, 4, 1, 1, 1, 1, 1}));
  f.push_back("BIG1");
  f.push_back(second("RL", "large", {70000, 70000, 1, 1, 1, 1, 1}));
  f.push_back("NEG1");
  f.push_back(second("RL", "negative", {3, -4, 1, 1, 1, 1, 1}));
  const int32_t u = open_made(f);
  struct Case {
    const char* header;
    int32_t size;
  };
  for (const Case& c : {Case{"STRS", 5}, Case{"matr", 12}, Case{"REAL", 12}}) {
    int32_t size = -1;
    HAHMD1(u, c.header, size, err);
    ASSERT_FALSE(isfatal(err)) << out;
    EXPECT_EQ(size, c.size) << c.header;
    // The file stands before the array's header record.
    bool same = false;
    Text<4> h;
    // Unlike the plain searches, HAHMD1 leaves the file before the header record, so a caller can
    // go on with a routine that reads the header itself.
    ASSERT_EQ(records::read(u, h.data(), 4), 0);
    ICCHEQ(h, c.header, same, err);
    EXPECT_TRUE(same) << c.header;
  }
  // Sizes that no array can have are refused.
  for (const char* h : {"BIG1", "NEG1"}) {
    err.blank_out();
    int32_t size = -1;
    HAHMD1(u, h, size, err);
    EXPECT_EQ(err.trimmed(), "E-UNEXPECTED SIZE OF DATA") << h;
    EXPECT_EQ(size, -1);
  }
  err.blank_out();
  int32_t size = 0;
  HAHMD1(u, "NONE", size, err);
  EXPECT_EQ(err.trimmed(), "E-HEADER NOT FOUND");
  EXPECT_TRUE(printed("There is no header 'NONE' on the file.")) << out;
}

// FNDARR accepts strings as a two-dimensional array, with their number as the first dimension and
// their length as the second. It leaves the file before the header it found, as the next4 call
// shows.
TEST_F(HaHeaders, FindingTwoDimensionalArrays) {
  std::vector<std::string> f;
  append(f, strings_array("STRS", "five strings", {"a", "b", "c", "d", "e"}, 12));
  append(f, matrix_array("MATR", 3, 4));
  f.push_back("REAL");
  f.push_back(second("RE", "seven", {3, 4, 1, 1, 1, 1, 1}));
  f.push_back("BAD1");
  f.push_back(second("2I", "bad", {2, 0}));  // accepted: matrices may be empty
  const int32_t u = open_made(f);
  Text<2> type;
  Text<70> ln;
  int32_t d1 = 0, d2 = 0;
  bool found = false;
  FNDARR(u, "STRS", type, d1, d2, ln, found, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_TRUE(found);
  EXPECT_EQ(type.str(), "1C");
  EXPECT_EQ(d1, 5);
  EXPECT_EQ(d2, 12);
  EXPECT_EQ(ln.trimmed(), "five strings");
  EXPECT_EQ(next4(u), "STRS");
  FNDARR(u, "MATR", type, d1, d2, ln, found, err);
  EXPECT_EQ(type.str(), "2R");
  EXPECT_EQ(d1 * d2, 12);
  FNDARR(u, "BAD1", type, d1, d2, ln, found, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(d2, 0);

  FNDARR(u, "NONE", type, d1, d2, ln, found, err);
  EXPECT_FALSE(found);
  EXPECT_FALSE(isfatal(err));
  // A missing header is no error here; found is false and the file is rewound.
  EXPECT_EQ(next4(u), "STRS");  // at the start

  // The header exists, but its array is of the seven-dimensional type, which this routine refuses
  // with an error instead of reporting it as not found.
  FNDARR(u, "REAL", type, d1, d2, ln, found, err);
  EXPECT_EQ(err.trimmed(), "E-UNEXPECTED DATA TYPE");
}

// A long array is spread over several records. Each gives the number of records still to come,
// itself included, then the total and its own share: TRI3 has records numbered 3, 2 and 1 with 4 +
// 4 + 1 = 9 values.
TEST_F(HaHeaders, SizeOfABlockedArrayAndTheFileAfterIt) {
  std::vector<std::string> f = {"ONE1", block(1, 3, 3, ints(1, 3)),
                                "TRI3", block(3, 9, 4, ints(1, 4)), block(2, 9, 4, ints(5, 4)),
                                block(1, 9, 1, ints(9, 1)), "NEXT"};
  const int32_t u = open_made(f);
  int32_t size = 0;
  RHMD1H(u, "ONE1", size, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(size, 3);
  // This read also takes the file past the header TRI3. RHMD1 does no search, so it needs the file
  // to stand right at the first data record.
  EXPECT_EQ(next4(u), "TRI3");  // the file stood after the array
  RHMD1(u, true, size, err);     // now at the array of three records
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(size, 9);
  EXPECT_EQ(next4(u), "NEXT");
  RHMD1H(u, "TRI3", size, err);  // found again after the rewind
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(size, 9);
  EXPECT_EQ(next4(u), "NEXT");

  // Untagged runs.
  const int32_t v = open_made({std::string(ints(2, 1)) + i32(5) + i32(3) + ints(1, 3),
                               std::string(ints(1, 1)) + i32(5) + i32(2) + ints(4, 2), "NEXT"},
                              "untagged.bin");
  // With false the records are read as having no tag in front. Here they hold 3 and 2 values of a
  // total of 5, and the file must again stand after the last of them.
  RHMD1(v, false, size, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(size, 5);
  EXPECT_EQ(next4(v), "NEXT");
}

// The search has already reported the failure; RHMD1H adds its own line and name to that report.
// The newline in the expected text shows that nothing follows the header on its line.
TEST_F(HaHeaders, RHMD1HAddsItsPlainHeaderLine) {
  const int32_t u = open_made({"ONE1", block(1, 3, 3, ints(1, 3))});
  int32_t size = 0;
  RHMD1H(u, "NONE", size, err);
  EXPECT_EQ(err.trimmed(), "E--TYPE: 5");
  EXPECT_TRUE(printed(" Header is NONE\n")) << out;
  EXPECT_TRUE(printed("RHMD1H")) << out;
}

// The list keeps file order and does not look for duplicates, so AB01 and ab01 both appear without
// a warning.
TEST_F(HaHeaders, ListingHeadersInFileOrder) {
  std::vector<std::string> f;
  append(f, strings_array("AB01", "one", {"a"}, 12));
  append(f, strings_array("XXCR", "two", {"b"}, 70));
  append(f, strings_array("ab01", "three", {"c"}, 12));
  const int32_t u = open_made(f);
  CharArray h(4, {5});
  int32_t count = 0;
  LSTHD2(u, false, 5, "MXHEAD", h, count, err);
  ASSERT_FALSE(isfatal(err)) << out;
  ASSERT_EQ(count, 3);
  EXPECT_EQ(h(1).str() + h(2).str() + h(3).str(), "AB01XXCRab01");
  EXPECT_EQ(next4(u), "AB01");  // rewound

  CharArray one(4, {1});
  // With true the headers are only counted, so room for one is enough for a file with three. With
  // false, as in the next call, too little room is an error that names the caller's limit.
  LSTHD2(u, true, 1, "MXHEAD", one, count, err);
  ASSERT_FALSE(isfatal(err));
  EXPECT_EQ(count, 3);
  LSTHD2(u, false, 2, "MXHEAD", h, count, err);
  EXPECT_EQ(err.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MXHEAD'.)")) << out;

  err.blank_out();
  CharArray wrong(5, {5});
  LSTHD2(u, false, 5, "MXHEAD", wrong, count, err);
  EXPECT_EQ(err.trimmed(), "E-UNEXPECTED HEADER LENGTH");
}

TEST_F(HaHeaders, CollatingValuesAndSorting) {
  // These values fit a number in base 65 with blank as 1, A as 12, B as 14, C as 16, D as 18 and #
  // as 64. ABCD is then 12 x 274625 + 14 x 4225 + 16 x 65 + 18 = 3355708.
  EXPECT_EQ(ANVAL("ABCD"), 3355708);
  EXPECT_EQ(ANVAL("XXCR"), 16174386);
  EXPECT_EQ(ANVAL("    "), 278916);
  EXPECT_EQ(ANVAL("####"), 17850624);
  CharArray h(4, {6});
  const char* in[] = {"BBBB", "aaaa", "0AB1", "AAAA", "#A#A", "AAAA"};
  for (int32_t i = 1; i <= 6; ++i) h(i).assign(in[i - 1]);
  STHDAN(6, h, 6, err);
  ASSERT_FALSE(isfatal(err));
  std::string sorted;
  for (int32_t i = 1; i <= 6; ++i) sorted += h(i).str() + " ";
  // Digits come first, then letters with the capital just before its small letter, then #. Equal
  // headers are both kept.
  EXPECT_EQ(sorted, "0AB1 AAAA AAAA aaaa BBBB #A#A ");
  // Headers equal in value but not in their bytes keep a byte order.
  h(1).assign("A#AA");
  h(2).assign("A!AA");
  // Only the first two of the six headers are sorted. In bytes '!' is 33 and '#' is 35, so A!AA
  // moves to the front.
  STHDAN(6, h, 2, err);
  EXPECT_EQ(h(1).str(), "A!AA");
  CharArray five(5, {2});
  STHDAN(2, five, 2, err);
  EXPECT_EQ(err.trimmed(), "E-UNEXPECTED HEADER LENGTH");
}

TEST_F(HaHeaders, ChecksOfHeaderAndLongNameBeforeWriting) {
  Text<70> checked;
  // A name of 69 characters fits and is filled up with one blank to the 70 of the field, without
  // any message.
  CKHLN("ABCD", std::string(69, 'x'), checked, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(checked.str(), std::string(69, 'x') + " ");
  EXPECT_TRUE(out.empty()) << out;

  int32_t before = 0;
  KQWRN("hm", before);
  // A name of 71 characters loses its last one. This is only a warning, so the caller still gets a
  // usable name, and the count of warnings goes up by one.
  CKHLN("ABCD", std::string(70, 'y') + "z", checked, err);
  EXPECT_EQ(err.trimmed(), "W-Long name truncated");
  EXPECT_EQ(checked.str(), std::string(70, 'y'));
  int32_t after = 0;
  KQWRN("hm", after);
  EXPECT_EQ(after, before + 1);
  EXPECT_TRUE(printed("%%WARNING **")) << out;
  EXPECT_TRUE(printed("long name has 71 characters.")) << out;
  EXPECT_TRUE(printed("** END OF WARNING **")) << out;

  struct Case {
    const char* header;
    int32_t fieldlen;
    const char* code;
    const char* shown;
  };
  const Case cases[] = {
      {"ABC", 70, "E-UNEXPECTED HEADER LENGTH", "header 'ABC' has 3 characters."},
      {"    ", 70, "E-INVALID HEADER", "This is not a valid header."},
      {"ABCD", 60, "E-UNEXPECTED LONG NAME LENGTH", "long name NDNAME has 60 characters."},
  };
  for (const Case& c : cases) {
    err.blank_out();
    out.clear();
    // The field that receives the name must itself be 70 long; the last case passes one of 60 and
    // is refused, though the name would fit.
    VText field(c.fieldlen);
    CKHLN(c.header, "name", field, err);
    EXPECT_EQ(err.trimmed(), c.code);
    EXPECT_TRUE(printed(c.shown)) << out;
  }
}

// --- the second record -------------------------------------------------------------

TEST_F(HaHeaders, SecondRecordReadsAsManyDimensionsAsTheListTakes) {
  const int32_t u = open_made({second("1C", "names", {5, 12}), second("RL", "five", {2, 3, 4, 5, 6}),
                               second("RE", "seven", {1, 2, 3, 4, 5, 6, 7})});
  Text<2> type;
  Text<4> storage;
  Text<70> ln;
  int32_t n = 0;
  // The value -9 marks places not yet written. After a record with two dimensions the third must
  // still be -9, so a caller may use only the first n entries.
  int32_t dims[7] = {-9, -9, -9, -9, -9, -9, -9};
  RDR2HA(u, type, storage, 7, n, dims, ln, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(n, 2);
  EXPECT_EQ(dims[0], 5);
  EXPECT_EQ(dims[1], 12);
  EXPECT_EQ(dims[2], -9);  // left as it was
  EXPECT_EQ(ln.trimmed(), "names");
  RDR2HA(u, type, storage, 7, n, dims, ln, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_EQ(n, 5);
  EXPECT_EQ(dims[4], 6);
  // The list is said to hold 6 and the record has 7 dimensions. The call fails instead of
  // returning the first six.
  RDR2HA(u, type, storage, 6, n, dims, ln, err);  // more than the list holds
  EXPECT_EQ(err.trimmed(), "E--TYPE: 3  POSITION: 110");
}

struct BadSecond {
  const char* what;
  std::string record;
  const char* code;
};

// GoogleTest finds this function through the namespace of BadSecond, so it must stay beside the
// type. With it, a failing case is shown by its description and not as raw bytes.
void PrintTo(const BadSecond& b, std::ostream* os) { *os << b.what; }

class BadSecondRecords : public HaHeaders, public ::testing::WithParamInterface<BadSecond> {};

// The file holds nothing but the bad record, so the status can only come from reading that one.
TEST_P(BadSecondRecords, AreRefused) {
  const BadSecond& b = GetParam();
  const int32_t u = open_made({b.record});
  Text<2> type;
  Text<4> storage;
  Text<70> ln;
  int32_t n = 0;
  int32_t dims[7] = {0, 0, 0, 0, 0, 0, 0};
  RDR2HA(u, type, storage, 7, n, dims, ln, err);
  EXPECT_EQ(err.trimmed(), b.code) << out;
}

// Most records here are well formed but have one value that is not allowed, such as -1 columns,
// whereas 0 columns are accepted elsewhere. Two are damaged: one keeps the 80 bytes up to the end
// of the long name, then states 7 dimensions and gives 2; the other stops at byte 60, inside the
// long name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSecondRecords,
    ::testing::Values(
        BadSecond{"tag not blank", second("1C", "x", {1, 4}, "TAG!"), "E--TYPE: 3  POSITION: 120"},
        BadSecond{"no dimensions", second("RL", "x", {}), "E--TYPE: 3  POSITION: 105"},
        BadSecond{"unknown type", second("3D", "x", {1, 1}), "E-UNEXPECTED DATA TYPE"},
        BadSecond{"sparse storage", second("2R", "x", {1, 1}, "    ", "SPSE"),
                  "E-UNEXPECTED STORAGE METHOD"},
        BadSecond{"strings of length 0", second("1C", "x", {3, 0}), "E--TYPE: 3  POSITION: 250"},
        BadSecond{"negative number of strings", second("1C", "x", {-3, 4}), "E--TYPE: 3  POSITION: 240"},
        BadSecond{"strings with three dimensions", second("1C", "x", {3, 4, 1}),
                  "E--TYPE: 3  POSITION: 230"},
        BadSecond{"negative columns", second("2I", "x", {3, -1}), "E--TYPE: 3  POSITION: 350"},
        BadSecond{"matrix with one dimension", second("2R", "x", {3}), "E--TYPE: 3  POSITION: 330"},
        BadSecond{"more dimensions said than held",
                  second("RL", "x", {3, 4}).substr(0, 80) + i32(7) + i32(3) + i32(4), "E--READ ERROR"},
        BadSecond{"record cut before its dimensions", second("RL", "x", {3}).substr(0, 60),
                  "E--READ ERROR"}));

TEST_F(HaHeaders, SecondRecordFieldLengthsAndTheEndOfTheFile) {
  const int32_t u = open_made({});
  Text<4> storage;
  Text<70> ln;
  Text<3> type3;
  Text<2> type;
  int32_t n = 0, dims[7];
  // The type field is one character too long, and this is reported although the file is empty.
  // With the right length the next call gets as far as the read and meets the end of the file.
  RDR2HA(u, type3, storage, 7, n, dims, ln, err);
  EXPECT_EQ(err.trimmed(), "E-UNEXPECTED DATA TYPE LENGTH");
  err.blank_out();
  RDR2HA(u, type, storage, 7, n, dims, ln, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("** END OF FILE reached during")) << out;
}

// --- damaged files ---------------------------------------------------------------

TEST_F(HaHeaders, DamagedFilesGiveReadErrorsInTheSearches) {
  // A file cut inside the second array's second record.
  std::string bytes = marked_file(twice());
  const std::string whole = bytes;
  // The cut falls after "sec" in the long name of the second AB01 array. Searches for LAST, which
  // came later in the file, have to run into it.
  bytes.resize(whole.find(std::string("second")) + 3);
  spit("cut.har", bytes);
  int32_t u = unit();
  ASSERT_EQ(records::open(u, "cut.har", unitio::Access::read), 0);
  bool found = false;
  PS4BFS(u, "LAST", found, err);
  // A file that ends inside a record is cut short: the end-of-file report
  // with the file's name, not a failure of the file system.
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("**STOP since end of file reached during")) << out;
  EXPECT_TRUE(printed("(This file ends inside a record (cut short or damaged): 'cut.har'.)")) << out;
  EXPECT_FALSE(printed("system's own error message")) << out;
  EXPECT_TRUE(printed("PS4BFS")) << out;

  err.blank_out();
  out.clear();
  // The file goes back to its start, so this search also reads forward through the good arrays and
  // reaches the damage before it could wrap round.
  records::rewind(u);
  Text<4> work;
  POSFIL(u, "LAST", work, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");
  EXPECT_TRUE(printed("Header is: LAST")) << out;

  err.blank_out();
  CharArray h(4, {10});
  int32_t count = 0;
  // Listing the headers passes over all the arrays, so it meets the same cut and must report it in
  // the same way.
  LSTHD2(u, false, 10, "MXHEAD", h, count, err);
  EXPECT_EQ(err.trimmed(), "E--END OF FILE DURING READ");

  // A length field that lies: the trailing field of the second record does
  // not agree with its leading field.
  std::string lie = whole;
  const size_t at = lie.find("first");
  // The long name starts 10 bytes into its record, so the byte 11 before it is the last one of the
  // leading length field. Only this field is changed; the trailing one keeps the true length.
  lie[at - 11] = static_cast<char>(lie[at - 11] + 4);  // the leading field of that record
  spit("lie.har", lie);
  const int32_t v = unit();
  ASSERT_EQ(records::open(v, "lie.har", unitio::Access::read), 0);
  err.blank_out();
  int32_t size = 0;
  HAHMD1(v, "LAST", size, err);
  EXPECT_TRUE(isfatal(err));
  // A record whose two lengths disagree is a read error, unlike the cut file above, which counts
  // as ended too early.
  EXPECT_EQ(err.trimmed(), "E-Read error");
}

// The first record has two bytes where a header needs four. The search stops there with an error
// and does not go on to ABCD, the next record.
TEST_F(HaHeaders, ARecordShorterThanAHeaderIsAReadError) {
  const int32_t u = open_made({"AB", "ABCD"});
  bool found = false;
  PS4BFS(u, "ABCD", found, err);
  EXPECT_EQ(err.trimmed(), "E-Read error");
}

}  // namespace
}  // namespace qm
