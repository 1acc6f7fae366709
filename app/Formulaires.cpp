// SPDX-License-Identifier: MIT
#include "app/Formulaires.h"

#include "alarm/FormAlarme.h"
#include "alarm/VerificationAlarme.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "panel/FormOption.h"
#include "platform/Controles.h"
#include "platform/HeureDuJour.h"
#include "platform/Son.h"

#include <QCoreApplication>

#include <utility>

Formulaires::Formulaires(ModuleDeclar &etat) : etat_(etat) {}

Formulaires::~Formulaires()
{
    delete option_;
}

void Formulaires::demarrer()
{
    horloge_ = std::make_unique<FormHorloge>(etat_, *this);
    horloge_->Form_Load();
    horloge_->show();
}

FormHorloge &Formulaires::horloge()
{
    return *horloge_;
}

FormOption &Formulaires::option()
{
    if (!option_) {
        // Known as loaded before its load sequence runs, so nothing the sequence calls loads a
        // second one.
        option_ = new FormOption(etat_, *this);
        option_->Form_Load();
    }
    return *option_;
}

void Formulaires::dechargerOption()
{
    if (!option_)
        return;
    FormOption *ancien = std::exchange(option_, nullptr);
    ancien->hide();
    // OK unloads the panel from inside its own click.
    ancien->deleteLater();
}

void Formulaires::EtatAlarme1()
{
    option().EtatAlarme1();
}

void Formulaires::montrerOption()
{
    FormOption &panneau = option();
    panneau.show();
    panneau.activateWindow();
}

void Formulaires::decocherAlarme1()
{
    option().CheckAlarme1->setValue(0);
}

void Formulaires::verifierAlarme()
{
    if (!alarmeDue(etat_.Config.AlarmeActive1, etat_.MomentAlarme1, HeureDuJour::maintenant()))
        return;
    FormAlarme &notice = alarme();
    if (!notice.isVisible())
        notice.show();
    Son::jouer(horloge_->SonAlarme);
}

void Formulaires::fermerAlarme()
{
    if (alarmeChargee())
        dechargerAlarme();
}

FormAlarme &Formulaires::alarme()
{
    if (!alarme_) {
        alarme_ = std::make_unique<FormAlarme>(*this);
        alarme_->Form_Load();
    }
    return *alarme_;
}

void Formulaires::dechargerAlarme()
{
    if (!alarme_)
        return;
    alarme_->hide();
    // The unload may run inside one of the notice's own handlers: it goes once that returns.
    alarme_.release()->deleteLater();
}

void Formulaires::terminer()
{
    termine_ = true;
    QCoreApplication::exit(0);
}
