// SPDX-License-Identifier: MIT
#include "app/Formulaires.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "platform/ArretPropre.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Horloge Orvo"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.HorlogeOrvo"));
    // Closing the clock ends the program itself, after saving; a tool window would not.
    QApplication::setQuitOnLastWindowClosed(false);

    ModuleDeclar etat;
    Formulaires formulaires(etat);
    formulaires.demarrer();
    installerArretPropre([&formulaires] { formulaires.horloge().arreter(); });
    return QApplication::exec();
}
