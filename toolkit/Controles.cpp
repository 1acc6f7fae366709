// SPDX-License-Identifier: MIT
#include "toolkit/Controles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QValidator>

#include <utility>

namespace {
/// Accepts the texts a predicate admits and refuses every other one.
class Admission : public QValidator
{
public:
    Admission(std::function<bool(const QString &)> admise, QObject *parent)
        : QValidator(parent), admise_(std::move(admise))
    {
    }

    State validate(QString &texte, int &) const override
    {
        return admise_(texte) ? Acceptable : Invalid;
    }

private:
    std::function<bool(const QString &)> admise_;
};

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

void DetecteurDeClic::appui(const QMouseEvent *evenement)
{
    appuye_ = evenement->button() == Qt::LeftButton;
}

bool DetecteurDeClic::relache(const QWidget *controle, const QMouseEvent *evenement)
{
    const bool clic = appuye_ && evenement->button() == Qt::LeftButton &&
                      controle->rect().contains(evenement->position().toPoint());
    appuye_ = false;
    return clic;
}

Etiquette::Etiquette(QWidget *parent) : QLabel(parent)
{
    setMouseTracking(true);
}

void Etiquette::mousePressEvent(QMouseEvent *evenement)
{
    clic_.appui(evenement);
}

void Etiquette::mouseReleaseEvent(QMouseEvent *evenement)
{
    if (clic_.relache(this, evenement))
        emit Click();
}

void Etiquette::mouseMoveEvent(QMouseEvent *)
{
    emit MouseMove();
}

Cadre::Cadre(QWidget *parent) : QFrame(parent)
{
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
}

void Cadre::mousePressEvent(QMouseEvent *evenement)
{
    clic_.appui(evenement);
}

void Cadre::mouseReleaseEvent(QMouseEvent *evenement)
{
    if (clic_.relache(this, evenement))
        emit Click();
}

void Cadre::mouseMoveEvent(QMouseEvent *)
{
    emit MouseMove();
}

CadreLegende::CadreLegende(const QString &legende, QWidget *parent) : QGroupBox(legende, parent) {}

QRect CadreLegende::rectLegende() const
{
    const QFontMetrics mesure(font());
    const int marge = mesure.averageCharWidth();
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
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(bord.adjusted(1, 1, 0, 0));
    p.setClipping(false);
    style()->drawItemText(&p, legende, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

CaseACocher::CaseACocher(const QString &texte, QWidget *parent) : QCheckBox(texte, parent)
{
    setTristate(false);
    connect(this, &QCheckBox::toggled, this, &CaseACocher::Click);
}

void CaseACocher::setValue(int valeur)
{
    setChecked(valeur == 1);
}

ZoneTexte::ZoneTexte(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &ZoneTexte::Change);
}

void ZoneTexte::setText(const QString &texte)
{
    // WORKAROUND: a line edit that was given a text its validator refuses stops refusing the
    // keystrokes that follow, until its text is valid again. Assigned without the validator, the
    // text counts as valid, so the next keystroke is judged on its own.
    const QValidator *admission = validator();
    setValidator(nullptr);
    // The box keeps at most maxLength() characters, as it would of a typed text.
    if (texte.left(maxLength()) == text())
        emit Change();
    else
        QLineEdit::setText(texte);
    setValidator(admission);
}

void ZoneTexte::admettre(std::function<bool(const QString &)> admise)
{
    setValidator(new Admission(std::move(admise), this));
}

void ZoneTexte::keyPressEvent(QKeyEvent *evenement)
{
    if (spin_ && (evenement->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        spin_->pasAuClavier(evenement->key()))
        return;
    QLineEdit::keyPressEvent(evenement);
}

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
