// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

#include <functional>

class Defilement;

/// A control of the form toolkit. Assigning a value from code runs the control's action exactly
/// as a user's change does, nested inside the assignment, and only when the value changes (a
/// text box runs it on an unchanged text too: see below).
///
/// A text box. Change runs when its text changes, typed or assigned; assigning from code the text
/// it already holds runs Change as well, so that whatever is assigned is always taken in.
class ZoneTexte : public QLineEdit
{
    Q_OBJECT
public:
    explicit ZoneTexte(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    /// Takes the text as it is, even one that admettre() would refuse to a keystroke.
    void setText(const QString &texte);

    /// From now on a keystroke (or a paste, or a drop) whose result `admise` refuses is refused
    /// whole: the box keeps its text and Change does not run.
    void admettre(std::function<bool(const QString &)> admise);
    /// The spin that Up, Down, Page Up and Page Down in the box step, as its arrows and its
    /// trough would; after a step the box's text is selected, as in a spin box.
    void associer(Defilement *spin) { spin_ = spin; }

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    Defilement *spin_ = nullptr;
};
