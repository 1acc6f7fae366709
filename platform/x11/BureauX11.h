// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FenetreBureau.h"

#include <QMargins>
#include <QPoint>
#include <QSize>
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
/// takes it, offering only `fonctions`; `rattachee` for a window that belongs to another.
void indiquer(WId fenetre, FenetreBureau::Fonctions fonctions, bool rattachee);

/// The mapped window: its hints again and its state kept out of the taskbar and the pager (hide()
/// drops the state, so this follows every show), and `dessus`, above all windows again.
void indiquerEtat(WId fenetre, FenetreBureau::Fonctions fonctions, bool rattachee, bool dessus);

/// True when the window manager holds the window maximised, full screen or rolled up.
bool etatImpose(WId fenetre);

/// Asks the window manager to take those states away from the window.
void leverEtatsImposes(WId fenetre);

/// Asks the window manager to put the mapped window's outer frame at `origine` (the window
/// system's pixels) in its own protocol, which holds whatever place and gravity the window was
/// mapped with; nothing where the window manager has no such request, or places windows itself.
void placerCadre(WId fenetre, const QPoint &origine);

/// The window's size as the X server holds it now (its pixels), asked of it, whatever the
/// window manager last reported; nothing without an X server.
std::optional<QSize> taille(WId fenetre);

/// Where the window's client area stands on the screen as the X server holds it now (its
/// pixels), asked of it, whatever the window manager last reported; nothing without an X server.
std::optional<QPoint> placeClient(WId fenetre);

/// Asks again for the mapped window's place, its client area at `client` and so its outer frame
/// at `cadre` (the window system's pixels), as FenetreBureau::deplacer asked for it already: the
/// toolkit sends nothing for a place it believes the window has. Nothing where the window
/// manager places windows itself.
void redemanderPlace(WId fenetre, const QPoint &client, const QPoint &cadre);

/// True while a pointer button is held down (a window manager's drag of the frame lasts as long).
bool boutonTenu();

/// True when the X window manager answers a size asked while it drags the window's frame with
/// sizes of its own, which the program would take for the user's.
bool gestionnaireDeformeEnGlissement();

/// Asks again for the mapped window's size `taille` (the window system's pixels), as the toolkit
/// asked for it already: the toolkit sends nothing for a size it believes the window has.
void redemanderTaille(WId fenetre, const QSize &taille);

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
