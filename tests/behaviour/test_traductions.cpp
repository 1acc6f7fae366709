// SPDX-License-Identifier: MIT
// Qt's own texts in the user's language: the catalogue found and installed, or Qt's English kept.
#include "app/TraductionsQt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

// Checks, row by row, that installing Qt's catalogue for a locale changes the texts Qt itself
// supplies, or leaves them in English when no catalogue is found. Each row sets a locale and a
// folder, calls the installer on the running application, then compares its result and two Qt
// strings. Installed translators are application-wide state, so rows stay independent only through
// the cleanup between them.
class TestTraductions : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Destroying a QTranslator also uninstalls it. Without this, French from the first two
        // rows would leak into the third, which expects "&Undo". Only translators parented to qApp
        // are found.
        for (QTranslator *catalogue : qApp->findChildren<QTranslator *>())
            delete catalogue;
    }

    void texteDeQt_data()
    {
        QTest::addColumn<QLocale>("langue");
        QTest::addColumn<bool>("dossierVide");
        QTest::addColumn<bool>("trouve");
        QTest::addColumn<QString>("annuler");
        QTest::addColumn<QString>("onglets");

        QTest::newRow("français, catalogue de Qt")
            << QLocale(QLocale::French, QLocale::France) << false << true
            << QStringLiteral("&Annuler") << QStringLiteral("Défiler vers la gauche");
        QTest::newRow("français de Belgique, même catalogue")
            << QLocale(QLocale::French, QLocale::Belgium) << false << true
            << QStringLiteral("&Annuler") << QStringLiteral("Défiler vers la gauche");
        QTest::newRow("aucun catalogue: Qt reste en anglais")
            << QLocale(QLocale::French, QLocale::France) << true << false << QStringLiteral("&Undo")
            << QStringLiteral("Scroll Left");
    }
    void texteDeQt()
    {
        QFETCH(QLocale, langue);
        QFETCH(bool, dossierVide);
        QFETCH(bool, trouve);
        QFETCH(QString, annuler);
        QFETCH(QString, onglets);
        // Fails early with the package to install, rather than with a puzzling text mismatch
        // below.
        if (!dossierVide && !QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                           QStringLiteral("/qtbase_fr.qm")))
            QFAIL("qtbase_fr.qm manque: installer qt6-translations-l10n");

        QTemporaryDir vide;
        QCOMPARE(installerTraductionsQt(*qApp, langue, dossierVide ? vide.path() : QString()),
                 trouve);

        // The text box's context menu, as the user opens it.
        QLineEdit zone;
        std::unique_ptr<QMenu> menu(zone.createStandardContextMenu());
        // Menu text may carry its shortcut after a tab: "&Undo\tCtrl+Z" is cut to "&Undo".
        QCOMPARE(menu->actions().first()->text().section(u'\t', 0, 0), annuler);
        // translate() returns the source text when no translator matches, hence "Scroll Left" in
        // the third row.
        QCOMPARE(QCoreApplication::translate("QTabBar", "Scroll Left"), onglets);
    }
};

QTEST_MAIN(TestTraductions)
#include "test_traductions.moc"
