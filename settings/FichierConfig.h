// SPDX-License-Identifier: MIT
#pragma once

#include "core/ModuleDeclar.h"

#include <QObject>

#include <functional>

/// The settings file "config.cfg" in the current directory. Only a regular file is read or
/// written under that name, or the regular file that it links to: a link stays a link and its
/// target gets the record. Anything else there (a folder, a FIFO, a socket, a device, a link to
/// one of them or to nothing) is no settings file: it is never read, written or replaced.
namespace FichierConfig {

inline constexpr char Nom[] = "config.cfg";

/// Appended to the file's name to name the temporary file that takes the new record before it
/// replaces the file. It is always the same name, so at most one is ever left behind (by a
/// program killed mid-save), and the next read or save removes it: a regular file of the
/// user's own with one link. Whatever else holds that name (another user's file, a FIFO, a
/// link) is never opened, followed or removed; the save goes on without it.
inline constexpr char SuffixeTemporaire[] = ".horloge-orvo.tmp";

/// The most of the file the reader takes in; a longer file is a damaged one.
inline constexpr qint64 TailleMaximale = 64 * 1024;

/// Rewrites the whole file with rec, field 1 from couleur. The new record goes to the temporary
/// file, synced, then renamed over the old one, which keeps its permission bits. Where that
/// cannot be done (the folder refuses the temporary file, for whatever reason), the file is
/// rewritten in place, so that whenever the program is stopped the file holds the old record or
/// the new one: the new record padded with blank lines over the old one, then the file cut to
/// the record's length and synced. Where there is no file yet, the first record is written
/// straight into a new one instead. Every open is made relative to the folder found when the
/// save began, never through a link swapped in since, and what it opened is checked before a
/// byte is written: the in-place rewrite writes only the regular file it looked at, and one
/// with other hard links only where the user's own link leads to it. A file its user may not
/// write is left as it is (root may).
/// Returns false when the record could not be written; nothing in memory changes either way.
/// The first failure after a success is reported on standard error in one line naming the file
/// and the reason.
bool Sauve(const ConfigHorloge &rec, qint16 couleur);

/// From now on, until synchroniserDifferees(), a save through the temporary file does not wait
/// for the disk before it renames the file over the old one: for the saves of start-up, which
/// come before the window can show. Whatever is killed meanwhile, the file holds the old record
/// or the new one (the rename replaces it whole); the file systems Debian installs (ext4 by
/// default, also xfs and btrfs) write a file renamed over another before the rename itself, so
/// a power cut leaves one or the other too. The in-place rewrite and the first direct creation
/// still wait for the disk.
void differerSynchronisation();

/// Ends the deferral: the file is synced now if a save left it unsynced.
void synchroniserDifferees();

/// Calls `temoin` after every save, whether it succeeded or not (tests); an empty function
/// stops.
void observerSauvegardes(std::function<void()> temoin);

/// True while the last save failed.
bool derniereSauveEchouee();

/// Says when saves start failing and when one succeeds again.
class Suivi : public QObject
{
    Q_OBJECT
public:
    static Suivi &instance();
signals:
    void echecChange(bool echec);
};

enum class Lecture { Absent, Echec, Complete };

/// Reads the file's records into rec (see CodecConfig::lire). Absent: no settings file (see
/// above), or one that cannot be opened; rec is unchanged. Echec: a damaged record, or a read
/// error. Removes a temporary file that a killed save left behind.
Lecture lire(ConfigHorloge &rec);

} // namespace FichierConfig
