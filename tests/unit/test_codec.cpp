// SPDX-License-Identifier: MIT
#include "settings/CodecConfig.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

// Lets the data tables carry whole records: addColumn and QFETCH go through Qt's meta-types.
Q_DECLARE_METATYPE(ConfigHorloge)

char *toString(const ConfigHorloge &r)
{
    // Nine significant digits tell any two different single-precision values apart, so a failed
    // comparison never prints two unequal left edges alike. An unset edge prints as a word, which
    // no number can be mistaken for.
    const QByteArray gauche =
        r.PositionGauche ? QByteArray::number(*r.PositionGauche, 'g', 9) : QByteArray("unset");
    // Qt Test frees the returned text with delete[], hence a copy made by qstrdup, which allocates
    // with new[].
    return qstrdup(QStringLiteral("{%1, %2, %3, %4, %5, \"%6\", \"%7\", %8, %9, %10}")
                       .arg(r.CouleurChoisie)
                       .arg(r.TaillePolice)
                       .arg(QString::fromLatin1(gauche))
                       .arg(r.PositionHaut)
                       .arg(r.AfficheSecondes)
                       .arg(r.HeureAlarme1, r.MinuteAlarme1)
                       .arg(r.AlarmeActive1)
                       .arg(r.ClignotePoints)
                       .arg(r.DessusActif)
                       .toUtf8()
                       .constData());
}

namespace {
// Sets the two texts only; the other fields keep the record's defaults, which the "first run" rows
// spell out as zeros and an unset left edge.
ConfigHorloge premierLancement()
{
    ConfigHorloge r;
    r.HeureAlarme1 = QStringLiteral("00");
    r.MinuteAlarme1 = QStringLiteral("00");
    return r;
}

// AfficheSecondes and DessusActif are not set here: they stay at their default, the 0 of fields 5
// and 10 in LigneTypique.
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

// Typed by hand rather than made by the writer, so that reading and writing are each held to a
// fixed text. It must change together with typique(), and its order of fields is the one
// premiers() and typiqueAvecChamp() count in.
const QByteArray LigneTypique = "1,48,1200,600,0,\"07\",\"30\",1,1,0\r\n";

/// What the record holds before a read: every field differs from the typical record's, so a
/// test sees which fields the read replaced.
ConfigHorloge avant()
{
    ConfigHorloge r;
    r.CouleurChoisie = 3;
    r.TaillePolice = 20;
    r.PositionGauche = 7.5f;
    r.PositionHaut = -15;
    r.AfficheSecondes = 1;
    r.HeureAlarme1 = QStringLiteral("11");
    r.MinuteAlarme1 = QStringLiteral("22");
    r.AlarmeActive1 = 0;
    r.ClignotePoints = 0;
    r.DessusActif = 1;
    return r;
}

/// base with its first n fields (in file order) taken from source.
ConfigHorloge premiers(int n, const ConfigHorloge &source, ConfigHorloge base = avant())
{
    // The tests fall through one after the other, so n takes fields 1 to n: with 3, the colour,
    // the size and the left edge come from source while the top edge stays at base's -15. With 0
    // the base comes back untouched, which is what a read refused at its first field must leave.
    if (n >= 1)
        base.CouleurChoisie = source.CouleurChoisie;
    if (n >= 2)
        base.TaillePolice = source.TaillePolice;
    if (n >= 3)
        base.PositionGauche = source.PositionGauche;
    if (n >= 4)
        base.PositionHaut = source.PositionHaut;
    if (n >= 5)
        base.AfficheSecondes = source.AfficheSecondes;
    if (n >= 6)
        base.HeureAlarme1 = source.HeureAlarme1;
    if (n >= 7)
        base.MinuteAlarme1 = source.MinuteAlarme1;
    if (n >= 8)
        base.AlarmeActive1 = source.AlarmeActive1;
    if (n >= 9)
        base.ClignotePoints = source.ClignotePoints;
    if (n >= 10)
        base.DessusActif = source.DessusActif;
    return base;
}

/// The typical line with field n (1 to 10) replaced by valeur.
QByteArray typiqueAvecChamp(int n, const QByteArray &valeur)
{
    // The CR LF is cut off first so that it does not stick to field 10. Splitting on bare commas
    // is right only because no text of the typical line holds one.
    QList<QByteArray> champs = LigneTypique.chopped(2).split(',');
    champs[n - 1] = valeur;
    // The value goes in as it is, quotes and commas included: "1200,5" for field 3 makes a line of
    // eleven fields.
    return champs.join(',') + "\r\n";
}

/// Fields of a line, counting commas outside quotes.
int nombreDeChamps(const QByteArray &ligne)
{
    // Starts at 1 because fields outnumber the commas between them by one.
    int champs = 1;
    bool guillemets = false;
    for (const char c : ligne) {
        // Each quote switches between inside and outside, which suffices because the writer leaves
        // quotes out of the texts themselves. In 0,"1,",2 the second comma falls inside, so the
        // count is 3.
        if (c == '"')
            guillemets = !guillemets;
        else if (c == ',' && !guillemets)
            ++champs;
    }
    return champs;
}
} // namespace

