// SPDX-License-Identifier: MIT
#include "platform/FichierDeZone.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <climits>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::array<qint64, 4> identiteDe(const QByteArray &chemin)
{
    // What the C library compares before it reads the zone file again, and more.
    struct stat fichier
    {
    };
    if (stat(chemin.constData(), &fichier) != 0)
        return {-1, -1, -1, -1};
    return {qint64(fichier.st_dev), qint64(fichier.st_ino),
            qint64(fichier.st_mtim.tv_sec) * 1000000000 + fichier.st_mtim.tv_nsec,
            qint64(fichier.st_ctim.tv_sec) * 1000000000 + fichier.st_ctim.tv_nsec};
}

QByteArray dossierDe(const QByteArray &chemin)
{
    const qsizetype barre = chemin.lastIndexOf('/');
    return barre < 0    ? QByteArrayLiteral(".")
           : barre == 0 ? QByteArrayLiteral("/")
                        : chemin.left(barre);
}
} // namespace

FichierDeZone::FichierDeZone(QByteArray chemin, Rapports rapports)
    : chemin_(std::move(chemin)), mode_(rapports)
{
    rapports_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FichierDeZone::~FichierDeZone()
{
    arreter();
}

bool FichierDeZone::lireRapports()
{
    // Every report is read, whatever it says: any one of them means "look again".
    alignas(inotify_event) char rapport[4096];
    ssize_t lu;
    while ((lu = read(rapports_, rapport, sizeof rapport)) > 0)
        connue_ = false;
    return lu >= 0 || errno == EAGAIN || errno == EINTR;
}

std::array<qint64, 4> FichierDeZone::identite()
{
    if (rapports_ < 0)
        return identiteDe(chemin_);
    if (enPanne_ || (!avis_ && !lireRapports())) {
        arreter();
        return identiteDe(chemin_);
    }
    if (!connue_) {
        // The watches are set before the file is looked up: a change made in between is then
        // both in this answer and reported, never in neither.
        if (!surveiller()) {
            arreter();
            return identiteDe(chemin_);
        }
        identite_ = identiteDe(chemin_);
        connue_ = true;
    }
    return identite_;
}

bool FichierDeZone::surveiller()
{
    // The watches of the file's last look are dropped with their descriptor: a new one starts
    // clean, without reports of the old watches' removal.
    avis_.reset();
    close(rapports_);
    rapports_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (rapports_ < 0)
        return false;
    if (mode_ == Rapports::ParLaBoucle && QCoreApplication::instance() &&
        QThread::currentThread()->eventDispatcher()) {
        avis_ = std::make_unique<QSocketNotifier>(rapports_, QSocketNotifier::Read);
        // A descriptor that fails is given up at the next reading, not under its own signal.
        QObject::connect(avis_.get(), &QSocketNotifier::activated, avis_.get(), [this] {
            if (!lireRapports()) {
                avis_->setEnabled(false);
                enPanne_ = true;
            }
        });
    }
    // Each link on the way may be replaced, in its folder; the file at the end may also be
    // rewritten in place. (A folder on the way renamed, or a mount put over the file, is not
    // reported: the system's tools replace the link or the file.)
    constexpr uint32_t Noms = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                              IN_MOVE_SELF | IN_ONLYDIR;
    constexpr uint32_t Contenu = IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
    QByteArray chemin = chemin_;
    for (int lien = 0; lien <= 40; ++lien) {
        if (inotify_add_watch(rapports_, dossierDe(chemin).constData(), Noms) < 0)
            return false;
        char cible[PATH_MAX];
        const ssize_t longueur = readlink(chemin.constData(), cible, sizeof cible);
        if (longueur < 0 || longueur == ssize_t(sizeof cible)) {
            // The end of the way: a file, or nothing yet (its creation is reported by its folder).
            if (inotify_add_watch(rapports_, chemin.constData(), Contenu) < 0 && errno != ENOENT)
                return false;
            return true;
        }
        const QByteArray suite(cible, longueur);
        chemin = suite.startsWith('/') ? suite : dossierDe(chemin) + '/' + suite;
    }
    // Too many links: the C library finds no file either, and neither does a look every time.
    return false;
}

void FichierDeZone::arreter()
{
    avis_.reset();
    if (rapports_ >= 0)
        close(rapports_);
    rapports_ = -1;
}
