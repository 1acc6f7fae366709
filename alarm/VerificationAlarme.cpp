// SPDX-License-Identifier: MIT
#include "alarm/VerificationAlarme.h"

#include "platform/HeureDuJour.h"

bool alarmeDue(quint8 alarmeActive, const QString &momentAlarme, QTime heure)
{
    return alarmeActive == 1 && texteHeureMinute(heure) == momentAlarme;
}
