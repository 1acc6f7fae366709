// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

/// Twips per pixel of the primary screen, from its logical DPI (1440 twips an inch):
/// 15 at 96 dpi.
double twipsParPixelX();
double twipsParPixelY();

int pixelsX(double twips);
int pixelsY(double twips);

/// Places a child widget at x, y with size w x h, all in twips.
void placer(QWidget *controle, double x, double y, double w, double h);

/// A top-level window's Left, Top, Width and Height: its outer frame geometry in twips,
/// decorations included, with the frame the window manager draws (none until it is framed).
double Left(const QWidget *fenetre);
double Top(const QWidget *fenetre);
double Width(const QWidget *fenetre);
double Height(const QWidget *fenetre);

/// Setting the outer width or height resizes the client area by the same amount; on a visible
/// window the resize event runs inside the call.
void setLeft(QWidget *fenetre, double twips);
void setTop(QWidget *fenetre, double twips);
void setWidth(QWidget *fenetre, double twips);
void setHeight(QWidget *fenetre, double twips);

/// Sets the client area's size in twips.
void setTailleClient(QWidget *fenetre, double w, double h);

/// Moves a top-level window so that its outer frame, as far as it is known, is centred on its
/// screen (the primary screen before it is first shown).
void centrerSurEcran(QWidget *fenetre);

/// True when a window of that outer size placed at left, top (twips) would touch a screen.
bool surUnEcran(double left, double top, double w, double h);