// Qt Test runs each private slot as a test, and runs it once for each row of the slot of the same
// name ending in _data. The two names must therefore change together. Most tables give the bytes
// and the expected record; the last test draws its own records.
class TestCodec : public QObject
{
    Q_OBJECT
private slots:
    void ecriture_data();
    void ecriture();
    void reelCommeLaConversionGenerale_data();
    void reelCommeLaConversionGenerale();
    void ecritureAvecVirguleDecimale_data();
    void ecritureAvecVirguleDecimale();
    void lectureComplete_data();
    void lectureComplete();
    void lectureEchoueeGardeLesChampsLus_data();
    void lectureEchoueeGardeLesChampsLus();
    void lectureDuDebutSeulement_data();
    void lectureDuDebutSeulement();
    void allerRetour_data();
    void allerRetour();
    void allerRetourAuHasard();
};

void TestCodec::ecriture_data()
{
    QTest::addColumn<ConfigHorloge>("record");
    QTest::addColumn<int>("couleur");
    QTest::addColumn<QByteArray>("ligne");

    QTest::newRow("first run") << premierLancement() << 0
                               << QByteArray("0,0,,0,0,\"00\",\"00\",0,0,0\r\n");
    QTest::newRow("typical") << typique() << 1 << LigneTypique;

    // The record is built afresh from typique() before each variant, or one row's change would
    // leak into the next.
    ConfigHorloge r = typique();
    r.CouleurChoisie = 2;
    QTest::newRow("field 1 from the argument, not the record")
        << r << 3 << QByteArray("3,48,1200,600,0,\"07\",\"30\",1,1,0\r\n");

    r = typique();
    r.PositionGauche = -1200.5f;
    r.PositionHaut = -600;
    QTest::newRow("negative edges with a minus sign")
        << r << 1 << QByteArray("1,48,-1200.5,-600,0,\"07\",\"30\",1,1,0\r\n");

    r = typique();
    // The expected text is the shortest decimal that reads back to the same float, not the float's
    // exact and much longer expansion.
    r.PositionGauche = 0.0001f;
    QTest::newRow("small real without exponent")
        << r << 1 << QByteArray("1,48,0.0001,600,0,\"07\",\"30\",1,1,0\r\n");

    r = typique();
    // Single-precision values near 1e12 lie 65536 apart and the nearest one is 999999995904. The
    // fixed form writes that value in full rather than padding a short one with zeros.
    r.PositionGauche = 1e12f;
    QTest::newRow("large real without exponent")
        << r << 1 << QByteArray("1,48,999999995904,600,0,\"07\",\"30\",1,1,0\r\n");

    r = typique();
    // std::to_chars would give "-0" here, so this value belongs in this table and not among those
    // compared with the general conversion.
    r.PositionGauche = -0.0f;
    QTest::newRow("negative zero as 0")
        << r << 1 << QByteArray("1,48,0,600,0,\"07\",\"30\",1,1,0\r\n");

    r = typique();
    r.HeureAlarme1.clear();
    r.MinuteAlarme1.clear();
    QTest::newRow("empty texts as two quotes")
        << r << 1 << QByteArray("1,48,1200,600,0,\"\",\"\",1,1,0\r\n");

    r = typique();
    // A comma between quotes does not end a field, so it can stay and the line still has ten
    // fields.
    r.HeureAlarme1 = QStringLiteral("0,");
    QTest::newRow("comma in a text unchanged")
        << r << 1 << QByteArray("1,48,1200,600,0,\"0,\",\"30\",1,1,0\r\n");

    r = typique();
    // Quotes are dropped, not escaped: 0" comes out as 0, and a text of two quotes comes out
    // empty. That loss is why the round trips compare with texteEcrit() and not with the text
    // first given.
    r.HeureAlarme1 = QStringLiteral("0\"");
    r.MinuteAlarme1 = QStringLiteral("\"\"");
    QTest::newRow("double quote left out of a text")
        << r << 1 << QByteArray("1,48,1200,600,0,\"0\",\"\",1,1,0\r\n");

    r = typique();
    // A line end kept inside a text would cut the record in two, and the reader refuses a record
    // spread over two lines.
    r.HeureAlarme1 = QStringLiteral("0\r\n");
    r.MinuteAlarme1 = QStringLiteral("3\u20ac");
    QTest::newRow("line ends and non-Latin-1 left out")
        << r << 1 << QByteArray("1,48,1200,600,0,\"0\",\"3\",1,1,0\r\n");
}

