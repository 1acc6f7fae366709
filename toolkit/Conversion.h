// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

/// Converts a real to a 16-bit signed integer: the nearest whole number, halves going to the
/// even neighbour (48.5 gives 48, 49.5 gives 50). Values beyond the 16-bit range saturate at its
/// ends, and a value that is not a number gives 0, so the conversion never fails.
qint16 CInt(double valeur);

/// Converts a real to single precision, as the position capture stores the left edge.
inline float CSng(double valeur)
{
    return static_cast<float>(valeur);
}
