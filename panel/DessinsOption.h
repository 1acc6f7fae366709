// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/Etiquette.h"

#include <QColor>
#include <QIcon>
#include <QProxyStyle>
#include <QSize>
#include <QWidget>

/// The settings panel's own drawings.

/// A shape of the colour swatches: a filled circle with a thin black border.
class Pastille : public QWidget
{
public:
    Pastille(quint32 bgr, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor couleur_;
};

/// A picture that shows its pixels as they are, even when it is disabled, at its size in the
/// design; on a denser display it takes the picture drawn for that density ("@2x" beside the
/// file), never one stretched from fewer pixels.
class Image : public Etiquette
{
public:
    Image(const QIcon &image, QSize taille, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QIcon image_;
    QSize taille_;
};

/// The colour options are smaller than the style's usual option buttons: the indicator takes the
/// whole height the design gives them, and a selected one shows a large dot that is seen at once.
class StyleOption : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric mesure, const QStyleOption *option,
                    const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};
