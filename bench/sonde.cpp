// SPDX-License-Identifier: MIT
// A small X client that watches a clock window from outside.
//
//   sonde-fenetre lancer DELAI_MS PROGRAMME [ARGUMENTS...]
//     Starts the program, waits for its window (the one whose _NET_WM_PID is the program's) to
//     be mapped, waits DELAI_MS, asks the window manager to close it (_NET_CLOSE_WINDOW, as a
//     click on the close box does) and waits for the process to end. Prints two figures in ms:
//     from the exec to the window mapped, and from the close request to the process gone.
//
//   sonde-fenetre ecarts FENETRE SECONDES
//     Reads the window's pixels back the same way and prints the number of changes, the longest
//     time between two changes in ms (each change placed at the end of the read that sees it),
//     and the largest lag of a change after the wall-clock second it falls in, in ms.
//
//   sonde-fenetre pixels FENETRE SECONDES
//     Reads the window's pixels back (XGetImage) as fast as the server answers, for SECONDES.
//     Each change is placed between the request of the read before it and the end of the read
//     that sees it; prints, in ms after the wall-clock second it falls in, the median and the
//     largest of those upper bounds, then the same for the lower bounds, then the number of
//     changes and the median time of a read.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
double secondes(clockid_t horloge)
{
    timespec t{};
    clock_gettime(horloge, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int ignorerErreur(Display *, XErrorEvent *)
{
    return 0; // a window gone before it was looked at
}

long pidDe(Display *d, Window w)
{
    static const Atom NetWmPid = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, reste = 0;
    unsigned char *donnees = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, NetWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &n, &reste,
                           &donnees) == Success &&
        donnees && n == 1 && format == 32)
        pid = *reinterpret_cast<long *>(donnees);
    if (donnees)
        XFree(donnees);
    return pid;
}

/// Waits for the next event at most until the monotonic instant limite; false on time-out.
bool evenement(Display *d, XEvent &e, double limite)
{
    while (!XPending(d)) {
        const double reste = limite - secondes(CLOCK_MONOTONIC);
        if (reste <= 0)
            return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, int(reste * 1000) + 1);
    }
    XNextEvent(d, &e);
    return true;
}

int lancer(Display *d, int delaiMs, char **programme)
{
    const Window racine = DefaultRootWindow(d);
    XSelectInput(d, racine, SubstructureNotifyMask);
    XSync(d, False);

    const double debut = secondes(CLOCK_MONOTONIC);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(d));
        execvp(programme[0], programme);
        _exit(127);
    }
    Window fenetre = None;
    double affichee = 0;
    XEvent e;
    while (fenetre == None) {
        if (!evenement(d, e, debut + 30)) {
            std::fprintf(stderr, "no window mapped within 30 s\n");
            kill(pid, SIGKILL);
            return 1;
        }
        if (e.type == CreateNotify)
            XSelectInput(d, e.xcreatewindow.window, StructureNotifyMask);
        else if (e.type == MapNotify && pidDe(d, e.xmap.window) == pid) {
            affichee = secondes(CLOCK_MONOTONIC);
            fenetre = e.xmap.window;
        }
    }

    usleep(useconds_t(delaiMs) * 1000);
    XEvent fermer{};
    fermer.xclient.type = ClientMessage;
    fermer.xclient.window = fenetre;
    fermer.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    fermer.xclient.format = 32;
    fermer.xclient.data.l[0] = CurrentTime;
    fermer.xclient.data.l[1] = 2; // from a pager or the user's own tool
    XSendEvent(d, racine, False, SubstructureRedirectMask | SubstructureNotifyMask, &fermer);
    XFlush(d);
    const double demandee = secondes(CLOCK_MONOTONIC);
    int statut = 0;
    while (waitpid(pid, &statut, WNOHANG) == 0) {
        if (secondes(CLOCK_MONOTONIC) - demandee > 10) {
            std::fprintf(stderr, "the process did not end within 10 s of the close request\n");
            kill(pid, SIGKILL);
            return 1;
        }
        usleep(200);
    }
    const double finie = secondes(CLOCK_MONOTONIC);
    std::printf("%.2f %.2f\n", (affichee - debut) * 1000, (finie - demandee) * 1000);
    return 0;
}