void TestCodec::ecriture()
{
    QFETCH(ConfigHorloge, record);
    QFETCH(int, couleur);
    QFETCH(QByteArray, ligne);
    // The colour written comes from the argument, which may differ from the record's own; the copy
    // shows that writing did not store it in the record.
    const ConfigHorloge copie = record;
    QCOMPARE(CodecConfig::ecrire(record, qint16(couleur)), ligne);
    QCOMPARE(record, copie);
}

void TestCodec::reelCommeLaConversionGenerale_data()
{
    QTest::addColumn<float>("valeur");
    QTest::newRow("one") << 1.0f;
    QTest::newRow("minus one") << -1.0f;
    QTest::newRow("twips") << 1200.0f;
    QTest::newRow("negative twips") << -16305.0f;
    // This is 2^24 - 1. Up to 2^24 a float holds every whole number exactly, so converting through
    // an integer loses nothing; the rows around it check both sides of the switch.
    QTest::newRow("largest whole value written as an integer") << 16777215.0f;
    QTest::newRow("its negative") << -16777215.0f;
    QTest::newRow("2^24, the general conversion") << 16777216.0f;
    QTest::newRow("beyond 2^24") << 16777218.0f;
    QTest::newRow("large") << 1e12f;
    QTest::newRow("half") << 0.5f;
    // The neighbours of 1200 are about 0.00012 away. They must come out with their decimals, not
    // be taken for the whole value.
    QTest::newRow("just below a whole value") << std::nextafter(1200.0f, 0.0f);
    QTest::newRow("just above a whole value") << std::nextafter(1200.0f, 2000.0f);
}

void TestCodec::reelCommeLaConversionGenerale()
{
    // Whole values take a shorter road; the text is the shortest fixed form all the same.
    QFETCH(float, valeur);
    char tampon[64];
    // With no precision given, to_chars writes the fewest digits that read back to the same float,
    // and it ignores the locale.
    const auto [fin, erreur] =
        std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::fixed);
    QVERIFY(erreur == std::errc());
    // to_chars adds no terminating zero, so the length has to come from the end pointer.
    QCOMPARE(CodecConfig::reel(valeur), QByteArray(tampon, fin - tampon));
}

void TestCodec::ecritureAvecVirguleDecimale_data()
{
    QTest::addColumn<QString>("region");
    QTest::newRow("French") << QStringLiteral("fr_FR");
    QTest::newRow("German") << QStringLiteral("de_DE");
}

