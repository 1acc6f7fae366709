// SPDX-License-Identifier: MIT
// A small X client of the end-to-end tests: prints "pret" once it listens, then one line
// "sonnerie MS" for every bell the display rings (XKB bell events of the core keyboard), MS being
// the wall-clock time in milliseconds since the epoch.
#include <X11/XKBlib.h>

#include <sys/time.h>

#include <cstdio>

int main()
{
    Display *affichage = XOpenDisplay(nullptr);
    if (!affichage) {
        std::fprintf(stderr, "pas d'affichage\n");
        return 1;
    }
    int code = 0, evenementXkb = 0, erreur = 0;
    int majeure = XkbMajorVersion, mineure = XkbMinorVersion;
    if (!XkbQueryExtension(affichage, &code, &evenementXkb, &erreur, &majeure, &mineure)) {
        std::fprintf(stderr, "pas d'extension XKB\n");
        return 1;
    }
    XkbSelectEvents(affichage, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(affichage, False);
    std::printf("pret\n");
    std::fflush(stdout);
    for (;;) {
        XEvent evenement;
        XNextEvent(affichage, &evenement);
        if (evenement.type != evenementXkb)
            continue;
        const auto *xkb = reinterpret_cast<const XkbEvent *>(&evenement);
        if (xkb->any.xkb_type != XkbBellNotify)
            continue;
        timeval maintenant{};
        gettimeofday(&maintenant, nullptr);
        std::printf("sonnerie %lld\n",
                    static_cast<long long>(maintenant.tv_sec) * 1000 + maintenant.tv_usec / 1000);
        std::fflush(stdout);
    }
}
