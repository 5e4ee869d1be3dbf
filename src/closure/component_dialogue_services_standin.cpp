// Stand-ins for CHGCN and AVLC (see the header).
#include "closure/component_dialogue_services_standin.hpp"

#include <string>

#include "closure/component_lists.hpp"
#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/prompted_numbers.hpp"

namespace qm {

// A request that does not fit leaves err as the prompts left it, so a caller has to test ok as
// well as err.
void CHGCN(CChr varname, int32_t most, CChr purpose, int32_t mmlist, CChr listname,
           int32_t offset, Arr<int32_t> LIST, int32_t width, int32_t& count, bool& ok, Chr err) {
  constexpr const char* kWho = "CHGCN";
  (void)listname;
  (void)width;
  // Set first so that each early return reports failure with a count of 0, even when some numbers
  // have already gone into LIST.
  ok = false;
  count = 0;
  const std::string name = CChr(varname).trimmed();
  KQTO2(R"(\n Type in the NUMBER of components of '%t' you)", R"( wish to set %t.)", name, purpose,
        0, 0, err);
  if (failed(err, kWho)) return;
  int32_t n = 0;
  KQBET(1, most, n, err);
  if (failed(err, kWho)) return;
  // The sum is taken in 64 bits so that it cannot wrap. With offset 8 and mmlist 10, n = 2 just
  // fits, while n = 3 gives 11 and returns before the second prompt.
  if (static_cast<int64_t>(offset) + n > mmlist) return;
  KQTO2(R"(\n Type in the %i ACTUAL COMPONENT(S) of '%t' you)", R"( wish to set %t.)", name,
        purpose, n, 0, err);
  if (failed(err, kWho)) return;
  for (int32_t k = 1; k <= n; ++k) {
    int32_t v = 0;
    KQINNT(v, err);
    if (failed(err, kWho)) return;
    LIST(offset + k) = v;
  }
  count = n;
  ok = true;
}

void AVLC(CChr pooladj, int32_t iv, const CharArray& names, Arr<const int32_t> sizes,
          Arr<const int32_t> poolcounts, int32_t pooltotal, Arr<const int32_t> poollist,
          int32_t poolpos, int32_t width, Chr err) {
  constexpr const char* kWho = "AVLC";
  const std::string name = names(iv).trimmed();
  const int32_t c = poolcounts(iv), s = sizes(iv);
  KQTO1(R"( Variable '%t' has %i components.)", name, s, err);
  if (failed(err, kWho)) return;
  // A variable chosen whole has no entries in the pool list, so poolpos must not be used for it.
  if (c == s) {
    KQTO2(R"( All %i components of variable '%t' are)", R"(\n     %t.)", name, pooladj, c, 0,
          err);
    failed(err, kWho);
    return;
  }
  KQTOG("t", 0, R"( Just %i of the %i components of variable '%t' are)",
        R"(\n   %t. These are components numbered:)", R"(\x)", name, pooladj, " ", c, s, 0.0f,
        0.0f, err);
  if (failed(err, kWho)) return;
  // PRCMP needs at least one entry, so a count of 0 prints the heading only.
  if (c > 0) {
    PRCMP(0, pooltotal, poollist, c, poolpos, width, err);
    failed(err, kWho);
  }
}

}  // namespace qm
