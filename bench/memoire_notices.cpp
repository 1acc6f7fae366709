// SPDX-License-Identifier: MIT
// The clock's resident memory while alarm notices are shown and acknowledged, one after another,
// then while the settings panel is opened and closed: the windows run on the display given by
// DISPLAY, drawn by the real style, and each notice or panel is shown until it is exposed, painted,
// then acknowledged with OK. The clock's own timer is held; each notice comes from one tick of the
// alarm minute.
#include "alarm/FormAlarme.h"
#include "app/Formulaires.h"
#include "clock/FormHorloge.h"
#include "core/ModuleDeclar.h"
#include "panel/FormOption.h"
#include "platform/HeureDuJour.h"
#include "toolkit/CaseACocher.h"
#include "toolkit/Minuterie.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {
/// Resident memory, in kB: all of it, then its anonymous part and its shared-memory part (the
/// audio client's buffers shared with the server are of the latter).
struct Memoire
{
    long rss = -1;
    long anonyme = -1;
    long partagee = -1;
};

Memoire memoire()
{
    Memoire m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return m;
    const auto valeur = [](const QByteArray &ligne) {
        return ligne.mid(ligne.indexOf(':') + 1).trimmed().split(' ').value(0).toLong();
    };
    for (const QByteArray &ligne : status.readAll().split('\n')) {
        if (ligne.startsWith("VmRSS:"))
            m.rss = valeur(ligne);
        else if (ligne.startsWith("RssAnon:"))
            m.anonyme = valeur(ligne);
        else if (ligne.startsWith("RssShmem:"))
            m.partagee = valeur(ligne);
    }
    return m;
}

/// Shows until the window is on screen and painted, then lets its deleted windows go.
void attendreAffichage(QWidget &fenetre)
{
    const QDeadlineTimer limite(5000);
    while (!(fenetre.windowHandle() && fenetre.windowHandle()->isExposed())) {
        if (limite.hasExpired()) {
            std::fprintf(stderr, "a window was never exposed\n");
            break;
        }
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QApplication::processEvents();
}

void vider()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

/// Prints the memory after each round worth noting, and its growth since the tenth.
class Releve
{
public:
    explicit Releve(const char *quoi) : quoi_(quoi) {}
    void noter(int tour, int total)
    {
        const Memoire m = memoire();
        if (tour == 10)
            apresDix_ = m;
        if (tour == 1 || tour == 10 || tour % 100 == 0 || tour == total) {
            const bool depuis = tour >= 10;
            std::printf("%-8s %6d  RSS %6ld kB (%+6ld)  anonymous %6ld kB (%+6ld)  shared memory "
                        "%5ld kB (%+5ld)\n",
                        quoi_, tour, m.rss, depuis ? m.rss - apresDix_.rss : 0, m.anonyme,
                        depuis ? m.anonyme - apresDix_.anonyme : 0, m.partagee,
                        depuis ? m.partagee - apresDix_.partagee : 0);
        }
        std::fflush(stdout);
    }

private:
    const char *quoi_;
    Memoire apresDix_;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int notices = argc > 1 ? std::max(10, atoi(argv[1])) : 300;
    const int panneaux = argc > 2 ? std::max(0, atoi(argv[2])) : 100;

    QTemporaryDir dossier; // the clock saves its settings file here
    QDir::setCurrent(dossier.path());
    QFile config(QStringLiteral("config.cfg"));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write("0,48,,0,0,\"07\",\"30\",1,0,0\r\n");
    config.close();
    Minuterie::retenir(true);
    HeureDuJour::fixer(QDateTime(QDate(2026, 12, 22), QTime(7, 30, 0)));

    ModuleDeclar etat;
    Formulaires formulaires(etat);
    formulaires.demarrer();
    attendreAffichage(formulaires.horloge());

    std::printf("RSS at start: %ld kB (platform %s, style %s); growth in brackets is since the "
                "10th round\n",
                memoire().rss, qPrintable(QApplication::platformName()),
                qPrintable(QApplication::style()->name()));
    Releve releveNotices("notices");
    for (int tour = 1; tour <= notices; ++tour) {
        if (tour > 1)
            formulaires.option().CheckAlarme1->setValue(1); // armed again for the same minute
        formulaires.horloge().Timer1->declencher();
        if (!formulaires.alarmeChargee()) {
            std::fprintf(stderr, "no notice at round %d\n", tour);
            return 1;
        }
        attendreAffichage(formulaires.alarme());
        formulaires.alarme().Command1->click();
        vider();
        releveNotices.noter(tour, notices);
    }

    Releve relevePanneaux("panels");
    for (int tour = 1; tour <= panneaux; ++tour) {
        formulaires.montrerOption();
        attendreAffichage(formulaires.option());
        formulaires.option().CommandOK->click();
        vider();
        relevePanneaux.noter(tour, panneaux);
    }
    return 0;
}
