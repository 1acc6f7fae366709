// SPDX-License-Identifier: MIT
#include "alarm/FormAlarme.h"

#include "app/Formulaires.h"
#include "platform/Couleurs.h"
#include "platform/Encadrement.h"
#include "platform/FenetreBureau.h"
#include "platform/Geometrie.h"
#include "platform/HeureDuJour.h"
#include "platform/ToujoursDessus.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr quint32 Rouge = 0x000000FF;
constexpr double LargeurClient = 2805;
constexpr double HauteurClient = 1440;
} // namespace

FormAlarme::FormAlarme(Formulaires &formulaires)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(this)), Command1(new QPushButton(this)), formulaires_(formulaires)
{
    setWindowTitle(QStringLiteral("Alarme"));
    QPalette fond = palette();
    fond.setColor(QPalette::Window, couleurBgr(Rouge));
    setPalette(fond);
    setAutoFillBackground(true);
    setFixedSize(pixelsX(LargeurClient), pixelsY(HauteurClient));

    QPalette etiquette = Label1->palette();
    etiquette.setColor(QPalette::Window, couleurBgr(Rouge));
    Label1->setPalette(etiquette);
    Label1->setAutoFillBackground(true);
    QFont police(QStringLiteral("Arial"));
    police.setPointSizeF(15.75);
    police.setWeight(QFont::Normal);
    Label1->setFont(police);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(QStringLiteral("Alarme 1 "));
    placer(Label1, 720, 240, 1335, 375);

    Command1->setText(QStringLiteral("OK"));
    placer(Command1, 720, 840, 1335, 375);

    // Fixed and without a close box: only OK, or the clock's closing, ends the notice.
    FenetreBureau::gerer(this, FenetreBureau::Deplacer);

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

void FormAlarme::Command1_Click()
{
    formulaires_.decocherAlarme1();
    formulaires_.dechargerAlarme();
}

void FormAlarme::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    if (!evenement->spontaneous())
        centrerSurEcran(this);
}
