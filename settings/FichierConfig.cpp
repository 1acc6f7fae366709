// SPDX-License-Identifier: MIT
#include "settings/FichierConfig.h"

#include "settings/CodecConfig.h"

#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>

namespace {
std::function<void()> &temoinSauvegardes()
{
    static std::function<void()> temoin;
    return temoin;
}

bool ecrireVia(QSaveFile &fichier, const QByteArray &ligne)
{
    // WORKAROUND: commit() renames the temporary file over the old one even when the flush of
    // its buffer failed (a full disk): the flush's own result is what tells.
    if (fichier.write(ligne) != ligne.size() || !fichier.flush()) {
        fichier.cancelWriting();
        return false;
    }
    return fichier.commit();
}
} // namespace

bool FichierConfig::Sauve(const ConfigHorloge &rec, qint16 couleur)
{
    // The observer hears of every save once it is over, whatever its outcome.
    const auto apres = qScopeGuard([] {
        if (temoinSauvegardes())
            temoinSauvegardes()();
    });
    const QByteArray ligne = CodecConfig::ecrire(rec, couleur);

    QSaveFile fichier(QString::fromLatin1(Nom));
    if (fichier.open(QIODevice::WriteOnly))
        return ecrireVia(fichier, ligne); // a failed write leaves the old file untouched

    // Only where the folder refuses the temporary file is the file rewritten in place.
    QSaveFile surPlace(QString::fromLatin1(Nom));
    surPlace.setDirectWriteFallback(true);
    return surPlace.open(QIODevice::WriteOnly) && ecrireVia(surPlace, ligne);
}

void FichierConfig::observerSauvegardes(std::function<void()> temoin)
{
    temoinSauvegardes() = std::move(temoin);
}

FichierConfig::Lecture FichierConfig::lire(ConfigHorloge &rec)
{
    QFile fichier(QString::fromLatin1(Nom));
    if (!fichier.open(QIODevice::ReadOnly))
        return Lecture::Absent;
    const QByteArray data = fichier.read(TailleMaximale + 1);
    const bool coupe = data.size() > TailleMaximale;
    const bool ok = CodecConfig::lire(
        QByteArrayView(data).first(qMin<qint64>(data.size(), TailleMaximale)), rec, coupe);
    return ok ? Lecture::Complete : Lecture::Echec;
}
