// SPDX-License-Identifier: MIT
#include "app/InstanceUnique.h"

#include "../CaptureErreurs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
/// How XDG_RUNTIME_DIR is given, inside a sandbox holding the settings folder "reglages" (the
/// current directory) and a temporary folder of its own.
enum class Valeur {
    Utilisable,
    // Given as "../run", which leads from the settings folder to a good 0700 directory, so being
    // relative is its only fault.
    Relative,
    PointDuDossier,
    Absente,
    UnFichier,
    OuvertAuxAutres,
    DUnAutre
};
} // namespace

Q_DECLARE_METATYPE(Valeur)

class TestInstanceUnique : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each row and cleanup after it, so every row starts with a fresh
    // "reglages" as current directory and an empty "tmp".
    void init()
    {
        QVERIFY(bac_.isValid());
        ancien_ = QDir::currentPath();
        QVERIFY(QDir(bac_.path()).mkpath(QStringLiteral("reglages")));
        QVERIFY(QDir(bac_.path()).mkpath(QStringLiteral("tmp")));
        QVERIFY(QDir::setCurrent(bac_.path() + QStringLiteral("/reglages")));
        // The replacement folder is expected under the temporary directory, so this keeps it
        // inside the sandbox and out of the real one.
        qputenv("TMPDIR", QFile::encodeName(bac_.path() + QStringLiteral("/tmp")));
    }
    void cleanup()
    {
        // Goes back first, because the directory the test was standing in is about to be deleted.
        QDir::setCurrent(ancien_);
        qunsetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        // Folders made read-only by a test are removed all the same.
        ::chmod(QFile::encodeName(bac_.path() + QStringLiteral("/run")).constData(), 0700);
        // This removes the sandbox's root too. It is made again at the same path, since one
        // QTemporaryDir serves all the rows.
        QDir(bac_.path()).removeRecursively();
        QDir().mkpath(bac_.path());
    }

    void dossierExecution_data();
    void dossierExecution();
    void rienDansLeDossierDesReglages();

private:
    QTemporaryDir bac_;
    QString ancien_;
};

void TestInstanceUnique::dossierExecution_data()
{
    QTest::addColumn<Valeur>("valeur");
    QTest::addColumn<bool>("ignoree"); // else taken as it is
    QTest::newRow("directory of the user's own, 0700") << Valeur::Utilisable << false;
    QTest::newRow("relative path") << Valeur::Relative << true;
    QTest::newRow("\".\", the settings folder by a relative name")
        << Valeur::PointDuDossier << true;
    QTest::newRow("missing directory") << Valeur::Absente << true;
    QTest::newRow("a file") << Valeur::UnFichier << true;
    QTest::newRow("open to others") << Valeur::OuvertAuxAutres << true;
    QTest::newRow("another user's directory") << Valeur::DUnAutre << true;
}

void TestInstanceUnique::dossierExecution()
{
    QFETCH(Valeur, valeur);
    QFETCH(bool, ignoree);
    const QString run = bac_.path() + QStringLiteral("/run");
    const QByteArray nomRun = QFile::encodeName(run);
    QByteArray donnee = nomRun;
    switch (valeur) {
    case Valeur::Utilisable:
        QCOMPARE(::mkdir(nomRun.constData(), 0700), 0);
        break;
    case Valeur::Relative:
        QCOMPARE(::mkdir(nomRun.constData(), 0700), 0);
        donnee = "../run";
        break;
    case Valeur::PointDuDossier:
        donnee = ".";
        break;
    // Nothing is made, so the value is an absolute path that leads nowhere.
    case Valeur::Absente:
        break;
    case Valeur::UnFichier: {
        QFile f(run);
        QVERIFY(f.open(QIODevice::WriteOnly));
        break;
    }
    case Valeur::OuvertAuxAutres:
        QCOMPARE(::mkdir(nomRun.constData(), 0700), 0);
        // The mode given to mkdir is reduced by the umask; chmod sets exactly 0755 whatever the
        // umask is.
        QCOMPARE(::chmod(nomRun.constData(), 0755), 0);
        break;
    case Valeur::DUnAutre:
        QCOMPARE(::mkdir(nomRun.constData(), 0700), 0);
        // Giving a directory away takes root's rights, so for an ordinary user this row is
        // skipped, not failed.
        if (::chown(nomRun.constData(), 65534, 65534) != 0)
            QSKIP("a directory of another user needs root");
        break;
    }
    qputenv("XDG_RUNTIME_DIR", donnee);

    // Set up before the call, so that a message written during it can be found in the lines read
    // just after.
    CaptureErreurs erreurs;
    const QString execution = InstanceUnique::dossierExecution();
    const QStringList lignes = erreurs.lignes();

    // A usable value must come back as it was given, and without a word on the error output.
    if (!ignoree) {
        QCOMPARE(execution, run);
        QCOMPARE(lignes, QStringList());
        return;
    }
    // The replacement is named after the effective user as the password database has it, not after
    // an environment variable: tmp/runtime- followed by that name.
    const passwd *utilisateur = ::getpwuid(::geteuid());
    QVERIFY(utilisateur != nullptr);
    const QString remplacement =
        bac_.path() + QStringLiteral("/tmp/runtime-") + QFile::decodeName(utilisateur->pw_name);
    QCOMPARE(execution, remplacement);
    struct stat etat = {};
    QCOMPARE(::stat(QFile::encodeName(remplacement).constData(), &etat), 0);
    // The mask drops the file type bits, leaving the permissions: the replacement must be closed
    // to everyone but its owner.
    QCOMPARE(etat.st_mode & 0777, mode_t(0700));
    // One message exactly, and it quotes the value as given, for instance "../run" and not the
    // path it leads to.
    QCOMPARE(lignes.size(), 1);
    QVERIFY2(
        lignes.at(0).startsWith(QStringLiteral("horloge-orvo: XDG_RUNTIME_DIR « %1 » ignoré : ")
                                    .arg(QFile::decodeName(donnee))),
        qPrintable(lignes.at(0)));
    // The value stays as the user gave it, for the other libraries that read it.
    QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), donnee);
}

void TestInstanceUnique::rienDansLeDossierDesReglages()
{
    // Whatever the value, the lock and the socket never go into the settings folder, which
    // holds nothing but the settings file.
    for (const QByteArray &valeur : {QByteArray("."), QFile::encodeName(QDir::currentPath())}) {
        // The second value is the settings folder's absolute path. With the 0700 set below it has
        // all that the accepted row of the table has, so those checks alone would let it through.
        qputenv("XDG_RUNTIME_DIR", valeur);
        ::chmod(".", 0700);
        CaptureErreurs erreurs;
        InstanceUnique instance;
        // Each pass has its own instance, destroyed at the end of the pass, before the next one
        // tries to take its place.
        QVERIFY(instance.prendre());
        // Looked at while the instance is still held, when its files would be there, and with
        // hidden entries included so that a dot file counts too.
        QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }
}

QTEST_GUILESS_MAIN(TestInstanceUnique)
#include "test_instance_unique.moc"
