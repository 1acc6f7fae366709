// SPDX-License-Identifier: MIT
#include "settings/FichierConfig.h"

#include "settings/CodecConfig.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

/// Reasons of our own for a failed save, beside errno values.
constexpr int PasOrdinaire = -1;
constexpr int LienSansCible = -2;
constexpr int LienEtranger = -3;
constexpr int Remplace = -4;
constexpr int PlusieursLiens = -5;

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
    Descripteur(Descripteur &&autre) noexcept : fd_(std::exchange(autre.fd_, -1)) {}
    Descripteur &operator=(Descripteur &&autre) noexcept
    {
        if (this != &autre) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = std::exchange(autre.fd_, -1);
        }
        return *this;
    }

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

/// The file that config.cfg names: itself, or the regular file its links lead to; found once per
/// save, then reached only through the descriptor of the folder that holds it and its name
/// there, so that no later open goes through a link or a folder swapped in meanwhile.
struct Cible
{
    Descripteur dossier{-1};
    QByteArray nom = FichierConfig::Nom;
    bool existe = false;
    /// config.cfg is a link of the user's own, followed on purpose to the file it names.
    bool lienSuivi = false;
    struct stat etat = {};
};

/// The folder named by chemin, as a descriptor to open files relative to; a link in its last
/// part is not followed.
int ouvrirDossier(const char *chemin)
{
    return ::open(chemin, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/// Finds where config.cfg leads. Returns 0, or why there is no settings file to write there.
int resoudre(Cible &cible)
{
    Descripteur courant(ouvrirDossier("."));
    if (!courant.valide())
        return erreurSysteme();
    struct stat lien = {};
    if (::fstatat(courant.fd(), FichierConfig::Nom, &lien, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return errno;
        cible.dossier = std::move(courant);
        return 0;
    }
    cible.etat = lien;
    if (!S_ISLNK(lien.st_mode)) {
        cible.dossier = std::move(courant);
    } else {
        // In a shared folder (sticky and writable by all), a link someone else planted is not
        // followed, as the kernel would not follow it either: the program run as root there
        // would otherwise rewrite whatever file the link names.
        struct stat dossier = {};
        if (::fstat(courant.fd(), &dossier) != 0)
            return errno;
        if ((dossier.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) &&
            lien.st_uid != ::geteuid() && lien.st_uid != dossier.st_uid)
            return LienEtranger;
        // The link stays as it is: what it leads to is the file read and rewritten.
        char *reel = ::realpath(FichierConfig::Nom, nullptr);
        if (reel == nullptr)
            return errno == ENOENT ? LienSansCible : errno;
        QByteArray chemin = reel;
        std::free(reel);
        const qsizetype barre = chemin.lastIndexOf('/');
        cible.nom = chemin.mid(barre + 1);
        cible.dossier =
            Descripteur(ouvrirDossier(barre == 0 ? "/" : chemin.left(barre).constData()));
        if (!cible.dossier.valide())
            return erreurSysteme();
        // The path has no link left: one found now was swapped in since.
        if (::fstatat(cible.dossier.fd(), cible.nom.constData(), &cible.etat,
                      AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? LienSansCible : errno;
        cible.lienSuivi = true;
    }
    if (!S_ISREG(cible.etat.st_mode))
        return PasOrdinaire;
    cible.existe = true;
    return 0;
}

QByteArray nomTemporaire(const Cible &cible)
{
    return cible.nom + FichierConfig::SuffixeTemporaire;
}

/// Removes a temporary file left behind by a save of ours that was killed: only a regular file
/// of that name, ours, with no other link, is one. Anything else there (another user's file, a
/// FIFO, a link) is left as it is, unopened.
bool retirerTemporaire(const Cible &cible)
{
    const QByteArray nom = nomTemporaire(cible);
    struct stat etat = {};
    return ::fstatat(cible.dossier.fd(), nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(etat.st_mode) && etat.st_uid == ::geteuid() && etat.st_nlink == 1 &&
           ::unlinkat(cible.dossier.fd(), nom.constData(), 0) == 0;
}

/// Whether what fd opened is a regular file with one link (more where the user's own link led
/// to it), and, where attendu is given, that very file. Returns 0 or why not.
int verifierOuvert(int fd, const struct stat *attendu, bool plusieursLiensPermis)
{
    struct stat etat = {};
    if (::fstat(fd, &etat) != 0)
        return erreurSysteme();
    if (!S_ISREG(etat.st_mode))
        return PasOrdinaire;
    if (attendu != nullptr && (etat.st_dev != attendu->st_dev || etat.st_ino != attendu->st_ino))
        return Remplace;
    if (etat.st_nlink != 1 && !plusieursLiensPermis)
        return PlusieursLiens;
    return 0;
}

/// Removes the file of that name in the folder if it is still the one fd opened.
void retirerSiLeMeme(const Cible &cible, const QByteArray &nom, int fd)
{
    struct stat ouvert = {};
    struct stat entree = {};
    if (::fstat(fd, &ouvert) == 0 &&
        ::fstatat(cible.dossier.fd(), nom.constData(), &entree, AT_SYMLINK_NOFOLLOW) == 0 &&
        ouvert.st_dev == entree.st_dev && ouvert.st_ino == entree.st_ino)
        ::unlinkat(cible.dossier.fd(), nom.constData(), 0);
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

bool synchronisationDifferee = false;
bool synchronisationEnAttente = false;

/// Waits for the data to reach the disk, or leaves that for later while start-up defers it.
bool synchroniserOuDifferer(int fd)
{
    if (!synchronisationDifferee)
        return ::fdatasync(fd) == 0;
    synchronisationEnAttente = true;
    return true;
}

/// How a save through the temporary file ended.
struct Issue
{
    int erreur = 0;
    /// The temporary file could not even be created: nothing was written anywhere.
    bool temporaireRefuse = false;
};

/// The new record into the temporary file, synced, renamed over the file. On failure the file
/// is untouched and the temporary file is gone.
Issue parTemporaire(const Cible &cible, const QByteArray &ligne)
{
    const QByteArray nom = nomTemporaire(cible);
    const mode_t mode = cible.existe ? (cible.etat.st_mode & 07777) : 0666;
    const auto creer = [&] {
        return ::openat(cible.dossier.fd(), nom.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    };
    int fd = creer();
    if (fd < 0 && errno == EEXIST && retirerTemporaire(cible))
        fd = creer();
    if (fd < 0)
        return {erreurSysteme(), true};
    Descripteur temporaire(fd);
    int erreur = verifierOuvert(fd, nullptr, false);
    if (erreur != 0)
        return {erreur, true}; // not ours after all: left as it is
    bool ok = true;
    if (cible.existe) {
        // The file keeps its owner where that is allowed (a save made as root), then its
        // permission bits, which the creation masked with the umask.
        if (cible.etat.st_uid != ::geteuid() || cible.etat.st_gid != ::getegid())
            (void)::fchown(fd, cible.etat.st_uid, cible.etat.st_gid);
        ok = ::fchmod(fd, mode) == 0;
    }
    ok = ok && toutEcrire(fd, ligne, 0) && synchroniserOuDifferer(fd) &&
         ::renameat(cible.dossier.fd(), nom.constData(), cible.dossier.fd(),
                    cible.nom.constData()) == 0;
    if (ok)
        return temporaire.fermer() ? Issue{} : Issue{erreurSysteme()};
    erreur = erreurSysteme();
    retirerSiLeMeme(cible, nom, fd);
    return {erreur};
}

/// A save of the very record the file already holds (the start-up saves, one per setting the
/// load sequence puts back, each write what was read): the same bytes written over themselves.
/// The save happens as any other (the file is written and closed, its time changes, the sync is
/// made or deferred alike), and nothing the disk holds changes on the way, so no state of it can
/// be torn; no new file is made, and no old one freed, which on most file systems costs more
/// than the rest of the save. Only a regular file with one link, the very one checked, readable
/// and holding exactly that record. Returns 0 or errno, or nothing where it is not such a save.
std::optional<int> memeRecord(const Cible &cible, const QByteArray &ligne)
{
    if (!cible.existe || cible.etat.st_size != ligne.size() || cible.etat.st_nlink != 1)
        return std::nullopt;
    Descripteur fichier(::openat(cible.dossier.fd(), cible.nom.constData(),
                                 O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fichier.valide() || verifierOuvert(fichier.fd(), &cible.etat, false) != 0)
        return std::nullopt;
    QByteArray lu(ligne.size() + 1, Qt::Uninitialized);
    ssize_t lus = 0;
    do
        lus = ::pread(fichier.fd(), lu.data(), size_t(lu.size()), 0);
    while (lus < 0 && errno == EINTR);
    if (lus != ligne.size() || QByteArrayView(lu.constData(), lus) != ligne)
        return std::nullopt;
    // A temporary file left by a killed save goes at the next save, whichever way it writes.
    retirerTemporaire(cible);
    if (!toutEcrire(fichier.fd(), ligne, 0) || !synchroniserOuDifferer(fichier.fd()) ||
        !fichier.fermer())
        return erreurSysteme();
    return 0;
}

/// The first record, written straight into a new file, where there is no file yet and the
/// temporary name is refused (someone else holds it). Returns 0 or errno; on failure no file
/// is left.
int creerDirectement(const Cible &cible, const QByteArray &ligne)
{
    Descripteur fichier(::openat(
        cible.dossier.fd(), cible.nom.constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fichier.valide())
        return erreurSysteme();
    int erreur = verifierOuvert(fichier.fd(), nullptr, false);
    if (erreur != 0)
        return erreur;
    if (toutEcrire(fichier.fd(), ligne, 0) && ::fdatasync(fichier.fd()) == 0)
        return fichier.fermer() ? 0 : erreurSysteme();
    erreur = erreurSysteme();
    retirerSiLeMeme(cible, cible.nom, fichier.fd());
    return erreur;
}

/// The new record written over the file itself, which is never empty nor partial on the way:
/// first the old record is lengthened with blank lines up to the new one's length (where a full
/// disk shows), then the new record, padded with blank lines to the file's length, goes over it
/// in one write, then the file is cut to the record. Only the very file that was checked is
/// written: opened without following a link, then checked again. Returns 0 or errno.
int surPlace(const Cible &cible, const QByteArray &ligne)
{
    Descripteur fichier(::openat(cible.dossier.fd(), cible.nom.constData(),
                                 O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fichier.valide())
        return errno == ELOOP ? Remplace : erreurSysteme();
    if (const int erreur = verifierOuvert(fichier.fd(), &cible.etat, cible.lienSuivi))
        return erreur;
    struct stat etat = {};
    if (::fstat(fichier.fd(), &etat) != 0)
        return erreurSysteme();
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
    case Remplace:
        return "le fichier a été remplacé pendant l'enregistrement";
    case PlusieursLiens:
        return "le fichier a d'autres liens physiques";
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
        ::faccessat(cible.dossier.fd(), cible.nom.constData(), W_OK,
                    AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        erreur = erreurSysteme();
    const std::optional<int> memes = erreur == 0 ? memeRecord(cible, ligne) : std::nullopt;
    if (memes) {
        erreur = *memes;
    } else if (erreur == 0) {
        const Issue issue = parTemporaire(cible, ligne);
        erreur = issue.erreur;
        if (erreur != 0 && cible.existe)
            erreur = surPlace(cible, ligne);
        else if (erreur != 0 && issue.temporaireRefuse)
            erreur = creerDirectement(cible, ligne);
    }
    signaler(erreur);
    // The observer hears of every save once it is over, whatever its outcome.
    if (temoinSauvegardes())
        temoinSauvegardes()();
    return erreur == 0;
}

void FichierConfig::differerSynchronisation()
{
    synchronisationDifferee = true;
}

void FichierConfig::synchroniserDifferees()
{
    synchronisationDifferee = false;
    if (!std::exchange(synchronisationEnAttente, false))
        return;
    Cible cible;
    if (resoudre(cible) != 0 || !cible.existe)
        return;
    Descripteur fichier(::openat(cible.dossier.fd(), cible.nom.constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fichier.valide() && verifierOuvert(fichier.fd(), &cible.etat, true) == 0)
        (void)::fdatasync(fichier.fd());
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
    retirerTemporaire(cible);

    // Never blocks, whatever took the file's place since it was looked at, and reads only the
    // file that was looked at.
    Descripteur fichier(::openat(cible.dossier.fd(), cible.nom.constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fichier.valide() || verifierOuvert(fichier.fd(), &cible.etat, true) != 0)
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
