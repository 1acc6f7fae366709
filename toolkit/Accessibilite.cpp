// SPDX-License-Identifier: MIT
#include "toolkit/Accessibilite.h"

#include "toolkit/Cadre.h"
#include "toolkit/CadreLegende.h"
#include "toolkit/Defilement.h"
#include "toolkit/Etiquette.h"

#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QLabel>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace {
const char *const ProprieteRole = "orvo-role-accessible";
const char *const ProprieteDecor = "orvo-decor";
const char *const ProprieteMessage = "orvo-message-alerte";
const char *const ProprieteEtiquette = "orvo-etiquette";

/// The widget's children as assistive technologies see them: as Qt lists them, less the
/// decorations.
QList<QWidget *> enfantsAccessibles(const QWidget *widget)
{
    QList<QWidget *> enfants;
    for (QObject *objet : widget->children()) {
        auto *enfant = qobject_cast<QWidget *>(objet);
        if (!enfant || enfant->isWindow() || Accessibilite::estDecor(enfant) ||
            qobject_cast<QFocusFrame *>(enfant) || qobject_cast<QMenu *>(enfant))
            continue;
        enfants.append(enfant);
    }
    return enfants;
}

/// The texts of the labels a widget holds, in the order they were made, decorations left out.
QString textesDesEtiquettes(const QWidget *widget)
{
    QStringList textes;
    for (const QLabel *etiquette : widget->findChildren<QLabel *>()) {
        if (Accessibilite::estDecor(etiquette) || etiquette->isHidden())
            continue;
        const QString texte = etiquette->text().simplified();
        if (!texte.isEmpty())
            textes += texte;
    }
    return textes.join(u' ');
}

/// A widget whose decorations are left out of its children.
class InterfaceConteneur : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return int(enfantsAccessibles(widget()).size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> enfants = enfantsAccessibles(widget());
        if (index < 0 || index >= enfants.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(enfants.at(index));
    }

    int indexOfChild(const QAccessibleInterface *enfant) const override
    {
        if (!enfant)
            return -1;
        return int(enfantsAccessibles(widget()).indexOf(qobject_cast<QWidget *>(enfant->object())));
    }
};

/// A top-level window with the role it was given, named by its title. An alert also says, as its
/// description, the texts it shows, so that a reader tells them with its title.
class InterfaceFenetre : public InterfaceConteneur
{
public:
    using InterfaceConteneur::InterfaceConteneur;

    QString text(QAccessible::Text quoi) const override
    {
        if (quoi == QAccessible::Description && role() == QAccessible::AlertMessage &&
            widget()->accessibleDescription().isEmpty())
            return textesDesEtiquettes(widget());
        return InterfaceConteneur::text(quoi);
    }
};

/// The message of an alert.
// WORKAROUND: a reader may present an alert window only once it is active (Orca 43 does), and
// the alarm notice never takes the focus, so that a keystroke meant for another program cannot
// dismiss it. Readers present a notification as soon as it shows: the notice's message reads as
// one, with the notice's title (which holds the time) as its description.
class InterfaceMessage : public QAccessibleWidget
{
public:
    explicit InterfaceMessage(QLabel *message)
        : QAccessibleWidget(message, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text quoi) const override
    {
        if (quoi == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text().simplified();
        if (quoi == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return widget()->window()->windowTitle();
        return QAccessibleWidget::text(quoi);
    }
};

/// A frame with a caption: a group named by its caption.
class InterfaceCadreLegende : public InterfaceConteneur
{
public:
    explicit InterfaceCadreLegende(CadreLegende *cadre)
        : InterfaceConteneur(cadre, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text quoi) const override
    {
        if (quoi == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const CadreLegende *>(widget())->title();
        return InterfaceConteneur::text(quoi);
    }
};

/// A label, named by its text. One to which its window hands the keyboard focus (its focus
/// proxy) is the window's control: it can be focused, and acts as a click does on the press
/// action, as it does on Return or Space.
class InterfaceEtiquette : public QAccessibleWidget
{
public:
    explicit InterfaceEtiquette(QWidget *etiquette)
        : QAccessibleWidget(etiquette, QAccessible::StaticText)
    {
    }

    // What draws a label that is no QLabel (the clock's face) is part of it.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text quoi) const override
    {
        if (quoi == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->property("text").toString();
        return QAccessibleWidget::text(quoi);
    }

    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        etat.readOnly = true;
        etat.focusable = etat.focusable || agit();
        return etat;
    }

    QStringList actionNames() const override
    {
        QStringList actions = QAccessibleWidget::actionNames();
        if (agit())
            actions.prepend(pressAction());
        return actions;
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && agit() && widget()->isEnabled())
            QMetaObject::invokeMethod(widget(), "Click");
        else
            QAccessibleWidget::doAction(action);
    }

private:
    bool agit() const { return widget()->window()->focusProxy() == widget(); }
};

/// A frame that acts as one link: named by the texts it shows, whose pictures and labels are part
/// of it rather than children of their own; the press action follows the link.
class InterfaceLien : public QAccessibleWidget
{
public:
    explicit InterfaceLien(Cadre *cadre) : QAccessibleWidget(cadre, QAccessible::Link) {}

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text quoi) const override
    {
        if (quoi == QAccessible::Name && widget()->accessibleName().isEmpty())
            return textesDesEtiquettes(widget());
        return QAccessibleWidget::text(quoi);
    }

    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        etat.linked = true;
        return etat;
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            emit static_cast<Cadre *>(widget())->Click();
        else
            QAccessibleWidget::doAction(action);
    }
};

