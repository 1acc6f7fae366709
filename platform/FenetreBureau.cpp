// SPDX-License-Identifier: MIT
#include "platform/FenetreBureau.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>

namespace {

xcb_connection_t *connexionX11()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atome(xcb_connection_t *c, const char *nom)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(nom)), nom);
    xcb_intern_atom_reply_t *reponse = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reponse ? reponse->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reponse);
    return a;
}

xcb_window_t racine(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

bool gestionnairePresent(xcb_connection_t *c)
{
    const auto cookie = xcb_get_property(c, 0, racine(c), atome(c, "_NET_SUPPORTING_WM_CHECK"),
                                         XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t *reponse = xcb_get_property_reply(c, cookie, nullptr);
    const bool present = reponse && xcb_get_property_value_length(reponse) > 0;
    free(reponse);
    return present;
}

QByteArray nomDuGestionnaire(xcb_connection_t *c)
{
    const auto cookie = xcb_get_property(c, 0, racine(c), atome(c, "_NET_SUPPORTING_WM_CHECK"),
                                         XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t *reponse = xcb_get_property_reply(c, cookie, nullptr);
    QByteArray nom;
    if (reponse && xcb_get_property_value_length(reponse) == 4) {
        const xcb_window_t verif = *static_cast<xcb_window_t *>(xcb_get_property_value(reponse));
        const auto c2 =
            xcb_get_property(c, 0, verif, atome(c, "_NET_WM_NAME"), atome(c, "UTF8_STRING"), 0, 64);
        xcb_get_property_reply_t *r2 = xcb_get_property_reply(c, c2, nullptr);
        if (r2)
            nom = QByteArray(static_cast<const char *>(xcb_get_property_value(r2)),
                             xcb_get_property_value_length(r2));
        free(r2);
    }
    free(reponse);
    return nom;
}

void poserType(xcb_connection_t *c, xcb_window_t id)
{
    // WORKAROUND: openbox keeps minimise and maximise on utility windows whatever the Motif hints
    // say, and drops them only for toolbar windows; other window managers read the Motif hints
    // and keep the utility type.
    static const bool openbox = nomDuGestionnaire(c) == "Openbox";
    if (!openbox)
        return;
    const std::array<xcb_atom_t, 2> types{atome(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                          atome(c, "_NET_WM_WINDOW_TYPE_UTILITY")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atome(c, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, types.size(), types.data());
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

void poserIndications(xcb_connection_t *c, xcb_window_t id, const QWidget *fenetre,
                      FenetreBureau::Fonctions fonctions)
{
    poserType(c, id);

    if (!fenetre->isEnabled())
        fonctions = {};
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

/// Before the window is mapped: the window manager reads the hints when it takes the window.
void avantAffichage(QWidget *fenetre, FenetreBureau::Fonctions fonctions)
{
    xcb_connection_t *c = connexionX11();
    QWindow *handle = fenetre->windowHandle();
    if (!c || !handle)
        return;
    poserIndications(c, static_cast<xcb_window_t>(handle->winId()), fenetre, fonctions);
    xcb_flush(c);
}

void envoyer(QWidget *fenetre, FenetreBureau::Fonctions fonctions)
{
    xcb_connection_t *c = connexionX11();
    QWindow *handle = fenetre->windowHandle();
    if (!c || !handle || !fenetre->isVisible())
        return;
    const auto id = static_cast<xcb_window_t>(handle->winId());
    poserIndications(c, id, fenetre, fonctions);

    // WORKAROUND: Qt's tool flag sets no skip-taskbar state; a mapped window asks the window
    // manager with a client message (hide() drops the state, so this follows every show).
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atome(c, "_NET_WM_STATE");
    message.data.data32[0] = 1; // add
    message.data.data32[1] = atome(c, "_NET_WM_STATE_SKIP_TASKBAR");
    message.data.data32[2] = atome(c, "_NET_WM_STATE_SKIP_PAGER");
    message.data.data32[3] = 1; // from an application
    xcb_send_event(c, 0, racine(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

class Gardien : public QObject
{
public:
    Gardien(QWidget *fenetre, FenetreBureau::Fonctions fonctions)
        : QObject(fenetre), fenetre_(fenetre), fonctions_(fonctions)
    {
        setObjectName(Nom);
        fenetre->installEventFilter(this);
    }

    static constexpr const char *Nom = "orvo-gardien-fenetre";

    void plusTard()
    {
        // The show event comes before the window is mapped: send once the event loop runs.
        QTimer::singleShot(0, this, [this] { maintenant(); });
    }

    void maintenant()
    {
        if (fenetre_)
            envoyer(fenetre_, fonctions_);
    }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (objet != fenetre_)
            return false;
        if (evenement->type() == QEvent::Show)
            avantAffichage(fenetre_, fonctions_);
        if (evenement->type() == QEvent::Show || evenement->type() == QEvent::EnabledChange)
            plusTard();
        return false;
    }

private:
    QPointer<QWidget> fenetre_;
    FenetreBureau::Fonctions fonctions_;
};

Gardien *gardienDe(QWidget *fenetre)
{
    // Gardien has no meta-object of its own, so it is found by name.
    return static_cast<Gardien *>(
        fenetre->findChild<QObject *>(QLatin1String(Gardien::Nom), Qt::FindDirectChildrenOnly));
}

} // namespace

void FenetreBureau::gerer(QWidget *fenetre, Fonctions fonctions)
{
    if (!gardienDe(fenetre))
        new Gardien(fenetre, fonctions);
}

void FenetreBureau::reappliquer(QWidget *fenetre)
{
    if (Gardien *g = gardienDe(fenetre))
        g->maintenant();
}

bool FenetreBureau::cadreConnu(const QWidget *fenetre)
{
    if (fenetre->frameGeometry() != fenetre->geometry())
        return true;
    xcb_connection_t *c = connexionX11();
    return !c || !gestionnairePresent(c);
}
