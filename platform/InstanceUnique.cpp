// SPDX-License-Identifier: MIT
#include "platform/InstanceUnique.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace {
const QByteArray Reponse = "premier-plan\n";
constexpr int AttenteMax = 5000; // ms: a first copy may still be starting, slowly
// ms: a copy writes who holds the lock in the same call that creates the lock file, so a lock
// still unreadable after this long was left by a copy killed between the two.
constexpr qint64 EcritureMax = 2000;

QString dossierCourant()
{
    const QDir courant = QDir::current();
    const QString canonique = courant.canonicalPath();
    return canonique.isEmpty() ? courant.absolutePath() : canonique;
}
} // namespace

InstanceUnique::InstanceUnique() = default;
InstanceUnique::~InstanceUnique() = default;

QString InstanceUnique::nomPourDossier(const QString &cheminCanonique)
{
    const QByteArray empreinte =
        QCryptographicHash::hash(cheminCanonique.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("horloge-orvo-") + QString::fromLatin1(empreinte.left(32));
}

bool InstanceUnique::prendre()
{
    const QString execution = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (execution.isEmpty())
        return true;
    chemin_ = execution + QLatin1Char('/') + nomPourDossier(dossierCourant());
    verrou_ = std::make_unique<QLockFile>(chemin_ + QStringLiteral(".lock"));
    // Only a dead holder makes a lock stale, never its age: a clock runs for days.
    verrou_->setStaleLockTime(0);
    if (!verrou_->tryLock(0)) {
        if (verrou_->error() != QLockFile::LockFailedError)
            return true;
        if (!verrouAbandonne())
            return false;
        verrou_->removeStaleLockFile();
        if (!verrou_->tryLock(0))
            return verrou_->error() != QLockFile::LockFailedError;
    }

    const QString nomServeur = chemin_ + QStringLiteral(".sock");
    // A socket left by a copy that was killed: the lock says no copy is using it any more.
    QLocalServer::removeServer(nomServeur);
    serveur_ = new QLocalServer(this);
    serveur_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(serveur_, &QLocalServer::newConnection, this, &InstanceUnique::repondre);
    serveur_->listen(nomServeur);
    return true;
}

bool InstanceUnique::verrouAbandonne() const
{
    const QString fichier = chemin_ + QStringLiteral(".lock");
    for (;;) {
        qint64 pid = 0;
        QString hote, application;
        if (verrou_->getLockInfo(&pid, &hote, &application))
            return false; // a live holder: a dead one is taken over by tryLock itself
        const QDateTime ecrit = QFileInfo(fichier).lastModified();
        // A date in the future (the clock set back) is not a lock being written either.
        if (!ecrit.isValid() || qAbs(ecrit.msecsTo(QDateTime::currentDateTime())) > EcritureMax)
            return true;     // gone meanwhile, or abandoned
        QThread::msleep(50); // a copy may be writing it this very moment
    }
}

void InstanceUnique::repondre()
{
    while (QLocalSocket *client = serveur_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        emit appel();
        client->write(Reponse);
        client->disconnectFromServer();
    }
}

bool InstanceUnique::appelerLaPremiere()
{
    const QDeadlineTimer limite(AttenteMax);
    QByteArray reponse;
    while (!limite.hasExpired() && reponse != Reponse) {
        QLocalSocket socket;
        socket.connectToServer(chemin_ + QStringLiteral(".sock"));
        if (!socket.waitForConnected(int(limite.remainingTime()))) {
            QThread::msleep(50); // the first copy holds the lock but does not listen yet
            continue;
        }
        while (reponse.size() < Reponse.size() &&
               socket.waitForReadyRead(int(limite.remainingTime())))
            reponse += socket.readAll();
    }
    if (reponse == Reponse)
        return true;
    qint64 pid = 0;
    QString hote, application;
    verrou_->getLockInfo(&pid, &hote, &application);
    std::fprintf(stderr, "horloge-orvo: l'horloge de ce dossier (processus %lld) ne répond pas\n",
                 static_cast<long long>(pid));
    return false;
}
