// SPDX-License-Identifier: MIT
#include "platform/Encadrement.h"

#include <QSignalSpy>
#include <QTest>

namespace {
/// One thing the window system tells of a shown window's frame.
struct Nouvelle
{
    enum Genre { Extents, Parent } genre;
    QMargins cadre;
};
using Nouvelles = QList<Nouvelle>;

Nouvelle extents(int l, int t, int r, int b)
{
    return {Nouvelle::Extents, QMargins(l, t, r, b)};
}
Nouvelle fenetreDuCadre(int l, int t, int r, int b)
{
    return {Nouvelle::Parent, QMargins(l, t, r, b)};
}

void recevoir(Encadrement &e, const Nouvelles &nouvelles)
{
    for (const Nouvelle &n : nouvelles) {
        if (n.genre == Nouvelle::Extents)
            e.extentsPubliees(n.cadre);
        else
            e.parentConnu(n.cadre);
    }
}

// The tests' bounds, in milliseconds: short, the one for promised extents the longer, as in the
// program.
constexpr int BorneMax = 20;
constexpr int BorneExtents = 40;
/// Long enough for a bound on any loaded machine.
constexpr int AttenteLarge = 10000;

/// A window's framing with the tests' bounds.
struct EncadrementDEssai : Encadrement
{
    explicit EncadrementDEssai(std::function<QMargins()> arbre, int attenteExtents = BorneExtents)
        : Encadrement(std::move(arbre), BorneMax, attenteExtents)
    {
    }
};
} // namespace

Q_DECLARE_METATYPE(Nouvelles)

class TestEncadrement : public QObject
{
    Q_OBJECT
private slots:
    void notice_data();
    void notice();
    void extentsPromisesEnRetard();
    void fenetreCacheeAttendDeNouveau();
};

void TestEncadrement::notice_data()
{
    QTest::addColumn<bool>("annoncees");      // the window manager says it publishes extents
    QTest::addColumn<Nouvelles>("nouvelles"); // what the window system tells, in order
    QTest::addColumn<QMargins>("arbre");      // what the window tree says at the end of the wait
    QTest::addColumn<bool>("borne");          // framed only at the end of the wait
    QTest::addColumn<QMargins>("cadre");
    QTest::addColumn<int>("notices");

    const QMargins rien;
    const QMargins openbox(1, 20, 1, 5);
    QTest::newRow("published extents")
        << true << Nouvelles{extents(1, 20, 1, 5)} << rien << false << openbox << 1;
    QTest::newRow("zero extents: framed at once, with no frame")
        << true << Nouvelles{extents(0, 0, 0, 0)} << openbox << false << rien << 1;
    QTest::newRow("a frame window bigger than the published extents (a shadow)")
        << true << Nouvelles{fenetreDuCadre(30, 50, 30, 40), extents(1, 20, 1, 5)} << rien << false
        << openbox << 1;
    QTest::newRow("the same extents published twice")
        << true << Nouvelles{extents(1, 20, 1, 5), extents(1, 20, 1, 5)} << rien << false << openbox
        << 1;
    QTest::newRow("the frame changes once framed")
        << true << Nouvelles{extents(1, 20, 1, 5), extents(0, 35, 0, 0)} << rien << false
        << QMargins(0, 35, 0, 0) << 2;
    QTest::newRow("none published: the frame window tells")
        << false << Nouvelles{fenetreDuCadre(5, 24, 5, 5)} << rien << false << QMargins(5, 24, 5, 5)
        << 1;
    QTest::newRow("promised extents that never come: the tree at the bound")
        << true << Nouvelles{fenetreDuCadre(5, 24, 5, 5)} << QMargins(5, 24, 5, 5) << true
        << QMargins(5, 24, 5, 5) << 1;
    QTest::newRow("no window manager: no frame at the bound")
        << false << Nouvelles{} << rien << true << rien << 1;
}

void TestEncadrement::notice()
{
    QFETCH(bool, annoncees);
    QFETCH(Nouvelles, nouvelles);
    QFETCH(QMargins, arbre);
    QFETCH(bool, borne);
    QFETCH(QMargins, cadre);
    QFETCH(int, notices);

    EncadrementDEssai e([arbre] { return arbre; });
    QSignalSpy encadree(&e, &Encadrement::encadree);
    // Before the window shows, nothing frames it.
    recevoir(e, nouvelles);
    QVERIFY(!e.estEncadree());
    QCOMPARE(encadree.count(), 0);

    e.montree(annoncees);
    QVERIFY(!e.estEncadree());
    QCOMPARE(e.cadre(), QMargins());
    recevoir(e, nouvelles);
    QCOMPARE(e.estEncadree(), !borne);
    if (borne) {
        QCOMPARE(encadree.count(), 0);
        QVERIFY(encadree.wait(AttenteLarge));
    }
    QVERIFY(e.estEncadree());
    QCOMPARE(e.cadre(), cadre);
    QCOMPARE(encadree.count(), notices);

    // Once framed the bound says nothing more.
    QTest::qWait((annoncees ? BorneExtents : BorneMax) * 2);
    QCOMPARE(encadree.count(), notices);
    QCOMPARE(e.cadre(), cadre);
}

void TestEncadrement::extentsPromisesEnRetard()
{
    // A window manager that promises extents, slow to publish them on a loaded machine: the
    // window waits for them past the bound of a desktop without one, and is framed once, with
    // them, not first with the tree's frame (which would refit the window twice).
    // Promised extents waited for long, so that no loaded machine reaches that bound here.
    EncadrementDEssai e([] { return QMargins(30, 50, 30, 40); }, AttenteLarge);
    QSignalSpy encadree(&e, &Encadrement::encadree);
    e.montree(true);
    QTest::qWait(BorneMax * 2);
    QCOMPARE(encadree.count(), 0);
    QVERIFY(!e.estEncadree());
    e.extentsPubliees(QMargins(1, 20, 1, 5));
    QCOMPARE(encadree.count(), 1);
    QCOMPARE(e.cadre(), QMargins(1, 20, 1, 5));
}

void TestEncadrement::fenetreCacheeAttendDeNouveau()
{
    EncadrementDEssai e([] { return QMargins(); });
    QSignalSpy encadree(&e, &Encadrement::encadree);
    e.montree(true);
    e.extentsPubliees(QMargins(1, 20, 1, 5));
    QCOMPARE(encadree.count(), 1);

    e.cachee();
    QVERIFY(!e.estEncadree());
    QCOMPARE(e.cadre(), QMargins());
    // Hidden, it neither takes a frame nor ends a wait.
    e.extentsPubliees(QMargins(0, 35, 0, 0));
    QTest::qWait(BorneMax * 2);
    QCOMPARE(encadree.count(), 1);
    QVERIFY(!e.estEncadree());

    // Shown again, it waits again for what the window manager says now.
    e.montree(true);
    QVERIFY(!e.estEncadree());
    e.extentsPubliees(QMargins(1, 20, 1, 5));
    QCOMPARE(encadree.count(), 2);
    QCOMPARE(e.cadre(), QMargins(1, 20, 1, 5));
}

QTEST_GUILESS_MAIN(TestEncadrement)
#include "test_encadrement.moc"
