// SPDX-License-Identifier: MIT
#include "settings/CodecConfig.h"

#include <QTest>

Q_DECLARE_METATYPE(ConfigHorloge)

namespace {
ConfigHorloge premierLancement()
{
    ConfigHorloge r;
    r.HeureAlarme1 = QStringLiteral("00");
    r.MinuteAlarme1 = QStringLiteral("00");
    return r;
}

ConfigHorloge typique()
{
    ConfigHorloge r;
    r.CouleurChoisie = 1;
    r.TaillePolice = 48;
    r.PositionGauche = 1200.0f;
    r.PositionHaut = 600;
    r.HeureAlarme1 = QStringLiteral("07");
    r.MinuteAlarme1 = QStringLiteral("30");
    r.AlarmeActive1 = 1;
    r.ClignotePoints = 1;
    return r;
}
} // namespace

class TestCodec : public QObject
{
    Q_OBJECT
private slots:
    void ecriture_data();
    void ecriture();
};

void TestCodec::ecriture_data()
{
    QTest::addColumn<ConfigHorloge>("record");
    QTest::addColumn<int>("couleur");
    QTest::addColumn<QByteArray>("ligne");
    QTest::newRow("first run") << premierLancement() << 0
                               << QByteArray("0,0,,0,0,\"00\",\"00\",0,0,0\r\n");
    QTest::newRow("typical") << typique() << 1
                             << QByteArray("1,48,1200,600,0,\"07\",\"30\",1,1,0\r\n");
}

void TestCodec::ecriture()
{
    QFETCH(ConfigHorloge, record);
    QFETCH(int, couleur);
    QFETCH(QByteArray, ligne);
    QCOMPARE(CodecConfig::ecrire(record, qint16(couleur)), ligne);
}

QTEST_GUILESS_MAIN(TestCodec)
#include "test_codec.moc"
