// SPDX-License-Identifier: MIT
#include "platform/Affichage.h"

#include "platform/x11/SondeX11.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// X11 through Xwayland first: positions, always on top and the sizing around the window
// manager's frame need it; native Wayland where no X server answers.
constexpr const char *PlateformesSessionWayland = "xcb;wayland";

// Unset and set-to-nothing both come back as "", so callers need only test for empty.
std::string variable(const char *nom)
{
    const char *valeur = std::getenv(nom);
    return valeur ? valeur : "";
}

/// The value of the toolkit's argument -NAME (or --NAME) VALUE, or "" when absent.
std::string argument(int argc, char **argv, std::string_view nom)
{
    // Stops one short of the end: a name given as the last word has no value after it and counts
    // as absent. The first match wins.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view a = argv[i];
        // Dropping one dash lets "--platform" and "-platform" pass the same comparison below.
        if (a.substr(0, 2) == "--")
            a.remove_prefix(1);
        if (a.size() == nom.size() + 1 && a[0] == '-' && a.substr(1) == nom)
            return argv[i + 1];
    }
    return "";
}

bool sessionWayland()
{
    return !variable("WAYLAND_DISPLAY").empty() || variable("XDG_SESSION_TYPE") == "wayland";
}

/// The platform the user chose: the -platform argument, else QT_QPA_PLATFORM; "" for none.
std::string choixDeLUtilisateur(int argc, char **argv)
{
    const std::string choix = argument(argc, argv, "platform");
    return choix.empty() ? variable("QT_QPA_PLATFORM") : choix;
}

/// The platforms the toolkit will try, in order.
std::vector<std::string> plateformes(int argc, char **argv)
{
    std::string choix = choixDeLUtilisateur(argc, argv);
    if (choix.empty())
        choix = sessionWayland() ? PlateformesSessionWayland : "xcb";
    std::vector<std::string> liste;
    std::size_t debut = 0;
    // With "xcb;wayland", `debut` goes 0, 4, then 12, past the size of 11, which ends the loop.
    // Empty names are dropped, so a choice of ";" gives an empty list.
    while (debut <= choix.size()) {
        std::size_t fin = choix.find(';', debut);
        if (fin == std::string::npos)
            fin = choix.size();
        std::string nom = choix.substr(debut, fin - debut);
        nom = nom.substr(0, nom.find(':')); // platform options follow a colon
        if (!nom.empty())
            liste.push_back(nom);
        debut = fin + 1;
    }
    return liste;
}

// Tests a Wayland socket by connecting to it and closing at once. A relative name is looked up in
// XDG_RUNTIME_DIR, and without that directory the answer is no; an absolute path is used as it is.
bool waylandAccessible(std::string socket)
{
    if (socket.empty())
        socket = "wayland-0";
    if (socket[0] != '/') {
        const std::string dossier = variable("XDG_RUNTIME_DIR");
        if (dossier.empty())
            return false;
        socket = dossier + "/" + socket;
    }
    sockaddr_un adresse = {};
    adresse.sun_family = AF_UNIX;
    // `>=` keeps one byte for the final zero, which the copy below leaves out and the zeroed
    // `adresse` supplies.
    if (socket.size() >= sizeof adresse.sun_path)
        return false;
    std::memcpy(adresse.sun_path, socket.c_str(), socket.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ouvert = ::connect(fd, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse) == 0;
    ::close(fd);
    return ouvert;
}
} // namespace

// True as soon as one platform in the list can be used; the message is printed only when each one
// tried has failed.
bool affichageAccessible(int argc, char **argv)
{
    std::string essayes;
    for (const std::string &nom : plateformes(argc, argv)) {
        std::string affichage;
        if (nom == "xcb") {
            affichage = argument(argc, argv, "display");
            if (affichage.empty())
                affichage = variable("DISPLAY");
            if (!affichage.empty() && SondeX11::accessible(affichage))
                return true;
        } else if (nom.rfind("wayland", 0) == 0) {
            affichage = variable("WAYLAND_DISPLAY");
            if (waylandAccessible(affichage))
                return true;
            // The probe applied this default to its own copy, so it is repeated here for the
            // message to name the socket really tried.
            if (affichage.empty())
                affichage = "wayland-0";
        } else {
            return true; // offscreen, vnc, eglfs...: left to the toolkit
        }
        if (!essayes.empty())
            essayes += ", ";
        essayes +=
            affichage.empty() ? std::string("(DISPLAY n'est pas défini)") : "« " + affichage + " »";
    }
    // Nothing was tried, so there is no failure to report.
    if (essayes.empty())
        return true;
    std::fprintf(stderr, "horloge-orvo: impossible d'ouvrir l'affichage %s\n", essayes.c_str());
    return false;
}

void fermerSondeAffichage()
{
    SondeX11::fermer();
}

char **argumentsDuToolkit(int &argc, char **argv)
{
    // Static because the returned array points into them and must outlive the call; calling again
    // refills the same array.
    static std::vector<char *> arguments;
    static std::string plateforme = PlateformesSessionWayland;
    static std::string option = "-platform";
    arguments.assign(argv, argv + argc);
    // The same test as in `plateformes`, so in a Wayland session the toolkit is handed the very
    // list that was probed.
    if (choixDeLUtilisateur(argc, argv).empty() && sessionWayland()) {
        arguments.push_back(option.data());
        arguments.push_back(plateforme.data());
    }
    // Counted before the closing null is added, which argc must not include.
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr); // argv[argc], as the toolkit may expect
    return arguments.data();
}
