// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

/// Puts a top-level window into the band of windows kept above all others, or takes it out,
/// without moving, resizing, activating or re-showing it. On X11 the window manager shows the
/// state as _NET_WM_STATE_ABOVE. A window not shown yet takes the state at its first show.
void ToujoursDessus(QWidget *fenetre, bool dessus);
