// SPDX-License-Identifier: MIT
#include "app/Formulaires.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "platform/ArretPropre.h"
#include "platform/FenetreBureau.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, FenetreBureau::arguments(argc, argv));
    QApplication::setApplicationName(QStringLiteral("Horloge Orvo"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.HorlogeOrvo"));
    // Closing the clock ends the program itself, after saving; a tool window would not.
    QApplication::setQuitOnLastWindowClosed(false);

    ModuleDeclar etat;
    Formulaires formulaires(etat);
    // Installed first, so a signal during start-up is answered as soon as the event loop runs.
    installerArretPropre([&formulaires] { formulaires.horloge().arreter(); });
    formulaires.demarrer();
    return QApplication::exec();
}