/// A spin: the value it stands for, within the range it shows, whatever way its raw range runs.
class InterfaceSpin : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit InterfaceSpin(Defilement *spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text quoi) const override
    {
        if (quoi == QAccessible::Value)
            return QString::number(spin()->Value());
        return QAccessibleWidget::text(quoi);
    }

    QVariant currentValue() const override { return spin()->Value(); }
    void setCurrentValue(const QVariant &valeur) override { spin()->setValue(valeur.toInt()); }
    // The raw range is the negated one (see Defilement).
    QVariant maximumValue() const override { return -spin()->minimum(); }
    QVariant minimumValue() const override { return -spin()->maximum(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == increaseAction())
            spin()->pasAuClavier(Qt::Key_Up);
        else if (action == decreaseAction())
            spin()->pasAuClavier(Qt::Key_Down);
        else
            QAccessibleWidget::doAction(action);
    }

private:
    Defilement *spin() const { return static_cast<Defilement *>(widget()); }
};

/// An interface Qt made for the widget before it was told what the widget is (a change of its
/// text makes one) is dropped, so that the next one asked for is the program's.
void refaireInterface(QWidget *widget)
{
    if (QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface));
}

QAccessibleInterface *fabrique(const QString &, QObject *objet)
{
    auto *widget = qobject_cast<QWidget *>(objet);
    if (!widget)
        return nullptr;
    if (widget->isWindow()) {
        const QVariant role = widget->property(ProprieteRole);
        if (role.isValid())
            return new InterfaceFenetre(widget, QAccessible::Role(role.toInt()));
    }
    if (widget->property(ProprieteMessage).toBool())
        if (auto *message = qobject_cast<QLabel *>(widget))
            return new InterfaceMessage(message);
    if (auto *spin = qobject_cast<Defilement *>(widget))
        return new InterfaceSpin(spin);
    if (auto *cadre = qobject_cast<Cadre *>(widget))
        return new InterfaceLien(cadre);
    if (qobject_cast<Etiquette *>(widget) || widget->property(ProprieteEtiquette).toBool())
        return new InterfaceEtiquette(widget);
    if (auto *cadre = qobject_cast<CadreLegende *>(widget))
        return new InterfaceCadreLegende(cadre);
    // A bare area (a tab's surface): as Qt has it, less its decorations.
    if (widget->metaObject() == &QWidget::staticMetaObject)
        return new InterfaceConteneur(widget, QAccessible::Client);
    return nullptr;
}
} // namespace

namespace Accessibilite {

void installer()
{
    static const bool installee = [] {
        QAccessible::installFactory(fabrique);
        return true;
    }();
    Q_UNUSED(installee);
}

void setRoleFenetre(QWidget *fenetre, QAccessible::Role role)
{
    fenetre->setProperty(ProprieteRole, int(role));
    refaireInterface(fenetre);
}

void setDecor(QWidget *widget)
{
    widget->setProperty(ProprieteDecor, true);
}

void setEtiquette(QWidget *controle)
{
    controle->setProperty(ProprieteEtiquette, true);
    refaireInterface(controle);
}

void setMessageAlerte(QLabel *message)
{
    message->setProperty(ProprieteMessage, true);
    refaireInterface(message);
}

bool estDecor(const QWidget *widget)
{
    return widget->property(ProprieteDecor).toBool();
}

void annoncerAlerte(QWidget *alerte)
{
    QAccessibleEvent evenement(alerte, QAccessible::Alert);
    QAccessible::updateAccessibility(&evenement);
}

} // namespace Accessibilite
