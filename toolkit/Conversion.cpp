// SPDX-License-Identifier: MIT
#include "toolkit/Conversion.h"

#include <cmath>
#include <limits>

qint16 CInt(double valeur)
{
    if (std::isnan(valeur))
        return 0;
    constexpr double bas = std::numeric_limits<qint16>::min();
    constexpr double haut = std::numeric_limits<qint16>::max();
    if (valeur <= bas)
        return std::numeric_limits<qint16>::min();
    if (valeur >= haut)
        return std::numeric_limits<qint16>::max();
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<qint16>(std::nearbyint(valeur));
}
