// SPDX-License-Identifier: MIT
// The sound player's module: everything of it that needs the audio libraries.
#include "platform/son/LecteurSon.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QTimer>

#include <string_view>
#include <type_traits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// How long an idle sink is kept after its sound has played out. Within the alarm minute a new
// sound comes every second and finds the sink still open; once the minute is over the sink goes.
constexpr int GardeApresLeSon = 2000;

QAudioFormat::SampleFormat formatEchantillon(quint16 bits)
{
    switch (bits) {
    case 8:
        return QAudioFormat::UInt8;
    case 16:
        return QAudioFormat::Int16;
    case 32:
        return QAudioFormat::Int32;
    default:
        return QAudioFormat::Unknown;
    }
}

QAudioFormat formatAudio(const Son::FormatOnde &onde)
{
    QAudioFormat format;
    format.setSampleRate(int(onde.frequence));
    format.setChannelCount(onde.canaux);
    format.setSampleFormat(formatEchantillon(onde.bitsParEchantillon));
    return format;
}

/// The one player of the program. It lives as long as the application, so a sound it started
/// always has its sink until it has played out or is replaced.
class Lecteur : public LecteurSon
{
public:
    explicit Lecteur(QCoreApplication *application) : LecteurSon(application)
    {
        // The sink is let go when the event loop ends, while the audio backend surely stands,
        // rather than among the application's children, whose order against the backend's own
        // teardown is not ours to rely on.
        connect(application, &QCoreApplication::aboutToQuit, this, &Lecteur::liberer);
        liberation_.setSingleShot(true);
        connect(&liberation_, &QTimer::timeout, this, &Lecteur::liberer);
#ifdef __GLIBC__
        // WORKAROUND: the audio backend takes a 4 MB buffer for every sound it starts and frees
        // it when the sound is replaced. Once glibc has freed one block that large it raises its
        // threshold for giving large blocks mappings of their own, so the next ones come from
        // the heap, whose pages it then keeps: the program would grow by about a megabyte at
        // some alarm and never shrink back. A fixed threshold (glibc's usual 128 kB) keeps every
        // large block in its own mapping, returned to the system when freed.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    }

    // The sink goes before the buffer it may read.
    ~Lecteur() override
    {
        delete sortie_;
    }

    bool jouer(const QByteArray &image, const Son::FormatOnde &onde) override
    {
        // With no audio server there is no default output: starting a sink would fail anyway.
        const QAudioDevice sortie = QMediaDevices::defaultAudioOutput();
        if (sortie.isNull())
            return false;
        const QAudioFormat format = formatAudio(onde);
        if (sortie_ && (appareil_ != sortie || sortie_->format() != format)) {
            sortie_->stop();
            delete sortie_;
            sortie_ = nullptr;
        }
        if (sortie_)
            sortie_->stop();
        else
            sortie_ = new QAudioSink(sortie, format, this);
        appareil_ = sortie;
        // The sound plays in real time from now on; the sink is let go once it has surely played
        // out, unless another sound comes first.
        const qint64 octetsParSeconde = qint64(onde.frequence) * onde.alignement;
        liberation_.start(int(qint64(onde.tailleDonnees) * 1000 / octetsParSeconde) +
                          GardeApresLeSon);
        // WORKAROUND: fed from a device, the sink hands the server one 20 ms period per timer
        // tick and the server waits for a full buffer before it plays, which delays the start by
        // tens of milliseconds. A buffer the size of the whole sound, written at once, starts it
        // as soon as the server has it.
        sortie_->setBufferSize(int(onde.tailleDonnees));
        const char *debut = image.constData() + onde.debutDonnees;
        QIODevice *flux = sortie_->start();
        if (!flux || sortie_->error() != QAudio::NoError) {
            liberer();
            return false;
        }
        if (flux->write(debut, onde.tailleDonnees) == onde.tailleDonnees)
            return true;
        // The server took less than the whole sound: it is fed from memory period by period.
        sortie_->stop();
        tampon_.close();
        image_ = image; // shared, so the bytes stay alive while they play
        tampon_.setData(
            QByteArray::fromRawData(image_.constData() + onde.debutDonnees, onde.tailleDonnees));
        tampon_.open(QIODevice::ReadOnly);
        sortie_->start(&tampon_);
        if (sortie_->error() == QAudio::NoError)
            return true;
        liberer();
        return false;
    }

    void arreter() override
    {
        if (sortie_)
            sortie_->stop();
    }

    bool ouvert() const override
    {
        return sortie_ != nullptr;
    }

private:
    // WORKAROUND: a sink left open after its sound, even idle, keeps its stream uncorked on the
    // audio server, which then wakes the program about fifty times a second. It is closed once
    // its sound has played, and the next sound opens a new one.
    void liberer()
    {
        liberation_.stop();
        delete sortie_;
        sortie_ = nullptr;
        tampon_.close();
        image_ = QByteArray();
    }

    QAudioDevice appareil_;
    QAudioSink *sortie_ = nullptr;
    QByteArray image_;
    QBuffer tampon_;
    QTimer liberation_;
};

} // namespace

extern "C" Q_DECL_EXPORT LecteurSon *orvo_creer_lecteur_son_1(QCoreApplication *application)
{
    return new Lecteur(application);
}

// The entry point's name and type are the ones the program looks for.
static_assert(std::string_view(EntreeLecteurSon) == "orvo_creer_lecteur_son_1");
static_assert(std::is_same_v<decltype(orvo_creer_lecteur_son_1), CreerLecteurSon>);
