// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTime>
#include <QtGlobal>

/// The alarm check's condition: the alarm is armed (its flag exactly 1) and the time of day as
/// "hh:mm" equals the alarm time character for character. Seconds and the date play no part, so
/// an armed alarm is due on every tick of its minute, every day; an empty alarm time, or one that
/// is no time of day, is never due.
bool alarmeDue(quint8 alarmeActive, const QString &momentAlarme, QTime heure);
