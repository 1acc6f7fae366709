// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

/// The first call of main: from here on SIGTERM, SIGINT and SIGHUP no longer end the process at
/// once; each is kept until the program can answer it (arretDemande, installerArretPropre).
/// SIGPIPE is ignored: a write to a closed connection fails instead of ending the process.
void armerArretPropre();

/// True once SIGTERM, SIGINT or SIGHUP has come in since armerArretPropre.
bool arretDemande();

/// Answers those signals on the event loop with arret(), a signal that came in before this call
/// included, so they end the program like closing its main window (the end of the desktop
/// session closes the windows, to the same effect). A save of the desktop session (a checkpoint,
/// or a logout that may still be cancelled) runs sauver() and the program keeps running.
void installerArretPropre(std::function<void()> arret, std::function<void()> sauver);

/// When the connection to the display breaks, the toolkit ends the process at once (status 1)
/// with no window closed, so the clock's own stop never runs: sauver() runs first, once, on the
/// main thread, as the toolkit reports the loss. It must touch no window (the display is gone):
/// it writes the record as the program last captured it. An empty function disarms it; the
/// program does so before its windows go.
void sauverSiLAffichageSePerd(std::function<void()> sauver);
