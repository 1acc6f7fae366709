// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>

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

    /// While held (tests), no timer ticks by itself: intervals are kept and reported as set, and
    /// only Timer() emitted by the caller ticks. Letting go re-arms nothing already set.
    static void retenir(bool tenues);

    /// Milliseconds from a wall-clock time (ms into its second) to just after the next boundary.
    static int delaiJusquASecondeSuivante(int msDansLaSeconde);

signals:
    void Timer();

private:
    void armer();
    void echeance();

    QTimer timer_;
    int interval_ = 0;
};
