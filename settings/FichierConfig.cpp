// SPDX-License-Identifier: MIT
#include "settings/FichierConfig.h"

#include "settings/CodecConfig.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Reasons of our own for a failed save, beside errno values.
constexpr int PasOrdinaire = -1;
constexpr int LienSansCible = -2;
constexpr int LienEtranger = -3;

/// The errno of a call that failed; never 0, which would pass for success.
int erreurSysteme()
{
    return errno != 0 ? errno : EIO;
}

/// Closes a file descriptor when it goes.
class Descripteur
{
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descripteur(const Descripteur &) = delete;
    Descripteur &operator=(const Descripteur &) = delete;

    bool valide() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    /// Closes it now; false, with errno set, when the close reports a failure.
    bool fermer()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

/// The file that config.cfg names: itself, or the regular file its links lead to.
struct Cible
{
    QByteArray chemin = FichierConfig::Nom;
    bool existe = false;
    struct stat etat = {};
};

/// Finds where config.cfg leads. Returns 0, or why there is no settings file to write there.
int resoudre(Cible &cible)
{
    struct stat lien = {};
    if (::lstat(FichierConfig::Nom, &lien) != 0)
        return errno == ENOENT ? 0 : errno;
    cible.etat = lien;
    if (S_ISLNK(lien.st_mode)) {
        // In a shared folder (sticky and writable by all), a link someone else planted is not
        // followed, as the kernel would not follow it either: the program run as root there
        // would otherwise rewrite whatever file the link names.
        struct stat dossier = {};
        if (::stat(".", &dossier) != 0)
            return errno;
        if ((dossier.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) &&
            lien.st_uid != ::geteuid() && lien.st_uid != dossier.st_uid)
            return LienEtranger;
        // The link stays as it is: what it leads to is the file read and rewritten.
        char *reel = ::realpath(FichierConfig::Nom, nullptr);
        if (reel == nullptr)
            return errno == ENOENT ? LienSansCible : errno;
        cible.chemin = reel;
        std::free(reel);
        if (::stat(cible.chemin.constData(), &cible.etat) != 0)
            return errno;
    }
    if (!S_ISREG(cible.etat.st_mode))
        return PasOrdinaire;
    cible.existe = true;
    return 0;
}

QByteArray nomTemporaire(const Cible &cible)
{
    return cible.chemin + FichierConfig::SuffixeTemporaire;
}

/// Removes a temporary file left behind by a save that was killed; only a regular file of that
/// name is one.
bool retirerTemporaire(const QByteArray &nom)
{
    struct stat etat = {};
    return ::lstat(nom.constData(), &etat) == 0 && S_ISREG(etat.st_mode) &&
           ::unlink(nom.constData()) == 0;
}

bool toutEcrire(int fd, QByteArrayView octets, off_t position)
{
    while (!octets.isEmpty()) {
        const ssize_t ecrits = ::pwrite(fd, octets.data(), size_t(octets.size()), position);
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0) {
            if (ecrits == 0)
                errno = EIO;
            return false;
        }
        octets = octets.sliced(ecrits);
        position += ecrits;
    }
    return true;
}

/// The new record into the temporary file, synced, renamed over the file. Returns 0 or errno;
/// on failure the file is untouched and the temporary file is gone.
int parTemporaire(const Cible &cible, const QByteArray &ligne)
{
    const QByteArray nom = nomTemporaire(cible);
    const mode_t mode = cible.existe ? (cible.etat.st_mode & 07777) : 0666;
    const auto creer = [&] {
        return ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    };
    int fd = creer();
    if (fd < 0 && errno == EEXIST && retirerTemporaire(nom))
        fd = creer();
    if (fd < 0)
        return erreurSysteme();
    Descripteur temporaire(fd);
    bool ok = true;
    if (cible.existe) {
        // The file keeps its owner where that is allowed (a save made as root), then its
        // permission bits, which the creation masked with the umask.
        if (cible.etat.st_uid != ::geteuid() || cible.etat.st_gid != ::getegid())
            (void)::fchown(fd, cible.etat.st_uid, cible.etat.st_gid);
        ok = ::fchmod(fd, mode) == 0;
    }
    ok = ok && toutEcrire(fd, ligne, 0) && ::fdatasync(fd) == 0 && temporaire.fermer() &&
         ::rename(nom.constData(), cible.chemin.constData()) == 0;
    if (ok)
        return 0;
    const int erreur = erreurSysteme();
    ::unlink(nom.constData());
    return erreur;
}

