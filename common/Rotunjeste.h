#pragma once
#include "platform/Variant.h"

#include <cstdint>

// Half away from zero on the raw double product value * 10^decimals, with no
// correction of representation error (1.005 to 2 decimals gives 1.00). Null
// gives Null; a value that is not a number (Empty counts as 0) comes back
// unchanged. The one rounding of the program that is not half to even.
platform::Variant Rotunjeste_Valoare(const platform::Variant &value, std::uint8_t decimals);
