// SPDX-License-Identifier: MIT
#pragma once

#include <QBasicTimer>
#include <QObject>

#include <functional>
#include <optional>

/// A form timer. Interval 0 stops it. An interval of 1000 ms ticks just after each second
/// boundary of the wall clock, so a face driven by it never lags the system clock by a visible
/// amount and never skips or repeats a second; any other interval ticks at that period.
class Minuterie : public QObject
{
    Q_OBJECT
public:
    explicit Minuterie(QObject *parent = nullptr);

    int Interval() const { return interval_; }
    /// Setting the interval restarts the count from now.
    void setInterval(int millisecondes);

    /// The form's action for the timer's event, called at each tick before Timer() is emitted.
    /// A signal's emission costs a tick about as much as the form's whole position capture: the
    /// one action every tick runs is called directly, and the signal is left to observers.
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    /// One tick: the action, then Timer().
    void declencher();

    /// While held (tests), no timer ticks by itself: intervals are kept and reported as set, and
    /// only declencher() called by the caller ticks. Letting go re-arms nothing already set.
    static void retenir(bool tenues);

    /// Milliseconds to arm a timer for, at a wall-clock reading this many microseconds into its
    /// second, so that it lands just after the next boundary.
    static int delaiJusquASecondeSuivante(qint64 usDansLaSeconde);
    /// Milliseconds to arm the one-second timer for after a tick, at a wall-clock reading in
    /// microseconds since the epoch; derniereSeconde is the second the tick read as it began.
    static int delaiApresTic(qint64 murUs, std::optional<qint64> derniereSeconde);
    /// When the one-second timer lands at that reading: nothing if it ticks, or the milliseconds
    /// it waits first, never showing the last tick's second twice.
    static std::optional<int> attenteAvantTic(qint64 murUs, std::optional<qint64> derniereSeconde);

signals:
    /// Emitted after the action at each tick.
    void Timer();

protected:
    void timerEvent(QTimerEvent *evenement) override;

private:
    void armer();
    void demarrer(int millisecondes);
    void echeance();

    // WORKAROUND: coarse timers fire early and slide by up to 50 ms a tick; a precise single-shot
    // timer re-armed at every tick stays on the second boundary. A basic timer, stopped as it
    // lands, is that timer at less cost a tick than QTimer's (no signal, no object bookkeeping).
    QBasicTimer timer_;
    std::function<void()> action_;
    int interval_ = 0;
    std::optional<qint64> derniereSeconde_; // of the wall clock, read as the last tick began
};
