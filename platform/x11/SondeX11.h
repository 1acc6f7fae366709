// SPDX-License-Identifier: MIT
#pragma once

#include <string>

/// The display probe's X part (see affichageAccessible), before the application object exists.
namespace SondeX11 {

/// Whether the X display named (empty: the default one) answers. The connection that answered
/// stays open until fermer(): an X server resets itself when its last client leaves. The no-op
/// backend cannot ask and says yes, leaving the display to the toolkit.
bool accessible(const std::string &affichage);

/// Closes the probe's connection, if one is open.
void fermer();

} // namespace SondeX11
