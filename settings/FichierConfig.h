// SPDX-License-Identifier: MIT
#pragma once

#include "core/ModuleDeclar.h"

#include <functional>

/// The settings file "config.cfg" in the current directory.
namespace FichierConfig {

inline constexpr char Nom[] = "config.cfg";

/// The most of the file the reader takes in; a longer file is a damaged one.
inline constexpr qint64 TailleMaximale = 64 * 1024;

/// Rewrites the whole file with rec, field 1 from couleur. The new record goes to a temporary
/// file renamed over the old one, so a failure mid-save leaves the previous record whole; where
/// the folder cannot take a temporary file, the file is rewritten in place. Returns false when
/// the record could not be written; nothing in memory changes either way.
bool Sauve(const ConfigHorloge &rec, qint16 couleur);

/// Calls `temoin` after every save, whether it succeeded or not (tests); an empty function
/// stops.
void observerSauvegardes(std::function<void()> temoin);

enum class Lecture { Absent, Echec, Complete };

/// Reads the file's records into rec (see CodecConfig::lire). Absent: no file, or one that
/// cannot be opened; rec is unchanged.
Lecture lire(ConfigHorloge &rec);

} // namespace FichierConfig
