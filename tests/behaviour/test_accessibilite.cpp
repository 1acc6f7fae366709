// SPDX-License-Identifier: MIT
// What assistive technologies are told of the windows, read through Qt's own QAccessible
// interfaces, and what the keyboard reaches.
#include "Fixture.h"

#include "alarm/FormAlarme.h"
#include "alarm/GardeClavier.h"
#include "app/Formulaires.h"
#include "clock/Cadran.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "panel/FormOption.h"
#include "platform/Liens.h"
#include "toolkit/Cadre.h"
#include "toolkit/CaseACocher.h"
#include "toolkit/Defilement.h"
#include "toolkit/Etiquette.h"
#include "toolkit/Onglets.h"
#include "toolkit/ZoneTexte.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {
/// Alarm armed for 07:30, red digits, blinking separator.
const QByteArray Config = "1,48,1200,600,0,\"07\",\"30\",1,1,0\r\n";

/// The program started in the sandbox, its panel open on the about tab (so that every tab is
/// built), with every request to open a link recorded.
struct Programme
{
    // The record goes into the sandbox before demarrer(), so that the start-up finds it; a Bac
    // must therefore exist already, or the file would land in the real working folder. Bac holds
    // the timers, so this one declencher() is the first tick, from which the tests count the
    // separator's phase: it shows "07 05".
    Programme()
    {
        Bac::ecrireConfig(Config);
        formulaires.demarrer();
        formulaires.horloge().Timer1->declencher();
        Liens::intercepter([this](const QString &cible) { liens << cible; });
    }
    // The recorder captures this Programme, so it must be taken out before liens goes; for the
    // same reason a Programme must stay where it was built, not copied or moved.
    ~Programme() { Liens::intercepter({}); }
    FormHorloge &horloge() { return formulaires.horloge(); }
    FormOption &ouvrirPanneau()
    {
        QTest::mouseClick(horloge().Label1, Qt::LeftButton);
        FormOption &panneau = formulaires.option();
        panneau.SSTab1->setCurrentIndex(2);
        return panneau;
    }
    /// A tick in the alarm minute: the notice shows.
    FormAlarme &sonner()
    {
        // The pinned time jumps from 07:05:42 to the alarm minute of Config, 07:30, and the tick
        // after it makes the clock notice. The notice may not be on screen yet when this returns:
        // callers wait for isVisible() with QTRY_VERIFY.
        fixerHeure(QTime(7, 30, 0));
        horloge().Timer1->declencher();
        return formulaires.alarme();
    }

    // etat comes before formulaires, which is built from it and works on it: a test changes
    // etat.Config and the face follows at the next tick. Members are destroyed in reverse order,
    // so etat outlives formulaires.
    ModuleDeclar etat;
    Formulaires formulaires{etat};
    QStringList liens;
};

// Turns the name in a data row into a widget. The rows are made before any Programme exists, and
// each run builds a new one, so a row can only carry a name. The panel must be open already. A
// name that is not listed gives null.
QWidget *objet(Programme &p, const QString &nom)
{
    FormOption &o = p.formulaires.option();
    // The argument type is only there for its type: the null pointer passed in is never used, and
    // decltype turns it into the class that findChildren looks for. rang counts, from 0, the
    // direct children of that class, so 1 with Defilement in Frame3 is its second spin. Past the
    // end, value() gives null.
    auto enfantDe = [](QWidget *cadre, auto type, int rang) -> QWidget * {
        const auto enfants = cadre->findChildren<decltype(type)>(Qt::FindDirectChildrenOnly);
        return enfants.value(rang);
    };
    if (nom == "horloge")
        return &p.horloge();
    if (nom == "cadran")
        return p.horloge().Label1;
    if (nom == "panneau")
        return &o;
    if (nom == "caseAlarme1")
        return o.CheckAlarme1;
    if (nom == "texteHeure")
        return o.TexteHeure;
    if (nom == "spinHeure")
        return o.VScrollHeure;
    if (nom == "texteMinute")
        return o.TexteMinute;
    if (nom == "spinMinute")
        return o.VScrollMinute;
    if (nom == "cadreAlarme2")
        return o.Frame2;
    if (nom == "caseAlarme2")
        return enfantDe(o.Frame2, static_cast<CaseACocher *>(nullptr), 0);
    if (nom == "spinMinute3")
        return enfantDe(o.Frame3, static_cast<Defilement *>(nullptr), 1);
    if (nom == "couleurs")
        return o.frame1;
    // "option2" gives mid(6) = "2", hence the button with id 2 in the group; an id that no button
    // has gives null.
    if (nom.startsWith("option"))
        return o.Option1->button(nom.mid(6).toInt());
    if (nom == "secondes")
        return o.CheckSec;
    if (nom == "surfaceAPropos")
        return o.Label3->parentWidget();
    if (nom == "titreAPropos")
        return o.Label3;
    if (nom == "site")
        return o.FrameSite;
    if (nom == "mail")
        return o.frameMail;
    if (nom == "ok")
        return o.CommandOK;
    return nullptr;
}

