// SPDX-License-Identifier: MIT
#include "Fixture.h"

#include "app/Formulaires.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "platform/Controles.h"
#include "platform/Minuterie.h"

#include <QTest>

class TestHorloge : public QObject
{
    Q_OBJECT
private slots:
    void premierLancement();
};

void TestHorloge::premierLancement()
{
    Bac bac;
    ModuleDeclar etat;
    Formulaires formulaires(etat);
    formulaires.demarrer();
    FormHorloge &horloge = formulaires.horloge();
    QCOMPARE(horloge.taillePolice(), 48.0);
    QVERIFY(etat.AjusterFenetre); // the first show armed the refit
    emit horloge.Timer1->Timer();
    QCOMPARE(horloge.Label1->text(), QStringLiteral("07 05"));
    QCOMPARE(horloge.Timer1->Interval(), 1000);
    QVERIFY(!etat.AjusterFenetre);
}

QTEST_MAIN(TestHorloge)
#include "test_horloge.moc"
