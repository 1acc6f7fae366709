// SPDX-License-Identifier: MIT
#include "platform/CasesSurServeur.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {
/// The requests whose errors are the service's own.
constexpr std::array<uint8_t, 5> Requetes{XCB_CREATE_PIXMAP, XCB_FREE_PIXMAP, XCB_CREATE_GC,
                                          XCB_COPY_AREA, XCB_PUT_IMAGE};

/// Pixels as the toolkit's images hold them (0xAARRGGBB in the machine's order) match the
/// window's pixels when its visual is 8-bit true colour laid out so, on a server of the same
/// byte order.
bool formatCommeLesImages(xcb_connection_t *c, xcb_window_t fenetre, uint8_t &profondeur)
{
    // Either reply is null if the window is gone; the format is then refused and profondeur left
    // untouched.
    xcb_get_window_attributes_reply_t *attributs =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, fenetre), nullptr);
    xcb_get_geometry_reply_t *geometrie =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, fenetre), nullptr);
    bool convient = false;
    if (attributs && geometrie) {
        profondeur = geometrie->depth;
        const xcb_setup_t *setup = xcb_get_setup(c);
        const bool petitBoutiste = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
        bool trentedeuxBits = false;
        // Depth and storage differ: 24-bit pixels may be stored in 24 or 32 bits, and the
        // toolkit's images use 32.
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
            if (f.data->depth == profondeur)
                trentedeuxBits = f.data->bits_per_pixel == 32;
        }
        bool vraiesCouleurs = false;
        // The window's attributes give only its visual's id, so the description is searched for
        // among the screens' visuals of that depth. An id not found leaves vraiesCouleurs false.
        for (auto e = xcb_setup_roots_iterator(setup); e.rem; xcb_screen_next(&e)) {
            for (auto p = xcb_screen_allowed_depths_iterator(e.data); p.rem; xcb_depth_next(&p)) {
                if (p.data->depth != profondeur)
                    continue;
                for (auto v = xcb_depth_visuals_iterator(p.data); v.rem; xcb_visualtype_next(&v)) {
                    if (v.data->visual_id == attributs->visual)
                        vraiesCouleurs = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                                         v.data->red_mask == 0xff0000 &&
                                         v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
                }
            }
        }
        // xcb sends image bytes as they are, so the byte orders must agree: a little-endian
        // program on an LSB-first server passes (true == true), on an MSB-first one it does not.
        convient = (profondeur == 24 || profondeur == 32) && trentedeuxBits && vraiesCouleurs &&
                   (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == petitBoutiste;
    }
    std::free(attributs);
    std::free(geometrie);
    return convient;
}
} // namespace

// The server-side half of the service: it owns one pixmap per key and one graphics context shared
// by them all. As an event filter it also picks this service's errors out of a connection shared
// with the toolkit.
struct CasesSurServeur::Prive : QAbstractNativeEventFilter
{
    struct Image
    {
        // The size is in device pixels, as QImage counts them; copier() divides it by the scale to
        // get widget units.
        xcb_pixmap_t id = 0;
        QSize taille;
    };

