// SPDX-License-Identifier: MIT
// The local time read as a fixed offset from UTC must be the local time at every reading: across
// a change of daylight saving time, a change of the time zone's rules and a wall clock set back.
// The zone file's identity follows every change made to the file or to the links leading to it.
#include "platform/FichierDeZone.h"
#include "platform/HeureDuJour.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(FichierDeZone::Rapports)

class TestHeureDuJour : public QObject
{
    Q_OBJECT

private slots:
    void decalageDeLaZone_data();
    void decalageDeLaZone();
    void changementDeZone();
    void lectureDuSysteme();
    void fichierDeZone_data();
    void fichierDeZone();
};

void TestHeureDuJour::decalageDeLaZone_data()
{
    // Readings every few seconds over hours around a change, from a start on either side.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("debut");
    QTest::addColumn<int>("pas"); // seconds between readings; negative: the clock goes back
    const auto utc = [](int a, int m, int j, int h, int mn) {
        return QDateTime(QDate(a, m, j), QTime(h, mn), Qt::UTC);
    };
    QTest::newRow("Paris forward") << QByteArray("Europe/Paris") << utc(2026, 3, 28, 23, 0) << 7;
    QTest::newRow("Paris back") << QByteArray("Europe/Paris") << utc(2026, 10, 24, 23, 0) << 7;
    QTest::newRow("Paris back, read every second")
        << QByteArray("Europe/Paris") << utc(2026, 10, 25, 0, 50) << 1;
    QTest::newRow("Lord Howe, half an hour back")
        << QByteArray("Australia/Lord_Howe") << utc(2026, 4, 4, 13, 0) << 13;
    QTest::newRow("Kathmandu, no change")
        << QByteArray("Asia/Kathmandu") << utc(2026, 6, 1, 0, 0) << 29;
    QTest::newRow("Paris, the clock set back over a change")
        << QByteArray("Europe/Paris") << utc(2026, 3, 29, 4, 0) << -11;
}

void TestHeureDuJour::decalageDeLaZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, debut);
    QFETCH(int, pas);
    const QTimeZone fuseau(zone);
    QVERIFY(fuseau.isValid());
    const auto regle = [&fuseau](qint64 s) {
        return fuseau.offsetFromUtc(QDateTime::fromSecsSinceEpoch(s, Qt::UTC));
    };
    HeureDuJour::Decalage decalage(regle, [] { return std::array<qint64, 4>{1, 2, 3, 4}; });
    const qint64 depart = debut.toSecsSinceEpoch();
    int changements = 0;
    int precedent = regle(depart);
    for (qint64 s = depart; qAbs(s - depart) <= 5 * 3600; s += pas) {
        QCOMPARE(decalage.a(s), regle(s));
        changements += regle(s) != precedent;
        precedent = regle(s);
    }
    QCOMPARE(changements, zone == "Asia/Kathmandu" ? 0 : 1);
}

void TestHeureDuJour::changementDeZone()
{
    // The rules change within the stretch the offset was known to hold over: the next reading
    // has the new zone's offset.
    int decalageDeLaZone = 3600;
    qint64 fichier = 1;
    HeureDuJour::Decalage decalage([&](qint64) { return decalageDeLaZone; },
                                   [&] {
                                       return std::array<qint64, 4>{0, fichier, 0, 0};
                                   });
    const qint64 s = 1780000000;
    QCOMPARE(decalage.a(s), 3600);
    QCOMPARE(decalage.a(s + 1), 3600);
    decalageDeLaZone = -5 * 3600;
    fichier = 2;
    QCOMPARE(decalage.a(s + 2), -5 * 3600);
    // Rules changed back (the file restored): read again too.
    decalageDeLaZone = 3600;
    fichier = 1;
    QCOMPARE(decalage.a(s + 3), 3600);
}

void TestHeureDuJour::lectureDuSysteme()
{
    // The reading as an offset is the system's local time, moment for moment.
    const QDateTime local = HeureDuJour::instant();
    const QDateTime decale = HeureDuJour::instantADecalage();
    const QDateTime apres = HeureDuJour::instant();
    QVERIFY(decale >= local && decale <= apres);
    const QDateTime memeMoment = QDateTime::fromMSecsSinceEpoch(decale.toMSecsSinceEpoch());
    QCOMPARE(decale.date(), memeMoment.date());
    QCOMPARE(decale.time(), memeMoment.time());
    QCOMPARE(decale.offsetFromUtc(), memeMoment.offsetFromUtc());
}

void TestHeureDuJour::fichierDeZone_data()
{
    // Each row makes one change after a first reading, in a tree laid out as a system's:
    // etc/localtime -> relais -> ../zoneinfo/A, beside zoneinfo/B. The reports are read by each
    // reading, or by the event loop.
    QTest::addColumn<QByteArray>("changement");
    QTest::addColumn<bool>("change"); // whether the identity must differ after it
    QTest::addColumn<FichierDeZone::Rapports>("rapports");
    const std::pair<const char *, QByteArray> changements[] = {
        {"link replaced, as a zone is chosen", "lien"},
        {"link on the way replaced", "relais"},
        {"file rewritten in place", "ecrit"},
        {"file's time set", "date"},
        {"file replaced in its folder, as an update does", "remplace"},
        {"link removed", "retire"},
        {"link made where there was none", "cree"},
        {"folder made where there was none", "dossier"},
        {"other file beside the link", "autre"},
        {"no change", QByteArray()},
    };
    for (const auto &[rapports, nom] :
         {std::pair{FichierDeZone::Rapports::ALaLecture, "read at each reading"},
          std::pair{FichierDeZone::Rapports::ParLaBoucle, "read by the event loop"}}) {
        for (const auto &[ligne, changement] : changements) {
            const bool change = changement != "autre" && !changement.isEmpty();
            QTest::addRow("%s, %s", ligne, nom) << changement << change << rapports;
        }
    }
}

