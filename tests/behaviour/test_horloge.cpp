// SPDX-License-Identifier: MIT
#include "Fixture.h"

#include "app/Formulaires.h"
#include "clock/Cadran.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "platform/Encadrement.h"
#include "platform/FenetreBureau.h"
#include "settings/CodecConfig.h"
#include "settings/FichierConfig.h"
#include "toolkit/Conversion.h"
#include "toolkit/Geometrie.h"
#include "toolkit/Minuterie.h"
#include "toolkit/TexteHeure.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

namespace {
/// A clock started as the program starts it, in a sandbox of its own. fichier, when not null,
/// is the settings file found at start-up; avant runs on the shared state before start-up, as
/// the settings panel's load does once it is part of the program.
struct Lancement
{
    explicit Lancement(const QByteArray &fichier = QByteArray(),
                       const std::function<void(ModuleDeclar &)> &avant = {})
    {
        if (!fichier.isNull())
            Bac::ecrireConfig(fichier);
        if (avant)
            avant(etat);
        formulaires.demarrer();
    }
    ~Lancement()
    {
        // WORKAROUND: ending the program asks the application's event loop to quit. No loop runs
        // in a test, and Qt keeps the request for the next one, which would end every later
        // wait at once: a short run of the loop takes the request.
        if (formulaires.termine()) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
        }
    }

    FormHorloge &horloge() { return formulaires.horloge(); }
    void tick() { horloge().Timer1->declencher(); }

    Bac bac; // first made, last gone
    ModuleDeclar etat;
    Formulaires formulaires{etat};
};

/// The record as the settings file holds it now.
ConfigHorloge enregistre()
{
    ConfigHorloge r;
    CodecConfig::lire(Bac::lireConfig(), r);
    return r;
}

void mettrePolice(FormHorloge &horloge, double points)
{
    QFont police = horloge.Label1->font();
    police.setPointSizeF(points);
    horloge.Label1->setFont(police);
    horloge.Label1->adjustSize();
}

QByteArray record(int taille, const QByteArray &gauche, int haut)
{
    return "0," + QByteArray::number(taille) + ',' + gauche + ',' + QByteArray::number(haut) +
           ",0,\"00\",\"00\",0,0,0\r\n";
}

/// Half a pixel: the window's size is whole pixels, the margins are in twips.
constexpr double DemiPixel = 7.5;
} // namespace

class TestHorloge : public QObject
{
    Q_OBJECT
private slots:
    void premierLancement();
    void texteDuCadran_data();
    void texteDuCadran();
    void cadranSuitLHeureDuJour();
    void ajustementAutourDuCadran_data();
    void ajustementAutourDuCadran();
    void zoom_data();
    void zoom();
    void premierRedimensionnementNeZoomePas_data();
    void premierRedimensionnementNeZoomePas();
    void topPendantLeGlissement();
    void ajustementApresLesPas_data();
    void ajustementApresLesPas();
    void reponsesDuSysteme_data();
    void reponsesDuSysteme();
    void captureDeLaPositionSansSauvegarde_data();
    void captureDeLaPositionSansSauvegarde();
    void aucunePlaceAvantLePlacement_data();
    void aucunePlaceAvantLePlacement();
    void lectureAuDemarrage_data();
    void lectureAuDemarrage();
    void fichierVideAppliqueLaMemoire();
    void sauvegardeImpossible();
    void arret_data();
    void arret();
    void rienApresLArret();
};

