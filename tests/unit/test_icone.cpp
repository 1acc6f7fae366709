// SPDX-License-Identifier: MIT
// The program icon as committed under assets/: every size is the size it says, and the "12:00"
// sits inside its rounded frame without touching it.
#include "platform/ImagesIcone.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString Assets = QStringLiteral(ORVO_SOURCES "/assets/");

// The frame is pure green; the digits, pale green, are the only pixels with some red in them.
// The faintest edges of the digits have too little colour left to tell, and count as neither.
bool chiffre(QRgb p)
{
    return qAlpha(p) > 0 && qRed(p) > 0;
}
bool cadre(QRgb p)
{
    return qAlpha(p) > 0 && qRed(p) == 0 && qGreen(p) >= 64;
}

// The inside of the frame, found by walking in from the middle of each side: the first pixel
// after the frame's line.
QRect interieurDuCadre(const QImage &image)
{
    const int milieuX = image.width() / 2;
    const int milieuY = image.height() / 2;
    const auto entree = [&](int x, int y, int dx, int dy) {
        while (image.valid(x, y) && !cadre(image.pixel(x, y)))
            x += dx, y += dy;
        while (image.valid(x, y) && cadre(image.pixel(x, y)))
            x += dx, y += dy;
        return QPoint(x, y);
    };
    const QPoint gauche = entree(0, milieuY, 1, 0);
    const QPoint droite = entree(image.width() - 1, milieuY, -1, 0);
    const QPoint haut = entree(milieuX, 0, 0, 1);
    const QPoint bas = entree(milieuX, image.height() - 1, 0, -1);
    return QRect(QPoint(gauche.x(), haut.y()), QPoint(droite.x(), bas.y()));
}

} // namespace

class TestIcone : public QObject
{
    Q_OBJECT
private slots:
    void chiffresDansLeCadre_data();
    void chiffresDansLeCadre();
    void svgDansLeCadre();
    void pixelsDuProgrammeCommeLesImages();
};

void TestIcone::chiffresDansLeCadre_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<int>("cote");
    QTest::newRow("window picture in 256 colours") << "horloge.png" << 32;
    for (const int cote : {16, 22, 32, 48, 64, 128, 256}) {
        QTest::addRow("desktop %d px", cote)
            << QStringLiteral("icones/horloge-orvo-%1.png").arg(cote) << cote;
    }
}

void TestIcone::chiffresDansLeCadre()
{
    QFETCH(QString, fichier);
    QFETCH(int, cote);
    const QImage image = QImage(Assets + fichier).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(cote, cote));
    const QRect interieur = interieurDuCadre(image);
    QVERIFY2(image.rect().contains(interieur) && interieur.width() > cote / 2,
             qPrintable(QStringLiteral("inside of the frame %1,%2 %3x%4")
                            .arg(interieur.x())
                            .arg(interieur.y())
                            .arg(interieur.width())
                            .arg(interieur.height())));

    int allumes = 0;
    for (int y = 0; y < cote; ++y) {
        for (int x = 0; x < cote; ++x) {
            if (!chiffre(image.pixel(x, y)))
                continue;
            ++allumes;
            const QString ou = QStringLiteral("digit pixel at %1,%2, inside of the frame %3,%4 to "
                                              "%5,%6")
                                   .arg(x)
                                   .arg(y)
                                   .arg(interieur.left())
                                   .arg(interieur.top())
                                   .arg(interieur.right())
                                   .arg(interieur.bottom());
            QVERIFY2(interieur.contains(x, y), qPrintable(ou));
            // Not even touching the frame's line.
            for (const QPoint voisin :
                 {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)})
                QVERIFY2(!cadre(image.pixel(voisin)), qPrintable(ou));
        }
    }
    // The digits are there, and cover a fair part of the inside.
    QVERIFY2(allumes >= interieur.width() * interieur.height() / 8,
             qPrintable(QString::number(allumes)));
}

void TestIcone::svgDansLeCadre()
{
    QFile fichier(Assets + QStringLiteral("icones/horloge-orvo.svg"));
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&fichier);
    QRectF interieur;
    QString trace;
    QString boite;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("svg"))
            boite = a.value(QLatin1String("viewBox")).toString();
        const QString id = a.value(QLatin1String("id")).toString();
        if (id == QLatin1String("cadre")) {
            const double demi = a.value(QLatin1String("stroke-width")).toDouble() / 2;
            interieur = QRectF(a.value(QLatin1String("x")).toDouble(),
                               a.value(QLatin1String("y")).toDouble(),
                               a.value(QLatin1String("width")).toDouble(),
                               a.value(QLatin1String("height")).toDouble())
                            .adjusted(demi, demi, -demi, -demi);
        } else if (id == QLatin1String("chiffres")) {
            trace = a.value(QLatin1String("d")).toString();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(boite, QStringLiteral("0 0 256 256"));
    QVERIFY(interieur.width() > 128);

    // Absolute moves, lines and cubic curves only: every pair of numbers is a point, control
    // points included, and a curve stays within its control points.
    QVERIFY2(!trace.contains(QRegularExpression(QStringLiteral("[^MLCZ0-9. -]"))),
             qPrintable(trace));
    const QStringList nombres =
        trace.split(QRegularExpression(QStringLiteral("[MLCZ ]+")), Qt::SkipEmptyParts);
    QVERIFY(nombres.size() > 100);
    QCOMPARE(nombres.size() % 2, 0);
    for (qsizetype i = 0; i < nombres.size(); i += 2) {
        const QPointF p(nombres.at(i).toDouble(), nombres.at(i + 1).toDouble());
        QVERIFY2(interieur.contains(p), qPrintable(QStringLiteral("point %1,%2 outside %3,%4 %5x%6")
                                                       .arg(p.x())
                                                       .arg(p.y())
                                                       .arg(interieur.x())
                                                       .arg(interieur.y())
                                                       .arg(interieur.width())
                                                       .arg(interieur.height())));
    }
}

void TestIcone::pixelsDuProgrammeCommeLesImages()
{
    // The pictures built into the program are these files' pixels, in this order.
    const QStringList fichiers{"horloge.png", "icones/horloge-orvo-16.png",
                               "icones/horloge-orvo-22.png", "icones/horloge-orvo-48.png",
                               "icones/horloge-orvo-64.png"};
    const QList<QImage> integrees = imagesIconeProgramme();
    QCOMPARE(integrees.size(), fichiers.size());
    for (int i = 0; i < fichiers.size(); ++i) {
        const QImage attendue(Assets + fichiers.at(i));
        QVERIFY2(!attendue.isNull(), qPrintable(fichiers.at(i)));
        QCOMPARE(integrees.at(i), attendue.convertToFormat(QImage::Format_ARGB32));
    }
}

QTEST_GUILESS_MAIN(TestIcone)
#include "test_icone.moc"
