// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

/// Reading a sound held in memory as a complete wave file image.
namespace Son {

/// What a RIFF/WAVE image says of its samples, and where they lie in it.
struct FormatOnde
{
    quint16 categorie = 0;          ///< format tag of the "fmt " chunk; 1 is PCM
    quint16 canaux = 0;             ///< channels
    quint32 frequence = 0;          ///< samples per second
    quint32 octetsParSeconde = 0;   ///< average bytes per second, as the header says
    quint16 alignement = 0;         ///< bytes per sample frame (all channels)
    quint16 bitsParEchantillon = 0; ///< 8 (unsigned), 16 or 32 (signed)
    qsizetype debutDonnees = 0;     ///< offset of the first sample byte in the image
    qsizetype tailleDonnees = 0;    ///< sample bytes to play, whole frames only

    bool operator==(const FormatOnde &) const = default;
};

/// Reads the "fmt " chunk and finds the "data" chunk of a RIFF/WAVE image, walking its chunks in
/// any order, skipping the others and the pad byte after each odd-sized one. A data chunk that
/// claims more bytes than the image holds is cut to what is there.
/// @return the format and the place of the samples, or std::nullopt when the image is not a PCM
/// wave that can be played (not RIFF/WAVE, a chunk missing, a compressed or unusual format, no
/// samples).
std::optional<FormatOnde> lireOnde(const QByteArray &image);

} // namespace Son
