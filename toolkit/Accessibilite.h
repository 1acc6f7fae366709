// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>

class QLabel;
class QWidget;

/// What the program's windows and controls tell assistive technologies (screen readers and the
/// like), where Qt's own accessibility does not say it: the role of a top-level window, the
/// controls of the form toolkit (a label or a frame that acts on a click, a spin whose range runs
/// backwards) and pictures that carry no meaning. Stock Qt widgets keep Qt's own interfaces.
namespace Accessibilite {

/// Installs the program's interfaces in Qt's accessibility, once; before any window is made.
void installer();

/// The window reads as `role` (QAccessible::Window, Dialog or AlertMessage), named by its title.
/// A plain top-level QWidget otherwise reads as a bare area (a "filler").
void setRoleFenetre(QWidget *fenetre, QAccessible::Role role);

/// The widget is a decoration, part of no control and meaning nothing by itself (a swatch, an
/// icon): it is left out of the accessible tree.
void setDecor(QWidget *widget);
bool estDecor(const QWidget *widget);

/// The control reads as a label of the form toolkit (Etiquette) without being a QLabel: named by
/// its "text" property, and, where its window hands it the keyboard focus, pressed as its Click
/// signal.
void setEtiquette(QWidget *controle);

/// The label is the message of the alert window it belongs to: it reads as a notification whose
/// description is the alert's title.
void setMessageAlerte(QLabel *message);

/// Tells assistive technologies at once that `alerte` (a window read as an alert) has just come
/// up, with what it says.
void annoncerAlerte(QWidget *alerte);

} // namespace Accessibilite
