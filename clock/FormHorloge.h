// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/TexteHeure.h"

#include <QWidget>

#include <memory>

struct ModuleDeclar;
class Formulaires;
class Cadran;
class Minuterie;
class Reveil;

/// The clock window: the time in large digits, zoomed by dragging a corner.
class FormHorloge : public QWidget
{
    Q_OBJECT
public:
    /// The zoom keeps the face between these sizes, in points: below the first the digits are
    /// hard to read, beyond the second they outgrow a full-HD screen with the seconds shown.
    static constexpr double TaillePoliceMin = 8;
    static constexpr double TaillePoliceMax = 300;

    FormHorloge(ModuleDeclar &etat, Formulaires &formulaires);
    ~FormHorloge() override;

    /// Start-up: the window's Load.
    void Form_Load();
    /// Reads the settings file into the record and applies the font size and the position.
    void charger_cfg();
    /// Shut-down, as closing the window does: captures the position, saves and ends the program.
    void arreter();
    /// Captures the position and saves, as the shut-down does, and keeps running.
    void enregistrer();
    /// Saves the record as the last tick captured it, touching no window: for a way out where
    /// the display is gone. Does nothing once the shut-down has run.
    void sauverEnPartant();

    /// The face's font size in points, as the face reports it.
    double taillePolice() const;

    Cadran *Label1;
    Minuterie *Timer1;
    QByteArray SonAlarme;
    quint8 PointsVisibles = 0;

protected:
    void resizeEvent(QResizeEvent *evenement) override;
    void closeEvent(QCloseEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    bool focusNextPrevChild(bool suivant) override;
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void Label1_Click();
    void Timer1_Timer();
    void Form_Resize();
    void Form_Unload();

    void setTaillePolice(double points);
    // The steps of a tick, in order.
    void verifierAlarme(const QDateTime &instant);
    /// The face's text for the time of day, fitted to it.
    void ecrireHeure(QTime maintenant);
    /// The window fitted to the face once, after its font changed, when the frame is known.
    void reajuster();
    void capturerPosition();
    void preparerSecondeSuivante(QTime maintenant);
    /// "hh:mm" or "hh mm" of the time, formatted only when its minute is not the last one's.
    const QString &texteMinute(QTime heure, bool deuxPoints);
    /// The regional long time of the time, the one prepared by the tick before when it is its.
    QString texteLong(QTime heure) const;
    QSizeF margesDuCadran() const;
    void encadree();

    ModuleDeclar &etat_;
    Formulaires &formulaires_;
    std::unique_ptr<Reveil> reveil_;
    bool arrete_ = false;
    bool attendreExposition_ = false; // the start-up saves are synced once the window shows
    HeureLongue heureLongue_;
    int minuteDesTextes_ = -1; // minute of the day that the two minute texts show
    QString texteDeuxPoints_;
    QString texteEspace_;
    int secondePreparee_ = -1; // second of the day whose long time textePrepare_ holds
    QString textePrepare_;
};
