// SPDX-License-Identifier: MIT
// A text box not made yet holds and tells what the box itself would, step by step.
#include "toolkit/ZoneTexteDifferee.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {
/// One step: a maximum length (when `texte` is null) or a text assigned.
struct Pas
{
    // Ignored when `texte` is not null; the helper below then leaves it at 0.
    int longueur;
    QString texte;
};
using Pas_ = QList<Pas>;

Pas longueur(int n)
{
    // The null string is what marks the step as a maximum length.
    return {n, QString()};
}

Pas texte(const QString &t)
{
    // Null is reserved for length steps, so a null text becomes an empty one; otherwise it would
    // be replayed as a maximum of 0.
    return {0, t.isNull() ? QStringLiteral("") : t};
}
} // namespace

Q_DECLARE_METATYPE(Pas_)

class TestZoneTexteDifferee : public QObject
{
    Q_OBJECT
private slots:
    void commeLaZone_data();
    void commeLaZone();
    void faiteElleSuitLaZone();
};

void TestZoneTexteDifferee::commeLaZone_data()
{
    QTest::addColumn<Pas_>("pas");
    QTest::newRow("a text assigned") << Pas_{texte("07")};
    QTest::newRow("the same text again runs Change again") << Pas_{texte("07"), texte("07")};
    QTest::newRow("the empty text, never held") << Pas_{texte("")};
    // At a maximum of 2, "123" is cut to "12"; assigning "12" next therefore repeats the text
    // already held.
    QTest::newRow("cut to the maximum length")
        << Pas_{longueur(2), texte("00"), texte("123"), texte("12")};
    // The first maximum cuts "1234" to "12", the second repeats it, and 5 checks that widening
    // behaves as on the box.
    QTest::newRow("a shorter maximum cuts the text held")
        << Pas_{texte("1234"), longueur(2), longueur(2), longueur(5)};
    QTest::newRow("a maximum the text fits in changes nothing") << Pas_{texte("12"), longueur(2)};
    QTest::newRow("a text no box would admit to a keystroke") << Pas_{longueur(2), texte("ab")};
}

void TestZoneTexteDifferee::commeLaZone()
{
    QFETCH(Pas_, pas);
    QWidget fenetre;
    ZoneTexte zone(&fenetre);
    // This refuses "ab" (two characters, no leading digit) but admits "a" and "1b"; the last row
    // assigns "ab" by program, with the same rule on both sides.
    zone.admettre([](const QString &t) { return t.size() < 2 || t.at(0).isDigit(); });
    int preparations = 0;
    ZoneTexteDifferee differee;
    differee.preparer(&fenetre, [&preparations](ZoneTexte *faite) {
        ++preparations;
        faite->admettre([](const QString &t) { return t.size() < 2 || t.at(0).isDigit(); });
    });
    QSignalSpy changeZone(&zone, &ZoneTexte::Change);
    QSignalSpy changeDifferee(&differee, &ZoneTexteDifferee::Change);
    for (const Pas &p : pas) {
        if (p.texte.isNull()) {
            zone.setMaxLength(p.longueur);
            differee.setMaxLength(p.longueur);
        } else {
            zone.setText(p.texte);
            differee.setText(p.texte);
        }
        // Comparing after each step catches a difference that a later step would hide; the signal
        // counts are cumulative.
        QCOMPARE(differee.Text(), zone.Text());
        QCOMPARE(changeDifferee.size(), changeZone.size());
    }
    // None of the calls above, reading the text included, may have made the box: the window's one
    // child is the reference `zone`.
    QVERIFY(!differee.faite());
    QCOMPARE(fenetre.findChildren<ZoneTexte *>().size(), 1);

    // Made, it holds the same, and nothing runs for that.
    ZoneTexte *faite = differee.zone();
    QCOMPARE(preparations, 1);
    QCOMPARE(faite->parentWidget(), &fenetre);
    QCOMPARE(faite->Text(), zone.Text());
    QCOMPARE(faite->maxLength(), zone.maxLength());
    QCOMPARE(changeDifferee.size(), changeZone.size());
    // Asking again gives the same box and does not prepare it a second time.
    QCOMPARE(differee.zone(), faite);
    QCOMPARE(preparations, 1);
}

void TestZoneTexteDifferee::faiteElleSuitLaZone()
{
    QWidget fenetre;
    ZoneTexteDifferee differee;
    differee.preparer(&fenetre, {});
    differee.setMaxLength(2);
    differee.setText(QStringLiteral("07"));
    // Attached after the first assignment, so the counts below start at 0.
    QSignalSpy change(&differee, &ZoneTexteDifferee::Change);
    // Reached through `->`, the box is made.
    QCOMPARE(differee->Text(), QStringLiteral("07"));
    QVERIFY(differee.faite());
    QCOMPARE(change.size(), 0);

    // What is typed in it, and what is assigned to either, runs Change once.
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QTest::keyClick(differee.zone(), Qt::Key_Backspace);
    QCOMPARE(differee.Text(), QStringLiteral("0"));
    QCOMPARE(change.size(), 1);
    // The maximum set before the box was made still applies to it: "123" becomes "12", with one
    // Change.
    differee.setText(QStringLiteral("123"));
    QCOMPARE(differee.zone()->Text(), QStringLiteral("12"));
    QCOMPARE(change.size(), 2);
    // The same text assigned straight to the box still counts, taking the total from 2 to 3.
    differee.zone()->setText(QStringLiteral("12"));
    QCOMPARE(change.size(), 3);
    differee.setMaxLength(1);
    QCOMPARE(differee.Text(), QStringLiteral("1"));
    QCOMPARE(change.size(), 4);
}

QTEST_MAIN(TestZoneTexteDifferee)
#include "test_zone_texte_differee.moc"
