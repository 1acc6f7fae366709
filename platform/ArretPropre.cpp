// SPDX-License-Identifier: MIT
#include "platform/ArretPropre.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Carries a signal from its handler to the event loop: auSignal() writes a byte to tube[1], the
// notifier wakes on tube[0].
int tube[2] = {-1, -1};

void auSignal(int)
{
    const char octet = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const auto n = ::write(tube[1], &octet, 1);
}
} // namespace

void installerArretPropre(std::function<void()> arret)
{
    // Comes before the handlers, which write to tube[1]. On failure nothing is installed, the
    // session's end included.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, tube) != 0)
        return;
    auto *notificateur = new QSocketNotifier(tube[0], QSocketNotifier::Read, qGuiApp);
    QObject::connect(notificateur, &QSocketNotifier::activated, qGuiApp, [arret] {
        char octet;
        // Takes one byte per activation, so two signals still waiting call arret() twice.
        [[maybe_unused]] const auto n = ::read(tube[0], &octet, 1);
        arret();
    });
    struct sigaction action = {};
    action.sa_handler = auSignal;
    sigemptyset(&action.sa_mask);
    // System calls a signal interrupts are resumed where the system allows it, instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);

    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp,
                     [arret](QSessionManager &) { arret(); });
}
