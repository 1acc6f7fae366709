// SPDX-License-Identifier: MIT
#include "platform/Onde.h"

#include <QtEndian>

#include <utility>

namespace {

// Checks a RIFF/WAVE image in memory and locates its samples without copying them. The walk over
// the chunks only records the format fields and the data range; whether the format can be played
// is judged afterwards, once both are known. The small readers test no bounds themselves, so
// lireOnde compares lengths before it calls them.
constexpr quint16 CategoriePcm = 1;
constexpr qsizetype TailleEnTeteRiff = 12;   // "RIFF", size, "WAVE"
constexpr qsizetype TailleEnTeteMorceau = 8; // four-letter id, size
constexpr qsizetype TailleFmtPcm = 16;

quint16 lire16(const QByteArray &image, qsizetype position)
{
    return qFromLittleEndian<quint16>(image.constData() + position);
}

quint32 lire32(const QByteArray &image, qsizetype position)
{
    return qFromLittleEndian<quint32>(image.constData() + position);
}

// The array of 5 is a four-letter literal with its terminating zero, which is left out of the
// comparison.
bool estId(const QByteArray &image, qsizetype position, const char (&id)[5])
{
    return QByteArrayView(image).sliced(position, 4) == QByteArrayView(id, 4);
}

bool bitsJouables(quint16 bits)
{
    return bits == 8 || bits == 16 || bits == 32;
}

} // namespace

std::optional<Son::FormatOnde> Son::lireOnde(const QByteArray &image)
{
    const qsizetype taille = image.size();
    if (taille < TailleEnTeteRiff || !estId(image, 0, "RIFF") || !estId(image, 8, "WAVE"))
        return std::nullopt;

    // The RIFF size is not trusted: writers that stream often leave it wrong. The chunks are
    // walked to the end of the image instead.
    std::optional<FormatOnde> fmt;
    std::optional<std::pair<qsizetype, qsizetype>> donnees;
    // 64 bits wide, because a declared size can near 4 GiB and must not overflow the sum where
    // qsizetype has 32 bits.
    qint64 position = TailleEnTeteRiff;
    while (position + TailleEnTeteMorceau <= taille && !(fmt && donnees)) {
        const quint32 declare = lire32(image, position + 4);
        const qint64 corps = position + TailleEnTeteMorceau;
        const qint64 disponible = taille - corps;
        if (estId(image, position, "fmt ")) {
            // A longer chunk is accepted, but only its first 16 bytes are read.
            if (declare < TailleFmtPcm || declare > disponible)
                return std::nullopt;
            FormatOnde f;
            f.categorie = lire16(image, corps);
            f.canaux = lire16(image, corps + 2);
            f.frequence = lire32(image, corps + 4);
            f.octetsParSeconde = lire32(image, corps + 8);
            f.alignement = lire16(image, corps + 12);
            f.bitsParEchantillon = lire16(image, corps + 14);
            fmt = f;
        } else if (estId(image, position, "data")) {
            donnees = {qsizetype(corps), qsizetype(qMin<qint64>(declare, disponible))};
        }
        // An odd-sized chunk is followed by one pad byte.
        position = corps + qint64(declare) + (declare & 1);
    }
    if (!fmt || !donnees)
        return std::nullopt;

    FormatOnde onde = *fmt;
    // Two channels of 16 bits need an alignment of 2 * 16 / 8 = 4.
    if (onde.categorie != CategoriePcm || onde.canaux == 0 || onde.frequence == 0 ||
        !bitsJouables(onde.bitsParEchantillon) ||
        onde.alignement != onde.canaux * onde.bitsParEchantillon / 8)
        return std::nullopt;
    onde.debutDonnees = donnees->first;
    // Drops a trailing partial frame: 10 bytes at alignment 4 give 8. The checks above rule out a
    // zero divisor.
    onde.tailleDonnees = donnees->second - donnees->second % onde.alignement;
    if (onde.tailleDonnees == 0)
        return std::nullopt;
    return onde;
}
