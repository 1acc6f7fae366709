// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

/// Loads Qt's own catalogue (qtbase) for `langue` from `dossier` and installs it in the
/// application, so that the texts Qt draws itself (a text box's context menu, the names it gives
/// the tab bar's buttons) are in the user's language, like the program's own. Returns whether a
/// catalogue was found; without one Qt keeps its English texts. The catalogue lives as long as
/// the application.
bool installerTraductionsQt(QCoreApplication &application, const QLocale &langue = QLocale(),
                            const QString &dossier = QString());
