// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

#include <optional>

/// The alarm check's condition: the alarm is armed (its flag exactly 1) and the time of day as
/// "hh:mm" equals the alarm time character for character. Seconds and the date play no part, so
/// an armed alarm is due on every tick of its minute, every day; an empty alarm time, or one that
/// is no time of day, is never due.
bool alarmeDue(quint8 alarmeActive, const QString &momentAlarme, QTime heure);

/// What the alarm check finds at one tick.
struct Echeance
{
    enum Genre {
        Rien,     ///< nothing to do
        AlHeure,  ///< the alarm rings: its minute, or the first minute after a skipped hour
        EnRetard, ///< a gap in real time skipped the minute: the alarm rings late
        Manquee,  ///< the same, too late to ring: the notice says so, without sound
    };
    Genre genre = Rien;
    int minutesRetard = 0; ///< EnRetard: whole minutes since the alarm minute began
    QString moment;        ///< EnRetard, Manquee: the alarm time that was missed

    bool sonne() const { return genre == AlHeure || genre == EnRetard; }
    bool operator==(const Echeance &) const = default;
};

/// The alarm check from tick to tick. Each tick gives the local time and the boot-time clock; the
/// check compares the "hh:mm" text as alarmeDue does, and mends the minutes no tick fell in:
/// - a gap in real time (the boot-time clock advanced as much as the wall clock: a suspend, a
///   frozen process) that skipped the armed minute rings at the first tick after it, late by at
///   most RetardMax minutes, or else is reported missed; the rest of that tick's minute rings as
///   the alarm minute would. A wall clock set by hand catches nothing up;
/// - on the day the clocks go forward, an alarm in the skipped hour rings at the first minute
///   after it;
/// - on the day they go back, an alarm in the repeated hour rings at its first occurrence only.
class VerificationAlarme
{
public:
    static constexpr int RetardMax = 60;
    /// How far apart the advances of the wall clock and of the boot-time clock may be, in
    /// milliseconds, for a gap between ticks to count as real elapsed time.
    static constexpr qint64 Tolerance = 2000;

    Echeance verifier(quint8 alarmeActive, const QString &momentAlarme, const QDateTime &instant,
                      qint64 demarrage);

private:
    Echeance rattraper(const QString &momentAlarme, const QDateTime &instant,
                       qint64 demarrage) const;

    struct Tic
    {
        QDateTime instant;
        qint64 demarrage = 0;
    };
    std::optional<Tic> precedent_;
    QDateTime dernierDu_; ///< the last tick that rang on its minute
    /// A minute caught up late or after a skipped hour: every tick of it rings as found at its
    /// first tick.
    struct Rattrapage
    {
        QDate jour;
        QString minute;
        Echeance echeance;
    };
    std::optional<Rattrapage> rattrapage_;
};
