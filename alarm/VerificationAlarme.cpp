// SPDX-License-Identifier: MIT
#include "alarm/VerificationAlarme.h"

#include "toolkit/TexteHeure.h"

#include <QTimeZone>

namespace {
constexpr int SecondesParMinute = 60;
/// The longest stretch of local times that a change of UTC offset skips, in minutes.
constexpr int SautMax = 180;

/// The date and time in the same time zone (or way of keeping local time) as the reference.
QDateTime commeReference(const QDateTime &reference, QDate jour, QTime heure)
{
    switch (reference.timeSpec()) {
    case Qt::TimeZone:
        return QDateTime(jour, heure, reference.timeZone());
    case Qt::OffsetFromUTC:
        return QDateTime(jour, heure, Qt::OffsetFromUTC, reference.offsetFromUtc());
    default:
        return QDateTime(jour, heure, reference.timeSpec());
    }
}

/// The local reading of a clock, without its offset, so that readings compare as a clock's face
/// shows them.
QDateTime lecture(const QDateTime &instant)
{
    return QDateTime(instant.date(), instant.time(), Qt::UTC);
}

/// The first moment at or after the local time jour heure that exists: itself, or the end of the
/// hour the clocks skipped when they went forward.
QDateTime premierMomentExistant(const QDateTime &reference, QDate jour, QTime heure)
{
    const QDateTime depart(jour, heure, Qt::UTC);
    for (int minute = 0; minute <= SautMax; ++minute) {
        const QDateTime local = depart.addSecs(qint64(minute) * SecondesParMinute);
        const QDateTime moment = commeReference(reference, local.date(), local.time());
        if (moment.isValid())
            return moment;
    }
    return {};
}
} // namespace

bool alarmeDue(quint8 alarmeActive, const QString &momentAlarme, QTime heure)
{
    return alarmeActive == 1 && texteHeureMinute(heure) == momentAlarme;
}

Echeance VerificationAlarme::verifier(quint8 alarmeActive, const QString &momentAlarme,
                                      const QDateTime &instant, qint64 demarrage)
{
    // The minute's text is needed only by an alarm that is on or a catch-up still held.
    QString minute;
    if (alarmeActive == 1 || rattrapage_)
        minute = texteHeureMinute(instant.time());
    if (rattrapage_ && (rattrapage_->jour != instant.date() || rattrapage_->minute != minute))
        rattrapage_.reset();

    Echeance echeance;
    if (alarmeDue(alarmeActive, momentAlarme, instant.time())) {
        // The same minute of the same day again, under another UTC offset: the hour the clocks
        // repeated when they went back. It rang at its first occurrence.
        const bool repetee = dernierDu_.isValid() && dernierDu_.date() == instant.date() &&
                             texteHeureMinute(dernierDu_.time()) == minute &&
                             dernierDu_.offsetFromUtc() != instant.offsetFromUtc();
        if (!repetee) {
            echeance.genre = Echeance::AlHeure;
            dernierDu_ = instant;
        }
    } else if (alarmeActive == 1 && rattrapage_) {
        echeance = rattrapage_->echeance;
    } else if (alarmeActive == 1 && precedent_) {
        echeance = rattraper(momentAlarme, instant, demarrage);
        if (echeance.sonne())
            rattrapage_ = Rattrapage{instant.date(), minute, echeance};
    }
    precedent_ = Tic{instant, demarrage};
    return echeance;
}

Echeance VerificationAlarme::rattraper(const QString &momentAlarme, const QDateTime &instant,
                                       qint64 demarrage) const
{
    const QTime alarme = QTime::fromString(momentAlarme, QStringLiteral("HH:mm"));
    if (!alarme.isValid() || texteHeureMinute(alarme) != momentAlarme)
        return {};

    // The latest reading of the alarm minute's start up to now; the previous tick must have
    // come before it, so that no tick fell in the minute.
    QDate jour = instant.date();
    if (alarme > instant.time())
        jour = jour.addDays(-1);
    if (!(lecture(precedent_->instant) < QDateTime(jour, alarme, Qt::UTC)))
        return {};

    // The wall clock set by hand, forward over the alarm: nothing is caught up.
    const qint64 mur = precedent_->instant.msecsTo(instant);
    const qint64 ecoule = demarrage - precedent_->demarrage;
    if (qAbs(mur - ecoule) > Tolerance)
        return {};

    const QDateTime debut = premierMomentExistant(instant, jour, alarme);
    if (!debut.isValid())
        return {};
    const qint64 retard = debut.secsTo(instant) / SecondesParMinute;
    Echeance echeance;
    echeance.moment = momentAlarme;
    if (retard < 1) {
        // Only the hour the clocks skipped ends this way: this minute stands for the alarm's.
        echeance.genre = Echeance::AlHeure;
        echeance.moment.clear();
    } else if (retard <= RetardMax) {
        echeance.genre = Echeance::EnRetard;
        echeance.minutesRetard = int(retard);
    } else {
        echeance.genre = Echeance::Manquee;
    }
    return echeance;
}
