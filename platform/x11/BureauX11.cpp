// SPDX-License-Identifier: MIT
#include "platform/x11/BureauX11.h"

#include "platform/x11/EcouteX11.h"
#include "platform/x11/ProprietesX11.h"

#include <cstdlib>

using namespace ProprietesX11;

namespace {

// Carries a window's requests to the X server and the window manager, and reads their answers
// back. Each function that talks to the server first fetches the connection; without one it does
// nothing, or returns false, an empty optional or empty margins. Requests that expect no answer
// wait in xcb's buffer, so the functions sending them end with a flush, while waiting for a reply
// flushes by itself. EcouteX11 holds the table of guardians and remembers the window manager's
// peculiarities.
xcb_window_t idX(WId fenetre)
{
    return static_cast<xcb_window_t>(fenetre);
}

} // namespace

bool BureauX11::present()
{
    return connexion() != nullptr;
}

void BureauX11::indiquer(WId fenetre, FenetreBureau::Fonctions fonctions, bool rattachee)
{
    if (xcb_connection_t *c = connexion()) {
        poserIndications(c, idX(fenetre), fonctions, rattachee);
        xcb_flush(c);
    }
}

void BureauX11::indiquerEtat(WId fenetre, FenetreBureau::Fonctions fonctions, bool rattachee,
                             bool dessus)
{
    if (xcb_connection_t *c = connexion()) {
        poserIndications(c, idX(fenetre), fonctions, rattachee);
        // Both calls share the one flush below, and the server handles a connection's requests in
        // the order they were sent.
        demanderEtat(c, idX(fenetre), dessus);
        xcb_flush(c);
    }
}

bool BureauX11::etatImpose(WId fenetre)
{
    xcb_connection_t *c = connexion();
    // The qualification is needed: inside this function the plain name finds BureauX11::etatImpose
    // first, which takes no connection.
    return c && ProprietesX11::etatImpose(c, idX(fenetre));
}

void BureauX11::leverEtatsImposes(WId fenetre)
{
    if (xcb_connection_t *c = connexion()) {
        ProprietesX11::leverEtatsImposes(c, idX(fenetre));
        xcb_flush(c);
    }
}

void BureauX11::activer(WId fenetre)
{
    if (xcb_connection_t *c = connexion()) {
        demanderActivation(c, idX(fenetre));
        xcb_flush(c);
    }
}

void BureauX11::placerCadre(WId fenetre, const QPoint &origine)
{
    xcb_connection_t *c = connexion();
    // The connection is tested first because the two questions after it are asked over it.
    if (!c || EcouteX11::instance().gestionnairePlaceSeul(c) ||
        !gestionnaireSait(c, "_NET_MOVERESIZE_WINDOW"))
        return;
    demanderPlace(c, idX(fenetre), origine.x(), origine.y());
    xcb_flush(c);
}

std::optional<QSize> BureauX11::taille(WId fenetre)
{
    xcb_connection_t *c = connexion();
    if (!c)
        return std::nullopt;
    // A null reply, as for a window already destroyed, gives no size. A reply belongs to the
    // caller and must be freed.
    xcb_get_geometry_reply_t *r =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, idX(fenetre)), nullptr);
    if (!r)
        return std::nullopt;
    const QSize taille(r->width, r->height);
    free(r);
    return taille;
}

std::optional<QPoint> BureauX11::placeClient(WId fenetre)
{
    xcb_connection_t *c = connexion();
    if (!c)
        return std::nullopt;
    // Translating the client area's corner 0,0 into the root's coordinates counts every frame
    // window in between, which the geometry's own x and y, relative to the parent, would not.
    xcb_translate_coordinates_reply_t *r = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, idX(fenetre), racine(c), 0, 0), nullptr);
    if (!r)
        return std::nullopt;
    const QPoint place(r->dst_x, r->dst_y);
    free(r);
    return place;
}

void BureauX11::redemanderPlace(WId fenetre, const QPoint &client, const QPoint &cadre)
{
    xcb_connection_t *c = connexion();
    if (!c || EcouteX11::instance().gestionnairePlaceSeul(c))
        return;
    // The window manager's own request says where the frame goes whatever the window's gravity;
    // without it, the client's place as the toolkit asked for it (static gravity).
    if (gestionnaireSait(c, "_NET_MOVERESIZE_WINDOW")) {
        demanderPlace(c, idX(fenetre), cadre.x(), cadre.y());
    } else {
        // X takes these values as 32-bit words, and a negative coordinate survives the cast: -5
        // becomes 0xFFFFFFFB, which the server reads back as -5.
        const uint32_t valeurs[] = {uint32_t(client.x()), uint32_t(client.y())};
        xcb_configure_window(c, idX(fenetre), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, valeurs);
    }
    xcb_flush(c);
}

bool BureauX11::boutonTenu()
{
    xcb_connection_t *c = connexion();
    if (!c)
        return false;
    xcb_query_pointer_reply_t *r =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, racine(c)), nullptr);
    if (!r)
        return false;
    // The mask also carries the modifier keys, so only the button bits count: Shift with button 1
    // reads 0x0101 and gives true, Shift alone reads 0x0001 and gives false.
    const bool tenu = r->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                 XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5);
    free(r);
    return tenu;
}

void BureauX11::redemanderTaille(WId fenetre, const QSize &taille)
{
    if (xcb_connection_t *c = connexion()) {
        // Both sides must be at least 1: X refuses a window of zero width or height.
        const uint32_t valeurs[] = {uint32_t(taille.width()), uint32_t(taille.height())};
        xcb_configure_window(c, idX(fenetre), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             valeurs);
        xcb_flush(c);
    }
}

bool BureauX11::extentsAnnoncees()
{
    xcb_connection_t *c = connexion();
    return c && ProprietesX11::extentsAnnoncees(c);
}

std::optional<QMargins> BureauX11::extents(WId fenetre)
{
    xcb_connection_t *c = connexion();
    return c ? lireExtents(c, idX(fenetre)) : std::nullopt;
}

QMargins BureauX11::arbre(WId fenetre)
{
    xcb_connection_t *c = connexion();
    // Empty margins also stand for a window right under the root, so the caller cannot tell that
    // case from a missing connection.
    return c ? lireArbre(c, idX(fenetre)) : QMargins();
}

void BureauX11::ecouter(WId fenetre, Gardien *gardien)
{
    // Needs the application object, on which the first call to instance() installs the event
    // filter. A window has one guardian: registering again replaces the earlier one.
    EcouteX11::instance().inscrire(idX(fenetre), gardien);
}

void BureauX11::oublier(const Gardien *gardien)
{
    EcouteX11::instance().desinscrire(gardien);
}

bool BureauX11::gestionnaireDeformeEnGlissement()
{
    xcb_connection_t *c = connexion();
    return c && EcouteX11::instance().gestionnaireDeformeEnGlissement(c);
}

bool BureauX11::gestionnairePlaceSeul()
{
    xcb_connection_t *c = connexion();
    return c && EcouteX11::instance().gestionnairePlaceSeul(c);
}
