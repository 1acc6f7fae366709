// SPDX-License-Identifier: MIT
#include "alarm/Reveil.h"

#include "alarm/FormAlarme.h"
#include "app/Formulaires.h"
#include "core/ModuleDeclar.h"
#include "platform/Son.h"

Reveil::Reveil(ModuleDeclar &etat, Formulaires &formulaires, const QByteArray &son)
    : etat_(etat), formulaires_(formulaires), son_(son)
{
}

void Reveil::verifier(const QDateTime &instant, qint64 demarrage)
{
    const Echeance echeance =
        verification_.verifier(etat_.Config.AlarmeActive1, etat_.MomentAlarme1, instant, demarrage);
    if (echeance.genre == Echeance::Rien)
        return;
    FormAlarme &notice = formulaires_.alarme();
    notice.setLigne(FormAlarme::Ligne::Echeance, ligneEcheance(echeance));
    if (!notice.isVisible())
        notice.show();
    if (!echeance.sonne())
        return;
    // Once a second: until the window manager has framed the clock its timer ticks every 50 ms
    // (the first refit waits for the frame), and each of those ticks would start the sound
    // again, or ring the bell again, within the same second.
    const qint64 seconde = instant.toSecsSinceEpoch();
    if (derniereSeconde_ && *derniereSeconde_ == seconde)
        return;
    derniereSeconde_ = seconde;
    // The outcome comes later: the tick never waits for the audio server.
    Son::jouer(son_, &gardien_, [this](bool joue) { sonJoue(joue); });
}

void Reveil::sonJoue(bool joue)
{
    // A sound that cannot play is not a silent alarm: the display's bell rings instead, and the
    // notice, unless OK has closed it meanwhile, says why it sounds that way.
    if (formulaires_.termine())
        return;
    if (formulaires_.alarmeChargee())
        formulaires_.alarme().setLigne(FormAlarme::Ligne::Son,
                                       joue ? QString() : QStringLiteral("(son indisponible)"));
    if (!joue)
        Son::sonnette();
}

QString Reveil::ligneEcheance(const Echeance &echeance)
{
    switch (echeance.genre) {
    case Echeance::EnRetard:
        return QStringLiteral("en retard de %1 min").arg(echeance.minutesRetard);
    case Echeance::Manquee:
        return QStringLiteral("manquée à %1").arg(echeance.moment);
    default:
        return {};
    }
}
