#include "common/Rotunjeste.h"

#include <cmath>

using platform::Variant;

Variant Rotunjeste_Valoare(const Variant &value, std::uint8_t decimals)
{
    if (value.isNull())
        return value;
    const std::optional<double> number = value.toNumber();
    if (!number)
        return value;

    const double factor = std::pow(10.0, decimals);
    // Decided on the raw product: 1.005 * 100 is 100.49999999999999, so it
    // stays 1.00. The sheets editor has always rounded this way.
    const double scaled = *number * factor;
    if (!std::isfinite(scaled))
        return value;
    const double t = std::trunc(scaled);
    const double fraction = scaled - t;
    double result;
    if (*number >= 0)
        result = fraction >= 0.5 ? (t + 1) / factor : t / factor;
    else
        result = fraction <= -0.5 ? (t - 1) / factor : t / factor;
    if (!std::isfinite(result))
        return value;
    return Variant(result);
}
