// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/Etiquette.h"

#include <QHash>
#include <QPixmap>
#include <QVector>

#include <array>
#include <vector>

class CasesSurServeur;

/// The clock's face: a label (text, auto-size, colours, Click) that draws each character of its
/// text from pictures rendered once for the current font, size and colours, and repaints only
/// the characters that changed. Its pixels are those the plain label draws: a character whose
/// ink would leave its own cell, a pair that kerns or a character from another font makes the
/// face draw that text whole, as the plain label does. Where the display server keeps pictures
/// (X11), each picture is sent to it once and a changed character is copied there by the server,
/// with nothing painted or sent by the toolkit.
class Cadran : public Etiquette
{
    Q_OBJECT
public:
    explicit Cadran(QWidget *parent = nullptr);

    /// Sets the text as QLabel::setText does, but repaints only the characters that changed when
    /// the others keep their place.
    void setText(const QString &texte);

    /// Cuts, ahead of time, the pictures a coming text lacks, so that showing it draws from
    /// pictures only. Only a text whose characters would stand where the shown one's do.
    void preparerTexte(const QString &texte);

    /// Fits the face to its text, as auto-size does. A text whose characters stand where those
    /// of the text last fitted stood, in the same font, has that text's size: it is not measured
    /// again.
    void ajusterTaille();
    /// Fits the face to its text now, as QWidget::adjustSize() does; the face keeps that size
    /// until the next fit.
    void adjustSize();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// How many times the face has drawn a whole text to cut character pictures from.
    int rendus() const { return rendus_; }
    /// How many characters the display server has copied from the pictures it keeps.
    int copiesSurServeur() const { return copiesSurServeur_; }

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void changeEvent(QEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;
    void moveEvent(QMoveEvent *evenement) override;
    bool event(QEvent *evenement) override;

private:
    /// What the character pictures depend on besides the character.
    struct Cle
    {
        QFont police;
        QRgb chiffres = 0;
        QRgb fond = 0;
        qreal echelle = 0;
        QRect contenu;
        bool actif = true;
        bool operator==(const Cle &autre) const = default;
    };

    /// One character's picture at one place of the face.
    struct Case
    {
        QPixmap image;
        bool fidele = false; // its ink stays in its cell, so the picture can stand for it
    };

    bool atlasAJour();
    QVector<qreal> bords(const QString &texte) const;
    /// Whether the label's settings lay its text in cells (left-aligned, one line, plain, no
    /// decorations or spacing); bordsDe() gives the cells of a text once that is known.
    bool enCases() const;
    QVector<qreal> bordsDe(const QString &texte) const;
    qreal avance(QChar c) const;
    bool sansCrenage(QChar gauche, QChar droite) const;
    /// Cuts the pictures the text lacks from a drawing of the whole text; returns whether every
    /// character of the text can be drawn from its picture.
    bool preparer(const QString &texte, const QVector<qreal> &bords);
    /// Whether every character of the text has a faithful picture at its place.
    bool pretes(const QString &texte, const QVector<qreal> &bords) const;
    QRect rectDeCase(const QVector<qreal> &bords, int i) const;
    /// Whether the new text's characters stand where the old one's do, each changed one with a
    /// faithful picture in place of a faithful one; bords gets their cells.
    bool changementsSurPlace(const QString &avant, const QString &apres, QVector<qreal> &bords);
    /// Has the display server copy the changed characters from the pictures it keeps (sending
    /// those it lacks); false when it cannot, and nothing was copied.
    bool copierSurServeur(const QString &avant, const QString &apres, const QVector<qreal> &bords);
    QPoint coinDeCase(const QVector<qreal> &bords, int i) const;
    /// The contents' rectangle and the device pixels per pixel, kept until an event says they
    /// may have changed: a tick asks for them several times.
    const QRect &contenu() const;
    qreal echelle() const;
    void oublierGeometrie();

    Cle cle_;
    QHash<quint64, Case> cases_;
    mutable QHash<QChar, qreal> avances_; // in pixels; NaN for a character the font lacks
    mutable QHash<quint32, bool> paires_; // whether two characters side by side do not kern
    /// The same for the first 128 characters, looked up at every tick: the advance (Inconnue
    /// until measured) and the pairs (-1 until measured).
    mutable std::array<qreal, 128> avancesAscii_;
    mutable std::vector<qint8> pairesAscii_;
    /// The cells of a text laid from an origin (empty: the text cannot be drawn cell by cell).
    struct Mesure
    {
        QString texte;
        qreal origine = qQNaN();
        QVector<qreal> bords;
    };
    mutable std::array<Mesure, 2> mesures_;
    mutable int derniereMesure_ = 0;
    mutable QVector<qreal> bordsMemo_;
    /// The label's own settings that place its text and send no change event.
    struct Mise
    {
        QString texte;
        Qt::Alignment alignement;
        bool retourALaLigne = false;
        int retrait = 0;
        Qt::TextFormat format = Qt::AutoText;
        int marge = 0;
        bool operator==(const Mise &autre) const = default;
    };
    Mise mise() const;

    QVector<qreal> bordsAjustes_; // the cells of the text last fitted, empty when unknown
    Mise miseAjustee_;            // the text last fitted and how the label placed it
    QSize tailleAjustee_;
    mutable QSize tailleMemo_;
    mutable QSize tailleMiniMemo_;
    int rendus_ = 0;
    int copiesSurServeur_ = 0;
    mutable QRect contenu_;
    mutable qreal echelle_ = 0;
    CasesSurServeur *serveur_;
    bool dessinEntier_ = false;
};