void TestCodec::ecritureAvecVirguleDecimale()
{
    QFETCH(QString, region);
    // A default-built QLocale is a copy of the current default, kept here to be put back.
    const QLocale ancienneRegion;
    // setlocale returns a pointer into storage that a later call may overwrite; the byte array
    // keeps its own copy.
    const QByteArray ancienC = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(region));
    // The C library's own locale as well, where the system has it.
    const bool localeC = std::setlocale(LC_ALL, (region + QStringLiteral(".UTF-8")).toLatin1()) ||
                         std::setlocale(LC_ALL, region.toLatin1());
    char essai[16];
    // Asks the C library itself for a number: setlocale accepting the name does not prove that the
    // decimal sign is now a comma.
    std::snprintf(essai, sizeof essai, "%.1f", 1.5);

    ConfigHorloge r = typique();
    r.PositionGauche = -1200.5f;
    const QByteArray ligne = CodecConfig::ecrire(r, 1);
    ConfigHorloge relu;
    const bool lu = CodecConfig::lire(ligne, relu);

    // Both locales are restored before the first check, because a failing QCOMPARE or QVERIFY
    // leaves the function at once and would hand the changed locale to the tests that follow.
    std::setlocale(LC_ALL, ancienC.constData());
    QLocale::setDefault(ancienneRegion);

    QCOMPARE(ligne, QByteArray("1,48,-1200.5,600,0,\"07\",\"30\",1,1,0\r\n"));
    // A decimal comma in the left edge would make eleven fields.
    QCOMPARE(nombreDeChamps(ligne), 10);
    QVERIFY(lu);
    QCOMPARE(relu, r);
    // Comes after the checks, so what Qt's own locale could spoil is still tested on a machine
    // without the C locale.
    if (!localeC || qstrcmp(essai, "1,5") != 0)
        QSKIP("no C library locale with a decimal comma here (install locales-all)");
}

void TestCodec::lectureComplete_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<ConfigHorloge>("attendu");

    QTest::newRow("first run record")
        << QByteArray("0,0,,0,0,\"00\",\"00\",0,0,0\r\n") << premierLancement();
    QTest::newRow("typical record") << LigneTypique << typique();
    QTest::newRow("last line without CR LF") << LigneTypique.chopped(2) << typique();
    QTest::newRow("LF-only line end") << LigneTypique.chopped(2) + '\n' << typique();
    // No record at all is a successful read that touches nothing, unlike a record cut short.
    QTest::newRow("empty file leaves the record") << QByteArray() << avant();
    QTest::newRow("blank lines around and between records")
        << "\r\n\r\n" + LigneTypique + "\r\n\n" + LigneTypique + "\r\n"
        << typique();

    // Built on the first-run record and not on the typical one: the second line's empty left edge
    // must unset the 1200 read from the first.
    ConfigHorloge dernier = premierLancement();
    dernier.CouleurChoisie = 2;
    dernier.TaillePolice = 60;
    QTest::newRow("UTF-8 byte-order mark before the record")
        << "\xEF\xBB\xBF" + LigneTypique << typique();
    QTest::newRow("byte-order mark alone leaves the record")
        << QByteArray("\xEF\xBB\xBF") << avant();
    // What an in-place rewrite leaves at each step, whenever it is stopped.
    QTest::newRow("old record lengthened with padding")
        << CodecConfig::recouvrant(LigneTypique, 200) << typique();
    // The last field has no line end of its own here, so the padding must neither join its 0 nor
    // make the record read as cut.
    QTest::newRow("old record without its line end, lengthened")
        << CodecConfig::recouvrant(LigneTypique.chopped(2), 200) << typique();
    QTest::newRow("new record padded over a longer file")
        << CodecConfig::recouvrant(LigneTypique, 4096) << typique();
    QTest::newRow("two records, the last wins")
        << LigneTypique + "2,60,,0,0,\"00\",\"00\",0,0,0\r\n"
        << dernier;

    ConfigHorloge r = typique();
    r.PositionGauche.reset();
    QTest::newRow("empty left edge unsets it") << typiqueAvecChamp(3, "") << r;

    r = typique();
    r.PositionGauche = -1200.0f;
    QTest::newRow("negative left edge") << typiqueAvecChamp(3, "-1200") << r;

    r = typique();
    r.PositionGauche = 1200.75f;
    QTest::newRow("non-whole left edge") << typiqueAvecChamp(3, "1200.75") << r;

    r = typique();
    r.HeureAlarme1 = QStringLiteral(",7");
    r.MinuteAlarme1 = QStringLiteral("3,");
    // The replace finds one place only, since "30" with its quotes occurs once in the line.
    QTest::newRow("commas inside quotes")
        << typiqueAvecChamp(6, "\",7\"").replace("\"30\"", "\"3,\"") << r;

    r = typique();
    r.HeureAlarme1.clear();
    r.MinuteAlarme1.clear();
    QTest::newRow("empty texts") << typiqueAvecChamp(6, "\"\"").replace("\"30\"", "\"\"") << r;

    // The last accepted values; the failing rows further down go one step past such ends, with
    // 32768, -32769 and 256. The ",0" followed by CR LF matches field 10 alone, as field 5 is a 0
    // followed by a comma.
    r = typique();
    r.PositionHaut = -32768;
    r.TaillePolice = 32767;
    r.DessusActif = 255;
    QTest::newRow("ends of each field's range")
        << typiqueAvecChamp(4, "-32768").replace(",48,", ",32767,").replace(",0\r\n", ",255\r\n")
        << r;
}

