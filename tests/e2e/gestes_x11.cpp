// SPDX-License-Identifier: MIT
// A pointer's click and a close box's request, sent to a window as X events, for X servers that
// take no input through XTest (Xwayland under a headless compositor has no pointer at all):
//   gestes-x11 clic WID X Y   a left button press and release at X, Y of the window's client area
//   gestes-x11 fermer WID     the window manager's request to close the window (WM_DELETE_WINDOW)
//   gestes-x11 ping WID       the window manager's _NET_WM_PING, waited for (10 s at most): once
//                             answered, the window's program has handled every X event sent to it
//                             before (a toolkit answers in its event order); status 1 without
//                             answer
// It leaves once the X server has taken the events (see main), so a gesture is made once.
#include "atome_xcb.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
/// The X server's time now: the time of a property change on a window of our own. Events that
/// carry it are ordered as the server's own are, where a time of zero may not be.
xcb_timestamp_t tempsDuServeur(xcb_connection_t *c, xcb_window_t racine)
{
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t masque = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, 0, w, racine, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &masque);
    xcb_change_property(c, XCB_PROP_MODE_APPEND, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(c);
    xcb_timestamp_t temps = XCB_CURRENT_TIME;
    while (xcb_generic_event_t *e = xcb_wait_for_event(c)) {
        const bool propriete = (e->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
        if (propriete)
            temps = reinterpret_cast<xcb_property_notify_event_t *>(e)->time;
        free(e);
        if (propriete)
            break;
    }
    xcb_destroy_window(c, w);
    return temps;
}

void clic(xcb_connection_t *c, xcb_window_t fenetre, int16_t x, int16_t y)
{
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_timestamp_t temps = tempsDuServeur(c, racine);
    xcb_translate_coordinates_reply_t *surEcran = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, fenetre, racine, x, y), nullptr);
    for (const bool appui : {true, false}) {
        xcb_button_press_event_t e{};
        e.response_type = appui ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        e.detail = 1; // the left button
        e.time = temps + (appui ? 0 : 1);
        e.root = racine;
        e.event = fenetre;
        e.event_x = x;
        e.event_y = y;
        e.root_x = surEcran ? surEcran->dst_x : x;
        e.root_y = surEcran ? surEcran->dst_y : y;
        e.state = appui ? 0 : XCB_BUTTON_MASK_1;
        e.same_screen = 1;
        // With no event mask the event goes to the client that made the window.
        xcb_send_event(c, 0, fenetre, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&e));
    }
    free(surEcran);
}

void fermer(xcb_connection_t *c, xcb_window_t fenetre)
{
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = fenetre;
    m.type = atome(c, "WM_PROTOCOLS");
    m.data.data32[0] = atome(c, "WM_DELETE_WINDOW");
    m.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, fenetre, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&m));
}
bool ping(xcb_connection_t *c, xcb_window_t fenetre)
{
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The answer goes to the root window, to the window manager (which redirects its children's
    // changes) and to whoever listens for the root's own changes; Qt sends it with those two.
    const uint32_t masque = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    free(xcb_request_check(
        c, xcb_change_window_attributes_checked(c, racine, XCB_CW_EVENT_MASK, &masque)));
    const xcb_atom_t protocoles = atome(c, "WM_PROTOCOLS");
    const xcb_atom_t pingAtome = atome(c, "_NET_WM_PING");
    const xcb_timestamp_t temps = tempsDuServeur(c, racine);
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = fenetre;
    m.type = protocoles;
    m.data.data32[0] = pingAtome;
    m.data.data32[1] = temps;
    m.data.data32[2] = fenetre;
    xcb_send_event(c, 0, fenetre, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&m));
    xcb_flush(c);

    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const auto *r = reinterpret_cast<const xcb_client_message_event_t *>(e);
            const bool reponse = (e->response_type & ~0x80) == XCB_CLIENT_MESSAGE &&
                                 r->window == racine && r->type == protocoles &&
                                 r->data.data32[0] == pingAtome && r->data.data32[1] == temps &&
                                 r->data.data32[2] == fenetre;
            free(e);
            if (reponse)
                return true;
        }
        if (xcb_connection_has_error(c))
            return false;
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
            limite - std::chrono::steady_clock::now());
        if (reste.count() <= 0)
            return false;
        pollfd attente{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&attente, 1, int(reste.count()));
    }
}
} // namespace

int main(int argc, char **argv)
{
    const std::string geste = argc > 2 ? argv[1] : "";
    if (!(geste == "clic" && argc == 5) && !((geste == "fermer" || geste == "ping") && argc == 3)) {
        std::fprintf(stderr, "usage: gestes-x11 clic WID X Y | fermer WID | ping WID\n");
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "gestes-x11: no X display\n");
        return 1;
    }
    const auto fenetre = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
    if (geste == "ping") {
        const bool repondu = ping(c, fenetre);
        xcb_disconnect(c);
        if (!repondu)
            std::fprintf(stderr, "gestes-x11: no answer to _NET_WM_PING from 0x%x\n", fenetre);
        return repondu ? 0 : 1;
    }
    if (geste == "clic")
        clic(c, fenetre, static_cast<int16_t>(std::atoi(argv[3])),
             static_cast<int16_t>(std::atoi(argv[4])));
    else
        fermer(c, fenetre);
    // xcb_disconnect closes the socket without waiting for the server, which then drops what it
    // has not read yet from a client that is gone: sent that way, the events are lost now and
    // then (most clicks on a bare Xvfb). A request with a reply is answered only after every
    // earlier request of the connection has been carried out, the events sent with them.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const bool erreur = xcb_connection_has_error(c) != 0;
    xcb_disconnect(c);
    if (erreur) {
        std::fprintf(stderr,
                     "gestes-x11: the X connection broke before the server took the events\n");
        return 1;
    }
    return 0;
}
