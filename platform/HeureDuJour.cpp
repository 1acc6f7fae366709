// SPDX-License-Identifier: MIT
#include "platform/HeureDuJour.h"

#include <time.h>

namespace {
std::optional<QDateTime> instantFixe;
std::optional<qint64> demarrageFixe;
/// The date of a time of day pinned alone.
const QDate JourFixe(2026, 12, 22);

/// Removes the time-zone fields ("t" and its longer forms) from a time format, with the spaces
/// around them; quoted text is kept as it stands.
QString sansFuseau(const QString &format)
{
    QString resultat;
    bool entreGuillemets = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'')
            entreGuillemets = !entreGuillemets;
        if (!entreGuillemets && c == u't')
            continue;
        resultat += c;
    }
    return resultat.simplified();
}
} // namespace

QDateTime HeureDuJour::instant()
{
    return instantFixe ? *instantFixe : QDateTime::currentDateTime();
}

QTime HeureDuJour::maintenant()
{
    return instantFixe ? instantFixe->time() : QTime::currentTime();
}

void HeureDuJour::fixer(std::optional<QTime> heure)
{
    if (heure)
        instantFixe = QDateTime(JourFixe, *heure);
    else
        instantFixe.reset();
}

void HeureDuJour::fixer(const QDateTime &instant)
{
    instantFixe = instant;
}

qint64 HeureDuJour::demarrage()
{
    if (demarrageFixe)
        return *demarrageFixe;
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void HeureDuJour::fixerDemarrage(std::optional<qint64> millisecondes)
{
    demarrageFixe = millisecondes;
}

QString texteHeureMinute(QTime heure)
{
    return heure.toString(QStringLiteral("HH:mm"));
}

QString texteHeureEspaceMinute(QTime heure)
{
    return heure.toString(QStringLiteral("HH mm"));
}

QString texteHeureLongue(QTime heure, const QLocale &region)
{
    return HeureLongue(region)(heure);
}

HeureLongue::HeureLongue(const QLocale &region)
    : region_(region), motif_(sansFuseau(region.timeFormat(QLocale::LongFormat)))
{
}

QString HeureLongue::operator()(QTime heure) const
{
    return region_.toString(heure, motif_);
}
