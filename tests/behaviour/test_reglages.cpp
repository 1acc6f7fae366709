// SPDX-License-Identifier: MIT
// Mouse events go through the window, as the window system delivers them.
#define QTEST_QPA_MOUSE_HANDLING
#include "Journal.h"

#include "clock/Cadran.h"
#include "core/ModuleDeclar.h"
#include "panel/FormOption.h"
#include "panel/FormatsAlarme.h"
#include "toolkit/CadreLegende.h"
#include "toolkit/CaseACocher.h"
#include "toolkit/Defilement.h"
#include "toolkit/Etiquette.h"
#include "toolkit/Geometrie.h"
#include "toolkit/Minuterie.h"
#include "toolkit/Onglets.h"
#include "toolkit/TexteHeure.h"
#include "toolkit/ZoneTexte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QWindow>

namespace {
/// The program started in the sandbox, with an optional settings file, every save journalled.
struct Programme
{
    // The members are built before this body runs, so the journal is already attached when
    // start-up makes its first saves. The file has to be written before demarrer(), which loads
    // it. An empty config writes nothing and stands for a first run without a file.
    explicit Programme(const QByteArray &config = {})
    {
        if (!config.isEmpty())
            Bac::ecrireConfig(config);
        formulaires.demarrer();
    }
    FormHorloge &horloge() { return formulaires.horloge(); }
    FormOption &panneau() { return formulaires.option(); }
    /// A click on the face: the panel shows, on the given tab.
    FormOption &ouvrir(int onglet = 0)
    {
        // The click disables the clock until OK is pressed, so a second call needs the panel
        // closed first. Fetch the returned reference again after an OK: that panel gets destroyed,
        // and the next click loads another.
        QTest::mouseClick(horloge().Label1, Qt::LeftButton);
        panneau().SSTab1->setCurrentIndex(onglet);
        return panneau();
    }

    // Declaration order matters here: formulaires is built on etat and journal on formulaires, and
    // C++ constructs members in this order and destroys them in reverse.
    ModuleDeclar etat;
    Formulaires formulaires{etat};
    Journal journal{formulaires};
};

// Ten fields: colour scheme, font size, two for the position (the fourth is the top), seconds
// flag, alarm hour, alarm minute, alarm flag, blinking flag, always-on-top flag. Here the alarm is
// armed for 07:30, in scheme 1, at size 48.
const QByteArray Exemple = "1,48,1200,600,0,\"07\",\"30\",1,1,0\r\n";

// Reads the palette that the widget holds, so it shows which colour was set without rendering
// anything.
QColor couleur(const QWidget *w, QPalette::ColorRole role)
{
    return w->palette().color(role);
}

// The field of the file's record, 1 to 10.
QByteArray champ(int numero)
{
    // Fields count from 1 and the list from 0. In Exemple, champ(8) is item 7, the alarm flag "1".
    // Trimming drops the line ending from field 10, the hour and minute keep their quotes, and
    // value() answers an empty array for a field that is not there.
    return Bac::lireConfig().trimmed().split(',').value(numero - 1);
}

// The arrows are hit by position: two pixels below the top edge for up, in the third row from the
// bottom for down. In a spin 25 pixels high, that is y = 2 or y = 22.
void cliquerFleche(Defilement *spin, bool haut)
{
    QTest::mouseClick(spin, Qt::LeftButton, {},
                      QPoint(spin->width() / 2, haut ? 2 : spin->height() - 3));
}

// Goes through real keystrokes, so the box can refuse them and its handlers run for each
// character: "12" typed over "07" passes through "1". A text whose first character the box refuses
// leaves the old text in place.
void remplacerTexte(ZoneTexte *zone, const QString &texte)
{
    // With the whole text selected, the next key replaces it. An empty text has no key to send,
    // hence the Backspace, without which the old text would stay, merely selected.
    QTest::keyClick(zone, Qt::Key_A, Qt::ControlModifier);
    if (texte.isEmpty())
        QTest::keyClick(zone, Qt::Key_Backspace);
    else
        QTest::keyClicks(zone, texte);
}
} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data. Both slots have to be declared here, or the rows are not found.
class TestReglages : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each data row, not only each function, so no row
    // sees the settings file of another. A test's Programme is local to it and is therefore gone
    // before its sandbox.
    void init() { bac_ = std::make_unique<Bac>(); }
    void cleanup() { bac_.reset(); }

    void chargement_data();
    void chargement();
    void dessinEnTwips_data();
    void dessinEnTwips();
    void legendesDansLeBord();
    void legendesEntieres();
    void optionsDeCouleurLisibles();
    void placementContreLHorloge();
    void ouvertureEtOK();
    void premierOKSansFichierNeBougePas();
    void policesDuPanneauALaPremiereApparition_data();
    void policesDuPanneauALaPremiereApparition();
    void textesDeLAlarmeFaitsALaPremiereApparition();
    void reduiteParLeBureau_data();
    void reduiteParLeBureau();
    void decocherAlarme1_data();
    void decocherAlarme1();
    void alarmes2Et3Inertes();

    void couleurs_data();
    void couleurs();
    void couleurHorsPlageDonneLaPremiere();

    void bascules_data();
    void bascules();
    void secondesArmentLeReajustement();
    void drapeauxHorsZeroUnLaissentLesCasesVides();

    void sauvegardesParAction_data();
    void sauvegardesParAction();
    void momentDerive_data();
    void momentDerive();
    void pasDuSpinApresSaisie();
    void heureQueLeSpinNePrendPas_data();
    void heureQueLeSpinNePrendPas();
    void saisieRefusee_data();
    void saisieRefusee();
    void saisieSurUnTexteEnregistre();
    void clavier_data();
    void clavier();
    void titreQuandLaSauvegardeEchoue();

private:
    std::unique_ptr<Bac> bac_;
};

// One title is expected per save, so the length of the list also fixes the number of saves. The
// record column is what each of those saves must hold, not just the last one.
void TestReglages::chargement_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("titres");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("texteHeure");

    // The titles tell how far the load had gone at each save: the clock shows its name while the
    // alarm is off and "Alarme " followed by the derived time once it is on.
    const QString repos = QStringLiteral("Horloge Orvo");
    const QString alarme = QStringLiteral("Alarme 07:30");
    // Boxes assigned "00" take it in all the same, so 00:00 is derived: two saves each.
    QTest::newRow("first run without a file")
        << QByteArray() << QStringList(6, repos) << QByteArray("0,0,,0,0,\"00\",\"00\",0,0,0\r\n")
        << QString("00:00") << QString("00");
    // Box, hour, minute, then the spins writing the texts the boxes already hold, the blinking
    // box, the colour, and the clock's own EtatAlarme1.
    QTest::newRow("worked example")
        << Exemple
        << (QStringList{"Alarme ", "Alarme 07:00", "Alarme 07:00"} + QStringList(9, alarme))
        << Exemple << QString("07:30") << QString("07");
    // Ten saves against twelve in the worked example, because the alarm and blinking flags are 0
    // here and those two boxes have nothing to tick. The stored "7" is already "07" in the first
    // record saved.
    QTest::newRow("one-digit stored hour")
        << QByteArray("0,48,1200,600,0,\"7\",\"30\",0,0,0\r\n") << QStringList(10, repos)
        << QByteArray("0,48,1200,600,0,\"07\",\"30\",0,0,0\r\n") << QString("07:30")
        << QString("07");
}

// Start-up alone is tested: no click is made, and what is compared is the trace that the load left
// in the journal, the state and the hidden panel.
void TestReglages::chargement()
{
    QFETCH(QByteArray, config);
    QFETCH(QStringList, titres);
    QFETCH(QByteArray, record);
    QFETCH(QString, moment);
    QFETCH(QString, texteHeure);

    Programme p(config);
    // The whole list is compared, so a save too many, one missing or one made in another order
    // fails here.
    QCOMPARE(p.journal.titres(), titres);
    for (const Journal::Sauvegarde &s : std::as_const(p.journal.sauvegardes))
        QCOMPARE(s.record, record);
    QCOMPARE(p.etat.MomentAlarme1, moment);
    QCOMPARE(p.horloge().windowTitle(), titres.last());

    // Loaded hidden, on its first tab, and kept for the first click.
    QVERIFY(p.formulaires.optionChargee());
    // Loaded and visible are separate states. Later tests count on this hidden panel being the one
    // that the first click shows.
    QVERIFY(!p.panneau().isVisible());
    QCOMPARE(p.panneau().SSTab1->currentIndex(), 0);
    QCOMPARE(p.panneau().TexteHeure->Text(), texteHeure);
    QCOMPARE(p.horloge().Timer1->Interval(), 50);
}

