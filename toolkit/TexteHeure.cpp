// SPDX-License-Identifier: MIT
#include "toolkit/TexteHeure.h"

#include <algorithm>

namespace {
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
    // The region's formatting costs more than the rest of a tick with seconds; most patterns
    // are plain digits and separators. A quote, a run of three letters or any other letter (a
    // day period, fractions of a second) leaves the formatting to the region. Without a day
    // period in the pattern, "h" is the 24-hour hour, as "H" is.
    QList<Morceau> morceaux;
    for (qsizetype i = 0; i < motif_.size();) {
        const QChar c = motif_.at(i);
        qsizetype n = 1;
        while (i + n < motif_.size() && motif_.at(i + n) == c)
            ++n;
        if (c == u'\'' || (c.isLetter() && (n > 2 || !QStringLiteral("Hhms").contains(c))))
            return;
        if (c.isLetter()) {
            morceaux.append({c == u'h' ? u'H' : c.unicode(), n == 2, {}});
        } else if (morceaux.isEmpty() || morceaux.last().champ != 0) {
            morceaux.append({0, false, motif_.mid(i, n)});
        } else {
            morceaux.last().separateur += motif_.mid(i, n);
        }
        i += n;
    }
    // The region may write its digits otherwise: the written text must be its own, at hours
    // with one and two digits, both halves of the day and minutes and seconds of each kind.
    morceaux_ = morceaux;
    for (const QTime essai : {QTime(0, 0, 0), QTime(7, 5, 42), QTime(9, 59, 9), QTime(10, 10, 10),
                              QTime(12, 30, 1), QTime(13, 7, 59), QTime(23, 59, 59)}) {
        if (ecrire(essai) != region_.toString(essai, motif_)) {
            morceaux_.clear();
            return;
        }
    }
}

QString HeureLongue::operator()(QTime heure) const
{
    if (morceaux_.isEmpty() || !heure.isValid())
        return region_.toString(heure, motif_);
    return ecrire(heure);
}

QString HeureLongue::ecrire(QTime heure) const
{
    // Written in place into a text long enough for any time: a tick makes one every second.
    qsizetype longueur = 0;
    for (const Morceau &m : morceaux_)
        longueur += m.champ == 0 ? m.separateur.size() : 2;
    QString texte(longueur, Qt::Uninitialized);
    QChar *const debut = texte.data();
    QChar *c = debut;
    for (const Morceau &m : morceaux_) {
        if (m.champ == 0) {
            c = std::copy(m.separateur.cbegin(), m.separateur.cend(), c);
            continue;
        }
        const int valeur =
            m.champ == u'H' ? heure.hour() : (m.champ == u'm' ? heure.minute() : heure.second());
        if (m.deuxChiffres || valeur >= 10)
            *c++ = QChar(u'0' + valeur / 10);
        *c++ = QChar(u'0' + valeur % 10);
    }
    texte.truncate(c - debut);
    return texte;
}
