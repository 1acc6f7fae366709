// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

/// The one source of the time of day: the wall clock, or a time set by a test.
namespace HeureDuJour {
QTime maintenant();
/// Pins the time of day (tests); std::nullopt goes back to the wall clock.
void fixer(std::optional<QTime> heure);
} // namespace HeureDuJour

/// "hh:mm": two-digit 24-hour hour, a colon, two-digit minute.
QString texteHeureMinute(QTime heure);
/// "hh mm": the same with a space in place of the colon.
QString texteHeureEspaceMinute(QTime heure);
/// The regional long time with seconds, without the time-zone name.
QString texteHeureLongue(QTime heure, const QLocale &region = QLocale::system());