// Positions are relative to the tab control or to the window, so a control inside a frame is
// written as the frame's origin plus its own offset: the hour box is at 360 + 600 = 960 across and
// 600 + 240 = 840 down.
void TestReglages::dessinEnTwips_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QRect>("twips"); // in the tab control, or in the window for the window's own
    QTest::newRow("tab control") << "SSTab1" << QRect(0, 0, 3255, 3615);
    QTest::newRow("OK") << "CommandOK" << QRect(0, 3720, 3255, 375);
    QTest::newRow("alarm frame on its tab") << "FrameAlarme1" << QRect(360, 600, 2535, 735);
    QTest::newRow("hour box in its frame") << "TexteHeure" << QRect(360 + 600, 600 + 240, 495, 360);
    QTest::newRow("minute spin in its frame")
        << "VScrollMinute" << QRect(360 + 2160, 600 + 240, 255, 375);
    QTest::newRow("colours frame on the second tab") << "frame1" << QRect(240, 480, 1455, 1815);
    QTest::newRow("always-on-top box") << "CheckDessus" << QRect(360, 3120, 1695, 375);
    QTest::newRow("mail label in its area")
        << "LabelMail" << QRect(240 + 600, 2400 + 120, 2175, 255);
}

void TestReglages::dessinEnTwips()
{
    QFETCH(QString, nom);
    QFETCH(QRect, twips);
    Programme p;
    // The panel has to be shown before its controls are gathered below, because the alarm's text
    // boxes are only made at the first showing.
    FormOption &panneau = p.ouvrir();
    QCOMPARE(panneau.windowTitle(), QStringLiteral("Reglages"));
    QCOMPARE(panneau.size(), QSize(pixelsX(3255), pixelsY(4155)));
    // Names the controls for the data rows. The window's own two are measured against the window,
    // the others against the tab control.
    const QMap<QString, QWidget *> controles{{"SSTab1", panneau.SSTab1},
                                             {"CommandOK", panneau.CommandOK},
                                             {"FrameAlarme1", panneau.FrameAlarme1},
                                             {"TexteHeure", panneau.TexteHeure},
                                             {"VScrollMinute", panneau.VScrollMinute},
                                             {"frame1", panneau.frame1},
                                             {"CheckDessus", panneau.CheckDessus},
                                             {"LabelMail", panneau.LabelMail}};
    QWidget *controle = controles.value(nom);
    // A name missing from the table gives a null pointer, which stops the row here before anything
    // is read through it.
    QVERIFY(controle);
    // Whatever the height of the row of tabs, a control stands where the design puts it.
    QWidget *repere = controle == panneau.SSTab1 || controle == panneau.CommandOK
                          ? static_cast<QWidget *>(&panneau)
                          : panneau.SSTab1;
    // Position and size are converted separately, as the drawing code has to do to match. At 15
    // twips to the pixel, the tab control's 3255 by 3615 become 217 by 241.
    const QRect attendu(pixelsX(twips.x()), pixelsY(twips.y()), pixelsX(twips.width()),
                        pixelsY(twips.height()));
    // mapTo() adds up the offsets of the pages and frames in between, where geometry() would only
    // give the position in the direct parent. It requires the reference widget to be an ancestor
    // of the control.
    QCOMPARE(QRect(controle->mapTo(repere, QPoint(0, 0)), controle->size()), attendu);
}

// Works on the pixels of each rendered frame, because the caption and the border are painted by
// the style and no widget property tells whether they overlap.
void TestReglages::legendesDansLeBord()
{
    Programme p;
    FormOption &panneau = p.ouvrir();
    const QList<CadreLegende *> cadres = panneau.findChildren<CadreLegende *>();
    // Fixes the number of frames, so that the loop below cannot pass by finding none. Adding a
    // captioned frame to the panel means changing it.
    QCOMPARE(cadres.size(), 4);
    for (CadreLegende *cadre : cadres) {
        const QByteArray nom = cadre->title().toUtf8();
        const QImage image = cadre->grab().toImage();
        // Grey level from 0 for black to 255 for white. The limits of 215 and 220 used below
        // separate marks from a light background, so the test needs a light palette.
        const auto gris = [&](int x, int y) { return qGray(image.pixel(x, y)); };
        // The border's top edge, as drawn: the first marked row near the frame's right side.
        int bord = 0;
        while (bord < image.height() && gris(image.width() - 4, bord) > 220)
            ++bord;
        // When no marked row is found, the search stops with bord equal to the image's height.
        // This check then fails by the frame's name, before that row is used as a coordinate.
        QVERIFY2(bord < image.height() / 2, nom);
        // The caption's letters straddle it, and the line leaves a gap for them.
        const QRect legende = cadre->rectLegende();
        // Three tallies over the caption's rectangle: marked pixels above the border's row, marked
        // pixels on it or below, and columns where the border itself seems to be drawn.
        int dessus = 0, dessous = 0, ligneDansLegende = 0;
        for (int x = legende.left(); x <= legende.right(); ++x) {
            for (int y = legende.top(); y <= legende.bottom(); ++y) {
                if (gris(x, y) < 215)
                    (y < bord ? dessus : dessous) += 1;
            }
            // A column counts as border when it is dark on the border's row and light two rows
            // above and two below. The upright stroke of a letter is dark on those rows too, so it
            // is not taken for the line.
            ligneDansLegende +=
                gris(x, bord) < 220 && gris(x, bord - 2) > 220 && gris(x, bord + 2) > 220;
        }
        // Letters wholly above or wholly below the line leave one of the two counts at zero.
        QVERIFY2(dessus > 0 && dessous > 0, nom + ": the caption is not in the border");
        // A flat stroke of a letter can look like a piece of the line, hence a tolerance of a
        // quarter: a caption 60 pixels wide may have up to 14 such columns. A border drawn right
        // through would mark far more.
        QVERIFY2(ligneDansLegende < legende.width() / 4, nom + ": the border runs through it");
        // Every control lies wholly below the border's two lines.
        for (const QWidget *controle : cadre->findChildren<QWidget *>())
            QVERIFY2(controle->geometry().top() > bord + 1,
                     nom + ": a control pokes over the top border at " +
                         QByteArray::number(controle->geometry().top()) + " against " +
                         QByteArray::number(bord));
    }
}

void TestReglages::legendesEntieres()
{
    // Run at every scale the suite sets (QT_SCALE_FACTOR): text drawn at twice the pixels is not
    // quite twice as wide, and a box that holds its caption at one scale may cut it at another.
    Programme p;
    // Captions are measured on all the tabs, not only on the one shown, since grab() renders a
    // widget whether or not its page is current.
    FormOption &panneau = p.ouvrir();
    // The rightmost pixel of the control that differs from its background, in its own pixels.
    const auto dernierMarque = [](QWidget *controle) {
        const QImage image = controle->grab().toImage();
        // The top right pixel is taken as the background, so nothing may be drawn in that corner.
        // Only pixels darker than it count as marks, and a control without one gives -1.
        const int fond = qGray(image.pixel(image.width() - 1, 0));
        int dernier = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (fond - qGray(image.pixel(x, y)) > 0)
                    dernier = qMax(dernier, x);
        // The image has more pixels than the control at a larger scale. Dividing brings the result
        // back to the unit of width(): at a factor of 2, image pixel 119 becomes 59.5.
        return dernier / image.devicePixelRatio();
    };
    // Labels are taken only if aligned left. Their text stays where it is when the control is
    // widened, whereas centred text would move and its right end would say nothing about the real
    // width.
    QList<QWidget *> legendes;
    for (QCheckBox *boite : panneau.findChildren<QCheckBox *>())
        if (!boite->text().isEmpty())
            legendes.append(boite);
    for (QLabel *etiquette : panneau.findChildren<QLabel *>())
        if (!etiquette->text().isEmpty() && (etiquette->alignment() & Qt::AlignLeft))
            legendes.append(etiquette);
    for (QWidget *controle : legendes) {
        // QCheckBox and QLabel share no text() in a common base class, but both have a "text"
        // property, which can be read through QWidget.
        const QByteArray nom = controle->property("text").toString().toUtf8();
        // Widened, the control shows the whole caption: none of it may reach the control's last
        // pixel.
        const QSize taille = controle->size();
        // Twice the width gives the text room to be drawn in full. The original size is put back
        // before the check, so the panel is as designed for the next control.
        controle->resize(taille.width() * 2, taille.height());
        const double entiere = dernierMarque(controle);
        controle->resize(taille);
        // In a control 60 pixels wide the last pixel is number 59, and the caption has to end
        // before it. Text that reached the edge could not be told from text cut there.
        QVERIFY2(entiere < taille.width() - 1, nom + ": the caption ends at " +
                                                   QByteArray::number(entiere) + " in a control " +
                                                   QByteArray::number(taille.width()) + " px wide");
    }
    // Guards the filter above: a caption lost from the panel, or one whose label changed
    // alignment, would otherwise simply not be tested.
    QCOMPARE(legendes.size(), 6);
}

