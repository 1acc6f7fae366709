// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

/// The program icon of every window: the program's own pictures of it (32 x 32 in 256 colours,
/// and the desktop sizes from 16 to 256 pixels), the same that are installed in the desktop's
/// icon theme as "org.example.HorlogeOrvo". It is also the application's icon, made once.
QIcon iconeProgramme();
