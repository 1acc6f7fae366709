// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

/// When a key may acknowledge the alarm notice. A keystroke the user meant for another program
/// must never acknowledge it: a window manager may hand the notice the keyboard as it opens
/// (fluxbox does, whatever the window asks, and so do the big desktops' Wayland compositors), and
/// a user typing elsewhere goes on typing for a moment before seeing it. The notice's keys count
/// only once the user has clearly come to it: with a mouse button pressed on it, or by giving it
/// the keyboard at least Delai after it opened (the keyboard it got sooner was the window
/// manager's doing, and stays so until it is lost and given again). Never in the Delai after it
/// opened without such a press, and never a key's repeat. Keys typed on another window of the
/// program while the notice shows (the clock's) count from Delai after it opened.
/// Times are milliseconds on one steady clock, given by the caller.
class GardeClavier
{
public:
    /// How long after the notice opens, in milliseconds, the keyboard it gets is not taken as the
    /// user's choice and its keys do not count.
    static constexpr qint64 Delai = 1000;

    /// The notice opens (shows) at `t`: nothing typed so far counts.
    void ouverte(qint64 t);
    /// The notice got the keyboard at `t`.
    void focusRecu(qint64 t);
    /// The notice lost the keyboard.
    void focusPerdu();
    /// The user pressed a mouse button on the notice.
    void clic();

    /// True when a key pressed now on the notice counts; `repetition` for a key's automatic
    /// repeat.
    bool accepte(bool repetition) const;
    /// True when a key pressed at `t` on another window of the program counts.
    bool accepteAilleurs(qint64 t, bool repetition) const;

private:
    qint64 ouverture_ = 0;
    bool ouverte_ = false;
    bool focus_ = false;
    bool voulu_ = false; // the user came to the notice
};
