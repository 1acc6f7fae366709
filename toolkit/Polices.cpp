// SPDX-License-Identifier: MIT
#include "toolkit/Polices.h"

// Builds a new 8-point Arial font at each call.
QFont policeDesFormulaires()
{
    return QFont(QStringLiteral("Arial"), 8);
}
