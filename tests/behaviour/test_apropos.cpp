// SPDX-License-Identifier: MIT
// Mouse events go through the window, as the window system delivers them.
#define QTEST_QPA_MOUSE_HANDLING
#include "Fixture.h"

#include "app/Formulaires.h"
#include "clock/Cadran.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "panel/FormOption.h"
#include "platform/Liens.h"
#include "toolkit/Cadre.h"
#include "toolkit/Etiquette.h"
#include "toolkit/Onglets.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {
// Adjacent literals are joined at compile time, so ORVO_ADRESSE_CONTACT has to be a string literal
// macro, not a variable. The click tests compare the whole string, subject included.
const QString Courrier = QStringLiteral("mailto:" ORVO_ADRESSE_CONTACT "?Subject=Horloge");
const QString Site = QStringLiteral(ORVO_ADRESSE_SITE);

/// The panel shown on its about tab, every link request recorded instead of opened.
struct APropos
{
    // The order matters: the clock has to be started before its Label1 can be clicked, and that
    // click is what opens the panel whose third tab (index 2) is then selected. The recorder is in
    // place before the first click.
    APropos()
    {
        formulaires.demarrer();
        Liens::intercepter([this](const QString &cible) { demandes << cible; });
        QTest::mouseClick(formulaires.horloge().Label1, Qt::LeftButton);
        panneau().SSTab1->setCurrentIndex(2);
    }
    // The recorder captures this. Replacing it with an empty function here, before the members are
    // destroyed, keeps a later request from appending to a list that no longer exists.
    ~APropos() { Liens::intercepter({}); }
    FormOption &panneau() { return formulaires.option(); }

    /// Where a named place of the tab is: a widget and a point in it.
    std::pair<QWidget *, QPoint> lieu(const QString &nom)
    {
        FormOption &p = panneau();
        if (nom == "mail label")
            return {p.LabelMail, {5, 5}};
        if (nom == "envelope")
            return {p.ImageMail, {10, 10}};
        if (nom == "bare mail area") // to the right of the mail label's text
            return {p.frameMail, {p.frameMail->width() - 3, p.frameMail->height() / 2}};
        if (nom == "site label")
            return {p.LabelSite, {5, 5}};
        if (nom == "banner")
            return {p.ImageSite, {20, 10}};
        if (nom == "bare site area") // beside the banner, above the label
            return {p.FrameSite, {p.FrameSite->width() - 2, 5}};
        // The point is given in the parent's coordinates; the integer division puts it at y = 220.
        if (nom == "tab control") // the bare area of the tab, below the mail link
            return {p.frameMail->parentWidget(), {20, 3300 / 15}};
        if (nom == "tabs")
            return {p.SSTab1->tabBar(), p.SSTab1->tabBar()->tabRect(0).center()};
        if (nom == "title") // a control of the tab with no action of its own
            return {p.Label3, {5, 5}};
        // A null widget marks an unknown name. survol checks for it before moving the mouse, so a
        // misspelt row fails with the name as its message.
        return {nullptr, {}};
    }

    // Members are built in this order: formulaires is constructed from etat and so must follow it.
    // bac comes later still, but it exists before the constructor's body calls demarrer.
    ModuleDeclar etat;
    Formulaires formulaires{etat};
    Bac bac;
    QStringList demandes;
};
} // namespace

// Qt Test runs the private slots in the order declared and feeds each test from the slot of the
// same name ending in _data. Each test builds its own APropos, so neither underlines nor recorded
// requests pass from one row to the next.
class TestAPropos : public QObject
{
    Q_OBJECT
private slots:
    void survol_data();
    void survol();
    void survolSurUnAutreOnglet();
    void clic_data();
    void clic();
    void rechargementSansSoulignement();
    void pointeurDesLiens();
    void imagesALaDensiteDeLEcran_data();
    void imagesALaDensiteDeLEcran();
    void panneauxSuccessifsPartagentLIcone();
};