void TestHorloge::premierLancement()
{
    Lancement l;
    FormHorloge &horloge = l.horloge();
    QCOMPARE(horloge.taillePolice(), 48.0);
    QCOMPARE(horloge.Timer1->Interval(), 50);
    QVERIFY(l.etat.AjusterFenetre); // the first show armed the refit
    QCOMPARE(l.etat.Config.HeureAlarme1, QStringLiteral("00"));
    QCOMPARE(l.etat.Config.MinuteAlarme1, QStringLiteral("00"));

    // The first tick comes from the timer itself, once the sandbox lets it go.
    Minuterie::retenir(false);
    horloge.Timer1->setInterval(horloge.Timer1->Interval());
    QSignalSpy tops(horloge.Timer1, &Minuterie::Timer);
    QVERIFY(tops.wait(2000));
    QCOMPARE(horloge.Label1->text(), QStringLiteral("07 05"));
    QCOMPARE(horloge.Timer1->Interval(), 1000);
    QVERIFY(!l.etat.AjusterFenetre);
}

void TestHorloge::texteDuCadran_data()
{
    QTest::addColumn<int>("clignote");
    QTest::addColumn<int>("points");
    QTest::addColumn<QList<int>>("secondes"); // AfficheSecondes at each tick
    QTest::addColumn<QStringList>("attendus");
    QTest::addColumn<int>("pointsApres");

    const QString espace = QStringLiteral("07 05");
    const QString deuxPoints = QStringLiteral("07:05");
    const QString longue = texteHeureLongue(QTime(7, 5, 42));

    QTest::newRow("blinking alternates, space first")
        << 1 << 0 << QList<int>{0, 0, 0, 0} << QStringList{espace, deuxPoints, espace, deuxPoints}
        << 0;
    QTest::newRow("steady shows the space once")
        << 0 << 0 << QList<int>{0, 0, 0} << QStringList{espace, deuxPoints, deuxPoints} << 1;
    QTest::newRow("steady from phase 1 never shows the space")
        << 0 << 1 << QList<int>{0, 0} << QStringList{deuxPoints, deuxPoints} << 1;
    QTest::newRow("blinking from phase 1 starts with the colon")
        << 1 << 1 << QList<int>{0, 0} << QStringList{deuxPoints, espace} << 1;
    QTest::newRow("seconds keep the phase")
        << 1 << 0 << QList<int>{1, 1, 1} << QStringList{longue, longue, longue} << 0;
    QTest::newRow("phase resumes after the seconds")
        << 1 << 0 << QList<int>{0, 1, 1, 0, 0}
        << QStringList{espace, longue, longue, deuxPoints, espace} << 1;
    QTest::newRow("flags other than 1 count as off")
        << 2 << 0 << QList<int>{2, 2, 2} << QStringList{espace, deuxPoints, deuxPoints} << 1;
}

void TestHorloge::texteDuCadran()
{
    QFETCH(int, clignote);
    QFETCH(int, points);
    QFETCH(QList<int>, secondes);
    QFETCH(QStringList, attendus);
    QFETCH(int, pointsApres);

    Lancement l;
    FormHorloge &horloge = l.horloge();
    l.etat.Config.ClignotePoints = quint8(clignote);
    horloge.PointsVisibles = quint8(points);
    for (qsizetype i = 0; i < secondes.size(); ++i) {
        l.etat.Config.AfficheSecondes = quint8(secondes.at(i));
        l.tick();
        QCOMPARE(horloge.Label1->text(), attendus.at(i));
    }
    QCOMPARE(int(horloge.PointsVisibles), pointsApres);
}

void TestHorloge::cadranSuitLHeureDuJour()
{
    // Every tick reads the time of day afresh, across midnight too.
    Lancement l;
    FormHorloge &horloge = l.horloge();
    l.etat.Config.AfficheSecondes = 1;
    fixerHeure(QTime(23, 59, 59));
    l.tick();
    QCOMPARE(horloge.Label1->text(), texteHeureLongue(QTime(23, 59, 59)));
    fixerHeure(QTime(0, 0, 0));
    l.tick();
    QCOMPARE(horloge.Label1->text(), texteHeureLongue(QTime(0, 0, 0)));

    l.etat.Config.AfficheSecondes = 0;
    l.etat.Config.ClignotePoints = 1;
    fixerHeure(QTime(12, 34, 0));
    l.tick();
    QCOMPARE(horloge.Label1->text(), QStringLiteral("12 34"));
    fixerHeure(QTime(12, 35, 0));
    l.tick();
    QCOMPARE(horloge.Label1->text(), QStringLiteral("12:35"));
}

