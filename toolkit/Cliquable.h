// SPDX-License-Identifier: MIT
#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

/// What a label and a frame share: Click, a press and a release of the left button on the
/// control, told from other presses, and MouseMove. `Base` is the Qt widget the control is;
/// the control turns clique() and survole() into its signals. One that Tab reaches (its focus
/// policy says so) clicks on Return, Enter or Space too, as a button does.
template <class Base> class Cliquable : public Base
{
public:
    explicit Cliquable(QWidget *parent) : Base(parent) { this->setMouseTracking(true); }

protected:
    /// A click on the control: a press and a release of the left button on it.
    virtual void clique() = 0;
    /// The pointer moved over the control.
    virtual void survole() = 0;

    void mousePressEvent(QMouseEvent *evenement) override
    {
        appuye_ = evenement->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent *evenement) override
    {
        const bool clic = appuye_ && evenement->button() == Qt::LeftButton &&
                          this->rect().contains(evenement->position().toPoint());
        appuye_ = false;
        if (clic)
            clique();
    }
    void mouseMoveEvent(QMouseEvent *) override { survole(); }
    void keyPressEvent(QKeyEvent *evenement) override
    {
        const int touche = evenement->key();
        if ((this->focusPolicy() & Qt::TabFocus) && !evenement->isAutoRepeat() &&
            !(evenement->modifiers() & ~Qt::KeypadModifier) &&
            (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space)) {
            clique();
            return;
        }
        Base::keyPressEvent(evenement);
    }

private:
    bool appuye_ = false;
};