// mail and site are the underlines expected after the last step of chemin, not after each step, so
// a row also shows what the earlier steps left behind.
void TestAPropos::survol_data()
{
    QTest::addColumn<QStringList>("chemin");
    QTest::addColumn<bool>("mail");
    QTest::addColumn<bool>("site");
    QTest::newRow("over the mail label") << QStringList{"mail label"} << true << false;
    QTest::newRow("over the envelope") << QStringList{"envelope"} << true << false;
    QTest::newRow("over the bare mail area") << QStringList{"bare mail area"} << true << false;
    QTest::newRow("over the disabled banner") << QStringList{"banner"} << false << true;
    QTest::newRow("over the bare site area") << QStringList{"bare site area"} << false << true;
    QTest::newRow("from a link onto the tab control")
        << QStringList{"mail label", "tab control"} << false << false;
    QTest::newRow("from a link onto the tabs")
        << QStringList{"site label", "tabs"} << false << false;
    // Going straight across touches nothing that clears an underline, so the site label keeps its
    // own while the mail label gains one.
    QTest::newRow("from one link straight into the other")
        << QStringList{"site label", "mail label"} << true << true;
    QTest::newRow("from a link onto a control without action")
        << QStringList{"mail label", "title"} << true << false;
    // The first two steps underline both links, the tab control clears both, and the envelope then
    // brings back the mail underline alone.
    QTest::newRow("both cleared, then one again")
        << QStringList{"site label", "mail label", "tab control", "envelope"} << true << false;
}

void TestAPropos::survol()
{
    QFETCH(QStringList, chemin);
    QFETCH(bool, mail);
    QFETCH(bool, site);
    APropos a;
    QVERIFY(!a.panneau().LabelMail->font().underline());
    QVERIFY(!a.panneau().LabelSite->font().underline());
    // as_const keeps the range loop from detaching the shared list. Each move jumps directly to
    // its point, so only the places named in the row see the mouse.
    for (const QString &etape : std::as_const(chemin)) {
        const auto [controle, point] = a.lieu(etape);
        QVERIFY2(controle, qPrintable(etape));
        QTest::mouseMove(controle, point);
    }
    QCOMPARE(a.panneau().LabelMail->font().underline(), mail);
    QCOMPARE(a.panneau().LabelSite->font().underline(), site);
}

// Both links are underlined first by going from one to the other. Unlike the "tabs" row of survol,
// where the about tab is current, crossing the tab bar with another tab current must leave both
// underlines alone.
void TestAPropos::survolSurUnAutreOnglet()
{
    APropos a;
    QTest::mouseMove(a.panneau().LabelMail, {5, 5});
    QTest::mouseMove(a.panneau().LabelSite, {5, 5});
    for (const int onglet : {0, 1}) {
        a.panneau().SSTab1->setCurrentIndex(onglet);
        QTest::mouseMove(a.panneau().SSTab1->tabBar(),
                         a.panneau().SSTab1->tabBar()->tabRect(onglet).center());
        QTest::mouseMove(a.panneau().FrameAlarme1->parentWidget(), {10, 3300 / 15});
    }
    QVERIFY(a.panneau().LabelMail->font().underline());
    QVERIFY(a.panneau().LabelSite->font().underline());
}

void TestAPropos::clic_data()
{
    QTest::addColumn<QString>("lieu");
    QTest::addColumn<QString>("cible");
    QTest::newRow("mail label") << "mail label" << Courrier;
    QTest::newRow("envelope") << "envelope" << Courrier;
    QTest::newRow("bare mail area") << "bare mail area" << Courrier;
    QTest::newRow("site label") << "site label" << Site;
    QTest::newRow("disabled banner") << "banner" << Site;
    QTest::newRow("bare site area") << "bare site area" << Site;
}

void TestAPropos::clic()
{
    QFETCH(QString, lieu);
    QFETCH(QString, cible);
    APropos a;
    const auto [controle, point] = a.lieu(lieu);
    QTest::mouseClick(controle, Qt::LeftButton, {}, point);
    // The whole list is compared, so a click that produced two requests would fail just as one
    // that produced none.
    QCOMPARE(a.demandes, QStringList{cible});
    // Nothing holds a second request back.
    QTest::mouseClick(controle, Qt::LeftButton, {}, point);
    // The extra parentheses are needed: the comma between the braces would otherwise split the
    // macro's argument.
    QCOMPARE(a.demandes, (QStringList{cible, cible}));
}

void TestAPropos::rechargementSansSoulignement()
{
    APropos a;
    QTest::mouseMove(a.panneau().LabelMail, {5, 5});
    QTest::mouseClick(a.panneau().CommandOK, Qt::LeftButton);
    // The panel is asked for again through panneau() after this click rather than kept in a
    // reference, because OK unloads it. The new one must start on tab 0, although the constructor
    // had left the earlier one on tab 2.
    QTest::mouseClick(a.formulaires.horloge().Label1, Qt::LeftButton);
    QCOMPARE(a.panneau().SSTab1->currentIndex(), 0);
    QVERIFY(!a.panneau().LabelMail->font().underline());
    QCOMPARE(a.panneau().LabelMail->text(), QStringLiteral(ORVO_TEXTE_MAIL));
    QCOMPARE(a.panneau().LabelSite->text(), QStringLiteral(ORVO_TEXTE_SITE));
}