void TestHorloge::ajustementAutourDuCadran_data()
{
    QTest::addColumn<int>("secondes");
    QTest::addColumn<double>("police");
    // The frame the window manager draws (left, top, right, bottom) and the margins expected
    // around the face, in twips: the design's where the frame fits in them, the frame's where it
    // does not.
    QTest::addColumn<QMargins>("cadre");
    QTest::addColumn<double>("margeLargeur");
    QTest::addColumn<double>("margeHauteur");
    const QMargins aucun;
    QTest::newRow("hours and minutes") << 0 << 48.0 << aucun << 220.0 << 400.0;
    QTest::newRow("with seconds") << 1 << 48.0 << aucun << 220.0 << 400.0;
    QTest::newRow("zoomed face") << 0 << 61.0 << aucun << 220.0 << 400.0;
    QTest::newRow("smallest face") << 1 << 8.0 << aucun << 220.0 << 400.0;
    QTest::newRow("frame within the margins")
        << 0 << 48.0 << QMargins(1, 20, 1, 5) << 220.0 << 400.0;
    QTest::newRow("tall title bar") << 0 << 48.0 << QMargins(0, 35, 0, 0) << 220.0 << 525.0;
    QTest::newRow("tall title bar, small face")
        << 1 << 8.0 << QMargins(0, 35, 0, 0) << 220.0 << 525.0;
    QTest::newRow("thick borders") << 0 << 48.0 << QMargins(8, 30, 8, 8) << 240.0 << 570.0;
}

void TestHorloge::ajustementAutourDuCadran()
{
    QFETCH(int, secondes);
    QFETCH(double, police);
    QFETCH(QMargins, cadre);
    QFETCH(double, margeLargeur);
    QFETCH(double, margeHauteur);

    Lancement l;
    FormHorloge &horloge = l.horloge();
    // The window manager frames the window as it shows.
    FenetreBureau::encadrement(&horloge)->extentsPubliees(cadre);
    l.etat.Config.AfficheSecondes = quint8(secondes);
    mettrePolice(horloge, police);
    QFile::remove(QStringLiteral("config.cfg"));
    const QSize avant = horloge.size();

    l.tick();

    const QWidget *cadran = horloge.Label1;
    QVERIFY(qAbs(Height(&horloge) - (cadran->height() * twipsParPixelY() + margeHauteur)) <=
            DemiPixel);
    QVERIFY(qAbs(Width(&horloge) - (cadran->width() * twipsParPixelX() + margeLargeur)) <=
            DemiPixel);
    // The client area holds the whole face.
    QVERIFY(horloge.width() >= cadran->width());
    QVERIFY(horloge.height() >= cadran->height());
    QVERIFY(horloge.width() != avant.width());
    QVERIFY(horloge.height() != avant.height());
    QCOMPARE(horloge.Timer1->Interval(), 1000);
    QVERIFY(!l.etat.AjusterFenetre);
    // Both dimensions changed, one at a time: the font stays, and the size events saved it.
    QCOMPARE(horloge.taillePolice(), police);
    QCOMPARE(l.etat.Config.TaillePolice, qint16(police));
    QCOMPARE(enregistre().TaillePolice, qint16(police));
}