QStringList actionsDe(QAccessibleInterface *interface)
{
    QAccessibleActionInterface *actions = interface->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

} // namespace

// Each test builds its own Bac, then its Programme, so nothing carries over from one row to the
// next. The order matters: locals are destroyed in reverse, so the program ends while the sandbox
// folder, the pinned time and the held timers are still in place.
class TestAccessibilite : public QObject
{
    Q_OBJECT
private slots:
    void arbre_data();
    void arbre();
    void cadranLuCommeLHeure();
    void actions_data();
    void actions();
    void avisAnnonce();
    void clavierDeLHorloge_data();
    void clavierDeLHorloge();
    void tabVersLAvis();
    void liensAuClavier();
    void texteChoisiApresUnPas_data();
    void texteChoisiApresUnPas();
};

void TestAccessibilite::arbre_data()
{
    QTest::addColumn<QString>("objet");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("valeur"); // text(Value), or the value interface's "v in min..max"
    QTest::addColumn<QStringList>("actions"); // the first actions, in order
    QTest::addColumn<bool>("actif");
    QTest::addColumn<int>("enfants"); // -1: not checked

    const QString site = QStringLiteral(ORVO_TEXTE_SITE);
    const QString mail = QStringLiteral(ORVO_TEXTE_MAIL);
    // arbre() compares only as many actions as the row lists, so an empty list sets no condition
    // on them.
    const QStringList aucune;
    const QStringList press{QAccessibleActionInterface::pressAction()};
    const QStringList pas{QAccessibleActionInterface::increaseAction(),
                          QAccessibleActionInterface::decreaseAction()};
    const QStringList cocher{QAccessibleActionInterface::toggleAction()};

    // The clock is disabled while the panel shows.
    QTest::newRow("the clock is a window named by its title")
        << "horloge" << int(QAccessible::Window) << "Alarme 07:30"
        << "" << aucune << false << 1;
    // The first tick shows "07 05": the separator's phase is not read.
    QTest::newRow("its face is a text with the time, pressed as clicked")
        << "cadran" << int(QAccessible::StaticText) << "07:05"
        << "" << press << false << 0;
    QTest::newRow("the panel is a dialog") << "panneau" << int(QAccessible::Dialog) << "Reglages"
                                           << "" << aucune << true << -1;
    QTest::newRow("the armed box")
        << "caseAlarme1" << int(QAccessible::CheckBox) << "Activer l'alarme 1"
        << "" << cocher << true << -1;
    QTest::newRow("the hour box") << "texteHeure" << int(QAccessible::EditableText)
                                  << "Heure de l'alarme 1"
                                  << "07" << aucune << true << -1;
    // The expected value is the whole text that arbre() builds from the value interface: the 7 of
    // Config between 0 and 23. Its first word, "7", is also what the widget must give as its value
    // text, without the leading zero of the hour box.
    QTest::newRow("the hour spin, 0 to 23")
        << "spinHeure" << int(QAccessible::SpinBox) << "Régler l'heure de l'alarme 1"
        << "7 in 0..23" << pas << true << 0;
    QTest::newRow("the minute box")
        << "texteMinute" << int(QAccessible::EditableText) << "Minute de l'alarme 1"
        << "30" << aucune << true << -1;
    QTest::newRow("the minute spin, 0 to 59")
        << "spinMinute" << int(QAccessible::SpinBox) << "Régler la minute de l'alarme 1"
        << "30 in 0..59" << pas << true << 0;
    QTest::newRow("alarm 2 reads as disabled")
        << "cadreAlarme2" << int(QAccessible::Grouping) << "Alarme 2"
        << "" << aucune << false << 5;
    QTest::newRow("its box too") << "caseAlarme2" << int(QAccessible::CheckBox)
                                 << "Activer l'alarme 2"
                                 << "" << aucune << false << -1;
    QTest::newRow("alarm 3's minute spin")
        << "spinMinute3" << int(QAccessible::SpinBox) << "Régler la minute de l'alarme 3"
        << "0 in 0..59" << aucune << false << 0;
    QTest::newRow("the colours, their swatches left out")
        << "couleurs" << int(QAccessible::Grouping) << "Couleurs"
        << "" << aucune << true << 4;
    QTest::newRow("scheme 0") << "option0" << int(QAccessible::RadioButton) << "Vert sur noir"
                              << "" << cocher << true << -1;
    QTest::newRow("scheme 1") << "option1" << int(QAccessible::RadioButton) << "Rouge sur noir"
                              << "" << cocher << true << -1;
    QTest::newRow("scheme 2") << "option2" << int(QAccessible::RadioButton) << "Blanc sur noir"
                              << "" << cocher << true << -1;
    QTest::newRow("scheme 3") << "option3" << int(QAccessible::RadioButton) << "Noir sur blanc"
                              << "" << cocher << true << -1;
    QTest::newRow("a box with a caption keeps it")
        << "secondes" << int(QAccessible::CheckBox) << "Afficher Secondes"
        << "" << cocher << true << -1;
    QTest::newRow("the about tab: title, date and two links, no icon")
        << "surfaceAPropos" << int(QAccessible::Client) << ""
        << "" << aucune << true << 4;
    QTest::newRow("the title") << "titreAPropos" << int(QAccessible::StaticText) << "Horloge 1.01"
                               << "" << aucune << true << 0;
    QTest::newRow("the site link, its banner and label part of it")
        << "site" << int(QAccessible::Link) << site << "" << press << true << 0;
    QTest::newRow("the mail link")
        << "mail" << int(QAccessible::Link) << mail << "" << press << true << 0;
    QTest::newRow("OK") << "ok" << int(QAccessible::Button) << "OK"
                        << "" << press << true << -1;
}