double mediane(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

double plusGrand(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

/// Reads the window's pixels again and again for DUREE seconds. After each read, lu(demande,
/// recue) with the times the read was asked for and received; when they differ from the read
/// before, change(demande, recue, demandePrecedente) first. False when the window cannot be read.
template <class Lu, class Change>
bool suivrePixels(Display *d, Window fenetre, double duree, Lu lu, Change change)
{
    XWindowAttributes attributs;
    if (!XGetWindowAttributes(d, fenetre, &attributs))
        return false;
    const double fin = secondes(CLOCK_MONOTONIC) + duree;
    std::vector<char> precedente;
    double demandePrecedente = 0;
    while (secondes(CLOCK_MONOTONIC) < fin) {
        const double demande = secondes(CLOCK_REALTIME);
        XImage *image = XGetImage(d, fenetre, 0, 0, unsigned(attributs.width),
                                  unsigned(attributs.height), AllPlanes, ZPixmap);
        const double recue = secondes(CLOCK_REALTIME);
        if (!image) {
            std::fprintf(stderr, "the window cannot be read\n");
            return false;
        }
        const size_t taille = size_t(image->bytes_per_line) * size_t(image->height);
        if (!precedente.empty() && std::memcmp(precedente.data(), image->data, taille) != 0)
            change(demande, recue, demandePrecedente);
        lu(demande, recue);
        precedente.assign(image->data, image->data + taille);
        demandePrecedente = demande;
        XDestroyImage(image);
    }
    return true;
}

int pixels(Display *d, Window fenetre, double duree)
{
    std::vector<double> hautes, basses, lectures;
    const bool lue = suivrePixels(
        d, fenetre, duree,
        [&](double demande, double recue) { lectures.push_back((recue - demande) * 1000); },
        [&](double, double recue, double demandePrecedente) {
            const double seconde = double(long(recue));
            hautes.push_back((recue - seconde) * 1000);
            basses.push_back((demandePrecedente - seconde) * 1000);
        });
    if (!lue)
        return 1;
    std::printf("%.2f %.2f %.2f %.2f %zu %.3f\n", mediane(hautes), plusGrand(hautes),
                mediane(basses), plusGrand(basses), hautes.size(), mediane(lectures));
    return 0;
}

int ecarts(Display *d, Window fenetre, double duree)
{
    double changementPrecedent = 0, plusLongEcart = 0, plusGrandRetard = 0;
    size_t changements = 0;
    const bool lue = suivrePixels(
        d, fenetre, duree, [](double, double) {},
        [&](double, double recue, double) {
            if (changements > 0)
                plusLongEcart = std::max(plusLongEcart, (recue - changementPrecedent) * 1000);
            plusGrandRetard = std::max(plusGrandRetard, (recue - double(long(recue))) * 1000);
            changementPrecedent = recue;
            ++changements;
        });
    if (!lue)
        return 1;
    std::printf("%zu %.1f %.1f\n", changements, plusLongEcart, plusGrandRetard);
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    XSetErrorHandler(ignorerErreur);
    if (argc >= 4 && std::strcmp(argv[1], "lancer") == 0)
        return lancer(d, std::atoi(argv[2]), argv + 3);
    if (argc == 4 && std::strcmp(argv[1], "pixels") == 0)
        return pixels(d, Window(std::strtoul(argv[2], nullptr, 0)), std::atof(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "ecarts") == 0)
        return ecarts(d, Window(std::strtoul(argv[2], nullptr, 0)), std::atof(argv[3]));
    std::fprintf(stderr,
                 "usage: %s lancer DELAI_MS PROGRAMME [ARGUMENTS...]\n"
                 "       %s pixels FENETRE SECONDES\n"
                 "       %s ecarts FENETRE SECONDES\n",
                 argv[0], argv[0], argv[0]);
    return 2;
}
