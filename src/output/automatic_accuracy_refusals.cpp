// ZVCAA: the refusals of automatic accuracy.
#include "output/automatic_accuracy_refusals.hpp"

#include "runctl/errors.hpp"
#include "runctl/messages.hpp"
#include "runctl/words.hpp"

namespace qm {

// Tests the options one after another; the first that clashes chooses a message, the words that
// fill it and an error code. When none clashes it returns with nothing printed and err untouched.
// It does not look at AUTACC, so the caller must call it only when automatic accuracy is on.
void ZVCAA(bool NEWTON, bool LMC, bool ECS, bool SCS, bool UCS, bool DOUD, CChr SSLOPT,
           CChr SUPOPT, Chr err) {
  const char* text = nullptr;
  const char* with = nullptr;
  const char* code = nullptr;
  if (NEWTON) {
    text = R"(\n \%\% Automatic accuracy cannot be used with %s)";
    with = "Newton's method.";
    code = "E-Aut acc and Newton incompatible";
  } else if (LMC || ECS || SCS || UCS) {
    text = R"(\n \%\% Automatic accuracy cannot be used with \n%s)";
    with = " low memory options LMC,ECS,SCS,UCS.";
    code = "E-Aut acc and low memory options incompatible";
  } else if (!DOUD) {
    text = R"(\n \%\% Automatic accuracy cannot be used when %s)";
    with = "not doing final updates.";
    code = "E-Aut acc and NUD incompatible";
  } else if (!eq(SSLOPT, "n") || !eq(SUPOPT, "n")) {
    text = R"(\n \%\% Automatic accuracy cannot be used when %s)";
    with = "SUP or SSL are selected.";
    code = "E-Aut acc and SUP,SSL incompatible";
  } else {
    return;
  }
  // The message goes out first; if printing fails, that error stands and the refusal code is not
  // set.
  KQTO1(text, with, 0, err);
  if (failed(err, "ZVCAA")) return;
  error_return(code, "ZVCAA", err);
}

}  // namespace qm
