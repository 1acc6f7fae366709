#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Reads what an assistive technology reads of the clock, through the AT-SPI bus (python3-pyatspi).
#   lecteur_atspi.py arbre            the program's accessible tree, one object a line:
#                                     depth, role, name, description, value [min..max], actions,
#                                     states, tab-separated
#   lecteur_atspi.py evenements FILE  every event a reader presents, one a line (type, detail,
#                                     role, name, description), written to FILE as it comes,
#                                     until the file "FILE.fin" exists
#   lecteur_atspi.py agir ROLE NAME ACTION   runs that action of the first object of that role
#                                     whose name matches the regular expression NAME
import os
import re
import sys

import pyatspi
from gi.repository import GLib

PROGRAMME = "Horloge Orvo"
ETATS = [
    (pyatspi.STATE_ENABLED, "enabled"),
    (pyatspi.STATE_SENSITIVE, "sensitive"),
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_SHOWING, "showing"),
]


def programme():
    bureau = pyatspi.Registry.getDesktop(0)
    for i in range(bureau.childCount):
        appli = bureau.getChildAtIndex(i)
        if appli is not None and appli.name == PROGRAMME:
            return appli
    sys.exit("pas de programme « %s » sur le bus d'accessibilité" % PROGRAMME)


def valeur(objet):
    try:
        v = objet.queryValue()
    except NotImplementedError:
        return ""
    return "%g [%g..%g]" % (v.currentValue, v.minimumValue, v.maximumValue)


def actions(objet):
    try:
        a = objet.queryAction()
    except NotImplementedError:
        return ""
    return ",".join(a.getName(i) for i in range(a.nActions))


def etats(objet):
    ensemble = objet.getState()
    return ",".join(nom for etat, nom in ETATS if ensemble.contains(etat))


def parcourir(objet, profondeur=0):
    print("\t".join([str(profondeur), objet.getRoleName(), objet.name or "",
                     objet.description or "", valeur(objet), actions(objet), etats(objet)]))
    for i in range(objet.childCount):
        enfant = objet.getChildAtIndex(i)
        if enfant is not None:
            parcourir(enfant, profondeur + 1)


def trouver(objet, role, nom):
    if objet.getRoleName() == role and re.search(nom, objet.name or ""):
        return objet
    for i in range(objet.childCount):
        enfant = objet.getChildAtIndex(i)
        trouve = enfant is not None and trouver(enfant, role, nom)
        if trouve:
            return trouve
    return None


def evenements(fichier):
    sortie = open(fichier, "a", buffering=1)

    def noter(evenement):
        source = evenement.source
        try:
            if source.getApplication().name != PROGRAMME:
                return
            ligne = [evenement.type, str(evenement.detail1), source.getRoleName(),
                     source.name or "", source.description or ""]
        except Exception:  # an object gone meanwhile
            return
        sortie.write("\t".join(ligne) + "\n")

    def fin():
        if os.path.exists(fichier + ".fin"):
            pyatspi.Registry.stop()
            return False
        return True

    for type_ in ["object:state-changed:showing", "window:create", "window:activate",
                  "object:state-changed:focused", "object:property-change:accessible-name"]:
        pyatspi.Registry.registerEventListener(noter, type_)
    # Listening from now on: the test waits for this line before it makes the event come.
    sortie.write("pret\n")
    GLib.timeout_add(50, fin)
    pyatspi.Registry.start()


def main():
    if sys.argv[1] == "arbre":
        parcourir(programme())
    elif sys.argv[1] == "evenements":
        evenements(sys.argv[2])
    elif sys.argv[1] == "agir":
        objet = trouver(programme(), sys.argv[2], sys.argv[3])
        if objet is None:
            sys.exit("pas de %s « %s »" % (sys.argv[2], sys.argv[3]))
        a = objet.queryAction()
        noms = [a.getName(i) for i in range(a.nActions)]
        a.doAction(noms.index(sys.argv[4]))
    else:
        sys.exit("usage: lecteur_atspi.py arbre | evenements FICHIER | agir ROLE NOM ACTION")


if __name__ == "__main__":
    main()
