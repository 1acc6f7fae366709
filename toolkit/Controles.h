// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <functional>

class Defilement;

/// Controls with the form toolkit's events. Assigning a value from code runs the control's
/// action exactly as a user's change does, nested inside the assignment, and only when the value
/// changes (a text box is the one exception: see ZoneTexte).

/// Tells a click, a press and a release of the left button on the control, from other presses.
class DetecteurDeClic
{
public:
    void appui(const QMouseEvent *evenement);
    /// True when this release ends a click on the control.
    bool relache(const QWidget *controle, const QMouseEvent *evenement);

private:
    bool appuye_ = false;
};

/// A label or picture with Click and MouseMove. A click is a press and a release of the left
/// button on the control.
class Etiquette : public QLabel
{
    Q_OBJECT
public:
    explicit Etiquette(QWidget *parent = nullptr);

signals:
    void Click();
    void MouseMove();

protected:
    void mousePressEvent(QMouseEvent *evenement) override;
    void mouseReleaseEvent(QMouseEvent *evenement) override;
    void mouseMoveEvent(QMouseEvent *evenement) override;

private:
    DetecteurDeClic clic_;
};

/// A frame with Click and MouseMove, for areas that act as one link.
class Cadre : public QFrame
{
    Q_OBJECT
public:
    explicit Cadre(QWidget *parent = nullptr);

signals:
    void Click();
    void MouseMove();

protected:
    void mousePressEvent(QMouseEvent *evenement) override;
    void mouseReleaseEvent(QMouseEvent *evenement) override;
    void mouseMoveEvent(QMouseEvent *evenement) override;

private:
    DetecteurDeClic clic_;
};

/// A frame with a caption, drawn as the forms toolkit draws one: an etched border whose top runs
/// through the middle of the caption, the caption sitting in a gap of it near the left.
class CadreLegende : public QGroupBox
{
    Q_OBJECT
public:
    explicit CadreLegende(const QString &legende, QWidget *parent = nullptr);

    /// Where the caption sits, in the frame's coordinates.
    QRect rectLegende() const;
    /// The border's top edge, in the frame's coordinates.
    int hautDuBord() const;

protected:
    void paintEvent(QPaintEvent *evenement) override;
};

/// A check box whose Value is 0 or 1. Click runs whenever the value changes, by the user or by
/// code; never a partial state.
class CaseACocher : public QCheckBox
{
    Q_OBJECT
public:
    explicit CaseACocher(const QString &texte = QString(), QWidget *parent = nullptr);

    int Value() const { return isChecked() ? 1 : 0; }
    /// 1 ticks the box; any other value clears it.
    void setValue(int valeur);

signals:
    void Click();
};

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
    /// trough would.
    void associer(Defilement *spin) { spin_ = spin; }

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    Defilement *spin_ = nullptr;
};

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
