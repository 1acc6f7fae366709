// SPDX-License-Identifier: MIT
#include "app/Formulaires.h"

#include "alarm/FormAlarme.h"
#include "alarm/VerificationAlarme.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "platform/HeureDuJour.h"
#include "platform/Son.h"

#include <QCoreApplication>

Formulaires::Formulaires(ModuleDeclar &etat) : etat_(etat) {}

Formulaires::~Formulaires() = default;

void Formulaires::demarrer()
{
    horloge_ = std::make_unique<FormHorloge>(etat_, *this);
    horloge_->Form_Load();
    horloge_->show();
}

FormHorloge &Formulaires::horloge() { return *horloge_; }

void Formulaires::EtatAlarme1()
{
    // The settings panel is not part of the program yet.
}

void Formulaires::montrerOption()
{
    // The settings panel is not part of the program yet.
}

void Formulaires::decocherAlarme1()
{
    // The settings panel is not part of the program yet.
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