    explicit Prive(CasesSurServeur *service, QWidget *w) : q(service), widget(w)
    {
        if (auto *x11 =
                qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
            c = x11->connection();
        if (c)
            QCoreApplication::instance()->installNativeEventFilter(this);
        else
            enPanne = true;
    }

    ~Prive() override
    {
        if (!c)
            return;
        // The filter goes first, so no event reaches an object being torn down. The flush then
        // sends the frees, which would otherwise wait in the buffer.
        QCoreApplication::instance()->removeNativeEventFilter(this);
        liberer();
        xcb_flush(c);
    }

    /// The window the widget lies in, checked once for each native window it has had.
    bool fenetrePrete()
    {
        // A hidden widget, or one without a native window yet, is only a refusal for now: the next
        // call tries again.
        if (enPanne || !widget->isVisible())
            return false;
        // internalWinId() does not create a native window, unlike winId(); it gives 0 until there
        // is one.
        const xcb_window_t id = xcb_window_t(widget->window()->internalWinId());
        if (id == 0)
            return false;
        if (id != fenetre) {
            uint8_t p = 0;
            if (!formatCommeLesImages(c, id, p)) {
                // An unsuitable format is final: the service fails for good, without a warning as
                // there is no X error to report.
                echouer(nullptr);
                return false;
            }
            // Copying needs pixmap, context and window of one depth, so a change of depth drops
            // them all. With the same depth they outlive a change of native window.
            if (gc != 0 && p != profondeur)
                liberer();
            fenetre = id;
            profondeur = p;
        }
        return true;
    }

    void noter(xcb_void_cookie_t cookie)
    {
        // Error events carry only the low 16 bits of the sequence number, so the same bits are
        // kept: request 65537 is noted as 1. The array is a ring, where the 513th request
        // overwrites the first.
        sequences[prochaine] = uint16_t(cookie.sequence);
        prochaine = (prochaine + 1) % sequences.size();
    }

    void liberer()
    {
        // Also forgets the keys, so contient() turns false and the pictures must be deposited
        // again. Nothing is flushed here.
        for (const Image &image : std::as_const(images))
            noter(xcb_free_pixmap(c, image.id));
        images.clear();
        if (gc != 0)
            xcb_free_gc(c, gc);
        gc = 0;
    }

    void echouer(const xcb_generic_error_t *erreur)
    {
        if (enPanne)
            return;
        // Set before anything else, so that further errors from the same batch, such as a put into
        // a pixmap that was never created, neither warn nor signal again.
        enPanne = true;
        if (erreur)
            qWarning("Pictures on the display server: X error %d on request %d; the face is "
                     "painted by the toolkit from now on",
                     int(erreur->error_code), int(erreur->major_code));
        liberer();
        xcb_flush(c);
        // The whole widget is about to be repainted by the toolkit, so no part needs separate
        // attention. The signal comes last, once the state is settled.
        q->perimee_ = QRect();
        widget->update();
        emit q->enPanne();
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *evenement = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks events sent by another client; without it 0x8C reads as 12, an expose.
        // Type 0 is an error.
        const uint8_t type = evenement->response_type & 0x7f;
        if (type == 0) {
            const auto *erreur = reinterpret_cast<const xcb_generic_error_t *>(evenement);
            // Both the request code and the sequence number must match, because the toolkit sends
            // such requests on this connection too. Other errors are left to it; ours are
            // swallowed by returning true.
            if (std::find(Requetes.begin(), Requetes.end(), erreur->major_code) == Requetes.end() ||
                std::find(sequences.begin(), sequences.end(), erreur->sequence) == sequences.end())
                return false;
            echouer(erreur);
            return true;
        }
        // The toolkit answers an expose from its own copy of the window: what the server drew
        // there is painted into it first.
        if (type == XCB_EXPOSE && fenetre != 0 &&
            reinterpret_cast<const xcb_expose_event_t *>(evenement)->window == fenetre &&
            !q->perimee_.isEmpty())
            widget->update(q->perimee_);
        return false;
    }

    CasesSurServeur *q;
    QWidget *widget;
    xcb_connection_t *c = nullptr;
    // The last window whose format was accepted, 0 before the first; profondeur belongs to it.
    xcb_window_t fenetre = 0;
    uint8_t profondeur = 0;
    xcb_gcontext_t gc = 0;
    QHash<quint64, Image> images;
    std::array<uint16_t, 512> sequences{};
    size_t prochaine = 0;
    // Never goes back to false: a failed service stays failed.
    bool enPanne = false;
    // True while pictures or copies may still wait in xcb's buffer for envoyer().
    bool aEnvoyer = false;
};

CasesSurServeur::CasesSurServeur(QWidget *widget)
    : QObject(widget), d_(std::make_unique<Prive>(this, widget))
{
}

// Defined here because destroying Prive needs its full definition.
CasesSurServeur::~CasesSurServeur() = default;

bool CasesSurServeur::disponible() const
{
    // Asking can itself end the service: a window of the wrong format makes fenetrePrete() fail it
    // and emit enPanne.
    return d_->fenetrePrete();
}

bool CasesSurServeur::contient(quint64 cle) const
{
    return d_->images.contains(cle);
}

int CasesSurServeur::nombre() const
{
    return int(d_->images.size());
}

bool CasesSurServeur::deposer(quint64 cle, const QImage &image)
{
    // The check also sets the window and depth used below, so it must come first.
    if (!d_->fenetrePrete() || image.isNull())
        return false;
    xcb_connection_t *c = d_->c;
    // A 32-bit window blends with premultiplied alpha; at depth 24 the top byte is unused.
    const QImage pixels = image.convertToFormat(
        d_->profondeur == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    Prive::Image kept{xcb_generate_id(c), pixels.size()};
    d_->noter(xcb_create_pixmap(c, d_->profondeur, kept.id, d_->fenetre, uint16_t(pixels.width()),
                                uint16_t(pixels.height())));
    // One context serves every picture of this depth. Exposures are turned off, or each copy would
    // send an event back.
    if (d_->gc == 0) {
        d_->gc = xcb_generate_id(c);
        const uint32_t sansExpositions = 0;
        d_->noter(xcb_create_gc(c, d_->gc, kept.id, XCB_GC_GRAPHICS_EXPOSURES, &sansExpositions));
    }
    // In bands that each fit in one request.
    const qsizetype ligne = pixels.bytesPerLine();
    // The limit is given in 4-byte units, and 64 bytes are left for the request's header. With
    // 65535 units that is 262076 bytes: a picture 400 pixels wide (1600 bytes a row) goes in bands
    // of 163 rows, and 400 rows make 163, 163 and 74. At least one row keeps the loop moving.
    const qsizetype maximum = qsizetype(xcb_get_maximum_request_length(c)) * 4 - 64;
    const int bande = qMax(1, int(maximum / ligne));
    for (int y = 0; y < pixels.height(); y += bande) {
        const int hauteur = qMin(bande, pixels.height() - y);
        d_->noter(xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, kept.id, d_->gc,
                                uint16_t(pixels.width()), uint16_t(hauteur), 0, int16_t(y), 0,
                                d_->profondeur, uint32_t(ligne * hauteur),
                                pixels.constScanLine(y)));
    }
    // The old pixmap is freed before insert(), which would invalidate the iterator. Copies already
    // requested from it are unaffected, as the server works in order.
    if (const auto ancienne = d_->images.constFind(cle); ancienne != d_->images.constEnd())
        d_->noter(xcb_free_pixmap(c, ancienne->id));
    d_->images.insert(cle, kept);
    d_->aEnvoyer = true;
    // True means queued, not accepted: a refusal by the server arrives later, through the event
    // filter.
    return true;
}

bool CasesSurServeur::copier(quint64 cle, QPoint position, qreal e)
{
    const auto image = d_->images.constFind(cle);
    if (image == d_->images.constEnd() || !d_->fenetrePrete())
        return false;
    QWidget *widget = d_->widget;
    QWidget *fenetre = widget->window();
    const QPoint dansLaFenetre =
        widget->parentWidget() == fenetre ? widget->pos() : widget->mapTo(fenetre, QPoint());
    // The widget's corner is scaled and rounded on its own, then the position, already in device
    // pixels, is added: at scale 1.5 a widget at 10,7 starts at 15,11, and position 30,0 lands at
    // 45,11.
    const QPoint origine = (QPointF(dansLaFenetre) * e).toPoint();
    const QPoint cible = origine + position;
    d_->noter(xcb_copy_area(d_->c, image->id, d_->fenetre, d_->gc, 0, 0, int16_t(cible.x()),
                            int16_t(cible.y()), uint16_t(image->taille.width()),
                            uint16_t(image->taille.height())));
    // At one device pixel a pixel the cell is its picture's rectangle itself.
    perimee_ |= e == 1 ? QRect(position, image->taille)
                       : QRectF(QPointF(position) / e, QSizeF(image->taille) / e).toAlignedRect();
    d_->aEnvoyer = true;
    return true;
}

void CasesSurServeur::envoyer()
{
    // One flush sends everything queued since the last call; without new work nothing is sent.
    if (d_->aEnvoyer && d_->c)
        xcb_flush(d_->c);
    d_->aEnvoyer = false;
}

void CasesSurServeur::vider()
{
    // Frees the pictures without failing the service: the next deposer() makes a new context and
    // starts over.
    if (d_->c)
        d_->liberer();
}
