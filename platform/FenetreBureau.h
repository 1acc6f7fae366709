// SPDX-License-Identifier: MIT
#pragma once

#include <QFlags>

class QWidget;

/// What the window manager offers on a top-level window, and how it lists it. On X11 this is
/// said through the EWMH and Motif hints; elsewhere the calls do nothing.
namespace FenetreBureau {

enum Fonction {
    Deplacer = 0x1,
    Redimensionner = 0x2,
    Fermer = 0x4,
};
Q_DECLARE_FLAGS(Fonctions, Fonction)

/// Keeps the window out of the taskbar and the pager and offers only the given functions (never
/// minimise or maximise), after every show and every change of its flags. While the window is
/// disabled it offers none, so it can be neither moved, resized nor closed from its frame.
void gerer(QWidget *fenetre, Fonctions fonctions);

/// Re-sends the hints now (after the window's flags changed, which makes Qt rewrite them).
void reappliquer(QWidget *fenetre);

/// How long, in milliseconds, a window that has just shown waits for the window manager to
/// frame it before it goes on as if there were no frame to come.
inline constexpr qint64 AttenteCadreMax = 2000;

/// True when the window's frame geometry is final: the window manager has framed it, or there is
/// no window manager to do so.
bool cadreConnu(const QWidget *fenetre);

} // namespace FenetreBureau

Q_DECLARE_OPERATORS_FOR_FLAGS(FenetreBureau::Fonctions)
