// SPDX-License-Identifier: MIT
#pragma once

#include <QGroupBox>

/// A frame with a caption, drawn as the forms toolkit draws one: an etched border whose top runs
/// through the middle of the caption, the caption sitting in a gap of it near the left.
class CadreLegende : public QGroupBox
{
    Q_OBJECT
public:
    explicit CadreLegende(const QString &legende, QWidget *parent = nullptr);

    /// Where the caption sits, in the frame's coordinates.
    QRect rectLegende() const;
    /// The border's top edge, in the frame's coordinates.
    int hautDuBord() const;

protected:
    void paintEvent(QPaintEvent *evenement) override;
};
