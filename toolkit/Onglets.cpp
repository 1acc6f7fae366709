// SPDX-License-Identifier: MIT
#include "toolkit/Onglets.h"

#include <QMouseEvent>
#include <QProxyStyle>
#include <QStackedWidget>
#include <QTabBar>

namespace {
class Barre : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        // The tabs share the tab control's width, the last one taking what division leaves.
        const QSize naturelle = QTabBar::tabSizeHint(index);
        const int largeur = parentWidget() ? parentWidget()->width() : width();
        if (count() == 0 || largeur <= 0)
            return naturelle;
        const int part = largeur / count();
        return {index == count() - 1 ? largeur - part * (count() - 1) : part, naturelle.height()};
    }
};

// The tab captions share a narrow row: less room around each caption, so it shows whole.
class StyleBarre : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric mesure, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (mesure == PM_TabBarTabHSpace)
            return 6;
        return QProxyStyle::pixelMetric(mesure, option, widget);
    }
};
} // namespace

Onglets::Onglets(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new Barre(this));
    auto *style = new StyleBarre;
    style->setParent(tabBar());
    tabBar()->setStyle(style);
    tabBar()->setExpanding(false);
    tabBar()->setUsesScrollButtons(false);
    tabBar()->setDrawBase(true);
    suivre(this);
    suivre(tabBar());
    if (auto *pile = findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly))
        suivre(pile);
}

QWidget *Onglets::ajouterOnglet(const QString &titre)
{
    auto *page = new QWidget;
    auto *surface = new QWidget(page);
    surface->resize(size());
    suivre(page);
    suivre(surface);
    surfaces_.push_back(surface);
    addTab(page, titre);
    aligner();
    return surface;
}

void Onglets::suivre(QWidget *nu)
{
    nu->setMouseTracking(true);
    nu->installEventFilter(this);
}

bool Onglets::event(QEvent *evenement)
{
    const bool traite = QTabWidget::event(evenement);
    switch (evenement->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
        aligner();
        break;
    default:
        break;
    }
    return traite;
}

void Onglets::aligner()
{
    // The pages take whatever place the row of tabs leaves; each surface is moved back so that
    // its origin is the tab control's.
    for (QWidget *surface : surfaces_) {
        QWidget *page = surface->parentWidget();
        surface->setGeometry(QRect(-page->mapTo(this, QPoint(0, 0)), size()));
    }
}

bool Onglets::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::MouseMove) {
        // A move over a control reaches the areas behind it too when the control lets it pass;
        // only the area that is itself under the pointer counts.
        const auto *nu = static_cast<QWidget *>(objet);
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        if (!nu->childAt(souris->position().toPoint()))
            emit MouseMove();
    }
    return QTabWidget::eventFilter(objet, evenement);
}
