// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QObject>
#include <QTimer>

#include <functional>

/// How a shown top-level window comes to count as framed by the window manager, and the frame
/// it then has, from what the window system tells. A window is framed once the window manager
/// has published its frame extents (zero is a frame too); with a window manager that publishes
/// none, once the window has been reparented into the frame window it draws; and with neither
/// after AttenteMax (no window manager: the frame is what the window tree says, nothing). Extents
/// a window manager has promised are waited for longer, AttenteExtents: on a loaded machine they
/// may come late, and the window would otherwise be framed twice, first with the tree's frame.
class Encadrement : public QObject
{
    Q_OBJECT
public:
    /// Milliseconds a shown window waits for the window manager before it goes on as framed.
    static constexpr int AttenteMax = 600;
    /// The same, where the window manager says it publishes frame extents.
    static constexpr int AttenteExtents = 3000;

    /// `arbre` reads the frame from the window tree now, for the end of the wait.
    explicit Encadrement(std::function<QMargins()> arbre, QObject *parent = nullptr);
    /// The same with other bounds, in milliseconds, in place of AttenteMax and AttenteExtents.
    Encadrement(std::function<QMargins()> arbre, int attenteMax, int attenteExtents,
                QObject *parent = nullptr);

    /// The window shows: it waits for its frame again. `extentsAnnoncees`: the window manager
    /// says it publishes frame extents, so a frame window alone does not end the wait.
    void montree(bool extentsAnnoncees);
    /// The window is hidden: not framed until it shows again.
    void cachee();
    /// The window manager published the frame's extents.
    void extentsPubliees(const QMargins &cadre);
    /// The window now stands in a frame window of the window manager, with that frame around it.
    void parentConnu(const QMargins &cadre);
    /// A platform that frames windows by itself: framed now with that frame.
    void encadrerMaintenant(const QMargins &cadre);

    bool estEncadree() const { return encadree_; }
    /// The frame around the client area, in pixels; nothing until framed.
    QMargins cadre() const { return encadree_ ? cadre_ : QMargins(); }

signals:
    /// This window is framed now, or its frame changed since: cadre() is what it is.
    void encadree();

private:
    void fixer(const QMargins &cadre);

    std::function<QMargins()> arbre_;
    int attenteMax_;
    int attenteExtents_;
    QTimer attente_;
    QMargins cadre_;
    bool montree_ = false;
    bool encadree_ = false;
    bool extentsAnnoncees_ = false;
};
