// SPDX-License-Identifier: MIT
#include "Fixture.h"

#include "alarm/FormAlarme.h"
#include "app/Formulaires.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "panel/FormOption.h"
#include "platform/Controles.h"
#include "platform/Geometrie.h"
#include "platform/Minuterie.h"
#include "platform/Son.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

/// One step of an alarm scenario.
struct Pas
{
    enum Geste { Tic, Ok, Armer, Horaire };
    Geste geste = Tic;
    QTime heure; ///< Tic: the time of day of the tick
    bool son = false;
    QString titre;  ///< Tic: the notice's title after the tick; empty when no notice is loaded
    QString moment; ///< Horaire: the new alarm time
};

Pas tic(QTime heure, bool son, const QString &titre = {})
{
    return {Pas::Tic, heure, son, titre, {}};
}
Pas ok()
{
    return {Pas::Ok, {}, false, {}, {}};
}
Pas armer()
{
    return {Pas::Armer, {}, false, {}, {}};
}
Pas horaire(const QString &moment)
{
    return {Pas::Horaire, {}, false, {}, moment};
}

/// The settings file of a clock armed for 07:30 (or not, with 0).
QByteArray configArmee(int active)
{
    return QByteArrayLiteral("0,48,,0,0,\"07\",\"30\",") + QByteArray::number(active) +
           QByteArrayLiteral(",0,0\r\n");
}

/// A clock started in the sandbox whose timer is held still, so that only the test ticks it.
struct Horloge
{
    explicit Horloge(int active) : formulaires(etat)
    {
        Bac::ecrireConfig(configArmee(active));
        formulaires.demarrer();
        horloge().Timer1->setInterval(0);
    }
    FormHorloge &horloge() { return formulaires.horloge(); }
    /// Ticks at that time of day; returns the sounds asked for during the tick.
    int tic(QTime heure)
    {
        HeureDuJour::fixer(heure);
        const int avant = Son::demandes();
        emit horloge().Timer1->Timer();
        return Son::demandes() - avant;
    }

    ModuleDeclar etat;
    Formulaires formulaires;
};

const QString Titre0730 = QStringLiteral("Alarme  07:30");

/// Where the settings panel stands when the notice's OK is pressed.
enum class Panneau { NonCharge, ChargeCache, Ouvert };

} // namespace

Q_DECLARE_METATYPE(QList<Pas>)
Q_DECLARE_METATYPE(Panneau)

class TestAlarme : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void verification_data();
    void verification();
    void okDesarme_data();
    void okDesarme();
    void noticeCommeDessinee();
    void fermetureDeLHorloge();
};

void TestAlarme::initTestCase()
{
    // No audio server: a sound is asked for, and must cost nothing, but is never heard.
    qputenv("PULSE_SERVER", "unix:/nonexistent/orvo-test");
}

