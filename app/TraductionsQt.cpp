// SPDX-License-Identifier: MIT
#include "app/TraductionsQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installerTraductionsQt(QCoreApplication &application, const QLocale &langue,
                            const QString &dossier)
{
    // Qt installs no catalogue by itself; Debian ships them in qt6-translations-l10n, under
    // Qt's own translations folder.
    const QString ou =
        dossier.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : dossier;
    auto *catalogue = new QTranslator(&application);
    if (!catalogue->load(langue, QStringLiteral("qtbase"), QStringLiteral("_"), ou)) {
        delete catalogue;
        return false;
    }
    return QCoreApplication::installTranslator(catalogue);
}
