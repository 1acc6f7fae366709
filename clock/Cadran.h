// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/Cliquable.h"

#include <QWidget>

/// The clock's face: a label (text, auto-size, colours, Click) that repaints only the characters
/// of its text that changed, drawing them from pictures cut once for the current font, size and
/// colours. Its pixels are those the plain label draws. It is no QLabel itself, so that no
/// caller can set its text past the partial repaint: the label that draws is its own.
class Cadran : public Cliquable<QWidget>
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit Cadran(QWidget *parent = nullptr);
    ~Cadran() override;

    QString text() const;
    /// Sets the text as QLabel::setText does, but repaints only the characters that changed when
    /// the others keep their place.
    void setText(const QString &texte);

    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignement);
    /// The margin, the indent and the frame around the text, as a label's.
    void setMargin(int marge);
    void setIndent(int retrait);
    void setFrameStyle(int style);
    void setLineWidth(int largeur);

    /// Cuts, ahead of time, the pictures a coming text lacks, so that showing it draws from
    /// pictures only. Only a text whose characters would stand where the shown one's do.
    void preparerTexte(const QString &texte);

    /// Fits the face to its text, as auto-size does. A text whose characters stand where those
    /// of the text last fitted stood, in the same font, has that text's size: it is not measured
    /// again.
    void ajusterTaille();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// How many times the face has drawn a whole text to cut character pictures from.
    int rendus() const;

signals:
    void Click();
    void MouseMove();

protected:
    void clique() override { emit Click(); }
    void survole() override { emit MouseMove(); }
    void resizeEvent(QResizeEvent *evenement) override;
    void changeEvent(QEvent *evenement) override;

private:
    class Face;

    /// The contents margins around the label that draws.
    QSize bords() const { return size() - contentsRect().size(); }

    Face *face_;
    QSize faceAjustee_; // the label's size and the face's at the last fit
    QSize ajustee_;
};
