// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

/// Hands a target (a "mailto:" address or a web address) to the desktop, which opens it with the
/// user's mail composer or browser. Returns at once; the outcome is not reported.
namespace Liens {

void ouvrir(const QString &cible);

/// Sends every later request to `temoin` instead of the desktop (tests); an empty function goes
/// back to the desktop.
void intercepter(std::function<void(const QString &cible)> temoin);

} // namespace Liens
