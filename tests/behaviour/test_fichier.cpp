// SPDX-License-Identifier: MIT
#include "Fixture.h"

#include "../CaptureErreurs.h"

#include "settings/CodecConfig.h"
#include "settings/FichierConfig.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

// Exercises the reading and saving of config.cfg against real files, folders, links and devices,
// and checks the result returned, the bytes and inodes left on disk and the errors reported. A
// typical test puts a starting state in the working folder, makes the system refuse or divert the
// save, calls FichierConfig, then compares. The helper classes change the process or the folder in
// their constructors and undo it in their destructors, so scopes and declaration order matter.
// FichierConfig keeps state between calls (the outcome of the last save, an observer, deferred
// syncs), so tests begin after a good save and clear what they install. Cases that need root skip
// themselves without it.
Q_DECLARE_METATYPE(ConfigHorloge)
Q_DECLARE_METATYPE(FichierConfig::Lecture)

namespace {
// 33 bytes with its CR LF. It serves both as input and as the exact output expected from saving
// typique(), so a change here must still be what the codec writes for the record it decodes to.
const QByteArray LigneTypique = "1,48,1200,600,0,\"07\",\"30\",1,1,0\r\n";

// Decodes LigneTypique rather than filling the fields by hand, so the record and the line cannot
// drift apart.
ConfigHorloge typique()
{
    ConfigHorloge r;
    CodecConfig::lire(LigneTypique, r);
    return r;
}

// A record whose font size and first alarm (20, 11:22) differ from those of typique() (48, 07:30).
// A read that should leave the record alone, or stop halfway, shows in the comparison.
ConfigHorloge avant()
{
    ConfigHorloge r;
    r.TaillePolice = 20;
    r.HeureAlarme1 = QStringLiteral("11");
    r.MinuteAlarme1 = QStringLiteral("22");
    return r;
}

/// Files other than config.cfg in the working folder: a save must leave none behind.
QStringList autresFichiers()
{
    // Hidden entries are listed too, so a temporary file with a leading dot would not escape the
    // check.
    QStringList noms = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    noms.removeAll(QStringLiteral("config.cfg"));
    return noms;
}

/// Caps the size of any file this process writes, as a full disk would; root meets this limit
/// too, where it passes every permission check.
class DisquePlein
{
public:
    // SIGXFSZ ends the process by default, so it has to be ignored before the limit is lowered; a
    // write past the limit then fails with EFBIG. Lowering the soft limit alone lets a process
    // without privileges raise it again afterwards.
    explicit DisquePlein(rlim_t octets)
    {
        getrlimit(RLIMIT_FSIZE, &ancienne_);
        ancienSignal_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
        rlimit limite = ancienne_;
        limite.rlim_cur = octets;
        ok_ = setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    // The limit goes back up before the old signal handler returns, so no write can meet the low
    // limit with the deadly default in force.
    ~DisquePlein()
    {
        setrlimit(RLIMIT_FSIZE, &ancienne_);
        std::signal(SIGXFSZ, ancienSignal_);
    }
    // Tests check this before they save: without the limit in force the save would succeed and the
    // test would blame the wrong code.
    bool ok() const { return ok_; }

private:
    rlimit ancienne_{};
    void (*ancienSignal_)(int) = nullptr;
    bool ok_ = false;
};

/// What a path is, without following it: its type, inode, device number and link text. A save
/// that writes into it or replaces it changes this.
QString identite(const QString &chemin)
{
    // lstat describes a link itself, where stat would describe its target. A path that cannot be
    // examined, the empty one included, gives "absent", so a missing target compares equal before
    // and after. Size and contents are not in the string, so a test that needs the bytes unchanged
    // reads them as well.
    struct stat e = {};
    if (::lstat(QFile::encodeName(chemin).constData(), &e) != 0)
        return QStringLiteral("absent");
    return QStringLiteral("%1 %2 %3 %4")
        .arg(e.st_mode & S_IFMT)
        .arg(e.st_ino)
        .arg(e.st_rdev)
        .arg(QFile::symLinkTarget(chemin));
}

// Follows links, and returns 0 when the path cannot be examined. An unchanged number across a save
// means the same file was written in place; a changed one means another file took the name.
ino_t inode(const char *chemin)
{
    struct stat e = {};
    return ::stat(chemin, &e) == 0 ? e.st_ino : 0;
}

// The mask 07777 keeps the set-user-ID, set-group-ID and sticky bits beside the nine permission
// bits and drops the file type. A missing file gives 0.
mode_t permissions(const char *chemin)
{
    struct stat e = {};
    return ::stat(chemin, &e) == 0 ? (e.st_mode & 07777) : 0;
}

/// How the working folder refuses the temporary file while the settings file itself stays
/// writable: by its permission bits (EACCES), or as an immutable folder (EPERM).
enum class Refus { Acces, Immuable };

// Makes the working folder refuse new entries for as long as the object lives. Declare it after
// the Bac, so that it is destroyed first and the folder accepts changes again before the Bac goes.
class DossierQuiRefuse
{
public:
    explicit DossierQuiRefuse(Refus refus) : refus_(refus)
    {
        if (refus_ == Refus::Immuable) {
            // The flags ioctls need an open descriptor, and a folder can be opened for reading
            // only.
            const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
            int attributs = 0;
            // ok_ stays false when the file system has no such flags or the user may not set them.
            // The current flags are read first so that setting the new one keeps the others.
            ok_ = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &attributs) == 0;
            attributs |= FS_IMMUTABLE_FL;
            ok_ = ok_ && ::ioctl(fd, FS_IOC_SETFLAGS, &attributs) == 0;
            if (fd >= 0)
                ::close(fd);
            return;
        }
        // Root passes permission checks: it saves as an ordinary user does then.
        ::chmod("config.cfg", 0666);
        // 0555 removes the write bit, so no entry can be created, renamed or removed, but keeps
        // read and search, so config.cfg can still be opened by name. The chmod of config.cfg
        // before it may fail without harm, as when a test has just removed the file.
        ok_ = ::chmod(".", 0555) == 0;
    }
    // While the immutable flag stands, even root cannot remove entries from the folder, so
    // clearing it here is what makes a later clean-up possible. The flags are read again and just
    // this one is taken out.
    ~DossierQuiRefuse()
    {
        if (refus_ == Refus::Immuable) {
            const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
            int attributs = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &attributs) == 0) {
                attributs &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &attributs);
            }
            if (fd >= 0)
                ::close(fd);
        } else {
            ::chmod(".", 0700);
        }
    }
    bool ok() const { return ok_; }

    // Saves under the conditions the object sets up. Tests that use Refus::Acces must save through
    // this method, since a direct call made as root would ignore the folder's mode.
    bool sauver(const ConfigHorloge &rec)
    {
        // An immutable folder stops root as well, so the change of user is needed for the
        // permission case alone.
        const bool commeUtilisateur = refus_ == Refus::Acces && ::geteuid() == 0;
        // Only the effective user changes; the real one remains root, which is what allows
        // seteuid(0) afterwards. A failed switch gives false, the same result as a failed save.
        if (commeUtilisateur && ::seteuid(65534) != 0)
            return false;
        const bool sauve = FichierConfig::Sauve(rec, 1);
        if (commeUtilisateur)
            (void)::seteuid(0);
        return sauve;
    }

