// SPDX-License-Identifier: MIT
// A desktop session manager for the end-to-end tests: it speaks XSMP over ICE on a local socket,
// takes its orders on standard input and reports what its clients say on standard output, one
// line each.
//
// First line out: "SESSION_MANAGER=<address>", for the clients' environment. Orders in (one a
// line): "sauve-locale" (SaveYourself, local, no shutdown), "sauve-globale" (global, no shutdown),
// "sauve-fin" (both, shutdown, any interaction), "meurs" (Die), "annule" (ShutdownCancelled),
// "fin". Reports out: "connecte", "enregistre ID", "interaction", "fait 1|0" (SaveYourselfDone
// and its success), "ferme" (the client closed its connection), "perdu" (the connection broke).
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <unistd.h>

// Declared here with C linkage so that the name matches the symbol in libICE.
extern "C" int _IceTransNoListen(const char *protocol);

namespace {
// `connexion` is set when a connection is accepted, `client` only once the session protocol is set
// up on it, so the first can be set while the second is null. Both are cleared together.
SmsConn client = nullptr;
IceConn connexion = nullptr;

void rapporter(const std::string &ligne)
{
    // Flushed at once, since output to a pipe is buffered and a reader waiting for this line would
    // stall.
    std::printf("%s\n", ligne.c_str());
    std::fflush(stdout);
}

Bool toutAccepter(char *)
{
    return True; // local connections of the test's own user only
}

Status enregistrer(SmsConn conn, SmPointer, char *)
{
    char *id = SmsGenerateClientID(conn);
    const Status s = SmsRegisterClientReply(conn, id);
    rapporter(std::string("enregistre ") + (id ? id : "?"));
    std::free(id);
    return s;
}

// Permission is granted at once, after the report; a client must wait for it before it interacts
// with the user.
void demandeInteraction(SmsConn conn, SmPointer, int)
{
    rapporter("interaction");
    SmsInteract(conn);
}

// A client's wish to cancel the shutdown is only reported; ShutdownCancelled goes out on the
// "annule" order.
void interactionFinie(SmsConn, SmPointer, Bool annule)
{
    rapporter(annule ? "interaction-finie annule" : "interaction-finie");
}

// A save asked for by the client starts nothing: SaveYourself is sent only from `ordonner`.
void demandeSauvegarde(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Phase 2 normally waits for the other clients to finish phase 1; with one client at a time it can
// be granted immediately.
void demandePhase2(SmsConn conn, SmPointer)
{
    SmsSaveYourselfPhase2(conn);
}

void sauvegardeFaite(SmsConn, SmPointer, Bool succes)
{
    rapporter(succes ? "fait 1" : "fait 0");
}

void fermeture(SmsConn conn, SmPointer, int nombre, char **raisons)
{
    SmFreeReasons(nombre, raisons);
    // Fetched before SmsCleanUp, which frees `conn`. Shutdown negotiation is turned off so that
    // the close does not wait for the other side's agreement.
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    client = nullptr;
    connexion = nullptr;
    rapporter("ferme");
}

// The callback owns the array and each property in it, so both are freed; nothing is stored.
void proprietes(SmsConn, SmPointer, int nombre, SmProp **props)
{
    for (int i = 0; i < nombre; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void suppression(SmsConn, SmPointer, int nombre, char **noms)
{
    for (int i = 0; i < nombre; ++i)
        std::free(noms[i]);
    std::free(noms);
}

// As no property is kept, the answer is an empty list, which still releases a client waiting for a
// reply.
void lecture(SmsConn conn, SmPointer)
{
    SmsReturnProperties(conn, 0, nullptr);
}

Status nouveauClient(SmsConn conn, SmPointer, unsigned long *masque, SmsCallbacks *rappels, char **)
{
    // From here on orders reach this client; before, they are answered "pas-de-client". Each bit
    // of the mask below needs its callback set, and the non-zero return accepts the client.
    client = conn;
    *masque = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
              SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
              SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
              SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    rappels->register_client.callback = enregistrer;
    rappels->interact_request.callback = demandeInteraction;
    rappels->interact_done.callback = interactionFinie;
    rappels->save_yourself_request.callback = demandeSauvegarde;
    rappels->save_yourself_phase2_request.callback = demandePhase2;
    rappels->save_yourself_done.callback = sauvegardeFaite;
    rappels->close_connection.callback = fermeture;
    rappels->set_properties.callback = proprietes;
    rappels->delete_properties.callback = suppression;
    rappels->get_properties.callback = lecture;
    return 1;
}

void erreurIo(IceConn)
{
    // The default handler ends the process: a client that goes away is only reported.
}

void perdu()
{
    if (connexion)
        IceCloseConnection(connexion);
    client = nullptr;
    connexion = nullptr;
    rapporter("perdu");
}

// False only for "fin", which is tested before the client so that it works without one. An unknown
// order is reported and the loop goes on.
bool ordonner(const std::string &ordre)
{
    if (ordre == "fin")
        return false;
    if (!client) {
        rapporter("pas-de-client");
        return true;
    }
    if (ordre == "sauve-locale")
        SmsSaveYourself(client, SmSaveLocal, False, SmInteractStyleNone, False);
    else if (ordre == "sauve-globale")
        SmsSaveYourself(client, SmSaveGlobal, False, SmInteractStyleNone, False);
    else if (ordre == "sauve-fin")
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
    else if (ordre == "meurs")
        SmsDie(client);
    else if (ordre == "annule")
        SmsShutdownCancelled(client);
    else
        rapporter("ordre-inconnu " + ordre);
    return true;
}
} // namespace

int main()
{
    char erreur[256] = "";
    // Must come before the listening sockets are opened, to keep TCP out of them.
    _IceTransNoListen("tcp");
    if (!SmsInitialize("orvo-tests", "1.0", nouveauClient, nullptr, toutAccepter, sizeof erreur,
                       erreur)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", erreur);
        return 1;
    }
    IceSetIOErrorHandler(erreurIo);
    int nombre = 0;
    IceListenObj *ecoutes = nullptr;
    if (!IceListenForConnections(&nombre, &ecoutes, sizeof erreur, erreur) || nombre == 0) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", erreur);
        return 1;
    }
    for (int i = 0; i < nombre; ++i)
        IceSetHostBasedAuthProc(ecoutes[i], toutAccepter);
    char *adresses = IceComposeNetworkIdList(nombre, ecoutes);
    rapporter(std::string("SESSION_MANAGER=") + adresses);
    std::free(adresses);

    std::string tampon;
    for (;;) {
        // Rebuilt each round because the connection comes and goes: standard input is at index 0,
        // the listeners start at 1, and the connection, if there is one, is last.
        std::vector<pollfd> attentes{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < nombre; ++i)
            attentes.push_back({IceGetListenConnectionNumber(ecoutes[i]), POLLIN, 0});
        if (connexion)
            attentes.push_back({IceConnectionNumber(connexion), POLLIN, 0});
        if (poll(attentes.data(), attentes.size(), -1) < 0)
            return 1;

        if (attentes[0].revents) {
            char morceau[256];
            const ssize_t n = read(STDIN_FILENO, morceau, sizeof morceau);
            // The end of standard input stops the program just as "fin" does.
            if (n <= 0)
                break;
            tampon.append(morceau, std::size_t(n));
            std::size_t fin;
            bool continuer = true;
            // A read may end inside a line: after "annule\nme", "annule" is carried out and "me"
            // stays in `tampon` until "urs\n" completes "meurs".
            while (continuer && (fin = tampon.find('\n')) != std::string::npos) {
                continuer = ordonner(tampon.substr(0, fin));
                tampon.erase(0, fin + 1);
            }
            if (!continuer)
                break;
        }
        for (int i = 0; i < nombre; ++i) {
            if (!attentes[1 + i].revents)
                continue;
            IceAcceptStatus statut;
            IceConn nouvelle = IceAcceptConnection(ecoutes[i], &statut);
            // One connection is served at a time; a further one is closed without a report.
            if (nouvelle && statut == IceAcceptSuccess && !connexion) {
                connexion = nouvelle;
                rapporter("connecte");
            } else if (nouvelle) {
                IceCloseConnection(nouvelle);
            }
        }
        // A connection accepted just above was not in this poll. With one listener the last entry
        // is then that listener, and comparing descriptors leaves the new connection for the next
        // round.
        if (connexion && attentes.back().revents &&
            attentes.back().fd == IceConnectionNumber(connexion)) {
            // Only a broken connection ends in `perdu`; an orderly close has already gone through
            // `fermeture` during this call.
            if (IceProcessMessages(connexion, nullptr, nullptr) == IceProcessMessagesIOError)
                perdu();
        }
    }
    IceFreeListenObjs(nombre, ecoutes);
    return 0;
}
