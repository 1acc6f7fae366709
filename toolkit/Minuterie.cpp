// SPDX-License-Identifier: MIT
#include "toolkit/Minuterie.h"

#include <QTimerEvent>

#include <chrono>

namespace {
constexpr int UneSeconde = 1000;
constexpr qint64 UneSecondeUs = 1000000;
// A precise timer lands at or after its deadline on the monotonic clock; the wall clock may be
// slewed against it by up to half a millisecond a second (a tick that lands early then waits for
// the rest). Aiming this far past the boundary keeps the face's change within a couple of
// milliseconds of it.
constexpr qint64 MargeApresFrontiereUs = 300;
bool retenues = false;

/// Microseconds since the epoch on the wall clock.
qint64 mur()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

Minuterie::Minuterie(QObject *parent) : QObject(parent) {}

void Minuterie::setInterval(int millisecondes)
{
    interval_ = qMax(0, millisecondes);
    armer();
}

void Minuterie::retenir(bool tenues)
{
    retenues = tenues;
}

int Minuterie::delaiJusquASecondeSuivante(qint64 usDansLaSeconde)
{
    const qint64 reste = UneSecondeUs - usDansLaSeconde + MargeApresFrontiereUs;
    return int((reste + 999) / 1000);
}

int Minuterie::delaiApresTic(qint64 murUs, std::optional<qint64> derniereSeconde)
{
    // A boundary passed since the tick read the time (a tick that began just before one): that
    // second has not been shown yet.
    if (derniereSeconde && murUs / UneSecondeUs > *derniereSeconde)
        return 0;
    return delaiJusquASecondeSuivante(murUs % UneSecondeUs);
}

std::optional<int> Minuterie::attenteAvantTic(qint64 murUs, std::optional<qint64> derniereSeconde)
{
    // Landed still in the second the last tick showed (the wall clock slewed against the
    // timer's): waits for the boundary rather than show that second twice.
    if (derniereSeconde && murUs / UneSecondeUs == *derniereSeconde)
        return delaiJusquASecondeSuivante(murUs % UneSecondeUs);
    return std::nullopt;
}

void Minuterie::armer()
{
    if (interval_ == 0 || retenues) {
        timer_.stop();
        return;
    }
    if (interval_ == UneSeconde)
        demarrer(delaiApresTic(mur(), derniereSeconde_));
    else
        demarrer(interval_);
}

void Minuterie::demarrer(int millisecondes)
{
    timer_.start(millisecondes, Qt::PreciseTimer, this);
}

void Minuterie::timerEvent(QTimerEvent *evenement)
{
    if (evenement->timerId() != timer_.timerId()) {
        QObject::timerEvent(evenement);
        return;
    }
    // Single shot: stopped before the tick, which may arm it again.
    timer_.stop();
    echeance();
}

void Minuterie::declencher()
{
    if (action_)
        action_();
    emit Timer();
}

void Minuterie::echeance()
{
    const qint64 maintenant = mur();
    if (interval_ == UneSeconde) {
        if (const auto attente = attenteAvantTic(maintenant, derniereSeconde_)) {
            demarrer(*attente);
            return;
        }
    }
    derniereSeconde_ = maintenant / UneSecondeUs;
    declencher();
    // The tick may have set the interval itself, which re-armed the timer already.
    if (!timer_.isActive())
        armer();
}
