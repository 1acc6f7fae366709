// SPDX-License-Identifier: MIT
#include "panel/FormatsAlarme.h"

#include <algorithm>

namespace {
bool nombre(const QString &texte)
{
    return !texte.isEmpty() &&
           std::all_of(texte.begin(), texte.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The number written back with at least `chiffres` digits. Worked on the text itself, so a
// number of any length is written back exactly.
QString chiffres(const QString &texte, int chiffres)
{
    QString sansZeros = texte;
    while (!sansZeros.isEmpty() && sansZeros.front() == u'0')
        sansZeros.remove(0, 1);
    return sansZeros.rightJustified(chiffres, u'0');
}
} // namespace

QString FormatsAlarme::format00(const QString &texte)
{
    return nombre(texte) ? chiffres(texte, 2) : texte;
}

QString FormatsAlarme::format00h00(const QString &texte)
{
    if (!nombre(texte))
        return texte;
    const QString quatre = chiffres(texte, 4);
    return quatre.left(quatre.size() - 2) + u':' + quatre.right(2);
}

std::optional<int> FormatsAlarme::valeurEntiere(const QString &texte)
{
    if (!nombre(texte))
        return std::nullopt;
    const QString significatif = chiffres(texte, 1);
    if (significatif.size() > 9)
        return std::nullopt;
    return significatif.toInt();
}

bool FormatsAlarme::saisieAdmise(const QString &texte, int maximum)
{
    if (texte.isEmpty())
        return true;
    return texte.size() <= 2 && nombre(texte) && texte.toInt() <= maximum;
}