void TestHeureDuJour::fichierDeZone()
{
    QFETCH(QByteArray, changement);
    QFETCH(bool, change);
    QFETCH(FichierDeZone::Rapports, rapports);
    QTemporaryDir arbre;
    QVERIFY(arbre.isValid());
    const QByteArray racine = QFile::encodeName(arbre.path());
    QVERIFY(QDir(arbre.path()).mkpath(QStringLiteral("etc")));
    QVERIFY(QDir(arbre.path()).mkpath(QStringLiteral("zoneinfo")));
    const auto ecrire = [&](const char *nom, const QByteArray &contenu) {
        QFile fichier(QFile::decodeName(racine + '/' + nom));
        return fichier.open(QIODevice::WriteOnly | QIODevice::Append) &&
               fichier.write(contenu) == contenu.size();
    };
    // Times long past, so that a write made now changes them whatever the clock's grain.
    const auto dater = [&](const char *nom, time_t quand) {
        const timespec temps[2] = {{quand, 0}, {quand, 0}};
        return utimensat(AT_FDCWD, racine + '/' + nom, temps, 0) == 0;
    };
    const auto lier = [&](const char *cible, const char *nom) {
        // A link is replaced the way the system's tools do it: made aside, renamed over.
        const QByteArray chemin = racine + '/' + nom;
        return symlink(cible, chemin + ".nouveau") == 0 && rename(chemin + ".nouveau", chemin) == 0;
    };
    QVERIFY(ecrire("zoneinfo/A", "A") && ecrire("zoneinfo/B", "B"));
    QVERIFY(dater("zoneinfo/A", 1000000000) && dater("zoneinfo/B", 1000000000));
    QVERIFY(lier("../zoneinfo/A", "etc/relais"));
    if (changement != "cree")
        QVERIFY(lier("relais", "etc/localtime"));
    const QByteArray chemin =
        racine + (changement == "dossier" ? "/absent/localtime" : "/etc/localtime");
    const auto identiteReelle = [&] {
        struct stat fichier
        {
        };
        if (stat(chemin.constData(), &fichier) != 0)
            return std::array<qint64, 4>{-1, -1, -1, -1};
        return std::array<qint64, 4>{
            qint64(fichier.st_dev), qint64(fichier.st_ino),
            qint64(fichier.st_mtim.tv_sec) * 1000000000 + fichier.st_mtim.tv_nsec,
            qint64(fichier.st_ctim.tv_sec) * 1000000000 + fichier.st_ctim.tv_nsec};
    };

    FichierDeZone zone(chemin, rapports);
    const std::array<qint64, 4> avant = zone.identite();
    QCOMPARE(avant, identiteReelle());
    QCOMPARE(zone.identite(), avant);

    if (changement == "lien") {
        QVERIFY(lier("../zoneinfo/B", "etc/localtime"));
    } else if (changement == "relais") {
        QVERIFY(lier("../zoneinfo/B", "etc/relais"));
    } else if (changement == "ecrit") {
        QVERIFY(ecrire("zoneinfo/A", "A"));
    } else if (changement == "date") {
        QVERIFY(dater("zoneinfo/A", 1100000000));
    } else if (changement == "remplace") {
        QVERIFY(ecrire("zoneinfo/A.nouveau", "A2"));
        QVERIFY(rename(racine + "/zoneinfo/A.nouveau", racine + "/zoneinfo/A") == 0);
    } else if (changement == "retire") {
        QVERIFY(unlink(chemin.constData()) == 0);
    } else if (changement == "cree") {
        QVERIFY(lier("relais", "etc/localtime"));
    } else if (changement == "dossier") {
        QVERIFY(QDir(arbre.path()).mkpath(QStringLiteral("absent")));
        QVERIFY(lier("../zoneinfo/B", "absent/localtime"));
    } else if (changement == "autre") {
        QVERIFY(ecrire("etc/hosts", "127.0.0.1 localhost\n"));
    }

    // Read at each reading, the first reading after the change has it, with no wait; read by the
    // event loop, the first reading after the loop has seen the report.
    if (rapports == FichierDeZone::Rapports::ParLaBoucle)
        QTRY_COMPARE(zone.identite(), identiteReelle());
    const std::array<qint64, 4> apres = zone.identite();
    QCOMPARE(apres, identiteReelle());
    QCOMPARE(apres != avant, change);
    QCOMPARE(zone.identite(), apres);
}

QTEST_GUILESS_MAIN(TestHeureDuJour)
#include "test_heure_du_jour.moc"