private:
    Refus refus_;
    bool ok_ = false;
};
} // namespace

// The macro specialises a Qt template, so it has to stand at global scope and after the type it
// names.
Q_DECLARE_METATYPE(Refus)

class TestFichier : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts after a successful save, as a program does that saves at all.
    void init()
    {
        // The outcome of the last save lives for the whole process and decides whether the next
        // failure is reported. Without this good save, a test that expects one error line could
        // find none because the test before it ended on a failure.
        Bac bac;
        QVERIFY(FichierConfig::Sauve(typique(), 1));
    }
    // Qt Test runs the private slots as tests and finds the rows of a test by its name plus _data.
    // Renaming one slot of a pair without the other leaves the test without its rows.
    void lecture_data();
    void lecture();
    void sauveRemplaceLeFichier_data();
    void sauveRemplaceLeFichier();
    void memeRecordEcritSurLuiMeme_data();
    void memeRecordEcritSurLuiMeme();
    void disquePleinGardeLAncienRecord_data();
    void disquePleinGardeLAncienRecord();
    void sauveSurUnDossier();
    void pasUnFichierOrdinaire_data();
    void pasUnFichierOrdinaire();
    void lienVersUnFichier_data();
    void lienVersUnFichier();
    void erreurDeLectureNEstPasUnFichierVide();
    void permissionsGardees_data();
    void permissionsGardees();
    void repliSurPlace_data();
    void repliSurPlace();
    void temporaireLaisseRetire_data();
    void temporaireLaisseRetire();
    void echecSignaleUneFoisParSerie_data();
    void echecSignaleUneFoisParSerie();
    void temporaireTenuParUnAutre_data();
    void temporaireTenuParUnAutre();
    void surPlaceSeulementLeFichierVu_data();
    void surPlaceSeulementLeFichierVu();
    void synchronisationDifferee_data();
    void synchronisationDifferee();
};

void TestFichier::lecture_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<FichierConfig::Lecture>("lecture");
    QTest::addColumn<ConfigHorloge>("attendu");

    using L = FichierConfig::Lecture;
    // The rows around the bound are built from the constant, so they follow it when it changes.
    const qsizetype borne = FichierConfig::TailleMaximale;
    // The contents are empty here and in the next row; present alone tells a missing file (Absent)
    // from an empty one (Complete).
    QTest::newRow("no file leaves the record") << false << QByteArray() << L::Absent << avant();
    QTest::newRow("empty file leaves the record") << true << QByteArray() << L::Complete << avant();
    QTest::newRow("typical record") << true << LigneTypique << L::Complete << typique();
    QTest::newRow("UTF-8 byte-order mark before the record")
        << true << "\xEF\xBB\xBF" + LigneTypique << L::Complete << typique();
    // The padding is the bound less the 33 bytes of the line, so the file is exactly as large as
    // the bound and still counts as complete.
    QTest::newRow("record padded to the bound")
        << true << LigneTypique + QByteArray(borne - LigneTypique.size(), '\n') << L::Complete
        << typique();
    // One more newline turns the result into Echec, yet the record is still filled: the line lies
    // within the bound, and what was decoded is kept.
    QTest::newRow("one byte beyond the bound fails")
        << true << LigneTypique + QByteArray(borne + 1 - LigneTypique.size(), '\n') << L::Echec
        << typique();
    // The newlines use up the whole bound, so the line starts just past it and no field of the
    // record may change.
    QTest::newRow("record beyond the bound is not read")
        << true << QByteArray(borne, '\n') + LigneTypique << L::Echec << avant();
    QTest::newRow("5 MB file fails")
        << true << LigneTypique + QByteArray(5 * 1024 * 1024, '\n') << L::Echec << typique();
    // Decoding stops at the field it cannot read and keeps those before it: 1 and 48 reach the
    // record, while the alarm stays at 11:22 as in avant(). A caller that gets Echec may therefore
    // hold a partly changed record.
    QTest::newRow("damaged record") << true << QByteArray("1,48,x") << L::Echec << [] {
        ConfigHorloge r = avant();
        r.CouleurChoisie = 1;
        r.TaillePolice = 48;
        return r;
    }();
}

void TestFichier::lecture()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, contenu);
    QFETCH(FichierConfig::Lecture, lecture);
    QFETCH(ConfigHorloge, attendu);

    Bac bac;
    if (present)
        Bac::ecrireConfig(contenu);
    ConfigHorloge rec = avant();
    QCOMPARE(FichierConfig::lire(rec), lecture);
    QVERIFY(rec == attendu);
}

