// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QList>

/// The pictures of the program icon (assets/horloge.png, then assets/icones/horloge-orvo-16, 22,
/// 48 and 64 .png), decoded when the program was built: 32-bit ARGB images over pixels built into
/// the program, the very pixels the PNG reader gives. Defined in a source generated at build time
/// (assets/generer/pixels_icone.cpp).
QList<QImage> imagesIconeProgramme();
