// SPDX-License-Identifier: MIT
#pragma once

#include "alarm/GardeClavier.h"

#include <QWidget>

#include <array>

class Formulaires;
class QLabel;
class QPushButton;

/// The red alarm notice, above every other window until its OK is pressed.
class FormAlarme : public QWidget
{
    Q_OBJECT
public:
    explicit FormAlarme(Formulaires &formulaires);

    /// The window's Load: into the topmost band, then the time of loading in the title.
    void Form_Load();

    /// The status lines under the caption, one of each kind at most, shown in this order.
    enum class Ligne { Echeance, Son, Nombre };
    /// Sets one status line; an empty text takes it away. The notice grows by a line for each
    /// line beyond the first, which fits between the caption and OK.
    void setLigne(Ligne ligne, const QString &texte);
    QString ligne(Ligne ligne) const { return lignes_[std::size_t(ligne)]; }

    /// True when a key pressed now may acknowledge the notice: the user has clearly come to it
    /// (GardeClavier says how). The one rule for every key that acknowledges it; `repetition` for
    /// a key's automatic repeat.
    bool clavierVoulu(bool repetition) const { return garde_.accepte(repetition); }
    /// The same rule for a key typed on another window of the program (the clock) that would
    /// acknowledge the notice.
    bool clavierVouluAilleurs(bool repetition) const;

    QLabel *Label1;
    QLabel *Label2; ///< the status lines, hidden while there is none
    QPushButton *Command1;

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    void mousePressEvent(QMouseEvent *evenement) override;
    bool event(QEvent *evenement) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void Command1_Click();
    void placerLignes();
    /// Enter, Space or Escape, which acknowledge the notice once clavierVoulu() says so: true when
    /// the key is one of them, which is then handled here.
    bool toucheDAcquittement(QKeyEvent *evenement);

    Formulaires &formulaires_;
    std::array<QString, std::size_t(Ligne::Nombre)> lignes_;
    GardeClavier garde_;
};
