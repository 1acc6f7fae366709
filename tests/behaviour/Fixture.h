// SPDX-License-Identifier: MIT
#pragma once

#include "platform/HeureDuJour.h"
#include "toolkit/Minuterie.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

/// The day the tests' times of day fall on.
inline const QDate JourDesEssais(2026, 12, 22);

/// Pins the time of day, on the tests' day.
inline void fixerHeure(QTime heure)
{
    HeureDuJour::fixer(QDateTime(JourDesEssais, heure));
}

/// A test's sandbox: an empty temporary working folder (where "config.cfg" lives), a pinned time
/// of day with a boot-time clock that stands still, and held timers, so that only the test ticks
/// the clock: on a slow run (valgrind, a loaded machine) a real tick between two steps would
/// refit the window and save. All are put back when the sandbox goes.
class Bac
{
public:
    Bac() : ancien_(QDir::currentPath())
    {
        QVERIFY(dossier_.isValid());
        QDir::setCurrent(dossier_.path());
        fixerHeure(QTime(7, 5, 42));
        HeureDuJour::fixerDemarrage(0);
        Minuterie::retenir(true);
    }
    ~Bac()
    {
        QDir::setCurrent(ancien_);
        HeureDuJour::fixer(std::nullopt);
        HeureDuJour::fixerDemarrage(std::nullopt);
        Minuterie::retenir(false);
    }

    static void ecrireConfig(const QByteArray &contenu)
    {
        QFile f(QStringLiteral("config.cfg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }

    static QByteArray lireConfig()
    {
        QFile f(QStringLiteral("config.cfg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString ancien_;
    QTemporaryDir dossier_;
};
