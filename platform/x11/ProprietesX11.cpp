// SPDX-License-Identifier: MIT
#include "platform/x11/ProprietesX11.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

/// The X connection stays the same for the application's life.
struct Connexion
{
    QPointer<QGuiApplication> application;
    xcb_connection_t *x11 = nullptr;
};

} // namespace

xcb_connection_t *ProprietesX11::connexion()
{
    static Connexion connue;
    if (connue.application.isNull() || connue.application != qGuiApp) {
        connue = Connexion{};
        if (qGuiApp) {
            connue.application = qGuiApp;
            if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
                connue.x11 = x11->connection();
        }
    }
    return connue.x11;
}

xcb_atom_t ProprietesX11::atome(xcb_connection_t *c, const char *nom)
{
    // One connection for the program's life: its atoms are asked for once.
    static QHash<QByteArray, xcb_atom_t> connus;
    const QByteArray cle(nom);
    if (const auto trouve = connus.constFind(cle); trouve != connus.cend())
        return *trouve;
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(nom)), nom);
    xcb_intern_atom_reply_t *reponse = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reponse ? reponse->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reponse);
    if (a != XCB_ATOM_NONE)
        connus.insert(cle, a);
    return a;
}

xcb_window_t ProprietesX11::racine(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

std::optional<QByteArray> ProprietesX11::propriete(xcb_connection_t *c, xcb_window_t id,
                                                   xcb_atom_t nom, xcb_atom_t type,
                                                   uint32_t longueur)
{
    const auto cookie = xcb_get_property(c, 0, id, nom, type, 0, longueur);
    xcb_get_property_reply_t *reponse = xcb_get_property_reply(c, cookie, nullptr);
    std::optional<QByteArray> valeur;
    if (reponse && reponse->type != XCB_ATOM_NONE)
        valeur = QByteArray(static_cast<const char *>(xcb_get_property_value(reponse)),
                            xcb_get_property_value_length(reponse));
    free(reponse);
    return valeur;
}

QByteArray ProprietesX11::nomDuGestionnaire(xcb_connection_t *c)
{
    const auto verif =
        propriete(c, racine(c), atome(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    if (!verif || verif->size() != 4)
        return {};
    xcb_window_t fenetre;
    std::memcpy(&fenetre, verif->constData(), 4);
    return propriete(c, fenetre, atome(c, "_NET_WM_NAME"), atome(c, "UTF8_STRING"), 64)
        .value_or(QByteArray());
}

bool ProprietesX11::extentsAnnoncees(xcb_connection_t *c)
{
    const auto liste = propriete(c, racine(c), atome(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    if (!liste)
        return false;
    const xcb_atom_t cherche = atome(c, "_NET_FRAME_EXTENTS");
    const auto *atomes = reinterpret_cast<const xcb_atom_t *>(liste->constData());
    for (qsizetype i = 0; i < liste->size() / qsizetype(sizeof(xcb_atom_t)); ++i) {
        if (atomes[i] == cherche)
            return true;
    }
    return false;
}

std::optional<QMargins> ProprietesX11::lireExtents(xcb_connection_t *c, xcb_window_t id)
{
    const auto valeur = propriete(c, id, atome(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    if (!valeur || valeur->size() != 16)
        return std::nullopt;
    std::array<uint32_t, 4> e;
    std::memcpy(e.data(), valeur->constData(), 16);
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
}

QMargins ProprietesX11::lireArbre(xcb_connection_t *c, xcb_window_t id)
{
    xcb_window_t cadre = id;
    for (;;) {
        xcb_query_tree_reply_t *arbre = xcb_query_tree_reply(c, xcb_query_tree(c, cadre), nullptr);
        if (!arbre)
            return {};
        const xcb_window_t parent = arbre->parent;
        const xcb_window_t rac = arbre->root;
        free(arbre);
        if (parent == rac || parent == XCB_WINDOW_NONE)
            break;
        cadre = parent;
    }
    if (cadre == id)
        return {};
    xcb_get_geometry_reply_t *client = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    xcb_get_geometry_reply_t *dehors =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, cadre), nullptr);
    xcb_translate_coordinates_reply_t *decalage =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, cadre, 0, 0), nullptr);
    QMargins m;
    if (client && dehors && decalage) {
        const int gauche = decalage->dst_x + dehors->border_width;
        const int haut = decalage->dst_y + dehors->border_width;
        m = QMargins(gauche, haut,
                     dehors->width + 2 * dehors->border_width - client->width - gauche,
                     dehors->height + 2 * dehors->border_width - client->height - haut);
    }
    free(client);
    free(dehors);
    free(decalage);
    return m;
}

namespace {

void poserType(xcb_connection_t *c, xcb_window_t id, bool rattachee)
{
    using namespace ProprietesX11;
    // Asked at every show, and again when another window manager takes over: a type written for
    // one window manager is taken back for the next (Qt keeps whatever type it finds when it
    // rewrites the hints, and metacity frames no toolbar window).
    std::array<xcb_atom_t, 2> types;
    if (nomDuGestionnaire(c) == "Openbox") {
        // WORKAROUND: openbox keeps minimise and maximise on utility windows whatever the Motif
        // hints say, and drops them only for toolbar windows; other window managers read the
        // Motif hints (KWin none of these two) and keep the utility type.
        types = {atome(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"), atome(c, "_NET_WM_WINDOW_TYPE_UTILITY")};
    } else if (rattachee) {
        // WORKAROUND: KWin's default "hide utility windows for inactive applications" keeps a
        // utility window that belongs to another window hidden while its program is not the
        // active one: the alarm notice never showed. A dialog is never hidden so, and every
        // window manager tried keeps one above its owner and, asked, above all windows.
        types = {atome(c, "_NET_WM_WINDOW_TYPE_DIALOG"), atome(c, "_NET_WM_WINDOW_TYPE_NORMAL")};
    } else {
        // What Qt gives a tool window.
        types = {atome(c, "_NET_WM_WINDOW_TYPE_UTILITY"), atome(c, "_NET_WM_WINDOW_TYPE_NORMAL")};
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atome(c, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, types.size(), types.data());
}

/// Asks the window manager to add (1) or remove (0) up to two states of the mapped window.
void changerEtats(xcb_connection_t *c, xcb_window_t id, uint32_t action, xcb_atom_t premier,
                  xcb_atom_t second)
{
    using namespace ProprietesX11;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atome(c, "_NET_WM_STATE");
    message.data.data32[0] = action;
    message.data.data32[1] = premier;
    message.data.data32[2] = second;
    message.data.data32[3] = 1; // from an application
    xcb_send_event(c, 0, racine(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}

/// True when the list of atoms (a property's value) holds one of `cherches`.
template <std::size_t N>
bool contient(const QByteArray &liste, const std::array<xcb_atom_t, N> &cherches)
{
    const auto *atomes = reinterpret_cast<const xcb_atom_t *>(liste.constData());
    for (qsizetype i = 0; i < liste.size() / qsizetype(sizeof(xcb_atom_t)); ++i) {
        if (std::find(cherches.begin(), cherches.end(), atomes[i]) != cherches.end())
            return true;
    }
    return false;
}

// Motif hint bits, as window managers read them.
enum : uint32_t {
    MwmIndicFonctions = 1,
    MwmIndicDecorations = 2,
    MwmFonctRedim = 2,
    MwmFonctDeplacer = 4,
    MwmFonctFermer = 32,
    MwmDecorBord = 2,
    MwmDecorPoignees = 4,
    MwmDecorTitre = 8,
};

} // namespace

void ProprietesX11::poserIndications(xcb_connection_t *c, xcb_window_t id,
                                     FenetreBureau::Fonctions fonctions, bool rattachee)
{
    poserType(c, id, rattachee);

    // The same whether the window is enabled or not: a window manager that is told a window
    // stopped offering resizing takes its grips away, and the frame changes size.
    uint32_t fonct = 0;
    uint32_t decor = MwmDecorBord | MwmDecorTitre;
    if (fonctions & FenetreBureau::Deplacer)
        fonct |= MwmFonctDeplacer;
    if (fonctions & FenetreBureau::Redimensionner) {
        fonct |= MwmFonctRedim;
        decor |= MwmDecorPoignees;
    }
    if (fonctions & FenetreBureau::Fermer)
        fonct |= MwmFonctFermer;
    const std::array<uint32_t, 5> motif{MwmIndicFonctions | MwmIndicDecorations, fonct, decor, 0,
                                        0};
    const xcb_atom_t motifAtome = atome(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motifAtome, motifAtome, 32, motif.size(),
                        motif.data());
}

void ProprietesX11::demanderActivation(xcb_connection_t *c, xcb_window_t id)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atome(c, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // a direct action of the user's
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, racine(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}

void ProprietesX11::demanderEtat(xcb_connection_t *c, xcb_window_t id, bool dessus)
{
    // WORKAROUND: Qt's tool flag sets no skip-taskbar state; a mapped window asks the window
    // manager with a client message (hide() drops the state, so this follows every show).
    changerEtats(c, id, 1, atome(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                 atome(c, "_NET_WM_STATE_SKIP_PAGER"));
    // WORKAROUND: fluxbox drops the "above" state a window sets before it is mapped (which is how
    // Qt sets it); asked again once the window is mapped, it keeps it.
    if (dessus)
        changerEtats(c, id, 1, atome(c, "_NET_WM_STATE_ABOVE"), XCB_ATOM_NONE);
}

bool ProprietesX11::etatImpose(xcb_connection_t *c, xcb_window_t id)
{
    const auto etat = propriete(c, id, atome(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
    const std::array<xcb_atom_t, 4> imposes{
        atome(c, "_NET_WM_STATE_MAXIMIZED_VERT"), atome(c, "_NET_WM_STATE_MAXIMIZED_HORZ"),
        atome(c, "_NET_WM_STATE_FULLSCREEN"), atome(c, "_NET_WM_STATE_SHADED")};
    return etat && contient(*etat, imposes);
}

void ProprietesX11::leverEtatsImposes(xcb_connection_t *c, xcb_window_t id)
{
    changerEtats(c, id, 0, atome(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
                 atome(c, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    changerEtats(c, id, 0, atome(c, "_NET_WM_STATE_FULLSCREEN"), atome(c, "_NET_WM_STATE_SHADED"));
}

bool ProprietesX11::gestionnaireSait(xcb_connection_t *c, const char *nom)
{
    const auto liste = propriete(c, racine(c), atome(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    return liste && contient(*liste, std::array<xcb_atom_t, 1>{atome(c, nom)});
}

void ProprietesX11::demanderPlace(xcb_connection_t *c, xcb_window_t id, int x, int y)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atome(c, "_NET_MOVERESIZE_WINDOW");
    // North-west gravity (x and y are the frame's corner), x and y given, from an application.
    message.data.data32[0] = 1 | (1 << 8) | (1 << 9) | (1 << 12);
    message.data.data32[1] = static_cast<uint32_t>(x);
    message.data.data32[2] = static_cast<uint32_t>(y);
    xcb_send_event(c, 0, racine(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}
