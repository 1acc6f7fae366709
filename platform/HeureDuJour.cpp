// SPDX-License-Identifier: MIT
#include "platform/HeureDuJour.h"

namespace {
std::optional<QTime> heureFixee;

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

QTime HeureDuJour::maintenant()
{
    return heureFixee ? *heureFixee : QTime::currentTime();
}

void HeureDuJour::fixer(std::optional<QTime> heure)
{
    heureFixee = heure;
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
    return region.toString(heure, sansFuseau(region.timeFormat(QLocale::LongFormat)));
}