void TestCodec::lectureComplete()
{
    QFETCH(QByteArray, data);
    QFETCH(ConfigHorloge, attendu);
    // Starting from avant() makes a field the reader forgot show up as a difference.
    ConfigHorloge rec = avant();
    QVERIFY(CodecConfig::lire(data, rec));
    QCOMPARE(rec, attendu);
}

// A failed read keeps what came before the fault, so each row expects the typical record's first
// fields and avant()'s values for the rest.
void TestCodec::lectureEchoueeGardeLesChampsLus_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<ConfigHorloge>("attendu");

    QTest::newRow("half record keeps fields 1 to 5")
        << QByteArray("1,48,1200,600,0") << premiers(5, typique());
    QTest::newRow("half record with its line end")
        << QByteArray("1,48,1200,600,0\r\n") << premiers(5, typique());
    // The cut second record lands on top of the first: its colour and size replace 1 and 48, while
    // the other eight fields stay as the first record left them.
    ConfigHorloge secondCoupe = typique();
    secondCoupe.CouleurChoisie = 2;
    secondCoupe.TaillePolice = 60;
    // In a whole record an empty field 3 unsets the left edge. Here the record ends at that point,
    // so the edge must keep avant()'s 7.5 and not be unset.
    QTest::newRow("record that stops after a comma")
        << QByteArray("1,48,") << premiers(2, typique());
    QTest::newRow("record that stops after a comma and a line end")
        << QByteArray("1,48,\r\n") << premiers(2, typique());
    QTest::newRow("second record cut keeps the first whole")
        << LigneTypique + "2,60," << secondCoupe;
    QTest::newRow("font size beyond 16 bits")
        << typiqueAvecChamp(2, "32768") << premiers(1, typique());
    QTest::newRow("top edge below 16 bits")
        << typiqueAvecChamp(4, "-32769") << premiers(3, typique());
    QTest::newRow("colour far beyond any integer")
        << typiqueAvecChamp(1, "99999999999999999999") << premiers(0, typique());
    QTest::newRow("flag beyond 8 bits") << typiqueAvecChamp(5, "256") << premiers(4, typique());
    QTest::newRow("negative flag") << typiqueAvecChamp(8, "-1") << premiers(7, typique());
    QTest::newRow("letters in a number") << typiqueAvecChamp(2, "4a") << premiers(1, typique());
    QTest::newRow("word for a flag") << typiqueAvecChamp(9, "True") << premiers(8, typique());
    QTest::newRow("decimal in an integer field")
        << typiqueAvecChamp(2, "48.0") << premiers(1, typique());
    QTest::newRow("empty integer field") << typiqueAvecChamp(4, "") << premiers(3, typique());
    QTest::newRow("letters in the left edge")
        << typiqueAvecChamp(3, "1200px") << premiers(2, typique());
    // Number parsers commonly accept "inf" and "nan"; the reader must refuse both and leave the
    // left edge as it was.
    QTest::newRow("infinite left edge") << typiqueAvecChamp(3, "inf") << premiers(2, typique());
    QTest::newRow("left edge not a number") << typiqueAvecChamp(3, "nan") << premiers(2, typique());
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, while 1e400 in the next row
    // exceeds the double too. Both must fail rather than become infinite.
    QTest::newRow("left edge beyond single precision")
        << typiqueAvecChamp(3, "1e39") << premiers(2, typique());
    QTest::newRow("left edge beyond double precision")
        << typiqueAvecChamp(3, "-1e400") << premiers(2, typique());

    // "1200,5" puts 5 into field 4 and 600 into field 5, which an 8-bit flag cannot hold.
    ConfigHorloge decale = premiers(2, typique());
    decale.PositionGauche = 1200.0f;
    decale.PositionHaut = 5;
    QTest::newRow("decimal comma shifts the fields") << typiqueAvecChamp(3, "1200,5") << decale;

    QTest::newRow("text without quotes") << typiqueAvecChamp(6, "07") << premiers(5, typique());
    QTest::newRow("text without its closing quote")
        << QByteArray("1,48,1200,600,0,\"07") << premiers(5, typique());
    QTest::newRow("text followed by other characters")
        << typiqueAvecChamp(7, "\"30\"x") << premiers(6, typique());
    // All ten fields have been taken by the time the extra one is met, so the record is complete
    // and the read still fails.
    QTest::newRow("eleventh field") << LigneTypique.chopped(2) + ",1\r\n"
                                    << premiers(10, typique());
    // The mark is skipped only as the very first bytes; after a space it is part of field 1, which
    // is then no number.
    QTest::newRow("byte-order mark after the start")
        << " \xEF\xBB\xBF" + LigneTypique << premiers(0, typique());
    // The line end closes the record after four fields; the next line does not continue it.
    QTest::newRow("record over two lines")
        << QByteArray("1,48,1200,600\r\n,0,\"07\",\"30\",1,1,0\r\n") << premiers(4, typique());
}