void TestAPropos::pointeurDesLiens()
{
    APropos a;
    // The casts give both entries one type, without which the braced list could not be deduced for
    // the loop.
    for (const QWidget *zone : {static_cast<QWidget *>(a.panneau().frameMail),
                                static_cast<QWidget *>(a.panneau().LabelSite)}) {
        const QCursor pointeur = zone->cursor();
        QCOMPARE(pointeur.shape(), Qt::BitmapCursor);
        QCOMPARE(pointeur.pixmap().size(), QSize(32, 32));
        QCOMPARE(pointeur.hotSpot(), QPoint(5, 0)); // the fingertip
    }
}

void TestAPropos::imagesALaDensiteDeLEcran_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("simple");
    QTest::addColumn<QString>("dense"); // the picture drawn for twice the density
    // Size in device-independent pixels. The banner's 150 by 35 therefore calls for a file of 300
    // by 70 pixels at density 2.
    QTest::addColumn<QSize>("taille");
    QTest::newRow("icon") << "Image3"
                          << ":/horloge.png"
                          << ":/icones/horloge-orvo-64.png" << QSize(32, 32);
    QTest::newRow("banner") << "ImageSite"
                            << ":/banniere.png"
                            << ":/banniere@2x.png" << QSize(150, 35);
    QTest::newRow("envelope") << "ImageMail"
                              << ":/enveloppe32.png"
                              << ":/enveloppe32@2x.png" << QSize(32, 32);
}

void TestAPropos::imagesALaDensiteDeLEcran()
{
    // Run at every scale the suite sets (QT_SCALE_FACTOR): at twice the density a picture shows
    // the pixels of the file drawn for it, one for one, at its size in the design.
    QFETCH(QString, nom);
    QFETCH(QString, simple);
    QFETCH(QString, dense);
    QFETCH(QSize, taille);
    APropos a;
    const QMap<QString, QWidget *> images{{"Image3", a.panneau().Image3},
                                          {"ImageSite", a.panneau().ImageSite},
                                          {"ImageMail", a.panneau().ImageMail}};
    // value() gives null for a name not in the map, so a wrong row stops at the check below
    // instead of being dereferenced.
    QWidget *image = images.value(nom);
    QVERIFY(image);
    const qreal densite = image->devicePixelRatioF();
    // Only a density of exactly 2 selects the dense file; any other takes the simple one, whose
    // size then has to equal taille times the density.
    const QImage source(densite == 2 ? dense : simple);
    QCOMPARE(source.size(), taille * densite);
    // grab takes its rectangle in device-independent pixels but returns device pixels: the 32 by
    // 32 envelope comes back as 64 by 64 at density 2, which makes a pixel-by-pixel comparison
    // possible.
    const QImage vue = image->grab(QRect(QPoint(0, 0), taille)).toImage();
    QCOMPARE(vue.size(), source.size());
    // Converting to the grab's format puts both pictures through the same colour storage, so a
    // difference in format is not counted as a difference in pixels.
    const QImage attendue = source.convertToFormat(vue.format());
    // Where the picture is transparent the tab's background shows: compare opaque pixels only.
    int differents = 0;
    // Each comparison adds 0 or 1, so a failure reports how many opaque pixels differ instead of
    // stopping at the first.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            differents +=
                qAlpha(source.pixel(x, y)) == 255 && vue.pixel(x, y) != attendue.pixel(x, y);
    QCOMPARE(differents, 0);
}

void TestAPropos::panneauxSuccessifsPartagentLIcone()
{
    // The pixmap cache keys the sizes drawn from an icon by the icon: a panel with an icon of its
    // own would add them to the cache at every opening.
    APropos a;
    // Icons that share their data have equal cache keys, so equality here means the panel uses the
    // clock's icon, not a lookalike loaded separately.
    const qint64 horloge = a.formulaires.horloge().windowIcon().cacheKey();
    QCOMPARE(a.panneau().windowIcon().cacheKey(), horloge);
    QTest::mouseClick(a.panneau().CommandOK, Qt::LeftButton);
    // Without this check the second opening might only show the same panel again, and the last
    // comparison would prove nothing about a new one.
    QVERIFY(!a.formulaires.optionChargee());
    QTest::mouseClick(a.formulaires.horloge().Label1, Qt::LeftButton);
    QCOMPARE(a.panneau().windowIcon().cacheKey(), horloge);
}

// Supplies a main that creates the application object and runs the slots. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAPropos)
#include "test_apropos.moc"
