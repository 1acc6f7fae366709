// SPDX-License-Identifier: MIT
#include "platform/Onde.h"
#include "platform/Son.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

#include <initializer_list>

namespace {

// The byte order is set explicitly, so the images built here are the same on any host.
QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The caller must leave four bytes from the position on, as nothing is checked here.
quint32 lu32(const QByteArray &b, qsizetype position)
{
    return qFromLittleEndian<quint32>(b.constData() + position);
}

quint16 lu16(const QByteArray &b, qsizetype position)
{
    return qFromLittleEndian<quint16>(b.constData() + position);
}

/// A chunk: its id, its size as declared (the body's by default) and its body, then the pad byte
/// when the body's size is odd.
QByteArray morceau(const char *id, const QByteArray &corps, qint64 declare = -1)
{
    // Exactly four characters are taken, so a shorter id must be padded with a space, as "fmt "
    // is.
    QByteArray b(id, 4);
    // Any size from 0 up is written as given, even when the body does not have it, so a row can
    // make a chunk that lies about its length.
    b += le32(quint32(declare < 0 ? corps.size() : declare));
    b += corps;
    // The pad byte is not counted in the declared size: "abc" declares 3 but takes 8 + 3 + 1 = 12
    // bytes.
    if (corps.size() % 2)
        b += '\0';
    return b;
}

/// A "fmt " chunk; a block alignment of 0 stands for the right one.
QByteArray fmt(quint16 categorie, quint16 canaux, quint32 frequence, quint16 bits,
               quint16 alignement = 0, const QByteArray &suite = {})
{
    // 2 channels of 16 bits give 2 * 16 / 8 = 4 bytes per frame.
    if (alignement == 0)
        alignement = quint16(canaux * bits / 8);
    // These fields make 16 bytes, followed by the optional extension. The bytes per second follow
    // the alignment in use, even a deliberately wrong one.
    const QByteArray corps = le16(categorie) + le16(canaux) + le32(frequence) +
                             le32(frequence * alignement) + le16(alignement) + le16(bits) + suite;
    return morceau("fmt ", corps);
}

QByteArray riff(std::initializer_list<QByteArray> morceaux, const char *forme = "WAVE")
{
    QByteArray corps(forme, 4);
    for (const QByteArray &m : morceaux)
        corps += m;
    // The size counts the form and the chunks, but not the 8 bytes of "RIFF" and of the size
    // itself.
    return QByteArray("RIFF") + le32(quint32(corps.size())) + corps;
}

QByteArray echantillons(int n)
{
    return QByteArray(n, char(200));
}

QByteArray imageEmbarquee()
{
    QFile f(QStringLiteral(":/alarme.wav"));
    // An image that cannot be opened comes back empty, and the size check in the first test then
    // fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSon : public QObject
{
    Q_OBJECT
private slots:
    void imageEmbarqueeOctetParOctet();
    void imageEmbarqueeLue();
    void lireOnde_data();
    void lireOnde();
    void refus_data();
    void refus();
};

void TestSon::imageEmbarqueeOctetParOctet()
{
    const QByteArray b = imageEmbarquee();
    // 12 bytes of RIFF header, 24 of fmt, 476 of JUNK, 8 of data header, 6595 samples and 1 pad
    // byte make 7116.
    QCOMPARE(b.size(), 7116);
    QCOMPARE(b.first(4), "RIFF");
    QCOMPARE(lu32(b, 4), 7116u - 8);
    QCOMPARE(b.sliced(8, 4), "WAVE");

    QCOMPARE(b.sliced(12, 4), "fmt ");
    QCOMPARE(lu32(b, 16), 16u);
    QCOMPARE(lu16(b, 20), 1);      // PCM
    QCOMPARE(lu16(b, 22), 1);      // mono
    QCOMPARE(lu32(b, 24), 11025u); // samples per second
    QCOMPARE(lu32(b, 28), 11025u); // bytes per second
    QCOMPARE(lu16(b, 32), 1);      // block alignment
    QCOMPARE(lu16(b, 34), 8);      // bits per sample

    QCOMPARE(b.sliced(36, 4), "JUNK");
    // 44 + 468 = 512, so the filler makes the data chunk start at that offset.
    QCOMPARE(lu32(b, 40), 468u);
    QCOMPARE(b.sliced(44, 468), QByteArray(468, '\0'));

    QCOMPARE(b.sliced(512, 4), "data");
    QCOMPARE(lu32(b, 516), 6595u);
    QCOMPARE(b.at(7115), '\0'); // the pad byte after the odd-sized data

    // A sound, not silence: 8-bit samples are unsigned, 128 being silence.
    int crete = 0;
    // The samples start after the data chunk's 8-byte header, at 520, and stop before the pad
    // byte, whose 0 would count as a full peak of 128.
    for (qsizetype i = 520; i < 520 + 6595; ++i)
        crete = qMax(crete, qAbs(quint8(b.at(i)) - 128));
    QVERIFY2(crete > 64, qPrintable(QStringLiteral("peak %1").arg(crete)));
}

void TestSon::imageEmbarqueeLue()
{
    const std::optional<Son::FormatOnde> onde = Son::lireOnde(imageEmbarquee());
    QVERIFY(onde);
    QCOMPARE(onde->categorie, 1);
    QCOMPARE(onde->canaux, 1);
    QCOMPARE(onde->frequence, 11025u);
    QCOMPARE(onde->octetsParSeconde, 11025u);
    QCOMPARE(onde->alignement, 1);
    QCOMPARE(onde->bitsParEchantillon, 8);
    // The same 520 and 6595 as read by hand above; the pad byte is not part of the data.
    QCOMPARE(onde->debutDonnees, 520);
    QCOMPARE(onde->tailleDonnees, 6595);
}

void TestSon::lireOnde_data()
{
    QTest::addColumn<QByteArray>("image");
    // The offset in the image of the first sample, after the data chunk's own header.
    QTest::addColumn<qint64>("debut");
    QTest::addColumn<qint64>("taille");
    QTest::addColumn<int>("canaux");
    QTest::addColumn<int>("bits");

    // 12 bytes of RIFF header, 24 of fmt and 8 of data header put the samples at 44.
    QTest::newRow("fmt then data") << riff({fmt(1, 1, 8000, 8), morceau("data", echantillons(10))})
                                   << qint64(44) << qint64(10) << 1 << 8;
    // The two extra chunks take 8 + 4 bytes each: 44 + 24 = 68.
    QTest::newRow("other chunks skipped")
        << riff({fmt(1, 1, 8000, 8), morceau("LIST", "abcd"), morceau("fact", le32(10)),
                 morceau("data", echantillons(10))})
        << qint64(68) << qint64(10) << 1 << 8;
    // LIST takes 12 bytes with its pad, so the samples are at 56. A reader that forgot the pad
    // would look for the next chunk one byte early and miss it.
    QTest::newRow("pad byte after an odd-sized chunk")
        << riff({fmt(1, 1, 8000, 8), morceau("LIST", "abc"), morceau("data", echantillons(6))})
        << qint64(56) << qint64(6) << 1 << 8;
    // Finding the data must not end the search, since the format is known only from the chunk
    // behind it.
    QTest::newRow("data before fmt") << riff({morceau("data", echantillons(4)), fmt(1, 1, 8000, 8)})
                                     << qint64(20) << qint64(4) << 1 << 8;
    // The fmt body is 18 bytes instead of 16, which moves the samples from 44 to 46.
    QTest::newRow("fmt with an extension size")
        << riff({fmt(1, 1, 8000, 8, 0, le16(0)), morceau("data", echantillons(4))}) << qint64(46)
        << qint64(4) << 1 << 8;
    // A frame is 4 bytes, so 10 bytes hold two whole frames and the last 2 bytes are dropped.
    QTest::newRow("16-bit stereo keeps whole frames only")
        << riff({fmt(1, 2, 44100, 16), morceau("data", echantillons(10))}) << qint64(44)
        << qint64(8) << 2 << 16;
    // The chunk declares 100 bytes but only 10 follow it.
    QTest::newRow("data cut to what the image holds")
        << riff({fmt(1, 1, 8000, 8), morceau("data", echantillons(10), 100)}) << qint64(44)
        << qint64(10) << 1 << 8;
    // The size is overwritten with 4, which would cover just "WAVE"; the chunks behind it must
    // still be found.
    QTest::newRow("wrong RIFF size is not trusted")
        << riff({fmt(1, 1, 8000, 8), morceau("data", echantillons(10))}).replace(4, 4, le32(4))
        << qint64(44) << qint64(10) << 1 << 8;
}

void TestSon::lireOnde()
{
    QFETCH(QByteArray, image);
    const std::optional<Son::FormatOnde> onde = Son::lireOnde(image);
    QVERIFY(onde);
    // QTEST compares with the column of that name in the current row, so the expected values need
    // no QFETCH.
    QTEST(qint64(onde->debutDonnees), "debut");
    QTEST(qint64(onde->tailleDonnees), "taille");
    QTEST(int(onde->canaux), "canaux");
    QTEST(int(onde->bitsParEchantillon), "bits");
}

void TestSon::refus_data()
{
    QTest::addColumn<QByteArray>("image");
    const QByteArray donnees = morceau("data", echantillons(10));

    QTest::newRow("empty") << QByteArray();
    // One byte short of the 12-byte header. The length is given because the text holds zero bytes,
    // at which it would otherwise stop.
    QTest::newRow("header cut short") << QByteArray("RIFF\x04\0\0\0WAV", 11);
    QTest::newRow("not RIFF") << riff({fmt(1, 1, 8000, 8), donnees}).replace(0, 4, "RIFX");
    QTest::newRow("not WAVE") << riff({fmt(1, 1, 8000, 8), donnees}, "AVI ");
    QTest::newRow("no fmt") << riff({donnees});
    QTest::newRow("no data") << riff({fmt(1, 1, 8000, 8)});
    // The fields add up to 14 bytes: the bits per sample are missing.
    QTest::newRow("fmt shorter than 16 bytes")
        << riff({morceau("fmt ", le16(1) + le16(1) + le32(8000) + le32(8000) + le16(1)), donnees});
    // The chunk still declares 16 bytes, of which 12 are left.
    QTest::newRow("fmt running past the end") << riff({fmt(1, 1, 8000, 8)}).chopped(4);
    // The alignment is given because 1 * 4 / 8 rounds down to 0.
    QTest::newRow("compressed") << riff({fmt(2, 1, 8000, 4, 256), donnees});
    // With no channel the computed alignment would be 0 as well; giving 1 leaves the channel count
    // as the value under test.
    QTest::newRow("no channel") << riff({fmt(1, 0, 8000, 8, 1), donnees});
    QTest::newRow("no sample rate") << riff({fmt(1, 1, 0, 8), donnees});
    // The alignment works out to a consistent 3, so it is the sample size itself that is refused.
    QTest::newRow("24-bit") << riff({fmt(1, 1, 8000, 24), donnees});
    // One 16-bit channel makes 2 bytes per frame, not 4.
    QTest::newRow("block alignment at odds with the format")
        << riff({fmt(1, 1, 8000, 16, 4), donnees});
    QTest::newRow("empty data") << riff({fmt(1, 1, 8000, 8), morceau("data", {})});
    // A stereo 16-bit frame takes 4 bytes; the 3 given round down to none.
    QTest::newRow("less than one frame") << riff({fmt(1, 2, 8000, 16), morceau("data", "abc")});
}

void TestSon::refus()
{
    QFETCH(QByteArray, image);
    QVERIFY(!Son::lireOnde(image));
}

QTEST_GUILESS_MAIN(TestSon)
#include "test_son.moc"
