// SPDX-License-Identifier: MIT
#include "toolkit/Geometrie.h"

#include "platform/FenetreBureau.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {
// Converts between twips and pixels of the primary screen and applies the results to widgets.
// Top-level windows are read and moved through FenetreBureau, whose frame margins turn a client
// size into an outer one and back. Each conversion rereads the screen's DPI, so no factor is kept
// between calls.
constexpr double TwipsParPouce = 1440.0;

double dpiX()
{
    const QScreen *ecran = QGuiApplication::primaryScreen();
    // Without a screen 96 dpi stands in, so a pixel is 15 twips and the divisions stay defined.
    return ecran ? ecran->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    const QScreen *ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->logicalDotsPerInchY() : 96.0;
}

// Rounds to the nearest pixel, so a value may not read back as set: at 96 dpi 100 twips gives
// 6.67, hence 7 pixels, which reads as 105.
int arrondi(double v)
{
    return static_cast<int>(std::lround(v));
}

QSize tailleExterieure(const QWidget *fenetre)
{
    const QMargins cadre = FenetreBureau::cadre(fenetre);
    return fenetre->size().grownBy(cadre);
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

void placer(QWidget *controle, double x, double y, double w, double h)
{
    controle->setGeometry(pixelsX(x), pixelsY(y), pixelsX(w), pixelsY(h));
}

double Left(const QWidget *fenetre)
{
    return FenetreBureau::origine(fenetre).x() * twipsParPixelX();
}
double Top(const QWidget *fenetre)
{
    return FenetreBureau::origine(fenetre).y() * twipsParPixelY();
}
double Width(const QWidget *fenetre)
{
    return tailleExterieure(fenetre).width() * twipsParPixelX();
}
double Height(const QWidget *fenetre)
{
    return tailleExterieure(fenetre).height() * twipsParPixelY();
}

void setLeft(QWidget *fenetre, double twips)
{
    // The other coordinate stays in pixels, sparing it a rounding through twips.
    FenetreBureau::deplacer(fenetre, {pixelsX(twips), FenetreBureau::origine(fenetre).y()});
}
void setTop(QWidget *fenetre, double twips)
{
    FenetreBureau::deplacer(fenetre, {FenetreBureau::origine(fenetre).x(), pixelsY(twips)});
}

void setWidth(QWidget *fenetre, double twips)
{
    const QMargins cadre = FenetreBureau::cadre(fenetre);
    // At 96 dpi 3000 twips is 200 pixels; two 4-pixel borders leave a 192-pixel client.
    const int client = pixelsX(twips) - cadre.left() - cadre.right();
    // An outer width smaller than the frame still leaves one client pixel.
    FenetreBureau::redimensionner(fenetre, {qMax(1, client), fenetre->height()});
}

void setHeight(QWidget *fenetre, double twips)
{
    const QMargins cadre = FenetreBureau::cadre(fenetre);
    const int client = pixelsY(twips) - cadre.top() - cadre.bottom();
    FenetreBureau::redimensionner(fenetre, {fenetre->width(), qMax(1, client)});
}

void setTailleClient(QWidget *fenetre, double w, double h)
{
    fenetre->resize(pixelsX(w), pixelsY(h));
}

void centrerSurEcran(QWidget *fenetre)
{
    const QScreen *ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return;
    const QRect zone = ecran->geometry();
    const QSize dehors = tailleExterieure(fenetre);
    // The screen's own origin is added because a secondary screen need not start at 0, 0.
    FenetreBureau::deplacer(fenetre, {zone.x() + (zone.width() - dehors.width()) / 2,
                                      zone.y() + (zone.height() - dehors.height()) / 2});
}

bool surUnEcran(double left, double top, double w, double h)
{
    // At least one pixel each way: a zero by zero rectangle is null and intersects nothing, even
    // on a screen.
    const QRect fenetre(pixelsX(left), pixelsY(top), qMax(1, pixelsX(w)), qMax(1, pixelsY(h)));
    for (const QScreen *ecran : QGuiApplication::screens()) {
        if (ecran->geometry().intersects(fenetre))
            return true;
    }
    return false;
}
