// SPDX-License-Identifier: MIT
#include "toolkit/Cadre.h"

// Builds a borderless frame whose click and hover handling comes from Cliquable.
Cadre::Cadre(QWidget *parent) : Cliquable<QFrame>(parent)
{
    setFrameShape(QFrame::NoFrame);
}
