// SPDX-License-Identifier: MIT
#include "app/InstanceUnique.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray Reponse = "premier-plan\n";
constexpr int AttenteMax = 5000; // ms: a first copy may still be starting, slowly
// ms: a copy writes who holds the lock in the same call that creates the lock file, so a lock
// still unreadable after this long was left by a copy killed between the two.
constexpr qint64 EcritureMax = 2000;

QString dossierCourant()
{
    const QDir courant = QDir::current();
    const QString canonique = courant.canonicalPath();
    return canonique.isEmpty() ? courant.absolutePath() : canonique;
}

/// The address of the Unix socket at that path; false when the path is too long for one.
bool adresse(const QString &chemin, sockaddr_un &adresse)
{
    const QByteArray octets = QFile::encodeName(chemin);
    std::memset(&adresse, 0, sizeof adresse);
    if (octets.size() >= qsizetype(sizeof adresse.sun_path))
        return false;
    adresse.sun_family = AF_UNIX;
    std::memcpy(adresse.sun_path, octets.constData(), size_t(octets.size()));
    return true;
}

sockaddr *generique(sockaddr_un &adresse)
{
    return reinterpret_cast<sockaddr *>(&adresse);
}

/// Whether a process holds the lock file locked. QLockFile's holder keeps it locked (flock) from
/// before it writes who it is until it lets the lock go, and the kernel lets it go when the
/// holder dies; the process number written in it may meanwhile belong to another program.
bool verrouTenu(const QString &fichier)
{
    const int fd = ::open(QFile::encodeName(fichier).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT;
    // Only a lock taken says nobody holds it; where the file system takes no lock, the number's
    // word stands.
    const bool tenu = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return tenu;
}

/// Why a runtime directory cannot be used, or nullptr when it can.
const char *inutilisable(const QByteArray &chemin)
{
    if (!chemin.startsWith('/'))
        return "chemin relatif";
    struct stat etat = {};
    if (::stat(chemin.constData(), &etat) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(etat.st_mode))
        return "pas un dossier";
    if (etat.st_uid != ::geteuid())
        return "dossier d'un autre utilisateur";
    if ((etat.st_mode & 077) != 0)
        return "ouvert à d'autres utilisateurs";
    return nullptr;
}
} // namespace

InstanceUnique::InstanceUnique() = default;

// The socket goes before the lock: once the lock is free, the socket's name is the next copy's.
InstanceUnique::~InstanceUnique()
{
    if (ecoute_ < 0)
        return;
    delete connexions_;
    ::close(ecoute_);
    ::unlink(QFile::encodeName(cheminSocket()).constData());
}

