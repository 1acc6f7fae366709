// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// What the command line asks for. The program's own options are --help, --version and
/// --dossier-config; the toolkit's usual options (-platform, -display, -style...) pass through to
/// the application object untouched.
struct LigneDeCommande
{
    enum Action { Demarrer, Aide, Version, Erreur };
    Action action = Demarrer;
    /// The text to print: the help or the version on standard output, or a one-line error.
    QString texte;
    /// Start in the desktop's settings folder rather than in the current directory.
    bool dossierConfig = false;
};

/// Reads the arguments, the program's name first, as the executable receives them.
LigneDeCommande lireLigneDeCommande(const QStringList &arguments);

/// The settings folder of the installed launcher: XDG_CONFIG_HOME/horloge-orvo, or
/// MAISON/.config/horloge-orvo when XDG_CONFIG_HOME is empty or not an absolute path.
QString dossierConfiguration(const QString &xdgConfigHome, const QString &maison);

/// Makes DOSSIER the current directory, creating it and its missing parents (private to the
/// user) first. Returns an error text when that fails, and then leaves the current directory.
std::optional<QString> entrerDans(const QString &dossier);

/// The whole command-line step of main, run before anything needs a display: prints the help,
/// the version or the error and gives the exit status, or enters the settings folder when asked
/// and gives nothing, so the program starts.
std::optional<int> traiterLigneDeCommande(int argc, char *argv[]);
