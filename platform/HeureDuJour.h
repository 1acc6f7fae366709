// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QTime>

#include <array>
#include <functional>
#include <optional>

/// The one source of the time of day, and of the boot-time clock beside it: the system's clocks,
/// or readings set by a test.
namespace HeureDuJour {
/// The local date and time of the wall clock.
QDateTime instant();
/// The same date, time and moment as instant(), as a fixed offset from UTC (Qt::OffsetFromUTC):
/// without the local time zone's rules for other moments, read at a fraction of the cost. A
/// change of daylight saving time or of the time zone shows at the first reading after it.
QDateTime instantADecalage();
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

/// The local time's offset from UTC, worked out from the time zone's rules only when a reading
/// leaves the stretch of time over which it is known not to change, or when the rules changed.
class Decalage
{
public:
    /// The offset from UTC, in seconds, of the local time at a moment (seconds since the epoch).
    using Regle = std::function<int(qint64 secondes)>;
    /// What identifies the rules in force now (the zone file's identity): rules read under
    /// another are read again.
    using Zone = std::function<std::array<qint64, 4>()>;

    Decalage(Regle regle, Zone zone);
    /// The offset at that moment, in seconds.
    int a(qint64 secondes);

private:
    Regle regle_;
    Zone zone_;
    std::array<qint64, 4> zoneConnue_{};
    qint64 debut_ = 0; // the offset holds over [debut_, fin_)
    qint64 fin_ = 0;
    int decalage_ = 0;
};
} // namespace HeureDuJour
