// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QRegion>

#include <memory>

class QImage;
class QWidget;

/// Pictures of a widget's cells kept by the display server. Each picture is sent once; showing
/// it again is one copy made by the server into the window, with nothing painted, flushed or
/// sent by the toolkit. Only an X11 display keeps pictures; elsewhere (Wayland, offscreen) the
/// service is never available and the widget paints as usual.
///
/// The toolkit keeps its own copy of the window, which lacks what the server drew: before it
/// shows that copy again (an expose), the service has the widget repaint those places. An error
/// of the display server on a kept picture (one freed behind the program's back, say) ends the
/// service for the rest of the run: the pictures go and the widget is repainted whole.
class CasesSurServeur : public QObject
{
    Q_OBJECT
public:
    /// For the widget; it must outlive the service.
    explicit CasesSurServeur(QWidget *widget);
    ~CasesSurServeur() override;

    /// Whether pictures can be kept and shown now: an X11 window with a 24- or 32-bit true-colour
    /// visual, and no failure so far in the run.
    bool disponible() const;

    /// Whether a picture is kept under that key.
    bool contient(quint64 cle) const;

    /// Sends the picture to the server and keeps it under the key. The image is taken at its
    /// device pixels. False when it cannot be kept (the service unavailable).
    bool deposer(quint64 cle, const QImage &image);

    /// Has the server copy the picture kept under the key into the window, its top-left corner at
    /// that point of the widget in device pixels (echelle device pixels a widget pixel). False
    /// when no picture is kept under the key. The copies go to the server at envoyer().
    bool copier(quint64 cle, QPoint position, qreal echelle);

    /// Sends the copies asked for to the server now.
    void envoyer();

    /// Drops every picture (the font, the colours or the size changed).
    void vider();

    /// The places the server has drawn since the widget last painted them itself, in the
    /// widget's coordinates; the widget calls repeinte() with the region of each paint.
    QRect aRepeindre() const { return perimee_; }
    void repeinte(const QRegion &region)
    {
        if (!perimee_.isNull())
            perimee_ = QRegion(perimee_).subtracted(region).boundingRect();
    }

    /// How many pictures are kept.
    int nombre() const;

signals:
    /// The service ended for the rest of the run (after the widget was asked to repaint whole).
    void enPanne();

private:
    struct Prive;
    std::unique_ptr<Prive> d_;
    QRect perimee_; // what the server drew and the toolkit's copy lacks, at most
};
