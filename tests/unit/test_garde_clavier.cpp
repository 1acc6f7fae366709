// SPDX-License-Identifier: MIT
#include "alarm/GardeClavier.h"

#include <QTest>

namespace {
/// One thing that happens to the notice, at a time in milliseconds after it opened.
struct Fait
{
    // Touche is a first press and Repetition the automatic repeat of a key held down; both end in
    // the same call, with a different flag.
    enum Genre { Focus, Perte, Clic, Touche, Repetition };
    Genre genre;
    // Only Focus passes this time to the guard. For the other kinds it just shows the order, which
    // is really set by their place in the list.
    qint64 t = 0;
};
} // namespace

Q_DECLARE_METATYPE(QList<Fait>)

class TestGardeClavier : public QObject
{
    Q_OBJECT
private slots:
    void touche_data();
    void touche();
    void nouvelleOuverture();
    void ailleurs_data();
    void ailleurs();
};

void TestGardeClavier::touche_data()
{
    QTest::addColumn<QList<Fait>>("faits");
    QTest::addColumn<bool>("acceptee"); // the last key

    using F = Fait;
    // Most times are written from the delay so that they follow it, but the row that regains the
    // keyboard at 600 ms needs a delay longer than that.
    const qint64 d = GardeClavier::Delai;
    QTest::newRow("keyboard handed over at opening, key at once")
        << QList<F>{{F::Focus, 0}, {F::Touche, 10}} << false;
    // What counts is when the keyboard came, not when the key was typed: a minute later the key is
    // still refused.
    QTest::newRow("keyboard handed over at opening, key long after")
        << QList<F>{{F::Focus, 20}, {F::Touche, 60000}} << false;
    QTest::newRow("keyboard just before the delay")
        << QList<F>{{F::Focus, d - 1}, {F::Touche, d + 500}} << false;
    // The bound is inclusive: keyboard at d is accepted, at d - 1 in the row before it is refused.
    QTest::newRow("keyboard given after the delay")
        << QList<F>{{F::Focus, d}, {F::Touche, d + 1}} << true;
    // The loss wipes out the early arrival, and the new one at d + 200 is judged by its own time.
    QTest::newRow("keyboard lost and given again after the delay")
        << QList<F>{{F::Focus, 0}, {F::Perte, 300}, {F::Focus, d + 200}, {F::Touche, d + 300}}
        << true;
    QTest::newRow("keyboard lost and given again within the delay")
        << QList<F>{{F::Focus, 0}, {F::Perte, 300}, {F::Focus, 600}, {F::Touche, d + 300}} << false;
    QTest::newRow("a click on it at once")
        << QList<F>{{F::Focus, 0}, {F::Clic, 50}, {F::Touche, 60}} << true;
    // The click must survive the arrival of the keyboard, since the two can come in either order.
    QTest::newRow("a click before the keyboard comes")
        << QList<F>{{F::Clic, 50}, {F::Focus, 55}, {F::Touche, 60}} << true;
    // Losing the keyboard cancels the click as well, so the key at 80 is refused.
    QTest::newRow("a click, then the keyboard lost")
        << QList<F>{{F::Focus, 0}, {F::Clic, 50}, {F::Perte, 70}, {F::Touche, 80}} << false;
    QTest::newRow("a click without the keyboard")
        << QList<F>{{F::Clic, 50}, {F::Touche, 60}} << false;
    // The keyboard came late enough for a first press to pass, so only the repeat flag can cause
    // the refusal.
    QTest::newRow("a key's repeat") << QList<F>{{F::Focus, d}, {F::Repetition, d + 100}} << false;
    QTest::newRow("a repeat after a click")
        << QList<F>{{F::Focus, 0}, {F::Clic, 50}, {F::Repetition, 500}} << false;
}

void TestGardeClavier::touche()
{
    QFETCH(QList<Fait>, faits);
    QFETCH(bool, acceptee);
    // Far from zero, so that a guard comparing raw times with the delay, instead of time since
    // opening, would accept early keys and fail the rows.
    const qint64 ouverture = 123456; // any steady clock's reading
    GardeClavier garde;
    garde.ouverte(ouverture);
    bool derniere = false;
    for (const Fait &f : faits) {
        switch (f.genre) {
        case Fait::Focus:
            garde.focusRecu(ouverture + f.t);
            break;
        case Fait::Perte:
            garde.focusPerdu();
            break;
        case Fait::Clic:
            garde.clic();
            break;
        case Fait::Touche:
        case Fait::Repetition:
            // Each key overwrites the answer, so the last one in the list is what gets compared.
            derniere = garde.accepte(f.genre == Fait::Repetition);
            break;
        }
    }
    QCOMPARE(derniere, acceptee);
}

void TestGardeClavier::nouvelleOuverture()
{
    // A notice shown again starts over: what the user did for the one before no longer counts.
    GardeClavier garde;
    garde.ouverte(0);
    garde.focusRecu(5000);
    QVERIFY(garde.accepte(false));
    garde.ouverte(6000);
    QVERIFY(!garde.accepte(false));
    // Only 100 ms after the second opening. Counted from the first one it would be 6100 ms and the
    // key would pass.
    garde.focusRecu(6100);
    QVERIFY(!garde.accepte(false));
}

void TestGardeClavier::ailleurs_data()
{
    QTest::addColumn<qint64>("t"); // ms after the notice opened
    QTest::addColumn<bool>("repetition");
    QTest::addColumn<bool>("acceptee");
    const qint64 d = GardeClavier::Delai;
    QTest::newRow("as it opens") << qint64(0) << false << false;
    QTest::newRow("just before the delay") << d - 1 << false << false;
    QTest::newRow("after the delay") << d << false << true;
    QTest::newRow("a repeat after the delay") << d + 500 << true << false;
}

void TestGardeClavier::ailleurs()
{
    // A key typed on the clock while the notice shows.
    QFETCH(qint64, t);
    QFETCH(bool, repetition);
    QFETCH(bool, acceptee);
    GardeClavier garde;
    // Refused on every row, even those whose time is past the delay, because nothing has been
    // opened.
    QVERIFY(!garde.accepteAilleurs(t, repetition)); // no notice yet
    garde.ouverte(5000);
    // Here the key's own time is measured against the delay; no focus or click is reported to the
    // guard.
    QCOMPARE(garde.accepteAilleurs(5000 + t, repetition), acceptee);
}

QTEST_GUILESS_MAIN(TestGardeClavier)
#include "test_garde_clavier.moc"
