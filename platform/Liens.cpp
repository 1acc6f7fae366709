// SPDX-License-Identifier: MIT
#include "platform/Liens.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<void(const QString &)> &temoin()
{
    static std::function<void(const QString &)> t;
    return t;
}
} // namespace

void Liens::ouvrir(const QString &cible)
{
    if (temoin()) {
        temoin()(cible);
        return;
    }
    // On X11 this starts xdg-open detached, so it never waits for the program it opens.
    QDesktopServices::openUrl(QUrl(cible, QUrl::TolerantMode));
}

void Liens::intercepter(std::function<void(const QString &)> t)
{
    temoin() = std::move(t);
}
