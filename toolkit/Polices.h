// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

/// The default font of every form of the program, Arial 8: what a control with no font of its
/// own is drawn in (the panel's links and OK, the notice's OK). One font for all the forms, so the
/// alarm's notice lays out its OK in a font the program already uses rather than in the
/// desktop's default, which nothing else draws in and which would stay loaded after the notice.
QFont policeDesFormulaires();