void TestHorloge::zoom_data()
{
    QTest::addColumn<double>("avant");
    QTest::addColumn<QSize>("ecart"); // pixels added to the window's size
    QTest::addColumn<double>("apres");
    QTest::addColumn<int>("enregistree");

    QTest::newRow("grow both") << 48.0 << QSize(15, 15) << 49.0 << 49;
    QTest::newRow("grow both by one pixel") << 48.0 << QSize(1, 1) << 49.0 << 49;
    QTest::newRow("shrink both") << 48.0 << QSize(-15, -15) << 47.0 << 47;
    QTest::newRow("wider, shorter") << 48.0 << QSize(15, -15) << 48.0 << 48;
    QTest::newRow("narrower, taller") << 48.0 << QSize(-15, 15) << 48.0 << 48;
    QTest::newRow("wider, height equal") << 48.0 << QSize(15, 0) << 48.0 << 48;
    QTest::newRow("taller, width equal") << 48.0 << QSize(0, 15) << 48.0 << 48;
    QTest::newRow("shorter, width equal") << 48.0 << QSize(0, -15) << 48.0 << 48;
    QTest::newRow("48.75 stored as 49") << 48.75 << QSize(15, 0) << 48.75 << 49;
    QTest::newRow("48.5 stored as 48") << 48.5 << QSize(15, 0) << 48.5 << 48;
    QTest::newRow("49.5 stored as 50") << 49.5 << QSize(15, 0) << 49.5 << 50;
    QTest::newRow("grow from 47.5 stored as 48") << 47.5 << QSize(15, 15) << 48.5 << 48;
    QTest::newRow("shrink stops at 8") << 8.0 << QSize(-15, -15) << 8.0 << 8;
    QTest::newRow("grow from 8") << 8.0 << QSize(15, 15) << 9.0 << 9;
    QTest::newRow("grow stops at 300") << 300.0 << QSize(15, 15) << 300.0 << 300;
    QTest::newRow("shrink from 300") << 300.0 << QSize(-15, -15) << 299.0 << 299;
}

void TestHorloge::zoom()
{
    QFETCH(double, avant);
    QFETCH(QSize, ecart);
    QFETCH(double, apres);
    QFETCH(int, enregistree);

    Lancement l;
    FormHorloge &horloge = l.horloge();
    QVERIFY(l.etat.AjusterFenetre);
    mettrePolice(horloge, avant);
    QFile::remove(QStringLiteral("config.cfg"));
    const QSize taille = horloge.size() + ecart;

    horloge.resize(taille);

    QCOMPARE(horloge.taillePolice(), apres);
    QCOMPARE(int(l.etat.Config.TaillePolice), enregistree);
    QCOMPARE(int(enregistre().TaillePolice), enregistree);
    // A step resizes the face only; the window follows it at the next tick.
    QCOMPARE(horloge.size(), taille);
    QVERIFY(l.etat.AjusterFenetre);
    QCOMPARE(l.etat.LargeurPrecedente, std::optional<float>(CSng(Width(&horloge))));
    QCOMPARE(l.etat.HauteurPrecedente, CInt(Height(&horloge)));
}

void TestHorloge::premierRedimensionnementNeZoomePas_data()
{
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<int>("secondes");
    QTest::addColumn<bool>("armee"); // the seconds box armed the refit before the first show
    QTest::addColumn<double>("police");

    QTest::newRow("no file, seconds hidden") << QByteArray() << 0 << false << 48.0;
    QTest::newRow("no file, seconds shown and armed") << QByteArray() << 1 << true << 48.0;
    QTest::newRow("stored 60, seconds shown and armed")
        << record(60, "1500", 900).replace(",0,\"00\"", ",1,\"00\"") << 1 << true << 60.0;
}

void TestHorloge::premierRedimensionnementNeZoomePas()
{
    QFETCH(QByteArray, fichier);
    QFETCH(int, secondes);
    QFETCH(bool, armee);
    QFETCH(double, police);

    Lancement l(fichier, [&](ModuleDeclar &etat) {
        etat.Config.AfficheSecondes = quint8(secondes);
        etat.AjusterFenetre = armee;
    });

    QCOMPARE(l.horloge().taillePolice(), police);
    QVERIFY(l.etat.AjusterFenetre);
    QVERIFY(l.etat.LargeurPrecedente.has_value());
    if (armee) {
        // Armed, the first size event stores the face's size as it is, and saves it.
        QCOMPARE(l.etat.Config.TaillePolice, qint16(police));
        QCOMPARE(enregistre().TaillePolice, qint16(police));
    }
}

