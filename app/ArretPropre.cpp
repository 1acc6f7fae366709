// SPDX-License-Identifier: MIT
#include "app/ArretPropre.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {
int tube[2] = {-1, -1};
volatile std::sig_atomic_t signalRecu = 0;

std::function<void()> sauverEnPartant;
QtMessageHandler journalSuivant = nullptr;

// WORKAROUND: Qt's X11 plugin, on finding the display connection broken, only reports it and
// calls exit(1) from the main thread's event processing; its report is the one moment the
// program is told, with everything still in place.
void journal(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
{
    if (type == QtWarningMsg && sauverEnPartant &&
        message.startsWith(QLatin1String("The X11 connection broke")) && qGuiApp != nullptr &&
        QThread::currentThread() == qGuiApp->thread()) {
        const std::function<void()> sauver = std::exchange(sauverEnPartant, {});
        sauver();
    }
    if (journalSuivant != nullptr)
        journalSuivant(type, contexte, message);
}

void auSignal(int)
{
    signalRecu = 1;
    const char octet = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const auto n = ::write(tube[1], &octet, 1);
}
} // namespace

void armerArretPropre()
{
    if (tube[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, tube) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = auSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
    // A write to a display whose server has just gone must fail rather than end the process:
    // the toolkit then reports the broken connection, and the record is saved (see
    // sauverSiLAffichageSePerd). Children get the default back at exec from QProcess.
    std::signal(SIGPIPE, SIG_IGN);
}

bool arretDemande()
{
    return signalRecu != 0;
}

void installerArretPropre(std::function<void()> arret, std::function<void()> sauver)
{
    armerArretPropre();
    if (tube[0] >= 0) {
        // A byte written before the event loop runs waits in the pair: the notifier reports it
        // as soon as the loop starts.
        auto *notificateur = new QSocketNotifier(tube[0], QSocketNotifier::Read, qGuiApp);
        QObject::connect(notificateur, &QSocketNotifier::activated, qGuiApp, [arret] {
            char octet;
            [[maybe_unused]] const auto n = ::read(tube[0], &octet, 1);
            arret();
        });
    }

    // A save of the session, with or without a logout to follow, only saves: the logout may
    // still be cancelled. Its end (Die) reaches the program as a Quit event, which closes the
    // windows the way the code does, never refused: the clock's close ends the program.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp,
                     [sauver](QSessionManager &) { sauver(); });
    QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, qGuiApp,
                     [sauver](QSessionManager &) { sauver(); });
}

void sauverSiLAffichageSePerd(std::function<void()> sauver)
{
    sauverEnPartant = std::move(sauver);
    static const bool installe = [] {
        journalSuivant = qInstallMessageHandler(journal);
        return true;
    }();
    (void)installe;
}
