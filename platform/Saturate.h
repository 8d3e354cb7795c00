#pragma once

#include <QtGlobal>

#include <algorithm>
#include <limits>

// A coordinate or width worked out in 64 bits, as an int: held at the ends of the
// int range instead of wrapping, so a text or page part far too wide for a page
// still ends where it can.
inline constexpr int SaturatedInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
