// SPDX-License-Identifier: MIT
#include "platform/Controles.h"

#include <QKeyEvent>
#include <QMouseEvent>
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
