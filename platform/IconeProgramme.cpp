// SPDX-License-Identifier: MIT
#include "platform/IconeProgramme.h"

#include "platform/ImagesIcone.h"

#include <QGuiApplication>
#include <QPixmap>

QIcon iconeProgramme()
{
    // Made once and kept by the application: a fresh icon for each notice would put its
    // pictures in the pixmap cache again at every alarm.
    if (QGuiApplication::windowIcon().isNull()) {
        QIcon propre;
        // The sizes a window's frame, task list and window switcher draw, up to 32 pixels at
        // twice the density. Every picture given here is sent whole to the X server with each
        // window; the larger desktop sizes are installed in the icon theme, where launchers and
        // docks look for them. Decoded when the program was built: a picture reader would first
        // look through every picture plugin of the system, and decode, before the clock shows.
        for (const QImage &image : imagesIconeProgramme())
            propre.addPixmap(QPixmap::fromImage(image));
        // Not from the icon theme: a search of the icon themes costs more at start-up than the
        // rest of the clock window, for the very pictures the program installs there.
        QGuiApplication::setWindowIcon(propre);
    }
    return QGuiApplication::windowIcon();
}
