// SPDX-License-Identifier: MIT
#include "Fixture.h"

#include "alarm/FormAlarme.h"
#include "alarm/GardeClavier.h"
#include "app/Formulaires.h"
#include "clock/Cadran.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "panel/FormOption.h"
#include "platform/Son.h"
#include "toolkit/CaseACocher.h"
#include "toolkit/Geometrie.h"
#include "toolkit/Minuterie.h"

#include <QApplication>
#include <QLabel>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

/// The settings file of a clock armed for 07:30 (or not, with 0), showing the seconds or not.
QByteArray configArmee(int active, bool secondes = false)
{
    return QByteArrayLiteral("0,48,,0,") + (secondes ? "1" : "0") +
           QByteArrayLiteral(",\"07\",\"30\",") + QByteArray::number(active) +
           QByteArrayLiteral(",0,0\r\n");
}

/// A clock started in the sandbox whose timer is held still, so that only the test ticks it.
struct Horloge
{
    explicit Horloge(int active, bool secondes = false) : formulaires(etat)
    {
        Bac::ecrireConfig(configArmee(active, secondes));
        formulaires.demarrer();
        horloge().Timer1->setInterval(0);
    }
    FormHorloge &horloge() { return formulaires.horloge(); }
    /// Ticks at that time of day; returns the sounds asked for during the tick.
    int tic(QTime heure)
    {
        fixerHeure(heure);
        return tic();
    }
    /// Ticks at that local date and time, with that reading of the boot-time clock.
    int tic(const QDateTime &instant, qint64 demarrage)
    {
        HeureDuJour::fixer(instant);
        HeureDuJour::fixerDemarrage(demarrage);
        return tic();
    }
    /// Ticks, then waits until the sound asked for, if any, has its outcome: the tick itself
    /// never waits for it.
    int tic()
    {
        const int avant = Son::demandes();
        horloge().Timer1->declencher();
        const int sons = Son::demandes() - avant;
        if (sons > 0 && !QTest::qWaitFor([] { return Son::enAttente() == 0; }))
            qWarning("the sound asked for has no outcome");
        // The outcome of a sound that could not be asked for at all comes on the next loop.
        QCoreApplication::processEvents();
        return sons;
    }
    /// The notice gets the keyboard that many milliseconds after it opened (at 0 on the
    /// boot-time clock), taken from the clock first where the platform gave it to the notice as
    /// it showed.
    void donnerClavier(FormAlarme &notice, qint64 apres)
    {
        if (notice.isActiveWindow()) {
            horloge().activateWindow();
            QTRY_VERIFY(!notice.isActiveWindow());
        }
        HeureDuJour::fixerDemarrage(apres);
        notice.activateWindow();
        QTRY_VERIFY(notice.isActiveWindow());
    }
    QString ligne()
    {
        return formulaires.alarmeChargee() ? formulaires.alarme().ligne(FormAlarme::Ligne::Echeance)
                                           : QString();
    }

    ModuleDeclar etat;
    Formulaires formulaires;
};

const QString Titre0730 = QStringLiteral("Alarme  07:30");
const QString SonIndisponible = QStringLiteral("(son indisponible)");

/// One tick after a gap: the local time reached and how far the boot-time clock advanced, in
/// seconds, since the tick before; then what the tick did.
struct Reprise
{
    QTime heure;
    int ecoule = 1; ///< seconds on the boot-time clock since the previous tick
    int sons = 0;
    QString ligne; ///< the notice's status line; empty for none
    QString titre; ///< the notice's title; empty when no notice is loaded
    int jours = 0; ///< days after the first tick's date
};

/// An audio server at a socket of the test's own that never plays: it refuses nothing and
/// answers nothing, or hangs up on every client at once.
class ServeurAudioEnPanne
{
public:
    enum Genre { Absent, Muet, Raccrochant };

    explicit ServeurAudioEnPanne(Genre genre)
        : chemin_(dossier_.filePath(QStringLiteral("serveur"))), ancien_(qgetenv("PULSE_SERVER"))
    {
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(chemin_));
        if (genre == Absent)
            return;
        ecoute_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        qstrncpy(adresse.sun_path, QFile::encodeName(chemin_).constData(), sizeof adresse.sun_path);
        if (::bind(ecoute_, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse) != 0 ||
            ::listen(ecoute_, 64) != 0)
            qFatal("no socket for the audio server");
        if (genre == Raccrochant) {
            raccrocheur_ = std::make_unique<QSocketNotifier>(ecoute_, QSocketNotifier::Read);
            QObject::connect(raccrocheur_.get(), &QSocketNotifier::activated,
                             [this] { ::close(::accept(ecoute_, nullptr, nullptr)); });
        }
    }
    ~ServeurAudioEnPanne()
    {
        raccrocheur_.reset();
        if (ecoute_ >= 0)
            ::close(ecoute_);
        qputenv("PULSE_SERVER", ancien_);
    }

