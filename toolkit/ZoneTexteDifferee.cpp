// SPDX-License-Identifier: MIT
#include "toolkit/ZoneTexteDifferee.h"

#include <utility>

// Stands in for a text box until zone() creates it: the text and maximum length are held here,
// then handed over, and later calls go to the box. preparer() has to come before zone(), which
// uses its parent and preparation.
void ZoneTexteDifferee::preparer(QWidget *parent, std::function<void(ZoneTexte *)> preparation)
{
    parent_ = parent;
    preparation_ = std::move(preparation);
}

QString ZoneTexteDifferee::Text() const
{
    return zone_ ? zone_->Text() : texte_;
}

void ZoneTexteDifferee::setText(const QString &texte)
{
    if (zone_) {
        zone_->setText(texte); // its Change is this one's
        return;
    }
    texte_ = texte.left(longueurMax_);
    emit Change();
}

void ZoneTexteDifferee::setMaxLength(int longueur)
{
    if (zone_) {
        zone_->setMaxLength(longueur);
        return;
    }
    longueurMax_ = longueur;
    const QString coupe = texte_.left(longueurMax_);
    if (coupe == texte_)
        return;
    texte_ = coupe;
    emit Change();
}

ZoneTexte *ZoneTexteDifferee::zone()
{
    if (zone_)
        return zone_;
    zone_ = new ZoneTexte(parent_);
    // Given what it holds before anything listens to it: nothing runs for that.
    zone_->setMaxLength(longueurMax_);
    zone_->setText(texte_);
    // Runs with the text already set but Change not yet forwarded, so changes made by the
    // preparation are not announced here.
    if (preparation_)
        preparation_(zone_);
    connect(zone_, &ZoneTexte::Change, this, &ZoneTexteDifferee::Change);
    return zone_;
}
