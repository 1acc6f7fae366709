// SPDX-License-Identifier: MIT
#pragma once

/// Before the application object exists: whether the window system the toolkit is going to use
/// can be reached. The platform is chosen as the toolkit chooses it (its -platform argument,
/// QT_QPA_PLATFORM, then the desktop session's type); an X display named by -display or DISPLAY
/// is opened, a Wayland display's socket is connected to, and any other platform (offscreen,
/// vnc...) is left to the toolkit. When none of the chosen platforms can be reached, prints one
/// line on standard error naming the display and returns false.
/// The X connection stays open until fermerSondeAffichage(): an X server resets itself when its
/// last client leaves, dropping whatever connects meanwhile, so on a server with no other client
/// a probe closed before the toolkit connects would take the toolkit's display away.
bool affichageAccessible(int argc, char **argv);

/// Closes the probe's X connection, once the application object holds its own.
void fermerSondeAffichage();

/// The command line the application object is built from: the program's own, with
/// "-platform xcb;wayland" added on a Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE
/// "wayland") where the user chose no platform (neither -platform nor QT_QPA_PLATFORM). The
/// program then runs through Xwayland, where positions, always on top and the sizing around the
/// window manager's frame work, and natively on Wayland only where no X server answers. argc is
/// set to the new count; the arguments live as long as the program.
char **argumentsDuToolkit(int &argc, char **argv);
