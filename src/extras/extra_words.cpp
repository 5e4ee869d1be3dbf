/*
 * Resets the words that the pass's routines share and binds a statement number to the Command-file
 * store's tables.
 */
#include "extras/extra_words.hpp"

#include "model/command_store.hpp"

namespace qm {

void reset_extra_words() {
  ZPXCOM::RDCPOS = 0;
  ZPXCOM::SVRDCP = 0;
  ZPXCOM::SVSAVD = false;
  ZPXCOM::STMTOK = false;
  ZPXCOM::PASSOK = false;
  ZPXCOM::SEMCHK = false;
  ZPXCOM::INFUN = 0;
  ZPXCOM::EL2UN = 0;
  ZPXCOM::TKSTOR = 0;
  ZPXCOM::NSSBEF = 0;
}

StmtContext command_store_context(int32_t num) {
  StmtContext c;
  c.MMCM = KQCM::MMCM;
  c.CMST = KQCM::CMST.view();
  c.CMEN = KQCM::CMEN.view();
  c.num = num;
  c.MMCMCH = KQCM::MMCMCH;
  c.CMCH = KQCM::CMCH.view();
  // A number outside 1..MMCM gets end 0, so CMEN is not indexed out of range.
  c.endpos = num >= 1 && num <= KQCM::MMCM ? KQCM::CMEN(num) : 0;
  c.EXTRAS = true;
  return c;
}

}  // namespace qm
