// SPDX-License-Identifier: MIT
#include "platform/x11/SondeX11.h"

#include <unistd.h>
#include <xcb/xcb.h>

namespace {
// The probe's X connection, kept until the toolkit has its own (see fermerSondeAffichage).
xcb_connection_t *sonde = nullptr;
} // namespace

bool SondeX11::accessible(const std::string &affichage)
{
    // A server whose last client has just left is resetting and drops a connection for a moment:
    // a few more tries, a few milliseconds apart, before the display counts as unreachable.
    for (int essai = 0;; ++essai) {
        xcb_connection_t *connexion =
            xcb_connect(affichage.empty() ? nullptr : affichage.c_str(), nullptr);
        if (xcb_connection_has_error(connexion) == 0) {
            sonde = connexion;
            return true;
        }
        xcb_disconnect(connexion);
        if (essai == 4)
            return false;
        usleep(20'000);
    }
}

void SondeX11::fermer()
{
    if (sonde)
        xcb_disconnect(sonde);
    sonde = nullptr;
}
