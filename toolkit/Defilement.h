// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollBar>

/// A control of the form toolkit. Assigning a value from code runs the control's action exactly
/// as a user's change does, nested inside the assignment, and only when the value changes.
///
/// A vertical spin: its up arrow increases the value, and it stops at its ends. It shows its two
/// arrows only, each taking half its height, with no thumb or trough between them.
class Defilement : public QScrollBar
{
    Q_OBJECT
public:
    explicit Defilement(int minimum, int maximum, QWidget *parent = nullptr);

    int Value() const { return -value(); }
    /// A value outside the range is refused: the spin keeps its value and no action runs.
    /// Returns whether the value was taken.
    bool setValue(int valeur);

    /// Steps the spin as the keyboard would it: Up and Down as its arrows, Page Up and Page Down
    /// as a click in its trough. Returns false for any other key.
    bool pasAuClavier(int touche);

signals:
    void Change();
};
