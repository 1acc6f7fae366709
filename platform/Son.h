// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <optional>

class QObject;

/// Playing a sound held in memory as a complete wave file image, through the desktop's audio
/// server.
namespace Son {

/// The longest a sound may take to start on the audio server, in ms; one that has not started
/// by then is dropped and reported as not played.
inline constexpr int BorneDemarrage = 500;

/// Starts playing a complete wave file image and returns at once, waiting neither for the sound
/// nor for the audio server. A sound started by an earlier call and still playing is stopped and
/// replaced. The sound is played by a player program of its own, started by the first sound and
/// let go two seconds after the last one has played out, so that nothing the audio server does
/// can stop the caller, and an idle program keeps no connection, thread or memory for sound;
/// each start looks for the server afresh. When the player cannot be found, one line on
/// standard error, once a run, names it and says why.
/// The outcome reaches rappel once, later, on the caller's thread, unless contexte is gone by
/// then: true when the audio server plays the sound; false when the image cannot be played, the
/// player cannot run, there is no audio server, or the sound has not started within
/// BorneDemarrage ms. The image's bytes are read before the call returns.
void jouer(const QByteArray &image, QObject *contexte, std::function<void(bool joue)> rappel);

/// Rings the display's bell (the terminal bell of the window system), for a sound that could not
/// play. Returns at once.
void sonnette();

/// How many times jouer() has been called in this process, played or not, so that a caller's
/// request for a sound can be seen without an audio device.
int demandes();

/// How many sounds asked for have no outcome yet.
int enAttente();

/// How many times sonnette() has been called in this process.
int sonnettes();

/// Whether the player program runs, for a sound that is playing, is about to, or has just
/// played.
bool lecteurEnMarche();

/// Ends the player at once, a sound in progress with it; sounds without an outcome yet are not
/// played and get none. Runs by itself when the application is about to quit, so that the
/// program never ends with a player of its own still running.
void fermer();

} // namespace Son
