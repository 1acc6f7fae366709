// SPDX-License-Identifier: MIT
#include "platform/Gardien.h"

#include "platform/x11/BureauX11.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
/// The last window asked for and its keeper (or none): a tick asks for the same window several
/// times. Forgotten whenever a keeper comes or goes.
const QWidget *derniereDemandee = nullptr;
Gardien *gardienDeLaDerniere = nullptr;

int logique(int natif, qreal rapport)
{
    return int(std::lround(natif / rapport));
}

int natif(int logique, qreal rapport)
{
    return int(std::lround(logique * rapport));
}

QPoint enNatif(const QPoint &logique, qreal rapport)
{
    return {natif(logique.x(), rapport), natif(logique.y(), rapport)};
}

QMargins enLogique(const QMargins &natif, qreal rapport)
{
    return {logique(natif.left(), rapport), logique(natif.top(), rapport),
            logique(natif.right(), rapport), logique(natif.bottom(), rapport)};
}

} // namespace

Gardien::Gardien(QWidget *fenetre, FenetreBureau::Fonctions fonctions)
    : QObject(fenetre), fenetre_(fenetre), cle_(fenetre), fonctions_(fonctions),
      encadrement_([this] { return arbre(); }, this), verificationPlace_(new QTimer(this))
{
    connect(&encadrement_, &Encadrement::encadree, this, &Gardien::encadree);
    verificationPlace_->setSingleShot(true);
    verificationPlace_->setInterval(AttenteReponse / 2);
    connect(verificationPlace_, &QTimer::timeout, this, &Gardien::verifierPlace);
    parFenetre().insert(fenetre, this);
    derniereDemandee = nullptr;
    fenetre->installEventFilter(this);
}

Gardien::~Gardien()
{
    parFenetre().remove(cle_);
    derniereDemandee = nullptr;
    BureauX11::oublier(this);
}

QHash<const QWidget *, Gardien *> &Gardien::parFenetre()
{
    static auto *gardiens = new QHash<const QWidget *, Gardien *>;
    return *gardiens;
}

Gardien *Gardien::de(const QWidget *fenetre)
{
    if (fenetre != derniereDemandee || !fenetre) {
        derniereDemandee = fenetre;
        gardienDeLaDerniere = parFenetre().value(fenetre);
    }
    return gardienDeLaDerniere;
}

bool Gardien::surWayland()
{
    // What the platform is stays so for the application's life: it is asked of the application
    // once, not at every tick's position capture.
    static QPointer<QGuiApplication> application;
    static bool wayland = false;
    if (application.isNull() || application != qGuiApp) {
        application = qGuiApp;
        wayland = qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    }
    return wayland;
}

void Gardien::maintenant()
{
    QWindow *handle = fenetre_ ? fenetre_->windowHandle() : nullptr;
    if (!BureauX11::present() || !handle || !fenetre_->isVisible())
        return;
    BureauX11::indiquerEtat(handle->winId(), fonctions_, !proprietaire_.isNull(),
                            fenetre_->windowFlags() & Qt::WindowStaysOnTopHint);
}

void Gardien::extentsChangees()
{
    // The frame of a state the window manager imposed (none, for a full screen) is not the
    // window's own: the frame is read again once the window is back.
    if (imposeMaintenant())
        return;
    if (const auto extents = BureauX11::extents(id()))
        encadrement_.extentsPubliees(enLogique(*extents, rapport()));
}

void Gardien::structureChangee()
{
    // The frame window's size settles after the reparenting: read once the events are in.
    QTimer::singleShot(0, this, [this] {
        if (!fenetre_)
            return;
        const QMargins m = BureauX11::arbre(id());
        if (!m.isNull())
            encadrement_.parentConnu(enLogique(m, rapport()));
    });
}

void Gardien::etatChange()
{
    if (!fenetre_ || !BureauX11::present())
        return;
    if (BureauX11::etatImpose(id())) {
        // WORKAROUND: KWin maximises any window on a double-click of its title bar, whatever it
        // offers, and window managers roll up or fill the screen with a window that offers
        // neither.
        impose_ = true;
        BureauX11::leverEtatsImposes(id());
    } else if (impose_) {
        // The window is put back at once, and again once the geometry of the state it leaves can
        // no longer be on its way; its frame is read again then.
        impose_ = false;
        retourJusqua_ = horloge() + AttenteReponse;
        attendues_.push_back(propre_.taille);
        QTimer::singleShot(0, this, [this] { revenir(); });
        QTimer::singleShot(AttenteReponse, this, [this] {
            revenir();
            extentsChangees();
        });
    }
}

