// SPDX-License-Identifier: MIT
#pragma once

#include <QMouseEvent>
#include <QWidget>

/// What a label and a frame share: Click, a press and a release of the left button on the
/// control, told from other presses, and MouseMove. `Base` is the Qt widget the control is;
/// the control turns clique() and survole() into its signals.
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

private:
    bool appuye_ = false;
};