void TestAccessibilite::arbre()
{
    QFETCH(QString, objet);
    QFETCH(int, role);
    QFETCH(QString, nom);
    QFETCH(QString, valeur);
    QFETCH(QStringList, actions);
    QFETCH(bool, actif);
    QFETCH(int, enfants);

    Bac bac;
    Programme p;
    p.ouvrirPanneau();
    // The local objet from QFETCH hides the function of that name, hence the ::.
    QWidget *widget = ::objet(p, objet);
    QVERIFY(widget);
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(interface && interface->isValid());

    QCOMPARE(interface->role(), QAccessible::Role(role));
    QCOMPARE(interface->text(QAccessible::Name), nom);
    // Only some widgets have a value interface. For them the row's text holds value and range, and
    // section() cuts "7 in 0..23" at its first space to get the "7" expected from text(Value); for
    // the others the row's text is compared with that value as it stands.
    if (QAccessibleValueInterface *v = interface->valueInterface()) {
        QCOMPARE(QStringLiteral("%1 in %2..%3")
                     .arg(v->currentValue().toInt())
                     .arg(v->minimumValue().toInt())
                     .arg(v->maximumValue().toInt()),
                 valeur);
        QCOMPARE(interface->text(QAccessible::Value), valeur.section(u' ', 0, 0));
    } else {
        QCOMPARE(interface->text(QAccessible::Value), valeur);
    }
    QCOMPARE(actionsDe(interface).mid(0, actions.size()), actions);
    QCOMPARE(!interface->state().disabled, actif);
    // A failed QCOMPARE leaves the test, so the loop runs only when the count is right and
    // child(i) stays in range. Each child must then agree both ways: its index leads back to i,
    // and its parent to this widget. A row with -1 skips all of this.
    if (enfants >= 0) {
        QCOMPARE(interface->childCount(), enfants);
        for (int i = 0; i < enfants; ++i) {
            QAccessibleInterface *enfant = interface->child(i);
            QVERIFY(enfant);
            QCOMPARE(interface->indexOfChild(enfant), i);
            QCOMPARE(enfant->parent()->object(), widget);
        }
    }
}

