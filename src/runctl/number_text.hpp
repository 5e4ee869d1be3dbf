// Numbers as text in the program's fixed forms.
#pragma once

#include <cstdint>

#include "runctl/errors.hpp"
#include "runctl/fixtext.hpp"

namespace qm {

// A non-negative integer as left-justified digits; `length` is the number
// of digits.  Fails for a negative value and for a text too short.
void KQPITC(int32_t value, Chr text, int32_t& length, Chr err);
// An integer of either sign ("-" and the digits of the magnitude).
void KQAITC(int32_t value, Chr text, int32_t& length, Chr err);
// A real in a field of the text's length with `decimals` decimals, fixed
// form when it fits (the last column stays blank), else exponent form.
void RTOCH(float value, int32_t decimals, Chr text, Chr err);
// The total of the first `count` entries of an array of `size` entries.
void INTTOT(int32_t size, int32_t count, const int32_t* array, int32_t& total, Chr err);

}  // namespace qm
