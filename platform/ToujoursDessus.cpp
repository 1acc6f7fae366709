// SPDX-License-Identifier: MIT
#include "platform/ToujoursDessus.h"

#include "platform/FenetreBureau.h"

#include <QWidget>
#include <QWindow>

void ToujoursDessus(QWidget *fenetre, bool dessus)
{
    // WORKAROUND: QWidget::setWindowFlag() hides the window, rebuilds it and takes the focus.
    // Keeping the widget's flags in step and setting the flag on its QWindow changes the state in
    // place.
    Qt::WindowFlags drapeaux = fenetre->windowFlags();
    drapeaux.setFlag(Qt::WindowStaysOnTopHint, dessus);
    fenetre->overrideWindowFlags(drapeaux);
    if (QWindow *handle = fenetre->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, dessus);
        // Qt rewrites the window-manager hints with the flags.
        FenetreBureau::reappliquer(fenetre);
    }
}
