// SPDX-License-Identifier: MIT
#include "alarm/FormAlarme.h"

#include "app/Formulaires.h"
#include "platform/Encadrement.h"
#include "platform/FenetreBureau.h"
#include "platform/HeureDuJour.h"
#include "platform/IconeProgramme.h"
#include "platform/ToujoursDessus.h"
#include "toolkit/Accessibilite.h"
#include "toolkit/Couleurs.h"
#include "toolkit/Geometrie.h"
#include "toolkit/Polices.h"
#include "toolkit/TexteHeure.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr quint32 Rouge = 0x000000FF;
constexpr double LargeurClient = 2805;
constexpr double HauteurClient = 1440;
constexpr double HauteurLigne = 225;

QFont arial(double points)
{
    QFont police(QStringLiteral("Arial"));
    police.setPointSizeF(points);
    police.setWeight(QFont::Normal);
    return police;
}
} // namespace

FormAlarme::FormAlarme(Formulaires &formulaires)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(this)), Label2(new QLabel(this)), Command1(new QPushButton(this)),
      formulaires_(formulaires)
{
    setWindowTitle(QStringLiteral("Alarme"));
    setWindowIcon(iconeProgramme());
    // OK has no font of its own: it takes the forms' default font, as the panel's OK does.
    setFont(policeDesFormulaires());
    Accessibilite::setRoleFenetre(this, QAccessible::AlertMessage);
    // The red background is painted rather than put in the window's palette: a palette of its
    // own, inherited by OK, would give the button a new key in the style's pixmap cache for
    // every notice, and the cache would grow by the button's images at each alarm.

    QPalette etiquette = Label1->palette();
    etiquette.setColor(QPalette::Window, couleurBgr(Rouge));
    Label1->setPalette(etiquette);
    Label1->setAutoFillBackground(true);
    Label1->setFont(arial(15.75));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Both captions are plain text: told so, the label does not scan them for markup, whose code
    // would come into memory for the notice alone.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setText(QStringLiteral("Alarme 1 "));
    Accessibilite::setMessageAlerte(Label1);
    placer(Label1, 720, 240, 1335, 375);

    Label2->setFont(arial(9));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->hide();

    Command1->setText(QStringLiteral("OK"));
    placerLignes();

    // Fixed and without a close box: only OK, or the clock's closing, ends the notice.
    FenetreBureau::gerer(this, FenetreBureau::Deplacer);
    // It shows above every window but leaves the keyboard where the user is typing, so a
    // keystroke meant for another program never dismisses the alarm (and where the window
    // manager gives it the keyboard anyway, its keys wait for the user: clavierVoulu).
    setAttribute(Qt::WA_ShowWithoutActivating);
    Command1->setFocus();
    Command1->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, &FormAlarme::Command1_Click);
    // Centred as it shows, and again once its frame is known.
    connect(FenetreBureau::encadrement(this), &Encadrement::encadree, this,
            [this] { centrerSurEcran(this); });
}

void FormAlarme::Form_Load()
{
    ToujoursDessus(this, true);
    setWindowTitle(windowTitle() + QStringLiteral("  ") +
                   texteHeureMinute(HeureDuJour::maintenant()));
}

void FormAlarme::setLigne(Ligne ligne, const QString &texte)
{
    QString &actuelle = lignes_[std::size_t(ligne)];
    if (actuelle == texte)
        return;
    actuelle = texte;
    placerLignes();
}

void FormAlarme::placerLignes()
{
    QStringList visibles;
    for (const QString &texte : lignes_)
        if (!texte.isEmpty())
            visibles += texte;
    const double enPlus = HauteurLigne * qMax<qsizetype>(0, visibles.size() - 1);
    Label2->setText(visibles.join(u'\n'));
    placer(Label2, 120, 615, LargeurClient - 240, HauteurLigne + enPlus);
    Label2->setVisible(!visibles.isEmpty());
    placer(Command1, 720, 840 + enPlus, 1335, 375);
    setFixedSize(pixelsX(LargeurClient), pixelsY(HauteurClient + enPlus));
}

void FormAlarme::Command1_Click()
{
    formulaires_.decocherAlarme1();
    formulaires_.dechargerAlarme();
}

void FormAlarme::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), couleurBgr(Rouge));
}

bool FormAlarme::clavierVouluAilleurs(bool repetition) const
{
    return garde_.accepteAilleurs(HeureDuJour::demarrage(), repetition);
}

bool FormAlarme::toucheDAcquittement(QKeyEvent *evenement)
{
    switch (evenement->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        if (evenement->modifiers() & ~Qt::KeypadModifier)
            return false;
        // Pressed, it acknowledges; its release, and a press that does not count, do nothing
        // (OK itself would click on Space's release).
        if (evenement->type() == QEvent::KeyPress && clavierVoulu(evenement->isAutoRepeat()))
            Command1->click();
        return true;
    default:
        return false;
    }
}

void FormAlarme::keyPressEvent(QKeyEvent *evenement)
{
    // Once the user has come to the notice, Enter, Space and Escape all acknowledge it.
    if (!toucheDAcquittement(evenement))
        QWidget::keyPressEvent(evenement);
}

bool FormAlarme::eventFilter(QObject *objet, QEvent *evenement)
{
    // OK has the focus: the keys come to it first.
    if (objet == Command1 &&
        (evenement->type() == QEvent::KeyPress || evenement->type() == QEvent::KeyRelease))
        return toucheDAcquittement(static_cast<QKeyEvent *>(evenement));
    return QWidget::eventFilter(objet, evenement);
}

void FormAlarme::mousePressEvent(QMouseEvent *evenement)
{
    garde_.clic();
    QWidget::mousePressEvent(evenement);
}

bool FormAlarme::event(QEvent *evenement)
{
    if (evenement->type() == QEvent::WindowActivate)
        garde_.focusRecu(HeureDuJour::demarrage());
    else if (evenement->type() == QEvent::WindowDeactivate)
        garde_.focusPerdu();
    return QWidget::event(evenement);
}

void FormAlarme::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    if (!evenement->spontaneous()) {
        garde_.ouverte(HeureDuJour::demarrage());
        centrerSurEcran(this);
        Accessibilite::annoncerAlerte(this);
    }
}