void TestFichier::sauveRemplaceLeFichier_data()
{
    // An empty value means that no file is written before the save.
    QTest::addColumn<QByteArray>("ancien");
    QTest::newRow("no file yet") << QByteArray();
    QTest::newRow("older record") << QByteArray("0,0,,0,0,\"00\",\"00\",0,0,0\r\n");
    // 4096 bytes against the 33 of the new record: if the save did not drop the old tail, the
    // comparison of the whole file would fail.
    QTest::newRow("longer damaged file") << QByteArray(4096, 'x');
}

void TestFichier::sauveRemplaceLeFichier()
{
    QFETCH(QByteArray, ancien);
    Bac bac;
    if (!ancien.isEmpty())
        Bac::ecrireConfig(ancien);

    QVERIFY(FichierConfig::Sauve(typique(), 1));

    QCOMPARE(Bac::lireConfig(), LigneTypique);
    QCOMPARE(autresFichiers(), QStringList());
}

void TestFichier::memeRecordEcritSurLuiMeme_data()
{
    QTest::addColumn<QByteArray>("ancien");
    QTest::addColumn<bool>("secondLien");
    QTest::addColumn<bool>("memeFichier");
    QTest::newRow("the record it holds: written over itself") << LigneTypique << false << true;
    QTest::newRow("another record: a new file")
        << QByteArray("0,0,,0,0,\"00\",\"00\",0,0,0\r\n") << false << false;
    // Two bytes longer than the line. It is the bytes of the file that have to match for an
    // overwrite, not just a record that decodes the same.
    QTest::newRow("the record and more: a new file")
        << QByteArray(LigneTypique + "\r\n") << false << false;
    // Writing over a file with two names would change what the other name shows, so even identical
    // contents go to a new file here.
    QTest::newRow("the record it holds, with a second hard link: a new file")
        << LigneTypique << true << false;
}

void TestFichier::memeRecordEcritSurLuiMeme()
{
    // Saving the record the file holds writes it all the same (its time moves, a watcher sees a
    // write), over itself; any other save replaces the file with a new one.
    QFETCH(QByteArray, ancien);
    QFETCH(bool, secondLien);
    QFETCH(bool, memeFichier);
    Bac bac;
    Bac::ecrireConfig(ancien);
    if (secondLien)
        QCOMPARE(::link("config.cfg", "autre"), 0);
    // The two entries are the access time and the modification time, both set to a moment in 2001.
    // A save that skipped the write would leave the second one as it is, which the test checks
    // further down.
    const timespec autrefois[2] = {{1000000000, 0}, {1000000000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, "config.cfg", autrefois, 0), 0);
    const ino_t avant = inode("config.cfg");
    int sauvegardes = 0;
    FichierConfig::observerSauvegardes([&sauvegardes] { ++sauvegardes; });
    // The observer holds a reference to a local variable and outlives the test inside
    // FichierConfig. A failed check returns from the function at once, so a plain call at the end
    // would be skipped; the guard runs on that way out too.
    const auto fin = qScopeGuard([] { FichierConfig::observerSauvegardes({}); });

    QVERIFY(FichierConfig::Sauve(typique(), 1));

    QCOMPARE(sauvegardes, 1);
    QCOMPARE(Bac::lireConfig(), LigneTypique);
    QCOMPARE(inode("config.cfg") == avant, memeFichier);
    struct stat etat = {};
    QCOMPARE(::stat("config.cfg", &etat), 0);
    QVERIFY(etat.st_mtim.tv_sec > autrefois[1].tv_sec);
    QCOMPARE(autresFichiers(), secondLien ? QStringList{QStringLiteral("autre")} : QStringList());
    // The old file must survive under its other name, which shows that config.cfg was replaced and
    // the shared file left alone.
    if (secondLien)
        QCOMPARE(inode("autre"), avant);
}

void TestFichier::disquePleinGardeLAncienRecord_data()
{
    QTest::addColumn<bool>("surPlace");
    QTest::newRow("through the temporary file") << false;
    QTest::newRow("rewritten in place") << true;
}

void TestFichier::disquePleinGardeLAncienRecord()
{
    QFETCH(bool, surPlace);
    Bac bac;
    const QByteArray ancien = "0,0,,0,0,\"00\",\"00\",0,0,0\r\n";
    Bac::ecrireConfig(ancien);
    ConfigHorloge rec = typique();
    rec.HeureAlarme1 = QString(40, u'7'); // longer than the old record
    // Starts as true so that the check below fails if the save does not run.
    bool ok = true;
    {
        // Declared before the size limit, so it is destroyed after it. Both are gone at the end of
        // the block, and the checks run with a normal folder and a normal limit.
        std::optional<DossierQuiRefuse> dossier; // refusing the temporary file: in place
        if (surPlace) {
            dossier.emplace(Refus::Acces);
            QVERIFY(dossier->ok());
        }
        // The limit is the 26 bytes of the old record. The new one holds 40 characters in a single
        // field and cannot fit, while writing the old record back after a failed overwrite still
        // can.
        DisquePlein plein(quint64(ancien.size()));
        QVERIFY(plein.ok());
        CaptureErreurs erreurs;
        // In place, the save goes through the helper so that root meets the folder's refusal;
        // otherwise it would take the temporary file and the row would test the same path as the
        // other.
        ok = surPlace ? dossier->sauver(rec) : FichierConfig::Sauve(rec, 1);
    }
    QVERIFY(!ok);
    QCOMPARE(Bac::lireConfig(), ancien);
    QCOMPARE(autresFichiers(), QStringList());
}

void TestFichier::sauveSurUnDossier()
{
    Bac bac;
    QVERIFY(QDir().mkdir(QStringLiteral("config.cfg")));
    // A folder cannot be replaced by a file, so the save must fail, leave the folder there and
    // leave no temporary file next to it.
    QVERIFY(!FichierConfig::Sauve(typique(), 1));
    QVERIFY(QFileInfo(QStringLiteral("config.cfg")).isDir());
    QCOMPARE(autresFichiers(), QStringList());

    ConfigHorloge rec = avant();
    // A folder by this name counts as no settings file, not as a read error.
    QCOMPARE(FichierConfig::lire(rec), FichierConfig::Lecture::Absent);
    QVERIFY(rec == avant());
}

