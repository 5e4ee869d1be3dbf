// The temporary log, its copy into the chosen log file, its end after
// option processing, and the log's entry in the report file.
#include "runctl/log_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.hpp"
#include "files/unit_io.hpp"
#include "files/unit_pool.hpp"
#include "runctl/line_output.hpp"
#include "runctl/platform.hpp"
#include "runctl/run_control.hpp"

namespace qm {
namespace {

using coretest::kIdent;
using coretest::text_unit;

const std::string& kHeader = coretest::kLogHeader;

// A started run in a scratch directory with a fixed clock.
struct LogRun : coretest::StartedRun {
  int32_t log_unit() const { return KQRCONM::number(3); }
  // Lines may still sit in the unit's buffer, so it is flushed before the file is read by name;
  // without that the text could come back short.
  std::string content(int32_t unit, const std::string& name) {
    unitio::flush(unit);
    return dir.read(name);
  }
};

// KQTLOG leaves the log in mode 'b', which is why the line written next reaches both places. The
// header goes to the file alone: the terminal shows just that one line.
TEST(TemporaryLog, OpensWithItsHeaderAndTakesTheTerminalLines) {
  LogRun run;
  ErrText err;
  KQTLOG(kIdent, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'b');
  EXPECT_EQ(KQRCONM::KQRCON.at(15), 'y');
  const int32_t u = run.log_unit();
  EXPECT_EQ(unitio::name_of(u), "kqxx1.log");
  KQTOWE("t", 0, "x", "a terminal line");
  EXPECT_EQ(run.content(u, "kqxx1.log"), kHeader + " a terminal line\n");
  EXPECT_EQ(run.screen.lines(), std::vector<std::string>{" a terminal line"});
  unitio::close(u, true);
}

// A name in use is skipped by going on to the next number, and the file that holds it stays as it
// was.
TEST(TemporaryLog, PassesOverNamesThatExist) {
  LogRun run;
  run.dir.write("kqxx1.log", "somebody's file\n");
  ErrText err;
  KQTLOG(kIdent, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(unitio::name_of(run.log_unit()), "kqxx2.log");
  EXPECT_EQ(run.dir.read("kqxx1.log"), "somebody's file\n");
  unitio::close(run.log_unit(), true);
}

TEST(TemporaryLog, CopiedIntoTheChosenLogAndDeleted) {
  LogRun run;
  ErrText err;
  KQTLOG(kIdent, err);
  const int32_t tmp = run.log_unit();
  KQTOWE("t", 0, "x", "first line   ");
  // KQTOWE is used since it does not check the width; the line must be longer than 1024 characters
  // for the cut to show.
  KQTOWE("f", tmp, "a", std::string(1100, 'y'));
  const int32_t chosen = text_unit("run.log", 999);
  KQPLOG(chosen, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_FALSE(run.dir.has("kqxx1.log"));
  EXPECT_FALSE(unitio::connected(tmp));
  // Trailing blanks are dropped and long lines cut to 1024 characters;
  // the marker is not copied.
  EXPECT_EQ(run.content(chosen, "run.log"),
            kHeader + " first line\n" + std::string(1024, 'y') + "\n");
  unitio::close(chosen);
}

// KQPLOG copies up to the first line that equals the marker. A line of the run with the same text
// therefore ends the copy there: "after" is lost and no error is set.
TEST(TemporaryLog, AMarkerLineOfTheRunEndsTheCopyEarly) {
  LogRun run;
  ErrText err;
  KQTLOG(kIdent, err);
  const int32_t tmp = run.log_unit();
  KQTOWE("f", tmp, "a", "before");
  KQTOWE("f", tmp, "a", kLogMarker);
  KQTOWE("f", tmp, "a", "after");
  const int32_t chosen = text_unit("run.log");
  KQPLOG(chosen, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(run.content(chosen, "run.log"), kHeader + "before\n");
  unitio::close(chosen);
}

// The copy is made in mode 'b' when the run is not silent, or in mode 'l' when it is. The other
// pairs set the error and leave the temporary log in place. Each case starts a run of its own, so
// that no mode carries over.
TEST(TemporaryLog, CopyNeedsTheTemporaryLogToBeTheLog) {
  struct Case {
    char mode;
    bool silent;
    bool copies;
  };
  const Case cases[] = {{'b', false, true}, {'l', true, true}, {'b', true, false},
                        {'l', false, false}, {'n', false, false}};
  for (const Case& c : cases) {
    LogRun run;
    ErrText err;
    KQTLOG(kIdent, err);
    const int32_t tmp = run.log_unit();
    KQSSIL(c.silent);
    // Mode 'n' is reached by switching the log off, not by passing the letter as a mode.
    if (c.mode == 'n') {
      KQSLOG(false, tmp, " ", err);
    } else {
      KQSLOG(true, tmp, CChr(&c.mode, 1), err);
    }
    const int32_t chosen = text_unit("run.log");
    KQPLOG(chosen, err);
    EXPECT_EQ(err.trimmed(), c.copies ? "" : "E-Unexpected TLOGCH") << c.mode << c.silent;
    EXPECT_EQ(run.dir.has("kqxx1.log"), !c.copies);
    unitio::close(chosen);
    unitio::close(tmp, true);
  }
}

// With false as its second argument KQTLG drops the log: the mode becomes 'n', the file is
// deleted, the unit's pool slot is freed and the caller's flag is cleared.
TEST(TemporaryLog, EndedWithoutALogFile) {
  LogRun run;
  ErrText err;
  KQTLOG(kIdent, err);
  const int32_t tmp = run.log_unit();
  bool tmplog = true;
  KQTLG(tmplog, false, err);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(tmplog);
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'n');
  EXPECT_FALSE(run.dir.has("kqxx1.log"));
  EXPECT_EQ(unitpool::slot_of(tmp)->inuse, 0);
  // Once ended, a second call only writes the report entry.
  KQTLG(tmplog, false, err);
  EXPECT_TRUE(err.blank());
}

// With true the file stays and the mode remains 'b', but the flag is cleared all the same, as the
// log is no longer temporary. The report file has to be set before KQTLG, which writes the entry.
TEST(TemporaryLog, KeptAsTheRunsLogAndNamedInTheReport) {
  LogRun run;
  ErrText err;
  const int32_t rpt = text_unit("run.rpt", 612);
  KQSRPT(true, rpt);
  KQTLOG(kIdent, err);
  bool tmplog = true;
  KQTLG(tmplog, true, err);
  EXPECT_TRUE(err.blank());
  EXPECT_FALSE(tmplog);
  EXPECT_EQ(KQRCONM::KQRCON.at(19), 'b');
  EXPECT_TRUE(run.dir.has("kqxx1.log"));
  EXPECT_EQ(run.content(rpt, "run.rpt"), "Log file = kqxx1.log\n");
  unitio::close(run.log_unit(), true);
  unitio::close(rpt);
}

// Mode "l" is accepted by KQPLOG in a silent run, but KQTLG refuses it here while the flag is
// true.
TEST(TemporaryLog, EndingNeedsModeB) {
  LogRun run;
  ErrText err;
  KQTLOG(kIdent, err);
  const int32_t tmp = run.log_unit();
  KQSLOG(true, tmp, "l", err);
  bool tmplog = true;
  KQTLG(tmplog, false, err);
  EXPECT_EQ(err.trimmed(), "E-Unexpected TLOGCH");
  unitio::close(tmp, true);
}

// KQLFRP does nothing, and sets no error, while the report file or the log is missing. An error
// already set neither stops the entry nor is overwritten by it.
TEST(LogReportEntry, OnlyWithAReportFileAndALog) {
  LogRun run;
  ErrText err;
  KQLFRP(err);  // no report file
  EXPECT_TRUE(err.blank());
  const int32_t rpt = text_unit("run.rpt", 612);
  KQSRPT(true, rpt);
  KQLFRP(err);  // no log
  EXPECT_EQ(run.content(rpt, "run.rpt"), "");
  const int32_t log = text_unit("my.log");
  KQSLOG(true, log, "l", err);
  ErrText failing("E-Earlier failure");
  KQLFRP(failing);  // written during an error exit too
  EXPECT_EQ(failing.trimmed(), "E-Earlier failure");
  EXPECT_EQ(run.content(rpt, "run.rpt"), "Log file = my.log\n");
  // The log is switched off before its unit is closed, so that no later terminal line is sent to a
  // closed unit.
  KQSLOG(false, log, " ", err);
  unitio::close(log);
  unitio::close(rpt);
}

}  // namespace
}  // namespace qm
