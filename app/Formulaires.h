// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

struct ModuleDeclar;
class FormHorloge;
class FormAlarme;
class FormOption;

/// Owns the program's windows. The forms reach each other only through it; a window that can be
/// unloaded is loaded here on first use (running its Load) and destroyed when it unloads, so the
/// next use always gets a fresh one.
class Formulaires
{
public:
    explicit Formulaires(ModuleDeclar &etat);
    ~Formulaires();

    Formulaires(const Formulaires &) = delete;
    Formulaires &operator=(const Formulaires &) = delete;

    /// Opens the clock window: its Load, then its first show.
    void demarrer();

    FormHorloge &horloge();

    /// The settings panel, loaded on first use (running its load sequence) without being shown.
    FormOption &option();
    bool optionChargee() const { return option_ != nullptr; }
    /// Unloads the settings panel: it is hidden and forgotten at once and destroyed once the
    /// action that unloads it has returned; the next use loads a fresh one.
    void dechargerOption();

    /// The settings panel's EtatAlarme1 (start-up step of the clock).
    void EtatAlarme1();
    /// Shows the settings panel (a click on the face).
    void montrerOption();
    /// Clears the settings panel's alarm box (the notice's OK), loading the panel hidden first
    /// when it is not loaded.
    void decocherAlarme1();
    /// Closes the alarm notice if it is loaded.
    void fermerAlarme();

    /// The alarm notice, loaded (with its Load, not shown) on first use.
    FormAlarme &alarme();
    bool alarmeChargee() const { return alarme_ != nullptr; }
    /// Unloads the notice at once: it is hidden and forgotten now and destroyed once the event
    /// that unloads it (its own OK click) has returned. The next use loads a fresh one.
    void dechargerAlarme();

    /// Brings the program to the front: the clock window raised and activated, or the settings
    /// panel while it shows, since the clock then takes no input.
    void auPremierPlan();

    /// Ends the program at once: no window runs any action after this.
    void terminer();
    bool termine() const { return termine_; }

private:
    ModuleDeclar &etat_;
    std::unique_ptr<FormHorloge> horloge_;
    std::unique_ptr<FormOption> option_;
    std::unique_ptr<FormAlarme> alarme_;
    bool termine_ = false;
};
