// SPDX-License-Identifier: MIT
// The pictures a client keeps on the X server as the clock's face keeps its characters: its
// pixmaps as tall as the face and narrower than a third of its window (the toolkit's own copy of
// a window is as large as the window). Another client may free them: the X server checks no
// owner, which is how a picture is lost behind the program's back.
//   cases-serveur compter FENETRE HAUTEUR   prints how many the window's client keeps
//   cases-serveur perdre FENETRE HAUTEUR    frees them, prints how many
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
/// The ids the server hands a client share their high bits; clients here get 2^21 ids each.
constexpr uint32_t MasqueClient = 0x1fffff;
/// Far more ids than a clock allocates in its life.
constexpr uint32_t Examinees = 0x8000;
} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4 ||
        (std::strcmp(argv[1], "compter") != 0 && std::strcmp(argv[1], "perdre") != 0)) {
        std::fprintf(stderr, "usage: %s compter|perdre FENETRE HAUTEUR\n", argv[0]);
        return 2;
    }
    const bool perdre = std::strcmp(argv[1], "perdre") == 0;
    const auto fenetre = xcb_window_t(std::strtoul(argv[2], nullptr, 0));
    const auto hauteur = uint16_t(std::atoi(argv[3]));
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    xcb_get_geometry_reply_t *cadre =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, fenetre), nullptr);
    if (!cadre) {
        std::fprintf(stderr, "no window %s\n", argv[2]);
        return 1;
    }
    const uint16_t largeur = cadre->width;
    std::free(cadre);

    // Every id of the client, asked at once: a window answers its attributes, a pixmap does not.
    const uint32_t base = fenetre & ~MasqueClient;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    std::vector<xcb_get_window_attributes_cookie_t> attributs;
    for (uint32_t id = base; id < base + Examinees; ++id) {
        geometries.push_back(xcb_get_geometry_unchecked(c, id));
        attributs.push_back(xcb_get_window_attributes_unchecked(c, id));
    }
    int trouvees = 0;
    for (uint32_t i = 0; i < Examinees; ++i) {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, geometries[i], nullptr);
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(c, attributs[i], nullptr);
        if (g && !a && g->height == hauteur && g->width < largeur / 3 &&
            (g->depth == 24 || g->depth == 32)) {
            ++trouvees;
            if (perdre)
                xcb_free_pixmap(c, base + i);
        }
        std::free(g);
        std::free(a);
    }
    // The server has done it all before this client goes.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    std::printf("%d\n", trouvees);
    return 0;
}