// Checks both the room given to the round indicators and what can be seen in them, comparing the
// selected button with an unselected one drawn in the same way.
void TestReglages::optionsDeCouleurLisibles()
{
    Programme p;
    FormOption &panneau = p.ouvrir(1);
    QAbstractButton *choisi = panneau.Option1->checkedButton();
    QAbstractButton *autre = panneau.Option1->button(1);
    // Without a settings file the scheme is 0, so button 1 is an unselected one. Were they the
    // same button, the difference in dark pixels below would be zero whatever the drawing.
    QVERIFY(choisi && choisi != autre);
    QCOMPARE(choisi->size(), QSize(pixelsX(255), pixelsY(195)));
    // As large as the design's button lets an indicator be.
    QStyleOptionButton option;
    // Copies the button's rectangle, font and state into the option. The style works out the
    // indicator from it and would have an empty rectangle to go on without this.
    option.initFrom(choisi);
    const QRect indicateur =
        choisi->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, choisi);
    // The button is wider than high, 17 by 13 pixels at 15 twips to the pixel, so its height is
    // what limits a round indicator.
    QCOMPARE(indicateur.height(), choisi->height());
    QVERIFY(choisi->rect().contains(indicateur));

    // The selected one shows a dot that the others lack, large and dark.
    const auto sombres = [](QAbstractButton *bouton) {
        const QImage image = bouton->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 96;
        return n;
    };
    panneau.setFocus(); // no focus mark on either
    // The dot must add at least 20 dark pixels. One of 5 by 5 would add 25, while a single darker
    // ring or a faint mark stays below.
    QVERIFY2(sombres(choisi) - sombres(autre) >= 20, QByteArray::number(sombres(choisi)) +
                                                         " against " +
                                                         QByteArray::number(sombres(autre)));
}

// The side chosen depends on where the clock stands when the panel is placed: above it when there
// is little room below, otherwise under it.
void TestReglages::placementContreLHorloge()
{
    // Clock low on the screen: the panel stands on its top edge.
    Programme p("0,48,1200,6000,0,\"00\",\"00\",0,0,0\r\n");
    FormOption &premier = p.ouvrir();
    // The panel's bottom meets the clock's top. Top() and Height() take the whole window here,
    // while the horizontal checks use geometry(), which leaves the window's frame out.
    QCOMPARE(Top(&premier) + Height(&premier), Top(&p.horloge()));
    QCOMPARE(premier.geometry().x(), pixelsX(60)); // the design places the client area
    // OK destroys this panel, so the reference to it must not be used afterwards. The move below
    // also has to follow OK, which reads the record again and could put the clock back.
    QTest::mouseClick(premier.CommandOK, Qt::LeftButton);

    // Clock high: the next load puts the panel directly below it, wherever it now stands.
    setTop(&p.horloge(), 600);
    FormOption &second = p.ouvrir();
    QCOMPARE(Top(&second), Top(&p.horloge()) + Height(&p.horloge()));
    QCOMPARE(second.geometry().x(), pixelsX(60));
}

void TestReglages::ouvertureEtOK()
{
    Programme p(Exemple);
    FormHorloge &horloge = p.horloge();
    // A QPointer turns null when its object is deleted. It can therefore be asked later whether
    // the panel is gone, which a plain pointer could not tell.
    QPointer<FormOption> premier = &p.panneau();
    // Drops the saves made at start-up, so that the counts below concern only the click and the
    // OK.
    p.journal.vider();

    p.ouvrir(2);
    QVERIFY(!horloge.isEnabled());
    QVERIFY(premier->isVisible());
    // Compares addresses: the click must show the panel that is already loaded and not build
    // another.
    QCOMPARE(&p.panneau(), premier.data());
    QCOMPARE(p.journal.nombre(), 0); // shown as start-up loaded it, no second load

    // OK brings back what the file holds, whatever the record says.
    Bac::ecrireConfig("2,30,1200,600,0,\"08\",\"15\",0,0,0\r\n");
    // The file was rewritten behind the program's back, with a scheme, size and hour that differ
    // from those in memory, so the checks below can only pass if OK read it again.
    QTest::mouseClick(premier->CommandOK, Qt::LeftButton);
    QVERIFY(horloge.isEnabled());
    QVERIFY(!p.formulaires.optionChargee());
    // The object may outlive the click until the event loop deletes it. At this point gone or
    // hidden will do, and the next check waits for the deletion itself.
    QVERIFY(!premier || !premier->isVisible());
    QTRY_VERIFY(premier.isNull());
    // The window system hands over activation in its own time, so this waits for it instead of
    // comparing at once.
    QTRY_COMPARE(QApplication::activeWindow(), &horloge);
    QCOMPARE(p.etat.Config.CouleurChoisie, 2);
    QCOMPARE(p.etat.Config.HeureAlarme1, QStringLiteral("08"));
    QCOMPARE(horloge.taillePolice(), 30.0);
    // OK only reads. A save here would mean that the panel had written its old values over those
    // just loaded, or the reverse.
    QCOMPARE(p.journal.nombre(), 0);

    // Saving needs no panel.
    FormOption::Sauve(p.etat.Config, p.etat.Config.CouleurChoisie);
    QVERIFY(!p.formulaires.optionChargee());

    // The next click loads a fresh panel: its load sequence saves again, first tab current.
    p.journal.vider();
    QTest::mouseClick(horloge.Label1, Qt::LeftButton);
    // More than one save tells a real load from the mere showing of a loaded panel, which makes
    // none.
    QVERIFY(p.journal.nombre() > 1);
    QCOMPARE(p.panneau().SSTab1->currentIndex(), 0);
    QCOMPARE(p.panneau().TexteHeure->Text(), QStringLiteral("08"));
    QVERIFY(p.panneau().isVisible());
}

void TestReglages::premierOKSansFichierNeBougePas()
{
    // First start, no file: every save so far holds no position. The panel's OK re-reads such a
    // record and leaves the clock where it stands.
    Programme p;
    FormHorloge &horloge = p.horloge();
    horloge.show();
    const QPoint place(200, 150); // where the window system put it
    horloge.move(place);
    // Fires the timer by hand, so the test neither waits for the interval nor depends on how many
    // ticks have gone by.
    horloge.Timer1->declencher(); // the first refit, which saves
    // The record saved at start-up has a font size of 0. A filled field 2 proves that the refit
    // did save, without which the empty position below might come from an earlier save.
    QVERIFY(!champ(2).isEmpty() && champ(2) != "0");
    QCOMPARE(champ(3), QByteArray());
    // Checked before OK as well, so that a move made by the refit is not blamed on OK.
    QCOMPARE(horloge.pos(), place);

    // The position field is still empty when OK reads the record. Taking it for 0 would send the
    // clock to the edge of the screen.
    QTest::mouseClick(p.ouvrir().CommandOK, Qt::LeftButton);
    QVERIFY(horloge.isEnabled());
    QCOMPARE(horloge.pos(), place);
}

// The same fonts are expected on both paths, since a widget that is laid out while hidden may be
// measured before its final font reaches it.
void TestReglages::policesDuPanneauALaPremiereApparition_data()
{
    QTest::addColumn<bool>("chargeCache"); // loaded hidden at start-up, else loaded as it shows
    QTest::newRow("loaded hidden at start-up, then shown") << true;
    QTest::newRow("loaded as it shows") << false;
}

