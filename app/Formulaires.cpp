// SPDX-License-Identifier: MIT
#include "app/Formulaires.h"

#include "clock/FormHorloge.h"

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
    // The alarm notice is not part of the program yet.
}

void Formulaires::fermerAlarme()
{
    // The alarm notice is not part of the program yet.
}

void Formulaires::terminer()
{
    termine_ = true;
    QCoreApplication::exit(0);
}