void TestHorloge::topPendantLeGlissement()
{
    // A tick during a drag refits and disarms; the drag's next size event only records again.
    Lancement l;
    FormHorloge &horloge = l.horloge();
    horloge.resize(horloge.size() + QSize(10, 10));
    QCOMPARE(horloge.taillePolice(), 49.0);

    l.tick();
    QVERIFY(!l.etat.AjusterFenetre);
    horloge.resize(horloge.size() + QSize(10, 10));
    QCOMPARE(horloge.taillePolice(), 49.0);
    horloge.resize(horloge.size() + QSize(10, 10));
    QCOMPARE(horloge.taillePolice(), 50.0);
    QCOMPARE(enregistre().TaillePolice, qint16(50));
}

void TestHorloge::ajustementApresLesPas_data()
{
    QTest::addColumn<double>("avant");
    QTest::addColumn<int>("pas"); // pixels added to both dimensions at each size event
    QTest::addColumn<int>("evenements");
    QTest::addColumn<double>("apres");

    // The first size event after the refit only records; each later one steps the font.
    QTest::newRow("shrunk four points") << 52.0 << -5 << 5 << 48.0;
    QTest::newRow("shrunk one point") << 49.0 << -5 << 2 << 48.0;
    QTest::newRow("grown four points") << 48.0 << 5 << 5 << 52.0;
}

void TestHorloge::ajustementApresLesPas()
{
    // After a drag of the frame steps the digits, the next tick fits the face and the window
    // around the digits of the new size, as a clock started at that size has them.
    QFETCH(double, avant);
    QFETCH(int, pas);
    QFETCH(int, evenements);
    QFETCH(double, apres);

    QSize fenetre, cadran;
    {
        Lancement l;
        mettrePolice(l.horloge(), apres);
        l.tick();
        fenetre = l.horloge().size();
        cadran = l.horloge().Label1->size();
    }
    Lancement l;
    FormHorloge &horloge = l.horloge();
    mettrePolice(horloge, avant);
    l.tick();
    for (int i = 0; i < evenements; ++i)
        horloge.resize(horloge.size() + QSize(pas, pas));
    QCOMPARE(horloge.taillePolice(), apres);

    l.tick();

    QCOMPARE(horloge.Label1->size(), cadran);
    QCOMPARE(horloge.size(), fenetre);
}

void TestHorloge::reponsesDuSysteme_data()
{
    // What the window system tells after the first refit: a frame arriving, if any, then sizes
    // of the client area, each dimension given as 0 (its size before the refit), 1 (its size
    // after) or more (that many times its size after: a size never asked for).
    QTest::addColumn<QList<QSizeF>>("tailles");
    QTest::addColumn<QMargins>("cadre");
    QTest::addColumn<bool>("desactivee"); // the panel is open
    QTest::addColumn<int>("sauvegardes");
    QTest::newRow("replies to the refit's two assignments")
        << QList<QSizeF>{{0, 1}, {1, 1}} << QMargins() << false << 0;
    QTest::newRow("the frame arriving") << QList<QSizeF>{} << QMargins(1, 20, 1, 5) << false << 0;
    QTest::newRow("the frame arriving, then the replies")
        << QList<QSizeF>{{0, 1}, {1, 1}} << QMargins(4, 39, 4, 4) << false << 0;
    // The user's frame: the first size event after a refit records, the next saves.
    QTest::newRow("two sizes never asked for")
        << QList<QSizeF>{{1.5, 1.5}, {2, 2}} << QMargins() << false << 1;
    QTest::newRow("two sizes never asked for, panel open")
        << QList<QSizeF>{{1.5, 1.5}, {2, 2}} << QMargins() << true << 0;
}