void TestReglages::policesDuPanneauALaPremiereApparition()
{
    // Whenever the panel was loaded, it shows in its own fonts, its check boxes as wide as their
    // captions in them.
    QFETCH(bool, chargeCache);
    Programme p(Exemple);
    // Start-up has always loaded one panel already. To get one that loads as it shows, that first
    // one is closed with OK and waited for, and the next click then builds another.
    if (!chargeCache) {
        QTest::mouseClick(p.ouvrir().CommandOK, Qt::LeftButton);
        QTRY_VERIFY(!p.formulaires.optionChargee());
    }
    FormOption &panneau = p.ouvrir();
    QVERIFY(panneau.isVisible());
    QCOMPARE(panneau.font().family(), QStringLiteral("Arial"));
    QCOMPARE(panneau.font().pointSizeF(), 8.0);
    // The list's type is written out because its elements have different types and none could be
    // deduced from them.
    for (const QWidget *texte : std::initializer_list<const QWidget *>{
             panneau.TexteHeure, panneau.TexteMinute, panneau.Label3}) {
        QCOMPARE(texte->font().family(), QStringLiteral("Arial"));
        QCOMPARE(texte->font().pointSizeF(), 14.25);
    }
    // The check boxes and the tabs have no font of their own: they must follow the panel's 8
    // points, unlike the texts above at 14.25.
    QCOMPARE(panneau.CheckSec->font(), panneau.font());
    QCOMPARE(panneau.SSTab1->tabBar()->font(), panneau.font());
    // sizeHint() is computed from the current font, so a box sized in another font and not resized
    // since would come out narrower than its caption needs.
    for (const CaseACocher *boite : {panneau.CheckSec, panneau.CheckPoint, panneau.CheckDessus})
        QVERIFY(boite->width() >= boite->sizeHint().width());
    // The placeholders' text boxes too.
    const QList<ZoneTexte *> boites = panneau.Frame2->findChildren<ZoneTexte *>();
    QCOMPARE(boites.size(), 2);
    for (const ZoneTexte *texte : boites)
        QCOMPARE(texte->font().pointSizeF(), 14.25);
}

void TestReglages::textesDeLAlarmeFaitsALaPremiereApparition()
{
    // Loaded hidden at start-up, the panel has not made its alarm's text boxes: the load sequence
    // filled what stands for them. Shown, it has them, holding what was loaded, in their place
    // among the frame's controls for Tab and for assistive technologies.
    Programme p(Exemple);
    QVERIFY(p.formulaires.optionChargee());
    FormOption &panneau = p.formulaires.option();
    // The dot asks the holder, the arrow used further down reaches the text box itself. Until the
    // panel is shown, only the holder may be questioned, as here.
    QVERIFY(!panneau.TexteHeure.faite());
    QVERIFY(!panneau.TexteMinute.faite());
    // Looks at the widget tree as well, so the test does not rest on the holder's own word that
    // nothing was made.
    QVERIFY(panneau.FrameAlarme1->findChildren<ZoneTexte *>().isEmpty());
    QCOMPARE(panneau.TexteHeure.Text(), QStringLiteral("07"));
    QCOMPARE(panneau.TexteMinute.Text(), QStringLiteral("30"));

    p.ouvrir();
    QVERIFY(panneau.TexteHeure.faite());
    QVERIFY(panneau.TexteMinute.faite());
    // The order is that of the frame's children. A box made late is appended at the end by
    // default, after the spins, so it has to be put back in its place when it is made.
    const QList<QWidget *> dansLOrdre{panneau.CheckAlarme1, panneau.TexteHeure,
                                      panneau.VScrollHeure, panneau.TexteMinute,
                                      panneau.VScrollMinute};
    QCOMPARE(panneau.FrameAlarme1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly), dansLOrdre);
    // Tab goes from the alarm's box to its hour, its minute, then on to the colours.
    const auto suivante = [](QWidget *w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    QCOMPARE(suivante(panneau.CheckAlarme1), panneau.TexteHeure.zone());
    QCOMPARE(suivante(panneau.TexteHeure), panneau.TexteMinute.zone());
    QCOMPARE(suivante(panneau.TexteMinute), panneau.Option1->button(0));
    QVERIFY(panneau.TexteHeure->isVisible());
    // What was loaded into the holder must be handed to the real box when it is made, along with
    // the length limit and the accessible names checked below.
    QCOMPARE(panneau.TexteHeure->Text(), QStringLiteral("07"));
    QCOMPARE(panneau.TexteMinute->Text(), QStringLiteral("30"));
    QCOMPARE(panneau.TexteHeure->maxLength(), 2);
    QCOMPARE(panneau.TexteHeure->accessibleName(), QStringLiteral("Heure de l'alarme 1"));
    QCOMPARE(panneau.TexteMinute->accessibleName(), QStringLiteral("Minute de l'alarme 1"));
}

void TestReglages::reduiteParLeBureau_data()
{
    QTest::addColumn<bool>("panneau"); // else the clock
    QTest::newRow("the panel, the clock disabled behind it") << true;
    QTest::newRow("the clock") << false;
}

void TestReglages::reduiteParLeBureau()
{
    // A minimise the desktop makes (a title bar drawn by the toolkit offers one whatever the
    // window's flags, and neither window has a taskbar entry to bring it back): the window shows
    // again, and the panel's OK still gives the clock back.
    QFETCH(bool, panneau);
    Programme p;
    FormHorloge &horloge = p.horloge();
    // The clock must have been shown, because windowHandle() is null for a window that has no
    // native counterpart yet.
    horloge.show();
    FormOption &reglages = p.ouvrir();
    QWidget *fenetre = panneau ? static_cast<QWidget *>(&reglages) : &horloge;
    // Goes through QWindow, so the change of state arrives as if it came from outside, and not as
    // a request made by the widget.
    fenetre->windowHandle()->setWindowState(Qt::WindowMinimized);
    // The change and the return both pass through the event loop, so the window's state is polled
    // until it is visible and no longer minimised.
    QTRY_VERIFY(fenetre->isVisible() && !(fenetre->windowState() & Qt::WindowMinimized));
    // The clock stays disabled while the panel is open, in both rows. Coming back from the
    // minimised state must not enable it early.
    QVERIFY(!horloge.isEnabled());
    QTest::mouseClick(reglages.CommandOK, Qt::LeftButton);
    QVERIFY(horloge.isEnabled());
}

void TestReglages::decocherAlarme1_data()
{
    QTest::addColumn<bool>("ouvert");
    QTest::newRow("panel unloaded") << false;
    QTest::newRow("panel open") << true;
}

// The alarm can be switched off from outside the panel. That passes through the panel's own check
// box, so an unloaded panel is loaded for it, but must stay hidden.
void TestReglages::decocherAlarme1()
{
    QFETCH(bool, ouvert);
    Programme p(Exemple);
    p.ouvrir();
    // Either way the panel has been opened once. OK then unloads it, and the title check below
    // confirms that the alarm survived the reading of the file.
    if (!ouvert)
        QTest::mouseClick(p.panneau().CommandOK, Qt::LeftButton);
    QCOMPARE(p.horloge().windowTitle(), QStringLiteral("Alarme 07:30"));

    p.journal.vider();
    p.formulaires.decocherAlarme1();
    QVERIFY(p.formulaires.optionChargee());
    // Visible afterwards exactly when it was before: an alarm switched off with the panel closed
    // must not bring it up on the screen.
    QCOMPARE(p.panneau().isVisible(), ouvert);
    QCOMPARE(p.panneau().CheckAlarme1->Value(), 0);
    QCOMPARE(p.etat.Config.AlarmeActive1, 0);
    QCOMPARE(p.horloge().windowTitle(), QStringLiteral("Horloge Orvo"));
    // Only the flag is cleared. The derived time stays, ready for the alarm to be ticked again.
    QCOMPARE(p.etat.MomentAlarme1, QStringLiteral("07:30"));
    QCOMPARE(champ(8), QByteArray("0"));
}

void TestReglages::alarmes2Et3Inertes()
{
    Programme p;
    FormOption &panneau = p.ouvrir();
    // Emptied once the panel is open, so any save counted at the end can only come from a click on
    // one of the inert controls.
    p.journal.vider();
    for (QGroupBox *cadre : {panneau.Frame2, panneau.Frame3}) {
        QVERIFY(!cadre->isEnabled());
        for (QWidget *controle : cadre->findChildren<QWidget *>()) {
            // Disabling a frame disables what is in it. A child reported as enabled would mean
            // that its frame no longer covers it.
            QVERIFY(!controle->isEnabled());
            QTest::mouseClick(controle, Qt::LeftButton);
        }
        // Makes sure that the loop below has boxes to look at, since it would pass without finding
        // any.
        QCOMPARE(cadre->findChildren<ZoneTexte *>().size(), 2);
        for (const ZoneTexte *texte : cadre->findChildren<ZoneTexte *>())
            QCOMPARE(texte->Text(), QStringLiteral("00"));
    }
    QCOMPARE(p.journal.nombre(), 0);
}