bool Gardien::imposeMaintenant()
{
    if (!impose_ && horloge() >= retourJusqua_ && fenetre_ && BureauX11::etatImpose(id()))
        etatChange();
    return impose();
}

void Gardien::revenir()
{
    if (!fenetre_ || impose_)
        return;
    retablissement_ = true;
    if (propre_.taille.isValid() && fenetre_->size() != propre_.taille)
        FenetreBureau::redimensionner(fenetre_, propre_.taille);
    if (FenetreBureau::origine(fenetre_) != propre_.origine)
        FenetreBureau::deplacer(fenetre_, propre_.origine);
    retablissement_ = false;
}

void Gardien::attendreTaille(const QSize &taille)
{
    attendues_.push_back(taille);
    tenue_.taille = taille;
    propre_.taille = taille;
    demandeA_ = horloge();
    aVerifier_ = true;
    reprises_ = 0;
}

void Gardien::reprendreTaille()
{
    // Answered (or followed by a size of the user's, which drops the requests): nothing to ask.
    QWindow *handle = fenetre_ ? fenetre_->windowHandle() : nullptr;
    if (!aVerifier_ || attendues_.empty() || !handle || !fenetre_->isVisible() || impose() ||
        horloge() - demandeA_ < AttenteReponse / 2)
        return;
    // WORKAROUND: xfwm4, metacity and KWin drop a resize request that reaches them during an
    // interactive resize of their own (the user still holding the frame's corner when the
    // program refits the window, or the window manager not yet done with the button's release)
    // and send no ConfigureNotify for it. The toolkit then believes the size it asked for and
    // asks nothing more, while the window keeps the drag's size for good. The size the window
    // really has is read from the X server (the last ConfigureNotify may be older than the
    // drag's end); the request is made again only once the drag is over, as one made during it
    // would be dropped again.
    const qreal r = rapport();
    const QSize voulue(natif(fenetre_->width(), r), natif(fenetre_->height(), r));
    const std::optional<QSize> reelle = BureauX11::taille(handle->winId());
    if (!reelle || *reelle == voulue) {
        aVerifier_ = false;
        return;
    }
    if (BureauX11::boutonTenu())
        return;
    if (reprises_ >= ReprisesMax) {
        aVerifier_ = false;
        return;
    }
    ++reprises_;
    demandeA_ = horloge();
    BureauX11::redemanderTaille(handle->winId(), voulue);
}

bool Gardien::eventFilter(QObject *objet, QEvent *evenement)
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
        if (evenement->spontaneous() && !imposeMaintenant())
            deplacee();
        break;
    case QEvent::Resize:
        dernierEstTaille_ = classer(static_cast<QResizeEvent *>(evenement));
        if (dernierEstTaille_)
            propre_.taille = fenetre_->size();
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

qint64 Gardien::horloge()
{
    static QElapsedTimer depart;
    if (!depart.isValid())
        depart.start();
    return depart.elapsed();
}

WId Gardien::id() const
{
    QWindow *handle = fenetre_ ? fenetre_->windowHandle() : nullptr;
    return handle ? handle->winId() : WId(0);
}

qreal Gardien::rapport() const
{
    return fenetre_ ? fenetre_->devicePixelRatioF() : 1.0;
}

QMargins Gardien::arbre() const
{
    return fenetre_ ? enLogique(BureauX11::arbre(id()), rapport()) : QMargins();
}

void Gardien::montree()
{
    QWindow *handle = fenetre_->windowHandle();
    if (!BureauX11::present() || !handle) {
        // The platform frames its windows itself (or draws no frame): known at once.
        encadrement_.encadrerMaintenant(handle ? handle->frameMargins() : QMargins());
        return;
    }
    // Before the window is mapped, which is when Qt tells the window manager its owner.
    if (proprietaire_ && proprietaire_->windowHandle())
        handle->setTransientParent(proprietaire_->windowHandle());
    const WId fenetreX = handle->winId();
    BureauX11::ecouter(fenetreX, this);
    // Before the window is mapped: the window manager reads the hints when it takes it.
    BureauX11::indiquer(fenetreX, fonctions_, !proprietaire_.isNull());
    encadrement_.montree(BureauX11::extentsAnnoncees());
    // The show event comes before the window is mapped: the state follows once it is.
    QTimer::singleShot(0, this, [this] { maintenant(); });
}