// The kinds of entry that can stand at config.cfg without being a settings file to use. They
// travel through the test data as int and are cast back in the switch.
enum class Sorte {
    Fifo,
    Socket,
    Dossier,
    LienPendant,
    LienVersNull,
    LienVersDossier,
    LienVersFifo,
    Peripherique,
    LienEtranger
};

void TestFichier::pasUnFichierOrdinaire_data()
{
    QTest::addColumn<int>("sorte");
    QTest::newRow("FIFO") << int(Sorte::Fifo);
    QTest::newRow("socket") << int(Sorte::Socket);
    QTest::newRow("folder") << int(Sorte::Dossier);
    QTest::newRow("dangling link") << int(Sorte::LienPendant);
    QTest::newRow("link to /dev/null") << int(Sorte::LienVersNull);
    QTest::newRow("link to a folder") << int(Sorte::LienVersDossier);
    QTest::newRow("link to a FIFO") << int(Sorte::LienVersFifo);
    QTest::newRow("device node") << int(Sorte::Peripherique);
    QTest::newRow("someone else's link in a shared folder") << int(Sorte::LienEtranger);
}

void TestFichier::pasUnFichierOrdinaire()
{
    QFETCH(int, sorte);
    Bac bac;
    // Stays -1 in the rows without a socket, so the close at the end is skipped for them.
    int prise = -1;
    switch (Sorte(sorte)) {
    case Sorte::Fifo:
        QCOMPARE(::mkfifo("config.cfg", 0644), 0);
        break;
    case Sorte::Socket: {
        prise = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adresse = {};
        adresse.sun_family = AF_UNIX;
        // The relative name keeps the address short: sun_path holds about a hundred bytes, which a
        // full path to the folder could exceed. bind creates the entry in the current folder.
        std::strcpy(adresse.sun_path, "config.cfg");
        QCOMPARE(::bind(prise, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse), 0);
        QCOMPARE(::listen(prise, 1), 0);
        break;
    }
    case Sorte::Dossier:
        QVERIFY(QDir().mkdir(QStringLiteral("config.cfg")));
        break;
    case Sorte::LienPendant:
        // The folder the link names does not exist either, so a save that followed the link or
        // created its target would show in the list of other files.
        QCOMPARE(::symlink("ailleurs/config.cfg", "config.cfg"), 0);
        break;
    case Sorte::LienVersNull:
        QCOMPARE(::symlink("/dev/null", "config.cfg"), 0);
        break;
    case Sorte::LienVersDossier:
        QVERIFY(QDir().mkdir(QStringLiteral("reglages")));
        QCOMPARE(::symlink("reglages", "config.cfg"), 0);
        break;
    case Sorte::LienVersFifo:
        QCOMPARE(::mkfifo("tube", 0644), 0);
        QCOMPARE(::symlink("tube", "config.cfg"), 0);
        break;
    case Sorte::Peripherique:
        // Created as a real device node, not a link, so this row checks the type of the entry
        // itself.
        if (::mknod("config.cfg", S_IFCHR | 0666, makedev(1, 3)) != 0) // /dev/null's numbers
            QSKIP("device nodes need root");
        break;
    case Sorte::LienEtranger:
        // A file of ours the link names, in a folder of a third user's, writable by all.
        Bac::ecrireConfig(LigneTypique);
        QVERIFY(QFile::rename(QStringLiteral("config.cfg"), QStringLiteral("victime")));
        QCOMPARE(::symlink("victime", "config.cfg"), 0);
        // lchown changes the link and not the file it names. The link belongs to 65534, the folder
        // to 65533 and the process to root: with three different owners in a sticky folder
        // writable by all, Linux's own protection of links can refuse to follow it.
        if (::lchown("config.cfg", 65534, 65534) != 0 || ::chown(".", 65533, 65533) != 0)
            QSKIP("links of another user need root");
        QCOMPARE(::chmod(".", 01777), 0);
        break;
    }
    // Taken after the set-up, since some rows add entries of their own such as tube, reglages or
    // victime.
    const QStringList avantSauve = autresFichiers();
    const QString entree = identite(QStringLiteral("config.cfg"));
    // For a dangling link the canonical path is empty and identite() gives "absent", which must
    // still hold after the saves.
    const QString cible = identite(QFileInfo(QStringLiteral("config.cfg")).canonicalFilePath());

    // A reader that blocked would hang here for ever: the alarm ends the test instead.
    ::alarm(20);
    ConfigHorloge rec = avant();
    QCOMPARE(FichierConfig::lire(rec), FichierConfig::Lecture::Absent);
    QVERIFY(rec == avant());
    {
        CaptureErreurs erreurs;
        QVERIFY(!FichierConfig::Sauve(typique(), 1));
        // The second failure belongs to the same run as the first, so the two saves together may
        // write one line.
        QVERIFY(!FichierConfig::Sauve(typique(), 1));
        QCOMPARE(erreurs.lignes().size(), 1);
    }
    ::alarm(0);

    QCOMPARE(identite(QStringLiteral("config.cfg")), entree);
    QCOMPARE(identite(QFileInfo(QStringLiteral("config.cfg")).canonicalFilePath()), cible);
    // The inode would not tell whether the file was written through the link, so the contents are
    // compared too.
    if (Sorte(sorte) == Sorte::LienEtranger) {
        QFile victime(QStringLiteral("victime"));
        QVERIFY(victime.open(QIODevice::ReadOnly));
        QCOMPARE(victime.readAll(), LigneTypique);
    }
    QCOMPARE(autresFichiers(), avantSauve);
    // Exists in the row with a link to a folder. A save that treated the target as a place to
    // write would leave a file inside it.
    if (QFileInfo(QStringLiteral("reglages")).isDir())
        QCOMPARE(QDir(QStringLiteral("reglages"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    if (prise >= 0)
        ::close(prise);
}

void TestFichier::lienVersUnFichier_data()
{
    QTest::addColumn<QByteArray>("lien");
    QTest::newRow("relative link") << QByteArray("reglages/horloge.cfg");
    // The working folder is not known when the rows are built, so ABSOLU stands for it and the
    // test puts the real path in its place.
    QTest::newRow("absolute link") << QByteArray("ABSOLU/reglages/horloge.cfg");
    QTest::newRow("link to a link") << QByteArray("relais");
}

void TestFichier::lienVersUnFichier()
{
    QFETCH(QByteArray, lien);
    Bac bac;
    QVERIFY(QDir().mkdir(QStringLiteral("reglages")));
    const QByteArray ancien = "0,0,,0,0,\"00\",\"00\",0,0,0\r\n";
    {
        QFile f(QStringLiteral("reglages/horloge.cfg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(LigneTypique);
    }
    QCOMPARE(::chmod("reglages/horloge.cfg", 0640), 0);
    lien.replace("ABSOLU", QFile::encodeName(QDir::currentPath()));
    // Makes a chain of two links: config.cfg leads to relais, which leads to reglages/horloge.cfg.
    if (lien == "relais")
        QCOMPARE(::symlink("reglages/horloge.cfg", "relais"), 0);
    QCOMPARE(::symlink(lien.constData(), "config.cfg"), 0);

    ConfigHorloge rec = avant();
    QCOMPARE(FichierConfig::lire(rec), FichierConfig::Lecture::Complete);
    QVERIFY(rec == typique());

    ConfigHorloge autre;
    // The file starts with the typical line and the older-looking line is the one saved, so the
    // check below cannot pass on contents that were there before.
    QVERIFY(CodecConfig::lire(ancien, autre));
    // The second argument goes with the first field of the line expected: 0 here, 1 where
    // typique() is saved.
    QVERIFY(FichierConfig::Sauve(autre, 0));
    // symLinkTarget resolves one step only. In the chained row it must still give relais, so the
    // save may not replace or shorten any link on the way.
    QCOMPARE(QFile::symLinkTarget(QStringLiteral("config.cfg")),
             QFileInfo(QFile::decodeName(lien)).absoluteFilePath());
    QFile cible(QStringLiteral("reglages/horloge.cfg"));
    QVERIFY(cible.open(QIODevice::ReadOnly));
    QCOMPARE(cible.readAll(), ancien);
    QCOMPARE(permissions("reglages/horloge.cfg"), mode_t(0640));
    // The target's folder must hold nothing but the target. The folder of the link is checked
    // separately below, as a temporary file could be left in either.
    QCOMPARE(QDir(QStringLiteral("reglages"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("horloge.cfg")});
    QStringList liens = autresFichiers();
    liens.removeAll(QStringLiteral("reglages"));
    liens.removeAll(QStringLiteral("relais"));
    QCOMPARE(liens, QStringList());
}

void TestFichier::erreurDeLectureNEstPasUnFichierVide()
{
    // Reading the process's own memory from offset 0 fails with EIO, as a failing disk would;
    // the file is a regular one of size 0, like an empty settings file.
    Bac bac;
    QCOMPARE(::symlink("/proc/self/mem", "config.cfg"), 0);
    ConfigHorloge rec = avant();
    // Echec and not Complete: a caller that took this for an empty file could save defaults over
    // settings it had merely failed to read.
    QCOMPARE(FichierConfig::lire(rec), FichierConfig::Lecture::Echec);
    QVERIFY(rec == avant());
}

void TestFichier::permissionsGardees_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("parSonProprietaire");
    QTest::addColumn<bool>("sauve");
    QTest::newRow("read-only for all, saved by root") << 0444 << false << true;
    // The user owns the folder, so replacing the file would be possible in spite of its 0444 mode.
    // The save must respect the mode of the file and fail all the same.
    QTest::newRow("read-only for all, left by its owner") << 0444 << true << false;
    QTest::newRow("private") << 0600 << true << true;
    QTest::newRow("group-writable") << 0664 << true << true;
    QTest::newRow("writable by all") << 0666 << true << true;
}

void TestFichier::permissionsGardees()
{
    QFETCH(int, mode);
    QFETCH(bool, parSonProprietaire);
    QFETCH(bool, sauve);
    Bac bac;
    const QByteArray ancien = "0,0,,0,0,\"00\",\"00\",0,0,0\r\n";
    Bac::ecrireConfig(ancien);
    QCOMPARE(::chmod("config.cfg", mode_t(mode)), 0);
    const bool root = ::geteuid() == 0;
    if (!parSonProprietaire && !root)
        QSKIP("only root may write a file that is read-only for all");
    // Run as root, the save is made as an ordinary user who owns the folder and the file.
    const bool commeUtilisateur = parSonProprietaire && root;
    if (commeUtilisateur) {
        // Both changes of owner need root, so they come before the switch of user. Owning the
        // folder lets that user create the temporary file in it.
        QCOMPARE(::chown("config.cfg", 65534, 65534), 0);
        QCOMPARE(::chown(".", 65534, 65534), 0);
        QCOMPARE(::seteuid(65534), 0);
    }
    // With this mask a new file asked for with 0664 or 0666 ends up as 0644, so these modes
    // survive only if the save sets them explicitly.
    const mode_t masque = ::umask(022); // masks the last two rows' bits from a new file
    bool ok = false;
    QStringList erreurs;
    {
        CaptureErreurs capture;
        ok = FichierConfig::Sauve(typique(), 1);
        // Copied out while the capture is alive, because the checks come after the user and the
        // mask are restored; a check that returned earlier would leave them changed for the tests
        // that follow.
        erreurs = capture.lignes();
    }
    ::umask(masque);
    if (commeUtilisateur)
        QCOMPARE(::seteuid(0), 0);

    QCOMPARE(ok, sauve);
    QCOMPARE(Bac::lireConfig(), sauve ? LigneTypique : ancien);
    QCOMPARE(permissions("config.cfg"), mode_t(mode));
    QCOMPARE(autresFichiers(), QStringList());
    if (!sauve) {
        QCOMPARE(erreurs.size(), 1);
        // EACCES is the reason expected at the end of the message, so the cause of the refusal has
        // to reach the user unchanged.
        QVERIFY2(erreurs.at(0).endsWith(QString::fromLocal8Bit(std::strerror(EACCES))),
                 qPrintable(erreurs.at(0)));
    }
}

void TestFichier::repliSurPlace_data()
{
    QTest::addColumn<Refus>("refus");
    QTest::addColumn<QByteArray>("ancien");
    // 22 bytes, shorter than the 33 to be written: the file has to grow.
    const QByteArray court = "0,0,,0,0,\"\",\"\",0,0,0\r\n";
    // 43 bytes, so an overwrite in place has to cut the last 10; otherwise old bytes would follow
    // the new record.
    const QByteArray long_ = "3,100,-12000.5,-600,0,\"07\",\"30\",1,1,0\r\n\r\n\r\n";
    QTest::newRow("folder not writable, shorter old file") << Refus::Acces << court;
    QTest::newRow("folder not writable, longer old file") << Refus::Acces << long_;
    QTest::newRow("immutable folder, shorter old file") << Refus::Immuable << court;
    QTest::newRow("immutable folder, longer old file") << Refus::Immuable << long_;
    // Three times what the reader accepts, and not a record at all. Saving must not depend on
    // being able to read the old contents in full.
    QTest::newRow("folder not writable, damaged file beyond the reader's bound")
        << Refus::Acces << QByteArray(FichierConfig::TailleMaximale * 3, 'x');
}

void TestFichier::repliSurPlace()
{
    QFETCH(Refus, refus);
    QFETCH(QByteArray, ancien);
    Bac bac;
    Bac::ecrireConfig(ancien);
    const ino_t avantSauve = inode("config.cfg");
    DossierQuiRefuse dossier(refus);
    if (!dossier.ok())
        QSKIP("this file system or user cannot make an immutable folder");
    QVERIFY(dossier.sauver(typique()));
    QCOMPARE(Bac::lireConfig(), LigneTypique);
    // The same inode shows that the save went into the existing file and did not find another way
    // to replace it.
    QCOMPARE(inode("config.cfg"), avantSauve);
    QCOMPARE(autresFichiers(), QStringList());
    QVERIFY(!FichierConfig::derniereSauveEchouee());
}

void TestFichier::temporaireLaisseRetire_data()
{
    QTest::addColumn<bool>("parLaLecture");
    QTest::newRow("by the next read") << true;
    QTest::newRow("by the next save") << false;
}

void TestFichier::temporaireLaisseRetire()
{
    QFETCH(bool, parLaLecture);
    Bac bac;
    Bac::ecrireConfig(LigneTypique);
    // Listed in name order, the order in which QDir returns the entries, because the lists are
    // compared element by element.
    const QStringList autres{QStringLiteral("config.cfg.Ab12Cd"),
                             QStringLiteral("config.cfg.backup")};
    for (const QString &nom : autres + QStringList{QStringLiteral("config.cfg.horloge-orvo.tmp")}) {
        QFile f(nom);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The beginning of a record, like what a save cut short would leave behind.
        f.write("1,4");
    }
    ConfigHorloge rec;
    if (parLaLecture)
        QCOMPARE(FichierConfig::lire(rec), FichierConfig::Lecture::Complete);
    else
        QVERIFY(FichierConfig::Sauve(typique(), 1));
    // The user's own files by similar names stay.
    QCOMPARE(autresFichiers(), autres);
    QCOMPARE(Bac::lireConfig(), LigneTypique);
}

// The ways to make saves fail in seriesDEchecs; each has its own reason text in the rows below.
enum class Panne { DossierRefuse, DossierAuNomDuFichier, DisquePlein, DossierSupprime };

void TestFichier::echecSignaleUneFoisParSerie_data()
{
    QTest::addColumn<int>("panne");
    QTest::addColumn<QString>("raison");
    QTest::newRow("folder refuses the file")
        << int(Panne::DossierRefuse) << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("a folder named config.cfg")
        << int(Panne::DossierAuNomDuFichier) << QStringLiteral("ce n'est pas un fichier ordinaire");
    QTest::newRow("full disk") << int(Panne::DisquePlein)
                               << QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("working folder removed")
        << int(Panne::DossierSupprime) << QString::fromLocal8Bit(std::strerror(ENOENT));
}

void TestFichier::echecSignaleUneFoisParSerie()
{
    QFETCH(int, panne);
    QFETCH(QString, raison);
    Bac bac;
    // Connected after the good save of init(), so the changes it counts are those made by this
    // test.
    QSignalSpy suivi(&FichierConfig::Suivi::instance(), &FichierConfig::Suivi::echecChange);
    CaptureErreurs erreurs;
    const QString dossierDuBac = QDir::currentPath();
    // The message names the file where the clock looked for it, in a removed folder too.
    const QString chemin =
        dossierDuBac +
        (Panne(panne) == Panne::DossierSupprime ? QStringLiteral("/parti") : QString()) +
        QStringLiteral("/config.cfg");
    // Sets up the failure, tries three saves and gives true if all of them failed and the state
    // says so. The helpers live inside the lambda, so the limit or the folder's mode is back to
    // normal when it returns.
    const auto seriesDEchecs = [&] {
        std::unique_ptr<DossierQuiRefuse> dossier;
        std::unique_ptr<DisquePlein> plein;
        switch (Panne(panne)) {
        case Panne::DossierRefuse:
            ::unlink("config.cfg");
            // The file was removed first because an existing one could still be rewritten in
            // place, and the save would succeed.
            dossier = std::make_unique<DossierQuiRefuse>(Refus::Acces);
            break;
        case Panne::DossierAuNomDuFichier:
            ::unlink("config.cfg");
            QDir().mkdir(QStringLiteral("config.cfg"));
            break;
        case Panne::DisquePlein:
            ::unlink("config.cfg");
            plein = std::make_unique<DisquePlein>(0);
            break;
        case Panne::DossierSupprime:
            // The clock's folder removed under it, as a user who cleans up would.
            QDir().mkdir(QStringLiteral("parti"));
            // Linux lets a folder be removed while it is the current one. The process then stands
            // in a folder without a name, where creating a file fails with ENOENT.
            QDir::setCurrent(QStringLiteral("parti"));
            QDir(QStringLiteral("..")).rmdir(QStringLiteral("parti"));
            break;
        }
        bool echoue = true;
        for (int i = 0; i < 3 && echoue; ++i)
            echoue = !(dossier ? dossier->sauver(typique()) : FichierConfig::Sauve(typique(), 1));
        // Goes back by the absolute path noted at the start, since a relative one leads nowhere
        // from a removed folder.
        QDir::setCurrent(dossierDuBac);
        return echoue && FichierConfig::derniereSauveEchouee();
    };

    QVERIFY(FichierConfig::Sauve(typique(), 1));
    QVERIFY(!FichierConfig::derniereSauveEchouee());
    QVERIFY(seriesDEchecs());
    // Removes the folder in the row that made one, so that the next save can succeed. In the other
    // rows the call has nothing to remove and its result is ignored.
    QDir().rmdir(QStringLiteral("config.cfg"));
    QCOMPARE(
        erreurs.lignes(),
        QStringList{
            QStringLiteral("horloge-orvo: impossible d'enregistrer %1 : %2").arg(chemin, raison)});
    // Three failures give one line and one signal: the signal marks the change from success to
    // failure, not the failures themselves.
    QCOMPARE(suivi.size(), 1);
    QCOMPARE(suivi.at(0).at(0).toBool(), true);

    QVERIFY(FichierConfig::Sauve(typique(), 1));
    QVERIFY(!FichierConfig::derniereSauveEchouee());
    // The first good save after the run sends a second signal, with false, and writes no line.
    QCOMPARE(suivi.size(), 2);
    QCOMPARE(suivi.at(1).at(0).toBool(), false);
    QCOMPARE(erreurs.lignes().size(), 1);

    // A new run of failures is reported again.
    QVERIFY(seriesDEchecs());
    QDir().rmdir(QStringLiteral("config.cfg"));
    QCOMPARE(erreurs.lignes().size(), 2);
    // Failure, success and failure again: three changes in all.
    QCOMPARE(suivi.size(), 3);
    QVERIFY(FichierConfig::Sauve(typique(), 1));
    QCOMPARE(Bac::lireConfig(), LigneTypique);
}

/// What holds the temporary name before a save, put there by someone else.
enum class Tenu { Fifo, LienVersVictime, LienPendant, FichierDUnAutre };

void TestFichier::temporaireTenuParUnAutre_data()
{
    QTest::addColumn<int>("tenu");
    QTest::addColumn<bool>("fichierExiste");
    QTest::newRow("FIFO, first save") << int(Tenu::Fifo) << false;
    QTest::newRow("link to a victim, first save") << int(Tenu::LienVersVictime) << false;
    QTest::newRow("dangling link, first save") << int(Tenu::LienPendant) << false;
    QTest::newRow("another user's file, first save") << int(Tenu::FichierDUnAutre) << false;
    QTest::newRow("FIFO, file already there") << int(Tenu::Fifo) << true;
    QTest::newRow("link to a victim, file already there") << int(Tenu::LienVersVictime) << true;
    QTest::newRow("another user's file, file already there") << int(Tenu::FichierDUnAutre) << true;
}

void TestFichier::temporaireTenuParUnAutre()
{
    // Covers both a first save and one over an older record, since the name of the temporary file
    // is taken in either case and the save must still succeed without it.
    QFETCH(int, tenu);
    QFETCH(bool, fichierExiste);
    Bac bac;
    const char *temporaire = "config.cfg.horloge-orvo.tmp";
    const QByteArray secret = "le record d'un autre\\n";
    {
        QFile victime(QStringLiteral("victime"));
        QVERIFY(victime.open(QIODevice::WriteOnly));
        victime.write(secret);
    }
    switch (Tenu(tenu)) {
    case Tenu::Fifo:
        QCOMPARE(::mkfifo(temporaire, 0666), 0);
        break;
    case Tenu::LienVersVictime:
        QCOMPARE(::symlink("victime", temporaire), 0);
        break;
    case Tenu::LienPendant:
        QCOMPARE(::symlink("ailleurs", temporaire), 0);
        break;
    case Tenu::FichierDUnAutre:
        QVERIFY(QFile::copy(QStringLiteral("victime"), QFile::decodeName(temporaire)));
        // Root passes the permission checks on this file, so its mode alone would not keep a save
        // from writing to it.
        if (::chown(temporaire, 65534, 65534) != 0)
            QSKIP("a file of another user needs root");
        break;
    }
    if (fichierExiste)
        Bac::ecrireConfig("0,0,,0,0,\"00\",\"00\",0,0,0\r\n");
    const QString entree = identite(QFile::decodeName(temporaire));
    const QString victime = identite(QStringLiteral("victime"));

    // A FIFO opened for writing would block here for ever: the alarm ends the test instead.
    ::alarm(20);
    QVERIFY(FichierConfig::Sauve(typique(), 1));
    // The first save may create config.cfg, while the second finds the same record already there.
    // Both have to work with the temporary name still taken.
    QVERIFY(FichierConfig::Sauve(typique(), 1));
    ConfigHorloge rec;
    // A read removes a temporary file left by an earlier save, so it is run here too: it must
    // leave this entry alone.
    QCOMPARE(FichierConfig::lire(rec), FichierConfig::Lecture::Complete);
    ::alarm(0);

    QVERIFY(rec == typique());
    QCOMPARE(Bac::lireConfig(), LigneTypique);
    QCOMPARE(identite(QFile::decodeName(temporaire)), entree);
    QCOMPARE(identite(QStringLiteral("victime")), victime);
    QFile f(QStringLiteral("victime"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // identite() does not cover contents, so the bytes show whether something was written through
    // the link.
    QCOMPARE(f.readAll(), secret);
    if (Tenu(tenu) == Tenu::FichierDUnAutre) {
        QFile t(QFile::decodeName(temporaire));
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), secret);
    }
    QVERIFY(!FichierConfig::derniereSauveEchouee());
}

void TestFichier::surPlaceSeulementLeFichierVu_data()
{
    QTest::addColumn<bool>("parLeLienDeLUtilisateur");
    QTest::addColumn<bool>("sauve");
    // Neither way is open: the temporary name is taken, and writing in place would change the file
    // under its other name too. The save must fail and say why.
    QTest::newRow("config.cfg with a second hard link is not written") << false << false;
    // Through the user's own link the target may be written even if it has a second name.
    QTest::newRow("the file the user's link leads to may have more") << true << true;
}

void TestFichier::surPlaceSeulementLeFichierVu()
{
    QFETCH(bool, parLeLienDeLUtilisateur);
    QFETCH(bool, sauve);
    Bac bac;
    const QByteArray ancien = "0,0,,0,0,\"00\",\"00\",0,0,0\r\n";
    // The temporary name held by a FIFO next to the file: the save can only go in place.
    const char *fichier = parLeLienDeLUtilisateur ? "reglages.cfg" : "config.cfg";
    {
        QFile f(QFile::decodeName(fichier));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ancien);
    }
    QCOMPARE(::link(fichier, "autre"), 0);
    if (parLeLienDeLUtilisateur)
        QCOMPARE(::symlink(fichier, "config.cfg"), 0);
    // The name is built from the target and not from the link, so in the second row the FIFO
    // stands at reglages.cfg plus the suffix, where the save would create its temporary file.
    QCOMPARE(::mkfifo((QByteArray(fichier) + FichierConfig::SuffixeTemporaire).constData(), 0666),
             0);

    ::alarm(20);
    bool ok = false;
    QStringList erreurs;
    {
        CaptureErreurs capture;
        ok = FichierConfig::Sauve(typique(), 1);
        erreurs = capture.lignes();
    }
    ::alarm(0);
    QCOMPARE(ok, sauve);
    QFile autre(QStringLiteral("autre"));
    QVERIFY(autre.open(QIODevice::ReadOnly));
    // Read through the second name. It shows the new record only if the shared file itself was
    // written; a replacement would have left the old bytes here.
    QCOMPARE(autre.readAll(), sauve ? LigneTypique : ancien);
    if (!sauve) {
        QCOMPARE(erreurs.size(), 1);
        QVERIFY2(erreurs.at(0).endsWith(QStringLiteral("le fichier a d'autres liens physiques")),
                 qPrintable(erreurs.at(0)));
    }
}

void TestFichier::synchronisationDifferee_data()
{
    QTest::addColumn<QByteArray>("avantLaSynchronisation"); // what replaces the file meanwhile
    // An empty value leaves the saved file in place.
    QTest::newRow("the file as saved") << QByteArray();
    QTest::newRow("a FIFO in its place") << QByteArray("fifo");
    QTest::newRow("a link to another file in its place") << QByteArray("lien");
}

void TestFichier::synchronisationDifferee()
{
    // Deferred syncs change nothing of what each save leaves in the file, and the sync at the
    // end touches only a regular file, never blocking.
    QFETCH(QByteArray, avantLaSynchronisation);
    Bac bac;
    QList<QByteArray> vus;
    // Reads the file back during the call, so each entry of vus is what another program would have
    // seen at that moment.
    FichierConfig::observerSauvegardes([&vus] { vus << Bac::lireConfig(); });
    // Declared after vus and bac, so it runs while both still exist. The observer goes first, then
    // any sync still pending is carried out, so that an early return does not leave the deferred
    // mode on for later tests.
    const auto fin = qScopeGuard([] {
        FichierConfig::observerSauvegardes({});
        FichierConfig::synchroniserDifferees();
    });
    const QByteArray autre = "0,0,,0,0,\"00\",\"00\",0,0,0\r\n";
    ConfigHorloge premier;
    QVERIFY(CodecConfig::lire(autre, premier));

    FichierConfig::differerSynchronisation();
    QVERIFY(FichierConfig::Sauve(premier, 0));
    QVERIFY(FichierConfig::Sauve(typique(), 1));
    // Both records appear, in order: deferring the sync may not merge the two saves or hold back
    // the first.
    QCOMPARE(vus, (QList<QByteArray>{autre, LigneTypique}));
    QCOMPARE(autresFichiers(), QStringList());

    if (avantLaSynchronisation == "fifo") {
        QVERIFY(QFile::remove(QStringLiteral("config.cfg")));
        QCOMPARE(::mkfifo("config.cfg", 0644), 0);
    } else if (avantLaSynchronisation == "lien") {
        QVERIFY(QFile::rename(QStringLiteral("config.cfg"), QStringLiteral("ailleurs")));
        QCOMPARE(::symlink("ailleurs", "config.cfg"), 0);
    }
    ::alarm(20);
    // Opening a FIFO with no partner can wait without end, hence the alarm around this call.
    FichierConfig::synchroniserDifferees();
    ::alarm(0);
    if (avantLaSynchronisation.isEmpty())
        QCOMPARE(Bac::lireConfig(), LigneTypique);
    // Saves after it are synced again, and still write the same.
    vus.clear();
    // The FIFO would make the next save fail and the link would send it to ailleurs, so the entry
    // is cleared first and the save starts from no file.
    if (!avantLaSynchronisation.isEmpty())
        QVERIFY(QFile::remove(QStringLiteral("config.cfg")));
    QVERIFY(FichierConfig::Sauve(typique(), 1));
    QCOMPARE(vus, QList<QByteArray>{LigneTypique});
}

// The tests need no window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestFichier)
#include "test_fichier.moc"
