// The last steps of the normal end of a run: every callee runs even after
// an earlier one failed, the first error left decides the stop, and the
// structurally singular end closes its files normally before it fails.
#include "driver/run_end.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qm {
namespace {

struct ScriptedEnd : RunEndCalls {
  std::vector<std::string> calls;
  std::map<std::string, std::string> leaves;  // callee -> the code it leaves
  std::string error_seen_by_close;            // what the closing was handed
  void note(const std::string& name, Chr err) {
    calls.push_back(name);
    auto it = leaves.find(name);
    if (it != leaves.end()) err.assign(it->second);
  }
  void close_files(Chr err) override {
    error_seen_by_close = err.trimmed();
    note("close", err);
  }
  void warn_equations(Chr err) override { note("fxrens", err); }
  void memory_report(Chr err) override { note("kqhmem", err); }
  void origin(Chr err) override { note("origin", err); }
};

using Calls = std::vector<std::string>;

TEST(CloseRun, FirstErrorLeftDecidesAndNoCalleeIsSkipped) {
  struct Case {
    std::map<std::string, std::string> leaves;
    std::string in, out;
  } cases[] = {
      {{}, "", ""},
      {{}, "W-Convergence problems", "W-Convergence problems"},
      {{{"fxrens", "E-Too many equations not well satisfied"}}, "",
       "E-Too many equations not well satisfied"},
      {{{"close", "E-SLN should be kept"}, {"fxrens", "E-Too many equations not well satisfied"}},
       "", "E-SLN should be kept"},
      {{{"kqhmem", "E-Memory report failed"}}, "W-Convergence problems", "E-Memory report failed"},
      {{{"fxrens", "W-Something"}}, "", "W-Something"},
  };
  for (const Case& c : cases) {
    ScriptedEnd e;
    e.leaves = c.leaves;
    RunEndWords w;
    w.DOSIM = w.WARNEQ = w.MEMREP = true;
    ErrText err(c.in);
    close_run(w, e, err);
    EXPECT_EQ(err.trimmed(), c.out) << c.in;
    EXPECT_EQ(e.calls, (Calls{"close", "fxrens", "kqhmem"}));
    // The closing never sees an error in progress: it keeps complete files.
    EXPECT_EQ(e.error_seen_by_close, "");
  }
}

TEST(CloseRun, WarningOnlyWhenSimulatingAndAsked) {
  ScriptedEnd e;
  RunEndWords w;
  w.DOSIM = true;
  w.WARNEQ = false;
  ErrText err;
  close_run(w, e, err);
  EXPECT_EQ(e.calls, (Calls{"close"}));
}

TEST(CloseRun, StructurallySingularEndClosesNormallyThenFails) {
  ScriptedEnd e;
  RunEndWords w;
  w.DOSIM = w.WARNEQ = true;
  w.SNGMOD = true;
  ErrText err;
  close_run(w, e, err);
  EXPECT_EQ(err.trimmed(), "E-LHS Structurally Singular");
  EXPECT_EQ(e.calls, (Calls{"close", "fxrens", "origin"}));
  EXPECT_EQ(e.error_seen_by_close, "");
}

TEST(CloseRun, StructurallySingularKeepsAnEarlierError) {
  ScriptedEnd e;
  e.leaves = {{"fxrens", "E-Too many equations not well satisfied"}};
  RunEndWords w;
  w.DOSIM = w.WARNEQ = w.SNGMOD = true;
  ErrText err;
  close_run(w, e, err);
  EXPECT_EQ(err.trimmed(), "E-Too many equations not well satisfied");
  EXPECT_EQ(e.calls, (Calls{"close", "fxrens"}));
}

}  // namespace
}  // namespace qm
