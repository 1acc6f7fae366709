// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

/// The first call of main: from here on SIGTERM, SIGINT and SIGHUP no longer end the process at
/// once; each is kept until the program can answer it (arretDemande, installerArretPropre).
void armerArretPropre();

/// True once SIGTERM, SIGINT or SIGHUP has come in since armerArretPropre.
bool arretDemande();

/// Answers those signals on the event loop with arret(), a signal that came in before this call
/// included, so they end the program like closing its main window (the end of the desktop
/// session closes the windows, to the same effect). A save of the desktop session (a checkpoint,
/// or a logout that may still be cancelled) runs sauver() and the program keeps running.
void installerArretPropre(std::function<void()> arret, std::function<void()> sauver);
