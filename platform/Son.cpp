// SPDX-License-Identifier: MIT
#include "platform/Son.h"

#include "platform/son/LecteurSon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtEndian>

#include <cstdio>
#include <dlfcn.h>

namespace {

constexpr quint16 CategoriePcm = 1;
constexpr qsizetype TailleEnTeteRiff = 12;   // "RIFF", size, "WAVE"
constexpr qsizetype TailleEnTeteMorceau = 8; // four-letter id, size
constexpr qsizetype TailleFmtPcm = 16;

int nombreDemandes = 0;
int nombreSonnettes = 0;
// The player, once the first sound has made it; it goes with the application.
QPointer<LecteurSon> joueur;

quint16 lire16(const QByteArray &image, qsizetype position)
{
    return qFromLittleEndian<quint16>(image.constData() + position);
}

quint32 lire32(const QByteArray &image, qsizetype position)
{
    return qFromLittleEndian<quint32>(image.constData() + position);
}

bool estId(const QByteArray &image, qsizetype position, const char (&id)[5])
{
    return QByteArrayView(image).sliced(position, 4) == QByteArrayView(id, 4);
}

bool bitsJouables(quint16 bits)
{
    return bits == 8 || bits == 16 || bits == 32;
}

/// Loads the player's module, once a run: first where the installed program has it, beside
/// the program's own file, then in the program's own folder, where the build tree has it. Never
/// from the current directory or a path the environment gives. On failure one line on standard
/// error names the module and why, and the program goes on without a player.
CreerLecteurSon *chargerModule()
{
    const QString dossier = QCoreApplication::applicationDirPath();
    const QString installe = QDir::cleanPath(
        dossier + QStringLiteral("/" ORVO_MODULES_DEPUIS_PROGRAMME "/" ORVO_MODULE_SON));
    const QString construit = dossier + QStringLiteral("/" ORVO_MODULE_SON);
    const QString chemin =
        QFileInfo::exists(installe) || !QFileInfo::exists(construit) ? installe : construit;
    void *module = dlopen(QFile::encodeName(chemin).constData(), RTLD_NOW | RTLD_LOCAL);
    if (module) {
        if (void *entree = dlsym(module, EntreeLecteurSon))
            return reinterpret_cast<CreerLecteurSon *>(entree);
    }
    const char *raison = dlerror();
    std::fprintf(stderr,
                 "horloge-orvo: module de son %s non chargé (%s) : la sonnette le remplace\n",
                 qPrintable(chemin), raison ? raison : "?");
    if (module)
        dlclose(module);
    return nullptr;
}

/// The one player of the program, from the module, made on the first sound; none without an
/// application or a module.
LecteurSon *lecteur()
{
    if (joueur || !QCoreApplication::instance())
        return joueur;
    static CreerLecteurSon *const creer = chargerModule();
    if (creer)
        joueur = creer(QCoreApplication::instance());
    return joueur;
}

} // namespace

std::optional<Son::FormatOnde> Son::lireOnde(const QByteArray &image)
{
    const qsizetype taille = image.size();
    if (taille < TailleEnTeteRiff || !estId(image, 0, "RIFF") || !estId(image, 8, "WAVE"))
        return std::nullopt;

    // The RIFF size is not trusted: writers that stream often leave it wrong. The chunks are
    // walked to the end of the image instead.
    std::optional<FormatOnde> fmt;
    std::optional<std::pair<qsizetype, qsizetype>> donnees;
    qint64 position = TailleEnTeteRiff;
    while (position + TailleEnTeteMorceau <= taille && !(fmt && donnees)) {
        const quint32 declare = lire32(image, position + 4);
        const qint64 corps = position + TailleEnTeteMorceau;
        const qint64 disponible = taille - corps;
        if (estId(image, position, "fmt ")) {
            if (declare < TailleFmtPcm || declare > disponible)
                return std::nullopt;
            FormatOnde f;
            f.categorie = lire16(image, corps);
            f.canaux = lire16(image, corps + 2);
            f.frequence = lire32(image, corps + 4);
            f.octetsParSeconde = lire32(image, corps + 8);
            f.alignement = lire16(image, corps + 12);
            f.bitsParEchantillon = lire16(image, corps + 14);
            fmt = f;
        } else if (estId(image, position, "data")) {
            donnees = {qsizetype(corps), qsizetype(qMin<qint64>(declare, disponible))};
        }
        // An odd-sized chunk is followed by one pad byte.
        position = corps + qint64(declare) + (declare & 1);
    }
    if (!fmt || !donnees)
        return std::nullopt;

    FormatOnde onde = *fmt;
    if (onde.categorie != CategoriePcm || onde.canaux == 0 || onde.frequence == 0 ||
        !bitsJouables(onde.bitsParEchantillon) ||
        onde.alignement != onde.canaux * onde.bitsParEchantillon / 8)
        return std::nullopt;
    onde.debutDonnees = donnees->first;
    onde.tailleDonnees = donnees->second - donnees->second % onde.alignement;
    if (onde.tailleDonnees == 0)
        return std::nullopt;
    return onde;
}

bool Son::jouer(const QByteArray &image)
{
    ++nombreDemandes;
    const std::optional<FormatOnde> onde = lireOnde(image);
    LecteurSon *courant = lecteur();
    if (!courant)
        return false;
    // A new request always ends the sound in progress, even one that cannot be played.
    if (onde)
        return courant->jouer(image, *onde);
    courant->arreter();
    return false;
}

void Son::sonnette()
{
    ++nombreSonnettes;
    QApplication::beep();
}

int Son::sonnettes()
{
    return nombreSonnettes;
}

int Son::demandes()
{
    return nombreDemandes;
}

bool Son::fluxOuvert()
{
    // Asking does not load the module: without a player no stream can be open.
    return joueur && joueur->ouvert();
}
