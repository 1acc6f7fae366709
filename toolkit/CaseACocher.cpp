// SPDX-License-Identifier: MIT
#include "toolkit/CaseACocher.h"

// Relays toggled as Click, so a user's tick and setValue both signal, only on a change.
CaseACocher::CaseACocher(const QString &texte, QWidget *parent) : QCheckBox(texte, parent)
{
    setTristate(false);
    connect(this, &QCheckBox::toggled, this, &CaseACocher::Click);
}

void CaseACocher::setValue(int valeur)
{
    setChecked(valeur == 1);
}
