// Conversions of real numbers to integers that never overflow, and 32-bit wrapping arithmetic.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero like a C cast; values beyond the int32 range saturate and NaN gives 0.
inline std::int32_t TruncToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Two's-complement 32-bit arithmetic that wraps instead of overflowing.
inline std::int32_t WrapSub32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline std::int32_t WrapMul32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
