// SPDX-License-Identifier: MIT
// Loaded into a window manager (LD_PRELOAD): the first time it publishes a window's frame extents,
// what it has asked so far (the client put into its frame, moved, mapped) reaches the X server
// first, and the extents follow ORVO_RETARD_EXTENTS_MS later (300 by default). A loaded window
// manager does that now and then; here every new window is told where it stands in its frame
// before it knows the frame.
#include <X11/Xlib.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

namespace {

using ChangerPropriete = int (*)(Display *, Window, Atom, Atom, int, int, const unsigned char *,
                                 int);

long retardMs()
{
    const char *texte = std::getenv("ORVO_RETARD_EXTENTS_MS");
    return texte ? std::atol(texte) : 300;
}

} // namespace

extern "C" int XChangeProperty(Display *affichage, Window fenetre, Atom propriete, Atom type,
                               int format, int mode, const unsigned char *donnees, int nombre)
{
    static const auto suivante =
        reinterpret_cast<ChangerPropriete>(dlsym(RTLD_NEXT, "XChangeProperty"));
    static Display *connu = nullptr;
    static Atom extents = None;
    if (affichage != connu) {
        connu = affichage;
        extents = XInternAtom(affichage, "_NET_FRAME_EXTENTS", False);
    }
    static std::set<Window> encadrees;
    if (propriete == extents && encadrees.insert(fenetre).second) {
        XSync(affichage, False);
        const long ms = retardMs();
        const timespec attente{ms / 1000, (ms % 1000) * 1000000};
        nanosleep(&attente, nullptr);
        std::fprintf(stderr, "extents-tardifs: fenêtre 0x%lx, %ld ms après sa place\n", fenetre,
                     ms);
    }
    return suivante(affichage, fenetre, propriete, type, format, mode, donnees, nombre);
}
