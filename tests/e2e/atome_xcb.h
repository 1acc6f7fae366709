// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

/// The atom of that name, interned on the connection; XCB_ATOM_NONE when the server refuses it.
inline xcb_atom_t atome(xcb_connection_t *c, const char *nom)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nom)), nom);
    xcb_intern_atom_reply_t *reponse = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reponse ? reponse->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reponse);
    return a;
}
