// SPDX-License-Identifier: MIT
#include "platform/Conversion.h"
#include "platform/HeureDuJour.h"
#include "platform/Minuterie.h"

#include <QTest>

#include <limits>

class TestConversion : public QObject
{
    Q_OBJECT
private slots:
    void entier16_data();
    void entier16();
    void textesHeure_data();
    void textesHeure();
    void heureLongueSansFuseau_data();
    void heureLongueSansFuseau();
    void delaiAlaSecondeSuivante_data();
    void delaiAlaSecondeSuivante();
};

void TestConversion::entier16_data()
{
    QTest::addColumn<double>("reel");
    QTest::addColumn<int>("entier");
    QTest::newRow("half down to even") << 48.5 << 48;
    QTest::newRow("half up to even") << 49.5 << 50;
    QTest::newRow("above half") << 48.75 << 49;
    QTest::newRow("below half") << 48.25 << 48;
    QTest::newRow("negative half to even") << -2.5 << -2;
    QTest::newRow("negative above half") << -2.75 << -3;
    QTest::newRow("whole") << 7695.0 << 7695;
    QTest::newRow("beyond top saturates") << 40000.0 << 32767;
    QTest::newRow("beyond bottom saturates") << -40000.0 << -32768;
    QTest::newRow("not a number gives 0") << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("infinity saturates") << std::numeric_limits<double>::infinity() << 32767;
}

void TestConversion::entier16()
{
    QFETCH(double, reel);
    QFETCH(int, entier);
    QCOMPARE(int(CInt(reel)), entier);
}

void TestConversion::textesHeure_data()
{
    QTest::addColumn<QTime>("heure");
    QTest::addColumn<QString>("deuxPoints");
    QTest::addColumn<QString>("espace");
    QTest::newRow("morning") << QTime(7, 5, 42) << "07:05" << "07 05";
    QTest::newRow("midnight") << QTime(0, 0, 0) << "00:00" << "00 00";
    QTest::newRow("evening is 24-hour") << QTime(23, 59, 59) << "23:59" << "23 59";
}

void TestConversion::textesHeure()
{
    QFETCH(QTime, heure);
    QFETCH(QString, deuxPoints);
    QFETCH(QString, espace);
    QCOMPARE(texteHeureMinute(heure), deuxPoints);
    QCOMPARE(texteHeureEspaceMinute(heure), espace);
}

void TestConversion::heureLongueSansFuseau_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("French") << "fr_FR" << "07:05:42";
    QTest::newRow("German") << "de_DE" << "07:05:42";
    QTest::newRow("US English keeps AM") << "en_US" << "7:05:42 AM";
}

void TestConversion::heureLongueSansFuseau()
{
    QFETCH(QString, region);
    QFETCH(QString, attendu);
    const QString texte = texteHeureLongue(QTime(7, 5, 42), QLocale(region));
    QCOMPARE(texte.simplified(), attendu);
}

void TestConversion::delaiAlaSecondeSuivante_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("delai");
    QTest::newRow("just after the boundary") << 2 << 1000;
    QTest::newRow("mid-second") << 500 << 502;
    QTest::newRow("just before the boundary") << 999 << 3;
    QTest::newRow("on the boundary") << 0 << 1002;
}

void TestConversion::delaiAlaSecondeSuivante()
{
    QFETCH(int, ms);
    QFETCH(int, delai);
    QCOMPARE(Minuterie::delaiJusquASecondeSuivante(ms), delai);
    // Every tick lands 1 to 4 ms into the next second, never in the same one.
    QVERIFY((ms + delai) % 1000 >= 1 && (ms + delai) % 1000 <= 4);
    QVERIFY(ms + delai >= 1000);
}

QTEST_GUILESS_MAIN(TestConversion)
#include "test_conversion.moc"
