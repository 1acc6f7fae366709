// SPDX-License-Identifier: MIT
#include "platform/Son.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr quint16 CategoriePcm = 1;
constexpr qsizetype TailleEnTeteRiff = 12;   // "RIFF", size, "WAVE"
constexpr qsizetype TailleEnTeteMorceau = 8; // four-letter id, size
constexpr qsizetype TailleFmtPcm = 16;

int nombreDemandes = 0;
int nombreSonnettes = 0;

// How long an idle sink is kept after its sound has played out. Within the alarm minute a new
// sound comes every second and finds the sink still open; once the minute is over the sink goes.
constexpr int GardeApresLeSon = 2000;

quint16 lire16(const QByteArray &image, qsizetype position)
{
    return qFromLittleEndian<quint16>(image.constData() + position);
}

quint32 lire32(const QByteArray &image, qsizetype position)
{
    return qFromLittleEndian<quint32>(image.constData() + position);
}

bool estId(const QByteArray &image, qsizetype position, const char (&id)[5])
{
    return QByteArrayView(image).sliced(position, 4) == QByteArrayView(id, 4);
}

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
class Lecteur : public QObject
{
public:
    static Lecteur *instance()
    {
        static QPointer<Lecteur> lecteur;
        if (!lecteur && QCoreApplication::instance())
            lecteur = new Lecteur(QCoreApplication::instance());
        return lecteur;
    }

    /// Whether the sound went to an audio output.
    bool jouer(const QByteArray &image, const Son::FormatOnde &onde)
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

    /// Stops the sound in progress, if any.
    void arreter()
    {
        if (sortie_)
            sortie_->stop();
    }

    /// Whether a sink is open on the audio server.
    bool ouvert() const { return sortie_ != nullptr; }

    // The sink goes before the buffer it may read.
    ~Lecteur() override { delete sortie_; }

private:
    explicit Lecteur(QCoreApplication *application) : QObject(application)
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

std::optional<Son::FormatOnde> Son::lireOnde(const QByteArray &image)
{
    const qsizetype taille = image.size();
    if (taille < TailleEnTeteRiff || !estId(image, 0, "RIFF") || !estId(image, 8, "WAVE"))
        return std::nullopt;

    // The RIFF size is not trusted: writers that stream often leave it wrong. The chunks are
    // walked to the end of the image instead.
    std::optional<FormatOnde> fmt;
    std::optional<std::pair<qsizetype, qsizetype>> donnees;
    qint64 position = TailleEnTeteRiff;
    while (position + TailleEnTeteMorceau <= taille && !(fmt && donnees)) {
        const quint32 declare = lire32(image, position + 4);
        const qint64 corps = position + TailleEnTeteMorceau;
        const qint64 disponible = taille - corps;
        if (estId(image, position, "fmt ")) {
            if (declare < TailleFmtPcm || declare > disponible)
                return std::nullopt;
            FormatOnde f;
            f.categorie = lire16(image, corps);
            f.canaux = lire16(image, corps + 2);
            f.frequence = lire32(image, corps + 4);
            f.octetsParSeconde = lire32(image, corps + 8);
            f.alignement = lire16(image, corps + 12);
            f.bitsParEchantillon = lire16(image, corps + 14);
            fmt = f;
        } else if (estId(image, position, "data")) {
            donnees = {qsizetype(corps), qsizetype(qMin<qint64>(declare, disponible))};
        }
        // An odd-sized chunk is followed by one pad byte.
        position = corps + qint64(declare) + (declare & 1);
    }
    if (!fmt || !donnees)
        return std::nullopt;

    FormatOnde onde = *fmt;
    if (onde.categorie != CategoriePcm || onde.canaux == 0 || onde.frequence == 0 ||
        formatEchantillon(onde.bitsParEchantillon) == QAudioFormat::Unknown ||
        onde.alignement != onde.canaux * onde.bitsParEchantillon / 8)
        return std::nullopt;
    onde.debutDonnees = donnees->first;
    onde.tailleDonnees = donnees->second - donnees->second % onde.alignement;
    if (onde.tailleDonnees == 0)
        return std::nullopt;
    return onde;
}

bool Son::jouer(const QByteArray &image)
{
    ++nombreDemandes;
    const std::optional<FormatOnde> onde = lireOnde(image);
    Lecteur *lecteur = Lecteur::instance();
    if (!lecteur)
        return false;
    // A new request always ends the sound in progress, even one that cannot be played.
    if (onde)
        return lecteur->jouer(image, *onde);
    lecteur->arreter();
    return false;
}

void Son::sonnette()
{
    ++nombreSonnettes;
    QApplication::beep();
}

int Son::sonnettes()
{
    return nombreSonnettes;
}

int Son::demandes()
{
    return nombreDemandes;
}

bool Son::fluxOuvert()
{
    const Lecteur *lecteur = Lecteur::instance();
    return lecteur && lecteur->ouvert();
}