// The face changes its separator from one tick to the next, and a screen reader must not hear that
// as a change: the name keeps the colon while the text goes from "07 05" to "07:05".
void TestAccessibilite::cadranLuCommeLHeure()
{
    Bac bac;
    Programme p; // blinking on: its first tick showed "07 05"
    FormHorloge &horloge = p.horloge();
    QAccessibleInterface *cadran = QAccessible::queryAccessibleInterface(horloge.Label1);
    QCOMPARE(horloge.Label1->text(), QStringLiteral("07 05"));
    QCOMPARE(cadran->text(QAccessible::Name), QStringLiteral("07:05"));
    horloge.Timer1->declencher();
    QCOMPARE(horloge.Label1->text(), QStringLiteral("07:05"));
    QCOMPARE(cadran->text(QAccessible::Name), QStringLiteral("07:05"));
    // With the seconds, the time as shown.
    p.etat.Config.AfficheSecondes = 1;
    // The setting was changed in memory only and shows at this tick. Name and text must then be
    // equal, and the text starts with the pinned 07:05:42.
    horloge.Timer1->declencher();
    QCOMPARE(cadran->text(QAccessible::Name), horloge.Label1->text());
    QVERIFY(horloge.Label1->text().startsWith(QStringLiteral("07:05:42")));
}

void TestAccessibilite::actions_data()
{
    QTest::addColumn<QString>("objet");
    QTest::addColumn<QString>("action");
    // The hour and the link are both checked in every row, so a step must open no link, and a link
    // must leave the hour at the 07 of Config.
    QTest::addColumn<QString>("heure"); // the hour box's text after it
    QTest::addColumn<QString>("lien");  // the link opened, if any
    QTest::addColumn<int>("valeur");    // a value set through the value interface (-1: none)

    const QString mail = QStringLiteral("mailto:") + QStringLiteral(ORVO_ADRESSE_CONTACT) +
                         QStringLiteral("?Subject=Horloge");
    // From 7, one step up gives "08": the box keeps two digits.
    QTest::newRow("increase steps the hour up")
        << "spinHeure" << QAccessibleActionInterface::increaseAction() << "08"
        << "" << -1;
    QTest::newRow("decrease steps it down")
        << "spinHeure" << QAccessibleActionInterface::decreaseAction() << "06"
        << "" << -1;
    QTest::newRow("a value set is the hour") << "spinHeure"
                                             << ""
                                             << "12"
                                             << "" << 12;
    // 24 is one past the spin's maximum of 23; the hour stays at 07 rather than being brought back
    // to 23.
    QTest::newRow("a value out of range is refused") << "spinHeure"
                                                     << ""
                                                     << "07"
                                                     << "" << 24;
    QTest::newRow("pressing the site link opens the site")
        << "site" << QAccessibleActionInterface::pressAction() << "07"
        << QStringLiteral(ORVO_ADRESSE_SITE) << -1;
    QTest::newRow("pressing the mail link writes a mail")
        << "mail" << QAccessibleActionInterface::pressAction() << "07" << mail << -1;
}

void TestAccessibilite::actions()
{
    QFETCH(QString, objet);
    QFETCH(QString, action);
    QFETCH(QString, heure);
    QFETCH(QString, lien);
    QFETCH(int, valeur);

    Bac bac;
    Programme p;
    FormOption &panneau = p.ouvrirPanneau();
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(::objet(p, objet));
    if (valeur >= 0)
        interface->valueInterface()->setCurrentValue(valeur);
    else
        interface->actionInterface()->doAction(action);
    QCOMPARE(panneau.TexteHeure->text(), heure);
    // An empty lien means that no link was opened: it must compare with an empty list, since
    // QStringList(lien) would be a list of one empty string.
    QCOMPARE(p.liens, lien.isEmpty() ? QStringList() : QStringList(lien));
}

void TestAccessibilite::avisAnnonce()
{
    Bac bac;
    Programme p;
    FormAlarme &avis = p.sonner();
    QTRY_VERIFY(avis.isVisible());

    // The notice is an alert named by its title, which holds the time, and says its text.
    QAccessibleInterface *alerte = QAccessible::queryAccessibleInterface(&avis);
    QCOMPARE(alerte->role(), QAccessible::AlertMessage);
    // Two spaces here, where the clock's own title has one (see arbre_data()).
    QCOMPARE(alerte->text(QAccessible::Name), QStringLiteral("Alarme  07:30"));
    QVERIFY2(alerte->text(QAccessible::Description).startsWith(QStringLiteral("Alarme 1")),
             qPrintable(alerte->text(QAccessible::Description)));
    // Its message reads as a notification, with the time. (That both are told as the notice
    // shows is seen on the accessibility bus, end to end.)
    QAccessibleInterface *message = QAccessible::queryAccessibleInterface(avis.Label1);
    QCOMPARE(message->role(), QAccessible::Notification);
    QCOMPARE(message->text(QAccessible::Name), QStringLiteral("Alarme 1"));
    QCOMPARE(message->text(QAccessible::Description), QStringLiteral("Alarme  07:30"));
    // Only OK is a control of its own.
    QCOMPARE(alerte->child(alerte->childCount() - 1)->object(), avis.Command1);
}

