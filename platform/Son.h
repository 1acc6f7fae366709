// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

/// Playing a sound held in memory as a complete wave file image, through the desktop's audio
/// server.
namespace Son {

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