/// The new record written over the file itself, which is never empty nor partial on the way:
/// first the old record is lengthened with blank lines up to the new one's length (where a full
/// disk shows), then the new record, padded with blank lines to the file's length, goes over it
/// in one write, then the file is cut to the record. Returns 0 or errno.
int surPlace(const Cible &cible, const QByteArray &ligne)
{
    Descripteur fichier(
        ::open(cible.chemin.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fichier.valide())
        return erreurSysteme();
    struct stat etat = {};
    if (::fstat(fichier.fd(), &etat) != 0)
        return erreurSysteme();
    if (!S_ISREG(etat.st_mode))
        return PasOrdinaire;
    off_t ancienne = etat.st_size;
    if (ancienne > FichierConfig::TailleMaximale) {
        // Longer than any file the reader takes: a damaged one, cut first so that the padding
        // stays small.
        if (::ftruncate(fichier.fd(), FichierConfig::TailleMaximale) != 0)
            return erreurSysteme();
        ancienne = FichierConfig::TailleMaximale;
    }
    if (ancienne < ligne.size()) {
        const QByteArray bourrage(ligne.size() - ancienne, CodecConfig::Bourrage);
        if (!toutEcrire(fichier.fd(), bourrage, ancienne)) {
            const int erreur = erreurSysteme();
            (void)::ftruncate(fichier.fd(), ancienne);
            return erreur;
        }
    }
    const QByteArray contenu = CodecConfig::recouvrant(ligne, qsizetype(ancienne));
    if (!toutEcrire(fichier.fd(), contenu, 0))
        return erreurSysteme();
    // The padded record already reads as the record alone: a cut that fails changes nothing
    // the reader sees.
    (void)::ftruncate(fichier.fd(), ligne.size());
    if (::fdatasync(fichier.fd()) != 0 || !fichier.fermer())
        return erreurSysteme();
    return 0;
}

bool enEchec = false;

std::function<void()> &temoinSauvegardes()
{
    static std::function<void()> temoin;
    return temoin;
}

const char *raison(int erreur)
{
    switch (erreur) {
    case PasOrdinaire:
        return "ce n'est pas un fichier ordinaire";
    case LienSansCible:
        return "le lien ne mène à aucun fichier";
    case LienEtranger:
        return "lien d'un autre utilisateur dans un dossier partagé";
    default:
        return std::strerror(erreur);
    }
}

/// The absolute path of config.cfg, also when the current directory has been removed (the
/// system then gives its last path only through /proc).
QByteArray cheminAbsolu()
{
    QByteArray dossier(PATH_MAX, Qt::Uninitialized);
    if (::getcwd(dossier.data(), size_t(dossier.size())) != nullptr) {
        dossier.truncate(qsizetype(std::strlen(dossier.constData())));
    } else {
        const ssize_t n = ::readlink("/proc/self/cwd", dossier.data(), size_t(dossier.size()));
        dossier.truncate(qMax<ssize_t>(n, 0));
        if (dossier.endsWith(" (deleted)"))
            dossier.chop(qsizetype(sizeof " (deleted)" - 1));
    }
    return (dossier.endsWith('/') ? dossier : dossier + '/') + FichierConfig::Nom;
}

/// Reports the first failure of a run of failures on standard error, and the panel's title
/// follows the last save's outcome.
void signaler(int erreur)
{
    if ((erreur != 0) == enEchec)
        return;
    enEchec = erreur != 0;
    if (enEchec) {
        std::fprintf(stderr, "horloge-orvo: impossible d'enregistrer %s : %s\n",
                     cheminAbsolu().constData(), raison(erreur));
        std::fflush(stderr);
    }
    emit FichierConfig::Suivi::instance().echecChange(enEchec);
}

} // namespace

FichierConfig::Suivi &FichierConfig::Suivi::instance()
{
    static Suivi suivi;
    return suivi;
}

bool FichierConfig::derniereSauveEchouee()
{
    return enEchec;
}

bool FichierConfig::Sauve(const ConfigHorloge &rec, qint16 couleur)
{
    const QByteArray ligne = CodecConfig::ecrire(rec, couleur);
    Cible cible;
    int erreur = resoudre(cible);
    // A file its user made read-only keeps its record: replacing it would undo that.
    if (erreur == 0 && cible.existe &&
        ::faccessat(AT_FDCWD, cible.chemin.constData(), W_OK, AT_EACCESS) != 0)
        erreur = erreurSysteme();
    if (erreur == 0) {
        erreur = parTemporaire(cible, ligne);
        if (erreur != 0 && cible.existe)
            erreur = surPlace(cible, ligne);
    }
    signaler(erreur);
    // The observer hears of every save once it is over, whatever its outcome.
    if (temoinSauvegardes())
        temoinSauvegardes()();
    return erreur == 0;
}

void FichierConfig::observerSauvegardes(std::function<void()> temoin)
{
    temoinSauvegardes() = std::move(temoin);
}

FichierConfig::Lecture FichierConfig::lire(ConfigHorloge &rec)
{
    Cible cible;
    if (resoudre(cible) != 0 || !cible.existe)
        return Lecture::Absent;
    retirerTemporaire(nomTemporaire(cible));

    // Never blocks, whatever took the file's place since it was looked at.
    Descripteur fichier(
        ::open(cible.chemin.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat etat = {};
    if (!fichier.valide() || ::fstat(fichier.fd(), &etat) != 0 || !S_ISREG(etat.st_mode))
        return Lecture::Absent;

    QByteArray data(TailleMaximale + 1, Qt::Uninitialized);
    qsizetype lus = 0;
    while (lus < data.size()) {
        const ssize_t n = ::read(fichier.fd(), data.data() + lus, size_t(data.size() - lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Lecture::Echec; // an unreadable file is not an empty one
        if (n == 0)
            break;
        lus += n;
    }
    data.truncate(lus);
    const bool coupe = data.size() > TailleMaximale;
    const bool ok = CodecConfig::lire(
        QByteArrayView(data).first(qMin<qint64>(data.size(), TailleMaximale)), rec, coupe);
    return ok ? Lecture::Complete : Lecture::Echec;
}