void TestHorloge::reponsesDuSysteme()
{
    QFETCH(QList<QSizeF>, tailles);
    QFETCH(QMargins, cadre);
    QFETCH(bool, desactivee);
    QFETCH(int, sauvegardes);

    Lancement l;
    FormHorloge &horloge = l.horloge();
    const QSize avant = horloge.size();
    l.tick(); // the refit
    const QSize apres = horloge.size();
    QVERIFY(apres.width() != avant.width() && apres.height() != avant.height());
    QVERIFY(!l.etat.AjusterFenetre);

    horloge.setEnabled(!desactivee);
    int vues = 0;
    FichierConfig::observerSauvegardes([&vues] { ++vues; });
    const auto fin = qScopeGuard([] { FichierConfig::observerSauvegardes({}); });
    if (!cadre.isNull())
        FenetreBureau::encadrement(&horloge)->extentsPubliees(cadre);
    for (const QSizeF &t : tailles) {
        auto cote = [](double f, int a, int b) { return int(f <= 1 ? (f == 0 ? a : b) : b * f); };
        const QSize taille(cote(t.width(), avant.width(), apres.width()),
                           cote(t.height(), avant.height(), apres.height()));
        QResizeEvent reponse(taille, horloge.size());
        // As the window system delivers it (sendEvent would make it the program's own).
        QSpontaneKeyEvent::setSpontaneous(&reponse);
        qApp->notify(&horloge, &reponse);
    }
    QCOMPARE(vues, sauvegardes);
    QCOMPARE(horloge.taillePolice(), 48.0);
}

void TestHorloge::captureDeLaPositionSansSauvegarde_data()
{
    QTest::addColumn<QPoint>("place"); // pixels
    QTest::addColumn<int>("haut");     // twips, as captured
    QTest::newRow("on the screen") << QPoint(123, 77) << 1155;
    QTest::newRow("partly off to the left") << QPoint(-40, 10) << 150;
    QTest::newRow("below the 16-bit range saturates") << QPoint(10, 3000) << 32767;
    QTest::newRow("above the 16-bit range saturates") << QPoint(10, -3000) << -32768;
}

void TestHorloge::captureDeLaPositionSansSauvegarde()
{
    QFETCH(QPoint, place);
    QFETCH(int, haut);

    Lancement l;
    FormHorloge &horloge = l.horloge();
    QVERIFY(QTest::qWaitForWindowExposed(&horloge)); // placed: its place is its own
    l.tick();                                        // the first refit, which saves
    QFile::remove(QStringLiteral("config.cfg"));

    horloge.move(place);
    l.tick();

    QCOMPARE(l.etat.Config.PositionGauche, std::optional<float>(place.x() * twipsParPixelX()));
    QCOMPARE(int(l.etat.Config.PositionHaut), haut);
    QVERIFY(!QFile::exists(QStringLiteral("config.cfg")));
}

void TestHorloge::aucunePlaceAvantLePlacement_data()
{
    // Until the window manager has placed the shown window, the window system reports places it
    // only passes through (openbox reparents it into a frame still at 0,0, then moves the frame
    // to the stored place): neither a tick nor a save nor the shut-down records them.
    QTest::addColumn<bool>("cadreAttendu"); // on the screen, its frame being waited for again
    QTest::addColumn<bool>("fermee");       // closed before it is placed
    QTest::newRow("shown, not yet on the screen") << false << false;
    QTest::newRow("on the screen, frame not yet known") << true << false;
    QTest::newRow("closed before it is placed") << false << true;
}

