// SPDX-License-Identifier: MIT
#include "panel/FormOption.h"
#include "panel/FormatsAlarme.h"

#include <QTest>

using namespace FormatsAlarme;

// Checks, from tables of rows, how an alarm time's text is formatted, how a spin's text is read as
// a number and where the panel goes relative to the clock. Qt Test runs each test slot once per
// row of the slot of the same name ending in _data, so the columns added there must match the
// QFETCH calls in name and type.
class TestFormatsAlarme : public QObject
{
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void valeurDUnSpin_data();
    void valeurDUnSpin();
    void placement_data();
    void placement();
};

void TestFormatsAlarme::formats_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("deuxChiffres");
    QTest::addColumn<QString>("heureMinute");
    const auto ligne = [](const char *nom, const char *texte, const char *deux, const char *hm) {
        QTest::newRow(nom) << QString(texte) << QString(deux) << QString(hm);
    };
    ligne("one digit", "7", "07", "00:07");
    ligne("two digits with a zero", "07", "07", "00:07");
    ligne("two digits", "30", "30", "00:30");
    // Taken as a number the text loses its leading zero, 730; taken as a time it has four digits
    // with the colon before the last two, 07:30.
    ligne("four digits", "0730", "730", "07:30");
    ligne("three digits", "730", "730", "07:30");
    ligne("all zeros", "0000", "00", "00:00");
    ligne("a single zero", "0", "00", "00:00");
    ligne("empty", "", "", "");
    // From here to the sign and space rows, one character that is not a digit makes both formats
    // give the text back unchanged.
    ligne("digit and letter", "7a", "7a", "7a");
    ligne("letter inside digits", "7a30", "7a30", "7a30");
    ligne("sign", "-7", "-7", "-7");
    ligne("space", " 7", " 7", " 7");
    ligne("hour of five digits", "12345", "12345", "123:45");
    // These 21 digits overflow 64 bits, so the formats must work on characters: 19 stay before the
    // colon, 2 after.
    ligne("beyond any integer", "123456789012345678901", "123456789012345678901",
          "1234567890123456789:01");
    // U+0667 is a seven to QChar::isDigit, yet it must come back untouched: only 0 to 9 count.
    QTest::newRow("digits of another script")
        << QStringLiteral("\u0667") << QStringLiteral("\u0667") << QStringLiteral("\u0667");
}

void TestFormatsAlarme::formats()
{
    QFETCH(QString, texte);
    QFETCH(QString, deuxChiffres);
    QFETCH(QString, heureMinute);
    QCOMPARE(format00(texte), deuxChiffres);
    QCOMPARE(format00h00(texte), heureMinute);
}

void TestFormatsAlarme::valeurDUnSpin_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("valeur"); // -1: none
    QTest::newRow("two digits") << "07" << 7;
    QTest::newRow("one digit") << "7" << 7;
    QTest::newRow("zero") << "00" << 0;
    QTest::newRow("out of any spin's range still a number") << "99" << 99;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters") << "ab" << -1;
    QTest::newRow("sign") << "-1" << -1;
    // Above 2147483647, the largest 32-bit int, so there is no value; the next row is longer still
    // but is worth 7, so length alone must not refuse a text.
    QTest::newRow("too long for a number") << "99999999999" << -1;
    QTest::newRow("long with leading zeros") << "00000000000007" << 7;
}

void TestFormatsAlarme::valeurDUnSpin()
{
    QFETCH(QString, texte);
    QFETCH(int, valeur);
    QCOMPARE(valeurEntiere(texte).value_or(-1), valeur);
}

void TestFormatsAlarme::placement_data()
{
    QTest::addColumn<double>("panneau");
    QTest::addColumn<double>("horloge");
    QTest::addColumn<double>("hautHorloge");
    QTest::addColumn<double>("attendu");
    // Above means the clock's top less the panel's height: 9000 - 4530 = 4470.
    QTest::newRow("clock low: directly above") << 4530.0 << 1410.0 << 9000.0 << 4470.0;
    QTest::newRow("one twip to spare: above") << 4530.0 << 1410.0 << 5941.0 << 1411.0;
    // 5940 - 4530 = 1410 is no more than the clock's height, so the panel goes below, at 5940 +
    // 1410 = 7350. One twip more, in the row before, gives 1411 and stays above.
    QTest::newRow("heights equal to the top: directly below")
        << 4530.0 << 1410.0 << 5940.0 << 7350.0;
    QTest::newRow("clock high: directly below") << 4530.0 << 1410.0 << 300.0 << 1710.0;
    QTest::newRow("clock at the top of the screen") << 4530.0 << 1410.0 << 0.0 << 1410.0;
    QTest::newRow("clock partly above the screen") << 4530.0 << 1410.0 << -600.0 << 810.0;
}

void TestFormatsAlarme::placement()
{
    QFETCH(double, panneau);
    QFETCH(double, horloge);
    QFETCH(double, hautHorloge);
    QFETCH(double, attendu);
    QCOMPARE(FormOption::hautPlace(panneau, horloge, hautHorloge), attendu);
}

QTEST_MAIN(TestFormatsAlarme)
#include "test_formats_alarme.moc"
