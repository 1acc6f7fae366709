// SPDX-License-Identifier: MIT
// The rooms of the program and the arrows allowed between them (ARCHITECTURE.md), checked on
// every #include line of the sources.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The source folder, given as a macro by the build. arbre() puts a slash behind it to reach each
// folder, then cuts both off to get relative paths.
const QString Sources = QStringLiteral(ORVO_SOURCES);

/// The room of a path: its first folder, the three windows' folders counting as one.
QString piece(const QString &chemin)
{
    // "clock/Cadran.h" gives "clock", then "fenetres" below. A path with no slash comes back
    // whole, so "Onde.h" gives "Onde.h", which is no room.
    const QString dossier = chemin.section(u'/', 0, 0);
    if (dossier == u"clock" || dossier == u"panel" || dossier == u"alarm")
        return QStringLiteral("fenetres");
    return dossier;
}

/// Why `fichier` may not include `inclus` (a quoted include when `guillemets`, a system header
/// otherwise); empty when it may.
QString refus(const QString &fichier, const QString &inclus, bool guillemets)
{
    // System headers are judged by their prefix alone and never reach the table of rooms.
    if (!guillemets) {
        // What differs by desktop lives in its own folder.
        if ((inclus.startsWith(u"xcb/") || inclus.startsWith(u"X11/")) &&
            !fichier.startsWith(u"platform/x11/"))
            return QStringLiteral("X11 outside platform/x11/");
        if (inclus.startsWith(u"pulse/") && !fichier.startsWith(u"platform/son/"))
            return QStringLiteral("the audio server outside platform/son/");
        // Other system headers, such as <QTabBar>, are allowed from any room.
        return {};
    }
    // For each room, the rooms it may include, itself among them. The keys are what piece()
    // returns, so the windows appear as "fenetres" and not under their folders. A new room needs
    // its own entry, or its files may include nothing and nobody may include them. Static, as the
    // function runs for every include of the tree.
    static const QHash<QString, QStringList> permises{
        {QStringLiteral("core"), {QStringLiteral("core")}},
        {QStringLiteral("settings"), {QStringLiteral("settings"), QStringLiteral("core")}},
        {QStringLiteral("platform"), {QStringLiteral("platform")}},
        {QStringLiteral("toolkit"), {QStringLiteral("toolkit"), QStringLiteral("platform")}},
        {QStringLiteral("fenetres"),
         {QStringLiteral("fenetres"), QStringLiteral("toolkit"), QStringLiteral("platform"),
          QStringLiteral("settings"), QStringLiteral("core")}},
        {QStringLiteral("app"),
         {QStringLiteral("app"), QStringLiteral("fenetres"), QStringLiteral("toolkit"),
          QStringLiteral("platform"), QStringLiteral("settings"), QStringLiteral("core")}},
    };
    const QString de = piece(fichier);
    const QString vers = piece(inclus);
    // A file must be named with its room even from the same folder: "Onde.h" is refused inside
    // platform/ too.
    if (!inclus.contains(u'/') || !permises.contains(vers))
        return QStringLiteral("an include that names no room");
    // Has to come before the table, which does not let the windows point to app. It covers this
    // one header: app/LigneDeCommande.h goes on and is refused below.
    if (de == u"fenetres" && inclus == u"app/Formulaires.h")
        return {}; // the owner, through which the windows reach each other
    // For a room missing from the table, value() gives an empty list, so the include is refused.
    if (!permises.value(de).contains(vers)) {
        const auto nom = [](const QString &p) {
            return p == u"fenetres" ? QStringLiteral("the windows") : p;
        };
        return QStringLiteral("%1 may not point to %2").arg(nom(de), nom(vers));
    }
    // The windows' headers forward-declare one another instead of including each other.
    if (de == u"fenetres" && fichier.endsWith(u".h") &&
        fichier.section(u'/', 0, 0) != inclus.section(u'/', 0, 0) && piece(inclus) == de)
        return QStringLiteral("a window's header includes another window's file");
    return {};
}

} // namespace

class TestPieces : public QObject
{
    Q_OBJECT
private slots:
    void regle_data();
    void regle();
    void arbre();
};