void TestHorloge::aucunePlaceAvantLePlacement()
{
    QFETCH(bool, cadreAttendu);
    QFETCH(bool, fermee);

    Lancement l("1,48,1200,600,0,\"07\",\"30\",1,1,0\r\n");
    FormHorloge &horloge = l.horloge();
    if (cadreAttendu) {
        QVERIFY(QTest::qWaitForWindowExposed(&horloge));
        FenetreBureau::encadrement(&horloge)->montree(true);
    }
    QCOMPARE(horloge.pos(), QPoint(80, 40));
    horloge.move(0, 0); // where the window system reports it for a moment
    QFile::remove(QStringLiteral("config.cfg"));

    l.tick();
    QCOMPARE(l.etat.Config.PositionGauche, std::optional<float>(1200));
    QCOMPARE(l.etat.Config.PositionHaut, qint16(600));
    if (fermee)
        QVERIFY(horloge.close());
    else
        horloge.resize(horloge.size() + QSize(15, 15)); // the refit's or a size event's save
    QVERIFY(QFile::exists(QStringLiteral("config.cfg")));
    const ConfigHorloge r = enregistre();
    QCOMPARE(r.PositionGauche, std::optional<float>(1200));
    QCOMPARE(r.PositionHaut, qint16(600));

    if (fermee)
        return;
    // Placed at last: the place it then has is recorded.
    horloge.move(80, 40);
    if (cadreAttendu)
        FenetreBureau::encadrement(&horloge)->extentsPubliees(
            horloge.windowHandle()->frameMargins());
    QVERIFY(QTest::qWaitForWindowExposed(&horloge));
    horloge.move(100, 60);
    l.tick();
    QCOMPARE(l.etat.Config.PositionGauche, std::optional<float>(1500));
    QCOMPARE(l.etat.Config.PositionHaut, qint16(900));
}

void TestHorloge::lectureAuDemarrage_data()
{
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<double>("police");
    QTest::addColumn<bool>("placee");
    QTest::addColumn<QPoint>("place"); // pixels; where the record puts the window

    const QPoint place(100, 60); // 1500, 900 twips
    QTest::newRow("font and position applied") << record(60, "1500", 900) << 60.0 << true << place;
    QTest::newRow("empty left edge: no position stored, the window stays")
        << record(60, "", 900) << 60.0 << false << QPoint(0, 60);
    QTest::newRow("font 0 applies nothing") << record(0, "1500", 900) << 48.0 << false << place;
    QTest::newRow("negative font applies nothing")
        << record(-5, "1500", 900) << 48.0 << false << place;
    QTest::newRow("font 1000 brought to 300")
        << record(1000, "1500", 900) << 300.0 << true << place;
    QTest::newRow("font 3 brought to 8") << record(3, "1500", 900) << 8.0 << true << place;
    QTest::newRow("wholly right of the screen not placed")
        << record(60, "30000", 900) << 60.0 << false << QPoint(2000, 60);
    QTest::newRow("wholly above the screen not placed")
        << record(60, "1500", -3000) << 60.0 << false << QPoint(100, -200);
    QTest::newRow("wholly left of the screen not placed")
        << record(60, "-30000", 900) << 60.0 << false << QPoint(-2000, 60);
    QTest::newRow("partly off the screen placed")
        << record(60, "-1500", 900) << 60.0 << true << QPoint(-100, 60);
    QTest::newRow("half record applies nothing")
        << QByteArray("0,60,1500,900,0") << 48.0 << false << place;
    QTest::newRow("damaged text applies nothing")
        << record(60, "1500", 900).replace("\"00\",", "00,") << 48.0 << false << place;
    QTest::newRow("no file applies nothing") << QByteArray() << 48.0 << false << place;
}

void TestHorloge::lectureAuDemarrage()
{
    QFETCH(QByteArray, fichier);
    QFETCH(double, police);
    QFETCH(bool, placee);
    QFETCH(QPoint, place);

    Lancement l(fichier);
    FormHorloge &horloge = l.horloge();

    QCOMPARE(horloge.taillePolice(), police);
    if (placee)
        QCOMPARE(horloge.pos(), place);
    else
        QVERIFY(horloge.pos() != place);
    QVERIFY(surUnEcran(Left(&horloge), Top(&horloge), Width(&horloge), Height(&horloge)));

    // The record keeps what the next capture finds, once the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&horloge));
    l.tick();
    QCOMPARE(l.etat.Config.PositionGauche, std::optional<float>(CSng(Left(&horloge))));
    QCOMPARE(l.etat.Config.PositionHaut, CInt(Top(&horloge)));
}

