// SPDX-License-Identifier: MIT
#include "platform/InstanceUnique.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace {
const QByteArray Reponse = "premier-plan\n";
constexpr int AttenteMax = 5000; // ms: a first copy may still be starting, slowly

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
    if (!verrou_->tryLock(0))
        return verrou_->error() != QLockFile::LockFailedError;

    const QString nomServeur = chemin_ + QStringLiteral(".sock");
    // A socket left by a copy that was killed: the lock says no copy is using it any more.
    QLocalServer::removeServer(nomServeur);
    serveur_ = new QLocalServer(this);
    serveur_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(serveur_, &QLocalServer::newConnection, this, &InstanceUnique::repondre);
    serveur_->listen(nomServeur);
    return true;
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
