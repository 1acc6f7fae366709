// SPDX-License-Identifier: MIT
// Writes the program's assets into the folder given as the only argument:
//   alarme.wav   the alarm sound, a 7116-byte RIFF/WAVE image (PCM mono 8-bit 11025 Hz)
//   horloge.png  the program icon, 32 x 32, green digits on black
//   banniere.png the about tab's banner, 150 x 35, 24-bit colour
//   enveloppe32.png, enveloppe16.png  the mail link's envelope, 16 colours
//   lien.png     the link pointer, a 32 x 32 black-and-white pointing hand (hot spot 5,0)
// and the pictures' versions for a display at twice the pixel density, drawn at twice the size
// under the same name with "@2x" before the extension (horloge@2x.png, 64 x 64...), where Qt's
// icons look for them.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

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

QImage icone(int echelle)
{
    QImage image(32 * echelle, 32 * echelle, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.scale(echelle, echelle);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 192, 0), 2));
    p.drawRoundedRect(QRectF(1.5, 6.5, 29, 19), 3, 3);
    QFont police(QStringLiteral("Liberation Sans"));
    police.setPixelSize(13);
    police.setBold(true);
    p.setFont(police);
    p.setPen(QColor(0, 255, 0));
    p.drawText(QRect(0, 6, 32, 20), Qt::AlignCenter, QStringLiteral("12:00"));
    p.end();
    return image.convertToFormat(QImage::Format_Indexed8);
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
    bool ok = ecrire(dossier.filePath(QStringLiteral("alarme.wav")), sonAlarme());
    for (const int echelle : {1, 2}) {
        const QString suffixe = echelle == 1 ? QString() : QStringLiteral("@%1x").arg(echelle);
        const auto chemin = [&](const char *nom) {
            return dossier.filePath(QLatin1String(nom) + suffixe + QStringLiteral(".png"));
        };
        ok = icone(echelle).save(chemin("horloge")) && ok;
        ok = banniere(echelle).save(chemin("banniere")) && ok;
        ok = enveloppe(32, echelle).save(chemin("enveloppe32")) && ok;
        ok = enveloppe(16, echelle).save(chemin("enveloppe16")) && ok;
    }
    ok = pointeurLien().save(dossier.filePath(QStringLiteral("lien.png"))) && ok;
    return ok ? 0 : 1;
}
