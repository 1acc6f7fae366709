// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

/// The program icon of every window: the program's own pictures of it (32 x 32 in 256 colours,
/// and the window sizes from 16 to 64 pixels), the same that are installed in the desktop's
/// icon theme as "org.example.HorlogeOrvo" beside its larger sizes. It is also the
/// application's icon, made once.
QIcon iconeProgramme();
