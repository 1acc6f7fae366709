// SPDX-License-Identifier: MIT
// Writes the program's assets into the folder given as the only argument:
//   alarme.wav   the alarm sound, a 7116-byte RIFF/WAVE image (PCM mono 8-bit 11025 Hz)
//   horloge.png  the program icon, 32 x 32 in 256 colours, green digits on black
//   icones/horloge-orvo-N.png, icones/horloge-orvo.svg  the same icon for the desktop, at
//                16, 22, 32, 48, 64, 128 and 256 px and scalable
//   banniere.png the about tab's banner, 150 x 35, 24-bit colour
//   enveloppe32.png, enveloppe16.png  the mail link's envelope, 16 colours
//   lien.png     the link pointer, a 32 x 32 black-and-white pointing hand (hot spot 5,0)
// and, for a display of twice the pixel density, banniere@2x.png, enveloppe32@2x.png and
// enveloppe16@2x.png: the same pictures drawn at twice the size, under the name where Qt's icons
// look for them (the icon has its 64 px picture among the desktop sizes).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

void ajouter32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b += char((v >> (8 * i)) & 0xFF);
}

void ajouter16(QByteArray &b, quint16 v)
{
    b += char(v & 0xFF);
    b += char(v >> 8);
}

QByteArray sonAlarme()
{
    constexpr int Frequence = 11025;
    constexpr int Echantillons = 6595;
    constexpr int Bourrage = 468;

    // Two short bell-like beeps, 1760 Hz then 1320 Hz, each with a quick attack and a decay.
    QByteArray donnees;
    for (int i = 0; i < Echantillons; ++i) {
        const double t = double(i) / Frequence;
        const double moitie = Echantillons / 2.0 / Frequence;
        const double local = t < moitie ? t : t - moitie;
        const double note = t < moitie ? 1760.0 : 1320.0;
        const double attaque = std::min(1.0, local / 0.005);
        const double enveloppe = attaque * std::exp(-local * 6.0);
        const double s = std::sin(2 * M_PI * note * t) * 0.8 * enveloppe;
        donnees += char(std::lround(128 + 127 * s));
    }

    QByteArray wav("RIFF");
    const quint32 taille = 4 + (8 + 16) + (8 + Bourrage) + (8 + Echantillons + 1);
    ajouter32(wav, taille);
    wav += "WAVE";
    wav += "fmt ";
    ajouter32(wav, 16);
    ajouter16(wav, 1);         // PCM
    ajouter16(wav, 1);         // mono
    ajouter32(wav, Frequence); // samples per second
    ajouter32(wav, Frequence); // bytes per second
    ajouter16(wav, 1);         // block alignment
    ajouter16(wav, 8);         // bits per sample
    wav += "JUNK";
    ajouter32(wav, Bourrage);
    wav += QByteArray(Bourrage, '\0');
    wav += "data";
    ajouter32(wav, Echantillons);
    wav += donnees;
    wav += '\0'; // pad byte: the data length is odd
    return wav;
}

// The program icon at every size: a black rounded tile, a green rounded frame, and "12:00" in
// pale green digits that always keep a gap from the frame. One geometry serves the pictures and
// the scalable SVG (drawn at 256), each size snapped to whole pixels so the frame stays crisp.
struct GeometrieIcone
{
    QRectF fond;
    double rayonFond;
    QRectF cadre; // the middle of the frame's line
    double trait;
    double rayonCadre;
    QPainterPath chiffres;
};

constexpr QRgb CouleurFond = qRgb(0, 0, 0);
constexpr QRgb CouleurCadre = qRgb(0, 192, 0);
constexpr QRgb CouleurChiffres = qRgb(112, 255, 112);