void TestPieces::regle_data()
{
    // Each row gives the including file, the included one, whether the include is quoted, and
    // whether it is allowed. The files need not exist, since refus() looks only at their paths.
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("inclus");
    QTest::addColumn<bool>("guillemets");
    QTest::addColumn<bool>("permis");

    QTest::newRow("settings to core") << "settings/CodecConfig.h"
                                      << "core/ModuleDeclar.h" << true << true;
    QTest::newRow("core to settings") << "core/ModuleDeclar.h"
                                      << "settings/CodecConfig.h" << true << false;
    QTest::newRow("toolkit to platform") << "toolkit/Geometrie.cpp"
                                         << "platform/FenetreBureau.h" << true << true;
    QTest::newRow("platform to toolkit") << "platform/Gardien.cpp"
                                         << "toolkit/Geometrie.h" << true << false;
    // The toolkit may use the platform but knows nothing of the program's core.
    QTest::newRow("toolkit to core") << "toolkit/Onglets.cpp"
                                     << "core/ModuleDeclar.h" << true << false;
    QTest::newRow("toolkit to a window") << "toolkit/Etiquette.h"
                                         << "clock/Cadran.h" << true << false;
    QTest::newRow("window to settings") << "clock/FormHorloge.cpp"
                                        << "settings/FichierConfig.h" << true << true;
    // The same pair of folders is allowed from a .cpp and refused from a .h, as the next row
    // shows.
    QTest::newRow("window source to another window") << "panel/FormOption.cpp"
                                                     << "clock/FormHorloge.h" << true << true;
    QTest::newRow("window header to another window") << "clock/FormHorloge.h"
                                                     << "panel/FormOption.h" << true << false;
    // Both are in alarm/, so the rule about headers of different windows does not apply.
    QTest::newRow("window header to its own folder")
        << "alarm/Reveil.h"
        << "alarm/VerificationAlarme.h" << true << true;
    QTest::newRow("window to the owner") << "alarm/Reveil.cpp"
                                         << "app/Formulaires.h" << true << true;
    QTest::newRow("window to the command line") << "clock/FormHorloge.cpp"
                                                << "app/LigneDeCommande.h" << true << false;
    QTest::newRow("app to a window") << "app/Formulaires.cpp"
                                     << "panel/FormOption.h" << true << true;
    QTest::newRow("settings to app") << "settings/FichierConfig.cpp"
                                     << "app/InstanceUnique.h" << true << false;
    QTest::newRow("include without a room") << "platform/Son.cpp"
                                            << "Onde.h" << true << false;
    QTest::newRow("xcb in platform/x11") << "platform/x11/EcouteX11.h"
                                         << "xcb/xcb.h" << false << true;
    QTest::newRow("xcb in platform") << "platform/Affichage.cpp"
                                     << "xcb/xcb.h" << false << false;
    QTest::newRow("Xlib in a window") << "clock/FormHorloge.cpp"
                                      << "X11/Xlib.h" << false << false;
    QTest::newRow("audio server outside its folder") << "platform/Son.cpp"
                                                     << "pulse/pulseaudio.h" << false << false;
    QTest::newRow("Qt anywhere") << "toolkit/Onglets.cpp"
                                 << "QTabBar" << false << true;
}

void TestPieces::regle()
{
    QFETCH(QString, fichier);
    QFETCH(QString, inclus);
    QFETCH(bool, guillemets);
    QFETCH(bool, permis);
    // Only whether there is a reason is checked, not which one, so a row could pass on another
    // rule than the one it is named after.
    QCOMPARE(refus(fichier, inclus, guillemets).isEmpty(), permis);
}

void TestPieces::arbre()
{
    // Group 1 is the opening delimiter, which tells quoted from system includes, and group 2 the
    // path. Spaces are accepted before and after the #, while a line that starts with // does not
    // match.
    static const QRegularExpression ligneInclude(
        QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    QStringList fautes;
    int includes = 0;
    // These are the folders on disk, so the three windows are listed separately. A new source
    // folder must be added here or its includes go unchecked. Inside the loop the variable hides
    // the function of the same name.
    for (const char *piece :
         {"core", "settings", "toolkit", "platform", "clock", "panel", "alarm", "app"}) {
        // Subfolders are walked too, which is how platform/x11/ and platform/son/ are reached.
        QDirIterator fichiers(Sources + u'/' + QLatin1String(piece),
                              {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                              QDirIterator::Subdirectories);
        while (fichiers.hasNext()) {
            const QString chemin = fichiers.next();
            // The extra 1 drops the slash: with "/src" as the sources, "/src/clock/Cadran.h"
            // becomes "clock/Cadran.h", the form refus() expects.
            const QString relatif = chemin.mid(Sources.size() + 1);
            QFile source(chemin);
            // A file that cannot be read fails the test rather than being skipped.
            QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(chemin));
            int numero = 0;
            while (!source.atEnd()) {
                const QString ligne = QString::fromUtf8(source.readLine());
                ++numero;
                const QRegularExpressionMatch m = ligneInclude.match(ligne);
                if (!m.hasMatch())
                    continue;
                ++includes;
                const QString raison = refus(relatif, m.captured(2), m.captured(1) == u"\"");
                // Faults are gathered instead of failing at once, so that one run lists them all
                // with file and line.
                if (!raison.isEmpty())
                    fautes << QStringLiteral("%1:%2: %3 (%4)")
                                  .arg(relatif)
                                  .arg(numero)
                                  .arg(ligne.trimmed(), raison);
            }
        }
    }
    // A wrong source folder would find nothing, and pass.
    QVERIFY2(includes > 200, qPrintable(QStringLiteral("%1 includes read").arg(includes)));
    QVERIFY2(fautes.isEmpty(), qPrintable(u'\n' + fautes.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestPieces)
#include "test_pieces.moc"
