// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FenetreBureau.h"

#include <QByteArray>
#include <QMargins>

#include <xcb/xcb.h>

#include <optional>

/// What the X window manager reads and writes on the windows and the root: the EWMH and Motif
/// properties and the window tree, read and written straight through the application's X
/// connection. Sizes are in the window system's pixels.
namespace ProprietesX11 {

/// The application's X connection; null on another platform or with no application. Asked of
/// the application once, not at every tick's position capture.
xcb_connection_t *connexion();

/// The atom of that name, asked of the server once for the program's life.
xcb_atom_t atome(xcb_connection_t *c, const char *nom);

/// The root window of the first screen.
xcb_window_t racine(xcb_connection_t *c);

/// The values of a property, or nothing when it is not set.
std::optional<QByteArray> propriete(xcb_connection_t *c, xcb_window_t id, xcb_atom_t nom,
                                    xcb_atom_t type, uint32_t longueur);

/// The running window manager's name (_NET_WM_NAME of its check window); empty without one.
QByteArray nomDuGestionnaire(xcb_connection_t *c);

/// True when the window manager lists _NET_FRAME_EXTENTS among what it supports.
bool extentsAnnoncees(xcb_connection_t *c);

/// _NET_FRAME_EXTENTS (left, right, top, bottom), when the window manager has published them.
std::optional<QMargins> lireExtents(xcb_connection_t *c, xcb_window_t id);

/// The frame read from the window tree: how far the outermost ancestor below the root (the
/// window manager's frame window) reaches beyond the client window. Nothing when the window
/// stands right under the root.
QMargins lireArbre(xcb_connection_t *c, xcb_window_t id);

/// Types the window for the running window manager (`rattachee`: it belongs to another window)
/// and writes its Motif hints: only the given functions are offered, never minimise or maximise,
/// and the frame keeps its size whether the window is enabled or not.
void poserIndications(xcb_connection_t *c, xcb_window_t id, FenetreBureau::Fonctions fonctions,
                      bool rattachee);

/// Asks the window manager to keep the mapped window out of the taskbar and the pager, and
/// `dessus`, above all windows.
void demanderEtat(xcb_connection_t *c, xcb_window_t id, bool dessus);

/// True when the window manager holds the window maximised (either way), full screen or rolled
/// up.
bool etatImpose(xcb_connection_t *c, xcb_window_t id);

/// Asks the window manager to take those states away from the window.
void leverEtatsImposes(xcb_connection_t *c, xcb_window_t id);

/// True when the window manager lists the atom of that name among what it supports.
bool gestionnaireSait(xcb_connection_t *c, const char *nom);

/// Asks the window manager, in its own protocol, to put the mapped window's outer frame with its
/// top-left corner at x, y (the screen's pixels), whatever gravity and place it was mapped with.
void demanderPlace(xcb_connection_t *c, xcb_window_t id, int x, int y);

/// Asks the window manager to activate the mapped window as a direct request of the user's.
void demanderActivation(xcb_connection_t *c, xcb_window_t id);

} // namespace ProprietesX11
