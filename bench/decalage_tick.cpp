// SPDX-License-Identifier: MIT
// How long after the wall clock's second boundary the clock's face changes. The clock window
// runs on the offscreen platform in a temporary folder; beside it, plain 1000 ms timers started
// at arbitrary moments show the lag the face would have with them.
#include "app/Formulaires.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "toolkit/Minuterie.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
/// The moments something ticked, in wall-clock milliseconds.
struct Serie
{
    const char *nom;
    std::vector<qint64> moments;

    void noter() { moments.push_back(QDateTime::currentMSecsSinceEpoch()); }

    void afficher() const
    {
        if (moments.size() < 2) {
            std::printf("%-34s  no ticks\n", nom);
            return;
        }
        std::vector<int> retards;
        int sautees = 0;
        int repetees = 0;
        for (size_t i = 0; i < moments.size(); ++i) {
            retards.push_back(int(moments[i] % 1000));
            if (i > 0) {
                const qint64 ecart = moments[i] / 1000 - moments[i - 1] / 1000;
                sautees += ecart > 1 ? int(ecart - 1) : 0;
                repetees += ecart == 0 ? 1 : 0;
            }
        }
        std::vector<int> tries = retards;
        std::sort(tries.begin(), tries.end());
        std::printf("%-34s %5zu %6d %6d %6d %+7d %6d %6d\n", nom, retards.size(), tries.front(),
                    tries[tries.size() / 2], tries.back(), retards.back() - retards.front(),
                    sautees, repetees);
    }
};
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int secondes = argc > 1 ? std::max(3, atoi(argv[1])) : 20;

    QTemporaryDir dossier; // the clock saves its settings file here
    QDir::setCurrent(dossier.path());
    ModuleDeclar etat;
    etat.Config.AfficheSecondes = 1; // the face changes at every second
    Formulaires formulaires(etat);
    formulaires.demarrer();
    FormHorloge &horloge = formulaires.horloge();

    Serie cadran{"clock face (precise, re-armed)", {}};
    // Connected after the window's own tick: the face text is set when this runs.
    bool premier = true; // the start-up tick, 50 ms after the start, is not a second's
    QObject::connect(horloge.Timer1, &Minuterie::Timer, &app, [&] {
        if (!premier)
            cadran.noter();
        premier = false;
    });

    // Plain timers, each started at an arbitrary moment of a second, as a face driven by one
    // would be.
    std::vector<std::unique_ptr<Serie>> simples;
    std::vector<std::unique_ptr<QTimer>> minuteries;
    const char *noms[] = {"plain 1000 ms timer, coarse (a)", "plain 1000 ms timer, coarse (b)",
                          "plain 1000 ms timer, coarse (c)", "plain 1000 ms timer, precise"};
    for (int i = 0; i < 4; ++i) {
        simples.push_back(std::make_unique<Serie>(Serie{noms[i], {}}));
        minuteries.push_back(std::make_unique<QTimer>());
        QTimer *t = minuteries.back().get();
        Serie *s = simples.back().get();
        t->setTimerType(i == 3 ? Qt::PreciseTimer : Qt::CoarseTimer);
        QObject::connect(t, &QTimer::timeout, &app, [s] { s->noter(); });
        QTimer::singleShot(int(QRandomGenerator::global()->bounded(1000)), t,
                           [t] { t->start(1000); });
    }

    QTimer::singleShot(secondes * 1000 + 500, &app, &QCoreApplication::quit);
    QApplication::exec();

    std::printf("Lag of each tick behind the second boundary, ms, over %d s\n", secondes);
    std::printf("%-34s %5s %6s %6s %6s %7s %6s %6s\n", "", "ticks", "min", "median", "max", "drift",
                "skip", "repeat");
    cadran.afficher();
    for (const auto &s : simples)
        s->afficher();
    return 0;
}
