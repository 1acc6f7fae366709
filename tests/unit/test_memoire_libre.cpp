// SPDX-License-Identifier: MIT
#include "platform/MemoireLibre.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace {
// 64 blocks of 4096 bytes are 262144 bytes, which the checks below expect as 256 kB.
constexpr size_t Octets = 64 * 4096;

/// The resident kB of the mapping that starts at that address, as the system counts them.
int residentKo(const void *debut)
{
    // The "e" opens the file close-on-exec. The result is -1 when the file cannot be opened or no
    // mapping starts at the address.
    std::FILE *cartes = std::fopen("/proc/self/smaps", "re");
    if (!cartes)
        return -1;
    char ligne[4224];
    bool dedans = false;
    int ko = -1;
    while (ko < 0 && std::fgets(ligne, sizeof ligne, cartes)) {
        unsigned long d = 0;
        unsigned long f = 0;
        // Header lines hold two hexadecimal addresses joined by a dash; field lines do not match
        // both. Each header sets the flag anew, so an Rss line counts only under the mapping
        // looked for.
        if (std::sscanf(ligne, "%lx-%lx ", &d, &f) == 2 && ligne[0] != 'R')
            dedans = d == reinterpret_cast<unsigned long>(debut);
        else if (dedans)
            std::sscanf(ligne, "Rss: %d kB", &ko);
    }
    std::fclose(cartes);
    return ko;
}
} // namespace

class TestMemoireLibre : public QObject
{
    Q_OBJECT
private slots:
    void rendrePolices_data();
    void rendrePolices();
};

void TestMemoireLibre::rendrePolices_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("protection");
    QTest::addColumn<bool>("rendue");
    QTest::newRow("font file, read only") << "Police.ttf" << PROT_READ << true;
    QTest::newRow("font file, upper-case name") << "POLICE.OTF" << PROT_READ << true;
    QTest::newRow("font collection") << "polices.ttc" << PROT_READ << true;
    QTest::newRow("other file") << "donnees.bin" << PROT_READ << false;
    QTest::newRow("font file, writable copy") << "police.ttf" << (PROT_READ | PROT_WRITE) << false;
}

// A read-only font mapping leaves the resident memory and reads the same after; a writable one
// keeps its pages and what was written in them; any other file is left alone.
void TestMemoireLibre::rendrePolices()
{
    QFETCH(QString, nom);
    QFETCH(int, protection);
    QFETCH(bool, rendue);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QByteArray chemin = dossier.filePath(nom).toLocal8Bit();
    const int fd = open(chemin.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    QByteArray contenu(Octets, '\0');
    // The pattern repeats every 251 bytes, which does not divide 4096, so neighbouring blocks
    // differ and a misplaced or zeroed one would show.
    for (size_t i = 0; i < Octets; ++i)
        contenu[qsizetype(i)] = char(i * 7 % 251);
    QCOMPARE(write(fd, contenu.constData(), Octets), ssize_t(Octets));
    void *carte = mmap(nullptr, Octets, protection, MAP_PRIVATE, fd, 0);
    // A mapping outlives the descriptor it was made from.
    close(fd);
    QVERIFY(carte != MAP_FAILED);
    auto *octets = static_cast<char *>(carte);
    // Writing to a private mapping copies the page: the X exists in memory only, and dropping that
    // page would lose it.
    if (protection & PROT_WRITE)
        octets[0] = 'X';
    // Besides comparing, this reads every page in, without which the next line would not find all
    // 256 kB resident. Byte 0 is left out as it may hold the X.
    QCOMPARE(QByteArray(octets + 1, Octets - 1), contenu.mid(1));
    QCOMPARE(residentKo(carte), int(Octets / 1024));

    // The call takes no argument: it has to find the mapping by itself, which is why the file's
    // name and the protection vary between rows.
    const int rendues = MemoireLibre::rendrePolices();

    // Must be measured before the bytes are read again, since reading brings the pages back from
    // the file.
    QCOMPARE(residentKo(carte), rendue ? 0 : int(Octets / 1024));
    if (rendue)
        QVERIFY(rendues >= 1);
    QCOMPARE(octets[0], (protection & PROT_WRITE) ? 'X' : contenu[0]);
    QCOMPARE(QByteArray(octets + 1, Octets - 1), contenu.mid(1));
    munmap(carte, Octets);
}

QTEST_GUILESS_MAIN(TestMemoireLibre)
#include "test_memoire_libre.moc"
