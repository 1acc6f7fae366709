// SPDX-License-Identifier: MIT
// The sound player: a program of its own, which the clock starts for its sounds and which ends
// soon after the last one (platform/son/ProtocoleSon.h says how they talk). Everything that talks
// to the audio server lives here, on one thread, so that nothing the server does (hang, slowness,
// disappearance) can stop the clock, and once the player has ended the clock keeps nothing of it:
// no library, no memory, no connection. Each start looks for the server afresh.
#include "platform/son/ProtocoleSon.h"

#include <pulse/pulseaudio.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// The player's one connection and its one stream, driven by a single-threaded main loop that
/// also watches the clock's requests on the standard input.
class Lecteur
{
public:
    Lecteur(const pa_sample_spec &format, size_t octets) : format_(format), attendus_(octets)
    {
        echantillons_.reserve(octets);
        boucle_ = pa_mainloop_new();
        api_ = pa_mainloop_get_api(boucle_);
        entree_ = api_->io_new(api_, STDIN_FILENO, PA_IO_EVENT_INPUT, &Lecteur::surEntree, this);

        pa_proplist *proprietes = pa_proplist_new();
        pa_proplist_sets(proprietes, PA_PROP_APPLICATION_NAME, "Horloge Orvo");
        pa_proplist_sets(proprietes, PA_PROP_APPLICATION_ID, "org.example.HorlogeOrvo");
        pa_proplist_sets(proprietes, PA_PROP_APPLICATION_ICON_NAME, "org.example.HorlogeOrvo");
        contexte_ = pa_context_new_with_proplist(api_, "Horloge Orvo", proprietes);
        pa_proplist_free(proprietes);
        pa_context_set_state_callback(contexte_, &Lecteur::surEtatContexte, this);
        // The connection starts while the samples are still coming. A player never starts a
        // server of its own: a desktop without one rings the bell instead.
        if (pa_context_connect(contexte_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            echouer();
    }

    ~Lecteur()
    {
        lacherFlux();
        api_->io_free(entree_);
        pa_context_set_state_callback(contexte_, nullptr, nullptr);
        pa_context_disconnect(contexte_);
        pa_context_unref(contexte_);
        pa_mainloop_free(boucle_);
    }

    int executer()
    {
        int statut = 1;
        pa_mainloop_run(boucle_, &statut);
        return statut;
    }

private:
    static void surEntree(pa_mainloop_api *, pa_io_event *, int, pa_io_event_flags_t, void *moi)
    {
        static_cast<Lecteur *>(moi)->lireEntree();
    }

    void lireEntree()
    {
        char tampon[8192];
        const ssize_t lus = ::read(STDIN_FILENO, tampon, sizeof tampon);
        if (lus < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (lus <= 0) {
            // The clock has let the player go, or has ended: the player ends now.
            quitter(0);
            return;
        }
        for (ssize_t i = 0; i < lus; ++i) {
            if (echantillons_.size() < attendus_) {
                echantillons_.push_back(tampon[i]);
            } else if (tampon[i] == ProtocoleSon::Jouer) {
                ++demandes_;
            } else if (tampon[i] == ProtocoleSon::Arreter) {
                lacherFlux();
            }
        }
        if (demandes_ > 0)
            lancer();
    }

    static void surEtatContexte(pa_context *, void *moi)
    {
        auto *lecteur = static_cast<Lecteur *>(moi);
        switch (pa_context_get_state(lecteur->contexte_)) {
        case PA_CONTEXT_READY:
            lecteur->lancer();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            lecteur->echouer();
            break;
        default:
            break;
        }
    }

    /// Plays the samples from their start on a new stream, replacing the one in progress, once
    /// the server is there and every sample has come.
    void lancer()
    {
        if (demandes_ == 0 || echantillons_.size() < attendus_ ||
            pa_context_get_state(contexte_) != PA_CONTEXT_READY)
            return;
        lacherFlux();
        flux_ = pa_stream_new(contexte_, "Alarme", &format_, nullptr);
        if (!flux_) {
            echouer();
            return;
        }
        pa_stream_set_state_callback(flux_, &Lecteur::surEtatFlux, this);
        // A buffer the size of the whole sound, written at once: the server starts it as soon as
        // it has it, instead of waiting for a default buffer of two seconds to fill.
        pa_buffer_attr attributs;
        attributs.maxlength = uint32_t(-1);
        attributs.tlength = uint32_t(echantillons_.size());
        attributs.prebuf = uint32_t(-1);
        attributs.minreq = uint32_t(-1);
        attributs.fragsize = uint32_t(-1);
        if (pa_stream_connect_playback(flux_, nullptr, &attributs, PA_STREAM_NOFLAGS, nullptr,
                                       nullptr) < 0)
            echouer();
    }

    static void surEtatFlux(pa_stream *flux, void *moi)
    {
        auto *lecteur = static_cast<Lecteur *>(moi);
        if (flux != lecteur->flux_)
            return;
        switch (pa_stream_get_state(flux)) {
        case PA_STREAM_READY:
            lecteur->ecrire();
            break;
        case PA_STREAM_FAILED:
            lecteur->echouer();
            break;
        default:
            break;
        }
    }

    void ecrire()
    {
        if (pa_stream_write(flux_, echantillons_.data(), echantillons_.size(), nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            echouer();
            return;
        }
        // Started at once, whatever the server would prebuffer; its answer says it plays.
        lacherOperation(pa_stream_trigger(flux_, &Lecteur::surDepart, this));
        lacherOperation(pa_stream_drain(flux_, &Lecteur::surFin, this));
    }

    static void surDepart(pa_stream *flux, int reussi, void *moi)
    {
        auto *lecteur = static_cast<Lecteur *>(moi);
        if (flux != lecteur->flux_)
            return;
        if (!reussi) {
            lecteur->echouer();
            return;
        }
        for (; lecteur->demandes_ > 0; --lecteur->demandes_)
            lecteur->repondre(ProtocoleSon::Joue);
    }

    static void surFin(pa_stream *flux, int reussi, void *moi)
    {
        auto *lecteur = static_cast<Lecteur *>(moi);
        if (flux == lecteur->flux_ && reussi)
            lecteur->repondre(ProtocoleSon::Fini);
    }

    /// Every request not answered yet cannot play; the player ends, so that the next sound finds
    /// the server afresh.
    void echouer()
    {
        for (; demandes_ > 0; --demandes_)
            repondre(ProtocoleSon::Impossible);
        quitter(1);
    }

    void repondre(char reponse)
    {
        // The clock reads at once; a clock gone (a broken pipe) ends the player.
        while (::write(STDOUT_FILENO, &reponse, 1) < 0) {
            if (errno != EINTR) {
                quitter(1);
                return;
            }
        }
    }

    void lacherFlux()
    {
        if (!flux_)
            return;
        pa_stream_set_state_callback(flux_, nullptr, nullptr);
        pa_stream_disconnect(flux_);
        pa_stream_unref(flux_);
        flux_ = nullptr;
    }

    static void lacherOperation(pa_operation *operation)
    {
        if (operation)
            pa_operation_unref(operation);
    }

    void quitter(int statut) { api_->quit(api_, statut); }

    pa_sample_spec format_;
    size_t attendus_;
    std::vector<char> echantillons_;
    int demandes_ = 0;
    pa_mainloop *boucle_ = nullptr;
    pa_mainloop_api *api_ = nullptr;
    pa_io_event *entree_ = nullptr;
    pa_context *contexte_ = nullptr;
    pa_stream *flux_ = nullptr;
};

bool lireNombre(const char *texte, unsigned long maximum, unsigned long &nombre)
{
    char *fin = nullptr;
    errno = 0;
    nombre = std::strtoul(texte, &fin, 10);
    return errno == 0 && fin != texte && *fin == '\0' && nombre > 0 && nombre <= maximum;
}

} // namespace

int main(int argc, char *argv[])
{
    unsigned long bits = 0, frequence = 0, canaux = 0, octets = 0;
    if (argc != 5 || !lireNombre(argv[1], 32, bits) || !lireNombre(argv[2], 384000, frequence) ||
        !lireNombre(argv[3], PA_CHANNELS_MAX, canaux) ||
        !lireNombre(argv[4], 64 * 1024 * 1024, octets)) {
        std::fprintf(stderr, "usage: %s BITS FREQUENCE CANAUX OCTETS\n", argv[0]);
        return 2;
    }
    pa_sample_spec format;
    format.format = bits == 8    ? PA_SAMPLE_U8
                    : bits == 16 ? PA_SAMPLE_S16LE
                    : bits == 32 ? PA_SAMPLE_S32LE
                                 : PA_SAMPLE_INVALID;
    format.rate = uint32_t(frequence);
    format.channels = uint8_t(canaux);
    if (!pa_sample_spec_valid(&format) || octets % pa_frame_size(&format) != 0) {
        std::fprintf(stderr, "%s: format de son refusé\n", argv[0]);
        return 2;
    }
    // A clock gone makes writes fail instead of ending the player with a signal.
    std::signal(SIGPIPE, SIG_IGN);
    const int drapeaux = fcntl(STDIN_FILENO, F_GETFL);
    if (drapeaux < 0 || fcntl(STDIN_FILENO, F_SETFL, drapeaux | O_NONBLOCK) < 0)
        return 1;
    Lecteur lecteur(format, octets);
    return lecteur.executer();
}
