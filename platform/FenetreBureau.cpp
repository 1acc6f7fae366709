// SPDX-License-Identifier: MIT
#include "platform/FenetreBureau.h"

#include "platform/Encadrement.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

/// What the platform is stays so for the application's life: it is asked of the application
/// once, not at every tick's position capture.
struct Plateforme
{
    QPointer<QGuiApplication> application;
    xcb_connection_t *x11 = nullptr;
    bool wayland = false;
};

const Plateforme &plateforme()
{
    static Plateforme connue;
    if (connue.application.isNull() || connue.application != qGuiApp) {
        connue = Plateforme{};
        if (qGuiApp) {
            connue.application = qGuiApp;
            if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
                connue.x11 = x11->connection();
            connue.wayland =
                QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        }
    }
    return connue;
}

xcb_connection_t *connexionX11()
{
    return plateforme().x11;
}

xcb_atom_t atome(xcb_connection_t *c, const char *nom)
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

xcb_window_t racine(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

/// The values of a property, or nothing when it is not set.
std::optional<QByteArray> propriete(xcb_connection_t *c, xcb_window_t id, xcb_atom_t nom,
                                    xcb_atom_t type, uint32_t longueur)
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

QByteArray nomDuGestionnaire(xcb_connection_t *c)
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

/// True when the window manager lists _NET_FRAME_EXTENTS among what it supports.
bool extentsAnnoncees(xcb_connection_t *c)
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

int logique(int natif, qreal rapport)
{
    return int(std::lround(natif / rapport));
}

QMargins enLogique(const QMargins &natif, qreal rapport)
{
    return {logique(natif.left(), rapport), logique(natif.top(), rapport),
            logique(natif.right(), rapport), logique(natif.bottom(), rapport)};
}

/// _NET_FRAME_EXTENTS (left, right, top, bottom), when the window manager has published them.
std::optional<QMargins> lireExtents(xcb_connection_t *c, xcb_window_t id)
{
    const auto valeur = propriete(c, id, atome(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    if (!valeur || valeur->size() != 16)
        return std::nullopt;
    std::array<uint32_t, 4> e;
    std::memcpy(e.data(), valeur->constData(), 16);
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
}

/// The frame read from the window tree: how far the outermost ancestor below the root (the
/// window manager's frame window) reaches beyond the client window. Nothing when the window
/// stands right under the root.
QMargins lireArbre(xcb_connection_t *c, xcb_window_t id)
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

void poserType(xcb_connection_t *c, xcb_window_t id)
{
    // WORKAROUND: openbox keeps minimise and maximise on utility windows whatever the Motif hints
    // say, and drops them only for toolbar windows; other window managers read the Motif hints
    // and keep the utility type. Asked at every show: the window manager may have changed.
    if (nomDuGestionnaire(c) != "Openbox")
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

void poserIndications(xcb_connection_t *c, xcb_window_t id, FenetreBureau::Fonctions fonctions)
{
    poserType(c, id);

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

void demanderEtat(xcb_connection_t *c, xcb_window_t id)
{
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
}

bool surWayland()
{
    return plateforme().wayland;
}

class Gardien;

/// The X events that tell of a window's frame, handed to the window's Gardien.
class EcouteX11 : public QAbstractNativeEventFilter
{
public:
    static EcouteX11 &instance();

    void inscrire(xcb_window_t id, Gardien *gardien) { gardiens_.insert(id, gardien); }
    void desinscrire(const Gardien *gardien);

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override;

    /// True when the X window manager puts windows where it likes and reports none of their
    /// places; asked of the window manager once, and again when another one takes over.
    bool gestionnairePlaceSeul(xcb_connection_t *c)
    {
        // WORKAROUND: weston's X window manager places X windows on its Wayland screen itself,
        // and every one of them reads 0,0 on the X side.
        if (!placeSeul_)
            placeSeul_ = nomDuGestionnaire(c) == "Weston WM";
        return *placeSeul_;
    }

private:
    QHash<xcb_window_t, QPointer<Gardien>> gardiens_;
    std::optional<bool> placeSeul_;
};

/// A window's attendant: its hints, its frame and the changes of size it is to tell apart.
class Gardien : public QObject
{
public:
    /// How long a size the program asked for is awaited as a reply of the window system.
    static constexpr qint64 AttenteReponse = 1000;

    Gardien(QWidget *fenetre, FenetreBureau::Fonctions fonctions)
        : QObject(fenetre), fenetre_(fenetre), cle_(fenetre), fonctions_(fonctions),
          encadrement_([this] { return arbre(); }, this)
    {
        parFenetre().insert(fenetre, this);
        fenetre->installEventFilter(this);
    }
    ~Gardien() override
    {
        parFenetre().remove(cle_);
        EcouteX11::instance().desinscrire(this);
    }

    /// Each window's attendant, by the window's address: looked for at every tick. It lives as
    /// long as the program, so that a window destroyed at exit still finds it.
    static QHash<const QWidget *, Gardien *> &parFenetre()
    {
        static auto *gardiens = new QHash<const QWidget *, Gardien *>;
        return *gardiens;
    }

    Encadrement &encadrement() { return encadrement_; }

    void maintenant()
    {
        xcb_connection_t *c = connexionX11();
        QWindow *handle = fenetre_ ? fenetre_->windowHandle() : nullptr;
        if (!c || !handle || !fenetre_->isVisible())
            return;
        const auto id = static_cast<xcb_window_t>(handle->winId());
        poserIndications(c, id, fonctions_);
        demanderEtat(c, id);
        xcb_flush(c);
    }

    // From the X events.
    void extentsChangees()
    {
        if (xcb_connection_t *c = connexionX11()) {
            if (const auto extents = lireExtents(c, id()))
                encadrement_.extentsPubliees(enLogique(*extents, rapport()));
        }
    }
    void structureChangee()
    {
        // The frame window's size settles after the reparenting: read once the events are in.
        QTimer::singleShot(0, this, [this] {
            if (xcb_connection_t *c = connexionX11(); c && fenetre_) {
                const QMargins m = lireArbre(c, id());
                if (!m.isNull())
                    encadrement_.parentConnu(enLogique(m, rapport()));
            }
        });
    }

    void attendreTaille(const QSize &taille)
    {
        oublierReponsesAnciennes();
        attendues_.push_back({taille, horloge()});
        tenue_.taille = taille;
    }
    void tenirOrigine(const QPoint &origine) { tenue_.origine = origine; }
    void rattacher(QWidget *proprietaire) { proprietaire_ = proprietaire; }
    bool dernierEstTaille() const { return dernierEstTaille_; }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (objet != fenetre_)
            return false;
        switch (evenement->type()) {
        case QEvent::Show:
            montree();
            break;
        case QEvent::Hide:
            encadrement_.cachee();
            break;
        case QEvent::EnabledChange:
            tenue_ = {FenetreBureau::origine(fenetre_), fenetre_->size()};
            break;
        case QEvent::Close:
            // The frame may offer a close the window does not have (openbox always does).
            if (evenement->spontaneous() &&
                (!(fonctions_ & FenetreBureau::Fermer) || !fenetre_->isEnabled())) {
                evenement->ignore();
                return true;
            }
            break;
        case QEvent::Move:
            if (evenement->spontaneous() && !fenetre_->isEnabled() &&
                FenetreBureau::origine(fenetre_) != tenue_.origine)
                retablirPlusTard();
            break;
        case QEvent::Resize:
            dernierEstTaille_ = classer(static_cast<QResizeEvent *>(evenement));
            break;
        case QEvent::WindowStateChange:
            if (fenetre_->windowState() & Qt::WindowMinimized)
                QTimer::singleShot(0, this, [this] { sortirDeLIcone(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Attendue
    {
        QSize taille;
        qint64 depuis;
    };
    struct Tenue
    {
        QPoint origine;
        QSize taille;
    };

    static qint64 horloge()
    {
        static QElapsedTimer depart;
        if (!depart.isValid())
            depart.start();
        return depart.elapsed();
    }

    xcb_window_t id() const
    {
        QWindow *handle = fenetre_ ? fenetre_->windowHandle() : nullptr;
        return handle ? static_cast<xcb_window_t>(handle->winId()) : xcb_window_t(XCB_WINDOW_NONE);
    }
    qreal rapport() const { return fenetre_ ? fenetre_->devicePixelRatioF() : 1.0; }

    QMargins arbre() const
    {
        xcb_connection_t *c = connexionX11();
        return c && fenetre_ ? enLogique(lireArbre(c, id()), rapport()) : QMargins();
    }

    void montree()
    {
        xcb_connection_t *c = connexionX11();
        QWindow *handle = fenetre_->windowHandle();
        if (!c || !handle) {
            // The platform frames its windows itself (or draws no frame): known at once.
            encadrement_.encadrerMaintenant(handle ? handle->frameMargins() : QMargins());
            return;
        }
        // Before the window is mapped, which is when Qt tells the window manager its owner.
        if (proprietaire_ && proprietaire_->windowHandle())
            handle->setTransientParent(proprietaire_->windowHandle());
        const auto fenetreX = static_cast<xcb_window_t>(handle->winId());
        EcouteX11::instance().inscrire(fenetreX, this);
        // Before the window is mapped: the window manager reads the hints when it takes it.
        poserIndications(c, fenetreX, fonctions_);
        xcb_flush(c);
        encadrement_.montree(extentsAnnoncees(c));
        // The show event comes before the window is mapped: the state follows once it is.
        QTimer::singleShot(0, this, [this] { maintenant(); });
    }

    void oublierReponsesAnciennes()
    {
        const qint64 maintenant = horloge();
        while (!attendues_.empty() && maintenant - attendues_.front().depuis > AttenteReponse)
            attendues_.erase(attendues_.begin());
    }

    bool classer(const QResizeEvent *evenement)
    {
        if (retablissement_)
            return false;
        if (!evenement->spontaneous())
            return true; // the program's own assignment, inside the call
        oublierReponsesAnciennes();
        for (auto i = attendues_.begin(); i != attendues_.end(); ++i) {
            if (i->taille == evenement->size()) {
                attendues_.erase(attendues_.begin(), i + 1);
                return false;
            }
        }
        if (!fenetre_->isEnabled()) {
            retablirPlusTard();
            return false;
        }
        return true;
    }

    void retablirPlusTard()
    {
        QTimer::singleShot(0, this, [this] {
            if (!fenetre_ || fenetre_->isEnabled())
                return;
            retablissement_ = true;
            if (fenetre_->size() != tenue_.taille) {
                attendues_.push_back({tenue_.taille, horloge()});
                fenetre_->resize(tenue_.taille);
            }
            if (FenetreBureau::origine(fenetre_) != tenue_.origine)
                FenetreBureau::deplacer(fenetre_, tenue_.origine);
            retablissement_ = false;
        });
    }

    void sortirDeLIcone()
    {
        if (!fenetre_ || !(fenetre_->windowState() & Qt::WindowMinimized))
            return;
        // WORKAROUND: a Wayland compositor has no way to give a minimised window back to a
        // program without a taskbar entry; a new surface brings it back.
        if (surWayland())
            fenetre_->hide();
        fenetre_->setWindowState(fenetre_->windowState() & ~Qt::WindowMinimized);
        fenetre_->show();
    }

    QPointer<QWidget> fenetre_;
    const QWidget *cle_; // the window's address, which stays its key while it is destroyed
    QPointer<QWidget> proprietaire_;
    FenetreBureau::Fonctions fonctions_;
    Encadrement encadrement_;
    std::vector<Attendue> attendues_;
    Tenue tenue_;
    bool dernierEstTaille_ = true;
    bool retablissement_ = false;
};

EcouteX11 &EcouteX11::instance()
{
    static EcouteX11 *ecoute = [] {
        auto *e = new EcouteX11; // lives as long as the application
        QCoreApplication::instance()->installNativeEventFilter(e);
        return e;
    }();
    return *ecoute;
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

bool EcouteX11::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto *evenement = static_cast<const xcb_generic_event_t *>(message);
    xcb_connection_t *c = connexionX11();
    if (!c)
        return false;
    switch (evenement->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_property_notify_event_t *>(evenement);
        if (e->window == racine(c) && e->atom == atome(c, "_NET_SUPPORTING_WM_CHECK")) {
            // A window manager came (or changed): the shown windows are typed for it again.
            placeSeul_.reset();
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

Gardien *gardienDe(const QWidget *fenetre)
{
    return Gardien::parFenetre().value(fenetre);
}

} // namespace

void FenetreBureau::gerer(QWidget *fenetre, Fonctions fonctions)
{
    if (!gardienDe(fenetre))
        new Gardien(fenetre, fonctions);
}

void FenetreBureau::rattacher(QWidget *fenetre, QWidget *proprietaire)
{
    if (Gardien *g = gardienDe(fenetre))
        g->rattacher(proprietaire);
}

void FenetreBureau::reappliquer(QWidget *fenetre)
{
    if (Gardien *g = gardienDe(fenetre))
        g->maintenant();
}

Encadrement *FenetreBureau::encadrement(QWidget *fenetre)
{
    Gardien *g = gardienDe(fenetre);
    return g ? &g->encadrement() : nullptr;
}

bool FenetreBureau::encadree(const QWidget *fenetre)
{
    Gardien *g = gardienDe(fenetre);
    return !g || g->encadrement().estEncadree();
}

QMargins FenetreBureau::cadre(const QWidget *fenetre)
{
    Gardien *g = gardienDe(fenetre);
    return g ? g->encadrement().cadre() : QMargins();
}

void FenetreBureau::redimensionner(QWidget *fenetre, const QSize &taille)
{
    if (Gardien *g = gardienDe(fenetre))
        g->attendreTaille(taille);
    fenetre->resize(taille);
}

QPoint FenetreBureau::origine(const QWidget *fenetre)
{
    const QMargins m = cadre(fenetre);
    return fenetre->geometry().topLeft() - QPoint(m.left(), m.top());
}

void FenetreBureau::deplacer(QWidget *fenetre, const QPoint &origine)
{
    Gardien *g = gardienDe(fenetre);
    if (g)
        g->tenirOrigine(origine);
    if (!g || !g->encadrement().estEncadree() || !fenetre->isVisible()) {
        fenetre->move(origine);
        return;
    }
    // WORKAROUND: Qt learns the frame only at the window's next move or resize event, and until
    // then move() places the frame as if it had none; the client area is placed instead, from the
    // frame known here.
    const QMargins m = g->encadrement().cadre();
    fenetre->setGeometry(QRect(origine + QPoint(m.left(), m.top()), fenetre->size()));
}

bool FenetreBureau::evenementDeTaille(const QWidget *fenetre, const QResizeEvent *)
{
    Gardien *g = gardienDe(fenetre);
    return !g || g->dernierEstTaille();
}

bool FenetreBureau::positionConnue()
{
    if (surWayland())
        return false;
    xcb_connection_t *c = connexionX11();
    return !c || !EcouteX11::instance().gestionnairePlaceSeul(c);
}
