// SPDX-License-Identifier: MIT
#pragma once

#include "core/ModuleDeclar.h"

#include <QByteArray>
#include <QByteArrayView>

/// The settings file's one-line record: ten comma-separated fields ending in CR LF, texts in
/// double quotes, numbers in plain decimal, "." as the decimal separator of field 3 and an empty
/// field 3 when the left edge is unset. The file is single-byte text (Latin-1).
namespace CodecConfig {

/// The record line for rec, with field 1 taken from couleur. Characters the format cannot carry
/// in a text (the double quote, line ends, anything beyond Latin-1) are left out of it, so what
/// is written always reads back to the same values.
QByteArray ecrire(const ConfigHorloge &rec, qint16 couleur);

/// The text as ecrire() writes it.
QString texteEcrit(const QString &texte);

/// The byte that pads a record rewritten over a longer file: a blank line to the reader.
inline constexpr char Bourrage = '\n';

/// ligne followed by as many Bourrage bytes as make it taille bytes long (ligne itself when it is
/// that long already). Over a file of taille bytes it reads as ligne alone; written after a record
/// it leaves that record read as before.
QByteArray recouvrant(const QByteArray &ligne, qsizetype taille);

/// Reads every record of data into rec, each field stored as soon as it is read, so a failure
/// leaves the fields read before it with their new values. Returns true when the whole data was
/// read without failure. A UTF-8 byte-order mark before the first record is skipped. `coupe` says
/// that data is only the beginning of a longer file: reaching its end is then a failure too.
bool lire(QByteArrayView data, ConfigHorloge &rec, bool coupe = false);

/// Field 3 as written: the shortest decimal that reads back to the same single-precision value,
/// with no exponent and no decimal point when whole.
QByteArray reel(float valeur);

} // namespace CodecConfig
