// SPDX-License-Identifier: MIT
#include "app/ArretPropre.h"
#include "app/Formulaires.h"
#include "app/InstanceUnique.h"
#include "app/LigneDeCommande.h"
#include "app/TraductionsQt.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "platform/Affichage.h"
#include "platform/x11/PixelsParLeSocket.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // First, so a termination signal at any later moment ends the program cleanly.
    armerArretPropre();
    // Before anything needs a display: --help and --version answer on a bare terminal, and the
    // launcher's settings folder is entered before the folder's clock is looked for.
    if (const auto statut = traiterLigneDeCommande(argc, argv))
        return *statut;
    char **arguments = argumentsDuToolkit(argc, argv);
    if (!affichageAccessible(argc, arguments))
        return 1;

    PixelsParLeSocket pixels;
    QApplication app(argc, arguments);
    fermerSondeAffichage();
    pixels.rendreEnvironnement();
    QApplication::setApplicationName(QStringLiteral("Horloge Orvo"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.HorlogeOrvo"));
    installerTraductionsQt(app);
    // Closing the clock ends the program itself, after saving; a tool window would not.
    QApplication::setQuitOnLastWindowClosed(false);

    InstanceUnique instance;
    if (!instance.prendre())
        return instance.appelerLaPremiere() ? 0 : 1;
    // A signal before anything was read: end here, leaving the settings file as it is.
    if (arretDemande())
        return 0;

    ModuleDeclar etat;
    Formulaires formulaires(etat);
    QObject::connect(&instance, &InstanceUnique::appel, &app,
                     [&formulaires] { formulaires.auPremierPlan(); });
    // A signal from here on waits for the event loop, which runs once everything is loaded.
    installerArretPropre([&formulaires] { formulaires.horloge().arreter(); },
                         [&formulaires] { formulaires.horloge().enregistrer(); });
    sauverSiLAffichageSePerd([&formulaires] { formulaires.horloge().sauverEnPartant(); });
    formulaires.demarrer();
    const int statut = QApplication::exec();
    sauverSiLAffichageSePerd({});
    return statut;
}
