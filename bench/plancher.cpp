// SPDX-License-Identifier: MIT
// The floor under the clock's idle cost on X11: a shown Qt tool window that wakes once a second,
// on the second, and asks its X server for one copy of a cell-sized picture kept on the server,
// and does nothing else. No clock on X11 through Qt that changes its face every second can cost
// less than this.
// Usage: plancher-qt [POINTS]
#include <QApplication>
#include <QBasicTimer>
#include <QDateTime>
#include <QTimerEvent>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
class Plancher : public QWidget
{
public:
    explicit Plancher(double points) : QWidget(nullptr, Qt::Tool)
    {
        setWindowTitle(QStringLiteral("Plancher"));
        // About a character cell of the clock's face at that size (96 dpi): its height exact, a
        // digit's width taken as half of it.
        const int hauteur = int(points * 96 / 72 * 1.125);
        cellule_ = QSize(hauteur / 2, hauteur);
        resize(cellule_.width() * 8, cellule_.height());
    }

    bool preparer()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11)
            return false;
        c_ = x11->connection();
        fenetre_ = xcb_window_t(winId());
        const xcb_screen_t *ecran = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        image_ = xcb_generate_id(c_);
        xcb_create_pixmap(c_, ecran->root_depth, image_, fenetre_, uint16_t(cellule_.width()),
                          uint16_t(cellule_.height()));
        gc_ = xcb_generate_id(c_);
        const uint32_t sansExpositions = 0;
        xcb_create_gc(c_, gc_, image_, XCB_GC_GRAPHICS_EXPOSURES, &sansExpositions);
        xcb_flush(c_);
        armer();
        return true;
    }

protected:
    void closeEvent(QCloseEvent *) override { QCoreApplication::quit(); }

    void timerEvent(QTimerEvent *evenement) override
    {
        if (evenement->timerId() != minuterie_.timerId())
            return;
        xcb_copy_area(c_, image_, fenetre_, gc_, 0, 0, 0, 0, uint16_t(cellule_.width()),
                      uint16_t(cellule_.height()));
        xcb_flush(c_);
        armer();
    }

private:
    void armer()
    {
        // Just after the next second of the wall clock, as the clock ticks.
        const qint64 ms = QDateTime::currentMSecsSinceEpoch() % 1000;
        minuterie_.start(int(1000 - ms + 1), Qt::PreciseTimer, this);
    }

    QSize cellule_;
    xcb_connection_t *c_ = nullptr;
    xcb_window_t fenetre_ = 0;
    xcb_pixmap_t image_ = 0;
    xcb_gcontext_t gc_ = 0;
    QBasicTimer minuterie_;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const double points = argc > 1 && std::atof(argv[1]) > 0 ? std::atof(argv[1]) : 48;
    Plancher fenetre(points);
    fenetre.show();
    if (!fenetre.preparer())
        return 1;
    return QApplication::exec();
}
