// SPDX-License-Identifier: MIT
#include "platform/x11/EcouteX11.h"

#include "platform/Gardien.h"
#include "platform/x11/ProprietesX11.h"

#include <QCoreApplication>

#include <utility>

using namespace ProprietesX11;

EcouteX11 &EcouteX11::instance()
{
    static EcouteX11 *ecoute = [] {
        auto *e = new EcouteX11; // lives as long as the application
        QCoreApplication::instance()->installNativeEventFilter(e);
        return e;
    }();
    return *ecoute;
}

void EcouteX11::inscrire(xcb_window_t id, Gardien *gardien)
{
    gardiens_.insert(id, gardien);
}

void EcouteX11::desinscrire(const Gardien *gardien)
{
    for (auto i = gardiens_.begin(); i != gardiens_.end();) {
        if (i.value() == gardien || i.value().isNull())
            i = gardiens_.erase(i);
        else
            ++i;
    }
}

bool EcouteX11::gestionnairePlaceSeul(xcb_connection_t *c)
{
    // WORKAROUND: weston's X window manager places X windows on its Wayland screen itself,
    // and every one of them reads 0,0 on the X side.
    if (!placeSeul_)
        placeSeul_ = nomDuGestionnaire(c) == "Weston WM";
    return *placeSeul_;
}

bool EcouteX11::gestionnaireDeformeEnGlissement(xcb_connection_t *c)
{
    // WORKAROUND: mutter answers a size asked while it drags the frame's corner with a size of
    // its own, larger than the drag's by a constant (seen: 40 pixels wide, 106 high), then gives
    // the drag's size back: two size changes the user never made, which would step the digits.
    if (!deformeEnGlissement_)
        deformeEnGlissement_ = nomDuGestionnaire(c) == "Mutter";
    return *deformeEnGlissement_;
}

bool EcouteX11::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto *evenement = static_cast<const xcb_generic_event_t *>(message);
    xcb_connection_t *c = connexion();
    if (!c)
        return false;
    switch (evenement->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_property_notify_event_t *>(evenement);
        if (e->window == racine(c) && e->atom == atome(c, "_NET_SUPPORTING_WM_CHECK")) {
            // A window manager came (or changed): the shown windows are typed for it again.
            placeSeul_.reset();
            deformeEnGlissement_.reset();
            for (const QPointer<Gardien> &g : std::as_const(gardiens_)) {
                if (g)
                    g->maintenant();
            }
            break;
        }
        if (e->atom == atome(c, "_NET_FRAME_EXTENTS") && e->state == XCB_PROPERTY_NEW_VALUE) {
            if (Gardien *g = gardiens_.value(e->window))
                g->extentsChangees();
        }
        if (e->atom == atome(c, "_NET_WM_STATE")) {
            if (Gardien *g = gardiens_.value(e->window))
                g->etatChange();
        }
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_reparent_notify_event_t *>(evenement);
        if (Gardien *g = gardiens_.value(e->window))
            g->structureChangee();
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_configure_notify_event_t *>(evenement);
        if (Gardien *g = gardiens_.value(e->window))
            g->structureChangee();
        break;
    }
    default:
        break;
    }
    return false;
}
