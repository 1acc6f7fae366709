// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QtGlobal>

/// Turns a 0x00BBGGRR colour value into a QColor.
inline QColor couleurBgr(quint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
