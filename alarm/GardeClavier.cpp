// SPDX-License-Identifier: MIT
#include "alarm/GardeClavier.h"

// Opening, focus and click events update the flags that the two const queries read to decide
// whether a key counts.
void GardeClavier::ouverte(qint64 t)
{
    ouverture_ = t;
    ouverte_ = true;
    voulu_ = false;
}

void GardeClavier::focusRecu(qint64 t)
{
    focus_ = true;
    // Opened at 5000, focus at 5999 leaves voulu_ unchanged; at 6000 it sets it.
    if (ouverte_ && t - ouverture_ >= Delai)
        voulu_ = true;
}

void GardeClavier::focusPerdu()
{
    focus_ = false;
    voulu_ = false;
}

void GardeClavier::clic()
{
    if (ouverte_)
        voulu_ = true;
}

bool GardeClavier::accepte(bool repetition) const
{
    return ouverte_ && focus_ && voulu_ && !repetition;
}

bool GardeClavier::accepteAilleurs(qint64 t, bool repetition) const
{
    // Needs neither focus_ nor voulu_, as the key went to another window.
    return ouverte_ && t - ouverture_ >= Delai && !repetition;
}
