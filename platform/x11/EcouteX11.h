// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QPointer>

#include <xcb/xcb.h>

#include <optional>

class Gardien;

/// The X events that tell of a window's frame, handed to the window's Gardien: the frame extents
/// published, the window reparented into a frame or its frame window reshaped, its state changed
/// by the window manager, and a window manager coming or changing.
class EcouteX11 : public QAbstractNativeEventFilter
{
public:
    /// The one listener, installed on the application at first use; it lives as long as the
    /// application.
    static EcouteX11 &instance();

    /// The events of the X window `id` go to `gardien` from now on.
    void inscrire(xcb_window_t id, Gardien *gardien);
    /// No more events go to `gardien`.
    void desinscrire(const Gardien *gardien);

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override;

    /// True when the X window manager puts windows where it likes and reports none of their
    /// places; asked of the window manager once, and again when another one takes over.
    bool gestionnairePlaceSeul(xcb_connection_t *c);
    /// True when the X window manager answers a size asked while it drags the window's frame with
    /// sizes of its own; asked of it once, and again when another one takes over.
    bool gestionnaireDeformeEnGlissement(xcb_connection_t *c);

private:
    QHash<xcb_window_t, QPointer<Gardien>> gardiens_;
    std::optional<bool> placeSeul_;
    std::optional<bool> deformeEnGlissement_;
};
