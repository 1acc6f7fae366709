// SPDX-License-Identifier: MIT
#include "platform/FenetreBureau.h"

#include "platform/Gardien.h"
#include "platform/x11/BureauX11.h"

#include <QRect>
#include <QWidget>
#include <QWindow>

#include <cmath>

void FenetreBureau::gerer(QWidget *fenetre, Fonctions fonctions)
{
    if (!Gardien::de(fenetre))
        new Gardien(fenetre, fonctions);
}

void FenetreBureau::rattacher(QWidget *fenetre, QWidget *proprietaire)
{
    if (Gardien *g = Gardien::de(fenetre))
        g->rattacher(proprietaire);
}

void FenetreBureau::reappliquer(QWidget *fenetre)
{
    if (Gardien *g = Gardien::de(fenetre))
        g->maintenant();
}

Encadrement *FenetreBureau::encadrement(QWidget *fenetre)
{
    Gardien *g = Gardien::de(fenetre);
    return g ? &g->encadrement() : nullptr;
}

bool FenetreBureau::encadree(const QWidget *fenetre)
{
    Gardien *g = Gardien::de(fenetre);
    return !g || g->encadrement().estEncadree();
}

bool FenetreBureau::placee(const QWidget *fenetre)
{
    // The exposure follows the window manager's map of the window, which comes after it has put
    // the frame in place; the window system's reports come in order, so every place reported
    // before it has been applied by then.
    const QWindow *handle = fenetre->windowHandle();
    return fenetre->isVisible() && handle && handle->isExposed() && encadree(fenetre);
}

QMargins FenetreBureau::cadre(const QWidget *fenetre)
{
    Gardien *g = Gardien::de(fenetre);
    return g ? g->encadrement().cadre() : QMargins();
}

void FenetreBureau::redimensionner(QWidget *fenetre, const QSize &taille)
{
    if (Gardien *g = Gardien::de(fenetre))
        g->attendreTaille(taille);
    fenetre->resize(taille);
}

void FenetreBureau::reprendreTaille(QWidget *fenetre)
{
    if (Gardien *g = Gardien::de(fenetre))
        g->reprendreTaille();
}

QPoint FenetreBureau::origine(const QWidget *fenetre)
{
    const QMargins m = cadre(fenetre);
    return fenetre->geometry().topLeft() - QPoint(m.left(), m.top());
}

void FenetreBureau::deplacer(QWidget *fenetre, const QPoint &origine)
{
    Gardien *g = Gardien::de(fenetre);
    if (g)
        g->tenirOrigine(origine);
    if (!g || !g->encadrement().estEncadree() || !fenetre->isVisible()) {
        fenetre->move(origine);
        return;
    }
    // WORKAROUND: Qt learns the frame only at the window's next move or resize event, and until
    // then move() places the frame as if it had none; the client area is placed instead, from the
    // frame known here.
    const QMargins m = g->encadrement().cadre();
    fenetre->setGeometry(QRect(origine + QPoint(m.left(), m.top()), fenetre->size()));
    // WORKAROUND: that is Qt's geometry and the client window's; a window manager may keep the
    // place the window was mapped at (KWin and mutter, for a window placed before its frame was
    // known) or read the client's place as the frame's (xfwm4, under static gravity). The
    // frame's place is also asked of it in its own protocol.
    if (QWindow *handle = fenetre->windowHandle()) {
        const qreal rapport = fenetre->devicePixelRatioF();
        BureauX11::placerCadre(handle->winId(), QPoint(int(std::lround(origine.x() * rapport)),
                                                       int(std::lround(origine.y() * rapport))));
    }
}

bool FenetreBureau::etatImpose(const QWidget *fenetre)
{
    Gardien *g = Gardien::de(fenetre);
    return g && g->impose();
}

bool FenetreBureau::tailleDeformee(const QWidget *fenetre)
{
    return Gardien::de(fenetre) && BureauX11::gestionnaireDeformeEnGlissement() &&
           BureauX11::boutonTenu();
}

bool FenetreBureau::evenementDeTaille(const QWidget *fenetre)
{
    Gardien *g = Gardien::de(fenetre);
    return !g || g->dernierEstTaille();
}

void FenetreBureau::activerALaDemande(QWidget *fenetre)
{
    fenetre->raise();
    fenetre->activateWindow();
    // WORKAROUND: metacity turns down an application's activation stamped before the user's last
    // action in another window (its focus-stealing rule), and a program started again has no
    // timestamp of the user's to give: the request is made as the user's, as a pager makes it.
    if (BureauX11::present() && fenetre->isVisible())
        BureauX11::activer(fenetre->winId());
}

bool FenetreBureau::positionConnue()
{
    if (Gardien::surWayland())
        return false;
    return !BureauX11::gestionnairePlaceSeul();
}
