// SPDX-License-Identifier: MIT
#include "platform/Son.h"

#include "platform/Onde.h"
#include "platform/son/ProtocoleSon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unistd.h>

namespace {

// How long the player is kept after its sound has played out. Within the alarm minute a new
// sound comes every second and finds it still there; once the minute is over it goes.
constexpr int GardeApresLeSon = 2000;
// How long a player let go may take to end by itself before it is ended.
constexpr int DelaiDepart = 2000;

int nombreDemandes = 0;
int nombreSonnettes = 0;

/// Where the player program is: first where the installed program has it, under the library
/// folder of its own, then beside the program's own file, where the build tree has it. Never
/// the current directory or a path the environment gives.
QString cheminLecteur()
{
    const QString dossier = QCoreApplication::applicationDirPath();
    const QString installe = QDir::cleanPath(
        dossier + QStringLiteral("/" ORVO_MODULES_DEPUIS_PROGRAMME "/" ORVO_LECTEUR_SON));
    const QString construit = dossier + QStringLiteral("/" ORVO_LECTEUR_SON);
    return QFileInfo::exists(installe) || !QFileInfo::exists(construit) ? installe : construit;
}

/// Gives rappel its outcome from the event loop, as every outcome comes, unless contexte is gone.
void conclureApres(QObject *contexte, std::function<void(bool)> rappel, bool joue)
{
    QMetaObject::invokeMethod(
        contexte, [rappel = std::move(rappel), joue] { rappel(joue); }, Qt::QueuedConnection);
}

/// The clock's side of the player program: it starts the program for a sound, hands it the
/// samples and each request, reads its answers, and lets it go once the sounds are over. Nothing
/// here waits for the program: writes are buffered and its answers arrive as events.
class Lecteur : public QObject
{
public:
    using Rappel = std::function<void(bool)>;

    explicit Lecteur(QCoreApplication *application) : QObject(application)
    {
        connect(application, &QCoreApplication::aboutToQuit, this, &Lecteur::fermer);
        borne_.setSingleShot(true);
        garde_.setSingleShot(true);
        connect(&borne_, &QTimer::timeout, this, &Lecteur::tropTard);
        connect(&garde_, &QTimer::timeout, this, &Lecteur::congedier);
    }

    ~Lecteur() override { fermer(); }

    void jouer(const QByteArray &image, const Son::FormatOnde &onde, QObject *contexte,
               Rappel rappel)
    {
        const QByteArray echantillons = image.sliced(onde.debutDonnees, onde.tailleDonnees);
        if (processus_ && (echantillons_ != echantillons || onde_ != onde))
            abandonner();
        if (!processus_ && !demarrer(echantillons, onde)) {
            conclureApres(contexte, std::move(rappel), false);
            return;
        }
        garde_.stop();
        attentes_.push_back({contexte, std::move(rappel)});
        if (!borne_.isActive())
            borne_.start(Son::BorneDemarrage);
        processus_->write(&ProtocoleSon::Jouer, 1);
    }

    void arreter()
    {
        if (processus_)
            processus_->write(&ProtocoleSon::Arreter, 1);
    }

    bool enMarche() const { return processus_ != nullptr; }
    int enAttente() const { return int(attentes_.size()); }

    /// Every player ends now, the one in use and those let go that have not ended yet.
    void fermer()
    {
        borne_.stop();
        garde_.stop();
        if (processus_)
            abandonner();
        attentes_.clear();
        const QList<QProcess *> partants = findChildren<QProcess *>();
        for (QProcess *partant : partants) {
            partant->disconnect(this);
            partant->kill();
            // Killed, it is gone at once: the wait only collects it.
            partant->waitForFinished(50);
            delete partant;
        }
    }

private:
    struct Attente
    {
        QPointer<QObject> contexte;
        Rappel rappel;
    };

    /// One line on standard error, once a run, when the player cannot run at all.
    static void signaler(const QString &chemin, const QString &raison)
    {
        static bool dit = false;
        if (dit)
            return;
        dit = true;
        std::fprintf(stderr,
                     "horloge-orvo: lecteur de son %s non lancé (%s) : la sonnette le remplace\n",
                     qPrintable(chemin), qPrintable(raison));
    }

