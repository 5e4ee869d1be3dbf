// Error paths of the lookups on the stored Command file: which routines
// the trace-back names when a statement has fewer words than asked for.
#include <gtest/gtest.h>

#include <string>

#include "cmdfile_fixture.hpp"

namespace qm::cmdtest {
namespace {

using LookupErrors = CmdFileTest;

// The expected word is taken by the word lookup, whose own failure comes
// first in the trace-back, then the expected-word check passes it on.
TEST_F(LookupErrors, ExpectedWordBeyondTheStatementTracesBackThroughTheWordLookup) {
  read("model = qm4471 ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  screen.out.clear();
  int32_t end = 0;
  CMEXWD(";", 1, end, 5, KQCM::MMCM, 1, KQCM::CMST.view(), KQCM::CMEN.view(), KQCM::MMCMCH,
         KQCM::CMCH.view(), err);
  EXPECT_EQ(err.trimmed(), "E-Word not found");
  const std::string& out = screen.out;
  const size_t inner = out.find("(ERROR RETURN FROM ROUTINE: CMGNWC)");
  const size_t outer = out.find("(ERROR RETURN FROM ROUTINE: CMEXWD)");
  ASSERT_NE(inner, std::string::npos) << out;
  ASSERT_NE(outer, std::string::npos) << out;
  EXPECT_LT(inner, outer);
  EXPECT_LT(out.find("(E-Word not found)"), outer);
}

}  // namespace
}  // namespace qm::cmdtest
