// SPDX-License-Identifier: MIT
#include "platform/IconeProgramme.h"

#include <QGuiApplication>

QIcon iconeProgramme()
{
    // Made once and kept by the application: a fresh icon for each notice would put its
    // pictures in the pixmap cache again at every alarm.
    if (QGuiApplication::windowIcon().isNull()) {
        // The sizes a window's frame, task list and window switcher draw, up to 32 pixels at
        // twice the density. Every picture given here is decoded when the icon is made and sent
        // whole to the X server with each window; the larger desktop sizes are installed in the
        // icon theme, where launchers and docks look for them.
        QIcon propre(QStringLiteral(":/horloge.png"));
        for (const int cote : {16, 22, 48, 64})
            propre.addFile(QStringLiteral(":/icones/horloge-orvo-%1.png").arg(cote),
                           QSize(cote, cote));
        // Straight from the resources: a search of the icon themes costs more at start-up than
        // the rest of the clock window, for the very pictures the program installs there.
        QGuiApplication::setWindowIcon(propre);
    }
    return QGuiApplication::windowIcon();
}
