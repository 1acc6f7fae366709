// SPDX-License-Identifier: MIT
#include "platform/Minuterie.h"

#include <QDateTime>

namespace {
// Lands this long after the boundary, so the tick never reads the second before it.
constexpr int MargeApresFrontiere = 2;
constexpr int UneSeconde = 1000;
bool retenues = false;
} // namespace

Minuterie::Minuterie(QObject *parent) : QObject(parent)
{
    // WORKAROUND: coarse timers fire early and slide by up to 50 ms a tick; a precise single-shot
    // timer re-armed at every tick stays on the second boundary.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Minuterie::echeance);
}

void Minuterie::setInterval(int millisecondes)
{
    interval_ = qMax(0, millisecondes);
    armer();
}

void Minuterie::retenir(bool tenues)
{
    retenues = tenues;
}

int Minuterie::delaiJusquASecondeSuivante(int msDansLaSeconde)
{
    return UneSeconde - msDansLaSeconde + MargeApresFrontiere;
}

void Minuterie::armer()
{
    if (interval_ == 0 || retenues) {
        timer_.stop();
        return;
    }
    if (interval_ == UneSeconde) {
        const int ms = static_cast<int>(QDateTime::currentMSecsSinceEpoch() % UneSeconde);
        timer_.start(delaiJusquASecondeSuivante(ms));
    } else {
        timer_.start(interval_);
    }
}

void Minuterie::echeance()
{
    emit Timer();
    // The tick may have set the interval itself, which re-armed the timer already.
    if (!timer_.isActive())
        armer();
}