// A row gives the digits' colour, the face's and the window's. The last two are separate widgets
// and are coloured separately, although they agree in these four schemes.
void TestReglages::couleurs_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("chiffres");
    QTest::addColumn<QColor>("cadran");
    QTest::addColumn<QColor>("fenetre");
    QTest::newRow("green on black")
        << 0 << QColor(0, 255, 0) << QColor(Qt::black) << QColor(Qt::black);
    QTest::newRow("red on black") << 1 << QColor(255, 0, 0) << QColor(Qt::black)
                                  << QColor(Qt::black);
    QTest::newRow("white on black")
        << 2 << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::black);
    QTest::newRow("black on white")
        << 3 << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::white);
}

void TestReglages::couleurs()
{
    QFETCH(int, index);
    QFETCH(QColor, chiffres);
    QFETCH(QColor, cadran);
    QFETCH(QColor, fenetre);
    // Start from another scheme, so that the choice changes something.
    Programme p(QByteArray::number((index + 1) % 4) + ",48,1200,600,1,\"00\",\"00\",0,0,0\r\n");
    FormOption &panneau = p.ouvrir(1);
    p.journal.vider();
    QTest::mouseClick(panneau.Option1->button(index), Qt::LeftButton);

    QCOMPARE(couleur(p.horloge().Label1, QPalette::WindowText), chiffres);
    QCOMPARE(couleur(p.horloge().Label1, QPalette::Window), cadran);
    QCOMPARE(couleur(&p.horloge(), QPalette::Window), fenetre);
    QCOMPARE(p.etat.Config.CouleurChoisie, index);
    // A single save, although three colours and the record change. Painting first and saving once
    // keeps the file from holding a half-made choice.
    QCOMPARE(p.journal.nombre(), 1);
    QCOMPARE(champ(1), QByteArray::number(index));

    // A later save by another action keeps the index; OK finds it again in the file.
    QTest::mouseClick(panneau.CheckSec, Qt::LeftButton);
    QCOMPARE(champ(1), QByteArray::number(index));
    QTest::mouseClick(panneau.CommandOK, Qt::LeftButton);
    // The panel's reference is stale after the OK, so only the state and the clock are read from
    // here on.
    QCOMPARE(p.etat.Config.CouleurChoisie, index);
    QCOMPARE(couleur(p.horloge().Label1, QPalette::WindowText), chiffres);
}

