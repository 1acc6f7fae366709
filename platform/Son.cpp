// SPDX-License-Identifier: MIT
#include "platform/Son.h"

#include "platform/Onde.h"
#include "platform/son/LecteurSon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cstdio>
#include <dlfcn.h>

namespace {

int nombreDemandes = 0;
int nombreSonnettes = 0;
// The player, once the first sound has made it; it goes with the application.
QPointer<LecteurSon> joueur;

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
