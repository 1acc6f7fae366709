// SPDX-License-Identifier: MIT
// A small X client of the end-to-end tests: a 40x40 window of its own at the screen's top left
// corner; prints "fenetre WID" once the window is mapped, then "appui" for every button press it
// gets and "fermeture" for every request to close it (WM_DELETE_WINDOW).
#include "atome_xcb.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "compteur-clics: no X display\n");
        return 1;
    }
    const xcb_screen_t *ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t valeurs[] = {ecran->white_pixel,
                                XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, ecran->root, 0, 0, 40, 40, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, ecran->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, valeurs);
    const xcb_atom_t protocoles = atome(c, "WM_PROTOCOLS");
    const xcb_atom_t fermeture = atome(c, "WM_DELETE_WINDOW");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, protocoles, XCB_ATOM_ATOM, 32, 1, &fermeture);
    const char titre[] = "orvo-compteur-clics";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof titre - 1, titre);
    xcb_map_window(c, w);
    xcb_flush(c);
    while (xcb_generic_event_t *e = xcb_wait_for_event(c)) {
        switch (e->response_type & ~0x80) {
        case XCB_MAP_NOTIFY:
            std::printf("fenetre 0x%x\n", w);
            break;
        case XCB_BUTTON_PRESS:
            std::printf("appui\n");
            break;
        case XCB_CLIENT_MESSAGE: {
            const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(e);
            if (m->type == protocoles && m->data.data32[0] == fermeture)
                std::printf("fermeture\n");
            break;
        }
        default:
            break;
        }
        std::fflush(stdout);
        free(e);
    }
    return 0;
}