void TestHorloge::fichierVideAppliqueLaMemoire()
{
    // An empty file leaves the record as it is and still applies it.
    Lancement l;
    FormHorloge &horloge = l.horloge();
    Bac::ecrireConfig(QByteArray());
    l.etat.Config.TaillePolice = 60;
    l.etat.Config.PositionGauche = 1500;
    l.etat.Config.PositionHaut = 900;

    horloge.charger_cfg();

    QCOMPARE(horloge.taillePolice(), 60.0);
    QCOMPARE(horloge.pos(), QPoint(100, 60));
    QCOMPARE(l.etat.Config.TaillePolice, qint16(60));
}

void TestHorloge::sauvegardeImpossible()
{
    // A folder in the file's place: every save fails, and the clock goes on as if it had not.
    Lancement l;
    FormHorloge &horloge = l.horloge();
    QFile::remove(QStringLiteral("config.cfg"));
    QVERIFY(QDir().mkdir(QStringLiteral("config.cfg")));

    horloge.resize(horloge.size() + QSize(15, 15));
    QCOMPARE(horloge.taillePolice(), 49.0);
    QCOMPARE(l.etat.Config.TaillePolice, qint16(49));

    l.tick();
    QCOMPARE(horloge.Label1->text(), QStringLiteral("07 05"));
    QVERIFY(!l.etat.AjusterFenetre);

    horloge.close();
    QVERIFY(l.formulaires.termine());
    QVERIFY(QFileInfo(QStringLiteral("config.cfg")).isDir());
}

void TestHorloge::arret_data()
{
    QTest::addColumn<bool>("parLaFenetre"); // closed through the window, or by a signal's route
    QTest::newRow("window closed") << true;
    QTest::newRow("shut-down called") << false;
}

void TestHorloge::arret()
{
    QFETCH(bool, parLaFenetre);

    Lancement l;
    FormHorloge &horloge = l.horloge();
    QVERIFY(QTest::qWaitForWindowExposed(&horloge));
    l.tick();
    horloge.move(123, 77); // after the last tick: the shut-down captures it
    l.etat.Config.CouleurChoisie = 2;
    QFile::remove(QStringLiteral("config.cfg"));

    if (parLaFenetre)
        QVERIFY(horloge.close());
    else
        horloge.arreter();

    QVERIFY(l.formulaires.termine());
    QCOMPARE(horloge.Timer1->Interval(), 0);
    const ConfigHorloge r = enregistre();
    QCOMPARE(r.PositionGauche, std::optional<float>(123 * twipsParPixelX()));
    QCOMPARE(r.PositionHaut, CInt(77 * twipsParPixelY()));
    QCOMPARE(r.CouleurChoisie, qint16(2));
    QCOMPARE(r, l.etat.Config);
}

void TestHorloge::rienApresLArret()
{
    Lancement l;
    FormHorloge &horloge = l.horloge();
    horloge.arreter();
    const QString texte = horloge.Label1->text();
    const ConfigHorloge record = l.etat.Config;
    QFile::remove(QStringLiteral("config.cfg"));

    l.tick();
    horloge.resize(horloge.size() + QSize(15, 15));
    horloge.move(200, 200);
    horloge.arreter();

    QCOMPARE(horloge.Label1->text(), texte);
    QCOMPARE(horloge.taillePolice(), 48.0);
    QCOMPARE(l.etat.Config, record);
    QVERIFY(!QFile::exists(QStringLiteral("config.cfg")));
}

QTEST_MAIN(TestHorloge)
#include "test_horloge.moc"