private:
    QTemporaryDir dossier_;
    QString chemin_;
    QByteArray ancien_;
    int ecoute_ = -1;
    std::unique_ptr<QSocketNotifier> raccrocheur_;
};

/// Where the settings panel stands when the notice's OK is pressed.
enum class Panneau { NonCharge, ChargeCache, Ouvert };

} // namespace

Q_DECLARE_METATYPE(QList<Pas>)
Q_DECLARE_METATYPE(QList<Reprise>)
Q_DECLARE_METATYPE(Panneau)
Q_DECLARE_METATYPE(ServeurAudioEnPanne::Genre)

class TestAlarme : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void verification_data();
    void verification();
    void okDesarme_data();
    void okDesarme();
    void okAuClavier_data();
    void okAuClavier();
    void clavierPourUnAutre_data();
    void clavierPourUnAutre();
    void clavierDeLHorlogeALOuverture_data();
    void clavierDeLHorlogeALOuverture();
    void sansSortieAudio_data();
    void sansSortieAudio();
    void serveurAudioEnPanne_data();
    void serveurAudioEnPanne();
    void noticeCommeDessinee();
    void okDansLaPoliceDuPanneau();
    void fermetureDeLHorloge();
    void rattrapage_data();
    void rattrapage();
    void retardPuisOk();
    void changementDHeure_data();
    void changementDHeure();
    void noticesSuccessivesPartagentLeStyle();
    void imagesDuStyleApresLaNotice();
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
    QTest::newRow("ticks 50 ms apart before the frame: one sound a second")
        << 1 << a0730
        << QList<Pas>{
               tic(QTime(7, 30, 0), true, Titre0730), tic(QTime(7, 30, 0, 50), false, Titre0730),
               tic(QTime(7, 30, 0, 950), false, Titre0730), tic(QTime(7, 30, 1), true, Titre0730),
               tic(QTime(7, 30, 1, 50), false, Titre0730)};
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

void TestAlarme::okAuClavier_data()
{
    QTest::addColumn<QKeyCombination>("touche");
    QTest::addColumn<bool>("surLeBouton"); // sent to OK, which has the focus, or to the window
    QTest::addColumn<bool>("acquitte");
    using K = QKeyCombination;
    QTest::newRow("Enter") << K(Qt::Key_Return) << true << true;
    QTest::newRow("keypad Enter") << K(Qt::KeypadModifier, Qt::Key_Enter) << true << true;
    QTest::newRow("Space") << K(Qt::Key_Space) << true << true;
    QTest::newRow("Escape") << K(Qt::Key_Escape) << true << true;
    QTest::newRow("Enter to the window") << K(Qt::Key_Enter) << false << true;
    QTest::newRow("Space to the window") << K(Qt::Key_Space) << false << true;
    QTest::newRow("Escape to the window") << K(Qt::Key_Escape) << false << true;
    QTest::newRow("a letter") << K(Qt::Key_A) << true << false;
    QTest::newRow("Alt+Enter") << K(Qt::AltModifier, Qt::Key_Return) << true << false;
}

void TestAlarme::okAuClavier()
{
    QFETCH(QKeyCombination, touche);
    QFETCH(bool, surLeBouton);
    QFETCH(bool, acquitte);
    Bac bac;
    Horloge h(1);
    QCOMPARE(h.tic(QTime(7, 30, 0)), 1);
    QPointer<FormAlarme> notice = &h.formulaires.alarme();
    // The user comes to the notice a while after it opened.
    h.donnerClavier(*notice, GardeClavier::Delai);
    QCOMPARE(QApplication::focusWidget(), notice->Command1);

    QTest::keyClick(surLeBouton ? static_cast<QWidget *>(notice->Command1) : notice.data(),
                    touche.key(), touche.keyboardModifiers());
    QCOMPARE(h.formulaires.alarmeChargee(), !acquitte);
    QCOMPARE(h.etat.Config.AlarmeActive1, acquitte ? 0 : 1);
    QCOMPARE(h.horloge().windowTitle(),
             acquitte ? QStringLiteral("Horloge Orvo") : QStringLiteral("Alarme 07:30"));
    if (acquitte)
        QTRY_VERIFY(notice.isNull());
}

