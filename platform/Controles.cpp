// SPDX-License-Identifier: MIT
#include "platform/Controles.h"

#include <QMouseEvent>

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
    // The box keeps at most maxLength() characters, as it would of a typed text.
    if (texte.left(maxLength()) == text())
        emit Change();
    else
        QLineEdit::setText(texte);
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
