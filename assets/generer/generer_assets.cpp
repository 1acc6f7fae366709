// SPDX-License-Identifier: MIT
// Writes the program's assets into the folder given as the only argument:
//   alarme.wav   the alarm sound, a 7116-byte RIFF/WAVE image (PCM mono 8-bit 11025 Hz)
//   horloge.png  the program icon, 32 x 32, green digits on black
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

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

QImage icone()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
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
    ok = icone().save(dossier.filePath(QStringLiteral("horloge.png"))) && ok;
    return ok ? 0 : 1;
}