void TestAlarme::clavierPourUnAutre_data()
{
    QTest::addColumn<qint64>("focus"); // ms after the notice opened when it gets the keyboard
    QTest::addColumn<bool>("clic");    // a click on the notice, off OK, before the key
    QTest::addColumn<bool>("repetition");
    QTest::addColumn<bool>("acquitte");
    const qint64 d = GardeClavier::Delai;
    QTest::newRow("keyboard handed over as it opens") << qint64(0) << false << false << false;
    QTest::newRow("keyboard handed over, then a click") << qint64(0) << true << false << true;
    QTest::newRow("keyboard given after the delay") << d << false << false << true;
    QTest::newRow("a key held down since before") << d << false << true << false;
}

void TestAlarme::clavierPourUnAutre()
{
    // The window manager may hand the notice the keyboard as it opens, while the user is typing
    // into another program: those keys never acknowledge it.
    QFETCH(qint64, focus);
    QFETCH(bool, clic);
    QFETCH(bool, repetition);
    QFETCH(bool, acquitte);
    Bac bac;
    Horloge h(1);
    QCOMPARE(h.tic(QTime(7, 30, 0)), 1);
    QPointer<FormAlarme> notice = &h.formulaires.alarme();
    h.donnerClavier(*notice, focus);
    if (clic)
        QTest::mouseClick(notice.data(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(h.formulaires.alarmeChargee(), true);

    for (const Qt::Key touche : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
        // A key held down since before the notice opened reaches it as its repeats only.
        QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, QString(), repetition);
        QApplication::sendEvent(notice->Command1, &appui);
        if (!notice)
            break;
        QTest::sendKeyEvent(QTest::KeyAction::Release, notice->Command1, touche, QString(),
                            Qt::NoModifier);
        if (acquitte)
            break;
    }
    QCOMPARE(h.formulaires.alarmeChargee(), !acquitte);
    QCOMPARE(h.etat.Config.AlarmeActive1, acquitte ? 0 : 1);
}

void TestAlarme::clavierDeLHorlogeALOuverture_data()
{
    QTest::addColumn<qint64>("apres"); // ms after the notice opened
    QTest::addColumn<bool>("acquitte");
    QTest::newRow("Return on the clock as the notice opens") << qint64(0) << false;
    QTest::newRow("Return on the clock just before the delay") << GardeClavier::Delai - 1 << false;
    QTest::newRow("Return on the clock after the delay") << GardeClavier::Delai << true;
}

void TestAlarme::clavierDeLHorlogeALOuverture()
{
    // The clock has the keyboard as the alarm comes: a Return meant for the face (which opens
    // the panel) does not acknowledge the notice that opened at that moment, and opens nothing.
    QFETCH(qint64, apres);
    QFETCH(bool, acquitte);
    Bac bac;
    Horloge h(1);
    h.horloge().activateWindow();
    QTRY_VERIFY(h.horloge().isActiveWindow());
    QCOMPARE(h.tic(QTime(7, 30, 0)), 1);
    if (!h.horloge().isActiveWindow()) {
        h.horloge().activateWindow();
        QTRY_VERIFY(h.horloge().isActiveWindow());
    }
    HeureDuJour::fixerDemarrage(apres);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(h.formulaires.alarmeChargee(), !acquitte);
    QCOMPARE(h.etat.Config.AlarmeActive1, acquitte ? 0 : 1);
    QVERIFY(!(h.formulaires.optionChargee() && h.formulaires.option().isVisible()));
}

void TestAlarme::sansSortieAudio_data()
{
    QTest::addColumn<QList<QTime>>("heures");
    QTest::addColumn<QList<int>>("sonnettes"); // the bell rings at each tick, one line per tick
    QTest::newRow("the minute: a bell at each tick, not before, not after")
        << QList<QTime>{QTime(7, 29, 59), QTime(7, 30, 0), QTime(7, 30, 1), QTime(7, 30, 59),
                        QTime(7, 31, 0)}
        << QList<int>{0, 1, 1, 1, 0};
    QTest::newRow("a late minute rings late, and the bell with it")
        << QList<QTime>{QTime(7, 29, 59), QTime(7, 42, 0)} << QList<int>{0, 1};
}

void TestAlarme::sansSortieAudio()
{
    QFETCH(QList<QTime>, heures);
    QFETCH(QList<int>, sonnettes);
    Bac bac;
    Horloge h(1);
    qint64 demarrage = 5000000;
    QTime precedente = heures.first();
    for (qsizetype i = 0; i < heures.size(); ++i) {
        const QByteArray ou = heures.at(i).toString().toUtf8();
        demarrage += qint64(precedente.secsTo(heures.at(i))) * 1000;
        precedente = heures.at(i);
        const int avant = Son::sonnettes();
        const int sons = h.tic(QDateTime(QDate(2027, 6, 14), heures.at(i)), demarrage);
        QVERIFY2(Son::sonnettes() - avant == sonnettes.at(i), ou);
        QVERIFY2(sons == sonnettes.at(i), ou + ": the sound was not asked for first");
        if (!h.formulaires.alarmeChargee())
            continue;
        const FormAlarme &notice = h.formulaires.alarme();
        QCOMPARE(notice.ligne(FormAlarme::Ligne::Son), SonIndisponible);
        QVERIFY(notice.Label2->isVisibleTo(&notice));
        QVERIFY(notice.Label2->text().endsWith(SonIndisponible));
        QVERIFY(notice.Label2->width() >= notice.Label2->sizeHint().width());
        QCOMPARE(notice.Label1->text(), QStringLiteral("Alarme 1 "));
    }
    QVERIFY(h.formulaires.alarmeChargee());
}

void TestAlarme::serveurAudioEnPanne_data()
{
    QTest::addColumn<ServeurAudioEnPanne::Genre>("genre");
    QTest::newRow("no server at the address") << ServeurAudioEnPanne::Absent;
    QTest::newRow("a server that never answers") << ServeurAudioEnPanne::Muet;
    QTest::newRow("a server that hangs up at once") << ServeurAudioEnPanne::Raccrochant;
}

void TestAlarme::serveurAudioEnPanne()
{
    QFETCH(ServeurAudioEnPanne::Genre, genre);
    // Whatever an earlier test left behind goes first.
    Son::fermer();
    ServeurAudioEnPanne serveur(genre);
    Bac bac;
    Horloge h(1, true);
    for (const QTime heure : {QTime(7, 30, 0), QTime(7, 30, 1), QTime(7, 30, 2)}) {
        const QByteArray ou = heure.toString().toUtf8();
        const int sonnettes = Son::sonnettes();
        fixerHeure(heure);
        h.horloge().Timer1->declencher();
        // The tick has come back with the face written, before the sound has any outcome.
        QVERIFY2(Son::enAttente() == 1, ou);
        QCOMPARE(h.horloge().Label1->text(), heure.toString(QStringLiteral("hh:mm:ss")));
        QVERIFY2(h.formulaires.alarme().isVisible(), ou);
        // Then the sound is given up, within its bound: the bell rings instead, and says why.
        QTRY_COMPARE(Son::enAttente(), 0);
        QVERIFY2(Son::sonnettes() - sonnettes == 1, ou);
        QCOMPARE(h.formulaires.alarme().ligne(FormAlarme::Ligne::Son), SonIndisponible);
    }
    // A player stuck on the server is not kept: each sound starts from nothing.
    QTRY_VERIFY(!Son::lecteurEnMarche());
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
    QCOMPARE(notice.grab().toImage().pixelColor(2, 2), QColor(255, 0, 0));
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

void TestAlarme::okDansLaPoliceDuPanneau()
{
    // Neither OK has a font of its own: both are drawn in the forms' default font, so the notice
    // lays out no text in a font that only it would load.
    Bac bac;
    Horloge h(1);
    h.formulaires.montrerOption();
    const QPushButton *panneau = h.formulaires.option().CommandOK;
    QVERIFY(panneau->isVisible());
    QCOMPARE(h.tic(QTime(7, 30, 0)), 1);
    const QPushButton *notice = h.formulaires.alarme().Command1;

    QCOMPARE(notice->font().family(), panneau->font().family());
    QCOMPARE(notice->font().pointSizeF(), panneau->font().pointSizeF());
    // As the font system resolves them, too.
    const QFontInfo dessineeNotice(notice->font());
    const QFontInfo dessineePanneau(panneau->font());
    QCOMPARE(dessineeNotice.family(), dessineePanneau.family());
    QCOMPARE(dessineeNotice.pixelSize(), dessineePanneau.pixelSize());
    QCOMPARE(dessineeNotice.weight(), dessineePanneau.weight());
    QCOMPARE(dessineeNotice.style(), dessineePanneau.style());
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

void TestAlarme::rattrapage_data()
{
    QTest::addColumn<QList<Reprise>>("tics");
    // Every row starts with a tick at 07:29:50, ten seconds before the armed minute.
    const QString retard1 = QStringLiteral("en retard de 1 min");
    const QString manquee = QStringLiteral("manquée à 07:30");
    QTest::newRow("frozen across the minute: rings late, the rest of the minute too")
        << QList<Reprise>{{QTime(7, 31, 5), 75, 1, retard1, QStringLiteral("Alarme  07:31")},
                          {QTime(7, 31, 6), 1, 1, retard1, QStringLiteral("Alarme  07:31")},
                          {QTime(7, 32, 0), 54, 0, retard1, QStringLiteral("Alarme  07:31")}};
    QTest::newRow("wall clock set forward by hand: nothing, as before")
        << QList<Reprise>{{QTime(7, 31, 5), 1, 0, {}, {}}, {QTime(7, 31, 6), 1, 0, {}, {}}};
    QTest::newRow("wall clock set forward during a freeze: nothing")
        << QList<Reprise>{{QTime(8, 0, 0), 70, 0, {}, {}}};
    QTest::newRow("gap ending inside the minute: on time")
        << QList<Reprise>{{QTime(7, 30, 20), 30, 1, {}, Titre0730}};
    QTest::newRow("gap ending before the minute: nothing yet")
        << QList<Reprise>{{QTime(7, 29, 58), 8, 0, {}, {}}, {QTime(7, 30, 0), 2, 1, {}, Titre0730}};
    QTest::newRow("59 minutes late")
        << QList<Reprise>{{QTime(8, 29, 59), 3609, 1, QStringLiteral("en retard de 59 min"),
                           QStringLiteral("Alarme  08:29")}};
    QTest::newRow("60 minutes late: the last to ring")
        << QList<Reprise>{{QTime(8, 30, 59), 3669, 1, QStringLiteral("en retard de 60 min"),
                           QStringLiteral("Alarme  08:30")}};
    QTest::newRow("61 minutes late: missed, without sound, once")
        << QList<Reprise>{{QTime(8, 31, 0), 3670, 0, manquee, QStringLiteral("Alarme  08:31")},
                          {QTime(8, 31, 1), 1, 0, manquee, QStringLiteral("Alarme  08:31")}};
    QTest::newRow("suspended overnight: missed; the next day rings on time, line gone")
        << QList<Reprise>{{QTime(7, 0, 0), 84610, 0, manquee, QStringLiteral("Alarme  07:00"), 1},
                          {QTime(7, 30, 0), 1800, 1, {}, QStringLiteral("Alarme  07:00"), 1}};
    QTest::newRow("frozen over midnight, across the minute the day after")
        << QList<Reprise>{{QTime(7, 35, 0), 86710, 1, QStringLiteral("en retard de 5 min"),
                           QStringLiteral("Alarme  07:35"), 1}};
}

void TestAlarme::rattrapage()
{
    QFETCH(QList<Reprise>, tics);
    Bac bac;
    Horloge h(1);
    const QDate jour(2027, 6, 14);
    qint64 demarrage = 5000000;
    QCOMPARE(h.tic(QDateTime(jour, QTime(7, 29, 50)), demarrage), 0);
    // The tests have no audio output: once a tick has tried to play, the notice says so too.
    bool sansSon = false;
    for (qsizetype i = 0; i < tics.size(); ++i) {
        const Reprise &r = tics.at(i);
        const QByteArray ou =
            "tick " + QByteArray::number(i) + " at " + r.heure.toString().toUtf8();
        demarrage += qint64(r.ecoule) * 1000;
        const int sons = h.tic(QDateTime(jour.addDays(r.jours), r.heure), demarrage);
        QVERIFY2(sons == r.sons, ou + ": " + QByteArray::number(sons) + " sounds");
        QVERIFY2(h.ligne() == r.ligne, ou + ": line " + h.ligne().toUtf8());
        if (r.titre.isEmpty()) {
            QVERIFY2(!h.formulaires.alarmeChargee(), ou + ": a notice is loaded");
            continue;
        }
        QVERIFY2(h.formulaires.alarmeChargee() && h.formulaires.alarme().isVisible(),
                 ou + ": no notice shown");
        FormAlarme &notice = h.formulaires.alarme();
        QVERIFY2(notice.windowTitle() == r.titre, ou + ": title " + notice.windowTitle().toUtf8());
        sansSon = sansSon || sons > 0;
        QStringList lignes;
        if (!r.ligne.isEmpty())
            lignes << r.ligne;
        if (sansSon)
            lignes << SonIndisponible;
        QCOMPARE(notice.Label2->isVisibleTo(&notice), !lignes.isEmpty());
        QCOMPARE(notice.Label2->text(), lignes.join(u'\n'));
    }
}

void TestAlarme::retardPuisOk()
{
    Bac bac;
    Horloge h(1);
    QCOMPARE(h.tic(QDateTime(QDate(2027, 6, 14), QTime(7, 29, 50)), 0), 0);
    QCOMPARE(h.tic(QDateTime(QDate(2027, 6, 14), QTime(7, 42, 10)), 740000), 1);
    FormAlarme &notice = h.formulaires.alarme();
    QCOMPARE(h.horloge().windowTitle(), QStringLiteral("Alarme 07:30"));

    // The lines lie between the caption and OK, inside the notice, at its design size and one
    // line more for the second line: the tests have no audio output.
    QCOMPARE(notice.Label2->text(), QStringLiteral("en retard de 12 min\n") + SonIndisponible);
    QCOMPARE(notice.size(), QSize(pixelsX(2805), pixelsY(1440 + 225)));
    const QRect ligne = notice.Label2->geometry();
    QVERIFY(ligne.top() >= notice.Label1->geometry().bottom());
    QVERIFY(ligne.bottom() < notice.Command1->geometry().top());
    QVERIFY(notice.rect().contains(ligne));
    QVERIFY(ligne.width() >= notice.Label2->sizeHint().width());
    QVERIFY(ligne.height() >= notice.Label2->sizeHint().height());

    QTest::mouseClick(notice.Command1, Qt::LeftButton);
    QVERIFY(!h.formulaires.alarmeChargee());
    QCOMPARE(h.etat.Config.AlarmeActive1, 0);
    QCOMPARE(h.horloge().windowTitle(), QStringLiteral("Horloge Orvo"));
    QCOMPARE(h.tic(QDateTime(QDate(2027, 6, 14), QTime(7, 42, 11)), 741000), 0);
    QVERIFY(!h.formulaires.alarmeChargee());
}

void TestAlarme::changementDHeure_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("debut");     // UTC, the first tick
    QTest::addColumn<QString>("moment");      // the alarm time
    QTest::addColumn<QStringList>("minutes"); // the local minutes that rang, with their offset

    // Ticks every ten seconds for four hours of real time around the change.
    const QDateTime parisAvant(QDate(2027, 3, 28), QTime(0, 0), Qt::UTC);   // 01:00 CET
    const QDateTime parisApres(QDate(2027, 10, 30), QTime(23, 0), Qt::UTC); // 01:00 CEST
    const QDateTime sydneyAvant(QDate(2027, 10, 2), QTime(15, 0), Qt::UTC); // 01:00 AEST
    const QDateTime sydneyApres(QDate(2027, 4, 3), QTime(14, 0), Qt::UTC);  // 01:00 AEDT
    QTest::newRow("Paris forward: in the skipped hour, rings at 03:00")
        << QByteArray("Europe/Paris") << parisAvant << QStringLiteral("02:30")
        << QStringList{QStringLiteral("03:00 +02:00")};
    QTest::newRow("Paris forward: first minute of the skipped hour")
        << QByteArray("Europe/Paris") << parisAvant << QStringLiteral("02:00")
        << QStringList{QStringLiteral("03:00 +02:00")};
    QTest::newRow("Paris forward: last minute before the change")
        << QByteArray("Europe/Paris") << parisAvant << QStringLiteral("01:59")
        << QStringList{QStringLiteral("01:59 +01:00")};
    QTest::newRow("Paris forward: first minute after the change")
        << QByteArray("Europe/Paris") << parisAvant << QStringLiteral("03:00")
        << QStringList{QStringLiteral("03:00 +02:00")};
    QTest::newRow("Paris back: in the repeated hour, once, at the first")
        << QByteArray("Europe/Paris") << parisApres << QStringLiteral("02:30")
        << QStringList{QStringLiteral("02:30 +02:00")};
    QTest::newRow("Paris back: first minute of the repeated hour")
        << QByteArray("Europe/Paris") << parisApres << QStringLiteral("02:00")
        << QStringList{QStringLiteral("02:00 +02:00")};
    QTest::newRow("Paris back: after the repeated hour")
        << QByteArray("Europe/Paris") << parisApres << QStringLiteral("03:10")
        << QStringList{QStringLiteral("03:10 +01:00")};
    QTest::newRow("Sydney forward: in the skipped hour, rings at 03:00")
        << QByteArray("Australia/Sydney") << sydneyAvant << QStringLiteral("02:15")
        << QStringList{QStringLiteral("03:00 +11:00")};
    QTest::newRow("Sydney back: in the repeated hour, once, at the first")
        << QByteArray("Australia/Sydney") << sydneyApres << QStringLiteral("02:45")
        << QStringList{QStringLiteral("02:45 +11:00")};
    QTest::newRow("Sydney back: before the repeated hour")
        << QByteArray("Australia/Sydney") << sydneyApres << QStringLiteral("01:20")
        << QStringList{QStringLiteral("01:20 +11:00")};
}

void TestAlarme::changementDHeure()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, debut);
    QFETCH(QString, moment);
    QFETCH(QStringList, minutes);
    const QTimeZone fuseau(zone);
    QVERIFY(fuseau.isValid());

    Bac bac;
    Horloge h(1);
    h.etat.MomentAlarme1 = moment;
    QStringList sonnees;
    constexpr int Pas = 10;
    for (int s = 0; s <= 4 * 3600; s += Pas) {
        const QDateTime local = debut.addSecs(s).toTimeZone(fuseau);
        if (h.tic(local, qint64(s) * 1000) == 0)
            continue;
        QVERIFY2(h.ligne().isEmpty(), qPrintable(h.ligne()));
        const QString texte = local.toString(QStringLiteral("HH:mm ")) +
                              local.timeZone().displayName(local, QTimeZone::OffsetName).mid(3);
        if (!sonnees.contains(texte))
            sonnees += texte;
    }
    QCOMPARE(sonnees, minutes);
    // The notice was left open all along: one notice, never replaced.
    QVERIFY(h.formulaires.alarmeChargee());
}

