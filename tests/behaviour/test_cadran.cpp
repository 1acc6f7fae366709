// SPDX-License-Identifier: MIT
// The face draws its characters from pictures rendered once and repaints only those that
// change: its pixels must stay those of a plain label with the same text, font and colours.
#include "Fixture.h"

#include "app/Formulaires.h"
#include "clock/Cadran.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "panel/FormOption.h"

#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <type_traits>

// The face is no QLabel: nothing can set its text past its partial repaint through a QLabel *.
static_assert(!std::is_convertible_v<Cadran *, QLabel *>);

namespace {
/// The program started in the sandbox, its face at a font size, in a colour scheme.
struct Lancement
{
    Lancement(int schema, int points)
    {
        Bac::ecrireConfig(QByteArray::number(schema) + ',' + QByteArray::number(points) +
                          ",,0,1,\"00\",\"00\",0,0,0\r\n");
        formulaires.demarrer();
    }
    FormHorloge &horloge() { return formulaires.horloge(); }
    Cadran &cadran() { return *formulaires.horloge().Label1; }

    Bac bac;
    ModuleDeclar etat;
    Formulaires formulaires{etat};
};

/// What a plain label beside the face shows with the face's text, font, colours and size.
QImage commeUnLibelle(const Cadran &cadran)
{
    // A window of its own: a child of the clock's window would make it repaint when it goes.
    QLabel libelle;
    libelle.setAttribute(Qt::WA_DontShowOnScreen);
    libelle.setFont(cadran.font());
    libelle.setPalette(cadran.palette());
    libelle.setAutoFillBackground(cadran.autoFillBackground());
    libelle.setText(cadran.text());
    libelle.resize(cadran.size());
    return libelle.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage rendu(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// The face's pixels as the window system holds them, after the paints asked for so far.
QImage aLEcran(Cadran &cadran)
{
    QWidget *fenetre = cadran.window();
    const qreal e = cadran.devicePixelRatioF();
    QImage ecran = fenetre->screen()->grabWindow(fenetre->winId()).toImage();
    ecran = ecran.copy(QRectF(QPointF(cadran.pos()) * e, QSizeF(cadran.size()) * e).toRect());
    ecran.setDevicePixelRatio(e);
    return ecran.convertToFormat(QImage::Format_RGB32);
}

/// Where the face has painted itself since the last call.
class Peintures : public QObject
{
public:
    explicit Peintures(QWidget *w)
    {
        w->installEventFilter(this);
        // The label that draws the face is a child of it, over its whole contents.
        for (QWidget *enfant : w->findChildren<QWidget *>())
            enfant->installEventFilter(this);
    }
    const QRegion &region() const { return region_; }
    QRegion prendre() { return std::exchange(region_, QRegion()); }

protected:
    bool eventFilter(QObject *, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            region_ += static_cast<QPaintEvent *>(evenement)->region();
        return false;
    }

private:
    QRegion region_;
};

/// The pixel column where the character at a place of the text begins.
int gaucheDe(const QWidget &cadran, const QString &texte, int place)
{
    return qFloor(QFontMetricsF(cadran.font()).horizontalAdvance(texte.left(place)));
}

/// Settings that move or size a label's text, most of them without a change event.
enum class Reglage { Marge, Retrait, Cadre, MargesDuContenu, PolicePlusGrande };

template <typename Libelle> void regler(Libelle &libelle, Reglage reglage)
{
    switch (reglage) {
    case Reglage::Marge:
        libelle.setMargin(7);
        break;
    case Reglage::Retrait:
        libelle.setIndent(11);
        break;
    case Reglage::Cadre:
        libelle.setFrameStyle(QFrame::Box | QFrame::Plain);
        libelle.setLineWidth(3);
        break;
    case Reglage::MargesDuContenu:
        libelle.setContentsMargins(5, 4, 3, 2);
        break;
    case Reglage::PolicePlusGrande: {
        QFont police = libelle.font();
        police.setPointSize(police.pointSize() + 1);
        libelle.setFont(police);
        break;
    }
    }
}

/// One row for each of the label's own settings, the ones that leave its font as it is.
void lignesDesReglagesDuLibelle()
{
    QTest::addColumn<Reglage>("reglage");
    QTest::newRow("a margin") << Reglage::Marge;
    QTest::newRow("an indent") << Reglage::Retrait;
    QTest::newRow("a frame") << Reglage::Cadre;
    QTest::newRow("contents margins") << Reglage::MargesDuContenu;
}

QString chiffreDifferent(const QString &texte, int position)
{
    QString autre = texte;
    autre[position] = QChar(u'0' + (texte.at(position).digitValue() + 1) % 10);
    return autre;
}
} // namespace

class TestCadran : public QObject
{
    Q_OBJECT

private slots:
    void echelle();
    void memesPixelsQuUnLibelle_data();
    void memesPixelsQuUnLibelle();
    void apresUnTexteDeMemeLongueur_data();
    void apresUnTexteDeMemeLongueur();
    void chiffresQuiCrenent();
    void seulsLesCaracteresChangesSontRepeints_data();
    void seulsLesCaracteresChangesSontRepeints();
    void imagesRefaitesAuChangementDeSchemaOuDeTaille();
    void preparationDeLaSecondeSuivante_data();
    void preparationDeLaSecondeSuivante();
    void preparationOublieeAuChangementDeReglage_data();
    void preparationOublieeAuChangementDeReglage();
    void tailleSuitLeTexte_data();
    void tailleSuitLeTexte();
    void tailleSuitLesReglagesDuLibelle_data();
    void tailleSuitLesReglagesDuLibelle();
};

void TestCadran::echelle()
{
    // The suite also runs with every window at twice the scale: check that it did.
    Lancement l(0, 48);
    const qreal attendue = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                               ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                               : 1.0;
    QCOMPARE(l.cadran().devicePixelRatioF(), attendue);
}

void TestCadran::memesPixelsQuUnLibelle_data()
{
    QTest::addColumn<int>("schema");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("texte");
    const QString textes[] = {QStringLiteral("01:23:45"), QStringLiteral("67:89:00"),
                              QStringLiteral("12 34")};
    for (int schema = 0; schema < 4; ++schema) {
        for (const QString &texte : textes)
            QTest::addRow("scheme %d, 48 pt, \"%s\"", schema, qPrintable(texte))
                << schema << 48 << texte;
    }
    QTest::newRow("smallest face") << 0 << 8 << QStringLiteral("01:23:45");
    QTest::newRow("odd size") << 2 << 61 << QStringLiteral("67:89:01");
    QTest::newRow("large face, drawn from outlines") << 3 << 200 << QStringLiteral("01:23:45");
    QTest::newRow("largest face") << 1 << 300 << QStringLiteral("67:89");
    // Texts the face cannot draw character by character: drawn whole, the same pixels.
    QTest::newRow("a pair that kerns") << 0 << 48 << QStringLiteral("AV 07:05");
    QTest::newRow("a character from another font") << 0 << 48 << QStringLiteral("07\u223605");
    QTest::newRow("a twelve-hour time") << 2 << 48 << QStringLiteral("7:05:42 PM");
    // Read as an automatic-format label reads it: markup as markup, the rest as plain text.
    QTest::newRow("markup") << 0 << 48 << QStringLiteral("<b>07</b>:05");
    QTest::newRow("an escaped bracket") << 0 << 48 << QStringLiteral("&lt;07:05");
    QTest::newRow("an ampersand, no markup") << 0 << 48 << QStringLiteral("07 & 05");
}

void TestCadran::memesPixelsQuUnLibelle()
{
    QFETCH(int, schema);
    QFETCH(int, points);
    QFETCH(QString, texte);

    Lancement l(schema, points);
    Cadran &cadran = l.cadran();
    cadran.setText(texte);
    cadran.adjustSize();

    QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
    // Drawn again from the pictures kept, still the same.
    cadran.setText(QStringLiteral("00:00:00"));
    cadran.setText(texte);
    QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
}

void TestCadran::apresUnTexteDeMemeLongueur_data()
{
    // Texts of one length shown one after the other, each character of the advance of the one it
    // replaces: a text's cells are those of the text before only where nothing kerns, and the
    // face takes each text's own size and pixels.
    QTest::addColumn<QStringList>("textes");
    QTest::addColumn<QList<bool>>("crenages"); // whether each text has a pair that kerns
    QTest::newRow("digits that do not kern")
        << QStringList{QStringLiteral("07:05:42"), QStringLiteral("07:05:43"),
                       QStringLiteral("07:05:52")}
        << QList<bool>{false, false, false};
    QTest::newRow("a letter that kerns with the next")
        << QStringList{QStringLiteral("07:05:0T"), QStringLiteral("07:05:LT"),
                       QStringLiteral("07:05:L0")}
        << QList<bool>{false, true, false};
    QTest::newRow("a letter that kerns with the one before")
        << QStringList{QStringLiteral("07:05:T0"), QStringLiteral("07:05:Ta"),
                       QStringLiteral("07:05:0a")}
        << QList<bool>{false, true, false};
}

void TestCadran::apresUnTexteDeMemeLongueur()
{
    QFETCH(QStringList, textes);
    QFETCH(QList<bool>, crenages);

    Lancement l(0, 48);
    Cadran &cadran = l.cadran();
    const QFontMetricsF mesure(cadran.font());
    const auto creneQuelquePart = [&mesure](const QString &texte) {
        qreal somme = 0;
        for (const QChar c : texte)
            somme += mesure.horizontalAdvance(c);
        return mesure.horizontalAdvance(texte) != somme;
    };
    for (qsizetype t = 0; t < textes.size(); ++t) {
        QCOMPARE(creneQuelquePart(textes.at(t)), crenages.at(t));
        cadran.setText(textes.at(t));
        cadran.ajusterTaille();
        QLabel libelle;
        libelle.setFont(cadran.font());
        libelle.setText(textes.at(t));
        QCOMPARE(cadran.size(), libelle.sizeHint());
        QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
    }
}

void TestCadran::chiffresQuiCrenent()
{
    // In a font whose digits kern with each other, a digit that changes beside another can move
    // it: the face then draws the text as the label does, not the changed digit's cell alone,
    // even where each digit has been drawn at its place before.
    Lancement l(0, 48);
    Cadran &cadran = l.cadran();
    QVERIFY(QTest::qWaitForWindowExposed(&l.horloge()));
    if (cadran.devicePixelRatioF() != 1)
        QSKIP("the offscreen platform's window grab does not follow a scale factor");
    cadran.setFont(QFont(QStringLiteral("Liberation Serif"), 48));
    const QFontMetricsF mesure(cadran.font());
    const auto crenent = [&mesure](QChar a, QChar b) {
        return mesure.horizontalAdvance(QString(a) + b) !=
               mesure.horizontalAdvance(a) + mesure.horizontalAdvance(b);
    };
    // x and y kern; w before y and x before z do not.
    QChar x, y, w, z;
    for (char16_t i = u'0'; i <= u'9' && x.isNull(); ++i) {
        for (char16_t j = u'0'; j <= u'9' && x.isNull(); ++j) {
            if (!crenent(i, j))
                continue;
            for (char16_t k = u'0'; k <= u'9'; ++k) {
                if (w.isNull() && !crenent(k, j))
                    w = k;
                if (z.isNull() && !crenent(i, k))
                    z = k;
            }
            if (!w.isNull() && !z.isNull()) {
                x = i;
                y = j;
            } else {
                w = z = QChar();
            }
        }
    }
    if (x.isNull())
        QSKIP("no font here whose digits kern");
    // The first text fits the face to the font; the next two draw, each in place of the one
    // before, x where the last one goes and y beside it; the last one brings them together.
    const QString debut = QStringLiteral("07:05:");
    for (const QString &texte : {debut + z + z, debut + x + z, debut + w + y, debut + x + y}) {
        cadran.setText(texte);
        cadran.ajusterTaille();
        QTRY_COMPARE(aLEcran(cadran), commeUnLibelle(cadran));
    }
}

void TestCadran::seulsLesCaracteresChangesSontRepeints_data()
{
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("apres");
    QTest::addColumn<int>("changes"); // characters that change
    QTest::newRow("next second") << QStringLiteral("07:05:42") << QStringLiteral("07:05:43") << 1;
    QTest::newRow("next minute") << QStringLiteral("07:05:59") << QStringLiteral("07:06:00") << 3;
    QTest::newRow("next day") << QStringLiteral("23:59:59") << QStringLiteral("00:00:00") << 6;
    QTest::newRow("separator blinks") << QStringLiteral("07 05") << QStringLiteral("07:05") << 1;
    QTest::newRow("seconds shown") << QStringLiteral("07:05") << QStringLiteral("07:05:42") << 8;
}

void TestCadran::seulsLesCaracteresChangesSontRepeints()
{
    QFETCH(QString, avant);
    QFETCH(QString, apres);
    QFETCH(int, changes);

    Lancement l(0, 48);
    Cadran &cadran = l.cadran();
    QVERIFY(QTest::qWaitForWindowExposed(&l.horloge()));
    if (cadran.devicePixelRatioF() != 1)
        QSKIP("the offscreen platform's window grab does not follow a scale factor");
    // Every character drawn once at every place, as the first minutes of a run draw them: what
    // follows draws from pictures only, and the paints seen are the screen's.
    for (const QString &modele : {QStringLiteral("dd:dd:dd"), QStringLiteral("dd dd")}) {
        for (char c = '9'; c >= '0'; --c) {
            cadran.setText(QString(modele).replace(u'd', QChar::fromLatin1(c)));
            cadran.adjustSize();
            QTRY_COMPARE(aLEcran(cadran), commeUnLibelle(cadran));
        }
    }
    cadran.setText(avant);
    cadran.adjustSize();
    QTRY_COMPARE(aLEcran(cadran), commeUnLibelle(cadran));
    const int rendus = cadran.rendus();
    Peintures peintures(&cadran);

    cadran.setText(apres);
    cadran.adjustSize();
    QTRY_VERIFY(!peintures.region().isEmpty());
    const QRegion peinte = peintures.prendre();
    QCOMPARE(aLEcran(cadran), commeUnLibelle(cadran));
    if (changes < 8) {
        // Nothing left of the first changed character is painted.
        int premier = 0;
        while (avant.at(premier) == apres.at(premier))
            ++premier;
        QVERIFY2(
            peinte.boundingRect().left() >= gaucheDe(cadran, apres, premier),
            qPrintable(QStringLiteral("painted from x = %1").arg(peinte.boundingRect().left())));
    }

    // The same text again paints nothing; one more change paints that character's cell only.
    cadran.setText(apres);
    QTest::qWait(20);
    QVERIFY(peintures.prendre().isEmpty());
    if (changes == 8)
        return;
    const int derniere = int(apres.size()) - 1;
    cadran.setText(chiffreDifferent(apres, derniere));
    QTRY_VERIFY(!peintures.region().isEmpty());
    const QRect derniereCellule = peintures.prendre().boundingRect();
    QVERIFY2(derniereCellule.left() >= gaucheDe(cadran, apres, derniere),
             qPrintable(QStringLiteral("painted from x = %1").arg(derniereCellule.left())));
    QCOMPARE(aLEcran(cadran), commeUnLibelle(cadran));
    QCOMPARE(cadran.rendus(), rendus);
}

void TestCadran::imagesRefaitesAuChangementDeSchemaOuDeTaille()
{
    Lancement l(0, 48);
    Cadran &cadran = l.cadran();
    // Every digit at every place, as a day of the clock shows them (the face starts at 00:00:00).
    for (char c = '9'; c >= '0'; --c) {
        const QString chiffre(QChar::fromLatin1(c));
        cadran.setText(QString(chiffre + chiffre + u':').repeated(3).chopped(1));
        cadran.adjustSize();
        QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
    }
    const int rendus = cadran.rendus();
    // Every character has its picture at its place: the next times draw no new one.
    for (const QString &texte : {QStringLiteral("10:32:54"), QStringLiteral("98:76:01")}) {
        cadran.setText(texte);
        QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
    }
    QCOMPARE(cadran.rendus(), rendus);

    // Whichever way the scheme's colours reach the face, its pictures follow them.
    for (int schema : {3, 1, 2, 0}) {
        l.formulaires.option().Option_couleur(schema);
        QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
    }
    QPalette p = cadran.palette();
    p.setColor(QPalette::WindowText, QColor(12, 34, 56));
    cadran.setPalette(p);
    QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
    cadran.setText(QStringLiteral("10:32:54"));
    QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
    QVERIFY(cadran.rendus() > rendus);

    QFont police = cadran.font();
    police.setPointSize(49);
    cadran.setFont(police);
    cadran.adjustSize();
    QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
}

void TestCadran::preparationDeLaSecondeSuivante_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("48 pt") << 48;
    QTest::newRow("200 pt, drawn from outlines") << 200;
}

void TestCadran::preparationDeLaSecondeSuivante()
{
    // The next second's pictures are cut ahead without changing what the face shows; showing
    // it then cuts nothing.
    QFETCH(int, points);
    Lancement l(2, points);
    Cadran &cadran = l.cadran();
    QVERIFY(QTest::qWaitForWindowExposed(&l.horloge()));
    cadran.setText(QStringLiteral("07:05:42"));
    cadran.ajusterTaille();
    const int rendus = cadran.rendus();

    cadran.preparerTexte(QStringLiteral("07:05:43"));
    QCOMPARE(cadran.text(), QStringLiteral("07:05:42"));
    QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
    QCOMPARE(cadran.rendus(), rendus + 1);
    cadran.preparerTexte(QStringLiteral("07:05:43"));
    QCOMPARE(cadran.rendus(), rendus + 1);

    cadran.setText(QStringLiteral("07:05:43"));
    QCOMPARE(rendu(cadran), commeUnLibelle(cadran));
    QCOMPARE(cadran.rendus(), rendus + 1);
}

void TestCadran::preparationOublieeAuChangementDeReglage_data()
{
    lignesDesReglagesDuLibelle();
    QTest::newRow("a larger font") << Reglage::PolicePlusGrande;
}

void TestCadran::preparationOublieeAuChangementDeReglage()
{
    // The next second is prepared, its digits already drawn in place in the seconds before, then
    // a setting moves the text before that second shows: the cells the preparation and those
    // seconds found are no longer the text's. What the screen shows after that second's partial
    // repaint is the face drawn whole.
    QFETCH(Reglage, reglage);
    Lancement l(0, 48);
    Cadran &cadran = l.cadran();
    // Room in the window for the face the setting makes larger (a size the user gives steps no
    // font while the window is not being refitted).
    l.etat.AjusterFenetre = false;
    l.horloge().resize(l.horloge().size() + QSize(40, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&l.horloge()));
    if (cadran.devicePixelRatioF() != 1)
        QSKIP("the offscreen platform's window grab does not follow a scale factor");
    for (const QString &texte :
         {QStringLiteral("07:05:42"), QStringLiteral("07:05:43"), QStringLiteral("07:05:42")}) {
        cadran.setText(texte);
        cadran.ajusterTaille();
        QTRY_COMPARE(aLEcran(cadran), commeUnLibelle(cadran));
    }
    cadran.preparerTexte(QStringLiteral("07:05:43"));

    regler(cadran, reglage);
    cadran.ajusterTaille();
    // The repaint the setting asked for is over before the next second shows.
    QTRY_COMPARE(aLEcran(cadran), rendu(cadran));
    cadran.setText(QStringLiteral("07:05:43"));
    cadran.ajusterTaille();
    QTRY_COMPARE(aLEcran(cadran), rendu(cadran));
}

void TestCadran::tailleSuitLeTexte_data()
{
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("apres");
    QTest::addColumn<int>("points"); // the font's size for the second text
    QTest::newRow("digits of one advance")
        << QStringLiteral("07:05:42") << QStringLiteral("18:59:59") << 48;
    QTest::newRow("letters of other advances")
        << QStringLiteral("iiii") << QStringLiteral("mmmm") << 48;
    QTest::newRow("seconds shown") << QStringLiteral("07:05") << QStringLiteral("07:05:42") << 48;
    QTest::newRow("seconds hidden") << QStringLiteral("07:05:42") << QStringLiteral("07 05") << 48;
    QTest::newRow("a twelve-hour time")
        << QStringLiteral("7:05:42 PM") << QStringLiteral("7:05:42 AM") << 48;
    QTest::newRow("a character from another font")
        << QStringLiteral("07:05") << QStringLiteral("07\u223605") << 48;
    QTest::newRow("same text, larger font")
        << QStringLiteral("07:05") << QStringLiteral("07:05") << 49;
}

void TestCadran::tailleSuitLeTexte()
{
    // However the text or the font changes, the face fitted to it has the plain label's size.
    QFETCH(QString, avant);
    QFETCH(QString, apres);
    QFETCH(int, points);

    Lancement l(0, 48);
    Cadran &cadran = l.cadran();
    cadran.setText(avant);
    cadran.ajusterTaille();
    cadran.setText(apres);
    QFont police = cadran.font();
    police.setPointSize(points);
    cadran.setFont(police);
    cadran.ajusterTaille();

    QLabel libelle;
    libelle.setFont(cadran.font());
    libelle.setText(apres);
    QCOMPARE(cadran.size(), libelle.sizeHint());
}

void TestCadran::tailleSuitLesReglagesDuLibelle_data()
{
    lignesDesReglagesDuLibelle();
}

void TestCadran::tailleSuitLesReglagesDuLibelle()
{
    // The same text fitted at every tick, then a setting of the label changes: the next fit
    // gives the plain label's size with that setting.
    QFETCH(Reglage, reglage);

    Lancement l(0, 48);
    Cadran &cadran = l.cadran();
    cadran.setText(QStringLiteral("07:05"));
    cadran.ajusterTaille();
    cadran.ajusterTaille();
    regler(cadran, reglage);
    cadran.setText(QStringLiteral("07:05"));
    cadran.ajusterTaille();

    QLabel libelle;
    libelle.setFont(cadran.font());
    regler(libelle, reglage);
    libelle.setText(QStringLiteral("07:05"));
    QCOMPARE(cadran.size(), libelle.sizeHint());
}

QTEST_MAIN(TestCadran)
#include "test_cadran.moc"