void TestAlarme::verification_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QList<Pas>>("pas");

    const QString a0730 = QStringLiteral("07:30");
    QTest::newRow("second before the minute: nothing")
        << 1 << a0730 << QList<Pas>{tic(QTime(7, 29, 59), false)};
    QTest::newRow("first tick of the minute: notice and sound")
        << 1 << a0730
        << QList<Pas>{tic(QTime(7, 29, 59), false), tic(QTime(7, 30, 0), true, Titre0730)};
    QTest::newRow("every tick of the minute sounds, title unchanged")
        << 1 << a0730
        << QList<Pas>{tic(QTime(7, 30, 0), true, Titre0730), tic(QTime(7, 30, 1), true, Titre0730),
                      tic(QTime(7, 30, 30), true, Titre0730),
                      tic(QTime(7, 30, 59), true, Titre0730)};
    QTest::newRow("minute after: silent, notice stays")
        << 1 << a0730
        << QList<Pas>{tic(QTime(7, 30, 59), true, Titre0730),
                      tic(QTime(7, 31, 0), false, Titre0730),
                      tic(QTime(7, 31, 1), false, Titre0730)};
    QTest::newRow("not armed") << 0 << a0730 << QList<Pas>{tic(QTime(7, 30, 0), false)};
    QTest::newRow("empty alarm time")
        << 1 << QString() << QList<Pas>{tic(QTime(7, 30, 0), false), tic(QTime(0, 0, 0), false)};
    QTest::newRow("no time of day")
        << 1 << QStringLiteral("99:30") << QList<Pas>{tic(QTime(9, 30, 0), false)};
    QTest::newRow("armed again in the minute after OK: a fresh notice")
        << 1 << a0730
        << QList<Pas>{tic(QTime(7, 30, 0), true, Titre0730), ok(), armer(),
                      tic(QTime(7, 30, 40), true, Titre0730)};
    QTest::newRow("left open until the next day: sounds again, same notice")
        << 1 << a0730
        << QList<Pas>{tic(QTime(7, 30, 0), true, Titre0730), tic(QTime(7, 31, 0), false, Titre0730),
                      tic(QTime(23, 59, 59), false, Titre0730),
                      tic(QTime(0, 0, 0), false, Titre0730), tic(QTime(7, 30, 2), true, Titre0730)};
    QTest::newRow("alarm time changed while open: new minute sounds, old title stays")
        << 1 << a0730
        << QList<Pas>{tic(QTime(7, 30, 0), true, Titre0730), horaire(QStringLiteral("07:45")),
                      tic(QTime(7, 31, 0), false, Titre0730),
                      tic(QTime(7, 45, 0), true, Titre0730)};
}

void TestAlarme::verification()
{
    QFETCH(int, active);
    QFETCH(QString, moment);
    QFETCH(QList<Pas>, pas);

    Bac bac;
    Horloge h(active);
    h.etat.Config.AlarmeActive1 = quint8(active);
    h.etat.MomentAlarme1 = moment;
    Formulaires &f = h.formulaires;

    QPointer<FormAlarme> notice;
    for (qsizetype i = 0; i < pas.size(); ++i) {
        const Pas &p = pas.at(i);
        const QByteArray ou = "step " + QByteArray::number(i);
        switch (p.geste) {
        case Pas::Tic: {
            const int sons = h.tic(p.heure);
            QVERIFY2(sons == (p.son ? 1 : 0), ou + ": " + QByteArray::number(sons) + " sounds");
            if (p.titre.isEmpty()) {
                QVERIFY2(!f.alarmeChargee(), ou + ": a notice is loaded");
                break;
            }
            QVERIFY2(f.alarmeChargee() && f.alarme().isVisible(), ou + ": no notice shown");
            QVERIFY2(f.alarme().windowTitle() == p.titre,
                     ou + ": title " + f.alarme().windowTitle().toUtf8());
            // A notice that shows is never replaced by another.
            QVERIFY2(!notice || notice == &f.alarme(), ou + ": the notice was replaced");
            notice = &f.alarme();
            break;
        }
        case Pas::Ok:
            QTest::mouseClick(f.alarme().Command1, Qt::LeftButton);
            QVERIFY2(!f.alarmeChargee(), ou + ": the notice is still loaded after OK");
            QVERIFY(!notice->isVisible());
            QTRY_VERIFY2(notice.isNull(), ou + ": the notice was never destroyed");
            break;
        case Pas::Armer:
            h.etat.Config.AlarmeActive1 = 1;
            break;
        case Pas::Horaire:
            h.etat.MomentAlarme1 = p.moment;
            break;
        }
    }
}

void TestAlarme::okDesarme_data()
{
    QTest::addColumn<Panneau>("panneau");
    QTest::newRow("panel not loaded: loaded hidden, stays hidden") << Panneau::NonCharge;
    QTest::newRow("panel loaded hidden since start-up") << Panneau::ChargeCache;
    QTest::newRow("panel open: unticked in view, stays open") << Panneau::Ouvert;
}

