// SPDX-License-Identifier: MIT
#include "platform/IconeProgramme.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

QIcon iconeProgramme()
{
    // Made once and kept by the application: a fresh icon for each notice would put its
    // pictures in the pixmap cache again at every alarm.
    if (QGuiApplication::windowIcon().isNull()) {
        QIcon propre;
        // Each picture read as the PNG it is: a reader left to guess a file's format first loads
        // every picture plugin of the system, and the libraries they need.
        const auto ajouter = [&propre](const QString &fichier) {
            QImageReader lecteur(fichier, "png");
            lecteur.setAutoDetectImageFormat(false);
            propre.addPixmap(QPixmap::fromImage(lecteur.read()));
        };
        ajouter(QStringLiteral(":/horloge.png"));
        // The sizes a window's frame, task list and window switcher draw, up to 32 pixels at
        // twice the density. Every picture given here is decoded when the icon is made and sent
        // whole to the X server with each window; the larger desktop sizes are installed in the
        // icon theme, where launchers and docks look for them.
        for (const int cote : {16, 22, 48, 64})
            ajouter(QStringLiteral(":/icones/horloge-orvo-%1.png").arg(cote));
        // Straight from the resources: a search of the icon themes costs more at start-up than
        // the rest of the clock window, for the very pictures the program installs there.
        QGuiApplication::setWindowIcon(propre);
    }
    return QGuiApplication::windowIcon();
}
