// SPDX-License-Identifier: MIT
#include "panel/DessinsOption.h"

#include "toolkit/Couleurs.h"

#include <QPainter>
#include <QStyleOption>

// Paints small round and icon pictures, and gives radio buttons a flat circular indicator. The two
// widgets draw themselves from what their constructors stored, while the style works in two steps:
// its metric sizes the indicator from the widget, then its primitive paints within the rectangle
// the option carries. Everything else goes to the base style.
Pastille::Pastille(quint32 bgr, QWidget *parent) : QWidget(parent), couleur_(couleurBgr(bgr)) {}

void Pastille::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(couleur_);
    // The pen straddles the path, so the half-pixel inset keeps the outline inside: 16 pixels
    // wide, the path runs from 0.5 to 15.5.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

Image::Image(const QIcon &image, QSize taille, QWidget *parent)
    : Etiquette(parent), image_(image), taille_(taille)
{
}

void Image::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, image_.pixmap(taille_, devicePixelRatioF()));
}

int StyleOption::pixelMetric(PixelMetric mesure, const QStyleOption *option,
                             const QWidget *widget) const
{
    // The shorter side keeps the indicator round and whole: a 20 by 13 widget gives 13. Without a
    // widget, the base style answers.
    if ((mesure == PM_ExclusiveIndicatorWidth || mesure == PM_ExclusiveIndicatorHeight) && widget)
        return qMin(widget->width(), widget->height());
    return QProxyStyle::pixelMetric(mesure, option, widget);
}

void StyleOption::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    if (element != PE_IndicatorRadioButton)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool actif = option->state & State_Enabled;
    const QPalette &palette = option->palette;
    const QRectF cercle = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(
        QPen(palette.color(actif ? QPalette::Active : QPalette::Disabled, QPalette::Text), 1));
    painter->setBrush(
        palette.color(option->state & State_Sunken ? QPalette::Button : QPalette::Base));
    painter->drawEllipse(cercle);
    if (option->state & State_On) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(
            palette.color(actif ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        // A 13-pixel rectangle leaves a circle 12 wide, hence a radius of 3.24.
        const qreal rayon = cercle.width() * 0.27;
        painter->drawEllipse(cercle.center(), rayon, rayon);
    }
    if (option->state & State_HasFocus) {
        painter->setPen(QPen(palette.color(QPalette::Highlight), 1));
        // The brush still set would fill the ring and cover the dot.
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(cercle.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    painter->restore();
}