void TestReglages::couleurHorsPlageDonneLaPremiere()
{
    // Scheme 7 does not exist. The load falls back on 0 and saves it, so the bad value does not
    // remain in the file either.
    Programme p("7,48,1200,600,0,\"00\",\"00\",0,0,0\r\n");
    QCOMPARE(p.etat.Config.CouleurChoisie, 0);
    QCOMPARE(p.panneau().Option1->checkedId(), 0);
    QCOMPARE(couleur(p.horloge().Label1, QPalette::WindowText), QColor(0, 255, 0));
    QCOMPARE(champ(1), QByteArray("0"));

    // The scheme operation itself ignores an index it has no scheme for.
    p.panneau().Option_couleur(3);
    p.panneau().Option_couleur(4);
    p.panneau().Option_couleur(-1);
    QCOMPARE(couleur(p.horloge().Label1, QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(couleur(&p.horloge(), QPalette::Window), QColor(Qt::white));
}

void TestReglages::bascules_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("numero"); // its field in the file
    QTest::newRow("seconds") << "CheckSec" << 5;
    QTest::newRow("blinking separator") << "CheckPoint" << 9;
    QTest::newRow("always on top") << "CheckDessus" << 10;
}

void TestReglages::bascules()
{
    QFETCH(QString, nom);
    QFETCH(int, numero);
    Programme p;
    FormOption &panneau = p.ouvrir(1);
    CaseACocher *boite = nom == "CheckSec"     ? panneau.CheckSec
                         : nom == "CheckPoint" ? panneau.CheckPoint
                                               : panneau.CheckDessus;
    // Bound by reference to the flag in the live record, so the loop reads its new value after
    // each click.
    quint8 &drapeau = nom == "CheckSec"     ? p.etat.Config.AfficheSecondes
                      : nom == "CheckPoint" ? p.etat.Config.ClignotePoints
                                            : p.etat.Config.DessusActif;
    // Ticks, then clears: the starting record has these flags at 0, so the first click must give
    // 1.
    for (const int attendu : {1, 0}) {
        p.journal.vider();
        QTest::mouseClick(boite, Qt::LeftButton);
        QCOMPARE(drapeau, attendu);
        QCOMPARE(p.journal.nombre(), 1);
        QCOMPARE(champ(numero), QByteArray::number(attendu));
        // The window stays on top only while that box is ticked. For the two other boxes the
        // expected value is false in both passes, which shows that they leave the window's flags
        // alone.
        QCOMPARE(p.horloge().windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                 nom == "CheckDessus" && attendu == 1);
    }
}

void TestReglages::secondesArmentLeReajustement()
{
    Programme p;
    FormHorloge &horloge = p.horloge();
    horloge.Timer1->declencher(); // the first refit
    // The width around the short text, kept as the reference for both later comparisons. It is
    // only meaningful after a first refit.
    const double largeurCourte = Width(&horloge);
    FormOption &panneau = p.ouvrir(1);
    QTest::mouseClick(panneau.CheckPoint, Qt::LeftButton);

    QTest::mouseClick(panneau.CheckSec, Qt::LeftButton);
    // The click does not resize the clock by itself. It raises this flag, and the next tick of the
    // timer does the refit with the new text.
    QVERIFY(p.etat.AjusterFenetre);
    QVERIFY(!panneau.CheckPoint->isEnabled());
    // The box is greyed out but keeps its tick, so the choice is still there when the seconds are
    // hidden again.
    QCOMPARE(panneau.CheckPoint->Value(), 1);
    horloge.Timer1->declencher();
    // The expected text fixes the time that the program reads at 07:05:42, so the width does not
    // vary with the hour of the run.
    QCOMPARE(horloge.Label1->text(), texteHeureLongue(QTime(7, 5, 42)));
    // Fitted around the longer text, to the nearest pixel.
    QVERIFY(qAbs(Width(&horloge) - (horloge.Label1->width() * twipsParPixelX() + 220)) <
            twipsParPixelX());
    QVERIFY(Width(&horloge) > largeurCourte);

    QTest::mouseClick(panneau.CheckSec, Qt::LeftButton);
    QVERIFY(p.etat.AjusterFenetre);
    QVERIFY(panneau.CheckPoint->isEnabled());
    QCOMPARE(panneau.CheckPoint->Value(), 1);
    QCOMPARE(p.etat.Config.ClignotePoints, 1);
    horloge.Timer1->declencher();
    // An exact match: going to the long text and back must not leave the clock wider by a rounding
    // at each turn.
    QCOMPARE(Width(&horloge), largeurCourte);

    // A stored seconds flag greys the blinking box out from the load on.
    QTest::mouseClick(panneau.CheckSec, Qt::LeftButton);
    QTest::mouseClick(panneau.CommandOK, Qt::LeftButton);
    QVERIFY(!p.ouvrir(1).CheckPoint->isEnabled());
}

void TestReglages::drapeauxHorsZeroUnLaissentLesCasesVides()
{
    // The four flags hold 2, 2, 255 and 2. Only 1 means on, so none may count as set just because
    // it is not zero.
    Programme p("0,48,1200,600,2,\"00\",\"00\",2,255,2\r\n");
    FormOption &panneau = p.panneau();
    for (CaseACocher *boite :
         {panneau.CheckSec, panneau.CheckAlarme1, panneau.CheckPoint, panneau.CheckDessus}) {
        QCOMPARE(boite->checkState(), Qt::Unchecked);
    }
    // The seconds flag of 2 must not grey this box out, which a test for non-zero would do.
    QVERIFY(panneau.CheckPoint->isEnabled());
    QCOMPARE(p.horloge().windowTitle(), QStringLiteral("Horloge Orvo"));
    QVERIFY(!p.horloge().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// What the user does in each row. Two of them, at the spins' ends, use the same click as the
// ordinary steps and differ only by the preparation made beforehand.
enum class Geste {
    Cocher,
    Decocher,
    TaperHeure,
    EffacerMinute,
    HeureHaut,
    MinuteBas,
    HeureAuBout,
    MinuteAuBout
};

// A tick costs one save and a change of text two, whether it comes from a key or from a spin. A
// spin already at its end changes no text and saves nothing.
void TestReglages::sauvegardesParAction_data()
{
    QTest::addColumn<int>("geste");
    QTest::addColumn<int>("sauvegardes");
    QTest::addColumn<QString>("heure");
    QTest::addColumn<QString>("minute");
    // The action travels as an int, a type that the test columns already know, and is cast back to
    // Geste where it is used.
    const auto ligne = [](const char *nom, Geste geste, int sauvegardes, const char *heure,
                          const char *minute) {
        QTest::newRow(nom) << int(geste) << sauvegardes << QString(heure) << QString(minute);
    };
    ligne("ticking the alarm box", Geste::Cocher, 1, "22", "01");
    ligne("clearing the alarm box", Geste::Decocher, 1, "22", "01");
    ligne("typing one character", Geste::TaperHeure, 2, "2", "01");
    ligne("deleting one character", Geste::EffacerMinute, 2, "22", "0");
    ligne("hour spin one step up", Geste::HeureHaut, 2, "23", "01");
    ligne("minute spin one step down", Geste::MinuteBas, 2, "22", "00");
    ligne("hour spin up at its top end", Geste::HeureAuBout, 0, "23", "01");
    ligne("minute spin down at its bottom end", Geste::MinuteAuBout, 0, "22", "00");
}

void TestReglages::sauvegardesParAction()
{
    QFETCH(int, geste);
    QFETCH(int, sauvegardes);
    QFETCH(QString, heure);
    QFETCH(QString, minute);
    Programme p("0,48,1200,600,0,\"22\",\"01\",0,0,0\r\n");
    FormOption &panneau = p.ouvrir();
    // Brings the panel to the row's starting point. The alarm box is ticked so that it can be
    // cleared, the hour emptied so that one key is one change, and the spins moved from 22 to 23
    // or from 01 to 00, their ends.
    switch (Geste(geste)) {
    case Geste::Decocher:
        QTest::mouseClick(panneau.CheckAlarme1, Qt::LeftButton);
        break;
    case Geste::TaperHeure:
        remplacerTexte(panneau.TexteHeure, QString());
        break;
    case Geste::HeureAuBout:
        cliquerFleche(panneau.VScrollHeure, true);
        break;
    case Geste::MinuteAuBout:
        cliquerFleche(panneau.VScrollMinute, false);
        break;
    default:
        break;
    }
    // Separates the preparation from the action measured: the saves made by the first switch must
    // not be counted.
    p.journal.vider();
    switch (Geste(geste)) {
    case Geste::Cocher:
    case Geste::Decocher:
        QTest::mouseClick(panneau.CheckAlarme1, Qt::LeftButton);
        break;
    case Geste::TaperHeure:
        QTest::keyClicks(panneau.TexteHeure, QStringLiteral("2"));
        break;
    case Geste::EffacerMinute:
        // The cursor has to be behind the last digit, whatever the focus did to it, for Backspace
        // to turn "01" into "0".
        QTest::keyClick(panneau.TexteMinute, Qt::Key_End);
        QTest::keyClick(panneau.TexteMinute, Qt::Key_Backspace);
        break;
    case Geste::HeureHaut:
    case Geste::HeureAuBout:
        cliquerFleche(panneau.VScrollHeure, true);
        break;
    case Geste::MinuteBas:
    case Geste::MinuteAuBout:
        cliquerFleche(panneau.VScrollMinute, false);
        break;
    }
    QCOMPARE(p.journal.nombre(), sauvegardes);
    QCOMPARE(panneau.TexteHeure->Text(), heure);
    QCOMPARE(panneau.TexteMinute->Text(), minute);
    // Each save already carries what the action stored.
    if (sauvegardes > 0)
        QCOMPARE(p.journal.sauvegardes.first().record, Bac::lireConfig());
    // Decocher ends at 0 although its preparation ticked the box, and the other actions do not
    // touch the flag.
    QCOMPARE(p.etat.Config.AlarmeActive1, Geste(geste) == Geste::Cocher ? 1 : 0);
}

// An empty field stays empty and is not padded to "00". The results are those of the two fields
// joined and read as one number: "07" and "" give 7, hence 00:07, and "" and "30" give 00:30.
void TestReglages::momentDerive_data()
{
    QTest::addColumn<QString>("heure");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("champHeure");
    QTest::addColumn<QString>("champMinute");
    QTest::addColumn<QString>("moment");
    const auto ligne = [](const char *nom, const char *heure, const char *minute,
                          const char *champHeure, const char *champMinute, const char *moment) {
        QTest::newRow(nom) << QString(heure) << QString(minute) << QString(champHeure)
                           << QString(champMinute) << QString(moment);
    };
    ligne("one digit typed for the hour", "7", "30", "07", "30", "07:30");
    ligne("hour emptied", "", "30", "", "30", "00:30");
    ligne("minute emptied", "07", "", "07", "", "00:07");
    ligne("both emptied", "", "", "", "", "");
    ligne("last hour of the day", "23", "59", "23", "59", "23:59");
    ligne("one digit typed for the minute", "00", "5", "00", "05", "00:05");
}

void TestReglages::momentDerive()
{
    QFETCH(QString, heure);
    QFETCH(QString, minute);
    QFETCH(QString, champHeure);
    QFETCH(QString, champMinute);
    QFETCH(QString, moment);
    Programme p(Exemple);
    FormOption &panneau = p.ouvrir();
    // A box that already holds the wanted text is left alone, so its part of the result comes from
    // the load and only the other box is typed in.
    if (heure != panneau.TexteHeure->Text())
        remplacerTexte(panneau.TexteHeure, heure);
    if (minute != panneau.TexteMinute->Text())
        remplacerTexte(panneau.TexteMinute, minute);
    QCOMPARE(panneau.TexteHeure->Text(), heure); // the box keeps what was typed
    // The box shows "7" while the record holds "07": the two-digit form goes to the record and is
    // not written back under the user's cursor.
    QCOMPARE(p.etat.Config.HeureAlarme1, champHeure);
    QCOMPARE(p.etat.Config.MinuteAlarme1, champMinute);
    QCOMPARE(p.etat.MomentAlarme1, moment);
    // With both boxes empty the title is "Alarme " with its final space and nothing after it.
    QCOMPARE(p.horloge().windowTitle(), QStringLiteral("Alarme ") + moment);
}

void TestReglages::pasDuSpinApresSaisie()
{
    Programme p(Exemple);
    FormOption &panneau = p.ouvrir();
    remplacerTexte(panneau.TexteHeure, QStringLiteral("12"));
    QCOMPARE(panneau.VScrollHeure->Value(), 7); // typing does not move the spin
    cliquerFleche(panneau.VScrollHeure, true);
    // The step starts from the spin's 7 and not from the typed 12, so the result is 08 and not 13.
    QCOMPARE(panneau.TexteHeure->Text(), QStringLiteral("08"));
    QCOMPARE(p.etat.Config.HeureAlarme1, QStringLiteral("08"));
    QCOMPARE(p.etat.MomentAlarme1, QStringLiteral("08:30"));

    // Closed and opened again, the boxes show the stored two-digit forms.
    remplacerTexte(panneau.TexteHeure, QStringLiteral("9"));
    QTest::mouseClick(panneau.CommandOK, Qt::LeftButton);
    FormOption &second = p.ouvrir();
    QCOMPARE(second.TexteHeure->Text(), QStringLiteral("09"));
    QCOMPARE(second.VScrollHeure->Value(), 9);
    QCOMPARE(second.VScrollMinute->Value(), 30);
}

// Texts that typing would refuse but that a settings file can hold. Each row spoils one of the two
// fields, so the other shows that the spins are set independently.
void TestReglages::heureQueLeSpinNePrendPas_data()
{
    QTest::addColumn<QByteArray>("heure");
    QTest::addColumn<QByteArray>("minute");
    QTest::newRow("empty hour") << QByteArray("") << QByteArray("30");
    QTest::newRow("letters for the hour") << QByteArray("ab") << QByteArray("30");
    QTest::newRow("hour beyond 23") << QByteArray("24") << QByteArray("30");
    QTest::newRow("minute beyond 59") << QByteArray("07") << QByteArray("60");
    QTest::newRow("empty minute") << QByteArray("07") << QByteArray("");
}

void TestReglages::heureQueLeSpinNePrendPas()
{
    QFETCH(QByteArray, heure);
    QFETCH(QByteArray, minute);
    // The three last flags are set and the scheme is 2, none of them a default. Reading them back
    // proves that the load did not stop at the spin's refusal.
    Programme p("2,48,1200,600,0,\"" + heure + "\",\"" + minute + "\",1,1,1\r\n");
    FormOption &panneau = p.panneau();
    // The spins keep their values; the rest of the load and the start-up go on.
    QCOMPARE(panneau.VScrollHeure->Value(), heure == "07" ? 7 : 0);
    QCOMPARE(panneau.VScrollMinute->Value(), minute == "30" ? 30 : 0);
    QCOMPARE(panneau.TexteHeure->Text(), QString::fromLatin1(heure));
    QCOMPARE(panneau.CheckPoint->Value(), 1);
    QCOMPARE(panneau.CheckDessus->Value(), 1);
    QCOMPARE(p.etat.Config.CouleurChoisie, 2);
    QCOMPARE(couleur(p.horloge().Label1, QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(p.horloge().Timer1->Interval(), 50);
    // Only the beginning is compared, because the derived time differs from row to row.
    QVERIFY(p.horloge().windowTitle().startsWith(QStringLiteral("Alarme ")));
}

void TestReglages::saisieRefusee_data()
{
    QTest::addColumn<bool>("minute"); // the minute box, or the hour box
    QTest::addColumn<QString>("depart");
    QTest::addColumn<QList<QKeyCombination>>("touches");
    QTest::addColumn<QString>("resultat");
    // Keys typed after the text that the box held; Home puts the cursor before it.
    const auto ligne = [](const char *nom, bool minute, const char *depart,
                          QList<QKeyCombination> touches, const char *resultat) {
        QTest::newRow(nom) << minute << QString(depart) << touches << QString(resultat);
    };
    using K = QKeyCombination;
    // Needed to test insertion before a digit. What counts is the text that would result: 3 before
    // "0" makes hour 30 and is refused, 2 makes 20 and is taken.
    const K home(Qt::Key_Home);
    ligne("letter in the empty hour box", false, "", {K(Qt::Key_A)}, "");
    ligne("letter after a digit", false, "7", {K(Qt::Key_B)}, "7");
    ligne("hour 24", false, "2", {K(Qt::Key_4)}, "2");
    ligne("hour 30 typed before the zero", false, "0", {home, K(Qt::Key_3)}, "0");
    ligne("hour 99", false, "9", {K(Qt::Key_9)}, "9");
    ligne("sign before the hour", false, "7", {home, K(Qt::Key_Minus)}, "7");
    ligne("space in the hour box", false, "", {K(Qt::Key_Space)}, "");
    ligne("minute 60", true, "6", {K(Qt::Key_0)}, "6");
    ligne("minute 75", true, "7", {K(Qt::Key_5)}, "7");
    ligne("decimal point in the minute box", true, "3", {K(Qt::Key_Period)}, "3");
    // The first key only selects. The refused letter must not delete the selection either, so "30"
    // survives whole.
    ligne("letters typed over the selection", true, "30",
          {K(Qt::ControlModifier, Qt::Key_A), K(Qt::Key_X)}, "30");
    // What can make a time of day is typed in as before.
    ligne("hour 23", false, "2", {K(Qt::Key_3)}, "23");
    ligne("hour 20 typed before the zero", false, "0", {home, K(Qt::Key_2)}, "20");
    ligne("minute 59", true, "5", {K(Qt::Key_9)}, "59");
    ligne("one digit over the selection", true, "30",
          {K(Qt::ControlModifier, Qt::Key_A), K(Qt::Key_7)}, "7");
    ligne("deleting the last digit", false, "23", {K(Qt::Key_Backspace)}, "2");
}

void TestReglages::saisieRefusee()
{
    QFETCH(bool, minute);
    QFETCH(QString, depart);
    QFETCH(QList<QKeyCombination>, touches);
    QFETCH(QString, resultat);
    Programme p(Exemple);
    FormOption &panneau = p.ouvrir();
    ZoneTexte *zone = minute ? panneau.TexteMinute : panneau.TexteHeure;
    // The starting text is typed too, so it must itself be one that the box accepts. The check
    // after it catches a row where it is not.
    remplacerTexte(zone, depart);
    QCOMPARE(zone->Text(), depart);
    // File, title and journal are taken after that preparation, so they describe the state just
    // before the keys under test.
    const QByteArray avant = Bac::lireConfig();
    const QString titre = p.horloge().windowTitle();
    p.journal.vider();

    for (const QKeyCombination touche : std::as_const(touches))
        QTest::keyClick(zone, touche.key(), touche.keyboardModifiers());
    QCOMPARE(zone->Text(), resultat);
    if (resultat == depart) {
        // Refused: nothing ran, nothing was saved.
        QCOMPARE(p.journal.nombre(), 0);
        QCOMPARE(Bac::lireConfig(), avant);
        QCOMPARE(p.horloge().windowTitle(), titre);
    } else {
        // Two saves for one change of text. Moving the cursor or selecting makes none, so a row
        // may contain only a single key that alters the text.
        QCOMPARE(p.journal.nombre(), 2);
        // Hides the helper of the same name inside this block. After "23" loses its last digit,
        // the box holds "2" and this is "02".
        const QString champ = FormatsAlarme::format00(resultat);
        QCOMPARE(minute ? p.etat.Config.MinuteAlarme1 : p.etat.Config.HeureAlarme1, champ);
    }

    // A paste that would make a bad text is refused the same way.
    QApplication::clipboard()->setText(QStringLiteral("ab"));
    // The paste would replace the whole text, so the box must judge "ab" alone and then keep both
    // its text and the selection's contents.
    zone->selectAll();
    zone->paste();
    QCOMPARE(zone->Text(), resultat);
}

void TestReglages::saisieSurUnTexteEnregistre()
{
    // A stored text that no keystroke could make is shown, derived and armed as it is.
    Programme p("0,48,1200,600,0,\"ab\",\"30\",1,0,0\r\n");
    FormOption &panneau = p.ouvrir();
    QCOMPARE(panneau.TexteHeure->Text(), QStringLiteral("ab"));
    QCOMPARE(p.etat.MomentAlarme1, QStringLiteral("ab30"));
    QCOMPARE(p.horloge().windowTitle(), QStringLiteral("Alarme ab30"));

    // A keystroke that leaves a bad text is refused there too; one that makes a good one is taken.
    p.journal.vider();
    // Deleting the b would leave "a", which is no better than "ab", so the key is refused and
    // nothing is saved.
    QTest::keyClick(panneau.TexteHeure, Qt::Key_End);
    QTest::keyClick(panneau.TexteHeure, Qt::Key_Backspace);
    QCOMPARE(panneau.TexteHeure->Text(), QStringLiteral("ab"));
    QCOMPARE(p.journal.nombre(), 0);
    // The way out of a bad text is to replace it in one go: the first digit typed over the
    // selection already makes a good one.
    remplacerTexte(panneau.TexteHeure, QStringLiteral("7"));
    QCOMPARE(panneau.TexteHeure->Text(), QStringLiteral("7"));
    QCOMPARE(p.etat.MomentAlarme1, QStringLiteral("07:30"));
    QCOMPARE(p.horloge().windowTitle(), QStringLiteral("Alarme 07:30"));
}

// An empty list of titles means that the key saves nothing. The last column tells the keys that
// press OK from those that leave the panel open.
void TestReglages::clavier_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("tape"); // typed into the control first
    QTest::addColumn<QKeyCombination>("touche");
    QTest::addColumn<QString>("heure");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QStringList>("titres"); // the clock's title at each save
    QTest::addColumn<bool>("ferme");         // the panel was closed by OK

    // Both spins stand at an end, the hour at 23 and the minute at 00, so the keys tried with it
    // have nowhere to go.
    const QByteArray aLHeure = "0,48,1200,600,0,\"23\",\"00\",1,0,0\r\n";
    // A step saves twice under the same title, so both saves must already show the new time.
    const auto deux = [](const char *titre) { return QStringList(2, QString(titre)); };
    using K = QKeyCombination;
    const auto ligne = [](const char *nom, const QByteArray &config, const char *controle,
                          const char *tape, K touche, const char *heure, const char *minute,
                          const QStringList &titres, bool ferme) {
        QTest::newRow(nom) << config << QString(controle) << QString(tape) << touche
                           << QString(heure) << QString(minute) << titres << ferme;
    };
    // A key in a box steps its spin: the same two saves and title as a click on its arrow.
    ligne("Up in the hour box", Exemple, "TexteHeure", "", K(Qt::Key_Up), "08", "30",
          deux("Alarme 08:30"), false);
    ligne("Down in the hour box", Exemple, "TexteHeure", "", K(Qt::Key_Down), "06", "30",
          deux("Alarme 06:30"), false);
    ligne("Page Up in the minute box", Exemple, "TexteMinute", "", K(Qt::Key_PageUp), "07", "31",
          deux("Alarme 07:31"), false);
    ligne("Page Down in the minute box", Exemple, "TexteMinute", "", K(Qt::Key_PageDown), "07",
          "29", deux("Alarme 07:29"), false);
    ligne("keypad Up in the minute box", Exemple, "TexteMinute", "",
          K(Qt::KeypadModifier, Qt::Key_Up), "07", "31", deux("Alarme 07:31"), false);
    ligne("Up from a typed hour steps from the spin", Exemple, "TexteHeure", "12", K(Qt::Key_Up),
          "08", "30", deux("Alarme 08:30"), false);
    ligne("Up at the hour spin's top end", aLHeure, "TexteHeure", "", K(Qt::Key_Up), "23", "00", {},
          false);
    ligne("Page Down at the minute spin's bottom end", aLHeure, "TexteMinute", "",
          K(Qt::Key_PageDown), "23", "00", {}, false);
    // Enter and Escape press OK, wherever the focus is in the panel.
    ligne("Enter in the hour box", Exemple, "TexteHeure", "", K(Qt::Key_Return), "07", "30", {},
          true);
    ligne("keypad Enter in the minute box", Exemple, "TexteMinute", "",
          K(Qt::KeypadModifier, Qt::Key_Enter), "07", "30", {}, true);
    ligne("Escape in the minute box", Exemple, "TexteMinute", "", K(Qt::Key_Escape), "07", "30", {},
          true);
    ligne("Enter on the alarm box", Exemple, "CheckAlarme1", "", K(Qt::Key_Return), "07", "30", {},
          true);
    ligne("Escape on the seconds box", Exemple, "CheckSec", "", K(Qt::Key_Escape), "07", "30", {},
          true);
    ligne("Enter on a colour option", Exemple, "Option1", "", K(Qt::Key_Enter), "07", "30", {},
          true);
    ligne("Enter on OK", Exemple, "CommandOK", "", K(Qt::Key_Return), "07", "30", {}, true);
    ligne("Escape on the tabs", Exemple, "SSTab1", "", K(Qt::Key_Escape), "07", "30", {}, true);
    // Other keys with a modifier are the controls' own.
    ligne("Shift+Up in the hour box", Exemple, "TexteHeure", "", K(Qt::ShiftModifier, Qt::Key_Up),
          "07", "30", {}, false);
    // Enter presses OK only without a modifier other than the keypad's. This row and the one
    // before it expect the panel to stay open and unchanged.
    ligne("Ctrl+Enter in the hour box", Exemple, "TexteHeure", "",
          K(Qt::ControlModifier, Qt::Key_Return), "07", "30", {}, false);
}

void TestReglages::clavier()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, controle);
    QFETCH(QString, tape);
    QFETCH(QKeyCombination, touche);
    QFETCH(QString, heure);
    QFETCH(QString, minute);
    QFETCH(QStringList, titres);
    QFETCH(bool, ferme);
    Programme p(config);
    // The seconds box and the colours are on the second tab. A control on a hidden page cannot
    // take the focus, so its tab is opened first.
    FormOption &panneau = p.ouvrir(controle == "CheckSec" || controle == "Option1" ? 1 : 0);
    QPointer<FormOption> garde = &panneau;
    const QMap<QString, QWidget *> controles{
        {"TexteHeure", panneau.TexteHeure},      {"TexteMinute", panneau.TexteMinute},
        {"CheckAlarme1", panneau.CheckAlarme1},  {"CheckSec", panneau.CheckSec},
        {"Option1", panneau.Option1->button(2)}, {"CommandOK", panneau.CommandOK},
        {"SSTab1", panneau.SSTab1->tabBar()}};
    QWidget *cible = controles.value(controle);
    QVERIFY(cible);
    // The cast is only valid because the rows with a text to type name one of the two text boxes.
    // Giving such a text to another control would break it.
    if (!tape.isEmpty())
        remplacerTexte(static_cast<ZoneTexte *>(cible), tape);
    cible->setFocus();
    // Taken after the typing, which saves on its own account, so the comparison below concerns the
    // tested key alone.
    const QByteArray avant = Bac::lireConfig();
    p.journal.vider();

    QTest::keyClick(cible, touche.key(), touche.keyboardModifiers());

    // Compares the number of saves and the title at each in one go, an empty list standing for
    // none.
    QCOMPARE(p.journal.titres(), titres);
    if (titres.isEmpty())
        QCOMPARE(Bac::lireConfig(), avant);
    QCOMPARE(p.etat.Config.HeureAlarme1, heure);
    QCOMPARE(p.etat.Config.MinuteAlarme1, minute);
    QCOMPARE(p.formulaires.optionChargee(), !ferme);
    QCOMPARE(p.horloge().isEnabled(), ferme);
    // OK has the panel deleted, so the row ends here. The checks below read through the reference,
    // which is no longer valid in that case.
    if (ferme) {
        QTRY_VERIFY(garde.isNull());
        return;
    }
    QCOMPARE(panneau.TexteHeure->Text(), heure);
    QCOMPARE(panneau.TexteMinute->Text(), minute);
    // Box and spin must agree after a key, as after a click. toInt() reads in base ten, so "08" is
    // 8.
    QCOMPARE(panneau.VScrollHeure->Value(), heure.toInt());
    QCOMPARE(panneau.VScrollMinute->Value(), minute.toInt());
}

void TestReglages::titreQuandLaSauvegardeEchoue()
{
    const QString normal = QStringLiteral("Reglages");
    const QString nonEnregistre = QStringLiteral("Reglages (non enregistré)");
    Programme p(Exemple);
    FormOption &panneau = p.ouvrir(1);
    QCOMPARE(panneau.windowTitle(), normal);

    // A folder where the file was: every save fails, and the values stay in memory.
    QVERIFY(QFile::remove(QStringLiteral("config.cfg")));
    QVERIFY(QDir().mkdir(QStringLiteral("config.cfg")));
    QTest::mouseClick(panneau.CheckSec, Qt::LeftButton);
    QCOMPARE(p.etat.Config.AfficheSecondes, 1);
    QCOMPARE(panneau.windowTitle(), nonEnregistre);
    // So do the clock's own saves, the panel loaded or not.
    FormOption::Sauve(p.etat.Config, p.etat.Config.CouleurChoisie);
    QCOMPARE(panneau.windowTitle(), nonEnregistre);
    QTest::mouseClick(panneau.CommandOK, Qt::LeftButton);
    // This panel is a new one. It learns of the failure at load, so the state has to be kept
    // outside the panel that first showed it.
    QCOMPARE(p.ouvrir(1).windowTitle(), nonEnregistre);

    // The next save that succeeds clears it, the clock's as well as the panel's.
    QVERIFY(QDir().rmdir(QStringLiteral("config.cfg")));
    FormOption::Sauve(p.etat.Config, p.etat.Config.CouleurChoisie);
    // The panel is already open and its title changes without a reload, although the save was not
    // made through it.
    QCOMPARE(p.panneau().windowTitle(), normal);
    // The seconds flag set while saving was impossible reaches the file now: neither the failures
    // nor the OK in between lost it.
    QCOMPARE(champ(5), QByteArray("1"));
}

// Creates the QApplication that the widgets need and runs the slots. The class is declared in a
// source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestReglages)
#include "test_reglages.moc"
