// SPDX-License-Identifier: MIT
#include "app/LigneDeCommande.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <iterator>

namespace {

// Turns the program's arguments into one decision: print a text and exit, or start, perhaps in
// another current directory. The option table feeds both the parser and the help text, so the two
// stay in step. Parsing only returns an action with its text; printing, exit statuses and the
// change of directory happen afterwards in traiterLigneDeCommande. That step must run before the
// instance lock is sought, because the lock is named after the current directory.
struct OptionDuProgramme
{
    // Null when the option has no short form; both the parser setup and the help test for it.
    const char *courte;
    const char *longue;
    // UTF-8 text in which each newline starts a new, aligned line of the help.
    const char *description;
};

const OptionDuProgramme Aide{"h", "help", "affiche cette aide et s'arrête"};
const OptionDuProgramme Version{"v", "version", "affiche la version et s'arrête"};
const OptionDuProgramme DossierConfig{nullptr, "dossier-config",
                                      "démarre dans ${XDG_CONFIG_HOME:-~/.config}/horloge-orvo/\n"
                                      "(créé au besoin), où se trouve alors config.cfg ; c'est\n"
                                      "ainsi que le lanceur du menu démarre l'horloge"};

// The toolkit's own options, read by the application object from the same arguments. They are
// known here only so that they are not refused; none of them shows in the help.
const char *const OptionsAvecValeur[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "geometry",
    "qwindowicon", "qwindowtitle",       "title",         "session", "display",         "name",
    "style",       "stylesheet"};
// These take no value. An option that expects one would, if listed here, leave its value behind as
// a positional argument, which is then refused.
const char *const OptionsSansValeur[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// No value name is given, so the parser treats the option as a plain switch.
QCommandLineOption option(const OptionDuProgramme &o)
{
    QStringList noms;
    if (o.courte)
        noms << QString::fromLatin1(o.courte);
    noms << QString::fromLatin1(o.longue);
    return QCommandLineOption(noms, QString::fromUtf8(o.description));
}

QString texteAide()
{
    QString texte = QStringLiteral("Utilisation : horloge-orvo [options]\n"
                                   "Horloge de bureau en grands chiffres, avec une alarme "
                                   "quotidienne.\n\nOptions :\n");
    for (const OptionDuProgramme *o : {&Aide, &Version, &DossierConfig}) {
        QString noms = o->courte ? QStringLiteral("-%1, --%2")
                                       .arg(QLatin1String(o->courte), QLatin1String(o->longue))
                                 : QStringLiteral("--%1").arg(QLatin1String(o->longue));
        const QStringList lignes = QString::fromUtf8(o->description).split(QLatin1Char('\n'));
        // A negative width pads on the right: "-h, --help" gets 6 spaces to reach 16, while
        // "--dossier-config" fills the 16 exactly. Descriptions thus start at the same column, and
        // a longer name would push its own out of line.
        texte += QStringLiteral("  %1  %2\n").arg(noms, -16).arg(lignes.first());
        for (qsizetype i = 1; i < lignes.size(); ++i)
            texte += QStringLiteral("  %1  %2\n").arg(QString(), -16).arg(lignes.at(i));
    }
    texte += QStringLiteral("\nSans option, config.cfg est celui du dossier courant.\n");
    return texte;
}

// The option named NOM as the user typed it ("-x", "--xyz", "-xyz"), without any "=value".
QString telleQueTapee(const QStringList &arguments, const QString &nom)
{
    // Starts after the program's name and stops at "--", since words beyond it are not options.
    for (qsizetype i = 1; i < arguments.size() && arguments.at(i) != QLatin1String("--"); ++i) {
        const QString mot = arguments.at(i).section(QLatin1Char('='), 0, 0);
        // For "--xyz=3", mot is "--xyz" and the comparison sees "xyz"; "-xyz" loses one dash and
        // matches too.
        if (mot.startsWith(QLatin1Char('-')) &&
            QStringView(mot).mid(mot.startsWith(QLatin1String("--")) ? 2 : 1) == nom)
            return mot;
    }
    return nom;
}

// The text carries no final newline, unlike the help and the version; the caller adds it when
// printing.
LigneDeCommande erreur(const QString &texte)
{
    return {LigneDeCommande::Erreur,
            QStringLiteral("horloge-orvo: %1 (voir horloge-orvo --help)").arg(texte), false};
}

} // namespace

// The order of the checks sets the precedence: a bad option or stray word is an error even beside
// --help, and --help wins over --version.
LigneDeCommande lireLigneDeCommande(const QStringList &arguments)
{
    QCommandLineParser lecteur;
    // "-platform xcb", as the toolkit spells its options, is one option and not eight letters.
    lecteur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption aide = option(Aide);
    const QCommandLineOption version = option(Version);
    const QCommandLineOption dossierConfig = option(DossierConfig);
    lecteur.addOptions({aide, version, dossierConfig});
    for (const char *nom : OptionsAvecValeur) {
        // The non-empty value name is what makes the parser consume the next word, as "xcb" in
        // "-platform xcb".
        QCommandLineOption o(QString::fromLatin1(nom), QString(), QStringLiteral("valeur"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        lecteur.addOption(o);
    }
    for (const char *nom : OptionsSansValeur) {
        QCommandLineOption o(QString::fromLatin1(nom), QString());
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        lecteur.addOption(o);
    }

    // parse() reports failure instead of printing and exiting as process() would, and needs no
    // application object. Failures other than an unknown name, such as a missing value, leave the
    // list of unknown names empty and use the parser's own text.
    if (!lecteur.parse(arguments)) {
        const QStringList inconnues = lecteur.unknownOptionNames();
        if (!inconnues.isEmpty())
            return erreur(QStringLiteral("option inconnue « %1 »")
                              .arg(telleQueTapee(arguments, inconnues.first())));
        return erreur(lecteur.errorText());
    }
    if (!lecteur.positionalArguments().isEmpty())
        return erreur(
            QStringLiteral("argument inattendu « %1 »").arg(lecteur.positionalArguments().first()));
    if (lecteur.isSet(aide))
        return {LigneDeCommande::Aide, texteAide(), false};
    if (lecteur.isSet(version))
        return {LigneDeCommande::Version, QStringLiteral("Horloge Orvo " ORVO_VERSION "\n"), false};
    return {LigneDeCommande::Demarrer, QString(), lecteur.isSet(dossierConfig)};
}

QString dossierConfiguration(const QString &xdgConfigHome, const QString &maison)
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
    const QString base = QDir::isAbsolutePath(xdgConfigHome)
                             ? xdgConfigHome
                             : QDir(maison).filePath(QStringLiteral(".config"));
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("horloge-orvo")));
}

