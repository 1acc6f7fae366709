// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QSocketNotifier;

/// One clock per settings folder (the current directory). The first copy started in a folder
/// holds a lock in the user's runtime directory, named after the folder's canonical path, and
/// listens there; a later copy in the same folder reaches it instead of running. Nothing is
/// written into the settings folder itself.
class InstanceUnique : public QObject
{
    Q_OBJECT
public:
    InstanceUnique();
    ~InstanceUnique() override;

    /// Takes the folder's lock (a lock left by a process that has died, even one killed while it
    /// was taking it, is taken over) and, when it is taken, listens for later copies. False when
    /// a running copy holds it. Where no lock can be made at all (no runtime directory), the copy
    /// runs.
    bool prendre();

    /// For a copy that could not take the lock: asks the running copy to come to the front and
    /// waits for its answer, retrying a few seconds while that copy is still starting. True once
    /// it has answered; false, with one line on standard error, when it never does.
    bool appelerLaPremiere();

    /// The name of the lock and of the listening socket for a folder's canonical path, without
    /// their directory: the same folder always gives the same name, two folders never share one.
    static QString nomPourDossier(const QString &cheminCanonique);

    /// The user's runtime directory, where the lock and the socket go: XDG_RUNTIME_DIR when it
    /// names an absolute path to a directory of the user's own that only the user may enter.
    /// Any other value is ignored, as the base-directory rules say, with one line on standard
    /// error, and the replacement the toolkit would use when it is unset is taken instead
    /// (runtime-USER in the temporary folder, made if needed, checked the same way). Empty
    /// when neither can be used, or when it would be the settings folder itself.
    static QString dossierExecution();

signals:
    /// A later copy asked this one to come to the front.
    void appel();

private:
    void repondre();
    /// Where the running copy listens for later ones.
    QString cheminSocket() const;
    /// The lock file says nothing of its holder and has done so for longer than writing it
    /// takes: its copy was killed while taking it; or it names a live process but nobody has
    /// held it locked for that long: its copy died and the number went to another program.
    /// Waits while either is younger than that.
    bool verrouAbandonne() const;

    QString chemin_; // the lock's and the socket's path, less their suffix
    std::unique_ptr<QLockFile> verrou_;
    int ecoute_ = -1; // the listening Unix socket, once the lock is held
    QSocketNotifier *connexions_ = nullptr;
};