    bool demarrer(const QByteArray &echantillons, const Son::FormatOnde &onde)
    {
        if (introuvable_)
            return false;
        const QString chemin = cheminLecteur();
        if (::access(QFile::encodeName(chemin).constData(), X_OK) != 0) {
            introuvable_ = true;
            signaler(chemin, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        auto *processus = new QProcess(this);
        processus->setProgram(chemin);
        processus->setArguments({QString::number(onde.bitsParEchantillon),
                                 QString::number(onde.frequence), QString::number(onde.canaux),
                                 QString::number(onde.tailleDonnees)});
        processus->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processus->setReadChannel(QProcess::StandardOutput);
        // It keeps no folder busy, the settings folder least of all.
        processus->setWorkingDirectory(QDir::rootPath());
        connect(processus, &QProcess::readyReadStandardOutput, this, &Lecteur::lire);
        connect(processus, &QProcess::finished, this, &Lecteur::termine);
        connect(processus, &QProcess::errorOccurred, this, &Lecteur::erreur);
        processus->start(QIODevice::ReadWrite);
        processus_ = processus;
        echantillons_ = echantillons;
        onde_ = onde;
        // The samples wait in the pipe, and in the process object beyond what the pipe holds,
        // until the program reads them.
        processus_->write(echantillons_);
        return true;
    }

    void lire()
    {
        const QByteArray reponses = processus_->readAllStandardOutput();
        for (const char reponse : reponses) {
            if (reponse == ProtocoleSon::Joue)
                conclure(true);
            else if (reponse == ProtocoleSon::Impossible)
                conclure(false);
            else if (reponse == ProtocoleSon::Fini && attentes_.empty())
                garde_.start(GardeApresLeSon);
        }
    }

    /// The oldest sound without an outcome has one.
    void conclure(bool joue)
    {
        if (attentes_.empty())
            return;
        Attente attente = std::move(attentes_.front());
        attentes_.pop_front();
        if (attentes_.empty())
            borne_.stop();
        else
            borne_.start(Son::BorneDemarrage);
        if (attente.contexte)
            attente.rappel(joue);
    }

    void echouerTout()
    {
        borne_.stop();
        while (!attentes_.empty())
            conclure(false);
    }

    /// A sound that has not started in time is dropped with its player, which may be stuck on a
    /// server that does not answer; the next sound starts a new one.
    void tropTard()
    {
        abandonner();
        echouerTout();
    }

    /// The player in use ended by itself: after a failure, or killed from outside.
    void termine()
    {
        auto *processus = qobject_cast<QProcess *>(sender());
        if (processus != processus_)
            return;
        oublierProcessus();
        processus->deleteLater();
        garde_.stop();
        echouerTout();
    }

    /// A player that could not be started at all is not tried again in this run.
    void erreur(QProcess::ProcessError erreur)
    {
        auto *processus = qobject_cast<QProcess *>(sender());
        if (erreur != QProcess::FailedToStart || !processus)
            return;
        signaler(processus->program(), processus->errorString());
        if (processus != processus_)
            return;
        introuvable_ = true;
        oublierProcessus();
        processus->deleteLater();
        echouerTout();
    }

    /// The sounds are over: the player is told to go (the end of its input) and ends by itself,
    /// closing its connection to the audio server.
    void congedier()
    {
        QProcess *processus = laisserPartir();
        if (!processus)
            return;
        processus->closeWriteChannel();
        QTimer::singleShot(DelaiDepart, processus, &QProcess::kill);
    }

    /// The player in use ends now.
    void abandonner()
    {
        if (QProcess *processus = laisserPartir())
            processus->kill();
    }

    /// The player in use is no longer this object's to talk to; it is deleted once it has ended.
    QProcess *laisserPartir()
    {
        QProcess *processus = processus_;
        oublierProcessus();
        if (!processus)
            return nullptr;
        processus->disconnect(this);
        connect(processus, &QProcess::finished, processus, &QObject::deleteLater);
        return processus;
    }

    /// No player in use: its samples, kept only to tell whether the next sound is the same one,
    /// go too, rather than stay in memory until the next alarm.
    void oublierProcessus()
    {
        processus_ = nullptr;
        echantillons_.clear();
    }

    QProcess *processus_ = nullptr;
    QByteArray echantillons_;
    Son::FormatOnde onde_;
    std::deque<Attente> attentes_;
    QTimer borne_;
    QTimer garde_;
    bool introuvable_ = false;
};

// The player, once the first sound has made it; it goes with the application.
QPointer<Lecteur> joueur;

Lecteur *lecteur()
{
    if (!joueur && QCoreApplication::instance())
        joueur = new Lecteur(QCoreApplication::instance());
    return joueur;
}

} // namespace

void Son::jouer(const QByteArray &image, QObject *contexte, std::function<void(bool)> rappel)
{
    ++nombreDemandes;
    const std::optional<FormatOnde> onde = lireOnde(image);
    Lecteur *courant = lecteur();
    if (courant && onde) {
        courant->jouer(image, *onde, contexte, std::move(rappel));
        return;
    }
    // A new request always ends the sound in progress, even one that cannot be played.
    if (courant)
        courant->arreter();
    conclureApres(contexte, std::move(rappel), false);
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

int Son::enAttente()
{
    return joueur ? joueur->enAttente() : 0;
}

bool Son::lecteurEnMarche()
{
    return joueur && joueur->enMarche();
}

void Son::fermer()
{
    if (joueur)
        joueur->fermer();
}