std::optional<QString> entrerDans(const QString &dossier)
{
    // Created one level at a time, each new level readable by its owner only.
    QStringList manquants;
    // Climbs to the nearest existing ancestor, putting parents first. If only /home/u exists,
    // /home/u/.config/horloge-orvo gives /home/u/.config, then the full path.
    for (QFileInfo f(dossier); !f.exists() && !f.isRoot(); f = QFileInfo(f.absolutePath()))
        manquants.prepend(f.absoluteFilePath());
    for (const QString &niveau : std::as_const(manquants)) {
        if (!QDir().mkdir(niveau, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QStringLiteral("impossible de créer le dossier %1").arg(niveau);
    }
    // Also catches a path that exists but is not a directory, for which nothing was created above.
    if (!QDir::setCurrent(dossier))
        return QStringLiteral("impossible d'entrer dans le dossier %1").arg(dossier);
    return std::nullopt;
}

std::optional<int> traiterLigneDeCommande(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const LigneDeCommande ligne = lireLigneDeCommande(arguments);
    switch (ligne.action) {
    case LigneDeCommande::Aide:
    case LigneDeCommande::Version:
        std::fputs(ligne.texte.toLocal8Bit().constData(), stdout);
        // Output is buffered, so a failed write, on a full disk for instance, may only show at the
        // flush; it then gives status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    case LigneDeCommande::Erreur:
        std::fprintf(stderr, "%s\n", ligne.texte.toLocal8Bit().constData());
        return 2;
    case LigneDeCommande::Demarrer:
        break;
    }
    if (ligne.dossierConfig) {
        // An unset variable reads as an empty string, which selects the .config folder under the
        // home directory.
        const QString dossier =
            dossierConfiguration(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
        // The clock still starts, in the current directory, so the user keeps a clock.
        if (const auto echec = entrerDans(dossier))
            std::fprintf(stderr, "horloge-orvo: %s ; config.cfg reste dans le dossier courant\n",
                         echec->toLocal8Bit().constData());
    }
    return std::nullopt;
}
