// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

class QSocketNotifier;

#include <array>
#include <memory>

/// The identity of the time zone file that the C library reads for local time (/etc/localtime,
/// followed through its symbolic links): device, inode, modification and change times, or -1 in
/// each where there is no such file. The file is looked up again only after the kernel has
/// reported a change to it, to a link on the way to it or to a folder holding one (inotify), so
/// that a reading costs at most one non-blocking read of that report instead of a walk of the
/// path: the clock reads it every second. Where the kernel cannot report (no inotify, a folder on
/// the way missing), the file is looked up at every reading.
class FichierDeZone
{
public:
    /// How the kernel's reports reach the readings.
    enum class Rapports {
        /// Read at each reading: a change made before it shows in its answer.
        ALaLecture,
        /// Read by the thread's event loop when it has one (else at each reading): a change
        /// shows in the first reading after the loop has seen its report, and a reading makes
        /// no system call.
        ParLaBoucle,
    };

    explicit FichierDeZone(QByteArray chemin = QByteArrayLiteral("/etc/localtime"),
                           Rapports rapports = Rapports::ALaLecture);
    ~FichierDeZone();
    FichierDeZone(const FichierDeZone &) = delete;
    FichierDeZone &operator=(const FichierDeZone &) = delete;

    /// The file's identity now, as the reports it has seen say.
    std::array<qint64, 4> identite();

private:
    bool surveiller();
    void arreter();
    /// Reads every report waiting; false when the descriptor failed.
    bool lireRapports();

    QByteArray chemin_;
    Rapports mode_;
    int rapports_ = -1; // the inotify descriptor, -1 once the file is looked up at every reading
    std::unique_ptr<QSocketNotifier> avis_; // the loop's watch on it, in the loop's mode
    bool enPanne_ = false;                  // the loop found the descriptor failed
    bool connue_ = false;                   // identite_ holds since the watches were set
    std::array<qint64, 4> identite_{};
};
