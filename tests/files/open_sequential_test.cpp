// Opening sequential files: status words and kinds, record lengths and unit
// widths, the proving of new files, the explanations of failed opens, the
// layout test and conversion of old binary files, the echo of openings and
// the creation information of old files.  A failed open never leaves the
// unit connected.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "files/open_sequential.hpp"
#include "files/file_position.hpp"
#include "files/record_layout.hpp"
#include "files/unit_io.hpp"
#include "files_fixture.hpp"
#include "record_bytes.hpp"
#include "runctl/line_output.hpp"
#include "support/file_size_limit.hpp"

namespace qm {
namespace {

using filestest::FilesTest;
using filestest::slurp;
using filestest::spit;
using namespace recbytes;

class OpenSequential : public FilesTest {
protected:
  int32_t width_of(int32_t u) {
    int32_t w = u;
    KQUNIT("width", w, err);
    return w;
  }
  size_t count(const std::string& piece) const {
    size_t n = 0;
    for (size_t p = out.find(piece); p != std::string::npos; p = out.find(piece, p + 1)) ++n;
    return n;
  }
  // Runs f with no file handle left to open (the process's limit 0 while it
  // runs); false when the limit cannot be set.
  template <class F>
  static bool without_file_handles(F f) {
    rlimit saved{};
    if (getrlimit(RLIMIT_NOFILE, &saved) != 0) return false;
    rlimit none = saved;
    none.rlim_cur = 0;
    if (setrlimit(RLIMIT_NOFILE, &none) != 0) return false;
    f();
    setrlimit(RLIMIT_NOFILE, &saved);
    return true;
  }
  bool ok = false;
  int32_t recl = -1;
};

TEST_F(OpenSequential, RecordLengthsOfFormattedFilesAndTheUnitWidth) {
  struct Case {
    int32_t requested, used, width;
  };
  // Width 132 beforehand, so that an unchanged width shows.
  for (const Case& c : {Case{50, 80, 80}, Case{40000, 32000, 999}, Case{0, 0, 132}, Case{500, 500, 500},
                        Case{999, 999, 999}, Case{1000, 1000, 999}}) {
    const int32_t u = unit();
    int32_t w = u;
    KQUNIT("w132", w, err);
    OPSFPN(u, "t.txt", "new", "formatted", c.requested, recl, ok, err);
    ASSERT_FALSE(isfatal(err)) << out;
    EXPECT_TRUE(ok);
    EXPECT_EQ(recl, c.used) << c.requested;
    EXPECT_EQ(width_of(u), c.width) << c.requested;
    CLFILE(u, "delete", err);
    KQUNIT("end", w = u, err);
  }
}

TEST_F(OpenSequential, PrintFilesCannotBeOldBeforeAnythingIsOpened) {
  spit("p.txt", "line\n");
  for (const char* status : {"old", "WRO"}) {
    err.blank_out();
    out.clear();
    const int32_t u = unit();
    OPSFPN(u, "p.txt", status, "print", 0, recl, ok, err);
    EXPECT_EQ(err.trimmed(), "E--PRINT FILES CANNOT BE OLD FILES");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(unitio::connected(u));
    EXPECT_FALSE(printed("Opened")) << out;
  }
  EXPECT_EQ(slurp("p.txt"), "line\n");
}

TEST_F(OpenSequential, AMissingOldFileIsExplainedWithoutStatusValue) {
  for (const char* kind : {"formatted", "header", "unformatted"}) {
    out.clear();
    const int32_t u = unit();
    OPSFPN(u, "missing.dat", "old", kind, 0, recl, ok, err);
    ASSERT_FALSE(isfatal(err)) << out;
    EXPECT_FALSE(ok);
    EXPECT_FALSE(unitio::connected(u));
    const auto l = lines();
    ASSERT_GE(l.size(), 3u) << out;
    EXPECT_EQ(l[0], "  ") << out;
    EXPECT_EQ(l[1], "  **UNABLE TO OPEN FILE 'missing.dat'.") << out;
    EXPECT_TRUE(printed("This may be because this file does not exist, or")) << out;
    EXPECT_TRUE(printed("proceeding here.")) << out;
    EXPECT_FALSE(printed("IOSTAT")) << out;
  }
}

TEST_F(OpenSequential, NewOverAnExistingFileDeletesItOnceAndNwkIsTheSame) {
  std::string first_output;
  for (const char* status : {"new", "nwk"}) {
    out.clear();
    spit("old.txt", "old contents\n");
    const int32_t u = unit();
    OPSFPN(u, "old.txt", status, "formatted", 0, recl, ok, err);
    ASSERT_FALSE(isfatal(err)) << out;
    EXPECT_TRUE(ok);
    EXPECT_EQ(count("has been deleted."), 1u) << out;
    EXPECT_TRUE(printed("(Existing file 'old.txt' has been deleted.)")) << out;
    EXPECT_TRUE(printed("(Opened new file 'old.txt'.)")) << out;
    EXPECT_EQ(KQOPNM::OPFAIL, 0);
    CLFILE(u, "keep", err);
    EXPECT_EQ(slurp("old.txt"), "");  // empty: the proving line is gone
    if (first_output.empty()) {
      first_output = out;
    } else {
      EXPECT_EQ(out, first_output);
    }
  }
}

TEST_F(OpenSequential, ANewBinaryFileHoldsOnlyWhatIsWrittenAfterTheOpen) {
  const int32_t u = unit();
  OPSFPN(u, "new.bin", "NEW", "Unformatted", 0, recl, ok, err);
  ASSERT_TRUE(ok) << out;
  EXPECT_EQ(recl, 0);
  ASSERT_EQ(records::write(u, "DATA", 4), 0);
  CLFILE(u, "keep", err);
  EXPECT_EQ(slurp("new.bin"), marked_file({"DATA"}));
}

TEST_F(OpenSequential, OldAndWroFilesOpenAtTheirStart) {
  spit("text.txt", "first\nsecond\n");
  const int32_t u = unit();
  OPSFPN(u, "text.txt", "OLD", "FORMATTED", 0, recl, ok, err);
  ASSERT_TRUE(ok) << out;
  EXPECT_TRUE(printed("(Opened existing file 'text.txt'.)")) << out;
  EXPECT_TRUE(printed("There is no CREATION information on this file.")) << out;
  std::string line;
  ASSERT_EQ(unitio::read_line(u, line), 0);
  EXPECT_EQ(line, "first");
  CLFILE(u, "keep", err);

  spit("data.har", marked_file(strings_array("ABCD", "x", {"a"}, 12)));
  OPSFPN(u, "data.har", "wro", "header", 0, recl, ok, err);
  ASSERT_TRUE(ok) << out;
  EXPECT_TRUE(printed("(Opened, for writing, file 'data.har'.)")) << out;
  Text<4> h;
  ASSERT_EQ(records::read(u, h.data(), 4), 0);
  EXPECT_EQ(h.str(), "ABCD");
  CLFILE(u, "keep", err);
}

TEST_F(OpenSequential, NoEchoWhenTheRunDoesNotAskForIt) {
  KQSEFO(false);
  spit("text.txt", "first\n");
  const int32_t u = unit();
  OPSFPN(u, "text.txt", "old", "formatted", 0, recl, ok, err);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(out.empty()) << out;
}

TEST_F(OpenSequential, ACreationInformationProblemIsAWarningAndClosesTheFile) {
  spit("data.har", marked_file(strings_array("ABCD", "x", {"a"}, 12)));
  // Creation information of the wrong shape: one string where two are due.
  spit("bad.har", marked_file(strings_array("XXCR", "CREATION INFORMATION", {"a"}, 12)));
  int32_t before = 0;
  KQWRN("hm", before);
  const int32_t u = unit();
  OPSFPN(u, "bad.har", "old", "header", 0, recl, ok, err);
  EXPECT_EQ(err.trimmed(), "W-Problem reading Creation Information");
  EXPECT_FALSE(ok);
  EXPECT_FALSE(unitio::connected(u));  // no unit stays connected behind ok false
  int32_t after = 0;
  KQWRN("hm", after);
  EXPECT_EQ(after, before + 1);
  EXPECT_TRUE(printed("%% WARNING. Problem in reading the Creation Information from this file.")) << out;
  EXPECT_TRUE(printed("(Is this file really a Header Array file?)")) << out;
  EXPECT_TRUE(printed("Despite that, continue executing the program.")) << out;
  // The unit can be used again at once.
  err.blank_out();
  OPSFPN(u, "data.har", "old", "header", 0, recl, ok, err);
  EXPECT_TRUE(ok) << out;
}

TEST_F(OpenSequential, WrongWordsAndOverlongNamesAreFatal) {
  const int32_t u = unit();
  struct Case {
    const char* status;
    const char* kind;
    const char* code;
  };
  for (const Case& c : {Case{"old ", "text", "E-UNEXPECTED STATUS OR TYPE"},
                        Case{"scratch", "formatted", "E-UNEXPECTED STATUS OR TYPE"}}) {
    err.blank_out();
    OPSFPN(u, "x.txt", c.status, c.kind, 0, recl, ok, err);
    EXPECT_EQ(err.trimmed(), c.code);
  }
  err.blank_out();
  OPSEQ2(u, "x.txt", "new", "binary", 0, recl, ok, false, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected STATUS or FORM");
  err.blank_out();
  OPSFPN(u, std::string(513, 'a'), "new", "formatted", 0, recl, ok, err);
  EXPECT_EQ(err.trimmed(), "E-CONVNM not long enough");
  EXPECT_FALSE(unitio::connected(u));
}

TEST_F(OpenSequential, ABlankNameOpensNothingAndSaysNothingInOPSEQ2) {
  const int32_t u = unit();
  OPSEQ2(u, "   ", "new", "formatted", 0, recl, ok, false, err);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(isfatal(err));
  EXPECT_TRUE(out.empty()) << out;
}

TEST_F(OpenSequential, ANewFileThatCannotReplaceADirectory) {
  std::filesystem::create_directory("adir");
  const int32_t u = unit();
  OPSFPN(u, "adir", "new", "formatted", 0, recl, ok, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_FALSE(ok);
  EXPECT_EQ(KQOPNM::OPFAIL, 2);
  EXPECT_TRUE(printed("**UNABLE TO OPEN NEW FILE 'adir'.")) << out;
  // (The system's reason, not the advice for a file in use.)
  EXPECT_EQ(KQOPNM::OPERRN, EISDIR);
  EXPECT_TRUE(printed("Is a directory")) << out;
  EXPECT_FALSE(printed("It seems that the existing version of this file")) << out;
  EXPECT_TRUE(std::filesystem::is_directory("adir"));
  EXPECT_FALSE(unitio::connected(u));
}

TEST_F(OpenSequential, AFailedCreateShowsTheStatusValueUnlessQuiet) {
  const int32_t u = unit();
  OPSFPN(u, "nodir/x.txt", "new", "formatted", 0, recl, ok, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_FALSE(ok);
  EXPECT_TRUE(printed("(IOSTAT value is " + std::to_string(ENOENT) + ".)")) << out;
  EXPECT_TRUE(printed("The system's own error message is:")) << out;
  EXPECT_TRUE(printed("**UNABLE TO OPEN NEW FILE 'nodir/x.txt'.")) << out;
  EXPECT_TRUE(printed("This may be because this is not a legal file name, or")) << out;
  out.clear();
  OPSEQ2(u, "nodir/x.txt", "nwk", "formatted", 0, recl, ok, true, err);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(out.empty()) << out;
}

// A new file whose trial record cannot reach the disk (a file size limit of
// nothing here, as a full disk would do) is explained as such: the status,
// the file system's message and "Is the disk full?", not a question about
// permissions.  Run in a child process, which the limit is set for.
TEST_F(OpenSequential, ANewFileTheDiskCannotTakeIsExplainedAsAFullDisk) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!testsupport::limit_file_size(0)) _exit(100);
    const int32_t u = unit();
    OPSFPN(u, "full.txt", "new", "formatted", 0, recl, ok, err);
    int failures = 0;
    failures += ok || isfatal(err) ? 1 : 0;
    failures += printed("(IOSTAT value is " + std::to_string(EFBIG) + ".)") ? 0 : 2;
    failures += printed("**UNABLE TO OPEN NEW FILE 'full.txt'.") && printed("Is the disk full?") ? 0 : 4;
    failures += printed("is writing not permitted") ? 8 : 0;
    failures += std::filesystem::exists("full.txt") || unitio::connected(u) ? 16 : 0;
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failures (bits): 1 opened or fatal, 2 no status, 4 no full-disk"
                                       " explanation, 8 the permissions question, 16 a file or unit left";
}

TEST_F(OpenSequential, PlainLayoutFilesAreConvertedOrRefused) {
  // A one-array Header Array file in the plain layout.
  const auto recs = strings_array("ABCD", "plain", {"a"}, 12);
  std::string bytes;
  for (const auto& r : recs) bytes += filestest::plain(r);
  spit("plain.har", bytes);

  const int32_t u = unit();
  OPSFPN(u, "plain.har", "old", "header", 0, recl, ok, err);
  ASSERT_FALSE(isfatal(err)) << out;
  ASSERT_TRUE(ok) << out;
  EXPECT_EQ(KQOPNM::CONVFL.str(), "y");
  EXPECT_EQ(KQOPNM::GIVENM.trimmed(), "plain.har");
  const std::string copy = KQOPNM::OPENNM.trimmed();
  EXPECT_NE(copy, "plain.har");
  EXPECT_TRUE(unitio::exists(copy));
  Text<4> h;
  ASSERT_EQ(records::read(u, h.data(), 4), 0);
  EXPECT_EQ(h.str(), "ABCD");
  CLFILE(u, "keep", err);
  EXPECT_FALSE(unitio::exists(copy));  // the copy goes with its unit

  // Without conversion the layout test refuses the file.
  out.clear();
  KQSCLF(false, false);
  OPSFPN(u, "plain.har", "old", "header", 0, recl, ok, err);
  ASSERT_FALSE(isfatal(err)) << out;
  EXPECT_FALSE(ok);
  EXPECT_EQ(KQOPNM::OPFAIL, 21);
  EXPECT_EQ(KQOPNM::CONVFL.str(), "n");
  EXPECT_TRUE(printed("**UNABLE TO OPEN EXISTING FILE 'plain.har'.")) << out;
  EXPECT_TRUE(printed("This file is a PLAIN binary file. You need to convert it")) << out;
  EXPECT_TRUE(printed("to a MARKED binary file before this program read it.")) << out;
  EXPECT_FALSE(unitio::connected(u));
}

TEST_F(OpenSequential, NoFileHandleLeftGivesTheAdviceAndAFatalError) {
  OPNOFH("f.txt", 5, ENOENT, err);
  EXPECT_TRUE(err.blank());
  EXPECT_TRUE(out.empty());
  OPNOFH("f.txt", 5, EMFILE, err);
  EXPECT_EQ(err.trimmed(), "E - Not enough file handles");
  EXPECT_TRUE(printed("%% Unable to open file f.txt")) << out;
  EXPECT_TRUE(printed("Not enough file handles (IOSTAT = " + std::to_string(EMFILE) + ", LXMARK)")) << out;
  EXPECT_TRUE(printed(R"(C:\WINNT\SYSTEM32), reboot and try running again.)")) << out;

  // A real shortage, in a quiet open: the advice is printed all the same.
  err.blank_out();
  out.clear();
  const int32_t u = unit();
  ASSERT_TRUE(without_file_handles([&] { OPSEQ2(u, "f.txt", "new", "formatted", 0, recl, ok, true, err); }));
  EXPECT_EQ(err.trimmed(), "E - Not enough file handles");
  EXPECT_FALSE(ok);
  EXPECT_TRUE(printed("You need to add the statement")) << out;
  EXPECT_FALSE(printed("IOSTAT value")) << out;
}

// An existing file that cannot be opened to be replaced because the run has
// no file handle left: the shortage is reported as such, as for a file not
// there, not as a file in use in another application; "nwd" (the new file
// made beside the existing one) the same.
TEST_F(OpenSequential, NoFileHandleToReplaceAnExistingFileIsNotAFileInUse) {
  for (const char* status : {"new", "nwd"}) {
    SCOPED_TRACE(status);
    spit("old.txt", "kept\n");
    err.blank_out();
    out.clear();
    const int32_t u = unit();
    ASSERT_TRUE(without_file_handles([&] { OPSFPN(u, "old.txt", status, "formatted", 0, recl, ok, err); }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(err.trimmed(), "E - Not enough file handles");
    EXPECT_EQ(KQOPNM::OPERRN, EMFILE);
    EXPECT_TRUE(printed("You need to add the statement")) << out;
    EXPECT_FALSE(printed("in use in another application")) << out;
    EXPECT_EQ(slurp("old.txt"), "kept\n");
    EXPECT_FALSE(unitio::connected(u));
  }
}

TEST_F(OpenSequential, OPFLPNOpensWithoutARecordLength) {
  const int32_t u = unit();
  int32_t w = u;
  KQUNIT("w120", w, err);
  OPFLPN(u, "f.txt", "new", "print", ok, err);
  ASSERT_TRUE(ok) << out;
  EXPECT_EQ(width_of(u), 120);
  EXPECT_EQ(KQOPNM::GIVENM.trimmed(), "f.txt");
}

}  // namespace
}  // namespace qm
