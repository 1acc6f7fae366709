// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Encadrement.h"
#include "platform/FenetreBureau.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

class QResizeEvent;

/// A window's attendant, for the window-manager layer (FenetreBureau): its hints, its frame and
/// the changes of size it is to tell apart. What it asks of an X window manager goes through
/// BureauX11; the rest (the close turned down, a disabled window held in place, a minimised
/// window shown again) holds on every platform.
class Gardien : public QObject
{
public:
    /// How long the geometry of a state the window manager imposed may still come after it has
    /// gone.
    static constexpr qint64 AttenteReponse = 1000;
    /// How many times a size the window manager dropped is asked again before the window keeps
    /// the size it has.
    static constexpr int ReprisesMax = 3;

    Gardien(QWidget *fenetre, FenetreBureau::Fonctions fonctions);
    ~Gardien() override;

    /// The window's attendant, or null for a window not taken in charge. Looked for at every
    /// tick; a window destroyed at exit still finds its own.
    static Gardien *de(const QWidget *fenetre);

    /// True on a native Wayland platform; asked of the application once.
    static bool surWayland();

    Encadrement &encadrement() { return encadrement_; }

    /// Re-sends the hints and the state of the shown window.
    void maintenant();

    // From the X events.
    void extentsChangees();
    void structureChangee();
    /// The window manager changed the window's state: a state the window does not offer
    /// (maximised, full screen, rolled up) is asked away, and the window goes back to its own
    /// size and place once it has gone.
    void etatChange();

    /// True while the window manager holds the window in a state it does not offer, and for
    /// AttenteReponse after, while the geometry of that state may still be on its way.
    bool impose() const { return impose_ || horloge() < retourJusqua_; }

    /// The program assigns this size: the window system's replies to it are not size events,
    /// however late the window manager gives them (a loaded one takes seconds).
    void attendreTaille(const QSize &taille);
    /// At the program's pace (its ticks): the last size it assigned is asked again where the
    /// window does not have it and the window manager has said nothing of it, once no button is
    /// held.
    void reprendreTaille();
    /// The program puts the frame's origin there: a disabled window is held there.
    void tenirOrigine(const QPoint &origine)
    {
        tenue_.origine = origine;
        propre_.origine = origine;
        origineRapportee_ = false;
    }
    void rattacher(QWidget *proprietaire) { proprietaire_ = proprietaire; }
    /// Whether the last resize event of the window was a size event.
    bool dernierEstTaille() const { return dernierEstTaille_; }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    struct Tenue
    {
        QPoint origine;
        QSize taille;
    };

    /// Each window's attendant, by the window's address. It lives as long as the program, so
    /// that a window destroyed at exit still finds it.
    static QHash<const QWidget *, Gardien *> &parFenetre();
    static qint64 horloge();

    WId id() const;
    qreal rapport() const;
    QMargins arbre() const;
    void montree();
    bool classer(const QResizeEvent *evenement);
    /// True once the window's properties say the window manager holds it in a state it does not
    /// offer: its move, resize and frame events may come before that state's own event.
    bool imposeMaintenant();
    /// Back at its own size and place, after a state the window manager imposed.
    void revenir();
    /// The window system moved the window, out of any imposed state.
    void deplacee();
    void encadree();
    void retablirPlusTard();
    /// The place a disabled window was put back at, read from the window system until it holds.
    void verifierPlace();
    void sortirDeLIcone();

    QPointer<QWidget> fenetre_;
    const QWidget *cle_; // the window's address, which stays its key while it is destroyed
    QPointer<QWidget> proprietaire_;
    FenetreBureau::Fonctions fonctions_;
    Encadrement encadrement_;
    /// The sizes the program asked for and the window system has not yet answered, in order.
    std::vector<QSize> attendues_;
    Tenue tenue_;
    Tenue propre_; // the window's own place and size, out of any state the window manager imposed
    bool impose_ = false;
    qint64 retourJusqua_ = 0;
    bool dernierEstTaille_ = true;
    bool retablissement_ = false;
    bool origineRapportee_ = false; // propre_.origine read from the window system's report
    /// The last size assigned, since when, whether it is still to be checked, and how many times
    /// it was asked again.
    qint64 demandeA_ = 0;
    bool aVerifier_ = false;
    int reprises_ = 0;
    /// The check of a disabled window's place put back, and how many times it was asked again.
    QTimer *verificationPlace_;
    int reprisesPlace_ = 0;
};
