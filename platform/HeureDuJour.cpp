// SPDX-License-Identifier: MIT
#include "platform/HeureDuJour.h"

#include "platform/FichierDeZone.h"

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

QDateTime HeureDuJour::instantADecalage()
{
    if (instantFixe)
        return *instantFixe;
    // A zone named by TZ may be any file, or rules written out in the variable: those readings
    // go through the C library every time.
    static const bool zoneDuSysteme = qEnvironmentVariableIsEmpty("TZ");
    if (!zoneDuSysteme)
        return QDateTime::currentDateTime();
    static Decalage decalage(
        [](qint64 secondes) {
            // The C library reads the zone file again only when asked to.
            tzset();
            const time_t t = time_t(secondes);
            tm local{};
            return localtime_r(&t, &local) ? int(local.tm_gmtoff) : 0;
        },
        [] {
            // The tick reads it every second: the event loop reads the kernel's reports.
            static FichierDeZone fichier(QByteArrayLiteral("/etc/localtime"),
                                         FichierDeZone::Rapports::ParLaBoucle);
            return fichier.identite();
        });
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 secondes = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, decalage.a(secondes));
}

HeureDuJour::Decalage::Decalage(Regle regle, Zone zone)
    : regle_(std::move(regle)), zone_(std::move(zone))
{
}

int HeureDuJour::Decalage::a(qint64 secondes)
{
    // No time zone changes its offset twice within this: when the offset at its end is the one
    // at its start, it holds all along.
    constexpr qint64 Etendue = 15 * 60;
    const std::array<qint64, 4> zone = zone_();
    if (zone == zoneConnue_ && secondes >= debut_ && secondes < fin_)
        return decalage_;
    zoneConnue_ = zone;
    decalage_ = regle_(secondes);
    debut_ = secondes;
    fin_ = secondes + Etendue;
    if (regle_(fin_) != decalage_) {
        // The first second under the new offset: the offset holds up to it.
        qint64 avant = secondes;
        qint64 apres = fin_;
        while (apres - avant > 1) {
            const qint64 milieu = avant + (apres - avant) / 2;
            (regle_(milieu) == decalage_ ? avant : apres) = milieu;
        }
        fin_ = apres;
    }
    return decalage_;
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
