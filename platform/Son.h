// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

/// Playing a sound held in memory as a complete wave file image, through the desktop's audio
/// server.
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

/// Starts playing a complete wave file image and returns at once, without waiting for the sound.
/// A sound started by an earlier call and still playing is stopped and replaced. When the image
/// cannot be played or there is no audio output, nothing plays and nothing is reported. The
/// audio part of the player is a module loaded by the first call; when it cannot be loaded,
/// nothing plays and one line on standard error, once a run, names it and says why. The
/// image's bytes are shared, not copied, and kept until the sound is replaced. Once the sound has
/// played out, and no other has followed within two seconds, its stream on the audio server is
/// closed, so that an idle program costs the server and itself nothing.
/// @return whether the sound went to an audio output: false when the image cannot be played,
/// there is no output or the stream could not be started.
bool jouer(const QByteArray &image);

/// Rings the display's bell (the terminal bell of the window system), for a sound that could not
/// play. Returns at once.
void sonnette();

/// How many times jouer() has been called in this process, played or not, so that a caller's
/// request for a sound can be seen without an audio device.
int demandes();

/// How many times sonnette() has been called in this process.
int sonnettes();

/// Whether a stream is open on the audio server for a sound that is playing or has just played.
bool fluxOuvert();

} // namespace Son
