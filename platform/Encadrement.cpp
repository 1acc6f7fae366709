// SPDX-License-Identifier: MIT
#include "platform/Encadrement.h"

#include <utility>

Encadrement::Encadrement(std::function<QMargins()> arbre, QObject *parent)
    : Encadrement(std::move(arbre), AttenteMax, AttenteExtents, parent)
{
}

Encadrement::Encadrement(std::function<QMargins()> arbre, int attenteMax, int attenteExtents,
                         QObject *parent)
    : QObject(parent), arbre_(std::move(arbre)), attenteMax_(attenteMax),
      attenteExtents_(attenteExtents)
{
    attente_.setSingleShot(true);
    connect(&attente_, &QTimer::timeout, this, [this] { fixer(arbre_ ? arbre_() : QMargins()); });
}

void Encadrement::montree(bool extentsAnnoncees)
{
    montree_ = true;
    encadree_ = false;
    extentsAnnoncees_ = extentsAnnoncees;
    attente_.start(extentsAnnoncees ? attenteExtents_ : attenteMax_);
}

void Encadrement::cachee()
{
    montree_ = false;
    encadree_ = false;
    attente_.stop();
}

void Encadrement::extentsPubliees(const QMargins &cadre)
{
    fixer(cadre);
}

void Encadrement::parentConnu(const QMargins &cadre)
{
    // Where the window manager publishes extents, they are the frame; the frame window may carry
    // more than it draws (a shadow), so it does not end the wait.
    if (!extentsAnnoncees_)
        fixer(cadre);
}

void Encadrement::encadrerMaintenant(const QMargins &cadre)
{
    montree_ = true;
    fixer(cadre);
}

void Encadrement::fixer(const QMargins &cadre)
{
    if (!montree_ || (encadree_ && cadre == cadre_))
        return;
    attente_.stop();
    cadre_ = cadre;
    encadree_ = true;
    emit encadree();
}
