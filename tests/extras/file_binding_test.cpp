// What the FILE front end writes is what the data-file binder reads: an
// extra NEW file is bound to its actual name and created like the model's
// own new files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../data/data_fixture.hpp"
#include "data/data_binding.hpp"
#include "extras/extra_words.hpp"
#include "extras/front_end_file.hpp"
#include "extras/statement_tokeniser.hpp"
#include "model/shared_tables.hpp"
#include "runctl/words.hpp"

namespace {

using namespace qm;
using namespace qm::datatest;

class ExtraFileBinding : public DataFilesTest {};

TEST_F(ExtraFileBinding, AnExtraNewFileIsCreatedByTheBinder) {
  model_files({{"SETDEFS"}});
  make_ha("tiny-sets.har");
  load_cmf("file SETDEFS = tiny-sets.har ;\nxfile (new) XOUT \"xout.har\" ;\n");
  ASSERT_FALSE(isfatal(err)) << err.trimmed();
  reset_extra_words();
  const StmtContext sc = command_store_context(2);
  ZPXCOM::RDCPOS = std::abs(KQCM::CMST(2)) + ZPSLL("xfile");
  ZPXCOM::SEMCHK = ZPXCOM::PASSOK = ZPXCOM::STMTOK = true;
  ZVPEFL(numfl, sc, err);
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  ASSERT_TRUE(ZPXCOM::STMTOK) << out;
  ASSERT_EQ(numfl, 2);
  bind();
  ASSERT_FALSE(isfatal(err)) << err.trimmed() << out;
  EXPECT_EQ(afn(2, 1), "xout.har");
  EXPECT_TRUE(exists("xout.har"));
}

}  // namespace