bool Gardien::classer(const QResizeEvent *evenement)
{
    if (retablissement_)
        return false;
    if (!evenement->spontaneous())
        return true; // the program's own assignment, inside the call
    if (imposeMaintenant())
        return false;
    // The window manager answers the program's sizes in order, some of them maybe skipped, and
    // a loaded one seconds later: an answer is told by its size, not by how soon it comes (an
    // answer taken for the user's resize would save again and could step the font). A size
    // never asked for is the user's or the window manager's own, newer than any answer still
    // awaited: those are dropped, so that none lingers to hide a later resize of the user's.
    const auto reponse = std::find(attendues_.begin(), attendues_.end(), evenement->size());
    if (reponse != attendues_.end()) {
        attendues_.erase(attendues_.begin(), reponse + 1);
        return false;
    }
    attendues_.clear();
    if (!fenetre_->isEnabled()) {
        retablirPlusTard();
        return false;
    }
    return true;
}

void Gardien::deplacee()
{
    const QPoint origine = FenetreBureau::origine(fenetre_);
    if (!fenetre_->isEnabled() && origine != tenue_.origine) {
        retablirPlusTard();
        return;
    }
    propre_.origine = origine;
    origineRapportee_ = true;
}

void Gardien::encadree()
{
    // The window system reports where the client area stands; the outer origin is that less the
    // frame known then. A window manager may put the client into its frame before it publishes
    // the frame's extents (openbox and icewm under load), or so late that the window has already
    // gone on without them: a place read with no frame or the wrong one would send the window
    // off by its frame at the next return from an imposed state. It is read again with the
    // frame known now.
    if (origineRapportee_ && fenetre_ && fenetre_->isEnabled() && !imposeMaintenant())
        propre_.origine = FenetreBureau::origine(fenetre_);
}

void Gardien::retablirPlusTard()
{
    QTimer::singleShot(0, this, [this] {
        if (!fenetre_ || fenetre_->isEnabled())
            return;
        retablissement_ = true;
        if (fenetre_->size() != tenue_.taille) {
            attendues_.push_back(tenue_.taille);
            fenetre_->resize(tenue_.taille);
        }
        if (FenetreBureau::origine(fenetre_) != tenue_.origine) {
            FenetreBureau::deplacer(fenetre_, tenue_.origine);
            reprisesPlace_ = 0;
            verificationPlace_->start();
        }
        retablissement_ = false;
    });
}

void Gardien::verifierPlace()
{
    QWindow *handle = fenetre_ ? fenetre_->windowHandle() : nullptr;
    if (!handle || fenetre_->isEnabled() || !fenetre_->isVisible() || impose())
        return;
    // WORKAROUND: xfwm4 drops every request of a window's while it drags the window's frame,
    // until it has handled the button's release, and says nothing of it. A disabled window
    // whose frame it moves asks for its place back at each move it is told of; under load the
    // last of them can reach the window manager before the release does. The toolkit then
    // believes the place it asked for and no later event says otherwise: the window would stay
    // where the drag left it. Its place is read from the X server, and asked again once no
    // button is held.
    const QMargins m = encadrement_.cadre();
    const qreal r = rapport();
    const QPoint cadre = enNatif(tenue_.origine, r);
    const QPoint client = enNatif(tenue_.origine + QPoint(m.left(), m.top()), r);
    const std::optional<QPoint> reelle = BureauX11::placeClient(handle->winId());
    if (!reelle || *reelle == client)
        return;
    if (!BureauX11::boutonTenu()) {
        if (reprisesPlace_ >= ReprisesMax)
            return;
        ++reprisesPlace_;
        BureauX11::redemanderPlace(handle->winId(), client, cadre);
    }
    verificationPlace_->start();
}

void Gardien::sortirDeLIcone()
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