// The avis column chooses the situation the key falls in, the notice showing or not; the last
// three columns are the state after it. The alarm starts armed, so armee is 0 only where the key
// acknowledged the notice.
void TestAccessibilite::clavierDeLHorloge_data()
{
    QTest::addColumn<bool>("avis");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("modificateurs");
    QTest::addColumn<bool>("panneau"); // the panel shows after it
    QTest::addColumn<int>("armee");    // AlarmeActive1 after it
    QTest::addColumn<bool>("termine");

    const int sans = int(Qt::NoModifier);
    QTest::newRow("Return opens the panel")
        << false << int(Qt::Key_Return) << sans << true << 1 << false;
    // The Enter of the keypad comes with KeypadModifier, which must not count as a modifier held
    // down, unlike Ctrl further on.
    QTest::newRow("Enter too") << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true
                               << 1 << false;
    QTest::newRow("Space too") << false << int(Qt::Key_Space) << sans << true << 1 << false;
    QTest::newRow("Escape does nothing")
        << false << int(Qt::Key_Escape) << sans << false << 1 << false;
    QTest::newRow("a letter does nothing")
        << false << int(Qt::Key_O) << sans << false << 1 << false;
    QTest::newRow("Ctrl+Q closes the clock")
        << false << int(Qt::Key_Q) << int(Qt::ControlModifier) << false << 1 << true;
    QTest::newRow("notice: Return acknowledges it")
        << true << int(Qt::Key_Return) << sans << false << 0 << false;
    QTest::newRow("notice: Space too") << true << int(Qt::Key_Space) << sans << false << 0 << false;
    QTest::newRow("notice: Escape too")
        << true << int(Qt::Key_Escape) << sans << false << 0 << false;
    QTest::newRow("notice: Ctrl+Return does nothing")
        << true << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << 1 << false;
    // Closing is not acknowledging: the alarm stays armed.
    QTest::newRow("notice: Ctrl+Q closes the clock and the notice")
        << true << int(Qt::Key_Q) << int(Qt::ControlModifier) << false << 1 << true;
}

void TestAccessibilite::clavierDeLHorloge()
{
    QFETCH(bool, avis);
    QFETCH(int, touche);
    QFETCH(int, modificateurs);
    QFETCH(bool, panneau);
    QFETCH(int, armee);
    QFETCH(bool, termine);

    Bac bac;
    Programme p;
    if (avis) {
        // The boot clock stands at 0 until the notice shows, and moves only then, so the key comes
        // exactly GardeClavier::Delai after the opening. Moved first, the notice would open at
        // that later time and the key would come with no delay at all.
        QTRY_VERIFY(p.sonner().isVisible());
        // The user comes to the clock a while after the notice opened (a key typed as it opens
        // was meant for something else: test_alarme).
        HeureDuJour::fixerDemarrage(GardeClavier::Delai);
    }
    FormHorloge &horloge = p.horloge();
    horloge.activateWindow();
    QTRY_VERIFY(horloge.isActiveWindow());
    // The window hands its focus to the face, which takes the keys first.
    QCOMPARE(QApplication::focusWidget(), horloge.Label1);
    // Read after start-up and, in the notice rows, after the alarm tick, so that only what the key
    // does can make a difference.
    const QByteArray avant = Bac::lireConfig();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(touche),
                    Qt::KeyboardModifiers(modificateurs));

    QCOMPARE(p.formulaires.optionChargee() && p.formulaires.option().isVisible(), panneau);
    QCOMPARE(!horloge.isEnabled(), panneau);
    QCOMPARE(int(p.etat.Config.AlarmeActive1), armee);
    QCOMPARE(p.formulaires.termine(), termine);
    // Ctrl+Q shuts down as the close box does: the notice closed, the record saved.
    if (termine || armee == 0)
        QVERIFY(!p.formulaires.alarmeChargee());
    // Left are the rows where the key does nothing (Escape and the letter without a notice,
    // Ctrl+Return with one): the file must be the same byte for byte. Closing saves the record and
    // acknowledging changes the settings, so those rows are left out.
    if (!termine && !panneau && armee == 1)
        QCOMPARE(Bac::lireConfig(), avant);
}

