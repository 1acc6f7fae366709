// SPDX-License-Identifier: MIT
// The local time read as a fixed offset from UTC must be the local time at every reading: across
// a change of daylight saving time, a change of the time zone's rules and a wall clock set back.
#include "platform/HeureDuJour.h"

#include <QTest>
#include <QTimeZone>

class TestHeureDuJour : public QObject
{
    Q_OBJECT

private slots:
    void decalageDeLaZone_data();
    void decalageDeLaZone();
    void changementDeZone();
    void lectureDuSysteme();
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

QTEST_GUILESS_MAIN(TestHeureDuJour)
#include "test_heure_du_jour.moc"
