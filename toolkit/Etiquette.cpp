// SPDX-License-Identifier: MIT
#include "toolkit/Etiquette.h"

// Passes the parent to Cliquable, whose hooks the class turns into signals.
Etiquette::Etiquette(QWidget *parent) : Cliquable<QLabel>(parent) {}
