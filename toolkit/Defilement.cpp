// SPDX-License-Identifier: MIT
#include "toolkit/Defilement.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace {
/// A spin's two arrows share its height; the thumb and the trough take no room.
class StyleSpin : public QProxyStyle
{
public:
    QRect subControlRect(ComplexControl controle, const QStyleOptionComplex *option,
                         SubControl partie, const QWidget *widget) const override
    {
        if (controle != CC_ScrollBar)
            return QProxyStyle::subControlRect(controle, option, partie, widget);
        const QRect r = option->rect;
        const int moitie = r.height() / 2;
        switch (partie) {
        case SC_ScrollBarSubLine:
            return {r.left(), r.top(), r.width(), moitie};
        case SC_ScrollBarAddLine:
            return {r.left(), r.top() + moitie, r.width(), r.height() - moitie};
        default:
            return {};
        }
    }

    void drawComplexControl(ComplexControl controle, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        if (controle != CC_ScrollBar)
            return QProxyStyle::drawComplexControl(controle, option, painter, widget);
        // Two buttons with an arrow each, pressed in while the pointer holds them down.
        auto *barre = static_cast<const QStyleOptionSlider *>(option);
        for (const SubControl partie : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            QStyleOptionButton bouton;
            bouton.QStyleOption::operator=(*option);
            bouton.rect = subControlRect(controle, option, partie, widget);
            bouton.state &= ~(State_Sunken | State_HasFocus | State_MouseOver);
            bouton.state |= (barre->activeSubControls & partie) && (option->state & State_Sunken)
                                ? State_Sunken
                                : State_Raised;
            proxy()->drawControl(CE_PushButtonBevel, &bouton, painter, widget);
            QStyleOption fleche = bouton;
            const int marge = qMax(2, bouton.rect.height() / 5);
            fleche.rect = bouton.rect.adjusted(marge, marge, -marge, -marge);
            proxy()->drawPrimitive(partie == SC_ScrollBarSubLine ? PE_IndicatorArrowUp
                                                                 : PE_IndicatorArrowDown,
                                   &fleche, painter, widget);
        }
    }
};
} // namespace

Defilement::Defilement(int minimum, int maximum, QWidget *parent) : QScrollBar(Qt::Vertical, parent)
{
    // WORKAROUND: a scroll bar's up arrow always lowers its raw value, whatever its inverted
    // flags say; a negated range makes it increase the value the spin shows.
    setRange(-maximum, -minimum);
    setSingleStep(1);
    setPageStep(1);
    QScrollBar::setValue(-minimum);
    auto *style = new StyleSpin;
    style->setParent(this);
    setStyle(style);
    connect(this, &QScrollBar::valueChanged, this, &Defilement::Change);
}

bool Defilement::setValue(int valeur)
{
    if (-valeur < minimum() || -valeur > maximum())
        return false;
    QScrollBar::setValue(-valeur);
    return true;
}

bool Defilement::pasAuClavier(int touche)
{
    // The raw value runs the other way (see the constructor): up lowers it.
    switch (touche) {
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        return true;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        return true;
    default:
        return false;
    }
}
