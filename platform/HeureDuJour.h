// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QTime>

#include <optional>

/// The one source of the time of day, and of the boot-time clock beside it: the system's clocks,
/// or readings set by a test.
namespace HeureDuJour {
/// The local date and time of the wall clock.
QDateTime instant();
/// The time of day of instant().
QTime maintenant();
/// Pins the local date and time (tests), in any time zone; std::nullopt goes back to the wall
/// clock.
void fixer(std::optional<QDateTime> instant);

/// Milliseconds on the boot-time clock: it runs with real elapsed time, through a suspend of the
/// machine or a freeze of the process, and never moves when the wall clock is set.
qint64 demarrage();
/// Pins the boot-time clock (tests); std::nullopt goes back to the system's.
void fixerDemarrage(std::optional<qint64> millisecondes);
} // namespace HeureDuJour