void TestCodec::lectureEchoueeGardeLesChampsLus()
{
    QFETCH(QByteArray, data);
    QFETCH(ConfigHorloge, attendu);
    ConfigHorloge rec = avant();
    QVERIFY(!CodecConfig::lire(data, rec));
    QCOMPARE(rec, attendu);
}

void TestCodec::lectureDuDebutSeulement_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<ConfigHorloge>("attendu");

    // Even a whole record with its line end makes the read fail in this mode, though all ten
    // fields are taken.
    QTest::newRow("cut after a whole record") << LigneTypique << typique();
    // The 4 may be the start of 48, so the size stays at avant()'s 20.
    QTest::newRow("cut inside a number keeps that field")
        << QByteArray("1,4") << premiers(1, typique());
    QTest::newRow("cut inside the left edge keeps it")
        << QByteArray("1,48,12") << premiers(2, typique());
    QTest::newRow("cut inside a text keeps it")
        << QByteArray("1,48,1200,600,0,\"0") << premiers(5, typique());
    // Without a line end the final 0 cannot be known to be finished, so only nine fields are
    // taken. In lectureComplete() the same bytes are the whole file and give all ten.
    QTest::newRow("cut right after the last field keeps it")
        << LigneTypique.chopped(2) << premiers(9, typique());
}

void TestCodec::lectureDuDebutSeulement()
{
    // The data is only the beginning of a longer file: whatever it holds, the read fails, and a
    // field the cut ran through is not taken.
    QFETCH(QByteArray, data);
    QFETCH(ConfigHorloge, attendu);
    ConfigHorloge rec = avant();
    QVERIFY(!CodecConfig::lire(data, rec, true));
    QCOMPARE(rec, attendu);
}

void TestCodec::allerRetour_data()
{
    QTest::addColumn<ConfigHorloge>("record");

    QTest::newRow("first run") << premierLancement();
    QTest::newRow("typical") << typique();

    ConfigHorloge r = typique();
    r.PositionGauche = -1234.5625f;
    r.PositionHaut = -32768;
    QTest::newRow("negative non-whole left edge") << r;

    r = typique();
    // Written as 0.1, which is not the float's exact value but must round back to the same float.
    r.PositionGauche = 0.1f;
    QTest::newRow("left edge with no exact decimal") << r;

    r = typique();
    // Takes 39 digits in fixed form, and reading them must not overflow to infinity.
    r.PositionGauche = std::numeric_limits<float>::max();
    QTest::newRow("largest single-precision left edge") << r;

    r = typique();
    // The denormal nearest to zero: its many leading zeros must not make it read back as 0.
    r.PositionGauche = -std::numeric_limits<float>::denorm_min();
    QTest::newRow("smallest single-precision left edge") << r;

    r = typique();
    r.PositionGauche.reset();
    r.TaillePolice = -32768;
    r.PositionHaut = 32767;
    r.AfficheSecondes = 255;
    // Flags come back as the number they held; 2 is not turned into 1.
    r.AlarmeActive1 = 2;
    QTest::newRow("unset left edge and range ends") << r;

    r = typique();
    r.HeureAlarme1 = QStringLiteral("\"7");
    r.MinuteAlarme1 = QStringLiteral("3\"");
    QTest::newRow("double quotes typed into both texts") << r;

    r = typique();
    r.HeureAlarme1 = QStringLiteral(",");
    r.MinuteAlarme1 = QStringLiteral("\u00e9\u20ac");
    QTest::newRow("comma, Latin-1 and beyond") << r;
}

