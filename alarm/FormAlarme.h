// SPDX-License-Identifier: MIT
#pragma once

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

    QLabel *Label1;
    QLabel *Label2; ///< the status lines, hidden while there is none
    QPushButton *Command1;

protected:
    void paintEvent(QPaintEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    void Command1_Click();
    void placerLignes();

    Formulaires &formulaires_;
    std::array<QString, std::size_t(Ligne::Nombre)> lignes_;
};
