// SPDX-License-Identifier: MIT
#include "alarm/VerificationAlarme.h"

#include <QTest>

class TestVerificationAlarme : public QObject
{
    Q_OBJECT
private slots:
    void alarmeDue_data();
    void alarmeDue();
};

void TestVerificationAlarme::alarmeDue_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QTime>("heure");
    QTest::addColumn<bool>("due");

    const QString a0730 = QStringLiteral("07:30");
    QTest::newRow("first second of the minute") << 1 << a0730 << QTime(7, 30, 0) << true;
    // The alarm is due during the whole minute, up to its last millisecond, so a check need not
    // fall exactly on second 0.
    QTest::newRow("last second of the minute") << 1 << a0730 << QTime(7, 30, 59, 999) << true;
    QTest::newRow("second before the minute") << 1 << a0730 << QTime(7, 29, 59, 999) << false;
    QTest::newRow("minute after") << 1 << a0730 << QTime(7, 31, 0) << false;
    // Hours are compared on 24 hours: 07:30 must not ring at 19:30.
    QTest::newRow("same minute, twelve hours later") << 1 << a0730 << QTime(19, 30, 0) << false;
    QTest::newRow("not armed") << 0 << a0730 << QTime(7, 30, 0) << false;
    // The flag is a number, not a truth value: 2 does not arm the alarm.
    QTest::newRow("flag other than 1 is off") << 2 << a0730 << QTime(7, 30, 0) << false;
    // Paired with midnight so that an empty time taken for 00:00 would show.
    QTest::newRow("empty alarm time") << 1 << QString() << QTime(0, 0) << false;
    QTest::newRow("midnight is 00, not 12")
        << 1 << QStringLiteral("00:00") << QTime(0, 0, 30) << true;
    QTest::newRow("afternoon on the 24-hour clock")
        << 1 << QStringLiteral("19:45") << QTime(19, 45, 10) << true;
    // The time must be written with two digits for the hour: "7:30" is not "07:30", even at half
    // past seven.
    QTest::newRow("one-digit hour is not the time")
        << 1 << QStringLiteral("7:30") << QTime(7, 30, 0) << false;
    // Seconds are not dropped to make the text fit; the alarm is simply never due.
    QTest::newRow("alarm time with seconds is not the time")
        << 1 << QStringLiteral("07:30:00") << QTime(7, 30, 0) << false;
    QTest::newRow("letters never match") << 1 << QStringLiteral("7a30") << QTime(7, 30, 0) << false;
}

void TestVerificationAlarme::alarmeDue()
{
    QFETCH(int, active);
    QFETCH(QString, moment);
    QFETCH(QTime, heure);
    // The leading :: is required: inside this method the plain name means the test slot, which
    // hides the function under test. The flag is narrowed here because its column is an int.
    QTEST(::alarmeDue(quint8(active), moment, heure), "due");
}

QTEST_GUILESS_MAIN(TestVerificationAlarme)
#include "test_verification_alarme.moc"
