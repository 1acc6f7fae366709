// SPDX-License-Identifier: MIT
#pragma once

#include <QFlags>
#include <QMargins>

class Encadrement;
class QPoint;
class QSize;
class QWidget;

/// Everything the program knows of the window manager: how a top-level window is typed, listed
/// and offered to the user, the close requests it turns down, and the frame drawn around it.
/// On X11 this is said through the EWMH and Motif hints and read from the window's properties
/// and the window tree; elsewhere the hints do nothing and the platform's own frame is taken.
namespace FenetreBureau {

enum Fonction {
    Deplacer = 0x1,
    Redimensionner = 0x2,
    Fermer = 0x4,
};
Q_DECLARE_FLAGS(Fonctions, Fonction)

/// Takes charge of a top-level window for its whole life. At every show the window is typed
/// and keeps out of the taskbar and the pager, offering only the given functions (never minimise
/// or maximise), and its wait for the frame begins. A close asked through the frame is turned
/// down when the window offers no close or is disabled. A disabled window keeps its frame and
/// what the window manager offers, and undoes any move or resize made through the frame. A
/// window minimised by the desktop (which nothing of the program can undo otherwise) is shown
/// again.
void gerer(QWidget *fenetre, Fonctions fonctions);

/// The window, taken in charge, belongs to `proprietaire` from its next show on: the window
/// manager keeps it above its owner. Without an owner a tool window belongs to the whole program,
/// and metacity lifts every tool window of a program into the highest layer any of them has: the
/// clock raised would cover the notice kept above all windows.
void rattacher(QWidget *fenetre, QWidget *proprietaire);

/// Re-sends the hints now (after the window's flags changed, which makes Qt rewrite them).
void reappliquer(QWidget *fenetre);

/// The window's framing: its notice Encadrement::encadree says "this window is framed now".
/// Null for a window not taken in charge.
Encadrement *encadrement(QWidget *fenetre);

/// True once the shown window is framed (or has no frame to come).
bool encadree(const QWidget *fenetre);

/// True once the shown window stands where the window manager put it: framed, and on the screen.
/// Before, the window system reports the places the window passes through as the window manager
/// takes it (openbox reparents it into a frame still at 0,0, then moves the frame to the window's
/// place): they are not the window's, and are neither recorded nor trusted.
bool placee(const QWidget *fenetre);

/// The frame the window manager draws around the client area, in the window's pixels; nothing
/// until the window is framed.
QMargins cadre(const QWidget *fenetre);

/// The program's own assignment of the client area's size. The resize event it raises inside
/// the call is a size event; the window system's later replies to it are not.
void redimensionner(QWidget *fenetre, const QSize &taille);
/// At the program's pace: the window's last assigned size asked again where the window manager
/// dropped the request without a word (see Gardien::reprendreTaille).
void reprendreTaille(QWidget *fenetre);

/// The outer frame's origin, in pixels: where the client area stands, less the frame.
QPoint origine(const QWidget *fenetre);

/// The program's own move of the window's outer frame to `origine`, in pixels. Once the window
/// is framed the client area is placed inside the frame; before, the window manager is asked to
/// put its frame there.
void deplacer(QWidget *fenetre, const QPoint &origine);

/// True while the window manager holds the window in a state it does not offer (maximised, full
/// screen, rolled up), which it is being asked to leave, and for a moment after: the window's
/// place, size and frame then are not its own, and are neither recorded nor refitted.
bool etatImpose(const QWidget *fenetre);

/// True while the program's own assignment of a size would be answered with sizes the user never
/// made: the window manager drags the frame (a button is held) and is one that does so (mutter).
/// An assignment that can wait (a refit) waits for the drag's end.
bool tailleDeformee(const QWidget *fenetre);

/// Asked from the window's resizeEvent(): true when the resize event it handles is a size event,
/// the program's own assignment or a change the user made with the frame of an enabled window.
/// The window system's replies to the program's assignments, and the frame's arrival, are not.
/// The window's attendant has told that event apart as it came, before the window gets it.
bool evenementDeTaille(const QWidget *fenetre);

/// Raises the shown window and gives it the keyboard focus because the user asked for it
/// (starting the program again): the window manager takes it as the user's own request, not as
/// a program's, which a focus-stealing rule may turn down.
void activerALaDemande(QWidget *fenetre);

/// False where the platform cannot say where a window stands nor put it anywhere: native Wayland,
/// where a window reports 0,0 or odd places, and an X window manager that places windows itself
/// and reports each at 0,0 (weston's, for Xwayland). Positions are then neither captured nor
/// applied, and the record keeps the last place known.
bool positionConnue();

} // namespace FenetreBureau

Q_DECLARE_OPERATORS_FOR_FLAGS(FenetreBureau::Fonctions)
