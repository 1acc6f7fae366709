// SPDX-License-Identifier: MIT
#include "platform/HeureDuJour.h"

#include <time.h>

#include <utility>

namespace {
std::optional<QDateTime> instantFixe;
std::optional<qint64> demarrageFixe;
} // namespace

QDateTime HeureDuJour::instant()
{
    return instantFixe ? *instantFixe : QDateTime::currentDateTime();
}

QTime HeureDuJour::maintenant()
{
    return instantFixe ? instantFixe->time() : QTime::currentTime();
}

void HeureDuJour::fixer(std::optional<QDateTime> instant)
{
    instantFixe = std::move(instant);
}

qint64 HeureDuJour::demarrage()
{
    if (demarrageFixe)
        return *demarrageFixe;
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void HeureDuJour::fixerDemarrage(std::optional<qint64> millisecondes)
{
    demarrageFixe = millisecondes;
}
