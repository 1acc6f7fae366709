// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>

/// The texts of a time of day the windows show and compare.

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
