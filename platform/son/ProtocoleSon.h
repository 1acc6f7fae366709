// SPDX-License-Identifier: MIT
#pragma once

/// What the clock and its sound player say to each other. The player is a program of its own,
/// started by the clock for its sounds as
///     horloge-orvo-son BITS FREQUENCE CANAUX OCTETS
/// (8-bit samples unsigned, 16- and 32-bit signed little-endian). It reads OCTETS bytes of
/// samples on its standard input, then one byte per request; it answers each play request with
/// one byte on its standard output, in order. The end of its standard input ends it at once.
namespace ProtocoleSon {

/// Request: play the samples from their start, replacing the sound in progress.
inline constexpr char Jouer = 'J';
/// Request: stop the sound in progress; no answer.
inline constexpr char Arreter = 'A';

/// Answer to a play request: the audio server has the sound and plays it.
inline constexpr char Joue = 'J';
/// Answer to a play request: the sound cannot play (no server, it failed or refused the
/// stream); the player ends after it.
inline constexpr char Impossible = 'E';
/// Told once the sound has played out on the server.
inline constexpr char Fini = 'F';

} // namespace ProtocoleSon