void TestAlarme::noticesSuccessivesPartagentLeStyle()
{
    // The style keys the images it caches for a button by the button's palette: a notice whose
    // OK inherits a palette of its own would add its images to the cache at every alarm.
    Bac bac;
    Horloge h(1);
    QList<qint64> cles;
    for (int i = 0; i < 3; ++i) {
        h.etat.Config.AlarmeActive1 = 1;
        QCOMPARE(h.tic(QTime(7, 30, i)), 1);
        cles += h.formulaires.alarme().Command1->palette().cacheKey();
        QTest::mouseClick(h.formulaires.alarme().Command1, Qt::LeftButton);
        QVERIFY(!h.formulaires.alarmeChargee());
    }
    QCOMPARE(cles.at(1), cles.at(0));
    QCOMPARE(cles.at(2), cles.at(0));
}

void TestAlarme::imagesDuStyleApresLaNotice()
{
    // Once a notice is gone, the images the style cached while it was up leave the pixmap cache
    // (an image put there while it is up stands for them); the next notice is drawn the same.
    Bac bac;
    Horloge h(1);
    QList<QImage> dessins;
    for (int i = 0; i < 2; ++i) {
        h.etat.Config.AlarmeActive1 = 1;
        QCOMPARE(h.tic(QTime(7, 30, i)), 1);
        dessins += h.formulaires.alarme().grab().toImage();
        const QString temoin = QStringLiteral("témoin %1").arg(i);
        QVERIFY(QPixmapCache::insert(temoin, QPixmap(8, 8)));
        QPixmap trouve;
        QTest::mouseClick(h.formulaires.alarme().Command1, Qt::LeftButton);
        QTRY_VERIFY(!QPixmapCache::find(temoin, &trouve));
    }
    QCOMPARE(dessins.at(1), dessins.at(0));
}

QTEST_MAIN(TestAlarme)
#include "test_alarme.moc"
