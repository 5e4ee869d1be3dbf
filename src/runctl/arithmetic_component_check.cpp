// The arithmetic check of the solution-combining and extrapolation code,
// which names the variable component concerned.  (In a file of its own: it
// is the one arithmetic check that needs the component names of the
// closure library.)
#include "closure/component_names.hpp"
#include "runctl/arithmetic_checks.hpp"
#include "runctl/messages.hpp"

namespace qm {

void KQAPSC(int32_t vcno, int32_t cmpno, CChr text1, CChr text2, int32_t capargc, int32_t numvar,
            const CharArray& names, const int32_t* nargs, int32_t capargs, const int32_t* argsets,
            int32_t capsets, const CharArray& stelst, const int32_t* ssz, int32_t capel,
            const CharArray& stel, bool clear, int32_t /*unused1*/, int32_t /*unused2*/,
            bool& found, Chr err) {
  bool any = false;
  Text<128> problems;
  KQAPRB(clear, any, problems, err);
  if (!any) return;
  found = true;
  KQTO1(R"( \n \%\% Arithmetic problem: %t)", problems, 0, err);
  if (failed(err, "KQAPSC")) return;
  Text<128> name;
  int32_t len = 0;
  KQCTA2(vcno, cmpno, capargc, numvar, names, nargs, capargs, argsets, capsets, stelst, ssz, capel,
         stel, ",", 1, name, len, err);
  if (failed(err, "KQAPSC")) return;
  KQTO2(text1, text2, name.sub(1, len), " ", 0, 0, err);
  if (failed(err, "KQAPSC")) return;
}

}  // namespace qm
