// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Onde.h"

#include <QObject>

class QCoreApplication;

/// The part of the sound player that talks to the audio server. It is built as a module of its
/// own, loaded by Son::jouer() on the first sound, so that the audio libraries cost a run that
/// never rings nothing: neither start-up time nor memory.
class LecteurSon : public QObject
{
public:
    using QObject::QObject;

    /// Starts playing the samples that onde places in image, as Son::jouer() says.
    /// @return whether the sound went to an audio output.
    virtual bool jouer(const QByteArray &image, const Son::FormatOnde &onde) = 0;

    /// Stops the sound in progress, if any.
    virtual void arreter() = 0;

    /// Whether a stream is open on the audio server.
    virtual bool ouvert() const = 0;
};

/// The module's one entry point: a new player, a child of the application, which it lives as
/// long as. The number in the name changes with the interface above, so a module of another
/// build fails to load instead of being called wrongly.
using CreerLecteurSon = LecteurSon *(QCoreApplication *application);
inline constexpr char EntreeLecteurSon[] = "orvo_creer_lecteur_son_1";