QString InstanceUnique::nomPourDossier(const QString &cheminCanonique)
{
    const QByteArray empreinte =
        QCryptographicHash::hash(cheminCanonique.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("horloge-orvo-") + QString::fromLatin1(empreinte.left(32));
}

QString InstanceUnique::dossierExecution()
{
    const QByteArray valeur = qgetenv("XDG_RUNTIME_DIR");
    QString execution;
    if (valeur.isEmpty()) {
        execution = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    } else if (const char *raison = inutilisable(valeur)) {
        std::fprintf(stderr, "horloge-orvo: XDG_RUNTIME_DIR « %s » ignoré : %s\n",
                     valeur.constData(), raison);
        std::fflush(stderr);
        // WORKAROUND: Qt 6.4 takes a relative or missing XDG_RUNTIME_DIR as it stands; its own
        // replacement for an unset one is rebuilt here, without touching the variable, which
        // other libraries of the process read too.
        const passwd *utilisateur = ::getpwuid(::geteuid());
        const QString nom = utilisateur != nullptr ? QFile::decodeName(utilisateur->pw_name)
                                                   : QString::number(::geteuid());
        execution = QDir::tempPath() + QStringLiteral("/runtime-") + nom;
        const QByteArray chemin = QFile::encodeName(execution);
        (void)::mkdir(chemin.constData(), 0700);
        if (inutilisable(chemin) != nullptr)
            return {};
    } else {
        execution = QFile::decodeName(valeur);
    }
    if (execution.isEmpty())
        return {};
    // Never the settings folder: nothing but the settings file is ever written there.
    const QString canonique = QFileInfo(execution).canonicalFilePath();
    if (canonique.isEmpty() || canonique == dossierCourant())
        return {};
    return execution;
}

bool InstanceUnique::prendre()
{
    const QString execution = dossierExecution();
    if (execution.isEmpty())
        return true;
    chemin_ = execution + QLatin1Char('/') + nomPourDossier(dossierCourant());
    verrou_ = std::make_unique<QLockFile>(chemin_ + QStringLiteral(".lock"));
    // Only a dead holder makes a lock stale, never its age: a clock runs for days.
    verrou_->setStaleLockTime(0);
    if (!verrou_->tryLock(0)) {
        if (verrou_->error() != QLockFile::LockFailedError)
            return true;
        if (!verrouAbandonne())
            return false;
        verrou_->removeStaleLockFile();
        if (!verrou_->tryLock(0))
            return verrou_->error() != QLockFile::LockFailedError;
    }

    // A socket left by a copy that was killed: the lock says no copy is using it any more.
    const QByteArray nomSocket = QFile::encodeName(cheminSocket());
    ::unlink(nomSocket.constData());
    // Where it cannot listen, the copy runs all the same, unreachable by later ones.
    sockaddr_un ici;
    if (!adresse(cheminSocket(), ici))
        return true;
    ecoute_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (ecoute_ < 0)
        return true;
    // Only the user reaches it, as only the user reaches the runtime directory.
    if (::bind(ecoute_, generique(ici), sizeof ici) != 0 ||
        ::chmod(nomSocket.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(ecoute_, 8) != 0) {
        ::close(ecoute_);
        ecoute_ = -1;
        return true;
    }
    connexions_ = new QSocketNotifier(ecoute_, QSocketNotifier::Read, this);
    connect(connexions_, &QSocketNotifier::activated, this, &InstanceUnique::repondre);
    return true;
}

QString InstanceUnique::cheminSocket() const
{
    return chemin_ + QStringLiteral(".sock");
}

bool InstanceUnique::verrouAbandonne() const
{
    const QString fichier = chemin_ + QStringLiteral(".lock");
    const QDeadlineTimer limite(EcritureMax);
    for (;;) {
        qint64 pid = 0;
        QString hote, application;
        if (verrou_->getLockInfo(&pid, &hote, &application)) {
            // Its number names a live process (a dead one is taken over by tryLock itself).
            if (verrouTenu(fichier))
                return false;
            // Yet nobody holds the file: its holder is letting it go this moment and removes
            // it next, or it died and its number went to another program.
            if (limite.hasExpired())
                return true;
            QThread::msleep(50);
            continue;
        }
        const QDateTime ecrit = QFileInfo(fichier).lastModified();
        // A date in the future (the clock set back) is not a lock being written either.
        if (!ecrit.isValid() || qAbs(ecrit.msecsTo(QDateTime::currentDateTime())) > EcritureMax)
            return true;     // gone meanwhile, or abandoned
        QThread::msleep(50); // a copy may be writing it this very moment
    }
}

void InstanceUnique::repondre()
{
    int client;
    while ((client = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
        emit appel();
        // A new connection's buffer takes these few bytes at once; a caller gone already
        // is no matter.
        [[maybe_unused]] const ssize_t envoye =
            ::send(client, Reponse.constData(), size_t(Reponse.size()), MSG_NOSIGNAL);
        ::close(client);
    }
}

bool InstanceUnique::appelerLaPremiere()
{
    const QDeadlineTimer limite(AttenteMax);
    QByteArray reponse;
    sockaddr_un premiere;
    const bool joignable = adresse(cheminSocket(), premiere);
    while (joignable && !limite.hasExpired() && reponse != Reponse) {
        reponse.clear();
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            break;
        if (::connect(socket, generique(premiere), sizeof premiere) != 0) {
            ::close(socket);
            QThread::msleep(50); // the first copy holds the lock but does not listen yet
            continue;
        }
        char lu[64];
        pollfd attente{socket, POLLIN, 0};
        ssize_t taille = 0;
        while (reponse.size() < Reponse.size() &&
               ::poll(&attente, 1, int(limite.remainingTime())) > 0 &&
               (taille = ::read(socket, lu, sizeof lu)) > 0)
            reponse.append(lu, taille);
        ::close(socket);
    }
    if (reponse == Reponse)
        return true;
    qint64 pid = 0;
    QString hote, application;
    verrou_->getLockInfo(&pid, &hote, &application);
    std::fprintf(stderr, "horloge-orvo: l'horloge de ce dossier (processus %lld) ne répond pas\n",
                 static_cast<long long>(pid));
    return false;
}