GeometrieIcone geometrieIcone(int cote)
{
    GeometrieIcone g;
    g.trait = std::max(1.0, std::round(cote / 21.0));
    // Up to 22 px the frame is the tile's own edge, so the digits get every pixel there is.
    const bool petite = cote <= 22;
    const double marge = petite ? 0 : std::round(cote / 16.0);
    const double haut = petite ? std::round(cote * 0.12) : std::round(cote * 0.21);
    const QRectF exterieur(marge, haut, cote - 2 * marge, cote - 2 * haut);
    const double demi = g.trait / 2;
    g.cadre = exterieur.adjusted(demi, demi, -demi, -demi);
    g.rayonCadre = std::max(1.0, std::round(cote * 0.09));
    g.fond = petite ? exterieur : QRectF(0, 0, cote, cote);
    g.rayonFond = petite ? g.rayonCadre + demi : std::round(cote * 0.16);
    // The digits fit the inside of the frame less a gap on every side.
    const double ecart = petite ? 1 : std::round(cote / 32.0) + g.rayonCadre * 0.3;
    const QRectF libre =
        exterieur.adjusted(g.trait + ecart, g.trait + ecart, -g.trait - ecart, -g.trait - ecart);
    QFont police(QStringLiteral("Liberation Sans"));
    police.setPixelSize(100);
    police.setBold(true);
    QPainterPath texte;
    texte.addText(0, 0, police, QStringLiteral("12:00"));
    const QRectF boite = texte.boundingRect();
    const double echelle = std::min(libre.width() / boite.width(), libre.height() / boite.height());
    // Tiny digits read better a little taller, as on a clock's display.
    const double etirement =
        petite ? std::min(1.5, libre.height() / (boite.height() * echelle)) : 1;
    QTransform t;
    t.translate(libre.center().x(), libre.center().y());
    t.scale(echelle, echelle * etirement);
    t.translate(-boite.center().x(), -boite.center().y());
    g.chiffres = t.map(texte);
    return g;
}

QImage iconeProgramme(int cote)
{
    const GeometrieIcone g = geometrieIcone(cote);
    QImage image(cote, cote, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(CouleurFond));
    p.drawRoundedRect(g.fond, g.rayonFond, g.rayonFond);
    p.setPen(QPen(QColor(CouleurCadre), g.trait));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(g.cadre, g.rayonCadre, g.rayonCadre);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(CouleurChiffres));
    p.drawPath(g.chiffres);
    p.end();
    return image;
}

QString nombreSvg(double v)
{
    return QString::number(std::round(v * 100) / 100, 'f', 2).remove(QRegularExpression("\\.?0+$"));
}

QString couleurSvg(QRgb c)
{
    return QColor(c).name();
}

// A rounded rectangle as an SVG element.
QString rectangleSvg(const char *id, const QRectF &r, double rayon, const QString &peinture)
{
    return QStringLiteral(
               "  <rect id=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" rx=\"%6\" %7/>\n")
        .arg(QLatin1String(id), nombreSvg(r.x()), nombreSvg(r.y()), nombreSvg(r.width()),
             nombreSvg(r.height()), nombreSvg(rayon), peinture);
}

QByteArray iconeProgrammeSvg()
{
    const GeometrieIcone g = geometrieIcone(256);
    // Only absolute moves, lines and cubic curves, so every number pair is a point.
    QString trace;
    const QPainterPath &c = g.chiffres;
    for (int i = 0; i < c.elementCount(); ++i) {
        const QPainterPath::Element e = c.elementAt(i);
        const QString point = nombreSvg(e.x) + QLatin1Char(' ') + nombreSvg(e.y);
        if (e.isMoveTo())
            trace += (trace.isEmpty() ? QStringLiteral("M") : QStringLiteral(" Z M")) + point;
        else if (e.isLineTo())
            trace += QStringLiteral(" L") + point;
        else if (e.isCurveTo())
            trace += QStringLiteral(" C") + point;
        else
            trace += QLatin1Char(' ') + point;
    }
    trace += QStringLiteral(" Z");
    const QString regle =
        c.fillRule() == Qt::WindingFill ? QStringLiteral("nonzero") : QStringLiteral("evenodd");
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
                                 "height=\"256\" viewBox=\"0 0 256 256\">\n");
    svg += rectangleSvg("fond", g.fond, g.rayonFond,
                        QStringLiteral("fill=\"%1\"").arg(couleurSvg(CouleurFond)));
    svg += rectangleSvg("cadre", g.cadre, g.rayonCadre,
                        QStringLiteral("fill=\"none\" stroke=\"%1\" stroke-width=\"%2\"")
                            .arg(couleurSvg(CouleurCadre), nombreSvg(g.trait)));
    svg += QStringLiteral("  <path id=\"chiffres\" fill=\"%1\" fill-rule=\"%2\" d=\"%3\"/>\n")
               .arg(couleurSvg(CouleurChiffres), regle, trace);
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

// The 32 x 32 picture of the clock window and the about tab, in 256 colours.
QImage icone()
{
    // Its own colours make the palette (far fewer than 256), so nothing is dithered.
    const QImage image = iconeProgramme(32);
    QList<QRgb> palette;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!palette.contains(image.pixel(x, y)))
                palette.append(image.pixel(x, y));
        }
    }
    Q_ASSERT(palette.size() <= 256);
    return image.convertToFormat(QImage::Format_Indexed8, palette);
}

