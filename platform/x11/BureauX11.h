// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FenetreBureau.h"

#include <QMargins>
#include <QWindow>

#include <optional>

class Gardien;

/// What a window's attendant asks of the X window manager, by the window's native id, in the
/// window system's pixels. Built on X11 where the X development files are found; otherwise a
/// no-op stands in, which says there is no X server, so every window is framed at once by its
/// platform.
namespace BureauX11 {

/// True when the application talks to an X server.
bool present();

/// Before the window is mapped: types it and writes the hints the window manager reads when it
/// takes it, offering only `fonctions`.
void indiquer(WId fenetre, FenetreBureau::Fonctions fonctions);

/// The mapped window: its hints again and its state kept out of the taskbar and the pager (hide()
/// drops the state, so this follows every show).
void indiquerEtat(WId fenetre, FenetreBureau::Fonctions fonctions);

/// Asks the window manager to activate the mapped window, as the user asked for it.
void activer(WId fenetre);

/// True when the window manager says it publishes frame extents.
bool extentsAnnoncees();

/// The frame extents the window manager has published for the window, if any.
std::optional<QMargins> extents(WId fenetre);

/// The frame read from the window tree; nothing when the window stands right under the root.
QMargins arbre(WId fenetre);

/// The frame events of the window go to `gardien` from now on.
void ecouter(WId fenetre, Gardien *gardien);

/// No more frame events go to `gardien`.
void oublier(const Gardien *gardien);

/// True when the X window manager places windows itself and reports each at 0,0.
bool gestionnairePlaceSeul();

} // namespace BureauX11
