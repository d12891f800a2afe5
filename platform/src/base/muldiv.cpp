// MulDiv with a 64-bit intermediate.
#include <cstdint>
#include <limits>

#include "platform/base.h"

INT MulDiv(INT number, INT numerator, INT denominator) {
  // -1 also reports overflow, which callers cannot tell apart from a true result of -1.
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const std::int64_t divisor =
      denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
  const std::int64_t magnitude = product < 0 ? -product : product;
  // Round half away from zero.
  const std::int64_t quotient = (magnitude + divisor / 2) / divisor;
  // The result is negative only when exactly one of product and denominator is negative.
  const std::int64_t result = ((product < 0) != (denominator < 0)) ? -quotient : quotient;
  if (result > std::numeric_limits<INT>::max() || result < std::numeric_limits<INT>::min())
    return -1;
  return static_cast<INT>(result);
}
