// SPDX-License-Identifier: MIT
#pragma once

#include "alarm/VerificationAlarme.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>

#include <optional>

struct ModuleDeclar;
class Formulaires;

/// The alarm check at the start of every tick, with what it does: when the alarm is due, the
/// notice shows (loaded first when it is not) and the sound plays from memory; an alarm caught up
/// after a gap says on the notice how late it is, or that it was missed, and a missed one plays
/// no sound. When the sound cannot play, the notice says so and the display's bell rings at each
/// tick that would have played it, once that is known: the tick never waits for the audio server.
class Reveil
{
public:
    Reveil(ModuleDeclar &etat, Formulaires &formulaires, const QByteArray &son);

    /// One tick's check, at the local time and boot-time clock reading the tick took.
    void verifier(const QDateTime &instant, qint64 demarrage);

    /// The notice's line for an alarm caught up: "en retard de N min", "manquée à hh:mm", or
    /// nothing for an alarm on time.
    static QString ligneEcheance(const Echeance &echeance);

private:
    void sonJoue(bool joue);

    ModuleDeclar &etat_;
    Formulaires &formulaires_;
    const QByteArray &son_;
    VerificationAlarme verification_;
    std::optional<qint64> derniereSeconde_; // since the epoch, of the last tick that sounded
    // The outcome of a sound asked for reaches this object only while it lives.
    QObject gardien_;
};
