// SPDX-License-Identifier: MIT
// The no-op backend, built instead of the X11 one where the X development files are missing
// (or ORVO_X11 is off): no X server is ever talked to, so every window counts as framed by its
// platform as soon as it shows, with the frame the toolkit knows, and the display is left to the
// toolkit. What the window-manager layer does by itself (closes turned down, a disabled window
// held in place, a minimised window shown again) still holds.
#include "platform/x11/BureauX11.h"
#include "platform/x11/SondeX11.h"

bool BureauX11::present()
{
    return false;
}

void BureauX11::indiquer(WId, FenetreBureau::Fonctions, bool) {}

void BureauX11::indiquerEtat(WId, FenetreBureau::Fonctions, bool, bool) {}

bool BureauX11::etatImpose(WId)
{
    return false;
}

void BureauX11::leverEtatsImposes(WId) {}

void BureauX11::placerCadre(WId, const QPoint &) {}

std::optional<QSize> BureauX11::taille(WId)
{
    return std::nullopt;
}

std::optional<QPoint> BureauX11::placeClient(WId)
{
    return std::nullopt;
}

void BureauX11::redemanderPlace(WId, const QPoint &, const QPoint &) {}

bool BureauX11::boutonTenu()
{
    return false;
}

void BureauX11::redemanderTaille(WId, const QSize &) {}

void BureauX11::activer(WId) {}

bool BureauX11::extentsAnnoncees()
{
    return false;
}

std::optional<QMargins> BureauX11::extents(WId)
{
    return std::nullopt;
}

QMargins BureauX11::arbre(WId)
{
    return {};
}

void BureauX11::ecouter(WId, Gardien *) {}

void BureauX11::oublier(const Gardien *) {}

bool BureauX11::gestionnaireDeformeEnGlissement()
{
    return false;
}

bool BureauX11::gestionnairePlaceSeul()
{
    return false;
}

bool SondeX11::accessible(const std::string &)
{
    return true;
}

void SondeX11::fermer() {}
