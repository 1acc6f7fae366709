// SPDX-License-Identifier: MIT
#include "platform/Geometrie.h"

#include "platform/FenetreBureau.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace {
// Places and measures widgets in twips, 1440 to the inch, on top of Qt's pixels. Each conversion
// asks the primary screen for its logical density, even for a window on another screen: at 96 dpi
// a pixel is 15 twips. Positions and sizes are read and set on the outer frame, except in
// setTailleClient, which sizes the client area. Centring needs the frame too, so it is done again
// once FenetreBureau knows it.
constexpr double TwipsParPouce = 1440.0;

double dpiX()
{
    const QScreen *ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    const QScreen *ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->logicalDotsPerInchY() : 96.0;
}

// Halves round away from zero: at 96 dpi, 1000 twips give 66.67, so 67 pixels.
int arrondi(double v)
{
    return static_cast<int>(std::lround(v));
}

constexpr int AttenteCadrePas = 5;

void centrer(QWidget *fenetre)
{
    const QScreen *ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return;
    const QRect zone = ecran->geometry();
    const QSize cadre = fenetre->frameGeometry().size();
    fenetre->move(zone.x() + (zone.width() - cadre.width()) / 2,
                  zone.y() + (zone.height() - cadre.height()) / 2);
}
} // namespace

double twipsParPixelX()
{
    return TwipsParPouce / dpiX();
}
double twipsParPixelY()
{
    return TwipsParPouce / dpiY();
}
int pixelsX(double twips)
{
    return arrondi(twips / twipsParPixelX());
}
int pixelsY(double twips)
{
    return arrondi(twips / twipsParPixelY());
}

// Position and size are rounded separately, so an edge can be a pixel off: at 96 dpi, x = 22 and w
// = 22 end at pixel 2, though 44 twips round to 3.
void placer(QWidget *controle, double x, double y, double w, double h)
{
    controle->setGeometry(pixelsX(x), pixelsY(y), pixelsX(w), pixelsY(h));
}

double Left(const QWidget *fenetre)
{
    return fenetre->frameGeometry().x() * twipsParPixelX();
}
double Top(const QWidget *fenetre)
{
    return fenetre->frameGeometry().y() * twipsParPixelY();
}
double Width(const QWidget *fenetre)
{
    return fenetre->frameGeometry().width() * twipsParPixelX();
}
double Height(const QWidget *fenetre)
{
    return fenetre->frameGeometry().height() * twipsParPixelY();
}

void setLeft(QWidget *fenetre, double twips)
{
    fenetre->move(pixelsX(twips), fenetre->pos().y());
}
void setTop(QWidget *fenetre, double twips)
{
    fenetre->move(fenetre->pos().x(), pixelsY(twips));
}

void setWidth(QWidget *fenetre, double twips)
{
    // resize() takes the client size, so the frame comes off first: at 96 dpi, 3000 twips with 10
    // pixels of frame leave 190.
    const int cadre = fenetre->frameGeometry().width() - fenetre->width();
    fenetre->resize(qMax(1, pixelsX(twips) - cadre), fenetre->height());
}

void setHeight(QWidget *fenetre, double twips)
{
    const int cadre = fenetre->frameGeometry().height() - fenetre->height();
    fenetre->resize(fenetre->width(), qMax(1, pixelsY(twips) - cadre));
}

void setTailleClient(QWidget *fenetre, double w, double h)
{
    fenetre->resize(pixelsX(w), pixelsY(h));
}

void centrerSurEcran(QWidget *fenetre)
{
    centrer(fenetre);
    if (FenetreBureau::cadreConnu(fenetre))
        return;
    // WORKAROUND: the window manager frames a window some tens of milliseconds after it shows,
    // without moving it when it keeps the place asked for, so no event says when the outer size
    // is known; it is looked for until then, for two seconds at most.
    auto *attente = new QTimer(fenetre);
    attente->setInterval(AttenteCadrePas);
    QElapsedTimer depuis;
    depuis.start();
    // The timer is the window's child and the window is the connection's context, so neither
    // outlives it. The copy of depuis keeps its starting time.
    QObject::connect(attente, &QTimer::timeout, fenetre, [fenetre, attente, depuis] {
        const bool connu = FenetreBureau::cadreConnu(fenetre);
        if (connu)
            centrer(fenetre);
        // When time runs out, the window keeps its first centring.
        if (connu || depuis.elapsed() > FenetreBureau::AttenteCadreMax)
            attente->deleteLater();
    });
    attente->start();
}

bool surUnEcran(double left, double top, double w, double h)
{
    // At least one pixel each way, as a null rectangle intersects no screen.
    const QRect fenetre(pixelsX(left), pixelsY(top), qMax(1, pixelsX(w)), qMax(1, pixelsY(h)));
    for (const QScreen *ecran : QGuiApplication::screens()) {
        if (ecran->geometry().intersects(fenetre))
            return true;
    }
    return false;
}
