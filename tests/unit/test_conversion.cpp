// SPDX-License-Identifier: MIT
#include "toolkit/Conversion.h"
#include "toolkit/Minuterie.h"
#include "toolkit/TexteHeure.h"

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
    void heureLongueCommeLaRegion_data();
    void heureLongueCommeLaRegion();
    void chaqueSecondeUneFois_data();
    void chaqueSecondeUneFois();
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
    QTest::newRow("morning") << QTime(7, 5, 42) << "07:05"
                             << "07 05";
    QTest::newRow("midnight") << QTime(0, 0, 0) << "00:00"
                              << "00 00";
    QTest::newRow("evening is 24-hour") << QTime(23, 59, 59) << "23:59"
                                        << "23 59";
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
    QTest::newRow("French") << "fr_FR"
                            << "07:05:42";
    QTest::newRow("German") << "de_DE"
                            << "07:05:42";
    QTest::newRow("US English keeps AM") << "en_US"
                                         << "7:05:42 AM";
}

void TestConversion::heureLongueSansFuseau()
{
    QFETCH(QString, region);
    QFETCH(QString, attendu);
    const QString texte = texteHeureLongue(QTime(7, 5, 42), QLocale(region));
    QCOMPARE(texte.simplified(), attendu);
}

void TestConversion::heureLongueCommeLaRegion_data()
{
    QTest::addColumn<QString>("region");
    QTest::newRow("French, two-digit hours") << "fr_FR";
    QTest::newRow("Finnish, one-digit hours and dots") << "fi_FI";
    QTest::newRow("US English, a day period") << "en_US";
    QTest::newRow("Egyptian Arabic, digits of its own") << "ar_EG";
    QTest::newRow("Bengali, digits of its own") << "bn_BD";
    QTest::newRow("Chinese, letters as separators") << "zh_CN";
    QTest::newRow("C") << "C";
}

void TestConversion::heureLongueCommeLaRegion()
{
    // Every hour, every minute and every second of the minute (7 is prime to 60): the text is
    // the region's own formatting of its pattern.
    QFETCH(QString, region);
    const QLocale locale(region);
    const HeureLongue longue(locale);
    for (int s = 0; s < 24 * 3600; s += 7) {
        const QTime heure = QTime(0, 0).addSecs(s);
        QCOMPARE(longue(heure), locale.toString(heure, longue.motif()));
    }
}

void TestConversion::chaqueSecondeUneFois_data()
{
    QTest::addColumn<int>("derive");  // the wall clock against the timer's, in millionths
    QTest::addColumn<int>("attente"); // from the deadline to the tick's reading, in µs
    QTest::addColumn<int>("tic");     // from that reading to the re-arming, in µs
    QTest::newRow("exact clocks, no wait") << 0 << 0 << 0;
    QTest::newRow("exact clocks, a loaded machine") << 0 << 3000 << 2000;
    QTest::newRow("wall clock slewed slower") << -500 << 0 << 300;
    QTest::newRow("wall clock slewed faster") << 500 << 0 << 300;
    QTest::newRow("slewed slower, slow ticks") << -500 << 20000 << 15000;
}

void TestConversion::chaqueSecondeUneFois()
{
    // The one-second timer simulated from every phase of the second: the wall clock read when
    // the timer lands and again when the tick re-arms it; the timer lands at its deadline, or
    // later, on a clock of its own.
    QFETCH(int, derive);
    QFETCH(int, attente);
    QFETCH(int, tic);
    const auto avancer = [&](qint64 mur, qint64 us) { return mur + us + us * derive / 1000000; };
    for (qint64 depart = 0; depart < 1000000; depart += 997) {
        qint64 mur = 1766390400000000 + depart; // µs since the epoch, as a tick begins
        qint64 seconde = mur / 1000000;
        for (int i = 0; i < 20; ++i) {
            mur = avancer(mur, tic);
            mur = avancer(mur, qint64(Minuterie::delaiApresTic(mur, seconde)) * 1000 + attente);
            while (const auto encore = Minuterie::attenteAvantTic(mur, seconde))
                mur = avancer(mur, qint64(*encore) * 1000 + attente);
            // Neither skipped nor shown twice, and read soon after the boundary.
            QCOMPARE(mur / 1000000, seconde + 1);
            seconde = mur / 1000000;
            QVERIFY2(
                mur % 1000000 <= 2000 + 2 * attente + tic,
                qPrintable(QStringLiteral("read %1 µs after the boundary").arg(mur % 1000000)));
        }
    }
}

QTEST_GUILESS_MAIN(TestConversion)
#include "test_conversion.moc"