void TestCodec::allerRetour()
{
    // Whatever the record holds, what is written reads back to the same values as the writer
    // kept, and writing those again gives the same line.
    QFETCH(ConfigHorloge, record);
    const QByteArray ligne = CodecConfig::ecrire(record, record.CouleurChoisie);
    // The record read into differs from the defaults, so a field missing from the line cannot pass
    // unnoticed.
    ConfigHorloge relu = avant();
    QVERIFY(CodecConfig::lire(ligne, relu));

    ConfigHorloge attendu = record;
    attendu.HeureAlarme1 = CodecConfig::texteEcrit(record.HeureAlarme1);
    attendu.MinuteAlarme1 = CodecConfig::texteEcrit(record.MinuteAlarme1);
    QCOMPARE(relu, attendu);
    // The first writing already dropped what the format cannot hold, so a second one has nothing
    // left to drop.
    QCOMPARE(CodecConfig::ecrire(relu, relu.CouleurChoisie), ligne);
}

void TestCodec::allerRetourAuHasard()
{
    // The same property over records drawn at random from every field's whole range, with the
    // characters the format finds hard in the texts. The seed is fixed, so a failure repeats.
    QRandomGenerator hasard(20261222);
    const QString caracteres = QStringLiteral("0123456789 ,\"\r\nx\u00e9\u20ac");
    const auto texte = [&] {
        QString t;
        // bounded(3) gives 0, 1 or 2, so empty texts come up often, as do texts made only of
        // characters the writer drops.
        for (int n = int(hasard.bounded(3)); n > 0; --n)
            t += caracteres.at(int(hasard.bounded(int(caracteres.size()))));
        return t;
    };
    // The upper bound is excluded, so 32768 is what lets 32767 be drawn.
    const auto entier16 = [&] { return qint16(hasard.bounded(-32768, 32768)); };
    const auto entier8 = [&] { return quint8(hasard.bounded(256)); };
    // The order of the draws is part of what the seed fixes: adding, removing or moving one
    // changes the records that follow.
    for (int i = 0; i < 500; ++i) {
        ConfigHorloge r;
        r.CouleurChoisie = entier16();
        r.TaillePolice = entier16();
        float gauche;
        do {
            // Drawing the 32 bits instead of a value reaches every exponent, tiny and huge floats
            // alike. memcpy moves them over without breaking the aliasing rules.
            const quint32 bits = hasard.generate();
            std::memcpy(&gauche, &bits, sizeof gauche);
        } while (!std::isfinite(gauche));
        // About one record in four keeps its left edge unset. The float has been drawn either way.
        if (hasard.bounded(4) != 0)
            r.PositionGauche = gauche;
        r.PositionHaut = entier16();
        r.AfficheSecondes = entier8();
        r.HeureAlarme1 = texte();
        r.MinuteAlarme1 = texte();
        r.AlarmeActive1 = entier8();
        r.ClignotePoints = entier8();
        r.DessusActif = entier8();

        const QByteArray ligne = CodecConfig::ecrire(r, r.CouleurChoisie);
        ConfigHorloge relu = avant();
        // Prints the offending line on failure, as no row name tells these records apart.
        QVERIFY2(CodecConfig::lire(ligne, relu), ligne.constData());
        ConfigHorloge attendu = r;
        attendu.HeureAlarme1 = CodecConfig::texteEcrit(r.HeureAlarme1);
        attendu.MinuteAlarme1 = CodecConfig::texteEcrit(r.MinuteAlarme1);
        QCOMPARE(relu, attendu);
        // Catches a comma or quote from a text, or a decimal comma, that would shift the fields.
        QCOMPARE(nombreDeChamps(ligne), 10);
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestCodec)
#include "test_codec.moc"