void TestAlarme::okDesarme()
{
    QFETCH(Panneau, panneau);
    Bac bac;
    Horloge h(1);
    Formulaires &f = h.formulaires;
    QCOMPARE(h.etat.MomentAlarme1, QStringLiteral("07:30"));
    QCOMPARE(h.horloge().windowTitle(), QStringLiteral("Alarme 07:30"));
    if (panneau != Panneau::ChargeCache)
        f.montrerOption();
    if (panneau == Panneau::NonCharge) {
        QPointer<FormOption> ancien = &f.option();
        QTest::mouseClick(ancien->CommandOK, Qt::LeftButton);
        QVERIFY(!f.optionChargee());
        QTRY_VERIFY(ancien.isNull());
    }

    QCOMPARE(h.tic(QTime(7, 30, 0)), 1);
    QTest::mouseClick(f.alarme().Command1, Qt::LeftButton);

    QVERIFY(!f.alarmeChargee());
    QCOMPARE(h.etat.Config.AlarmeActive1, 0);
    QCOMPARE(h.horloge().windowTitle(), QStringLiteral("Horloge Orvo"));
    QCOMPARE(Bac::lireConfig().split(',').value(7), "0"); // AlarmeActive1
    QVERIFY(f.optionChargee());
    QCOMPARE(f.option().CheckAlarme1->Value(), 0);
    QCOMPARE(f.option().isVisible(), panneau == Panneau::Ouvert);
    // The alarm time is kept, so ticking the box again re-arms the same minute.
    QCOMPARE(h.etat.MomentAlarme1, QStringLiteral("07:30"));

    // The rest of the minute is silent.
    QCOMPARE(h.tic(QTime(7, 30, 1)), 0);
    QVERIFY(!f.alarmeChargee());
}

void TestAlarme::noticeCommeDessinee()
{
    Bac bac;
    Horloge h(1);
    h.etat.Config.AlarmeActive1 = 1;
    h.etat.MomentAlarme1 = QStringLiteral("07:30");
    QCOMPARE(h.tic(QTime(7, 30, 0)), 1);
    FormAlarme &notice = h.formulaires.alarme();

    QCOMPARE(notice.windowTitle(), Titre0730);
    const Qt::WindowFlags drapeaux = notice.windowFlags();
    QCOMPARE(drapeaux & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(drapeaux & Qt::WindowStaysOnTopHint);
    QVERIFY(!(drapeaux & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint)));
    QCOMPARE(notice.size(), QSize(pixelsX(2805), pixelsY(1440)));
    QCOMPARE(notice.minimumSize(), notice.maximumSize());
    QCOMPARE(notice.palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(notice.frameGeometry().center(), notice.screen()->geometry().center());
    // The program's icon, as on the clock window, and not the toolkit's generic one.
    const auto image = [](const QIcon &icone) {
        return icone.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    QCOMPARE(image(notice.windowIcon()),
             QImage(QStringLiteral(":/horloge.png")).convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(image(notice.windowIcon()), image(h.horloge().windowIcon()));

    QLabel *etiquette = notice.Label1;
    QCOMPARE(etiquette->text(), QStringLiteral("Alarme 1 "));
    QCOMPARE(etiquette->geometry(), QRect(pixelsX(720), pixelsY(240), pixelsX(1335), pixelsY(375)));
    QCOMPARE(etiquette->palette().color(QPalette::Window), QColor(255, 0, 0));
    QVERIFY(etiquette->autoFillBackground());
    QCOMPARE(etiquette->font().family(), QStringLiteral("Arial"));
    QCOMPARE(etiquette->font().pointSizeF(), 15.75);
    QCOMPARE(etiquette->font().weight(), QFont::Normal);

    QCOMPARE(notice.Command1->text(), QStringLiteral("OK"));
    QCOMPARE(notice.Command1->geometry(),
             QRect(pixelsX(720), pixelsY(840), pixelsX(1335), pixelsY(375)));
}

void TestAlarme::fermetureDeLHorloge()
{
    Bac bac;
    Horloge h(1);
    h.etat.Config.AlarmeActive1 = 1;
    h.etat.MomentAlarme1 = QStringLiteral("07:30");
    h.tic(QTime(7, 30, 0));
    QPointer<FormAlarme> notice = &h.formulaires.alarme();

    h.horloge().close();
    QVERIFY(h.formulaires.termine());
    QVERIFY(!h.formulaires.alarmeChargee());
    QVERIFY(!notice->isVisible());
    QTRY_VERIFY(notice.isNull());
}

QTEST_MAIN(TestAlarme)
#include "test_alarme.moc"