QImage banniere(int echelle)
{
    QImage image(150 * echelle, 35 * echelle, QImage::Format_RGB888);
    QPainter p(&image);
    p.scale(echelle, echelle);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fond(0, 0, 0, 35);
    fond.setColorAt(0, QColor(16, 48, 16));
    fond.setColorAt(1, QColor(0, 0, 0));
    p.fillRect(QRect(0, 0, 150, 35), fond);
    p.setPen(QPen(QColor(0, 192, 0), 1));
    p.drawRect(QRectF(0.5, 0.5, 149, 34));
    QFont chiffres(QStringLiteral("Liberation Sans"));
    chiffres.setPixelSize(22);
    chiffres.setBold(true);
    p.setFont(chiffres);
    p.setPen(QColor(0, 255, 0));
    p.drawText(QRect(6, 0, 66, 35), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("12:00"));
    QFont nom(QStringLiteral("Liberation Sans"));
    nom.setPixelSize(13);
    p.setFont(nom);
    p.setPen(QColor(220, 240, 220));
    p.drawText(QRect(76, 3, 70, 15), Qt::AlignCenter, QStringLiteral("Horloge"));
    p.drawText(QRect(76, 17, 70, 15), Qt::AlignCenter, QStringLiteral("Orvo"));
    p.end();
    return image;
}

QImage enveloppe(int cote, int echelle)
{
    QImage image(cote * echelle, cote * echelle, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const double u = cote * echelle / 32.0;
    const QRectF corps(2 * u, 7 * u, 28 * u, 19 * u);
    p.setPen(QPen(Qt::black, qMax(1.0, u)));
    p.setBrush(QColor(255, 255, 192));
    p.drawRect(corps);
    const QPointF rabat[] = {corps.topLeft(), {16 * u, 18 * u}, corps.topRight()};
    p.drawPolyline(rabat, 3);
    p.setBrush(QColor(192, 0, 0)); // the stamp
    p.drawRect(QRectF(23 * u, 9 * u, 5 * u, 5 * u));
    p.end();
    // Drawn without smoothing, so it keeps to a handful of colours.
    return image;
}

// The link pointer: a hand pointing up, its fingertip at column 5 of row 0.
QImage pointeurLien()
{
    // '#' outline, '.' white inside, anything else transparent.
    static const char *const Lignes[] = {
        "    ##",           "   #..#",          "   #..#",          "   #..#",
        "   #..#",          "   #..###",        "   #..#..###",     "   #..#..#..##",
        "   #..#..#..#.#",  "####..#..#..#..#", "#..#...........#", "#..#...........#",
        " #.............#", " #.............#", "  #............#", "  #...........#",
        "   #..........#",  "   #.........#",   "    #........#",   "    #........#",
        "    ##########",
    };
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < int(std::size(Lignes)); ++y) {
        for (int x = 0; Lignes[y][x] != '\0'; ++x) {
            if (Lignes[y][x] == '#')
                image.setPixel(x, y, qRgb(0, 0, 0));
            else if (Lignes[y][x] == '.')
                image.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    return image;
}

// The sizes of the program icon installed for the desktop, in pixels.
constexpr int TaillesIcone[] = {16, 22, 32, 48, 64, 128, 256};

bool ecrire(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: generer-assets DOSSIER\n");
        return 2;
    }
    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    dossier.mkpath(QStringLiteral("icones"));
    bool ok = ecrire(dossier.filePath(QStringLiteral("alarme.wav")), sonAlarme());
    ok = icone().save(dossier.filePath(QStringLiteral("horloge.png"))) && ok;
    for (const int cote : TaillesIcone)
        ok = iconeProgramme(cote).save(
                 dossier.filePath(QStringLiteral("icones/horloge-orvo-%1.png").arg(cote))) &&
             ok;
    ok = ecrire(dossier.filePath(QStringLiteral("icones/horloge-orvo.svg")), iconeProgrammeSvg()) &&
         ok;
    for (const int echelle : {1, 2}) {
        const QString suffixe = echelle == 1 ? QString() : QStringLiteral("@%1x").arg(echelle);
        const auto chemin = [&](const char *nom) {
            return dossier.filePath(QLatin1String(nom) + suffixe + QStringLiteral(".png"));
        };
        ok = banniere(echelle).save(chemin("banniere")) && ok;
        ok = enveloppe(32, echelle).save(chemin("enveloppe32")) && ok;
        ok = enveloppe(16, echelle).save(chemin("enveloppe16")) && ok;
    }
    ok = pointeurLien().save(dossier.filePath(QStringLiteral("lien.png"))) && ok;
    return ok ? 0 : 1;
}
