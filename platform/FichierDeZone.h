// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <array>

/// The identity of the time zone file that the C library reads for local time (/etc/localtime,
/// followed through its symbolic links): device, inode, modification and change times, or -1 in
/// each where there is no such file. The file is looked up again only after the kernel has
/// reported a change to it, to a link on the way to it or to a folder holding one (inotify), so
/// that a reading costs one non-blocking read of that report instead of a walk of the path: the
/// clock reads it every second. Where the kernel cannot report (no inotify, a folder on the way
/// missing), the file is looked up at every reading.
class FichierDeZone
{
public:
    explicit FichierDeZone(QByteArray chemin = QByteArrayLiteral("/etc/localtime"));
    ~FichierDeZone();
    FichierDeZone(const FichierDeZone &) = delete;
    FichierDeZone &operator=(const FichierDeZone &) = delete;

    /// The file's identity now: a change made before this call shows in its answer.
    std::array<qint64, 4> identite();

private:
    bool surveiller();
    void arreter();

    QByteArray chemin_;
    int rapports_ = -1;   // the inotify descriptor, -1 once the file is looked up at every reading
    bool connue_ = false; // identite_ holds since the watches were set
    std::array<qint64, 4> identite_{};
};
