// SPDX-License-Identifier: MIT
#pragma once

/// Before the application object exists: whether the window system the toolkit is going to use
/// can be reached. The platform is chosen as the toolkit chooses it (its -platform argument,
/// QT_QPA_PLATFORM, then the desktop session's type); an X display named by -display or DISPLAY
/// is opened and closed again, a Wayland display's socket is connected to, and any other platform
/// (offscreen, vnc...) is left to the toolkit. When none of the chosen platforms can be reached,
/// prints one line on standard error naming the display and returns false.
bool affichageAccessible(int argc, char **argv);
