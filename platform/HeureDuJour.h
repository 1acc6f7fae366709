// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

/// The one source of the time of day, and of the boot-time clock beside it: the system's clocks,
/// or readings set by a test.
namespace HeureDuJour {
/// The local date and time of the wall clock.
QDateTime instant();
/// The time of day of instant().
QTime maintenant();
/// Pins the time of day on a fixed date (tests); std::nullopt goes back to the wall clock.
void fixer(std::optional<QTime> heure);
/// Pins the local date and time (tests), in any time zone.
void fixer(const QDateTime &instant);

/// Milliseconds on the boot-time clock: it runs with real elapsed time, through a suspend of the
/// machine or a freeze of the process, and never moves when the wall clock is set.
qint64 demarrage();
/// Pins the boot-time clock (tests); std::nullopt goes back to the system's.
void fixerDemarrage(std::optional<qint64> millisecondes);
} // namespace HeureDuJour

/// "hh:mm": two-digit 24-hour hour, a colon, two-digit minute.
QString texteHeureMinute(QTime heure);
/// "hh mm": the same with a space in place of the colon.
QString texteHeureEspaceMinute(QTime heure);
/// The regional long time with seconds, without the time-zone name.
QString texteHeureLongue(QTime heure, const QLocale &region = QLocale::system());

/// texteHeureLongue with the region's pattern worked out once, for a text every second. A pattern
/// made of hours, minutes, seconds and plain separators, whose text is the region's own at the
/// times checked when it is worked out, is written out directly; any other goes through the
/// region's formatting every time.
class HeureLongue
{
public:
    explicit HeureLongue(const QLocale &region = QLocale::system());
    QString operator()(QTime heure) const;

    /// The region's long time pattern without its time-zone fields.
    const QString &motif() const { return motif_; }

private:
    /// A piece of the pattern: a separator, or an hour, minute or second in one or two digits.
    struct Morceau
    {
        char16_t champ = 0; // 'H', 'm' or 's'; 0 for a separator
        bool deuxChiffres = false;
        QString separateur;
    };

    QString ecrire(QTime heure) const;

    QLocale region_;
    QString motif_;
    QList<Morceau> morceaux_; // empty: the region formats every text
};
