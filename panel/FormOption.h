// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/ZoneTexteDifferee.h"

#include <QWidget>

#include <array>
#include <optional>

struct ConfigHorloge;
struct ModuleDeclar;
class Formulaires;
class Cadre;
class CaseACocher;
class Defilement;
class Etiquette;
class Onglets;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

/// The settings panel "Reglages". Its Load pushes every stored setting into its controls; each
/// control whose value changes runs its action, which applies the setting to the clock and saves.
class FormOption : public QWidget
{
    Q_OBJECT
public:
    FormOption(ModuleDeclar &etat, Formulaires &formulaires);

    /// The load sequence: the stored settings into the controls, the panel placed against the
    /// clock, the stored colour scheme applied.
    void Form_Load();

    /// Rewrites the settings file from rec, field 1 from couleur. Touches nothing of the panel, so
    /// it never needs one to be loaded.
    static void Sauve(const ConfigHorloge &rec, qint16 couleur);

    /// Arms or disarms the alarm from CheckAlarme1, titles the clock and saves.
    void EtatAlarme1();
    /// Applies colour scheme `index` to the clock; stores and saves nothing.
    void Option_couleur(int index);
    void EcrireMail();
    void OuvrirSite();

    /// The panel's top in twips: directly above the clock when it fits there, otherwise
    /// directly below it.
    static double hautPlace(double hauteurPanneau, double hauteurHorloge, double hautHorloge);

    Onglets *SSTab1;
    QPushButton *CommandOK;

    QGroupBox *FrameAlarme1;
    CaseACocher *CheckAlarme1;
    // Made when the panel is first shown, or when anything reaches for the widget itself; the
    // load sequence fills them before that.
    ZoneTexteDifferee TexteHeure;
    Defilement *VScrollHeure;
    ZoneTexteDifferee TexteMinute;
    Defilement *VScrollMinute;
    QGroupBox *Frame2;
    QGroupBox *Frame3;

    QGroupBox *frame1;
    QButtonGroup *Option1;
    std::array<QWidget *, 8> Shape1{};
    CaseACocher *CheckSec;
    CaseACocher *CheckPoint;
    CaseACocher *CheckDessus;

    // The about tab's controls, made when the panel is first shown.
    Etiquette *Image3 = nullptr;
    Etiquette *Label3 = nullptr;
    Etiquette *Label4 = nullptr;
    Cadre *FrameSite = nullptr;
    Etiquette *ImageSite = nullptr;
    Etiquette *LabelSite = nullptr;
    Cadre *frameMail = nullptr;
    Etiquette *ImageMail = nullptr;
    Etiquette *LabelMail = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    void construireAlarme(QWidget *onglet);
    void construireOptions(QWidget *onglet);
    void construireAPropos(QWidget *onglet);
    /// The panel's own fonts, and the sizes that follow from them, at its first show.
    void appliquerPolices();
    void Sauve();
    void placerContreHorloge();
    void ajusterAuCadre();

    void SSTab1_MouseMove();
    void CheckAlarme1_Click();
    void TexteHeure_Change();
    void VScrollHeure_Change();
    void TexteMinute_Change();
    void VScrollMinute_Change();
    void Option1_Click(int index);
    void CheckSec_Click();
    void CheckPoint_Click();
    void CheckDessus_Click();
    void frameMail_MouseMove();
    void FrameSite_MouseMove();
    void CommandOK_Click();

    ModuleDeclar &etat_;
    Formulaires &formulaires_;
    // Pixels: where the design and the placement rule mean the panel, until it is framed: its
    // client area's left edge, and its frame's bottom edge (above the clock) or top edge (below).
    std::optional<int> gaucheAuCadre_;
    std::optional<int> basAuCadre_;
    std::optional<int> hautAuCadre_;
};