void TestAccessibilite::tabVersLAvis()
{
    Bac bac;
    Programme p;
    FormHorloge &horloge = p.horloge();
    horloge.activateWindow();
    QTRY_VERIFY(horloge.isActiveWindow());
    // Without a notice, Tab stays on the face.
    QTest::keyClick(horloge.Label1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), horloge.Label1);

    FormAlarme &avis = p.sonner();
    QTRY_VERIFY(avis.isVisible());
    // The notice shows without the focus.
    QTRY_COMPARE(QApplication::focusWidget(), horloge.Label1);
    QTest::keyClick(horloge.Label1, Qt::Key_Tab);
    // The focus passes to another window here, which can take a while, hence QTRY_COMPARE; the
    // first Tab stayed within the clock and could be compared at once.
    QTRY_COMPARE(QApplication::focusWidget(), avis.Command1);
    // Reaching the OK button does not press it: the alarm is still armed.
    QCOMPARE(int(p.etat.Config.AlarmeActive1), 1);
}

void TestAccessibilite::liensAuClavier()
{
    Bac bac;
    Programme p;
    FormOption &panneau = p.ouvrirPanneau();
    panneau.activateWindow();
    QTRY_VERIFY(panneau.isActiveWindow());
    panneau.SSTab1->tabBar()->setFocus(Qt::TabFocusReason);
    const QString mail = QStringLiteral("mailto:") + QStringLiteral(ORVO_ADRESSE_CONTACT) +
                         QStringLiteral("?Subject=Horloge");

    // From the row of tabs, Tab reaches the site link, then the mail link, then OK.
    auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    tab();
    QCOMPARE(QApplication::focusWidget(), panneau.FrameSite);
    QTest::keyClick(panneau.FrameSite, Qt::Key_Return);
    QCOMPARE(p.liens, QStringList(QStringLiteral(ORVO_ADRESSE_SITE)));
    tab();
    QCOMPARE(QApplication::focusWidget(), panneau.frameMail);
    // Return was tried on the first link, Space on this one. liens keeps growing, so the next
    // comparison expects both links, in order.
    QTest::keyClick(panneau.frameMail, Qt::Key_Space);
    QCOMPARE(p.liens, QStringList({QStringLiteral(ORVO_ADRESSE_SITE), mail}));
    tab();
    QCOMPARE(QApplication::focusWidget(), panneau.CommandOK);
    // A letter on a link does nothing; Escape there still presses OK.
    QTest::keyClick(panneau.frameMail, Qt::Key_M);
    // keyClick() sends the key to the widget it is given, so the link gets it although the focus
    // is on OK. Still two links: the letter opened none.
    QCOMPARE(p.liens.size(), 2);
    QTest::keyClick(panneau.frameMail, Qt::Key_Escape);
    // Unloaded, not just hidden: panneau must not be used after the Escape.
    QVERIFY(!p.formulaires.optionChargee());
}

void TestAccessibilite::texteChoisiApresUnPas_data()
{
    QTest::addColumn<int>("touche");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("texte");

    // From 07, Up gives 08, selected; typing 12 replaces it. Were the text not selected, the
    // digits would meet those of 08 instead.
    QTest::newRow("Up then 12 typed") << int(Qt::Key_Up) << "12"
                                      << "12";
    QTest::newRow("Down then 5 typed") << int(Qt::Key_Down) << "5"
                                       << "5";
    QTest::newRow("Page Up then 09 typed") << int(Qt::Key_PageUp) << "09"
                                           << "09";
}

void TestAccessibilite::texteChoisiApresUnPas()
{
    QFETCH(int, touche);
    QFETCH(QString, saisie);
    QFETCH(QString, texte);

    Bac bac;
    Programme p;
    FormOption &panneau = p.ouvrirPanneau();
    // ouvrirPanneau() leaves the about tab in front; the hour box is on the first tab and can take
    // the focus only once that one shows.
    panneau.SSTab1->setCurrentIndex(0);
    ZoneTexte *heure = panneau.TexteHeure;
    heure->setFocus();
    QTest::keyClick(heure, Qt::Key(touche));
    // As in a spin box, the stepped text is selected: what is typed next replaces it.
    QCOMPARE(heure->selectedText(), heure->text());
    // keyClicks() sends one key per character: the first replaces the selection, the next is added
    // after it, so "12" comes out as 12.
    QTest::keyClicks(heure, saisie);
    QCOMPARE(heure->text(), texte);
}

QTEST_MAIN(TestAccessibilite)
#include "test_accessibilite.moc"
