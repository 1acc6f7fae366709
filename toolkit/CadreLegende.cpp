// SPDX-License-Identifier: MIT
#include "toolkit/CadreLegende.h"

#include <QPainter>
#include <QStyle>

// Replaces the group box's painting: rectLegende and hautDuBord work out the geometry from the
// current font, and paintEvent draws from both.
CadreLegende::CadreLegende(const QString &legende, QWidget *parent) : QGroupBox(legende, parent) {}

QRect CadreLegende::rectLegende() const
{
    const QFontMetrics mesure(font());
    const int marge = mesure.averageCharWidth();
    // Centred in this width, the caption keeps about half a character free on each side.
    return {marge, 0, mesure.horizontalAdvance(title()) + marge, mesure.height()};
}

int CadreLegende::hautDuBord() const
{
    return QFontMetrics(font()).height() / 2;
}

void CadreLegende::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect legende = rectLegende();
    // The border leaves a gap for the caption.
    p.setClipRegion(QRegion(rect()) - legende);
    const QRect bord = rect().adjusted(0, hautDuBord(), -1, -1);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(bord.adjusted(0, 0, -1, -1));
    // The light outline, shifted one pixel right and down from the dark one, gives the etched
    // look.
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(bord.adjusted(1, 1, 0, 0));
    // The caption lies in the area clipped out above, so it would not show without this.
    p.setClipping(false);
    style()->drawItemText(&p, legende, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}
